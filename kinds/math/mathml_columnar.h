// Arithmetic written in columns, as MathML's elementary math: additions,
// subtractions and multiplications as a right-aligned stack of rows, long
// divisions in the layout of their national style, each with its carries
// and rules. The cells and lines of the layout are the children of its rule.
#pragma once

#include "kinds/math/math_parse_tree.h"
#include "kinds/math/mathml_writer.h"

namespace quillane {

bool writeMathMLColumnar(qzEngine engine, qzObject node, ColumnarLayout layout, MathMLSink& sink);

} // namespace quillane
