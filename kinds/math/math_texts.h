// The LaTeX and MathML texts of a math parse tree (or of one node of it), as
// the math result and the math result tree show them: each writer walks the
// tree once, into a string that grows.
// The strings are UTF-8; a tree that cannot be written leaves the string as
// it was, the writer having told why on standard error.
#pragma once

#include "engine/include/qz_engine.h"

#include <cstdint>
#include <string>

namespace quillane {

// A formula's LaTeX text is at most this long: far more than any written
// formula needs and than TeX renders on its one line, yet a tree of many
// long labels would otherwise make one of gigabytes (each "^" of a label is
// 24 bytes of LaTeX).
inline constexpr std::int32_t kLaTeXTextLimit = 4 * 1024 * 1024;

// columnar: the compact form of the constructs, as they stand in the cells
// of a columnar layout. A text longer than kLaTeXTextLimit is not made.
void parseTreeToLaTeX(qzEngine engine, qzObject node, std::string& text, bool columnar);

void mathMLString(qzEngine engine, qzObject tree, std::string& text);

} // namespace quillane
