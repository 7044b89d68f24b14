// The "math" answer of a resource file: a scripted parse tree and scripted
// corrections, parsed once when the resource is loaded (README.md beside
// this file gives the format).
#pragma once

#include "engine/core/registry.h"
#include "engine/kinds/math/math_tree.h"

#include <vector>

namespace qzengine {

struct CorrectionSpec {
    std::vector<InkRangeSpec> scratch;
    std::vector<InkRangeSpec> erased;
};

class MathAnswer : public Answer {
public:
    // Null: the run gives no parse tree.
    NodeSpecPtr tree;
    std::vector<CorrectionSpec> corrections;
};

// Refuses (INVALID_CONFIGURATION) an answer that breaks the format or holds a
// tree the application could not hold (checkTree).
std::shared_ptr<const Answer> parseMathAnswer(const nlohmann::json& answer);

} // namespace qzengine
