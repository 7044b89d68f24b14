/*
 * Checks the coverage, 0 to 256 per pixel, that Rasterizer computes for filled contours. A test
 * sets the clip, feeds points in pixels or 24.8 fixed point, and then calls sweepAll, which closes
 * the last contour, fills the rows of the touched box into a capture and clears the shape. The
 * captured map is compared with areas worked out by hand. The clip comes before the points, and
 * the touched box has to be read before the sweep, which empties it.
 */
#include "rasterizer.h"

#include "inklib/raster_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace qz;
using namespace qz::testing;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Contours use pixel corners, while expected rectangles name pixels inclusively: rect(2, 2, 4, 4)
// covers pixels 2 to 3 each way. An expected coverage of 0 erases pixels set before it, which is
// how holes are written.
struct ShapeCase {
    const char* name;
    std::vector<Contour> contours;
    bool evenOdd;
    std::vector<PixelRect> expected; // later rectangles override earlier ones
};

// Fills the case's contours within columns clipLeft..9 and rows 0..9.
CoverageCapture fillCase(const ShapeCase& c, int clipLeft)
{
    Rasterizer r;
    r.setClip(clipLeft, 0, 9, 9);
    // addContour adds no closing edge and sweepAll closes only the last contour, so cases with
    // several contours rely on the next move to close the one before.
    for (const Contour& contour : c.contours)
        addContour(r, contour);
    return sweepAll(r, c.evenOdd);
}

} // namespace

TEST(Rasterizer, CoverageOfShapes)
{
    // The diagonals cross at (3, 3), leaving a left and a right triangle of area 4. Pixel (1, 1)
    // is cut in half by a diagonal, giving 128, and (1, 2) lies wholly inside, giving 256. The
    // windings are +1 and -1, so both fill rules agree.
    const Contour bowTie = {{1, 1}, {5, 5}, {5, 1}, {1, 5}};
    const std::vector<PixelRect> bowTieCoverage = {
        {1, 1, 1, 1, 128}, {1, 2, 1, 3, 256}, {1, 4, 1, 4, 128}, {2, 2, 2, 3, 128},
        {4, 1, 4, 1, 128}, {4, 2, 4, 3, 256}, {4, 4, 4, 4, 128}, {3, 2, 3, 3, 128},
    };
    const Contour square = rect(2, 2, 4, 4);
    // Its winding number is 2, which is non-zero but even, so the two fill rules give opposite
    // results.
    const Contour twiceAround = {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 4}, {2, 4}};
    const ShapeCase cases[] = {
        {"unit square", {rect(2, 2, 3, 3)}, false, {{2, 2, 2, 2, 256}}},
        {"unit square, other orientation", {reversed(rect(2, 2, 3, 3))}, false, {{2, 2, 2, 2, 256}}},
        {"half-pixel wide", {rect(2, 2, 2.5, 3)}, false, {{2, 2, 2, 2, 128}}},
        {"half-pixel high", {rect(2, 2, 3, 2.5)}, false, {{2, 2, 2, 2, 128}}},
        {"square across pixel corners", {rect(2.5, 2.5, 3.5, 3.5)}, false, {{2, 2, 3, 3, 64}}},
        {"horizontal edge only", {{{1, 1}, {5, 1}}}, false, {}},
        {"contour of zero area", {{{1, 1}, {4, 4}, {1, 1}}}, false, {}},
        {"overlap, same orientation, non-zero", {rect(1, 1, 3, 2), rect(2, 1, 4, 2)}, false, {{1, 1, 3, 1, 256}}},
        {"overlap, same orientation, even-odd",
         {rect(1, 1, 3, 2), rect(2, 1, 4, 2)},
         true,
         {{1, 1, 3, 1, 256}, {2, 1, 2, 1, 0}}},
        {"opposite windings cancel, non-zero", {square, reversed(square)}, false, {}},
        {"opposite windings cancel, even-odd", {square, reversed(square)}, true, {}},
        {"nested, same orientation, non-zero", {rect(1, 1, 5, 5), rect(2, 2, 4, 4)}, false, {{1, 1, 4, 4, 256}}},
        {"nested, same orientation, even-odd",
         {rect(1, 1, 5, 5), rect(2, 2, 4, 4)},
         true,
         {{1, 1, 4, 4, 256}, {2, 2, 3, 3, 0}}},
        {"nested, opposite orientation, non-zero",
         {rect(1, 1, 5, 5), reversed(rect(2, 2, 4, 4))},
         false,
         {{1, 1, 4, 4, 256}, {2, 2, 3, 3, 0}}},
        {"contour twice around, non-zero", {twiceAround}, false, {{2, 2, 3, 3, 256}}},
        {"contour twice around, even-odd", {twiceAround}, true, {}},
        // A figure-eight: its two lobes wind in opposite directions.
        {"figure-eight, non-zero", {bowTie}, false, bowTieCoverage},
        {"figure-eight, even-odd", {bowTie}, true, bowTieCoverage},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillCase(c, 0).cells, expectedMap(c.expected));
    }
}

// The coverage of a pixel is the area inside it; over a whole simple polygon
// the sum is the polygon's area, less under one step per pixel for rounding.
TEST(Rasterizer, CoverageAddsUpToTheArea)
{
    // All vertices lie between 0 and 10, inside the clip, so no area is lost to clipping.
    const std::vector<Contour> polygons = {
        {{1.25, 1.5}, {8.75, 2.125}, {3.5, 8.875}},
        {{1.5, 1.5}, {7.25, 1.5}, {7.25, 3.75}, {3.125, 3.75}, {3.125, 8.5}, {1.5, 8.5}}, // an L
        {{0.5, 4.0}, {9.5, 4.25}, {9.5, 4.5}},                                            // a sliver
        {{5, 0.25}, {9.75, 5}, {5, 9.75}, {0.25, 5}},                                     // a diamond
    };
    for (const Contour& polygon : polygons) {
        double area = 0;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Pt& a = polygon[i];
            const Pt& b = polygon[(i + 1) % polygon.size()];
            area += a.x * b.y - b.x * a.y;
        }
        // The loop summed twice the signed area; abs drops the orientation and 256 converts to
        // coverage units. The diamond has area 45.125, which gives 11552.
        area = std::abs(area) / 2 * 256;
        Rasterizer r;
        r.setClip(0, 0, 9, 9);
        addContour(r, polygon);
        const CoverageMap cells = sweepAll(r).cells;
        double sum = 0;
        for (const auto& cell : cells)
            sum += cell.second;
        // Coverage is rounded down, so the sum may fall short by less than one per painted pixel
        // but not exceed the area; 1e-9 only allows for floating-point error.
        EXPECT_LE(sum, area + 1e-9) << polygon.size() << "-gon";
        EXPECT_GT(sum, area - static_cast<double>(cells.size())) << polygon.size() << "-gon";
    }
}

// Columns 2..9 are inside; whatever lies left of them only carries its
// winding into the row, whatever lies right of them is dropped.
TEST(Rasterizer, ClipCarriesWindingFromTheLeft)
{
    // In the even-odd case both left edges lie outside the clip. Column 2 must start with winding
    // 2 and stay empty, while column 3, past the inner rectangle's right edge, has winding 1 and
    // is filled.
    const ShapeCase cases[] = {
        {"crosses the left edge", {rect(-3, 1, 4, 3)}, false, {{2, 1, 3, 2, 256}}},
        {"crosses the left edge, ends inside a pixel", {rect(-3, 1, 3.5, 2)}, false, {{2, 1, 2, 1, 256}, {3, 1, 3, 1, 128}}},
        {"slanted edge left of the clip", {{{-5, 1}, {3, 1}, {3, 3}, {-1, 3}}}, false, {{2, 1, 2, 2, 256}}},
        {"wholly left of the clip", {rect(-6, 1, -1, 3)}, false, {}},
        {"crosses the right edge", {rect(7, 1, 15, 2)}, false, {{7, 1, 9, 1, 256}}},
        {"spans the clip", {rect(-5, 1, 20, 2)}, false, {{2, 1, 9, 1, 256}}},
        {"outside the clip rows", {rect(3, -4, 5, -1), rect(3, 11, 5, 13)}, false, {}},
        {"two windings carried, even-odd", {rect(-4, 1, 4, 2), rect(-3, 1, 3, 2)}, true, {{3, 1, 3, 1, 256}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CoverageCapture capture = fillCase(c, 2);
        EXPECT_EQ(capture.cells, expectedMap(c.expected));
        if (!capture.cells.empty()) {
            // The capture's column limits include pixels of zero coverage, which the map leaves
            // out, so this also catches empty pixels handed out beyond the clip.
            EXPECT_GE(capture.minColumn, 2);
            EXPECT_LE(capture.maxColumn, 9);
        }
    }
}

TEST(Rasterizer, FarAndNonFinitePointsAreSafe)
{
    const std::vector<PixelRect> wholeClip = {{0, 0, 9, 9, 256}};
    struct Case {
        const char* name;
        void (*draw)(Rasterizer&);
        std::vector<PixelRect> expected;
    };
    // A 24.8 int ends near 8388608 pixels, so 1e7 and 1e300 do not fit. They are finite, though,
    // and must still enclose the clip rather than be dropped like NaN.
    const Case cases[] = {
        {"square far beyond the clip",
         [](Rasterizer& r) { addContour(r, rect(-1e7, -1e7, 1e7, 1e7)); },
         wholeClip},
        {"square of infinite corners",
         [](Rasterizer& r) { addContour(r, {{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}}); },
         wholeClip},
        {"extreme 24.8 values",
         [](Rasterizer& r) {
             // The width of this square, INT_MAX - INT_MIN, does not itself fit in an int.
             r.moveTo(INT_MIN, INT_MIN);
             r.lineTo(INT_MAX, INT_MIN);
             r.lineTo(INT_MAX, INT_MAX);
             r.lineTo(INT_MIN, INT_MAX);
         },
         wholeClip},
        {"non-finite vertex dropped",
         [](Rasterizer& r) {
             r.moveToPixel(1, 1);
             r.lineToPixel(kNaN, 5);
             r.lineToPixel(3, 1);
             r.lineToPixel(3, kInf);
             r.lineToPixel(3, 3);
             r.lineToPixel(1, 3);
         },
         {{1, 1, 2, 2, 256}}},
        {"non-finite move: the next point starts the contour",
         [](Rasterizer& r) {
             addContour(r, rect(6, 6, 7, 7));
             // The invalid move must still end the first square. Were it ignored, (1, 1) would be
             // joined to that square instead of starting a new contour.
             r.moveToPixel(kNaN, kNaN);
             r.lineToPixel(1, 1);
             r.lineToPixel(3, 1);
             r.lineToPixel(3, 3);
             r.lineToPixel(1, 3);
         },
         {{1, 1, 2, 2, 256}, {6, 6, 6, 6, 256}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rasterizer r;
        r.setClip(0, 0, 9, 9);
        c.draw(r);
        EXPECT_EQ(sweepAll(r).cells, expectedMap(c.expected));
    }

    // A nearly flat edge millions of pixels long still crosses the clip at
    // the right height.
    Rasterizer r;
    r.setClip(0, 0, 9, 9);
    // The edge passes x = 0 at height 2.5 and changes by less than a millionth of a pixel across
    // the clip, so row 2 is half covered in each column.
    addContour(r, {{-1e7, 2}, {1e7, 3}, {1e7, 10}, {-1e7, 10}});
    const CoverageMap cells = sweepAll(r).cells;
    for (int x = 0; x <= 9; ++x) {
        EXPECT_NEAR(cells.at({x, 2}), 128, 1) << x;
        EXPECT_EQ(cells.at({x, 5}), 256) << x;
    }
}

// The current point survives a fill, so a line without a move continues from
// there; the touched box must still hold everything painted.
TEST(Rasterizer, LineAfterFillContinuesFromTheLastPoint)
{
    Rasterizer r;
    r.setClip(0, 0, 9, 9);
    addContour(r, rect(2, 2, 3, 3));
    EXPECT_EQ(sweepAll(r).cells, expectedMap({{2, 2, 2, 2, 256}}));
    // Closing the square led back to its start (2, 2), and clear keeps that point, here in 24.8
    // units.
    EXPECT_EQ(r.currentX(), 2 * 256);
    EXPECT_EQ(r.currentY(), 2 * 256);

    // A triangle from (2, 2) that ends on the start row needs no closing edge.
    r.lineToPixel(6, 4);
    r.lineToPixel(6, 2);
    // The box was emptied by the sweep, so it must take in the kept start point again although no
    // move was made.
    const PixelBox box = r.touchedBox();
    EXPECT_EQ(box.x0, 2);
    EXPECT_EQ(box.x1, 6);
    EXPECT_EQ(box.y0, 2);
    const CoverageCapture capture = sweepAll(r);
    int sum = 0;
    for (const auto& cell : capture.cells)
        sum += cell.second;
    // The triangle is 4 wide and 2 high, area 4; the tolerance is one rounding step per painted
    // pixel.
    EXPECT_NEAR(sum, 4 * 256, static_cast<double>(capture.cells.size()));
    EXPECT_GE(capture.minColumn, box.x0);

    // Nothing of the shapes before lingers in the rows.
    addContour(r, rect(6, 6, 7, 8));
    EXPECT_EQ(sweepAll(r).cells, expectedMap({{6, 6, 6, 7, 256}}));
}

TEST(Rasterizer, SoftModeBlursWithinTheClip)
{
    struct Case {
        const char* name;
        Contour shape;
        CoverageMap expected;
    };
    // The grids agree with weights of 1/6, 2/3 and 1/6 in each direction, rounded down: 4/9 of 256
    // gives 113, 1/9 gives 28 and 1/36 gives 7. A pixel just outside the clip still blurs into it,
    // so coverage is needed one pixel beyond the clip.
    const Case cases[] = {
        {"single pixel", rect(5, 5, 6, 6), gridMap(4, 4, {{7, 28, 7}, {28, 113, 28}, {7, 28, 7}})},
        {"single pixel at the clip corner", rect(1, 1, 2, 2), gridMap(1, 1, {{113, 28}, {28, 7}})},
        {"single pixel just outside the clip", rect(0, 0, 1, 1), gridMap(1, 1, {{7}})},
        {"large square", rect(2, 2, 8, 8),
         gridMap(1, 1,
                 {{7, 35, 42, 42, 42, 42, 35, 7},
                  {35, 177, 213, 213, 213, 213, 177, 35},
                  {42, 213, 256, 256, 256, 256, 213, 42},
                  {42, 213, 256, 256, 256, 256, 213, 42},
                  {42, 213, 256, 256, 256, 256, 213, 42},
                  {42, 213, 256, 256, 256, 256, 213, 42},
                  {35, 177, 213, 213, 213, 213, 177, 35},
                  {7, 35, 42, 42, 42, 42, 35, 7}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rasterizer r;
        r.setSoft(true);
        r.setClip(1, 1, 8, 8);
        addContour(r, c.shape);
        const CoverageCapture capture = sweepAll(r);
        EXPECT_EQ(capture.cells, c.expected);
        EXPECT_GE(capture.minColumn, 1);
        EXPECT_LE(capture.maxColumn, 8);
    }
}

TEST(Rasterizer, TouchedBox)
{
    Rasterizer r;
    r.setClip(1, 1, 8, 8);
    EXPECT_TRUE(r.touchedBox().empty());
    addContour(r, rect(2.5, 3, 4, 5.5));
    // The box is inclusive and may be larger than the painted area: the right edge at x = 4 puts
    // column 4 in it, though that column gets no coverage.
    EXPECT_EQ(r.touchedBox(), (PixelBox{2, 3, 4, 5}));
    r.clear();
    EXPECT_TRUE(r.touchedBox().empty());

    // Soft mode reaches one pixel further, but not past the clip.
    r.setSoft(true);
    addContour(r, rect(0, 3, 4, 5.5));
    // Right, top and bottom move from 4, 3 and 5 to 5, 2 and 6, while the left side stops at clip
    // column 1.
    EXPECT_EQ(r.touchedBox(), (PixelBox{1, 2, 5, 6}));

    // With no clip there is nothing to sweep.
    Rasterizer unclipped;
    addContour(unclipped, rect(2, 2, 3, 3));
    EXPECT_TRUE(unclipped.touchedBox().empty());
    EXPECT_TRUE(sweepAll(unclipped).cells.empty());
}
