// The score texts of the ink search result tree's items, apart from the tree
// control; its "Input range:" items are those of every engine range
// (recognition/engine_input_ranges.h).
#pragma once

#include <string>

namespace quillane {

// "global score = %f".
std::wstring globalScoreText(float score);
// "Score: %6.4f".
std::wstring occurrenceScoreText(float score);

} // namespace quillane
