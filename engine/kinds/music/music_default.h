// What the substitute recognizes without a scripted answer: a score read from
// the typed elements alone (strokes only give the elements their ink).
#pragma once

#include "engine/kinds/music/music_document.h"

namespace qzengine::music {

// Refuses (LIMIT_EXCEEDED) to pair more than this many boxes in one run, or
// to give the elements more ink ranges than this in all.
constexpr size_t kMaxBoxPairs = 50000000;
constexpr size_t kMaxDefaultRanges = 1000000;

// No score when the input holds no element a score is made of.
ResultSpec recognizeByDefault(const MusicInput& input);

} // namespace qzengine::music
