/*
 * Checks the geometry helpers with small figures whose results can be worked out by hand. Tests of
 * segments pass points directly, while tests of whole inks fill a GtFloatInk through build, query
 * it and free it with the context that built it. Many cases are those on which a formula could
 * stumble: segments without length, NaN, strokes with one point or none, and indices outside a
 * stroke or an ink. The rotation tests also cover a target that already holds strokes and one
 * whose growth fails.
 */
#include "gt_geometry.h"
#include "gt_test_context.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

using Stroke = std::vector<GtFloatPoint>;

// Initialises the ink first, so the ink must not own memory yet, or that memory would be lost. A
// failed ASSERT leaves only this helper, not the test that called it.
void build(GtContext* context, GtFloatInk* ink, const std::vector<Stroke>& strokes)
{
    gtInkInit(ink);
    for (const Stroke& s : strokes) {
        ASSERT_TRUE(gtInkStartStroke(context, ink));
        ASSERT_TRUE(gtInkAddPoints(context, ink, s.data(), static_cast<uint32_t>(s.size())));
    }
}

TEST(GtGeometry, SegmentIntersection)
{
    struct Case {
        const char* name;
        GtFloatPoint a, b, c, d;
        float tolerance;
        bool meet;
    };
    // In the third case a gap of 1 lies between (1, 0) and the line x = 2, and a tolerance of 1
    // bridges it. The overlapping parallel segments do not count as meeting even with a tolerance,
    // nor does the segment without length, though its point (1, 1) lies on the other one.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 0}, {1, -1}, {1, 1}, 0, true},
        {"apart", {0, 0}, {1, 0}, {2, -1}, {2, 1}, 0, false},
        {"apart within the tolerance", {0, 0}, {1, 0}, {2, -1}, {2, 1}, 1, true},
        {"touching at an end", {0, 0}, {1, 0}, {1, -1}, {1, 1}, 0, true},
        {"parallel and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 1, false},
        {"degenerate", {1, 1}, {1, 1}, {0, 0}, {2, 2}, 0, false},
        {"NaN", {0, 0}, {2, 0}, {1, -1}, {1, NAN}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gtSegmentsIntersect(c.a, c.b, c.c, c.d, c.tolerance), c.meet);
        // gtSegmentsCross takes no tolerance, so it is held to the same answer only where the
        // tolerance is 0.
        if (c.tolerance == 0) {
            EXPECT_EQ(gtSegmentsCross(c.a, c.b, c.c, c.d), c.meet);
        }
    }
}

TEST(GtGeometry, Projection)
{
    GtFloatPoint foot{-1, -1};
    // The foot of (5, 5) would lie at x = 5, beyond the end at x = 2, so there is no projection.
    EXPECT_FALSE(gtProjectOnSegment({0, 0}, {2, 0}, {5, 5}, &foot));
    ASSERT_TRUE(gtProjectOnSegment({0, 0}, {2, 0}, {1, 5}, &foot));
    EXPECT_FLOAT_EQ(foot.x, 1);
    EXPECT_FLOAT_EQ(foot.y, 0);
    ASSERT_TRUE(gtProjectOnSegment({0, 0}, {2, 0}, {2, -3}, &foot)); // the end point itself
    EXPECT_FLOAT_EQ(foot.x, 2);
    // A segment without length gives no direction to project on.
    EXPECT_FALSE(gtProjectOnSegment({1, 1}, {1, 1}, {1, 5}, &foot));
}

TEST(GtGeometry, SegmentDistance)
{
    struct Case {
        const char* name;
        GtFloatPoint a, b, c, d;
        float squared;
    };
    // In the third case the nearest points are (1, 0) and (4, 4), so the result is 3 * 3 + 4 * 4 =
    // 25. In the fourth, (3, 4) lies 3 away from (0, 4), which gives 9.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 0}, {1, -1}, {1, 1}, 0},
        {"perpendicular foot", {0, 0}, {10, 0}, {5, 3}, {5, 7}, 9},
        {"end points only", {0, 0}, {1, 0}, {4, 4}, {5, 5}, 25},
        {"point against segment", {3, 4}, {3, 4}, {0, 0}, {0, 10}, 9},
        {"two points", {0, 0}, {0, 0}, {3, 4}, {3, 4}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(gtSegmentDistanceSquared(c.a, c.b, c.c, c.d), c.squared);
    }
}

TEST(GtGeometry, StrokeDistance)
{
    IcuContext context;
    GtFloatInk ink;
    build(context, &ink, {{{0, 0}, {10, 0}, {10, 10}}, {{20, 5}, {11, 5}}, {{13, 5}}, {{13, 9}}, {}});
    struct Case {
        uint32_t i, j;
        float distance;
    };
    // Strokes 0 and 1 are nearest at (10, 5) and (11, 5). The first lies inside a segment, so
    // comparing stored points alone would miss it. The value for no distance, about 1.8e19, is
    // finite and larger than distances in ordinary ink.
    const Case cases[] = {
        {0, 1, 1},            // second segment of the first stroke against the second stroke
        {1, 0, 1},
        {2, 0, 3},            // a single point against segments
        {0, 2, 3},
        {2, 3, 4},            // two single points
        {0, 4, std::sqrt(FLT_MAX)}, // an empty stroke has no distance
        {0, 9, std::sqrt(FLT_MAX)}, // nor has a missing one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << "-" << c.j);
        EXPECT_FLOAT_EQ(gtFloatInkStrokeDistance(&ink, c.i, c.j), c.distance);
    }
    gtInkFree(context, &ink);
}

TEST(GtGeometry, ArcLength)
{
    IcuContext context;
    GtFloatInk ink;
    build(context, &ink, {{{0, 0}, {3, 4}, {6, 8}}, {{1, 1}}});
    struct Case {
        uint32_t stroke;
        float index;
        float length;
    };
    // The index counts points and may be fractional. Both segments are 5 long, so 1.5 means the
    // first and half of the second, 5 + 2.5 = 7.5, and 0.2 means 0.2 * 5 = 1.
    const Case cases[] = {
        {0, 1.5f, 7.5f}, {0, 0, 0}, {0, 1, 5}, {0, 0.2f, 1}, {0, 2, 10},
        {0, 7, 10},      // held within the stroke
        {0, -1, 0},      {0, NAN, 0}, {1, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(gtFloatInkStrokeLength(&ink, c.stroke, c.index), c.length, 1e-5);
    }
    gtInkFree(context, &ink);
}

TEST(GtGeometry, CentroidMeanAndBounds)
{
    IcuContext context;
    GtFloatInk ink;
    // The long second segment weighs three times the first.
    build(context, &ink, {{{0, 0}, {2, 0}, {2, 6}}, {{5, 7}}, {{1, 1}, {3, 5}}, {}});
    float x = 0, y = 0;
    // Segment midpoints are weighted by length: (1, 0) weighs 2 and (2, 3) weighs 6, which gives
    // (14 / 8, 18 / 8) = (1.75, 2.25).
    gtFloatInkStrokeCentroid(&ink, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, (1 * 2 + 2 * 6) / 8.0f);
    EXPECT_FLOAT_EQ(y, (0 * 2 + 3 * 6) / 8.0f);
    // A single point has no length to weigh by and is its own centroid.
    gtFloatInkStrokeCentroid(&ink, 1, &x, &y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 7);

    GtFloatPoint mean{};
    EXPECT_FLOAT_EQ(gtFloatInkStrokeMean(&ink, 0, &mean), 4 / 3.0f);
    EXPECT_FLOAT_EQ(mean.y, 2);
    // The points of strokes 1 and 2 are pooled: x is (5 + 1 + 3) / 3 = 3. Averaging the two stroke
    // means would give 3.5.
    EXPECT_FLOAT_EQ(gtFloatInkStrokesMean(&ink, 1, 3, &mean), 3);
    EXPECT_FLOAT_EQ(mean.y, 13 / 3.0f);
    EXPECT_FLOAT_EQ(gtFloatInkStrokeMean(&ink, 3, &mean), 0);
    EXPECT_FLOAT_EQ(mean.y, 0);

    float box[4];
    // The box holds minimum x, minimum y, maximum x and maximum y, in this order.
    gtFloatPointsBounds(ink.points, ink.points + gtInkPointCount(&ink), box);
    EXPECT_FLOAT_EQ(box[0], 0);
    EXPECT_FLOAT_EQ(box[1], 0);
    EXPECT_FLOAT_EQ(box[2], 5);
    EXPECT_FLOAT_EQ(box[3], 7);
    // An empty range has to overwrite the box, whose third value is still 5 from the call before.
    gtFloatPointsBounds(ink.points, ink.points, box);
    EXPECT_FLOAT_EQ(box[2], 0);
    gtInkFree(context, &ink);
}

TEST(GtGeometry, Rotation)
{
    IcuContext context;
    GtFloatInk ink;
    build(context, &ink, {{{0, 0}, {2, 0}}});
    GtFloatInk target;
    build(context, &target, {{{9, 9}}, {{8, 8}}});
    // The ink turns about its middle (1, 0), so (0, 0) goes to (1, 1) and (2, 0) to (1, -1). The
    // two strokes already in the target are replaced, not added to.
    ASSERT_TRUE(gtFloatInkRotatedCopy(context, &ink, 90, &target));
    ASSERT_EQ(target.strokeCount, 1u);
    ASSERT_EQ(gtInkPointCount(&target), 2u);
    EXPECT_NEAR(target.points[0].x, 1, 1e-6);
    EXPECT_NEAR(target.points[0].y, 1, 1e-6);
    EXPECT_NEAR(target.points[1].x, 1, 1e-6);
    EXPECT_NEAR(target.points[1].y, -1, 1e-6);

    // The copy left ink itself unrotated, so turning it in place now has to give the same points.
    ASSERT_TRUE(gtFloatInkRotate(&ink, 90));
    for (int k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(ink.points[k].x, target.points[k].x);
        EXPECT_FLOAT_EQ(ink.points[k].y, target.points[k].y);
    }

    GtFloatInk empty;
    gtInkInit(&empty);
    EXPECT_TRUE(gtFloatInkRotate(&empty, 30));
    EXPECT_EQ(empty.strokeCount, 0u);
    ASSERT_TRUE(gtFloatInkRotatedCopy(context, &empty, 30, &target));
    EXPECT_EQ(target.strokeCount, 0u);

    gtInkFree(context, &ink);
    gtInkFree(context, &target);
}

TEST(GtGeometry, RotatedCopyKeepsTheStrokesBuiltWhenGrowthFails)
{
    FakeContext context;
    GtFloatInk ink;
    build(context, &ink, {{{0, 0}}, {{1, 1}}});
    GtFloatInk target;
    gtInkInit(&target);
    context.allocationsLeft = 1; // the stroke ends, but no points
    EXPECT_FALSE(gtFloatInkRotatedCopy(context, &ink, 45, &target));
    // After the failure the target holds one stroke without points, a state that can still be
    // queried and freed.
    EXPECT_EQ(target.strokeCount, 1u);
    EXPECT_EQ(gtInkPointCount(&target), 0u);
    context.allocationsLeft = -1;
    gtInkFree(context, &ink);
    gtInkFree(context, &target);
}

TEST(GtGeometry, MathWrappers)
{
    EXPECT_DOUBLE_EQ(gtSqrt(9), 3);
    EXPECT_DOUBLE_EQ(gtHypot(3, 4), 5);
    EXPECT_DOUBLE_EQ(gtCos(0), 1);
}

} // namespace
