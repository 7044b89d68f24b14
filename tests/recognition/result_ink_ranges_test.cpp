// The ink ranges of a two-dimensional result and its cut points, from the
// engine's items as plain data.
#include "recognition/result_ink_ranges.h"
#include "recognition/resampled_ink_2d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillane;

namespace quillane {

// Must stay in the namespace of InkPosition: GoogleTest finds PrintTo by argument-dependent lookup
// and would otherwise print raw bytes.
inline void PrintTo(const InkPosition& p, std::ostream* os)
{
    *os << "(" << p.list << ", " << p.stroke << ", " << p.point << ")";
}
inline void PrintTo(const InkCut& c, std::ostream* os)
{
    PrintTo(c.resampled, os);
    *os << " -> ";
    PrintTo(c.input, os);
}

} // namespace quillane

namespace {

// The input ink is the engine's, one list further and ten points later, so
// that the two sides of a cut can be told apart.
InkPosition shifted(std::int32_t stroke, float point)
{
    // Point 5 of stroke 0 becomes {1, 0, 15}.
    return {1, stroke, point + 10};
}

std::vector<InkCut> cutsOf(const std::vector<EngineItem>& items, const InkPointMapping& mapping = shifted)
{
    // The two numbers have no part in the cuts, so zeros will do.
    return collectResultInkRanges(items, {0, 0}, mapping).cuts;
}

} // namespace

TEST(ResultInkRanges, RangesBoxesAndNumbersPerItem)
{
    // Each item holds its ranges, as stroke, first and last point, and then its box as two
    // corners.
    const std::vector<EngineItem> items = {
        {{{0, 0, 4}, {1, 2, 3}}, {1, 2, 11, 22}},
        {{}, {0, 0, 0, 0}},
        {{{-1, 0, 1}}, {5, 5, 6, 7}},
    };
    const ResultInkRanges record = collectResultInkRanges(items, {0.5f, 2}, shifted);
    ASSERT_EQ(record.items.size(), 3u);
    // A range becomes four positions: start and end in the resampled ink, then the same two
    // through the mapping. Points 0 and 4 therefore reappear as 10 and 14 in list 1.
    EXPECT_EQ(record.items[0], (std::vector<ResultInkRange>{
                                   {{0, 0, 0}, {0, 0, 4}, {1, 0, 10}, {1, 0, 14}},
                                   {{0, 1, 2}, {0, 1, 3}, {1, 1, 12}, {1, 1, 13}},
                               }));
    // An item without ranges keeps its empty place, so later items keep their index.
    EXPECT_TRUE(record.items[1].empty());
    // No input stroke: no mapping, zero positions.
    EXPECT_EQ(record.items[2], (std::vector<ResultInkRange>{{{0, -1, 0}, {0, -1, 1}, {}, {}}}));
    // There is one box per range, not per item: the first item gives two equal boxes, the second
    // none. The corners turn into sizes, 11 - 1 = 10 and 22 - 2 = 20.
    EXPECT_EQ(record.boxes, (std::vector<CharacterBox>{{1, 2, 10, 20, 0}, {1, 2, 10, 20, 0}, {5, 5, 1, 2, 0}}));
    EXPECT_EQ(record.numbers, (std::array<float, 2>{0.5f, 2}));
}

TEST(ResultInkRanges, CutsArePositionsThatEndMoreThanOneRange)
{
    struct Case {
        const char* what;
        std::vector<EngineItem> items;
        std::vector<InkCut> cuts;
    };
    // Both ends of each range are counted, and a position reached by two or more ranges is one
    // cut, however many meet there. In the ascending case point 8 of stroke 1 ends two ranges and
    // is a cut, while point 8 of stroke 2 ends just one and is not.
    const std::vector<Case> cases = {
        {"two items meeting at one point", {{{{0, 0, 5}}}, {{{0, 5, 9}}}}, {{{0, 0, 5}, {1, 0, 15}}}},
        {"no shared end", {{{{0, 0, 5}}}, {{{0, 6, 9}}}}, {}},
        // Within one item too, every range counts.
        {"ranges of one item", {{{{0, 0, 5}, {0, 5, 9}}}}, {{{0, 0, 5}, {1, 0, 15}}}},
        // A range of one point counts it once.
        {"a one-point range", {{{{0, 3, 3}}}}, {}},
        {"a one-point range at another's end", {{{{0, 3, 3}}}, {{{0, 0, 3}}}}, {{{0, 0, 3}, {1, 0, 13}}}},
        {"ascending by stroke, then point",
         {{{{2, 0, 4}, {1, 0, 4}}}, {{{2, 4, 8}, {1, 4, 8}, {1, 8, 9}}}},
         {{{0, 1, 4}, {1, 1, 14}}, {{0, 1, 8}, {1, 1, 18}}, {{0, 2, 4}, {1, 2, 14}}}},
        {"three ranges at one point", {{{{0, 0, 5}}}, {{{0, 5, 6}}}, {{{0, 5, 7}}}}, {{{0, 0, 5}, {1, 0, 15}}}},
        // Ink of no input stroke ends nothing, in either ink.
        {"no input stroke", {{{{-1, 0, 5}}}, {{{-1, 5, 9}}}, {{{-1, 0, 9}}}}, {}},
        {"negative stroke numbers", {{{{-7, 0, 5}}}, {{{-7, 5, 9}}}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutsOf(c.items), c.cuts) << c.what;
}

TEST(ResultInkRanges, SurplusInputCutsAreLeftOutAndMissingOnesAreZero)
{
    // Distinct resampled ends that map onto one input point: one input cut
    // and no resampled one.
    const InkPointMapping collapsing = [](std::int32_t stroke, float) { return InkPosition{0, stroke, 0}; };
    // The resampled ends 1, 2, 3 and 4 occur once each, but all four map to {0, 0, 0}.
    EXPECT_TRUE(cutsOf({{{{0, 1, 2}}}, {{{0, 3, 4}}}}, collapsing).empty());

    // Two resampled cuts, one input cut.
    const InkPointMapping partly = [](std::int32_t stroke, float point) {
        // Points below 5 all land on 7, so the shared ends 2 and 3 give a single input cut.
        return InkPosition{0, stroke, point < 5 ? 7.0f : point};
    };
    // The two sides are paired by their order: the first resampled cut gets the input cut at 7,
    // the second is left with zeros.
    EXPECT_EQ(cutsOf({{{{0, 1, 2}}}, {{{0, 2, 3}}}, {{{0, 3, 4}}}}, partly),
              (std::vector<InkCut>{{{0, 0, 2}, {0, 0, 7}}, {{0, 0, 3}, {}}}));
}

TEST(ResultInkRanges, PointsThatAreNoNumberEndNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<EngineItem> items = {{{{0, nan, 2}}}, {{{0, 2, nan}}}, {{{0, nan, nan}}}};
    // NaN equals nothing, itself included, so the four NaN ends never meet. Only point 2 is
    // shared.
    EXPECT_EQ(cutsOf(items), (std::vector<InkCut>{{{0, 0, 2}, {1, 0, 12}}}));
}

TEST(ResampledInk2D, StrokesRunFromTheEndOfTheOneBefore)
{
    // Five points, stored as x and y in turn.
    const float points[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
    struct Case {
        const char* what;
        std::vector<std::int32_t> ends;
        std::int32_t pointCount;
        std::vector<std::size_t> sizes;
    };
    // An end is the index just past a stroke's last point, so {2, 3, 5} takes points 0-1, 2 and
    // 3-4. Ends are held between the furthest end so far and the point count: in {3, 1, 5} the
    // second stroke is empty and the third starts at 3, not at 1.
    const std::vector<Case> cases = {
        {"three strokes", {2, 3, 5}, 5, {2, 1, 2}},
        {"a character: no points", {2, 2, 5}, 5, {2, 0, 3}},
        {"an end before the one before", {3, 1, 5}, 5, {3, 0, 2}},
        {"ends beyond the points", {2, 9, 40}, 5, {2, 3, 0}},
        {"negative ends", {-4, 2}, 5, {0, 2}},
        {"no points at all", {2, 3}, -1, {0, 0}},
    };
    for (const Case& c : cases) {
        ResampledInk2D ink(nullptr);
        ink.readEngineInk({points, c.pointCount, c.ends.data(), static_cast<std::int32_t>(c.ends.size())});
        std::vector<std::size_t> sizes;
        for (const Stroke& s : ink.strokes())
            sizes.push_back(s.size());
        EXPECT_EQ(sizes, c.sizes) << c.what;
    }

    ResampledInk2D ink(nullptr);
    const std::int32_t ends[] = {2, 5};
    ink.readEngineInk({points, 5, ends, 2});
    // Neither a count of zero nor a null array of ends replaces the ink read before.
    ink.readEngineInk({points, 5, ends, 0});
    ink.readEngineInk({points, 5, nullptr, 2});
    ASSERT_EQ(ink.strokes().size(), 2u);
    EXPECT_EQ(ink.strokes()[0], (Stroke{{0, 0}, {1, 1}}));
    EXPECT_EQ(ink.strokes()[1], (Stroke{{2, 2}, {3, 3}, {4, 4}}));
}
