// Drawing and editing layout boxes with the page view's tools: boxes in whole
// units, guide boxes kept inside their active box, and the corners and axes
// the plain rules would lose.
#include "tool_test_support.h"

#include "document/document.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

class LayoutTools : public ::testing::Test, protected qztest::ToolFixture {
protected:
    void SetUp() override { target.show(FrameTab::Layout); }
    void script(const std::wstring& text)
    {
        target.setScript(text);
        target.syncTimeLine();
    }
    LayoutEditState& boxes() { return target.layout; }
};

TEST_F(LayoutTools, ADrawnActiveBoxKeepsItsPositionAndTruncatesItsSize)
{
    setZoom(10);
    tools.setTool(PageTool::AddActiveBox);
    drag({{107, 202}, {609, 501}});
    EXPECT_EQ(target.script(), L"AddActiveBox 10.70 20.20 50 29\n");
    // A box of no size adds nothing.
    drag({{300, 300}, {300, 300}});
    click({400, 400});
    EXPECT_EQ(history(), 1u);
}

TEST_F(LayoutTools, ShiftDrawsASquare)
{
    tools.setTool(PageTool::AddActiveBox);
    drag({{10, 10}, {50, 20}}, true);
    EXPECT_EQ(target.script(), L"AddActiveBox 10 10 40 40\n");
}

TEST_F(LayoutTools, AGuideBoxNeedsAnActiveBoxUnderThePress)
{
    tools.setTool(PageTool::AddGuideBox);
    drag({{10, 10}, {30, 30}});
    EXPECT_EQ(target.script(), L"");
    EXPECT_EQ(port.cursor, ToolCursor::NoEntry);

    // Started outside the box and ended in it: still no guide box, and the
    // status says why.
    script(L"AddActiveBox 0 0 100 100\nAddActiveBox 200 0 50 50\n");
    drag({{150, 10}, {50, 10}, {60, 30}});
    EXPECT_EQ(history(), 0u);
    EXPECT_FALSE(target.status.empty());

    // With a box under the press, the guide box goes into that box even when
    // the view's current box is another.
    boxes().currentActiveBox = ActiveBox(200, 0, 50, 50);
    drag({{10, 10}, {20, 20}, {30, 30}});
    EXPECT_EQ(target.script(), L"AddActiveBox 0 0 100 100\nSetGuideBox 10 10 20 20\nAddActiveBox 200 0 50 50\n");
    EXPECT_EQ(port.cursor, ToolCursor::Cross);
}

TEST_F(LayoutTools, DoubleClicksAddTheInkBoxAndAnInsetGuideBox)
{
    script(L"AddActiveBox 0 0 100 55\n");
    tools.setTool(PageTool::AddGuideBox);
    tools.doubleClick({{50, 20}});
    EXPECT_EQ(target.script(), L"AddActiveBox 0 0 100 55\nSetGuideBox 10 5 80 45\n");
    tools.doubleClick({{500, 20}});
    EXPECT_EQ(history(), 1u);

    target.addStroke({{300.5f, 300.2f}, {340.9f, 320.9f}});
    tools.setTool(PageTool::AddActiveBox);
    tools.doubleClick({{0, 0}});
    EXPECT_EQ(history(), 2u);
    EXPECT_NE(target.script().find(L"AddActiveBox 300.50 300.20 40 20\n"), std::wstring::npos);
}

TEST_F(LayoutTools, GuideLinesTakeTheLowerLineAndTheGap)
{
    script(L"AddActiveBox 0 0 100 100\n");
    tools.setTool(PageTool::AddGuideLine);
    drag({{10, 40}, {30, 30}, {50, 25}});
    EXPECT_EQ(target.script(), L"AddActiveBox 0 0 100 100\nSetGuideLines 1 40 0 15\n");

    // Started outside every box and ended in one: no lines, which would
    // otherwise join the box that ends the script, and the status says why.
    script(L"AddActiveBox 0 0 100 100\nAddActiveBox 200 0 50 50\n");
    drag({{150, 10}, {50, 10}, {60, 30}});
    EXPECT_EQ(history(), 1u);
    EXPECT_EQ(target.script(), L"AddActiveBox 0 0 100 100\nAddActiveBox 200 0 50 50\n");
    EXPECT_FALSE(target.status.empty());
}

TEST_F(LayoutTools, AClickSelectsTheGuideBoxElseTheActiveBox)
{
    script(L"AddActiveBox 0 0 100 100\nSetGuideBox 10 10 20 20\n");
    tools.setTool(PageTool::Selector);
    click({15, 15});
    EXPECT_TRUE(boxes().currentGuideBox.viewFlags.selected);
    EXPECT_EQ(boxes().currentGuideBox.box(), FloatBox(10, 10, 20, 20));
    click({50, 50});
    EXPECT_TRUE(boxes().currentGuideBox.isUnset());
    EXPECT_TRUE(boxes().currentActiveBox.viewFlags.selected);
    EXPECT_EQ(boxes().currentActiveBox.box(), FloatBox(0, 0, 100, 100));
    click({500, 500});
    EXPECT_FALSE(boxes().currentActiveBox.viewFlags.selected);
}

TEST_F(LayoutTools, ASelectedBoxMovesByWholeUnitsAlongEitherAxis)
{
    script(L"AddActiveBox 10 10 50 50\n");
    setZoom(2);
    tools.setTool(PageTool::Selector);
    click({60, 60});
    drag({{60, 60}, {75, 65}, {90, 70}});
    EXPECT_EQ(target.script(), L"AddActiveBox 25 15 50 50\n");
    EXPECT_TRUE(boxes().currentActiveBox.viewFlags.selected);

    // Down only.
    drag({{100, 80}, {100, 100}});
    EXPECT_EQ(target.script(), L"AddActiveBox 25 25 50 50\n");
    // Back where it began: nothing.
    drag({{100, 80}, {130, 80}, {100, 80}});
    EXPECT_EQ(history(), 2u);
}

TEST_F(LayoutTools, TheCornerResizesAtEveryZoom)
{
    for (double zoom : {1.0, 5.0}) {
        SCOPED_TRACE(zoom);
        script(L"AddActiveBox 0 0 40 20\n");
        boxes().clearCurrentActiveBox();
        setZoom(zoom);
        tools.setTool(PageTool::Selector);
        click({5, 5});
        const int cx = static_cast<int>(40 * zoom), cy = static_cast<int>(20 * zoom);
        drag({{cx + 1, cy + 1}, {cx + 1 + static_cast<int>(5 * zoom), cy + 1}});
        EXPECT_EQ(target.script(), L"AddActiveBox 0 0 45 20\n");
    }
    // Shift keeps it square: 40 wide makes 40 high.
    script(L"AddActiveBox 0 0 40 20\n");
    boxes().clearCurrentActiveBox();
    setZoom(1);
    click({5, 5});
    drag({{40, 20}, {40, 30}}, true);
    EXPECT_EQ(target.script(), L"AddActiveBox 0 0 40 40\n");
}

TEST_F(LayoutTools, AGuideBoxCannotLeaveItsActiveBox)
{
    script(L"AddActiveBox 0 0 100 100\nSetGuideBox 10 10 20 20\n");
    tools.setTool(PageTool::Selector);
    click({15, 15});
    tools.leftDown({{15, 15}});
    tools.motion({{115, 15}});
    EXPECT_EQ(port.cursor, ToolCursor::NoEntry);
    tools.leftUp({{115, 15}});
    EXPECT_EQ(target.script(), L"AddActiveBox 0 0 100 100\nSetGuideBox 10 10 20 20\n");
    EXPECT_EQ(history(), 0u);

    drag({{15, 15}, {25, 35}});
    EXPECT_EQ(target.script(), L"AddActiveBox 0 0 100 100\nSetGuideBox 20 30 20 20\n");
}

TEST_F(LayoutTools, ARightClickAsksForResourcesOfTheBoxUnderIt)
{
    script(L"AddActiveBox 0 0 100 100\n");
    tools.rightUp({{50, 50}});
    tools.rightUp({{500, 50}});
    ASSERT_EQ(port.resourceBoxes.size(), 2u);
    EXPECT_EQ(port.resourceBoxes[0].box(), FloatBox(0, 0, 100, 100));
    EXPECT_TRUE(port.resourceBoxes[1].isUnset());
}

} // namespace
