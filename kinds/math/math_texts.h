// The LaTeX and MathML texts of a math parse tree (or of one node of it), as
// the math result and the math result tree show them: each writer walks the
// tree once to measure and once more into a string of exactly that size.
// The strings are UTF-8; a tree that cannot be written leaves the string as
// it was, the writer having told why on standard error.
#pragma once

#include "engine/include/qz_engine.h"

#include <string>

namespace quillane {

// columnar: the compact form of the constructs, as they stand in the cells
// of a columnar layout.
void parseTreeToLaTeX(qzEngine engine, qzObject node, std::string& text, bool columnar);

void mathMLString(qzEngine engine, qzObject tree, std::string& text);

} // namespace quillane
