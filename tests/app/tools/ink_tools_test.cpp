// The navigation and ink tools over plain mouse input: what each drag hands to
// the edits, and the drags the toolkit breaks off (double clicks, a lost
// mouse capture) or floods (wheel events).
#include "tool_test_support.h"

#include "document/document.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillane;

namespace {

// Sends presses, motions, releases and wheel events to the tool controller and checks the page's
// strokes, the number of commands submitted and what the fake port recorded. Each test starts on
// the ink tab with the pencil chosen, zoom 1 and no margin, so device and page points agree until
// a test changes the zoom or offsets. Strokes put in with addStroke do not count as commands, so
// history() counts what the drags submitted.
class InkTools : public ::testing::Test, protected qztest::ToolFixture {
protected:
    void SetUp() override { target.show(FrameTab::InkEdition); }
    const StrokeList& strokes() { return target.page().strokes; }
};

TEST_F(InkTools, APencilStrokeHoldsThePressAndMotionsButNotTheRelease)
{
    setZoom(2, 10, 20);
    tools.leftDown({{30, 40}});
    tools.motion({{50, 60}});
    tools.leftUp({{70, 80}});
    ASSERT_EQ(strokes().size(), 1u);
    // At zoom 2 with offsets 10 and 20 the press at (30, 40) becomes ((30 - 10) / 2, (40 - 20) /
    // 2) = (10, 10). The release would have been (30, 30), and its absence shows that it adds no
    // point.
    EXPECT_EQ(strokes()[0], Stroke({{10, 10}, {20, 20}}));
    EXPECT_TRUE(tools.feedback().empty());

    // A click is a stroke of one point; a release without a press is nothing.
    click({30, 40});
    ASSERT_EQ(strokes().size(), 2u);
    EXPECT_EQ(strokes()[1].size(), 1u);
    tools.leftUp({{100, 100}});
    EXPECT_EQ(strokes().size(), 2u);
}

TEST_F(InkTools, ADoubleClickLeavesNoStrayStroke)
{
    // The toolkit may pass on the second press of a double click.
    tools.leftDown({{50, 50}});
    tools.leftUp({{50, 50}});
    tools.leftDown({{50, 50}});
    // The second press has already begun a stroke, so the double click must drop it; otherwise the
    // release after it would add a second one.
    tools.doubleClick({{50, 50}});
    tools.leftUp({{50, 50}});
    EXPECT_EQ(strokes().size(), 1u);
    EXPECT_EQ(port.messages, std::vector<std::wstring>{L"No double-click behaviour was implemented for this tool"});
    EXPECT_FALSE(tools.dragging());
}

TEST_F(InkTools, ALostCaptureCancelsTheDrag)
{
    for (PageTool tool : {PageTool::Pencil, PageTool::Eraser, PageTool::Spacer, PageTool::Lasso}) {
        SCOPED_TRACE(static_cast<int>(tool));
        target.addStroke({{100, 100}, {120, 100}});
        tools.setTool(tool);
        tools.leftDown({{50, 50}});
        tools.motion({{100, 100}});
        tools.motion({{150, 50}});
        // By now the eraser has passed over the stroke's end at (100, 100) and the lasso has a
        // path, so each tool has something it could submit. The late release must find no drag to
        // finish.
        tools.captureLost();
        EXPECT_TRUE(tools.feedback().empty());
        EXPECT_FALSE(tools.dragging());
        tools.leftUp({{150, 50}});
        EXPECT_EQ(history(), 0u);
        EXPECT_EQ(tools.tool(), tool);
    }
}

TEST_F(InkTools, TheWheelZoomsOneStepPerNotchAndIgnoresTheHorizontalAxis)
{
    // The rows run in order on one view, and both zooms and zoom are running totals. The sideways
    // notch must not count toward a half notch either, or the first 60 after it would zoom. The
    // last row raises zooms by just one because its three steps arrive as one call with the factor
    // 1.5 cubed, 3.375.
    const struct {
        int rotation;
        bool horizontal;
        int zooms;
        double zoom;
    } steps[] = {
        {120, false, 1, 1.5},     // a notch away from the user zooms in
        {-120, false, 2, 1.0},    // toward the user out
        {120, true, 2, 1.0},      // sideways: nothing
        {60, false, 2, 1.0},      // half a notch waits for the other half
        {60, false, 3, 1.5},
        {-360, false, 4, 1.5 / 3.375},  // three notches in one event, three steps
    };
    port.viewport.zoomFit = true;
    for (const auto& s : steps) {
        tools.wheel({{400, 300}}, s.rotation, 120, s.horizontal);
        EXPECT_EQ(port.zooms, s.zooms) << s.rotation;
        EXPECT_NEAR(port.transform().zoom, s.zoom, 1e-9) << s.rotation;
    }
    EXPECT_FALSE(port.viewport.zoomFit);
}

TEST_F(InkTools, ZoomStaysBounded)
{
    tools.setTool(PageTool::ZoomIn);
    for (int i = 0; i < 60; ++i)
        click({400, 300});
    EXPECT_LE(port.transform().zoom, ViewTransform::kMaxZoom);
    // More than eight million notches in one event: 1.5 raised to that power overflows a double,
    // so the limit has to hold for an infinite factor too.
    tools.wheel({{400, 300}}, 1'000'000'000, 120, false);
    EXPECT_LE(port.transform().zoom, ViewTransform::kMaxZoom);
    tools.setTool(PageTool::ZoomOut);
    // Twice as many clicks as went in, so that the zoom gets past its starting value and down to
    // the lower limit.
    for (int i = 0; i < 120; ++i)
        click({400, 300});
    EXPECT_GE(port.transform().zoom, ViewTransform::kMinZoom);
    EXPECT_TRUE(std::isfinite(port.transform().toPage({0, 0}).x));
}

TEST_F(InkTools, TheEraserReachesSixPixels)
{
    // A dot 5 page units from the eraser's path: inside 6 units at zoom 1,
    // outside 3 units at zoom 2.
    for (double zoom : {1.0, 2.0}) {
        // The pass at zoom 2 leaves its dot and the one at zoom 1 does not, so the page is emptied
        // to start each pass with a single dot.
        target.page().strokes.clear();
        target.addStroke({{0, 5}});
        setZoom(zoom);
        tools.setTool(PageTool::Eraser);
        click({0, 0});
        EXPECT_EQ(strokes().empty(), zoom == 1.0) << zoom;
    }
}

TEST_F(InkTools, SpacersMoveOnlyWhenDraggedAcross)
{
    target.addStroke({{10, 100}, {20, 100}});
    tools.setTool(PageTool::Spacer);
    // The pointer goes down 20 but returns to the height of the press, so the net height is 0 and
    // no command is submitted; the 5 units sideways do not count for this tool.
    drag({{0, 50}, {0, 70}, {5, 50}});
    EXPECT_EQ(history(), 0u);

    // Upward: the ink below the press comes up by the drag's height.
    drag({{0, 80}, {0, 60}, {0, 40}});
    EXPECT_EQ(history(), 1u);
    EXPECT_EQ(strokes()[0], Stroke({{10, 60}, {20, 60}}));
    EXPECT_TRUE(tools.feedback().empty());

    tools.setTool(PageTool::WordSpacer);
    drag({{30, 0}, {30, 9}});
    EXPECT_EQ(history(), 1u);
    // The word spacer measures along x: 25 - 5 = 20 moves the stroke's first point from 10 to 30.
    // The drag before it went straight down, a width of 0, and submitted nothing.
    drag({{5, 0}, {25, 0}});
    EXPECT_EQ(history(), 2u);
    EXPECT_EQ(strokes()[0][0].x, 30);
}

TEST_F(InkTools, TheSpacerShowsItsReferenceLineWhileDragging)
{
    tools.setTool(PageTool::Spacer);
    tools.leftDown({{10, 80}});
    tools.motion({{10, 60}});
    tools.motion({{10, 40}});
    // One line stays at the press and one follows the pointer, so the motion through 60 leaves
    // none behind. They end at 800, the width of the port's client area.
    ASSERT_EQ(tools.feedback().lines.size(), 2u);
    EXPECT_EQ(tools.feedback().lines[0].a.y, 80);
    EXPECT_EQ(tools.feedback().lines[1].a.y, 40);
    EXPECT_EQ(tools.feedback().lines[1].b.x, 800);
}

TEST_F(InkTools, ChoosingAToolPicksItsTabAndDropsTheSelection)
{
    target.addStroke({{10, 10}, {20, 20}});
    const struct {
        FrameTab from;
        PageTool tool;
        FrameTab to;
        bool keepsSelection;
    } cases[] = {
        {FrameTab::Layout, PageTool::Lasso, FrameTab::InkEdition, true},
        {FrameTab::Layout, PageTool::Selector, FrameTab::Layout, true},
        {FrameTab::Recognition, PageTool::Pencil, FrameTab::InkEdition, false},
        {FrameTab::InkEdition, PageTool::AddGuideLine, FrameTab::Layout, false},
        {FrameTab::InkEdition, PageTool::Navigate, FrameTab::InkEdition, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        target.show(c.from);
        // Selected anew for each row, because some of the tools drop the selection, and after the
        // tab is shown, so that only setTool can be what clears it.
        edit.editor.ink().selectStroke(0);
        tools.setTool(c.tool);
        EXPECT_EQ(target.selectedTab(), c.to);
        EXPECT_EQ(!edit.editor.selection().box().isUnset(), c.keepsSelection);
        EXPECT_EQ(tools.tool(), c.tool);
        EXPECT_EQ(port.cursor, cursorForTool(c.tool));
    }
}

TEST_F(InkTools, ATabChangeGivesTheTabsOwnTool)
{
    const struct {
        PageTool tool;
        FrameTab tab;
        PageTool adapted;
    } cases[] = {
        {PageTool::Pencil, FrameTab::Layout, PageTool::AddActiveBox},
        {PageTool::Lasso, FrameTab::Layout, PageTool::AddActiveBox},
        {PageTool::Navigate, FrameTab::Layout, PageTool::Navigate},
        {PageTool::AddGuideBox, FrameTab::InkEdition, PageTool::Pencil},
        {PageTool::Eraser, FrameTab::InkEdition, PageTool::Eraser},
        {PageTool::Pencil, FrameTab::Recognition, PageTool::Selector},
        {PageTool::ZoomIn, FrameTab::Recognition, PageTool::Selector},
    };
    for (const auto& c : cases) {
        tools.setTool(c.tool);
        // Choosing a tool can switch the tab itself, as the pencil does from Recognition, so the
        // tab under test is shown after setTool. Adapting must then change the tool without moving
        // the target off that tab.
        target.show(c.tab);
        tools.adaptToTab(c.tab);
        EXPECT_EQ(tools.tool(), c.adapted) << static_cast<int>(c.tool);
        EXPECT_EQ(target.selectedTab(), c.tab);
    }
    tools.setTool(PageTool::Selector);
    tools.adaptToTab(FrameTab::Layout);
    EXPECT_EQ(tools.tool(), PageTool::Selector);
}

TEST_F(InkTools, RightClickOpensTheStrokeViewerForThePencilAndSelectorOnly)
{
    target.addStroke({{10, 10}, {20, 10}});
    tools.setTool(PageTool::Eraser);
    tools.rightUp({{15, 12}});
    EXPECT_TRUE(port.viewedStrokes.empty());
    tools.setTool(PageTool::Pencil);
    // The point is 2 units below the stroke and finds it; the next one, 30 units below, opens
    // nothing. The eraser's click at the same place was ignored, which leaves one entry, stroke 0.
    tools.rightUp({{15, 12}});
    tools.rightUp({{15, 40}});
    EXPECT_EQ(port.viewedStrokes, std::vector<int>{0});
}

TEST_F(InkTools, NavigationPansAndADoubleClickCentres)
{
    tools.setTool(PageTool::Navigate);
    drag({{100, 100}, {130, 90}});
    EXPECT_EQ(port.transform().offsetX, 30);
    EXPECT_EQ(port.transform().offsetY, -10);
    // Brings the point under the pointer to the middle of the 800 by 600 view, (400, 300), by
    // adding 300 and 200 to the offsets the drag left: 330 and 190.
    tools.doubleClick({{100, 100}});
    EXPECT_EQ(port.transform().offsetX, 30 + 400 - 100);
    EXPECT_EQ(port.transform().offsetY, -10 + 300 - 100);
    // The view moves what it shows rather than painting it anew.
    EXPECT_EQ(port.scrolls, 2);
    EXPECT_EQ(port.cursor, ToolCursor::OpenHand);
    EXPECT_TRUE(port.messages.empty());
}

} // namespace
