// Scripted music results: the "answer" of a resource file whose kind is
// "music" (the format is described in engine/README.md).
#pragma once

#include "engine/core/registry.h"
#include "engine/kinds/music/music_score_data.h"

#include <nlohmann/json_fwd.hpp>

namespace qzengine::music {

// No answer makes a run build more objects than this.
constexpr size_t kMaxAnswerObjects = 100000;

class MusicAnswer : public Answer {
public:
    ResultSpec result;
};

// Refuses (INVALID_CONFIGURATION) an answer that breaks the format or its limits.
std::shared_ptr<const Answer> parseMusicAnswer(const nlohmann::json& answer);

} // namespace qzengine::music
