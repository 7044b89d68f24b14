// The texts of the ink search result tree's items, apart from the tree
// control: the tree reads an occurrence's ink back from its "Input range"
// item, so writing and reading the ranges must agree, and item texts may
// have been edited, so reading never fails.
#pragma once

#include "engine/include/qz_engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// "global score = %f".
std::wstring globalScoreText(float score);
// "Score: %6.4f".
std::wstring occurrenceScoreText(float score);
// "Input range: %d:%d:%d - %d:%d:%d" for the first range and
// ", %d:%d:%d - %d:%d:%d" for each further one.
std::wstring occurrenceRangesText(const std::vector<qzInputRange>& ranges);
// The ranges after the first "Input range:" of the text, one per part
// between commas; none without that prefix. A number that does not read is
// 0, and numbers keep their low 16 bits.
std::vector<qzInputRange> parseOccurrenceRanges(std::wstring_view text);

} // namespace quillane
