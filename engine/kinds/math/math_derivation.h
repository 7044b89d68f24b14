// The parse tree a recognizer finds when a grammar is attached to it: the
// grammar's one derivation from its start symbol, each non-terminal through
// its first rule (README.md beside this file maps the rules to parse-tree
// rules).
#pragma once

#include "engine/kinds/math/math_grammar.h"
#include "engine/kinds/math/math_tree.h"

namespace qzengine {

// MISSING_MATH_GRAMMAR for a grammar without a start symbol, or with a
// non-terminal that has no rule or needs itself; LIMIT_EXCEEDED for a tree
// the application could not hold (checkTree).
NodeSpecPtr deriveParseTree(const MathGrammar& grammar);

} // namespace qzengine
