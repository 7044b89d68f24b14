// Scripted pointer sequences on small canvases.
#include "canvas_handles.h"
#include "canvas_tools.h"
#include "ink_canvas.h"
#include "ink_test_util.h"
#include "renderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

using namespace qz;

namespace {

using Points = std::vector<std::pair<int, int>>;

// Points in millimetres (identity transform), black.
InkStroke strokeMm(const Points& xy) { return qztest::strokeAt(xy); }

// A straight stroke with a point every millimetre.
InkStroke lineMm(int x0, int y0, int x1, int y1)
{
    InkStroke s;
    // The longer side sets the number of steps, so neighbouring points are at most a millimetre
    // apart on each axis. (5,20) to (35,20) gives 30 steps and 31 points, which lets the eraser
    // cut near the place it crosses.
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
        s.addPoint({static_cast<int16_t>(x0 + (x1 - x0) * i / n), static_cast<int16_t>(y0 + (y1 - y0) * i / n), 0, 1});
    return s;
}

// The result is in millimetres whatever unit the points are stored in, because the stroke's own
// scale and translation are applied. A pen stroke keeps pixels and can still be compared with page
// positions.
BoundingBox boxOf(const InkStroke& s) { return s.computeBoundingBox(0, -1); }

void expectBox(const BoundingBox& box, double x0, double y0, double x1, double y1, const std::string& what = "")
{
    EXPECT_NEAR(box.xMin, x0, 0.01) << what;
    EXPECT_NEAR(box.yMin, y0, 0.01) << what;
    EXPECT_NEAR(box.xMax, x1, 0.01) << what;
    EXPECT_NEAR(box.yMax, y1, 0.01) << what;
}

std::vector<int> selectedOf(const InkCanvas& c, int n)
{
    // Callers may pass an n larger than the number of strokes. This also shows that no index past
    // the end counts as selected.
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        if (c.selection().isSelected(i))
            v.push_back(i);
    return v;
}

// A 42 x 67 mm page fitted into 100 x 150 pixels of format 4: 2 pixels per
// millimetre and a margin of 8 pixels on every side.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes are chosen to fit exactly both ways: 42 * 2 + 16 = 100 and 67 * 2 + 16 = 150.
        // Other sizes would change the scale or the margin that px() relies on.
        page.setSize(42, 67);
        canvas.resize(100, 150);
        canvas.setPage(&page);
        // Takes the redraw that the resize and the new page left pending. What show() reports in a
        // test then comes from the test's own actions.
        show();
    }

    // Serves both axes, since the margins are equal: 10 mm is pixel 28.
    static int px(double mm) { return static_cast<int>(std::lround(2 * mm + 8)); }

    // Brings the canvas pixels up to date and returns whether there was anything to update. It
    // also uses up a pending full redraw, so tests call it before checking fullRedrawPending().
    bool show()
    {
        PixelBox box;
        return canvas.takeUpdateBox(box, nullptr, true);
    }

    // Red, green and blue of a pixel.
    std::tuple<int, int, int> rgb(int x, int y) const
    {
        const uint8_t* p = canvas.renderer().pixelData() + y * canvas.renderer().stride() + 4 * x;
        return {p[0], p[1], p[2]};
    }
    // Asks for a dark pixel, as a black stroke leaves, while painted() accepts any change from
    // white, such as the light filling of the selection frame.
    bool inked(int x, int y) const { return std::get<0>(rgb(x, y)) < 100; }
    bool painted(int x, int y) const { return rgb(x, y) != std::make_tuple(255, 255, 255); }

    // Hover to the first point (so the cursor follows the frame), press
    // there, move through the others and release at the last.
    void drag(const Points& points, bool addToSelection = false)
    {
        // The hover matters: it sets the cursor, and with a selection the cursor decides whether
        // the press grabs a handle, moves the strokes or starts a new band. With a single point
        // the whole call is a click.
        canvas.pointerMove(points.front().first, points.front().second, 1, true);
        canvas.pointerDown(points.front().first, points.front().second, 1);
        for (size_t i = 1; i < points.size(); ++i)
            canvas.pointerMove(points[i].first, points[i].second, 1, true);
        canvas.pointerUp(points.back().first, points.back().second, addToSelection, 1);
    }

    InkCanvas canvas{4};
    InkPage page;
};

} // namespace

TEST_F(CanvasTest, PenStrokeGoesOnThePageOnRelease)
{
    EXPECT_EQ(canvas.renderer().scale(), 2);
    canvas.setTool(kToolPen);
    canvas.pointerDown(px(10), px(10), 1);
    canvas.pointerMove(px(20), px(10), 1, true);
    EXPECT_EQ(page.strokes.strokeCount(), 0) << "only the release adds the stroke";
    EXPECT_TRUE(show()) << "the stroke in progress was drawn";
    EXPECT_TRUE(painted(px(15), px(10)));
    EXPECT_FALSE(painted(px(15), px(15)));

    // The press and the first move already gave two points. The repeated position must add none,
    // or a resting pointer would pile up points.
    canvas.pointerMove(px(20), px(10), 1, true);
    EXPECT_FALSE(show()) << "a move to the last pixel does nothing, not even a redraw";
    EXPECT_EQ(canvas.pen().pointCount(), 2);

    canvas.pointerUp(px(25), px(10), false, 1);
    ASSERT_EQ(page.strokes.strokeCount(), 1);
    const InkStroke& s = page.strokes[0];
    EXPECT_EQ(s.pointCount(), 2) << "the release position is not a point";
    // The stroke carries the way back to the page: (28 - 8) / 2 = 10 mm, which the box check below
    // confirms.
    EXPECT_EQ(s.points[0].x, px(10)) << "points stay in pixels";
    EXPECT_EQ(s.alpha, 255);
    EXPECT_EQ(s.blue, 160);
    EXPECT_EQ(s.maxPressure, 256) << "pressure is simulated";
    expectBox(boxOf(s), 10, 10, 20, 10);
    // Reading the flag clears it, so the second call reports false until something changes again.
    EXPECT_TRUE(canvas.takeModified());
    EXPECT_FALSE(canvas.takeModified());
}

TEST_F(CanvasTest, TabletPenKeepsAFinerGrid)
{
    struct Case {
        int factor;
        double x;  // tablet position of the first point, pixels (28 is 10 mm)
        int grid;  // the factor in use
        double mm; // where the first point lands
    };
    // On a grid of 4, x = 28.25 is stored as 113, and 113 / 8 - 4 = 10.125 mm. On a grid of 1,
    // 28.75 is cut to 28, which is 10 mm. Factors below 1 count as 1.
    const Case cases[] = {
        {4, 28, 4, 10}, {4, 28.25, 4, 10.125}, {1, 28.75, 1, 10},
        {0, 28, 1, 10}, // no division by zero
        {-3, 28, 1, 10},
    };
    canvas.setTool(kToolPen);
    for (const Case& c : cases) {
        page.strokes.clear();
        canvas.tabletDown(c.x, px(10), c.factor);
        canvas.tabletMove(c.x + 20, px(10), c.factor, true);
        canvas.tabletUp(c.x + 20, px(10), false, c.factor);
        ASSERT_EQ(page.strokes.strokeCount(), 1) << c.factor;
        const InkStroke& s = page.strokes[0];
        EXPECT_EQ(s.points[0].x, static_cast<int>(c.x * c.grid)) << c.factor;
        // The finer the grid, the smaller the scale: with a factor of 4 one unit is 1 / 8 mm. The
        // scale must be set per stroke, since the pen template is reused for the next one.
        EXPECT_DOUBLE_EQ(s.getScaleX(), 1.0 / (2 * c.grid)) << c.factor;
        EXPECT_NEAR(s.position(0).x, c.mm, 1e-9) << c.factor;
        EXPECT_NEAR(s.position(1).x, c.mm + 10, 1e-9) << c.factor;
        EXPECT_DOUBLE_EQ(canvas.pen().getScaleX(), 0.5) << "the template keeps the pixel scale";
    }

    // Other tools take whole pixels whatever the factor.
    canvas.setTool(kToolHighlighter);
    page.strokes.clear();
    // 28.9 is cut to 28 here, although a factor of 4 would let the pen keep part of the fraction.
    canvas.tabletDown(px(10) + 0.9, px(10), 4);
    canvas.tabletMove(px(20) + 0.9, px(10), 4, false);
    canvas.tabletUp(px(20), px(10), false, 4);
    ASSERT_EQ(page.strokes.strokeCount(), 1);
    EXPECT_EQ(page.strokes[0].points[0].x, px(10));
    EXPECT_EQ(page.strokes[0].pointCount(), 2) << "a tablet move of another tool always draws";
}

TEST_F(CanvasTest, HighlighterDoesNotDarkenWhereItOverlapsItself)
{
    canvas.setTool(kToolHighlighter);
    canvas.pointerDown(px(5), px(20), 1);
    canvas.pointerMove(px(15), px(20), 1, true);
    // This pixel lies under the first segment, which each later move draws again. With alpha 128 a
    // second coat on top of the first would change the colour, so equality proves the saved pixels
    // were put back.
    const auto once = rgb(px(10), px(20));
    EXPECT_NE(once, std::make_tuple(255, 255, 255));
    canvas.pointerMove(px(25), px(20), 1, true);
    canvas.pointerMove(px(30), px(20), 1, true);
    EXPECT_EQ(rgb(px(10), px(20)), once) << "each redraw starts from the pixels before the stroke";
    canvas.pointerUp(px(30), px(20), false, 1);
    EXPECT_EQ(rgb(px(10), px(20)), once);
    ASSERT_EQ(page.strokes.strokeCount(), 1);
    EXPECT_EQ(page.strokes[0].alpha, 128);
}

TEST_F(CanvasTest, ANewBufferDuringAStrokeDropsTheSavedPixels)
{
    canvas.setTool(kToolHighlighter);
    canvas.pointerDown(px(5), px(20), 1);
    canvas.pointerMove(px(15), px(20), 1, true);
    // The pixels saved for the stroke belong to the old buffer. Restoring them after the resize
    // would write to freed memory, so the recording has to end while the stroke itself goes on.
    canvas.resize(120, 170); // the old buffer is freed while the stroke is in progress
    EXPECT_FALSE(canvas.renderer().recording());
    canvas.pointerMove(px(25), px(20), 1, true);
    canvas.pointerUp(px(25), px(20), false, 1);
    EXPECT_EQ(page.strokes.strokeCount(), 1);

    // The same with a caller's renderer given a new buffer.
    Renderer own(4);
    std::vector<uint8_t> first(100 * 4 * 150), second(100 * 4 * 150);
    own.setBuffer(first.data(), 400, 100, 150);
    own.setScale(2);
    canvas.setRenderer(&own);
    canvas.pointerDown(px(5), px(30), 1);
    canvas.pointerMove(px(15), px(30), 1, true);
    own.setBuffer(second.data(), 400, 100, 150);
    // Assigning a new vector releases the storage, which clear() would keep. A canvas that still
    // pointed into the first buffer would now touch freed memory.
    first = std::vector<uint8_t>();
    canvas.pointerMove(px(25), px(30), 1, true);
    canvas.pointerUp(px(25), px(30), false, 1);
    EXPECT_EQ(page.strokes.strokeCount(), 2);
}

TEST_F(CanvasTest, EraserSplitsStrokesOnRelease)
{
    // One point per millimetre, so both halves keep points close to the cut at x = 20.
    page.strokes.addStroke(lineMm(5, 20, 35, 20));
    canvas.setEraserThickness(2);
    canvas.setTool(kToolEraser);
    canvas.pointerDown(px(20), px(10), 1);
    canvas.pointerMove(px(20), px(30), 1, true);
    EXPECT_EQ(page.strokes.strokeCount(), 1) << "nothing is erased while the trail is drawn";
    // Uses up the redraw caused by drawing the trail, so the check after the release shows that
    // the erasing itself asked for a new one.
    show();
    canvas.pointerUp(px(20), px(30), false, 1);
    ASSERT_EQ(page.strokes.strokeCount(), 2);
    // The left part comes first in the page and the right part follows it.
    EXPECT_LT(boxOf(page.strokes[0]).xMax, 20);
    EXPECT_GT(boxOf(page.strokes[1]).xMin, 20);
    EXPECT_TRUE(canvas.takeModified());
    EXPECT_TRUE(canvas.fullRedrawPending());

    // A trail that misses everything changes nothing.
    canvas.pointerDown(px(5), px(40), 1);
    canvas.pointerMove(px(30), px(40), 1, true);
    canvas.pointerUp(px(30), px(40), false, 1);
    EXPECT_EQ(page.strokes.strokeCount(), 2);
    EXPECT_FALSE(canvas.takeModified());
}

TEST_F(CanvasTest, SpacerMovesWhatLiesBelowThePressedRow)
{
    // Row 100 is 46 mm down the page; the drag to row 140 is 20 mm.
    page.strokes.addStroke(strokeMm({{5, 40}, {10, 40}})); // middle on row 88
    page.strokes.addStroke(strokeMm({{5, 50}, {10, 50}})); // middle on row 108
    canvas.setTool(kToolSpacer);
    canvas.pointerDown(20, 100, 1);
    canvas.pointerMove(20, 120, 1, true);
    canvas.pointerMove(20, 140, 1, true);
    EXPECT_TRUE(show());
    // Column 80 is well to the right of both strokes, which end at pixel 28, so only a guide can
    // darken it. Row 120 held the guide of the first move and must be white again.
    EXPECT_LT(std::get<0>(rgb(80, 100)), 200) << "guide row at the press";
    EXPECT_LT(std::get<0>(rgb(80, 140)), 200) << "guide row at the pointer";
    EXPECT_EQ(std::get<0>(rgb(80, 120)), 255);
    // The last move counts, not the release: 40 rows at 2 pixels per millimetre are 20 mm, so the
    // lower stroke goes from 50 to 70. Row 145 would have given 72.5.
    canvas.pointerUp(20, 145, false, 1);
    expectBox(boxOf(page.strokes[0]), 5, 40, 10, 40, "above");
    expectBox(boxOf(page.strokes[1]), 5, 70, 10, 70, "below");
    EXPECT_TRUE(canvas.takeModified());

    // The modified flag was taken just above, so a set flag here could come only from this empty
    // gesture.
    canvas.pointerDown(20, 100, 1);
    canvas.pointerUp(20, 100, false, 1);
    EXPECT_FALSE(canvas.takeModified()) << "no drag, no change";
}

TEST_F(CanvasTest, BoxAndClickSelection)
{
    page.strokes.addStroke(strokeMm({{5, 5}, {10, 10}}));   // 0
    page.strokes.addStroke(strokeMm({{20, 5}, {25, 10}}));  // 1
    page.strokes.addStroke(strokeMm({{5, 30}, {10, 35}}));  // 2
    canvas.setTool(kToolBox);
    struct Step {
        const char* what;
        Points drag;
        bool add;
        std::vector<int> selected;
    };
    // The steps build on each other, so their order matters: adding stroke 2 gives {1, 2} because
    // the click before it left stroke 1 selected. A miss keeps the selection when adding and
    // empties it otherwise.
    const Step steps[] = {
        {"band around stroke 0", {{px(3), px(3)}, {px(8), px(8)}, {px(12), px(12)}}, false, {0}},
        {"click within 8 pixels of stroke 1", {{px(22) + 5, px(8)}}, false, {1}},
        {"click adding stroke 2", {{px(7), px(32) - 6}}, true, {1, 2}},
        {"click far from everything, adding", {{px(30), px(50)}}, true, {1, 2}},
        {"click far from everything", {{px(31), px(50)}}, false, {}},
        {"band reaching only part of stroke 1", {{px(3), px(3)}, {px(22), px(12)}}, false, {0}},
    };
    for (const Step& s : steps) {
        drag(s.drag, s.add);
        EXPECT_EQ(selectedOf(canvas, 3), s.selected) << s.what;
        EXPECT_EQ(canvas.tool(), kToolBox) << s.what;
    }
}

TEST_F(CanvasTest, LassoSelection)
{
    page.strokes.addStroke(strokeMm({{5, 5}, {10, 10}}));
    page.strokes.addStroke(strokeMm({{20, 5}, {25, 10}}));
    canvas.setTool(kToolLasso);
    // The last corner is not joined back to the first, so the closing side has to be implied.
    // Stroke 0 spans 5 to 10 mm, inside the square from 3 to 12; stroke 1 lies outside.
    drag({{px(3), px(3)}, {px(12), px(3)}, {px(12), px(12)}, {px(3), px(12)}});
    EXPECT_EQ(selectedOf(canvas, 2), (std::vector<int>{0}));
    EXPECT_TRUE(canvas.lasso().isEmpty());
    EXPECT_EQ(canvas.tool(), kToolLasso);

    // Drawn while the lasso is being dragged.
    canvas.pointerMove(px(30), px(30), 1, true); // hover away from the frame
    canvas.pointerDown(px(30), px(30), 1);
    canvas.pointerMove(px(35), px(30), 1, true);
    canvas.pointerMove(px(35), px(35), 1, true);
    // The press and two moves make three points. The finished lasso was emptied on release, so
    // none of its four points are counted here.
    EXPECT_EQ(canvas.lasso().pointCount(), 3);
    EXPECT_TRUE(show());
}

TEST_F(CanvasTest, DraggingInsideTheFrameMovesTheSelection)
{
    page.strokes.addStroke(strokeMm({{5, 5}, {10, 10}}));
    page.strokes.addStroke(strokeMm({{20, 5}, {25, 10}}));
    canvas.selectRange(0, 0);
    canvas.setTool(kToolBox);
    // Pixel 23 is 7.5 mm, the middle of the selected stroke and away from the frame's handles, so
    // the press starts a move.
    canvas.pointerMove(23, 23, 1, true);
    EXPECT_EQ(canvas.cursor(), kCursorMove);
    canvas.pointerDown(23, 23, 1);
    canvas.pointerMove(33, 27, 1, true);
    // Checked before the release: a move changes the strokes while dragging, unlike scaling and
    // rotation, which wait for the release. 10 and 4 pixels are 5 and 2 mm.
    expectBox(boxOf(page.strokes[0]), 10, 7, 15, 12);
    expectBox(canvas.selection().box, 10, 7, 15, 12);
    canvas.pointerUp(40, 40, false, 1);
    expectBox(boxOf(page.strokes[0]), 10, 7, 15, 12, "the release moves nothing more");
    expectBox(boxOf(page.strokes[1]), 20, 5, 25, 10);
    EXPECT_TRUE(canvas.takeModified());
}

TEST_F(CanvasTest, HandleScaling)
{
    // The stroke's box is 10..20 x 10..30 mm: frame 28..48 x 28..68 pixels.
    struct Case {
        const char* what;
        std::pair<int, int> handle;
        int cursor;
        std::pair<int, int> move; // pixels
        BoundingBox box;          // the stroke's box afterwards
    };
    // An edge scales one axis about the opposite edge: 5 mm on a width of 10 is a factor of 1.5. A
    // corner uses one factor for both: bottom-right has 1.5 across and 1.1 down, so 1.5 applies
    // and the height goes from 20 to 30. Dragging the left edge 30 mm gives -2, which mirrors the
    // stroke to 20..40.
    const Case cases[] = {
        {"right edge 5 mm right", {48, 48}, kCursorRightEdge, {10, 0}, {10, 10, 25, 30}},
        {"left edge 5 mm right", {28, 48}, kCursorLeftEdge, {10, 0}, {15, 10, 20, 30}},
        {"top edge 5 mm up", {38, 28}, kCursorTopEdge, {0, -10}, {10, 5, 20, 30}},
        {"bottom edge 4 mm down", {38, 68}, kCursorBottomEdge, {3, 8}, {10, 10, 20, 34}},
        {"bottom-right, larger factor wins", {48, 68}, kCursorBottomRight, {10, 4}, {10, 10, 25, 40}},
        {"top-left", {28, 28}, kCursorTopLeft, {-2, -20}, {5, 0, 20, 30}},
        {"left edge past the right edge", {28, 48}, kCursorLeftEdge, {60, 0}, {20, 10, 40, 30}},
    };
    canvas.setTool(kToolBox);
    for (const Case& c : cases) {
        page.strokes.clear();
        page.strokes.addStroke(strokeMm({{10, 10}, {20, 30}}));
        canvas.selectRange(0, 0);
        // Leaves the frame first, so the cursor checked below comes from this case's handle and
        // not from the previous case.
        canvas.pointerMove(0, 0, 1, true);
        canvas.pointerMove(c.handle.first, c.handle.second, 1, true);
        EXPECT_EQ(canvas.cursor(), c.cursor) << c.what;
        canvas.pointerDown(c.handle.first, c.handle.second, 1);
        canvas.pointerMove(c.handle.first + c.move.first, c.handle.second + c.move.second, 1, true);
        EXPECT_TRUE(show()) << c.what << ": the preview is drawn";
        // The last move decides, not the release.
        canvas.pointerUp(c.handle.first + c.move.first + 7, c.handle.second + 3, false, 1);
        expectBox(boxOf(page.strokes[0]), c.box.xMin, c.box.yMin, c.box.xMax, c.box.yMax, c.what);
        // The selection box has to follow the scaled stroke, since the frame and its handles are
        // placed from it. After mirroring its minimum must still be the smaller side.
        expectBox(canvas.selection().box, c.box.xMin, c.box.yMin, c.box.xMax, c.box.yMax, c.what);
        EXPECT_TRUE(canvas.takeModified()) << c.what;
    }
}

TEST_F(CanvasTest, TheDragPreviewShowsTheScaledStroke)
{
    page.strokes.addStroke(strokeMm({{10, 10}, {20, 30}}));
    canvas.selectRange(0, 0);
    canvas.setTool(kToolBox);
    canvas.pointerMove(48, 48, 1, true);
    canvas.pointerDown(48, 48, 1);
    canvas.pointerMove(58, 48, 1, true); // right edge 5 mm right: x stretched by 1.5 about 10 mm
    show();
    // The preview maps x to 10 + (15 - 10) * 1.5 = 17.5 at a height of 20 mm. The unscaled stroke
    // would pass through 15 there, so the two checks tell preview and original apart.
    EXPECT_TRUE(inked(px(17.5), px(20))) << "the middle of the stretched stroke";
    EXPECT_FALSE(inked(px(15), px(20))) << "the middle of the stroke as it is";
    expectBox(boxOf(page.strokes[0]), 10, 10, 20, 30, "nothing changes before the release");
}

TEST_F(CanvasTest, FrameHandlesAndRubberBand)
{
    // Box 10..20 x 10..30 mm, frame 28..48 x 28..68 pixels; the stroke runs
    // from the bottom-left to the top-right corner.
    page.strokes.addStroke(strokeMm({{10, 30}, {20, 10}}));
    canvas.setTool(kToolBox);
    canvas.selectRange(0, 0);
    show();
    EXPECT_EQ(rgb(28, 28), std::make_tuple(192, 0, 0)) << "top-left handle";
    EXPECT_EQ(rgb(48, 68), std::make_tuple(192, 0, 0)) << "bottom-right handle";
    EXPECT_EQ(rgb(48, 48), std::make_tuple(192, 0, 0)) << "right edge handle";
    const auto [r, g, b] = rgb(38, 10); // rotation handle, 18 pixels above the top
    // Bounds instead of an exact colour: the handle is strongly green with little red, which sets
    // it apart from the dark red scaling handles.
    EXPECT_LT(r, 50);
    EXPECT_GT(g, 150);
    // Pixel (33,40) is inside the frame but about 9 pixels left of the stroke, which crosses that
    // row at 17 mm, pixel 42.
    EXPECT_NE(rgb(33, 40), std::make_tuple(255, 255, 255)) << "the frame is filled";

    canvas.setTool(kToolView);
    // Selected again because choosing the view tool drops the selection.
    canvas.selectRange(0, 0);
    show();
    EXPECT_EQ(rgb(28, 28), std::make_tuple(255, 255, 255)) << "the view tool shows no frame";
    EXPECT_TRUE(inked(px(15), px(20))) << "but the stroke as selected";

    canvas.setTool(kToolBox);
    canvas.pointerMove(px(30), px(40), 1, true);
    canvas.pointerDown(px(30), px(40), 1);
    // The band starts at 30 mm, outside the frame of the stroke, so the press cannot be taken for
    // a handle or a move. The pixel checked is the band's middle.
    canvas.pointerMove(px(38), px(50), 1, true);
    show();
    EXPECT_NE(rgb(px(34), px(45)), std::make_tuple(255, 255, 255)) << "the band";
    canvas.pointerUp(px(38), px(50), false, 1);
    show();
    EXPECT_EQ(rgb(px(34), px(45)), std::make_tuple(255, 255, 255)) << "gone with the release";
}

TEST_F(CanvasTest, Rotation)
{
    page.strokes.addStroke(strokeMm({{10, 10}, {20, 30}})); // centre (15, 20) mm, pixel (38, 48)
    canvas.selectRange(0, 0);
    canvas.setTool(kToolBox);
    const int stemX = 38, stemY = 28 - 18;
    canvas.pointerMove(stemX, stemY, 1, true);
    EXPECT_EQ(canvas.cursor(), kCursorRotate);

    // Released where it was pressed: nothing changes.
    const InkStroke before = page.strokes[0];
    canvas.pointerDown(stemX, stemY, 1);
    canvas.pointerMove(70, 48, 1, true);
    canvas.pointerMove(stemX, stemY, 1, true);
    canvas.pointerUp(stemX, stemY, false, 1);
    EXPECT_EQ(page.strokes[0].scaleX, before.scaleX);
    EXPECT_EQ(page.strokes[0].translationX, before.translationX);
    EXPECT_FALSE(canvas.takeModified());

    // From above the centre to its right: a quarter turn.
    canvas.pointerMove(stemX, stemY + 1, 1, true);
    canvas.pointerMove(stemX, stemY, 1, true);
    canvas.pointerDown(stemX, stemY, 1);
    canvas.pointerMove(78, 48, 1, true);
    canvas.pointerUp(78, 48, false, 1);
    // The box of 10 x 20 mm keeps its centre (15,20) and becomes 20 x 10: 5..25 across and 15..25
    // down.
    expectBox(boxOf(page.strokes[0]), 5, 15, 25, 25);
    expectBox(canvas.selection().box, 5, 15, 25, 25);
    EXPECT_TRUE(canvas.takeModified());
}

TEST(CanvasCursor, FollowsTheZonesOfTheFrame)
{
    // A caller's renderer at one pixel per millimetre: the frame of the
    // stroke's box is 100 x 50 pixels at left 10, top 20.
    Renderer renderer(4);
    std::vector<uint8_t> pixels(220 * 4 * 120);
    renderer.setBuffer(pixels.data(), 220 * 4, 220, 120);
    InkPage page;
    page.strokes.addStroke(strokeMm({{10, 20}, {110, 70}}));
    InkCanvas canvas(4);
    canvas.setRenderer(&renderer);
    canvas.setPage(&page);
    canvas.selectAll();
    struct Case {
        int x, y;
        int box, lasso; // the cursor with the box and with the lasso tool
    };
    // The handles sit at the corners and edge middles, and the rotation handle 18 pixels above the
    // top middle. Only the point outside the frame, (200,100), depends on the tool.
    const Case cases[] = {
        {10, 20, kCursorTopLeft, kCursorTopLeft},  {60, 20, kCursorTopEdge, kCursorTopEdge},
        {60, 2, kCursorRotate, kCursorRotate},     {60, 45, kCursorMove, kCursorMove},
        {200, 100, kCursorBox, kCursorLasso},      {110, 70, kCursorBottomRight, kCursorBottomRight},
        {110, 45, kCursorRightEdge, kCursorRightEdge},
    };
    for (int tool : {kToolBox, kToolLasso}) {
        canvas.setTool(tool);
        for (const Case& c : cases) {
            canvas.pointerMove(c.x, c.y, 1, true);
            EXPECT_EQ(canvas.cursor(), tool == kToolBox ? c.box : c.lasso) << c.x << ", " << c.y;
        }
    }
    // Other tools leave the cursor alone while the pointer is up.
    canvas.setTool(kToolView);
    canvas.pointerMove(60, 45, 1, true);
    EXPECT_EQ(canvas.cursor(), kCursorBox);
}

TEST_F(CanvasTest, ToolsAndTheSelection)
{
    page.strokes.addStroke(strokeMm({{5, 5}, {10, 10}}));
    struct Case {
        int tool;
        int cursor; // starting from cursor 2
        bool keepsSelection;
    };
    // The numbers 7 and -1 are no tools: they are stored as given and drop the selection, but the
    // cursor stays as the eraser left it.
    const Case cases[] = {
        {kToolPen, kCursorPen, false},   {kToolSpacer, kCursorSpacer, false}, {kToolLasso, kCursorLasso, true},
        {kToolBox, kCursorBox, true},    {kToolView, kCursorBox, false},     {7, kCursorEraser, false},
        {-1, kCursorEraser, false},
    };
    for (const Case& c : cases) {
        // The order matters: setting the eraser gives a known cursor and drops any selection, so
        // the stroke is selected after it, and show() then uses up the redraw.
        canvas.setTool(kToolEraser);
        canvas.selectRange(0, 0);
        show();
        canvas.setTool(c.tool);
        EXPECT_EQ(canvas.tool(), c.tool);
        EXPECT_EQ(canvas.cursor(), c.cursor) << c.tool;
        EXPECT_EQ(!canvas.selection().isEmpty(), c.keepsSelection) << c.tool;
        // A redraw is needed just when a visible selection goes away.
        EXPECT_EQ(canvas.fullRedrawPending(), !c.keepsSelection) << c.tool;
    }

    struct Switch {
        int before, after;
    };
    // Selecting everything goes to the box tool unless the current tool can already work on a
    // selection, so the lasso stays.
    for (const Switch& s : {Switch{kToolPen, kToolBox}, Switch{kToolLasso, kToolLasso}, Switch{kToolView, kToolBox}}) {
        canvas.setTool(s.before);
        canvas.selectAll();
        EXPECT_EQ(canvas.tool(), s.after) << s.before;
        // Compares the cursor with a tool number: the box and lasso cursors have the same values
        // as their tools.
        EXPECT_EQ(canvas.cursor(), s.after) << s.before;
        canvas.setTool(s.before);
        canvas.invertSelection();
        EXPECT_EQ(canvas.tool(), s.after) << s.before;
    }
    canvas.setTool(kToolPen);
    canvas.selectRange(0, 0);
    EXPECT_EQ(canvas.tool(), kToolPen) << "a range does not switch the tool";
}

TEST_F(CanvasTest, AToolChangeEndsTheGestureWithTheToolItBeganWith)
{
    // An eraser trail across row 40 mm, drawn before the stroke there existed.
    canvas.setTool(kToolEraser);
    // Nothing lies on the page yet, so this erases nothing and only leaves a trail in the eraser.
    // If the gesture below were finished as an eraser gesture, that trail would cut the stroke
    // added next.
    drag({{px(20), px(30)}, {px(20), px(50)}});
    page.strokes.addStroke(lineMm(5, 40, 35, 40));
    // A tablet pen gesture, and the eraser chosen before the release.
    canvas.setTool(kToolPen);
    canvas.tabletDown(px(10), px(10), 4);
    canvas.tabletMove(px(15), px(10), 4, true);
    canvas.setTool(kToolEraser);
    EXPECT_FALSE(canvas.pointerIsDown());
    // The gesture already ended with the tool change, so this late release must add nothing. The
    // pen stroke also has to be finished with the tablet factor of 4 it began with.
    canvas.pointerUp(px(15), px(10), false, 1);
    ASSERT_EQ(page.strokes.strokeCount(), 2) << "the old trail erased nothing";
    expectBox(boxOf(page.strokes[0]), 5, 40, 35, 40);
    expectBox(boxOf(page.strokes[1]), 10, 10, 15, 10);
    EXPECT_EQ(page.strokes[1].blue, 160) << "the pen's stroke";

    // A highlighter stroke, then a pen gesture that ends on the highlighter.
    page.strokes.clear();
    canvas.setTool(kToolHighlighter);
    drag({{px(5), px(20)}, {px(30), px(20)}});
    canvas.setTool(kToolPen);
    canvas.pointerDown(px(10), px(50), 1);
    canvas.pointerMove(px(20), px(50), 1, true);
    canvas.setTool(kToolHighlighter);
    // Comes after the gesture has ended. If it still counted, the pen stroke would reach (25,55)
    // instead of staying 10..20 at a height of 50.
    canvas.pointerMove(px(25), px(55), 1, true);
    canvas.pointerUp(px(25), px(55), false, 1);
    ASSERT_EQ(page.strokes.strokeCount(), 2) << "no copy of the old highlighter stroke";
    EXPECT_EQ(page.strokes[1].alpha, 255);
    expectBox(boxOf(page.strokes[1]), 10, 50, 20, 50);

    // Selecting everything switches to the box tool: the pen stroke is kept
    // and selected with the rest.
    canvas.setTool(kToolPen);
    canvas.pointerDown(px(10), px(60), 1);
    canvas.pointerMove(px(20), px(60), 1, true);
    // The stroke in progress has to be put on the page before the selection is made, or it would
    // be left out of it.
    canvas.selectAll();
    canvas.pointerUp(px(20), px(60), false, 1);
    ASSERT_EQ(page.strokes.strokeCount(), 3);
    EXPECT_EQ(selectedOf(canvas, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(canvas.tool(), kToolBox);

    // A move of the selection ends where it was when the tool was set again.
    page.strokes.addStroke(strokeMm({{25, 25}, {35, 35}}));
    canvas.selectRange(3, 3);
    canvas.pointerMove(px(30), px(30), 1, true);
    ASSERT_EQ(canvas.cursor(), kCursorMove);
    canvas.pointerDown(px(30), px(30), 1);
    canvas.pointerMove(px(30) + 10, px(30), 1, true);
    // Setting the tool already in use also ends a gesture. The 10 pixels moved so far, 5 mm, are
    // kept, and the moves after it are ignored.
    canvas.setTool(kToolBox);
    canvas.pointerMove(px(40), px(5), 1, true);
    canvas.pointerUp(px(40), px(5), false, 1);
    expectBox(boxOf(page.strokes[3]), 30, 25, 40, 35);
    EXPECT_EQ(selectedOf(canvas, 4), (std::vector<int>{3}));
}

TEST_F(CanvasTest, PointerDeltasAtTheEndsOfTheIntRange)
{
    // Each gesture's pixel differences reach past the int range; the strokes
    // go as far as they can, in the direction dragged.
    page.strokes.addStroke(strokeMm({{10, 10}, {20, 30}}));
    canvas.setTool(kToolBox);
    canvas.selectRange(0, 0);
    canvas.pointerMove(38, 48, 1, true);
    ASSERT_EQ(canvas.cursor(), kCursorMove);
    canvas.pointerDown(38, 48, 1);
    // The differences, INT_MIN - 38 and then INT_MAX - INT_MIN, do not fit in an int. A signed
    // overflow is undefined and could turn the direction round, so they need a wider type or
    // clamping.
    canvas.pointerMove(INT_MIN, INT_MIN, 1, true);
    canvas.pointerMove(INT_MAX, INT_MAX, 1, true);
    canvas.pointerUp(INT_MAX, INT_MAX, false, 1);
    // A deliberately low bar: the net drag of about 2.1e9 pixels is some 1e9 mm. It fails if the
    // distance wraps to a small or negative value.
    EXPECT_GT(page.strokes[0].getTranslationX(), 1e6);
    EXPECT_GT(page.strokes[0].getTranslationY(), 1e6);

    page.strokes.clear();
    page.strokes.addStroke(strokeMm({{10, 10}, {20, 30}}));
    canvas.setTool(kToolSpacer);
    // Pressed far above the page, so the stroke lies below the row and has to move with it.
    canvas.pointerDown(20, INT_MIN, 1);
    canvas.pointerMove(20, INT_MAX, 1, true);
    canvas.pointerUp(20, INT_MAX, false, 1);
    EXPECT_GT(page.strokes[0].getTranslationY(), 1e6);

    page.strokes.clear();
    page.strokes.addStroke(strokeMm({{10, 10}, {20, 30}}));
    canvas.setTool(kToolBox);
    canvas.selectRange(0, 0);
    canvas.pointerMove(0, 0, 1, true);
    canvas.pointerMove(48, 48, 1, true);
    ASSERT_EQ(canvas.cursor(), kCursorRightEdge);
    canvas.pointerDown(48, 48, 1);
    // The tablet call takes doubles, so this position must be brought into range before it can
    // become an integer. It lies far left of the fixed left edge, which makes the factor negative.
    canvas.tabletMove(-1e300, 48, 1, true);
    canvas.pointerUp(0, 0, false, 1);
    EXPECT_TRUE(canvas.takeModified());
    EXPECT_LT(page.strokes[0].getScaleX(), 0) << "mirrored";
}

TEST_F(CanvasTest, TheViewToolChangesNothing)
{
    page.strokes.addStroke(strokeMm({{5, 5}, {10, 10}}));
    page.strokes.addStroke(strokeMm({{20, 5}, {25, 10}}));
    canvas.setTool(kToolView);
    canvas.selectRange(0, 0);
    // A band that would take in both strokes, a drag that starts on the selected stroke, and a
    // click on it. With the box tool the first would select both strokes and the second would move
    // one.
    const std::vector<Points> drags = {
        {{px(3), px(3)}, {px(30), px(30)}}, {{px(7), px(7)}, {px(20), px(20)}}, {{px(6), px(6)}}};
    for (const Points& d : drags)
        drag(d);
    EXPECT_EQ(selectedOf(canvas, 2), (std::vector<int>{0}));
    expectBox(boxOf(page.strokes[0]), 5, 5, 10, 10);
    EXPECT_EQ(page.strokes.strokeCount(), 2);
    EXPECT_FALSE(canvas.takeModified());
}

TEST_F(CanvasTest, AScaleOfZeroIgnoresPointerInput)
{
    page.strokes.addStroke(strokeMm({{5, 5}, {10, 10}}));
    Renderer own(4);
    std::vector<uint8_t> pixels(100 * 4 * 150);
    own.setBuffer(pixels.data(), 400, 100, 150);
    // Turning pixels into millimetres divides by the scale, so with zero no position on the page
    // exists and each gesture has to be dropped.
    own.setScale(0);
    canvas.setRenderer(&own);
    // Relies on the tool numbers running without gaps from the pen to the view tool.
    for (int tool = kToolPen; tool <= kToolView; ++tool) {
        canvas.setTool(tool);
        canvas.selectRange(0, 0);
        drag({{10, 10}, {20, 30}, {40, 50}});
        canvas.tabletDown(1, 2, 0);
        canvas.tabletMove(3, 4, 0, true);
        canvas.tabletUp(3, 4, false, 0);
        EXPECT_EQ(page.strokes.strokeCount(), 1) << tool;
        expectBox(boxOf(page.strokes[0]), 5, 5, 10, 10, "tool " + std::to_string(tool));
        EXPECT_FALSE(canvas.takeModified()) << tool;
        show();
    }
}

TEST_F(CanvasTest, CopyAndPasteOffsets)
{
    page.strokes.addStroke(strokeMm({{5, 5}, {10, 10}}));
    canvas.selectRange(0, 0);
    canvas.copy();
    // A copy of the bytes, because later calls to copy() refill or empty the canvas's own
    // clipboard.
    const std::vector<uint8_t> bytes = canvas.clipboard().bytes();
    // Offsets count from the copied position, not from the last paste. They run 5, 10, 0 and then
    // start again, so repeated pastes stay near the original.
    for (int offset : {5, 10, 0, 5}) {
        canvas.paste(bytes.data(), static_cast<int>(bytes.size()));
        const int last = page.strokes.strokeCount() - 1;
        expectBox(boxOf(page.strokes[last]), 5 + offset, 5 + offset, 10 + offset, 10 + offset);
        EXPECT_EQ(selectedOf(canvas, 10), (std::vector<int>{last})) << "each paste selects its own strokes";
        EXPECT_TRUE(canvas.takeModified());
    }

    std::vector<uint8_t> trailing = bytes;
    trailing.push_back(0);
    // One byte too many makes the whole data invalid: nothing is pasted, and the page keeps the
    // original and its four copies.
    canvas.paste(trailing.data(), static_cast<int>(trailing.size()));
    EXPECT_EQ(page.strokes.strokeCount(), 5);
    EXPECT_FALSE(canvas.takeModified());

    canvas.copy();
    EXPECT_GT(canvas.clipboard().length(), 0) << "the last pasted stroke is selected";
    canvas.clearSelection();
    canvas.copy();
    EXPECT_EQ(canvas.clipboard().length(), 0);
    EXPECT_EQ(canvas.clipboard().data(), nullptr);

    canvas.setPage(nullptr);
    canvas.paste(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(page.strokes.strokeCount(), 5) << "no page, no paste";
}

TEST_F(CanvasTest, RestylingTheSelection)
{
    InkStroke pen = strokeMm({{5, 5}, {10, 10}});
    InkStroke marker = strokeMm({{20, 5}, {25, 10}});
    // Alpha tells the kinds apart: 255 is a pen stroke and 128 a highlighter stroke. Restyling one
    // kind leaves the other as it is.
    marker.alpha = 128;
    page.strokes.addStroke(pen);
    page.strokes.addStroke(marker);

    canvas.setPenColour(CanvasColour::of(255, 1, 2, 3));
    EXPECT_FALSE(canvas.fullRedrawPending()) << "an empty selection only changes the template";
    // With nothing selected the colour is read from the pen template, packed as alpha, red, green,
    // blue.
    EXPECT_EQ(canvas.selectedPenColour(), 0xFF010203u);

    canvas.selectAll();
    show();
    canvas.setPenColour(CanvasColour::of(255, 9, 9, 9));
    EXPECT_EQ(page.strokes[0].red, 9);
    EXPECT_EQ(page.strokes[1].red, 0) << "a highlighter stroke keeps its colour";
    EXPECT_TRUE(canvas.takeModified());
    EXPECT_TRUE(canvas.fullRedrawPending());
    canvas.setHighlighterThickness(4);
    // The pen stroke keeps its 0.5 although it is selected too, since the highlighter's thickness
    // applies to highlighter strokes only.
    EXPECT_EQ(page.strokes[0].getThickness(), 0.5);
    EXPECT_EQ(page.strokes[1].getThickness(), 4);
    EXPECT_EQ(canvas.selectedPenColour(), 0xFF090909u);
    EXPECT_EQ(canvas.selectedPenThickness(), 0.5);
}

TEST_F(CanvasTest, SelectionIndicesOutsideThePage)
{
    for (int i = 0; i < 3; ++i)
        page.strokes.addStroke(strokeMm({{5 * i, 5}, {5 * i + 3, 10}}));
    // Range ends are cut to the page: 2..4 leaves index 2 of three strokes, and -3..0 leaves index
    // 0.
    canvas.selectRange(2, 4);
    EXPECT_EQ(selectedOf(canvas, 10), (std::vector<int>{2}));
    canvas.selectRange(-3, 0);
    EXPECT_EQ(selectedOf(canvas, 10), (std::vector<int>{0}));

    // The caller shrinks the page behind the canvas's back.
    canvas.selectAll();
    // Removed from the back, so the second index is still valid. The canvas is not told, so its
    // selection goes on listing strokes 1 and 2, which the calls below must skip.
    page.strokes.removeStroke(2);
    page.strokes.removeStroke(1);
    canvas.setPenColour(CanvasColour::of(255, 7, 7, 7));
    EXPECT_EQ(page.strokes[0].red, 7);
    EXPECT_EQ(canvas.selectedPenColour(), 0xFF070707u);
    canvas.deleteSelection();
    EXPECT_EQ(page.strokes.strokeCount(), 0);
    EXPECT_TRUE(canvas.selection().isEmpty());
}

TEST(DragPreview, MatchesWhatTheReleaseDoes)
{
    // The preview of each handle maps a stroke's points where scaling or
    // rotating the stroke itself puts them.
    const BoundingBox box(10, 10, 20, 30);
    const MmPoint down{20, 20};
    const MmPoint last{26, 17};
    // Relies on the cursor numbers from the top edge to rotation running without gaps, so a new
    // cursor placed between them would be tested here too.
    for (int cursor = kCursorTopEdge; cursor <= kCursorRotate; ++cursor) {
        InkStroke stroke = strokeMm({{10, 10}, {20, 30}, {12, 25}});
        const InkStroke original = stroke;
        if (cursor == kCursorRotate) {
            stroke.rotateTowards(15, 20, down.x, down.y, last.x, last.y);
        } else {
            const auto s = handleScale(cursor, box, last.x - down.x, last.y - down.y);
            // handleScale gives a centre and two factors. For the right edge, 6 mm on a width of
            // 10 is a factor of 1.6 about x = 10, so the point at 20 goes to 26.
            ASSERT_TRUE(s);
            stroke.scale(s->ax, s->ay, s->sx, s->sy);
        }
        const AffineMap t = dragPreview(cursor, box, down, last);
        for (int i = 0; i < 3; ++i) {
            const MmPoint p = original.position(i);
            // In this map a and b are the scales of x and y, c and d the mixed terms, and e and f
            // the shift: x' = a x + c y + e and y' = d x + b y + f.
            EXPECT_NEAR(t.a * p.x + t.c * p.y + t.e, stroke.position(i).x, 1e-3) << cursor;
            EXPECT_NEAR(t.d * p.x + t.b * p.y + t.f, stroke.position(i).y, 1e-3) << cursor;
        }
    }
    // Moving needs no preview, since the strokes themselves follow the pointer. Any other map
    // would shift them twice.
    const AffineMap identity = dragPreview(kCursorMove, box, down, last);
    EXPECT_EQ(std::make_tuple(identity.a, identity.b, identity.c, identity.d, identity.e, identity.f),
              std::make_tuple(1.0, 1.0, 0.0, 0.0, 0.0, 0.0));
    const AffineMap flat = dragPreview(kCursorRightEdge, BoundingBox(0, 5, 10, 5), down, last);
    EXPECT_EQ(flat.a, 1.0) << "no preview for a box without height";
}
