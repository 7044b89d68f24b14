// The "Input range:" item text of the two-dimensional trees: what is written,
// what reads back, and texts that did not come from the writer.
#include "recognition/input_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace quillane;

namespace quillane {

inline void PrintTo(const InputRange& r, std::ostream* os)
{
    *os << "{" << r.stroke << ", " << r.from << ", " << r.to << "}";
}

} // namespace quillane

TEST(InputRangeText, WritesWholeEndsAsIntegersAndOthersWithTwoDecimals)
{
    struct Case {
        std::vector<InputRange> ranges;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {{{3, 0, 12}, {4, 2.5f, 9}}, L"Input range: 3:0 - 3:12, 4:2.50 - 4:9"},
        {{{0, 1, 2.25f}}, L"Input range: 0:1 - 0:2.25"},
        {{{7, 0.125f, 0.5f}}, L"Input range: 7:0.12 - 7:0.50"},
        {{}, L"Input range:"},
        {{{-1, 0, 5}}, L"Input range: -1:0 - -1:5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inputRangeText(c.ranges), c.text);
}

TEST(InputRangeText, ReadsBackWhatWasWritten)
{
    const std::vector<std::vector<InputRange>> lists = {
        {{3, 0, 12}},
        {{3, 0, 12}, {4, 2.5f, 9}, {4, 10, 11.75f}},
        {},
        // A range without input ink names stroke -1; its text must not be cut
        // at the sign.
        {{-1, 0, 5}, {2, 1, 3}},
        {{-1, 0.5f, 2}},
        {{std::numeric_limits<std::int32_t>::max(), 0, 1}, {std::numeric_limits<std::int32_t>::min(), 2, 3}},
    };
    for (const std::vector<InputRange>& ranges : lists) {
        const std::wstring text = inputRangeText(ranges);
        EXPECT_EQ(parseInputRangeText(text), ranges) << std::string(text.begin(), text.end());
    }
}

TEST(InputRangeText, FractionalEndsReadBackToTwoDecimals)
{
    const std::vector<InputRange> back = parseInputRangeText(inputRangeText({{2, 1.234f, 5.678f}}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FLOAT_EQ(back[0].from, 1.23f);
    EXPECT_FLOAT_EQ(back[0].to, 5.68f);
}

TEST(InputRangeText, WhatDoesNotReadTakesThePreviousRangesValue)
{
    struct Case {
        std::wstring text;
        std::vector<InputRange> ranges;
    };
    const std::vector<Case> cases = {
        // The right stroke wins over the left one.
        {L"Input range: 3:1 - 4:2", {{4, 1, 2}}},
        {L"Input range: 3:1 - x:2", {{3, 1, 2}}},
        // Nothing reads: stroke 0, points 0 for the first range.
        {L"Input range: a:b - c:d", {{0, 0, 0}}},
        {L"Input range: 5:1 - 5:2, a:b - c:d", {{5, 1, 2}, {5, 1, 2}}},
        {L"Input range: 5:1 - 5:2, 6:x - 6:3", {{5, 1, 2}, {6, 1, 3}}},
        // A piece without its second end keeps the previous last point.
        {L"Input range: 5:1 - 5:2, 6:4", {{5, 1, 2}, {6, 4, 2}}},
        // Blanks around numbers, and the prefix anywhere in the text.
        {L"Segment  Input range:   2 :  1.5  -  2 : 3 ", {{2, 1.5f, 3}}},
        // Written without blanks.
        {L"Input range: 2:1-2:3", {{2, 1, 3}}},
        // Numbers followed by anything else do not read.
        {L"Input range: 2x:1 - 2:3y", {{2, 1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInputRangeText(c.text), c.ranges) << std::string(c.text.begin(), c.text.end());
}

TEST(InputRangeText, MalformedTextsNeverFail)
{
    // Texts from outside: pasted, edited or written by another program.
    const std::vector<std::wstring> texts = {
        L"",
        L"Input range",
        L"Input range:",
        L"Input range:,,,,",
        L"Input range: -",
        L"Input range: - - - -",
        L"Input range: ::::",
        L"Input range: 1:",
        L"Input range: :1",
        L"Input range: 99999999999999999999:1 - 1:99999999999999999999999999999999999999999999",
        L"Input range: 1:1e40 - 1:-1e40",
        L"Input range: 1:nan - 1:inf",
        L"Input range: 1:0x10 - 1:+3",
        L"Input range: \x00e9:\x4e2d - \xfffd:\x1F600",
        L"Input range: 1:1 - 1:2\n, 2:3 - 2:4\t",
        std::wstring(L"Input range: 1:2 - 1:3") + std::wstring(1, L'\0') + L", 2:1 - 2:2",
        L"Input range: " + std::wstring(100000, L','),
        L"Input range: " + std::wstring(100000, L'-'),
        L"Input range: " + std::wstring(100000, L'9'),
    };
    for (const std::wstring& text : texts) {
        for (const InputRange& r : parseInputRangeText(text)) {
            EXPECT_TRUE(std::isfinite(r.from));
            EXPECT_TRUE(std::isfinite(r.to));
        }
    }
    EXPECT_TRUE(parseInputRangeText(L"").empty());
    EXPECT_TRUE(parseInputRangeText(L"Label: \"x\"").empty());
    // Nothing between the commas is no range: it would name stroke 0.
    EXPECT_TRUE(parseInputRangeText(L"Input range:,,,,").empty());
    EXPECT_EQ(parseInputRangeText(L"Input range: 1:nan - 1:inf"), (std::vector<InputRange>{{1, 0, 0}}));
}
