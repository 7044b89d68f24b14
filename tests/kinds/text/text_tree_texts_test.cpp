// The texts of the text result tree's items without a display: candidate
// details, both forms of the ink ranges and their reading back, the summary
// of a result, and the containment that nests tags.
#include "kinds/text/text_tree_texts.h"
#include "recognition/engine_input_ranges.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

qzInputRange range(int a, int b, int c, int d, int e, int f)
{
    return {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c),
            static_cast<std::int16_t>(d), static_cast<std::int16_t>(e), static_cast<std::int16_t>(f)};
}

bool operator==(const qzInputRange& a, const qzInputRange& b)
{
    return a.firstUnit == b.firstUnit && a.firstStroke == b.firstStroke && a.firstPoint == b.firstPoint
        && a.lastUnit == b.lastUnit && a.lastStroke == b.lastStroke && a.lastPoint == b.lastPoint;
}

} // namespace

TEST(TextTreeTexts, CandidateDetails)
{
    struct Case {
        std::int32_t flags;
        float sdr;
        float nrs;
        const wchar_t* text;
    };
    for (const Case& c : {
             Case{-1, 0.0f, 0.9f, L"nrs: 0.90"},
             Case{0x11, 0.0f, 0.5f, L"flags: omitted, erased -- nrs: 0.50"},
             Case{1 << 9, 0.126f, 0.25f, L"flags: predicted -- sdr: 12%, nrs: 0.25"},
             Case{0, -0.5f, 1.0f, L"nrs: 1.00"},
             // Bits beyond the ten named ones have no name.
             Case{1 << 20, 0.0f, 0.0f, L"nrs: 0.00"},
             Case{0x3FF, 0.0f, 0.0f,
                  L"flags: omitted, superfluous, substituted, unknown, erased, emphasized, out_of_lexicon, partial, "
                  L"completed, predicted -- nrs: 0.00"},
             // A ratio beyond any percentage is left out rather than overflow.
             Case{-1, 1e30f, 0.5f, L"nrs: 0.50"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(candidateDetailsText(c.flags, c.sdr, c.nrs), c.text);
    }
    EXPECT_EQ(candidateFlagsText(-1), L"");
    EXPECT_EQ(detailedItemText(L"* \"hi\"", L"nrs: 0.90"), L"* \"hi\"    (nrs: 0.90)");
    // A segment without candidates.
    EXPECT_EQ(detailedItemText(L"", L"range:  -- "), L"    (range:  -- )");
}

TEST(TextTreeTexts, SummaryShowsBlanksAndLineFeeds)
{
    EXPECT_EQ(textSummaryText(L"", L"nrs: 0.90"), L"  <No recognition result>");
    EXPECT_EQ(textSummaryText(L"a b\nc", L"nrs: 0.90"), L"\"a\u2423b\u21B5c\"    (nrs: 0.90)");
    // Any other kind's result: empty details.
    EXPECT_EQ(textSummaryText(L"x", L""), L"\"x\"    ()");
}

TEST(TextTreeTexts, RangesWrittenAndReadBack)
{
    const std::vector<qzInputRange> two{range(0, 0, 0, 0, 6, 31), range(1, 0, 0, 1, 2, 5)};
    EXPECT_EQ(inputRangesItemText(two), L"Input range: 0:0:0 - 0:6:31, 1:0:0 - 1:2:5");
    EXPECT_EQ(inputRangesItemText({}), L"");
    EXPECT_EQ(formatSegmentRanges(two), L"0:0:0-0:6:31,1:0:0-1:2:5");
    EXPECT_EQ(formatSegmentRanges({}), L"");

    struct Case {
        const wchar_t* text;
        std::vector<qzInputRange> ranges;
    };
    for (const Case& c : {
             Case{L"Input range: 0:0:0 - 0:6:31, 1:0:0 - 1:2:5", two},
             Case{L"SCRATCH_OUT: Input range: 0:3:0 - 0:3:12", {range(0, 3, 0, 0, 3, 12)}},
             Case{L"", {}},
             Case{L"Label: \"x\"", {}},
             // Edited texts: a number that does not read is 0; a number
             // keeps its low 16 bits.
             Case{L"Input range: 0:x:1 - 0:2", {range(0, 0, 1, 0, 2, 0)}},
             Case{L"Input range: 0:65537:0 - 0:70000:0", {range(0, 1, 0, 0, 4464, 0)}},
         }) {
        SCOPED_TRACE(c.text);
        const std::vector<qzInputRange> read = parseEngineInputRanges(c.text);
        ASSERT_EQ(read.size(), c.ranges.size());
        for (std::size_t k = 0; k < read.size(); ++k)
            EXPECT_TRUE(read[k] == c.ranges[k]) << k;
    }
}

TEST(TextTreeTexts, TagContainment)
{
    const std::vector<qzInputRange> block{range(0, 0, 0, 0, 9, 20)};
    EXPECT_TRUE(rangesInside({range(0, 2, 0, 0, 3, 5)}, block));
    EXPECT_TRUE(rangesInside(block, block));
    // Compared as (unit, stroke, point): a later point of the last stroke
    // lies outside.
    EXPECT_FALSE(rangesInside({range(0, 2, 0, 0, 9, 21)}, block));
    EXPECT_FALSE(rangesInside({range(1, 0, 0, 1, 0, 1)}, block));
    // Every range must lie in one of the outer ranges.
    EXPECT_FALSE(rangesInside({range(0, 1, 0, 0, 1, 2), range(1, 0, 0, 1, 0, 0)}, block));
    EXPECT_TRUE(rangesInside({range(0, 1, 0, 0, 1, 2), range(1, 0, 0, 1, 0, 0)},
                             {range(0, 0, 0, 0, 5, 0), range(1, 0, 0, 1, 3, 0)}));
    // Signed: a negative start lies before 0.
    EXPECT_FALSE(rangesInside({range(0, -1, 0, 0, 1, 0)}, block));
    // No range at all lies inside anything.
    EXPECT_TRUE(rangesInside({}, block));
    EXPECT_TRUE(rangesInside({}, {}));
}
