// Scripted text answers of resource files:
//
//   "answer": {"kind": "text", "candidates": [CAND, ...], "tags": [{"type": 1, "ranges": [RANGE]}]}
//   CAND  = {"label": "...", "score": 0.9, "flags": -1, "sdr": 0, "source": "en",
//            "selectedTransliteration": -1, "transliterations": [CAND], "segments": [SEG]}
//   SEG   = {"ranges": [RANGE], "selected": 0, "candidates": [CAND]}
//   RANGE = [firstUnit, firstStroke, firstPoint, lastUnit, lastStroke, lastPoint]
//
// Only "label" is required. A lastPoint of -1 stands for the last point of
// that stroke in the input the answer is given for.
#pragma once

#include "engine/core/registry.h"
#include "engine/kinds/text/text_input.h"
#include "engine/kinds/text/text_result.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace qzengine {

class TextAnswer : public Answer {
public:
    std::shared_ptr<const CandidateList> candidates;
    std::shared_ptr<const TagList> tags; // null: the answer names no tags
};

// What a run delivers.
struct TextRecognition {
    std::shared_ptr<const CandidateList> candidates;
    std::shared_ptr<const TagList> tags; // null: none found
};

// The members of a text answer ("kind" aside); the analyzer's labels use the
// same form. Throws EngineError(INVALID_CONFIGURATION).
std::shared_ptr<const TextAnswer> parseTextAnswer(const nlohmann::json& answer);

// The answer with every lastPoint of -1 made the input's.
TextRecognition resolveTextAnswer(const TextAnswer& answer, const LayoutData& layout);

} // namespace qzengine
