// The default recognition of a math field, when no attached resource scripts
// the answer and no grammar is attached: each input unit becomes a terminal
// and the terminals are read left to right.
#pragma once

#include "engine/kinds/math/math_document.h"
#include "engine/kinds/math/math_tree.h"

#include <string>
#include <vector>

namespace qzengine {

// Null for a document without units; LIMIT_EXCEEDED when the chain of units
// would be deeper than a tree may be.
NodeSpecPtr defaultParseTree(const std::vector<MathDocument::Unit>& units);

// The symbol a stroke looks like: "-" (straight, flat), "1" (straight,
// upright), "0" (closed), else "x". points holds x, y pairs.
std::string strokeSymbol(const std::vector<float>& points);

} // namespace qzengine
