// What an engine find result holds, read once for the result tree: the
// global score and, in the engine's order, each occurrence's label, score
// and input ranges.
#pragma once

#include "recognition/engine_object_ref.h"

#include <string>
#include <vector>

namespace quillane {

struct InkOccurrence {
    std::wstring label;
    float score = 0.0f;
    std::vector<qzInputRange> ranges;
};

struct InkFindResult {
    float globalScore = 0.0f;
    std::vector<InkOccurrence> occurrences;
};

// Throws QuillaneException with the engine's error when a read fails.
InkFindResult readFindResult(const EngineObjectRef& findResult);

} // namespace quillane
