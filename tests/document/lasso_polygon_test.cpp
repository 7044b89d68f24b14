/*
 * Checks which points and strokes count as inside a lasso polygon. Polygons are filled through
 * addPoint, which stretches the box along with the points, and are then queried with contains or
 * containsStroke. The last test drives isLeft and windingStep directly, one edge at a time.
 */
#include "document/lasso_polygon.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillane;

static LassoPolygon lasso(std::initializer_list<Point> points)
{
    LassoPolygon polygon;
    for (Point p : points)
        polygon.addPoint(p);
    return polygon;
}

TEST(LassoPolygon, AddPointGrowsTheBoxAndResetEmpties)
{
    LassoPolygon polygon;
    EXPECT_TRUE(polygon.box.isUnset());
    polygon.addPoint({3, 4});
    EXPECT_EQ(polygon.box, FloatBox(3, 4, 0, 0));
    polygon.addPoint({1, 8});
    // The corners are now (1, 4) and (3, 8), so the diagonal is the root of 2*2 + 4*4 = 20.
    EXPECT_EQ(polygon.box, FloatBox(1, 4, 2, 4));
    EXPECT_FLOAT_EQ(polygon.diagonal(), std::sqrt(20.0f));
    polygon.reset();
    EXPECT_TRUE(polygon.points.empty());
    EXPECT_EQ(polygon.box, FloatBox());
    EXPECT_FALSE(polygon.contains({0, 0}));
}

TEST(LassoPolygon, ContainsByNonZeroWinding)
{
    // The same square open, with its first point repeated, and in reverse order: neither a
    // zero-length closing edge nor the sign of the winding may change the answer.
    const LassoPolygon square = lasso({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const LassoPolygon closed = lasso({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const LassoPolygon clockwise = lasso({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    struct Case {
        Point p;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{5, 5}, true},
        {{0, 5}, true},     // lower-left edges count as inside
        {{5, 0}, true},
        {{10, 5}, false},   // upper-right edges do not
        {{5, 10}, false},
        {{-1, 5}, false},   // outside the box
        {{11, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(square.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(closed.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(clockwise.contains(c.p), square.contains(c.p)) << c.p.x << "," << c.p.y;
    }
}

TEST(LassoPolygon, FigureEightCountsBothLoops)
{
    // Two lobes, left and right, wound in opposite senses.
    const LassoPolygon eight = lasso({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_TRUE(eight.contains({1, 5}));
    EXPECT_TRUE(eight.contains({9, 5}));
    // Both points are within the polygon's box but outside the lobes, on either side of the
    // crossing at (5, 5), so a box check alone cannot reject them.
    EXPECT_FALSE(eight.contains({5, 2}));
    EXPECT_FALSE(eight.contains({5, 8}));

    // A region wound twice counts as inside.
    const LassoPolygon twice = lasso({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The winding is 2 in size here; an even-odd rule would call the point outside.
    EXPECT_TRUE(twice.contains({5, 5}));
}

TEST(LassoPolygon, ContainsStrokeWhenMoreThanHalfIsInside)
{
    const LassoPolygon square = lasso({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        Stroke stroke;
        bool contained;
    };
    // Two of three points inside are enough, and a stroke without points is not contained.
    const std::vector<Case> cases = {
        {{{1, 1}, {2, 2}, {20, 20}}, true},
        {{{1, 1}, {20, 20}}, false},  // exactly half
        {{{1, 1}}, true},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.containsStroke(c.stroke), c.contained);
}

TEST(LassoPolygon, WindingStepsAndIsLeft)
{
    EXPECT_GT(isLeft({0, 5}, {1, 0}, {1, 10}), 0);
    EXPECT_LT(isLeft({2, 5}, {1, 0}, {1, 10}), 0);
    EXPECT_EQ(isLeft({1, 5}, {1, 0}, {1, 10}), 0);

    // test carries the running count from edge to edge: 1, back to 0, then unchanged. Only edges
    // at a greater x than the point count, as for a ray toward +x.
    WindingTest test{{0, 5}, 0};
    windingStep(test, {1, 0}, {1, 10});   // upward, point on the left
    EXPECT_EQ(test.winding, 1);
    windingStep(test, {1, 10}, {1, 0});    // downward, point on the right
    EXPECT_EQ(test.winding, 0);
    windingStep(test, {-1, 10}, {-1, 0});  // downward, point on the left: no count
    windingStep(test, {5, 0}, {6, 0});     // flat
    EXPECT_EQ(test.winding, 0);
}
