// The texts of the ink search tree's items, and the ranges read back from
// them, also from texts the user edited.
#include "kinds/inksearch/inksearch_tree_texts.h"
#include "recognition/engine_input_ranges.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

std::string rangesOf(const std::wstring& text)
{
    std::string out;
    for (const qzInputRange& r : parseEngineInputRanges(text)) {
        for (int v : {r.firstUnit, r.firstStroke, r.firstPoint, r.lastUnit, r.lastStroke, r.lastPoint})
            out += std::to_string(v) + " ";
        out += "|";
    }
    return out;
}

} // namespace

TEST(InkSearchTreeTexts, ScoresAndRanges)
{
    EXPECT_EQ(globalScoreText(0.5f), L"global score = 0.500000");
    EXPECT_EQ(globalScoreText(0.0f), L"global score = 0.000000");
    EXPECT_EQ(occurrenceScoreText(0.8f), L"Score: 0.8000");
    EXPECT_EQ(occurrenceScoreText(1.0f), L"Score: 1.0000");
    EXPECT_EQ(engineInputRangeText({{0, 1, 2, 0, 3, 4}}), L"Input range: 0:1:2 - 0:3:4");
    EXPECT_EQ(engineInputRangeText({{0, 1, 2, 0, 3, 4}, {1, 0, 0, 1, 2, 7}}),
              L"Input range: 0:1:2 - 0:3:4, 1:0:0 - 1:2:7");
}

TEST(InkSearchTreeTexts, RangesReadBack)
{
    const std::pair<std::wstring, std::string> cases[] = {
        {L"Input range: 0:1:2 - 0:3:4", "0 1 2 0 3 4 |"},
        {L"Input range: 0:1:2 - 0:3:4, 1:0:0 - 1:2:7", "0 1 2 0 3 4 |1 0 0 1 2 7 |"},
        {L"Input range:  7 : 8 : 9 -  10:11:12 ", "7 8 9 10 11 12 |"},
        // Edited texts: missing or unreadable numbers are 0, big ones keep
        // their low 16 bits, and no prefix means no ranges.
        {L"Input range: 1:2", "1 2 0 0 0 0 |"},
        {L"Input range: x:y:z - 1:2:3", "0 0 0 1 2 3 |"},
        {L"Input range: 65537:0:0 - 0:0:0", "1 0 0 0 0 0 |"},
        {L"Input range: 0:0:99999999999999999999 - 0:0:0", "0 0 0 0 0 0 |"},
        {L"Score: 0.5000", ""},
        {L"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(rangesOf(text), expected) << std::string(text.begin(), text.end());
}
