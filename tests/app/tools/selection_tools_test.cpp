// The selection frame's handles and the lasso and selector on strokes: which
// strokes a drag selects, and what moving or scaling the frame submits.
#include "tool_test_support.h"

#include "document/document.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quillane;

namespace {

// Checks the selection frame alone in device pixels, then the lasso and selector that select
// strokes and drag that frame. The tool tests add strokes directly, select them by a drag or
// through the editor, and read back the selected indices, the stroke points and the number of
// commands. A drag that starts on the frame moves or scales the selection, while one that starts
// elsewhere makes a new selection, so where a press lands decides what is tested.
TEST(SelectionFrame, HandlesLieWithinThreePixels)
{
    // left 100, right 200, top 100, bottom 150.
    const SelectionFrame frame = SelectionFrame::fromRect({100, 100, 101, 51});
    // The pairs at the limit matter most: 97 is three pixels from the left edge and hits, 96 is
    // four away and misses. The side handles sit at the middle of their edges, so (200, 128) is
    // three pixels from Right at (200, 125).
    const struct {
        DevicePoint p;
        FrameHandle handle;
    } cases[] = {
        {{97, 125}, FrameHandle::Left},       {{96, 125}, FrameHandle::None},
        {{102, 102}, FrameHandle::TopLeft},   {{150, 97}, FrameHandle::Top},
        {{203, 100}, FrameHandle::TopRight},  {{200, 128}, FrameHandle::Right},
        {{100, 150}, FrameHandle::BottomLeft}, {{150, 153}, FrameHandle::Bottom},
        {{200, 150}, FrameHandle::BottomRight}, {{150, 125}, FrameHandle::Inside},
        {{120, 110}, FrameHandle::Inside},    {{204, 125}, FrameHandle::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame.hitTest(c.p), c.handle) << c.p.x << "," << c.p.y;
    EXPECT_EQ(SelectionFrame().hitTest({0, 0}), FrameHandle::None);
    // Near both the top edge and the left edge of a narrow frame: a corner
    // wins over the edge's middle.
    EXPECT_EQ(SelectionFrame::fromRect({100, 100, 5, 51}).hitTest({101, 100}), FrameHandle::TopLeft);

    // The anchor is the point that stays put while a handle is dragged: the opposite corner for a
    // corner handle, and for Right the top of the left edge.
    EXPECT_EQ(frame.anchor(FrameHandle::TopLeft), (DevicePoint{200, 150}));
    EXPECT_EQ(frame.anchor(FrameHandle::BottomLeft), (DevicePoint{200, 100}));
    EXPECT_EQ(frame.anchor(FrameHandle::TopRight), (DevicePoint{100, 150}));
    EXPECT_EQ(frame.anchor(FrameHandle::Right), (DevicePoint{100, 100}));
    SelectionFrame flipped = frame;
    // Moves left to 100 + 150 = 250 and top to 100 + 80 = 180, past the right edge at 200 and the
    // bottom at 150. Normalising then swaps each pair back into order.
    flipped.moveHandle(FrameHandle::TopLeft, 150, 80);
    flipped.normalise();
    EXPECT_EQ(flipped.left, 200);
    EXPECT_EQ(flipped.right, 250);
    EXPECT_EQ(flipped.top, 150);
    EXPECT_EQ(flipped.bottom, 180);
}

TEST(SelectionFrame, EdgesAtTheEndsOfTheIntRangeAreHeld)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Adding a position and a size such as kMax + kMax does not fit an int, so the edges have to
    // be held to the limit without that sum overflowing.
    for (const IntRect& rect : {IntRect{0, kMax, 10, kMax}, IntRect{kMax, kMax, kMax, kMax},
                                IntRect{kMin, kMin, kMax, kMax}, IntRect{kMin, 0, 1, 1}}) {
        SelectionFrame frame = SelectionFrame::fromRect(rect);
        EXPECT_LE(frame.left, frame.right);
        EXPECT_LE(frame.top, frame.bottom);
        EXPECT_LE(frame.right, SelectionFrame::kEdgeLimit);
        EXPECT_GE(frame.left, -SelectionFrame::kEdgeLimit);
        EXPECT_EQ(frame.hitTest({kMax, kMax}), FrameHandle::None);
        // No expectation follows; the calls are here to run the arithmetic on edges that already
        // lie at the limit.
        frame.moveHandle(FrameHandle::Inside, 5000, -5000);
        frame.normalise();
    }
}

class SelectionTools : public ::testing::Test, protected qztest::ToolFixture {
protected:
    void SetUp() override { target.show(FrameTab::InkEdition); }
    // The selection is asked with the current stroke count and answers with indices into the
    // page's strokes, in the order the tests added them.
    std::vector<std::size_t> selected() { return edit.editor.selection().indices(target.page().strokes.size()); }
    const StrokeList& strokes() { return target.page().strokes; }
};

TEST_F(SelectionTools, TheLassoTakesStrokesMostlyInside)
{
    target.addStroke({{10, 10}, {20, 20}, {200, 10}, {210, 20}});  // half inside
    target.addStroke({{30, 30}, {40, 40}, {300, 300}});             // two of three
    // A stroke without points has no share inside, and must neither be selected nor upset the
    // count. The others fix the threshold: 2 of 4 points is not enough, 2 of 3 is.
    target.addStroke({});
    tools.setTool(PageTool::Lasso);
    drag({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(selected(), std::vector<std::size_t>{1});
    EXPECT_TRUE(tools.feedback().empty());
}

TEST_F(SelectionTools, ALassoClickTakesTheNearestStrokeWithinTenPixels)
{
    target.addStroke({{52, 70}});
    target.addStroke({{58, 51}});
    tools.setTool(PageTool::Lasso);
    // So short a drag counts as a click. The stroke at (58, 51) is about 8 pixels from the press,
    // the one at (52, 70) about 20, out of reach.
    drag({{50, 50}, {52, 51}});
    EXPECT_EQ(selected(), std::vector<std::size_t>{1});
    drag({{50, 150}, {51, 151}});
    EXPECT_TRUE(selected().empty());
}

TEST_F(SelectionTools, TheSelectorTakesStrokesWhollyInsideOrTheOneNearAClick)
{
    target.addStroke({{10, 10}, {20, 20}});
    target.addStroke({{30, 30}, {150, 150}});  // all but one point inside
    target.addStroke({{3, 1}});
    tools.setTool(PageTool::Selector);
    drag({{0, 0}, {100, 100}});
    EXPECT_EQ(selected(), (std::vector<std::size_t>{0, 2}));

    // 2 x 2 page units at zoom 2: area times zoom is 8, a click.
    setZoom(2);
    // The point (3, 1) lies outside the 2 x 2 rectangle, so only the search around a click can
    // select it.
    drag({{0, 0}, {4, 4}});
    EXPECT_EQ(selected(), std::vector<std::size_t>{2});
}

TEST_F(SelectionTools, MovingTheFrameMovesTheStrokesByPageUnits)
{
    target.addStroke({{20, 20}, {60, 40}});
    edit.editor.ink().selectStroke(0);
    setZoom(2);
    tools.setTool(PageTool::Selector);
    // Asks for the frame as a paint would. At zoom 2 the stroke spans 40 to 120 by 40 to 80
    // pixels, so the press at (80, 60) falls inside, and the 10 pixels to the right are 5 page
    // units.
    tools.selectionFrame();
    tools.leftDown({{80, 60}});
    tools.motion({{90, 60}});
    // The strokes follow the pointer before the release.
    EXPECT_EQ(tools.previewPoint({20, 20}), (DevicePoint{50, 40}));
    tools.leftUp({{90, 60}});
    EXPECT_EQ(strokes()[0], Stroke({{25, 20}, {65, 40}}));
    EXPECT_EQ(history(), 1u);

    // A click inside the frame moves nothing.
    tools.selectionFrame();
    click({100, 60});
    EXPECT_EQ(history(), 1u);
}

TEST_F(SelectionTools, ShiftKeepsTheProportionsOnReleaseFromAnyCorner)
{
    for (bool shift : {false, true}) {
        target.page().strokes.clear();
        target.addStroke({{20, 20}, {60, 40}});
        // The pass before left its stroke selected, and the page has been refilled since, so the
        // selection is rebuilt for the new stroke.
        edit.editor.ink().clearSelection();
        edit.editor.ink().selectStroke(0);
        tools.setTool(PageTool::Selector);
        tools.selectionFrame();
        // From the top-left corner: 1.5 wide, 1.25 high without Shift.
        drag({{20, 20}, {0, 15}}, shift);
        // The box is 40 by 20 with (60, 40) held fixed. Dragged to (0, 15) it is 60 by 25; with
        // Shift the larger factor, 1.5, applies to both axes, making it 30 high with its top at 40
        // - 30 = 10.
        const Stroke expected = shift ? Stroke({{0, 10}, {60, 40}}) : Stroke({{0, 15}, {60, 40}});
        EXPECT_EQ(strokes()[0], expected) << shift;
    }
}

TEST_F(SelectionTools, AShownSelectionHandsThePencilOverToTheSelector)
{
    tools.setTool(PageTool::Pencil);
    // The selector can take hold of the frame's handles where the pencil would draw, so the pencil
    // gives way. The lasso works with the frame too and stays.
    tools.selectionShown();
    EXPECT_EQ(tools.tool(), PageTool::Selector);
    EXPECT_EQ(port.cursor, ToolCursor::Arrow);
    tools.setTool(PageTool::Lasso);
    tools.selectionShown();
    EXPECT_EQ(tools.tool(), PageTool::Lasso);
}

TEST_F(SelectionTools, HoveringOverAHandleShowsItsCursor)
{
    target.addStroke({{20, 20}, {60, 40}});
    edit.editor.ink().selectStroke(0);
    tools.setTool(PageTool::Lasso);
    // No button is down here: a plain motion has to look up the handle under the pointer. (40, 30)
    // is the middle of the frame and (400, 300) is outside it, where the lasso's own cursor
    // returns.
    tools.motion({{20, 20}});
    EXPECT_EQ(port.stock, FrameCursor::SizeNWSE);
    tools.motion({{40, 30}});
    EXPECT_EQ(port.stock, FrameCursor::Sizing);
    tools.motion({{400, 300}});
    EXPECT_EQ(port.stock, FrameCursor::Tool);
    EXPECT_EQ(port.cursor, ToolCursor::Crosshair);
}

// Pasted strokes near the float limits are selected; the frame around them
// is made for the next paint and its handles are dragged.
TEST_F(SelectionTools, AFrameAroundStrokesAtTheFloatLimits)
{
    // The text gives the number of strokes, then each stroke's point count and points. 3e38 is
    // just under the largest float, so at zoom 1000 it would pass both the float and the int
    // range.
    ASSERT_TRUE(edit.editor.ink().pasteText("2\n2\n1e30 1e30\n-1e30 -1e30\n1\n3e38 -3e38\n"));
    ASSERT_EQ(selected().size(), 2u);
    tools.setTool(PageTool::Selector);
    for (const double zoom : {1.0, 1000.0}) {
        setZoom(zoom);
        const SelectionFrame& frame = tools.selectionFrame();
        EXPECT_FALSE(frame.empty);
        EXPECT_LE(frame.left, frame.right);
        // The points are computed from the frame before the drag starts, so changes to the frame
        // during the drag do not shift them.
        EXPECT_LE(frame.top, frame.bottom);
        // A drag of its corner handle.
        drag({{frame.left, frame.top}, {frame.left + 20, frame.top + 20}});
    }
}

} // namespace
