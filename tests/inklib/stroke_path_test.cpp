#include "stroke_path.h"

#include "inklib/raster_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qz;
using namespace qz::testing;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class PointRecorder : public OutlineSink {
public:
    std::vector<Pt> points;
    int moves = 0;
    bool firstIsMove = false;

    void moveTo(double x, double y) override
    {
        if (points.empty())
            firstIsMove = true;
        ++moves;
        points.push_back({x, y});
    }
    void lineTo(double x, double y) override { points.push_back({x, y}); }
};

struct PathPoint {
    double x, y, w;
};

StrokePath makePath(double width, const std::vector<PathPoint>& points)
{
    StrokePath path;
    path.width = width;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.start(points[i].x, points[i].y, points[i].w);
        else
            path.add(points[i].x, points[i].y, points[i].w);
    }
    return path;
}

PointRecorder record(const StrokePath& path, bool dot)
{
    PointRecorder recorder;
    if (dot)
        path.dot(recorder);
    else
        path.outline(recorder);
    return recorder;
}

double distance(const Pt& a, double x, double y)
{
    return std::hypot(a.x - x, a.y - y);
}

} // namespace

// Caps of m - 1 points each, two side points per segment and side, and the
// outer joins; the arc steps follow 2 acos(h / (h + 0.125)).
TEST(StrokePath, OutlinePointCounts)
{
    struct Case {
        const char* name;
        double width;
        std::vector<PathPoint> points;
        bool dot;
        int count;
    };
    const Case cases[] = {
        {"capsule, half width 1: caps of 3", 2, {{0, 0, 1}, {10, 0, 1}}, false, 2 * 2 + 4},
        {"capsule, half width 5: caps of 7", 10, {{0, 0, 1}, {10, 0, 1}}, false, 2 * 6 + 4},
        {"capsule, half width 10: caps of 9", 20, {{0, 0, 1}, {10, 0, 1}}, false, 2 * 8 + 4},
        {"caps follow the nominal width, not the weights", 20, {{0, 0, 0.1}, {10, 0, 3}}, false, 2 * 8 + 4},
        {"tiny half width still has caps of 3", 0.002, {{0, 0, 1}, {10, 0, 1}}, false, 2 * 2 + 4},
        {"right angle: join on the outer side only", 20, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}}, false, 16 + 8 + 3},
        {"half a turn back: join on the first side only", 20, {{0, 0, 1}, {10, 0, 1}, {0, 0, 1}}, false, 16 + 8 + 8},
        {"straight on: no join points", 20, {{0, 0, 1}, {10, 0, 1}, {20, 0, 1}}, false, 16 + 8},
        {"dot of radius 1", 2, {{5, 5, 1}}, true, 6},
        {"dot of radius 10", 20, {{5, 5, 1}}, true, 19},
        {"dot follows its weight: radius 10", 2, {{5, 5, 10}}, true, 19},
        {"tiny dot", 0.01, {{5, 5, 1}}, true, 6},
        {"dot of weight 0", 4, {{5, 5, 0}}, true, 6},
        {"outline of one point", 4, {{5, 5, 1}}, false, 0},
        {"dot of no point", 4, {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointRecorder r = record(makePath(c.width, c.points), c.dot);
        EXPECT_EQ(static_cast<int>(r.points.size()), c.count);
        if (!r.points.empty()) {
            EXPECT_TRUE(r.firstIsMove);
            EXPECT_EQ(r.moves, 1);
        }
    }
}

TEST(StrokePath, CapsuleShape)
{
    // Half width 3 around (10, 10) - (30, 10).
    const StrokePath path = makePath(6, {{10, 10, 1}, {30, 10, 1}});
    const PointRecorder r = record(path, false);
    ASSERT_EQ(r.points.size(), 2u * 4 + 4); // caps of 5
    // Start cap: from the second side around the back of the first point.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(distance(r.points[i], 10, 10), 3, 1e-9);
        EXPECT_LT(r.points[i].x, 10);
    }
    // First side at y = 7, then the end cap, then the second side at y = 13.
    const Pt firstSide[] = {{10, 7}, {30, 7}};
    const Pt secondSide[] = {{30, 13}, {10, 13}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(r.points[4 + i].x, firstSide[i].x, 1e-9);
        EXPECT_NEAR(r.points[4 + i].y, firstSide[i].y, 1e-9);
        EXPECT_NEAR(r.points[10 + i].x, secondSide[i].x, 1e-9);
        EXPECT_NEAR(r.points[10 + i].y, secondSide[i].y, 1e-9);
    }
    for (int i = 6; i < 10; ++i) {
        EXPECT_NEAR(distance(r.points[i], 30, 10), 3, 1e-9);
        EXPECT_GT(r.points[i].x, 30);
    }

    // Filled, it covers the area of the polygon it outlines.
    double area = 0;
    for (size_t i = 0; i < r.points.size(); ++i) {
        const Pt& a = r.points[i];
        const Pt& b = r.points[(i + 1) % r.points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    area = std::abs(area) / 2;
    EXPECT_GT(area, 20 * 6 + 0.9 * 3.14159 * 9);
    Rasterizer rasterizer;
    rasterizer.setClip(0, 0, 39, 19);
    path.outline(rasterizer);
    const CoverageCapture capture = sweepAll(rasterizer);
    double sum = 0;
    for (const auto& cell : capture.cells)
        sum += cell.second;
    EXPECT_NEAR(sum / 256, area, static_cast<double>(capture.cells.size()) / 256 + 0.1);
    EXPECT_EQ(capture.cells.at({20, 9}), 256);
    EXPECT_EQ(capture.cells.count({20, 6}), 0u);
}

TEST(StrokePath, JoinsLieOnTheCircleOfTheirPoint)
{
    // Half width 10, weight 0.5 at the corner: a join of radius 5 from the
    // incoming side offset to the outgoing one.
    const StrokePath path = makePath(20, {{0, 0, 1}, {10, 0, 0.5}, {10, 10, 1}});
    const PointRecorder r = record(path, false);
    ASSERT_EQ(r.points.size(), 27u);
    // Start cap 8, side points of segment 1, then the join.
    EXPECT_NEAR(r.points[9].x, 10, 1e-9);
    EXPECT_NEAR(r.points[9].y, -5, 1e-9);
    for (int i = 10; i < 13; ++i) {
        EXPECT_NEAR(distance(r.points[i], 10, 0), 5, 1e-9);
        EXPECT_GT(r.points[i].x, 10);
        EXPECT_LT(r.points[i].y, 0);
    }
    EXPECT_NEAR(r.points[13].x, 15, 1e-9);
    EXPECT_NEAR(r.points[13].y, 0, 1e-9);
}

TEST(StrokePath, PointsAndWeights)
{
    StrokePath path;
    path.start(1, 2, 0.5);
    path.add(1, 2, 3.0);  // exact repeat: dropped with its weight
    path.add(kNaN, 4, 1); // non-finite: dropped
    path.add(5, kInf, 1);
    path.add(6, 7, kNaN);
    path.add(6, 7, -2); // negative weight counts as 0
    path.add(1, 2, 1);  // not a repeat of the last point
    EXPECT_EQ(path.xs(), (std::vector<double>{1, 6, 1}));
    EXPECT_EQ(path.ys(), (std::vector<double>{2, 7, 2}));
    EXPECT_EQ(path.weights(), (std::vector<double>{0.5, 0, 1}));

    // A new start forgets the old points; a non-finite start leaves the path
    // empty until the next point.
    path.start(kNaN, 0, 1);
    EXPECT_EQ(path.size(), 0);
    path.add(3, 3, 1);
    EXPECT_EQ(path.xs(), (std::vector<double>{3}));

    // A weight of 0 pinches the outline to the point itself.
    const PointRecorder r = record(makePath(4, {{0, 0, 1}, {10, 0, 0}, {20, 0, 1}}), false);
    int atPinch = 0;
    for (const Pt& p : r.points)
        if (p.x == 10 && p.y == 0)
            ++atPinch;
    EXPECT_EQ(atPinch, 4);
}

TEST(StrokePath, WidthsThatDrawNothing)
{
    const std::vector<PathPoint> two = {{5, 5, 1}, {15, 8, 1}};
    for (double width : {0.0, -3.0, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(width);
        EXPECT_TRUE(record(makePath(width, two), false).points.empty());
        EXPECT_TRUE(record(makePath(width, two), true).points.empty());
    }

    // Weights of 0 everywhere give an outline of no area: nothing is painted.
    Rasterizer r;
    r.setClip(0, 0, 19, 19);
    makePath(4, {{5, 5, 0}, {15, 8, 0}, {9, 14, 0}}).outline(r);
    EXPECT_TRUE(sweepAll(r).cells.empty());
    makePath(4, {{5, 5, 0}}).dot(r);
    EXPECT_TRUE(sweepAll(r).cells.empty());
}

// Huge radii and tiny or broken tolerances ask for endless arc points; the
// work stays bounded and the fill still covers the clip.
TEST(StrokePath, ExtremeInputStaysBounded)
{
    struct Case {
        const char* name;
        double width;
        double tolerance;
        double weight;
    };
    const Case cases[] = {
        {"huge width", 1e12, 0.125, 1},
        {"huge weight", 4, 0.125, 1e300},
        {"tolerance 0", 4, 0, 1},
        {"negative tolerance", 4, -1, 1},
        {"tolerance NaN", 4, kNaN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrokePath path = makePath(c.width, {{5, 5, c.weight}, {1e9, -1e9, c.weight}, {12, 14, c.weight}});
        path.tolerance = c.tolerance;
        const PointRecorder outline = record(path, false);
        EXPECT_LE(outline.points.size(), 6u * 8192);
        for (const Pt& p : outline.points)
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LE(record(path, true).points.size(), 8192u);

        Rasterizer r;
        r.setClip(0, 0, 19, 19);
        path.dot(r);
        const CoverageCapture capture = sweepAll(r);
        if (c.weight > 1 || c.width > 1e6) {
            EXPECT_EQ(capture.cells.size(), 400u);
        }
    }
}

// The path is the curve fitter's sink: a smoothed stroke fills it directly,
// with its weights carried along.
TEST(StrokePath, TakesTheCurveFittersOutput)
{
    CurveFitter fitter;
    fitter.beginByDistance(0, 0, 1.0);
    for (int i = 1; i <= 8; ++i)
        fitter.addSampleByDistance(i * 5.0, (i % 2) * 3.0, 1.0 + i * 0.1);
    StrokePath path;
    path.start(99, 99, 1);
    fitter.emit(path);
    ASSERT_GE(path.size(), 2);
    EXPECT_NE(path.xs().front(), 99);
    EXPECT_NEAR(path.xs().back(), 40, 1.0);
    EXPECT_GE(path.weights().front(), 1.0);
    EXPECT_LE(path.weights().back(), 1.8 + 1e-9);
}
