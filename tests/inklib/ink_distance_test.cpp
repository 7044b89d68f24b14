/*
 * Checks point, segment and stroke distances, box containment, eraser contact and nearest-stroke
 * search against tables of hand-worked cases. Segment pairs are also compared with a separate
 * reference built from an intersection test and endpoint projections. The distance functions and
 * the eraser limit work in squared units, while the nearest-stroke search takes a plain distance.
 */
#include "ink_distance.h"
#include "ink_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

using namespace qz;

namespace {

// Coordinates are narrowed to 16 bits, so they must lie within -32768..32767. An empty list yields
// a stroke without points.
InkStroke strokeOf(const std::vector<std::pair<int, int>>& xy)
{
    InkStroke s;
    for (const auto& [x, y] : xy)
        s.addPoint({static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 1});
    return s;
}

// Independent reference: projection clamped to the segment.
double referencePointSegment(const MmPoint& p, const MmPoint& a, const MmPoint& b)
{
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double l = ux * ux + uy * uy;
    // A segment of length 0 would divide 0 by 0, so t stays 0 and the distance is measured to a.
    // For p (4,3) and a = b = (1,-1) that gives 9 + 16 = 25.
    const double t = l == 0 ? 0 : std::clamp(((p.x - a.x) * ux + (p.y - a.y) * uy) / l, 0.0, 1.0);
    const double dx = a.x + t * ux - p.x, dy = a.y + t * uy - p.y;
    return dx * dx + dy * dy;
}

// Cross product of ab and ac: positive when c lies to the left of a→b, negative to the right, and
// 0 when collinear or when a equals b.
double orientation(const MmPoint& a, const MmPoint& b, const MmPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool onSegment(const MmPoint& p, const MmPoint& a, const MmPoint& b)
{
    // Comparing with exactly 0 works because the callers pass small whole numbers, which doubles
    // multiply and subtract without rounding. The range checks reject collinear points past the
    // ends, and for a == b they leave only p == a.
    return orientation(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool segmentsMeet(const MmPoint& a, const MmPoint& b, const MmPoint& c, const MmPoint& d)
{
    const double o1 = orientation(a, b, c), o2 = orientation(a, b, d);
    const double o3 = orientation(c, d, a), o4 = orientation(c, d, b);
    // Strict signs on both sides accept only a proper crossing. Touching ends and collinear
    // overlaps produce a 0 and are left to the endpoint checks below.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return onSegment(c, a, b) || onSegment(d, a, b) || onSegment(a, c, d) || onSegment(b, c, d);
}

} // namespace

TEST(Distances, PointToSegmentBranches)
{
    struct Case {
        const char* what;
        MmPoint p, a, b;
        double expected;
    };
    // In the slanted case the projection of (0,2) lands exactly on the end (1,1), giving 1 + 1 =
    // 2.
    const Case cases[] = {
        {"before the start", {-3, 4}, {0, 0}, {10, 0}, 25},
        {"level with the start", {0, 2}, {0, 0}, {10, 0}, 4},
        {"beyond the end", {13, -4}, {0, 0}, {10, 0}, 25},
        {"level with the end", {10, 3}, {0, 0}, {10, 0}, 9},
        {"perpendicular", {4, -2}, {0, 0}, {10, 0}, 4},
        {"perpendicular to a slanted segment", {0, 2}, {-1, -1}, {1, 1}, 2},
        {"on the segment", {5, 0}, {0, 0}, {10, 0}, 0},
        {"segment of length 0", {4, 3}, {1, -1}, {1, -1}, 25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(squaredPointSegmentDistance(c.p, c.a, c.b), c.expected) << c.what;
}

TEST(Distances, SegmentToSegmentExamples)
{
    struct Case {
        const char* what;
        MmPoint a, b, c, d;
        double expected;
    };
    const Case cases[] = {
        {"crossing", {0, 0}, {4, 4}, {0, 4}, {4, 0}, 0},
        {"parallel, 1 mm apart, overlapping", {0, 0}, {10, 0}, {5, 1}, {15, 1}, 1},
        {"parallel, reversed direction", {0, 0}, {10, 0}, {15, -1}, {5, -1}, 1},
        {"collinear with a gap", {0, 0}, {2, 0}, {5, 0}, {9, 0}, 9},
        {"first segment degenerate", {3, 4}, {3, 4}, {0, 0}, {10, 0}, 16},
        {"second segment degenerate", {0, 0}, {10, 0}, {12, 0}, {12, 0}, 4},
        {"both degenerate", {0, 0}, {0, 0}, {3, 4}, {3, 4}, 25},
        {"end of one near the middle of the other", {5, 1}, {5, 7}, {0, 0}, {10, 0}, 1},
        {"end near end, skew", {0, 0}, {1, 1}, {3, 1}, {4, 5}, 4},
        {"T junction touching", {0, 0}, {10, 0}, {5, 0}, {5, 5}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(squaredSegmentDistance(c.a, c.b, c.c, c.d), c.expected, 1e-12) << c.what;
        // The result must not depend on which segment comes first, so each case also runs with the
        // pairs exchanged.
        EXPECT_NEAR(squaredSegmentDistance(c.c, c.d, c.a, c.b), c.expected, 1e-12) << c.what << " (swapped)";
    }
}

TEST(Distances, SegmentToSegmentAgreesWithEndpointDistances)
{
    // Two segments that do not meet are closest at an end point of one of
    // them; grid points make parallel and collinear pairs common.
    uint32_t seed = 12345;
    auto next = [&] {
        // The fixed seed and wrapping unsigned arithmetic repeat the same sequence on each run.
        // The upper 16 bits are used because the low bits of such a generator have short periods.
        // The cast to int comes before subtracting 6, so values run from -6 to 6 instead of
        // wrapping below zero.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(static_cast<int>((seed >> 16) % 13) - 6);
    };
    for (int i = 0; i < 2000; ++i) {
        const MmPoint a{next(), next()}, b{next(), next()}, c{next(), next()}, d{next(), next()};
        // Endpoint distances alone would miss a crossing: for (0,0)-(4,4) and (0,4)-(4,0) each of
        // the four is 8, yet the answer is 0.
        const double want = segmentsMeet(a, b, c, d)
                                ? 0.0
                                : std::min({referencePointSegment(a, c, d), referencePointSegment(b, c, d),
                                            referencePointSegment(c, a, b), referencePointSegment(d, a, b)});
        const double got = squaredSegmentDistance(a, b, c, d);
        // The tolerance grows with the expected value, and the first mismatch ends the test with
        // its coordinates printed.
        ASSERT_NEAR(got, want, 1e-9 * (1 + want))
            << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ") vs (" << c.x << "," << c.y << ")-("
            << d.x << "," << d.y << ")";
    }
}

TEST(Distances, FromAPointToAStroke)
{
    InkStroke s = strokeOf({{0, 0}, {10, 0}, {10, 10}});
    // The stroke now runs through (1,0), (11,0) and (11,10), and the expected values below hold
    // only if distances use these shifted positions.
    s.setTranslation(1, 0);
    struct Case {
        double x, y, expected;
    };
    const Case cases[] = {{6, 3, 9}, {14, 5, 9}, {-2, 0, 9}, {11, 12, 4}, {11, 0, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(s.squaredDistance(c.x, c.y), c.expected) << c.x << "," << c.y;
    // Index 1 is the point (11,0), 7 across and 4 down from (4,4). As a segment index it means
    // (11,0)-(11,10), which is 7 away horizontally.
    EXPECT_DOUBLE_EQ(s.squaredDistanceToPoint(4, 4, 1), 49 + 16);
    EXPECT_DOUBLE_EQ(s.squaredDistanceToSegment(4, 4, 1), 49);

    EXPECT_DOUBLE_EQ(strokeOf({{3, 4}}).squaredDistance(0, 0), 25);
    EXPECT_EQ(InkStroke().squaredDistance(0, 0), DBL_MAX);
}

TEST(Distances, BoxContainsAnyPointOfAStroke)
{
    const BoundingBox box(0, 0, 10, 10);
    EXPECT_TRUE(box.containsAnyPointOf(strokeOf({{-5, -5}, {10, 10}})));  // edge counts
    EXPECT_FALSE(box.containsAnyPointOf(strokeOf({{-5, 5}, {15, 5}}))); // segment crossing only
    EXPECT_FALSE(box.containsAnyPointOf(InkStroke()));
    // A default box contains nothing, not even the origin, so it differs from a box of zero size
    // at (0,0).
    EXPECT_FALSE(BoundingBox().containsAnyPointOf(strokeOf({{0, 0}})));
}

TEST(Distances, EraserTouchesSegment)
{
    const MmPoint a{0, 0}, b{10, 0};
    struct Case {
        const char* what;
        InkStroke eraser;
        double limit;
        bool touches;
    };
    // The limit is a squared distance and is inclusive: (5,2) is 2 from the segment, so 4 touches
    // and 3.99 does not. Without points even a huge limit gives false.
    const Case cases[] = {
        {"no points", InkStroke(), 1e9, false},
        {"one point exactly at the limit", strokeOf({{5, 2}}), 4, true},
        {"one point beyond the limit", strokeOf({{5, 2}}), 3.99, false},
        {"path crossing", strokeOf({{20, 20}, {5, 5}, {5, -5}}), 0, true},
        {"path parallel at the limit", strokeOf({{-3, 1}, {3, 1}}), 1, true},
        {"path parallel beyond the limit", strokeOf({{-3, 1}, {3, 1}}), 0.99, false},
        {"only the first eraser segment is near", strokeOf({{5, 1}, {50, 50}, {60, 60}}), 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.eraser.touchesSegment(a, b, c.limit), c.touches) << c.what;
}

TEST(NearestStroke, StrictlyCloserAndEarlierWins)
{
    Ink ink;
    // Horizontal strokes at y = 5, -3 and 3, after one without points.
    ink.addStroke(InkStroke());
    // The stroke without points occupies index 0, so this one is index 1. Skipped strokes still
    // count in the returned index.
    ink.addStroke(strokeOf({{0, 5}, {10, 5}}));
    ink.addStroke(strokeOf({{0, -3}, {10, -3}}));
    ink.addStroke(strokeOf({{0, 3}, {10, 3}}));
    struct Case {
        double x, y, maxDistance;
        int expected;
    };
    const Case cases[] = {
        {5, 0, 10, 2},   // tie between 2 and 3: the earlier
        {5, 4.5, 10, 1}, // 0.5 from stroke 1
        {5, 0, 3, -1},   // exactly 3 away is not strictly closer
        {5, 0, 3.01, 2},
        {5, 3, 0, -1},   // maxDistance 0 finds nothing, not even a stroke through the point
        {5, -100, 10, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ink.findNearestStroke(c.x, c.y, c.maxDistance), c.expected)
            << c.x << "," << c.y << " within " << c.maxDistance;
    EXPECT_EQ(Ink().findNearestStroke(0, 0, 1e9), -1);
}
