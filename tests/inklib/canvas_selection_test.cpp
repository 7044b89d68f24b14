/*
 * Checks how a pointer position is matched to the parts of a selection frame, and how a lasso
 * decides which strokes it gathers. A CanvasSelection combines stroke flags with a box in mm,
 * which a CanvasMapping turns into a pixel frame for hitTest. A CanvasLasso collects points in
 * drawing order and then answers for single positions or whole strokes. The tables put cases right
 * at the limits, one pixel or one stroke point to either side.
 */
#include "canvas_lasso.h"
#include "canvas_selection.h"
#include "ink_test_util.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace qz;

namespace {

using qztest::strokeAt;

// Adds the points in the order given and doesn't repeat the first; the lasso itself has to count
// the last point as joined to the first.
CanvasLasso lassoOf(const std::vector<std::pair<double, double>>& points)
{
    CanvasLasso lasso;
    for (const auto& [x, y] : points)
        lasso.addPoint(x, y);
    return lasso;
}

} // namespace

TEST(CanvasSelection, HitZonesOfTheFrame)
{
    // At 2 pixels per mm the box 5.2..54.8 x 10.1..34.9 mm becomes, outwards
    // to whole pixels, the frame 10..110 x 20..70: 100 x 50 pixels.
    CanvasSelection selection;
    selection.select(0, BoundingBox(5.2, 10.1, 54.8, 34.9));
    const CanvasMapping m{2.0, 0.0, 0.0};
    struct Case {
        int x, y;
        FrameZone zone;
    };
    // The corner handle at x = 10 reaches to 13, so 14 is already past it and counts as inside
    // although it lies on the top edge. On the left, 9 is still within the edge handle and 6 is
    // one pixel beyond it.
    const Case cases[] = {
        {10, 20, kZoneTopLeft},   {110, 20, kZoneTopRight},    {10, 70, kZoneBottomLeft},
        {110, 70, kZoneBottomRight}, {60, 20, kZoneTopEdge},   {60, 70, kZoneBottomEdge},
        {10, 45, kZoneLeftEdge},  {110, 45, kZoneRightEdge},   {60, 2, kZoneRotate},
        {60, 45, kZoneInside},    {200, 200, kZoneOutside},
        {13, 23, kZoneTopLeft},   // the handle reaches 3 pixels each way
        {14, 20, kZoneInside},    // one pixel more is only the frame's edge
        {63, 5, kZoneRotate},     {60, 6, kZoneOutside},       // rotation handle is 2 * 3 + 1 high
        {9, 45, kZoneLeftEdge},   {6, 45, kZoneOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selection.hitTest(m, c.x, c.y), c.zone) << c.x << ", " << c.y;

    // A translated view moves the frame with it.
    EXPECT_EQ(selection.hitTest({2.0, 100.0, -10.0}, 110, 10), kZoneTopLeft);
}

TEST(CanvasSelection, CornersWinOverEdgeMiddlesOnANarrowFrame)
{
    CanvasSelection selection;
    selection.select(0, BoundingBox(10, 20, 14, 60)); // 4 pixels wide, less than two handles
    // With 3 pixels each way, x = 12 lies in the left corner (7..13), the top middle (9..15) and
    // the right corner (11..17) at once. The left corner must win, so the order of the checks
    // matters.
    EXPECT_EQ(selection.hitTest({}, 12, 20), kZoneTopLeft);
    EXPECT_EQ(selection.hitTest({}, 12, 60), kZoneBottomLeft);
    // The left edge handle ends at 13, so only the right one, 11..17, reaches x = 15.
    EXPECT_EQ(selection.hitTest({}, 15, 40), kZoneRightEdge);
}

TEST(CanvasSelection, EmptinessIsDecidedByTheBox)
{
    CanvasSelection selection;
    selection.select(2, BoundingBox()); // a stroke without points: bit set, box empty
    EXPECT_TRUE(selection.isSelected(2));
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_EQ(selection.hitTest({}, 0, 0), kZoneOutside);

    selection.select(-1, BoundingBox(0, 0, 1, 1));
    EXPECT_TRUE(selection.isEmpty()) << "a negative index is ignored";
    // Asking about an index that was never stored, whether negative, just past the end or far
    // beyond it, gives false and must not read outside the flags.
    EXPECT_FALSE(selection.isSelected(-1));
    EXPECT_FALSE(selection.isSelected(3));
    EXPECT_FALSE(selection.isSelected(1'000'000));

    selection.frameColour = CanvasColour::of(1, 2, 3, 4);
    selection.select(0, BoundingBox(0, 0, 1, 1));
    // The count goes by flags and not by the box: stroke 2 counts although its empty box added
    // nothing.
    EXPECT_EQ(selection.count(), 2);
    selection.clear();
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(selection.frameColour.packed(), 0x01020304u) << "clearing keeps the colours";
}

TEST(CanvasColour, CutsToBytesAndShadesOutlines)
{
    // Each component keeps only its low byte, so 256 becomes 0 and 259 becomes 3.
    EXPECT_EQ(CanvasColour::of(256, 257, 258, 259).packed(), 0x00010203u);
    // The shade is opaque and takes two thirds of each colour, rounded down: 192 gives 128, 212
    // gives 141 (0x8D) and 240 gives 160.
    EXPECT_EQ(CanvasColour::of(128, 192, 212, 240).outlineShade().packed(), 0xFF808DA0u);
    EXPECT_EQ(CanvasColour::of(128, 220, 232, 255).outlineShade().packed(), 0xFF929AAAu);
}

TEST(CanvasLasso, WindingDecidesWhatIsInside)
{
    const CanvasLasso square = lassoOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Repeating the first point adds a closing edge of length zero, which must not change the
    // winding.
    const CanvasLasso closedSquare = lassoOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // Two loops crossing at (10, 5): clockwise on the left, counter-clockwise on the right.
    const CanvasLasso eight = lassoOf({{0, 0}, {20, 10}, {20, 0}, {0, 10}});
    // Around the same square twice: winding 2 is still inside.
    const CanvasLasso twice = lassoOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* what;
        const CanvasLasso* lasso;
        double x, y;
        bool inside;
    };
    // Any winding other than 0 is inside, whatever its sign, so both loops of the eight count. An
    // even-odd rule would put the centre of the double square outside. The point (10, 2) is within
    // the eight's bounding box but has winding 0, so the box alone can't decide.
    const Case cases[] = {
        {"square, centre", &square, 5, 5, true},
        {"square, outside", &square, 15, 5, false},
        {"square, beyond the box", &square, -1, 5, false},
        {"repeated first point, centre", &closedSquare, 5, 5, true},
        {"repeated first point, outside", &closedSquare, 15, 5, false},
        {"figure eight, left loop", &eight, 3, 5, true},
        {"figure eight, right loop", &eight, 17, 5, true},
        {"figure eight, above the crossing", &eight, 10, 2, false},
        {"twice around", &twice, 5, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lasso->contains(c.x, c.y), c.inside) << c.what;
}

TEST(CanvasLasso, TooFewPointsGatherNothing)
{
    EXPECT_FALSE(CanvasLasso().contains(0, 0));
    const CanvasLasso one = lassoOf({{5, 5}});
    EXPECT_FALSE(one.contains(5, 5));
    EXPECT_FALSE(one.containsStroke(strokeAt({{5, 5}})));
    // Two equal points enclose no area, so even the point itself isn't inside.
    const CanvasLasso back = lassoOf({{5, 5}, {5, 5}});
    EXPECT_FALSE(back.contains(5, 5));
}

TEST(CanvasLasso, StrokesNeedMoreThanHalfTheirPointsInside)
{
    const CanvasLasso square = lassoOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* what;
        InkStroke stroke;
        bool gathered;
    };
    // Exactly half isn't enough: two of four fails and three of four passes. A stroke without
    // points has 0 inside, which isn't more than half of 0.
    const Case cases[] = {
        {"two of four", strokeAt({{2, 2}, {3, 3}, {20, 20}, {30, 30}}), false},
        {"three of four", strokeAt({{2, 2}, {3, 3}, {4, 4}, {30, 30}}), true},
        {"one of one", strokeAt({{2, 2}}), true},
        {"none", strokeAt({{20, 2}, {30, 3}}), false},
        {"no points", InkStroke(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.containsStroke(c.stroke), c.gathered) << c.what;

    // Points are tested where the stroke's transform puts them.
    InkStroke moved = strokeAt({{2, 2}, {3, 3}, {4, 4}});
    // The translation puts the points at x = 22..24, outside the square, while the stored
    // coordinates 2..4 would still lie inside it.
    moved.translate(20, 0);
    EXPECT_FALSE(square.containsStroke(moved));
}
