/*
 * Checks the 16-bit, integer and float inks, which keep all points in one array and mark the
 * strokes by their cumulative end indexes. The tests cover growth of the storage, adding, reading
 * and editing strokes, copies and conversions, and at the end the units that refer to strokes. For
 * the float ink, build and contents translate between nested lists and the ink, so that an edit
 * can be compared as a whole. An ink is initialised before its first use and freed through a
 * context. Where an error code or a failing allocation matters, a FakeContext takes the place of
 * the IcuContext.
 */
#include "gt_ink.h"
#include "gt_test_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Strokes of a float ink as lists of x values (y = 10 x), for short checks.
using Strokes = std::vector<std::vector<int>>;

// Returns void because the ASSERT macros need that. A failed one leaves only this function, so the
// calling test records the failure and runs on.
void build(GtContext* context, GtFloatInk* ink, const Strokes& strokes)
{
    for (const auto& stroke : strokes) {
        ASSERT_TRUE(gtInkStartStroke(context, ink));
        for (int x : stroke)
            ASSERT_TRUE(gtFloatInkAddPoint(context, ink, x, 10 * x));
    }
}

// Each stroke gets its list before its points are read, so an empty stroke shows up as an empty
// list. The y values are checked here and then dropped, which is why only inks with y = 10 x can
// be passed in.
Strokes contents(const GtFloatInk& ink)
{
    Strokes strokes;
    for (uint32_t i = 0; i < ink.strokeCount; ++i) {
        strokes.emplace_back();
        for (const GtFloatPoint* p = gtInkStrokeBegin(&ink, i); p != gtInkStrokeEnd(&ink, i); ++p) {
            EXPECT_EQ(p->y, 10 * p->x);
            strokes.back().push_back(static_cast<int>(p->x));
        }
    }
    return strokes;
}

TEST(GtInk, FreshInkAndEmptyStroke)
{
    IcuContext context;
    GtFloatInk ink;
    gtInkInit(&ink);
    EXPECT_EQ(ink.strokeCount, 0u);
    EXPECT_EQ(gtInkPointCount(&ink), 0u);
    ASSERT_TRUE(gtInkStartStroke(context, &ink));
    EXPECT_EQ(ink.strokeCount, 1u);
    // A stroke without points has equal begin and end pointers and still counts as a stroke.
    EXPECT_EQ(gtInkStrokeBegin(&ink, 0), gtInkStrokeEnd(&ink, 0));
    EXPECT_EQ(ink.strokeCapacity, 8u);
    gtInkFree(context, &ink);
}

// Appending grows the storage by half at least, in steps of 64 points (the
// 16-bit ink one step above the rounded-down request).
TEST(GtInk, PointCapacityGrowsByHalfInStepsOf64)
{
    IcuContext context;
    struct Case {
        int points;
        int shortCapacity;
        uint32_t wideCapacity;
    };
    // With 1000 points the wide inks go 64, 128, 192, 320, 512, 768, 1152: from 192 half more is
    // 288, rounded up to 320. The 16-bit ink goes 64, 128, 256, 448, 704, 1088: from 256 half more
    // is 384, already a multiple of 64, and one step is added to give 448.
    const Case cases[] = {{1, 64, 64},     {63, 64, 64},    {64, 64, 64},
                          {65, 128, 128},  {129, 256, 192}, {1000, 1088, 1152}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        GtShortInk shortInk;
        GtFloatInk floatInk;
        GtIntInk intInk;
        gtInkInit(&shortInk);
        gtInkInit(&floatInk);
        gtInkInit(&intInk);
        ASSERT_TRUE(gtShortInkStartStroke(context, &shortInk));
        ASSERT_TRUE(gtInkStartStroke(context, &floatInk));
        ASSERT_TRUE(gtInkStartStroke(context, &intInk));
        for (int k = 0; k < c.points; ++k) {
            // Points are added one at a time, since the final capacity depends on the chain of
            // growth steps and not just on the count.
            ASSERT_TRUE(gtShortInkAddPoint(context, &shortInk, k, -k));
            ASSERT_TRUE(gtFloatInkAddIntPoint(context, &floatInk, k, -k));
            const GtIntPoint p{k, -k};
            ASSERT_TRUE(gtInkAddPoints(context, &intInk, &p, 1));
        }
        EXPECT_EQ(shortInk.pointCapacity, c.shortCapacity);
        EXPECT_EQ(shortInk.pointCount, c.points);
        EXPECT_EQ(floatInk.pointCapacity, c.wideCapacity);
        EXPECT_EQ(intInk.pointCapacity, c.wideCapacity);
        EXPECT_EQ(gtInkPointCount(&floatInk), static_cast<uint32_t>(c.points));
        EXPECT_EQ(intInk.points[c.points - 1].y, -(c.points - 1));
        gtShortInkFree(context, &shortInk);
        gtInkFree(context, &floatInk);
        gtInkFree(context, &intInk);
    }
}

TEST(GtInk, ReservationRounding)
{
    IcuContext context;
    struct Case {
        int request;
        int shortCapacity;
        uint32_t wideCapacity;
    };
    // The 16-bit ink always grows one step above the rounded-down request;
    // the 8-byte inks keep an exact multiple of 64.
    const Case cases[] = {{0, 0, 0}, {1, 64, 64}, {64, 128, 64}, {100, 128, 128}, {128, 192, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        GtShortInk shortInk;
        GtFloatInk floatInk;
        gtInkInit(&shortInk);
        gtInkInit(&floatInk);
        ASSERT_TRUE(gtShortInkReserve(context, &shortInk, c.request, c.request));
        ASSERT_TRUE(gtInkReserve(context, &floatInk, static_cast<uint32_t>(c.request), static_cast<uint32_t>(c.request)));
        EXPECT_EQ(shortInk.pointCapacity, c.shortCapacity);
        EXPECT_EQ(floatInk.pointCapacity, c.wideCapacity);
        // Stroke capacity is rounded up to a multiple of 8 in both kinds of ink: 100 gives 104.
        EXPECT_EQ(shortInk.strokeCapacity, (c.request + 7) / 8 * 8);
        EXPECT_EQ(floatInk.strokeCapacity, static_cast<uint32_t>((c.request + 7) / 8 * 8));
        gtShortInkFree(context, &shortInk);
        gtInkFree(context, &floatInk);
    }
}

TEST(GtInk, StrokeCapacityGrowsInStepsOf8)
{
    IcuContext context;
    GtIntInk ink;
    gtInkInit(&ink);
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(gtInkStartStroke(context, &ink));
    // The ninth stroke no longer fits in 8, so the capacity rises to the next step.
    EXPECT_EQ(ink.strokeCapacity, 16u);
    // The points come first and the strokes second. The two are rounded separately: 1 point makes
    // 64 and 17 strokes make 24.
    ASSERT_TRUE(gtInkReserve(context, &ink, 1, 17));
    EXPECT_EQ(ink.strokeCapacity, 24u);
    EXPECT_EQ(ink.pointCapacity, 64u);
    gtInkFree(context, &ink);
}

TEST(GtInk, PointWithoutStrokeFails)
{
    FakeContext context;
    GtFloatInk floatInk;
    gtInkInit(&floatInk);
    // A point extends the last stroke, so there must be one. The call reports the error and does
    // not start a stroke by itself.
    EXPECT_FALSE(gtFloatInkAddPoint(context, &floatInk, 1, 2));
    EXPECT_EQ(context.lastError(), gtErrorNoCurrentStroke);
    EXPECT_EQ(floatInk.strokeCount, 0u);

    // The 16-bit ink fails without a report.
    FakeContext quiet;
    GtShortInk shortInk;
    gtInkInit(&shortInk);
    EXPECT_FALSE(gtShortInkAddPoint(quiet, &shortInk, 1, 2));
    EXPECT_EQ(quiet.lastError(), 0);
}

TEST(GtInk, FailedGrowthLeavesInkAsItWas)
{
    FakeContext context;
    GtFloatInk ink;
    gtInkInit(&ink);
    build(context, &ink, {{1, 2, 3}});
    // Zero makes the next allocation fail, and -1 lifts the limit again.
    context.allocationsLeft = 0;
    // The ink has room for 64 points and holds 3, so 70 more force each of the three calls below
    // to grow it.
    std::vector<int32_t> wide(70, 1);
    EXPECT_FALSE(gtFloatInkAddIntStroke(context, &ink, wide.data(), 4, wide.data(), 4, 70));
    const GtFloatPoint many[70] = {};
    EXPECT_FALSE(gtInkAddPoints(context, &ink, many, 70));
    EXPECT_FALSE(gtInkInsertStroke(context, &ink, 0, many, 70));
    // Neither a new stroke nor a part of the points may be visible after the failures.
    EXPECT_EQ(contents(ink), (Strokes{{1, 2, 3}}));
    EXPECT_FALSE(gtInkMoveStroke(context, &ink, 0, 1)); // a move needs a copy block
    EXPECT_EQ(contents(ink), (Strokes{{1, 2, 3}}));
    context.allocationsLeft = -1;
    gtInkFree(context, &ink);

    GtShortInk shortInk;
    gtInkInit(&shortInk);
    context.allocationsLeft = 1; // the strokes fit, the points do not
    const int16_t values[] = {1, 2};
    EXPECT_FALSE(gtShortInkAddStroke(context, &shortInk, values, 2, values, 2, 2));
    // The stroke is counted only once its points have room too, so a failure between the two
    // allocations leaves the ink empty.
    EXPECT_EQ(shortInk.strokeCount, 0);
    EXPECT_EQ(shortInk.pointCount, 0);
    context.allocationsLeft = -1;
    gtShortInkFree(context, &shortInk);
}

TEST(GtInk, StridedStrokes)
{
    IcuContext context;
    // x and y interleaved with a third value, read with a stride of 6 bytes.
    const int16_t packed[] = {1, 10, 99, 2, 20, 99, 3, 30, 99};
    GtShortInk shortInk;
    gtInkInit(&shortInk);
    // The y values start one element after the x values, and the stride of three 16-bit values
    // steps over each 99.
    ASSERT_TRUE(gtShortInkAddStroke(context, &shortInk, packed, 6, packed + 1, 6, 3));
    ASSERT_EQ(shortInk.pointCount, 3);
    EXPECT_EQ(shortInk.points[2].x, 3);
    EXPECT_EQ(shortInk.points[2].y, 30);

    GtFloatInk floatInk;
    gtInkInit(&floatInk);
    ASSERT_TRUE(gtFloatInkAddShortStroke(context, &floatInk, packed, 6, packed + 1, 6, 3));
    EXPECT_EQ(contents(floatInk), (Strokes{{1, 2, 3}}));

    const int32_t xs[] = {-5, 7};
    const int32_t ys[] = {100000, -100000};
    GtIntInk intInk;
    gtInkInit(&intInk);
    ASSERT_TRUE(gtIntInkAddStroke(context, &intInk, xs, 4, ys, 4, 2));
    ASSERT_TRUE(gtIntInkAddStroke(context, &intInk, xs, 0, ys, 0, 5)); // stride 0 repeats the value
    // Stroke ends are cumulative: 2 points and then 5 end at 7. The repeated point fills indexes 2
    // to 6.
    EXPECT_EQ(intInk.strokeEnds[1], 7u);
    EXPECT_EQ(intInk.points[1].y, -100000);
    EXPECT_EQ(intInk.points[6].x, -5);

    gtShortInkFree(context, &shortInk);
    gtInkFree(context, &floatInk);
    gtInkFree(context, &intInk);
}

TEST(GtInk, GetStrokeCopiesAtMostTheCount)
{
    IcuContext context;
    GtIntInk ink;
    gtInkInit(&ink);
    const int32_t xs[] = {1, 2, 3, 4, 5};
    const int32_t ys[] = {6, 7, 8, 9, 10};
    ASSERT_TRUE(gtIntInkAddStroke(context, &ink, xs, 4, ys, 4, 5));

    int32_t outX[5] = {};
    int32_t outY[5] = {};
    // On input the count is the room in the output arrays; on return it is the full length of the
    // stroke. Here 2 points are copied and 5 is returned, so a caller can tell that its arrays
    // were too small.
    uint32_t count = 2;
    ASSERT_TRUE(gtIntInkGetStroke(&ink, 0, outX, 4, outY, 4, &count));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(outX[1], 2);
    EXPECT_EQ(outY[1], 7);
    // The zero from the initialisation shows that nothing was written past the given room.
    EXPECT_EQ(outX[2], 0);

    count = 5;
    // A null array skips that coordinate.
    ASSERT_TRUE(gtIntInkGetStroke(&ink, 0, nullptr, 0, outY, 4, &count));
    EXPECT_EQ(outY[4], 10);
    EXPECT_FALSE(gtIntInkGetStroke(&ink, 1, outX, 4, outY, 4, &count));
    gtInkFree(context, &ink);
}

TEST(GtInk, SplitInsertRemoveMove)
{
    IcuContext context;
    enum Op { Split, Insert, Remove, Move };
    struct Case {
        const char* name;
        Strokes before;
        Op op;
        // The meaning depends on the operation. Split leaves the first b points of stroke a in
        // place and moves the rest to a new stroke after it. Insert puts the new stroke before
        // stroke a, and remove takes only a. Move puts stroke a before stroke b, counted before
        // the move: 0 to 2 ends up between the old strokes 1 and 2, and b equal to a or a + 1
        // changes nothing.
        uint32_t a, b;
        bool ok;
        Strokes after;
    };
    const Strokes abc{{1, 2}, {3}, {4, 5, 6}};
    // The upper limits differ. A split may keep all points of the stroke, and insert and move
    // accept the stroke count as the place at the end, but split, remove and move need an existing
    // stroke as their source.
    const Case cases[] = {
        {"split after 1", abc, Split, 2, 1, true, {{1, 2}, {3}, {4}, {5, 6}}},
        {"split after 0 leaves an empty stroke first", abc, Split, 0, 0, true, {{}, {1, 2}, {3}, {4, 5, 6}}},
        {"split after all leaves an empty stroke after", abc, Split, 1, 1, true, {{1, 2}, {3}, {}, {4, 5, 6}}},
        {"split past the stroke", abc, Split, 1, 2, false, abc},
        {"split of a missing stroke", abc, Split, 3, 0, false, abc},
        {"insert first", abc, Insert, 0, 0, true, {{7, 8}, {1, 2}, {3}, {4, 5, 6}}},
        {"insert in the middle", abc, Insert, 2, 0, true, {{1, 2}, {3}, {7, 8}, {4, 5, 6}}},
        {"insert at the end", abc, Insert, 3, 0, true, {{1, 2}, {3}, {4, 5, 6}, {7, 8}}},
        {"insert past the end", abc, Insert, 4, 0, false, abc},
        {"remove first", abc, Remove, 0, 0, true, {{3}, {4, 5, 6}}},
        {"remove last", abc, Remove, 2, 0, true, {{1, 2}, {3}}},
        {"remove missing", abc, Remove, 3, 0, false, abc},
        {"move 0 to 2", abc, Move, 0, 2, true, {{3}, {1, 2}, {4, 5, 6}}},
        {"move 2 to 0", abc, Move, 2, 0, true, {{4, 5, 6}, {1, 2}, {3}}},
        {"move 0 to the end", abc, Move, 0, 3, true, {{3}, {4, 5, 6}, {1, 2}}},
        {"move to itself", abc, Move, 1, 1, true, abc},
        {"move before the next is no change", abc, Move, 1, 2, true, abc},
        {"move an empty stroke", {{}, {1}}, Move, 0, 2, true, {{1}, {}}},
        {"move past the end", abc, Move, 0, 4, false, abc},
    };
    const GtFloatPoint inserted[] = {{7, 70}, {8, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GtFloatInk ink;
        gtInkInit(&ink);
        build(context, &ink, c.before);
        bool ok = false;
        switch (c.op) {
        case Split: ok = gtInkSplitStroke(context, &ink, c.a, c.b); break;
        case Insert: ok = gtInkInsertStroke(context, &ink, c.a, inserted, 2); break;
        // Removing takes no context.
        case Remove: ok = gtInkRemoveStroke(&ink, c.a); break;
        case Move: ok = gtInkMoveStroke(context, &ink, c.a, c.b); break;
        }
        EXPECT_EQ(ok, c.ok);
        // The refused cases expect their starting strokes, so a failed edit must leave the ink
        // unchanged.
        EXPECT_EQ(contents(ink), c.after);
        gtInkFree(context, &ink);
    }
}

TEST(GtInk, CopiesAndConversions)
{
    IcuContext context;
    GtFloatInk source;
    gtInkInit(&source);
    build(context, &source, {{1, 2}, {}, {3}});

    GtFloatInk copy;
    gtInkInit(&copy);
    // The target already holds a stroke, to show that copying replaces the contents instead of
    // appending.
    build(context, &copy, {{9, 9, 9}});
    ASSERT_TRUE(gtInkCopy(context, &copy, &source));
    EXPECT_EQ(contents(copy), contents(source));
    EXPECT_EQ(copy.pointCapacity, source.pointCapacity);
    // Each ink needs its own array, because both are freed at the end.
    EXPECT_NE(copy.points, source.points);

    GtFloatInk empty;
    gtInkInit(&empty);
    // Copying an empty ink also gives up the storage of the target, unlike gtShortInkClear, which
    // keeps it.
    ASSERT_TRUE(gtInkCopy(context, &copy, &empty));
    EXPECT_EQ(copy.points, nullptr);
    EXPECT_EQ(copy.strokeEnds, nullptr);
    EXPECT_EQ(copy.pointCapacity, 0u);
    EXPECT_EQ(copy.strokeCount, 0u);

    // The argument order varies: gtInkCopy and gtFloatInkSetFromShortInk take the target first,
    // while gtInkCopyStrokes, gtShortInkFromFloatInk and gtShortInkCopy take the source first.
    ASSERT_TRUE(gtInkCopyStrokes(context, &source, &copy));
    EXPECT_EQ(contents(copy), contents(source));

    GtShortInk shortInk;
    gtInkInit(&shortInk);
    ASSERT_TRUE(gtShortInkFromFloatInk(context, &source, &shortInk));
    ASSERT_EQ(shortInk.strokeCount, 3);
    EXPECT_EQ(shortInk.pointCount, 3);
    // The empty middle stroke must survive the conversion, or the strokes after it would shift.
    EXPECT_EQ(gtShortInkStrokeBegin(&shortInk, 1), gtShortInkStrokeEnd(&shortInk, 1));

    GtShortInk shortCopy;
    gtInkInit(&shortCopy);
    ASSERT_TRUE(gtShortInkCopy(context, &shortInk, &shortCopy));
    EXPECT_EQ(shortCopy.pointCount, 3);
    EXPECT_EQ(shortCopy.strokeEnds[2], 3);

    GtFloatInk back;
    gtInkInit(&back);
    ASSERT_TRUE(gtFloatInkSetFromShortInk(context, &back, &shortCopy));
    EXPECT_EQ(contents(back), contents(source));

    for (GtFloatInk* ink : {&source, &copy, &back})
        gtInkFree(context, ink);
    gtShortInkFree(context, &shortInk);
    gtShortInkFree(context, &shortCopy);
}

TEST(GtInk, FloatToShortRoundsHalfAwayFromZero)
{
    IcuContext context;
    struct Case {
        double value;
        int16_t expected;
    };
    // Adding 0.5 to 0.49999997 in single precision gives 1.0, so that case catches a sum done in
    // float. Values beyond 16 bits are not clamped to the 16-bit range: 32768 wraps to -32768, and
    // 1e30 gives -1, the low 16 bits of the largest signed integer.
    const Case cases[] = {{2.5, 3},   {-2.5, -3},     {-2.4, -2},      {2.4, 2},       {0.0, 0},
                          {-0.5, -1}, {0.49999997, 0}, {32767.4, 32767}, {32768.0, -32768}, {1e30, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        GtFloatInk floatInk;
        gtInkInit(&floatInk);
        ASSERT_TRUE(gtInkStartStroke(context, &floatInk));
        ASSERT_TRUE(gtFloatInkAddPoint(context, &floatInk, c.value, -c.value));
        GtShortInk shortInk;
        gtInkInit(&shortInk);
        ASSERT_TRUE(gtShortInkFromFloatInk(context, &floatInk, &shortInk));
        EXPECT_EQ(shortInk.points[0].x, c.expected);
        gtInkFree(context, &floatInk);
        gtShortInkFree(context, &shortInk);
    }
}

TEST(GtInk, ShortBoundsAndTruncation)
{
    IcuContext context;
    GtShortInk ink;
    gtInkInit(&ink);
    ASSERT_TRUE(gtShortInkStartStroke(context, &ink));
    ASSERT_TRUE(gtShortInkAddPoint(context, &ink, 70000, -3)); // kept in 16 bits: 70000 - 65536
    ASSERT_TRUE(gtShortInkAddPoint(context, &ink, -8, 12));
    int16_t box[4];
    gtShortInkBounds(gtShortInkStrokeBegin(&ink, 0), gtShortInkStrokeEnd(&ink, 0), box);
    // The box holds the smallest x and y and then the largest x and y. The stored 4464 counts, not
    // the 70000 passed in.
    EXPECT_EQ(box[0], -8);
    EXPECT_EQ(box[1], -3);
    EXPECT_EQ(box[2], 4464);
    EXPECT_EQ(box[3], 12);
    gtShortInkBounds(ink.points, ink.points, box);
    // An empty range gives a box of zeros; the combined value is 0 only if all four are.
    EXPECT_EQ(box[0] | box[1] | box[2] | box[3], 0);
    gtShortInkClear(&ink);
    EXPECT_EQ(ink.strokeCount, 0);
    // Clearing drops the strokes but keeps the storage for reuse.
    EXPECT_EQ(ink.pointCapacity, 64);
    gtShortInkFree(context, &ink);
}

TEST(GtUnits, InitCopyAndFree)
{
    FakeContext context;
    EXPECT_EQ(gtUnitInit(nullptr), nullptr);
    // Zeroed memory matters here: the pointers that are not set below must be null when the units
    // are freed.
    auto* units = static_cast<GtUnit*>(context.get()->memory->allocateZeroed(context, sizeof(GtUnit), 2));
    ASSERT_NE(units, nullptr);
    // Units whose point arrays were never set release only what they hold.
    for (int u = 0; u < 2; ++u) {
        units[u].rangeCount = 1;
        units[u].beginStrokes = static_cast<uint32_t*>(context.get()->memory->allocate(context, 4, 1));
        units[u].endStrokes = static_cast<uint32_t*>(context.get()->memory->allocate(context, 4, 1));
    }
    units[1].label = static_cast<char*>(context.get()->memory->allocate(context, 1, 2));

    GtUnit copies[2];
    gtUnitsCopy(copies, units, 2);
    // The copy is shallow. Both arrays share the same blocks, so only the original units are
    // freed.
    EXPECT_EQ(copies[1].label, units[1].label);
    // A null target and a copy onto itself are accepted, and the units must remain fit to be freed
    // once below.
    gtUnitsCopy(nullptr, units, 2);
    gtUnitsCopy(units, units, 2);

    // The other fields are indeterminate here, so gtUnitInit has to overwrite them without
    // releasing what they seem to hold.
    GtUnit one;
    one.kind = 7;
    EXPECT_EQ(gtUnitInit(&one), &one);
    EXPECT_EQ(one.kind, 0);
    EXPECT_EQ(one.label, nullptr);

    gtFreeUnits(context, units, 2); // ASan reports a leak or a double release
    gtFreeUnits(context, nullptr, 3);
}

} // namespace
