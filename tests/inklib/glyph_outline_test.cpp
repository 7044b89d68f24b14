// Glyph outlines to lines: the curve flatteners and the placement of a glyph.
#include "glyph_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qz {
namespace {

// Stands in for a drawing path. Both calls append to points, so after a single moveTo the number
// of lines is points.size() - 1, and moves shows whether a glyph was split into more subpaths than
// expected.
struct Recorder {
    std::vector<OutlinePoint> points; // the current point first, then every line end
    int moves = 0;
    void moveTo(double x, double y)
    {
        ++moves;
        points.push_back({x, y});
    }
    void lineTo(double x, double y) { points.push_back({x, y}); }
};

double distanceToPolyline(const OutlinePoint& p, const std::vector<OutlinePoint>& line)
{
    // The smallest squared distance is tracked and one root taken at the end. With fewer than two
    // points the loop body does not run and the result stays huge, so a flattener that emitted
    // nothing fails the flatness check.
    double best = std::numeric_limits<double>::max();
    for (size_t i = 1; i < line.size(); ++i)
        best = std::min(best, segmentDistanceSquared(p.x, p.y, line[i - 1].x, line[i - 1].y, line[i].x, line[i].y));
    return std::sqrt(best);
}

// Evaluates the curve from its polynomial, independently of the flattener under test. For the arc
// (0,0), (50,100), (100,0) at t = 0.5 this gives (50,50).
OutlinePoint quadraticAt(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c, double t)
{
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y};
}

OutlinePoint cubicAt(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c, const OutlinePoint& d,
                     double t)
{
    const double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// In pixels. The flatteners take the square, 0.015625, which can be compared with squared
// distances.
constexpr double kFlatness = 0.125;

TEST(GlyphOutline, FlattenedCurvesStayWithinTheFlatness)
{
    struct Case {
        const char* what;
        // The count picks the flattener and the reference curve below, so a case must hold exactly
        // 3 or 4 points.
        std::vector<OutlinePoint> p; // 3 points: quadratic, 4: cubic
        // The lower bound catches a curve left as its chord, the upper one needless splitting. The
        // small quadratic rises only 0.05 above its chord, less than 0.125, so one line is enough
        // for it.
        size_t minLines;
        size_t maxLines;
    } cases[] = {
        {"straight quadratic", {{0, 0}, {5, 5}, {10, 10}}, 1, 1},
        {"small quadratic", {{0, 0}, {0.1, 0.1}, {0.3, 0}}, 1, 1},
        {"quadratic arc", {{0, 0}, {50, 100}, {100, 0}}, 8, 200},
        {"big quadratic arc", {{0, 0}, {500, 1000}, {1000, 0}}, 32, 2000},
        {"straight cubic", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 1, 1},
        {"S-shaped cubic", {{0, 0}, {100, 100}, {0, 100}, {100, 0}}, 8, 400},
        {"cubic loop", {{0, 0}, {200, 100}, {-100, 100}, {100, 0}}, 8, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        r.moveTo(c.p[0].x, c.p[0].y);
        if (c.p.size() == 3)
            flattenQuadratic(r, c.p[0], c.p[1], c.p[2], kFlatness * kFlatness);
        else
            flattenCubic(r, c.p[0], c.p[1], c.p[2], c.p[3], kFlatness * kFlatness);
        const size_t lines = r.points.size() - 1;
        EXPECT_GE(lines, c.minLines);
        EXPECT_LE(lines, c.maxLines);
        // Compared exactly, not within the flatness: the next segment of an outline starts at this
        // point, and a rounded end would leave a gap.
        EXPECT_EQ(r.points.back().x, c.p.back().x);
        EXPECT_EQ(r.points.back().y, c.p.back().y);
        // Samples 1001 points of the true curve, both ends included. The assertion stops at the
        // first one too far away, so a bad case does not print a thousand failures.
        for (int i = 0; i <= 1000; ++i) {
            const double t = i / 1000.0;
            const OutlinePoint on = c.p.size() == 3 ? quadraticAt(c.p[0], c.p[1], c.p[2], t)
                                                    : cubicAt(c.p[0], c.p[1], c.p[2], c.p[3], t);
            ASSERT_LE(distanceToPolyline(on, r.points), kFlatness) << "t = " << t;
        }
    }
}

TEST(GlyphOutline, FlatteningDepthIsBounded)
{
    // At this size no reasonable number of lines reaches the flatness, so only a limit on the
    // subdivision can end the work. The cases allow at most 65536 lines.
    const double huge = 1e12;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<OutlinePoint> p;
        size_t maxLines;
    } cases[] = {
        {"huge quadratic", {{0, 0}, {huge, huge}, {2 * huge, 0}}, 1u << 16},
        {"huge cubic", {{0, 0}, {huge, huge}, {-huge, huge}, {huge, 0}}, 1u << 16},
        {"NaN control", {{0, 0}, {nan, 1}, {10, 0}}, 1},
        {"infinite control", {{0, 0}, {inf, inf}, {10, 0}}, 1u << 16},
        {"NaN cubic", {{0, 0}, {nan, nan}, {1, nan}, {10, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        r.moveTo(0, 0);
        if (c.p.size() == 3)
            flattenQuadratic(r, c.p[0], c.p[1], c.p[2], kFlatness * kFlatness);
        else
            flattenCubic(r, c.p[0], c.p[1], c.p[2], c.p[3], kFlatness * kFlatness);
        // At least one line is required even for NaN input. Together with a maxLines of 1 this
        // makes the NaN cases exactly one line.
        EXPECT_GE(r.points.size() - 1, 1u);
        EXPECT_LE(r.points.size() - 1, c.maxLines);
    }
}

TEST(GlyphOutline, PlacementScalesAndFlipsY)
{
    // A 10 x 10 square in font units with a rounded top-left corner.
    GlyphOutline outline;
    using Op = GlyphOutline::Op;
    // Move and Line take one point each and Quadratic two, its control and its end: 1 + 1 + 1 + 2
    // + 1 = 6 points. The curve starts at the current point (10,10).
    outline.ops = {Op::Move, Op::Line, Op::Line, Op::Quadratic, Op::Line};
    outline.points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {0, 0}};
    // Origin (100,50) and scale 2: x becomes 100 + 2x and y becomes 50 - 2y, so the corner (10,10)
    // lands on (120,30).
    const GlyphPlacement at{100.0, 50.0, 2.0};

    Recorder r;
    emitGlyph(r, outline, at, kFlatness * kFlatness);
    EXPECT_EQ(r.moves, 1);
    ASSERT_GE(r.points.size(), 5u);
    EXPECT_EQ(r.points[0].x, 100.0);
    EXPECT_EQ(r.points[0].y, 50.0);
    EXPECT_EQ(r.points[1].x, 120.0);
    EXPECT_EQ(r.points[1].y, 50.0);
    EXPECT_EQ(r.points[2].x, 120.0);
    EXPECT_EQ(r.points[2].y, 30.0) << "font y grows upwards, pixel y downwards";
    EXPECT_GT(r.points.size(), 5u) << "the curve was cut into lines";
    EXPECT_EQ(r.points.back().x, 100.0);
    EXPECT_EQ(r.points.back().y, 50.0);

    double box[4];
    // The box is filled as left, top, right, bottom in pixels, so the flipped y makes font height
    // 10 the top, 30.
    ASSERT_TRUE(placedBounds(outline, at, box));
    EXPECT_EQ(box[0], 100.0);
    EXPECT_EQ(box[1], 30.0);
    EXPECT_EQ(box[2], 120.0);
    EXPECT_EQ(box[3], 50.0);
    EXPECT_FALSE(placedBounds(GlyphOutline{}, at, box));
}

} // namespace
} // namespace qz
