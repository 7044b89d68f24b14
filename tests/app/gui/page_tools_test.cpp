// The page view's tools driven by the toolkit's input simulator in the main
// window: a real press, drag and release per tool family, with the document
// checked afterwards.
#include "dialogs/common/command_ids.h"
#include "app/gui/page_view.h"
#include "document/document.h"
#include "main_frame_fixture.h"

#include <wx/notebook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <string>

using namespace quillane;

namespace {

class PageToolsTest : public qztest::MainFrameTest {
protected:
    PageView& view() { return *frame_->pageView(); }
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            wxMilliSleep(10);
            qztest::processEvents();
        }
    }
    wxPoint device(Point p) { const DevicePoint d = view().transform().toDevicePoint(p); return {d.x, d.y}; }
    // Press at one point of the view, move there in steps, release.
    void drag(wxPoint from, wxPoint to)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(view().ClientToScreen(from));
        settle();
        mouse.MouseDown();
        settle();
        for (int k = 1; k <= 4; ++k) {
            mouse.MouseMove(view().ClientToScreen(from + (to - from) * k / 4));
            settle();
        }
        mouse.MouseUp();
        settle();
    }
    void tool(PageTool t) { command(ids::FirstTool + static_cast<int>(t)); }
    // A key typed on the keyboard while the pointer rests over the view (the
    // X server gives the keys to the window under the pointer).
    void key(int code, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator keyboard;
        keyboard.MouseMove(view().GetScreenRect().GetPosition() + wxPoint(20, 20));
        settle();
        keyboard.Char(code, modifiers);
        settle();
    }
};

TEST_F(PageToolsTest, APencilDragInsertsAStroke)
{
    open();
    frame_->SetSize(800, 600);
    settle();
    ASSERT_EQ(frame_->selectedTab(), FrameTab::InkEdition);
    EXPECT_EQ(view().tool(), PageTool::Pencil);
    drag({100, 100}, {200, 160});
    const StrokeList& strokes = frame_->currentPage().strokes;
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_GE(strokes[0].size(), 2u);
    EXPECT_FALSE(view().HasCapture());
    EXPECT_TRUE(frame_->commandProcessor().CanUndo());
}

TEST_F(PageToolsTest, TheSelectorMovesTheSelectedStrokes)
{
    open();
    frame_->SetSize(800, 600);
    frame_->currentPage().strokes.append(Stroke({{100, 100}, {300, 200}}));
    frame_->updateTitle();
    settle();
    tool(PageTool::Selector);
    frame_->editor().ink().selectStroke(0);
    view().Refresh();
    settle();
    const double zoom = view().transform().zoom;
    const wxPoint from = device({200, 150});
    drag(from, from + wxPoint(40, 20));
    const Stroke& moved = frame_->currentPage().strokes[0];
    EXPECT_NEAR(moved[0].x, 100 + 40 / zoom, 0.01);
    EXPECT_NEAR(moved[0].y, 100 + 20 / zoom, 0.01);
    EXPECT_EQ(view().tool(), PageTool::Selector);
}

TEST_F(PageToolsTest, TheSelectorResizesALayoutBoxByItsCorner)
{
    open();
    frame_->SetSize(800, 600);
    frame_->currentPage().script = Script::parse(L"AddActiveBox 100 100 200 100\n");
    frame_->selectTab(FrameTab::Layout);
    frame_->updateTitle();
    settle();
    tool(PageTool::Selector);
    const double zoom = view().transform().zoom;
    drag(device({150, 150}), device({150, 150}));  // a click selects the box
    ASSERT_TRUE(view().layoutEdit().currentActiveBox.viewFlags.selected);
    const wxPoint corner = device({300, 200});
    drag(corner, corner + wxPoint(40, 0));
    const int grown = static_cast<int>(40 / zoom);
    EXPECT_EQ(frame_->currentPage().script.toText(), L"AddActiveBox 100 100 " + std::to_wstring(200 + grown) + L" 100\n");
    EXPECT_TRUE(view().layoutEdit().currentActiveBox.viewFlags.selected);
}

// Tools of the "Layout" tab and tools of the "Ink Edition" tab take their
// tab; the view shown then works with the chosen tool and shows its cursor.
TEST_F(PageToolsTest, AToolChosenOnAnotherTabIsTheToolOfTheTabItTakes)
{
    open();
    frame_->SetSize(800, 600);
    settle();
    const auto tabOf = [](PageTool t, FrameTab from) {
        if (t >= PageTool::AddActiveBox && t <= PageTool::AddGuideLine)
            return FrameTab::Layout;
        if (t >= PageTool::Pencil && t <= PageTool::Lasso)
            return FrameTab::InkEdition;
        return from;
    };
    for (const FrameTab from : {FrameTab::Layout, FrameTab::InkEdition, FrameTab::Recognition}) {
        for (int t = 0; t < kPageToolCount; ++t) {
            const auto chosen = static_cast<PageTool>(t);
            frame_->selectTab(from);
            settle();
            tool(chosen);
            settle();
            const FrameTab to = tabOf(chosen, from);
            const std::string where = "tool " + std::to_string(t) + " from tab " + std::to_string(static_cast<int>(from));
            ASSERT_EQ(frame_->selectedTab(), to) << where;
            ASSERT_EQ(frame_->pageView(), frame_->pageViewOf(to)) << where;
            EXPECT_EQ(view().tool(), chosen) << where;
            EXPECT_TRUE(view().GetCursor().IsSameAs(view().cursors()[cursorForTool(chosen)])) << where;
        }
    }
    // The eraser taken from the "Layout" tab erases across the line; it
    // draws nothing.
    const Stroke line({{100, 100}, {200, 100}, {300, 100}});
    frame_->currentPage().strokes.append(line);
    frame_->selectTab(FrameTab::Layout);
    settle();
    tool(PageTool::Eraser);
    frame_->updateTitle();
    settle();
    drag(device({200, 60}), device({200, 140}));
    const StrokeList& after = frame_->currentPage().strokes;
    EXPECT_FALSE(after.size() == 1 && after[0] == line);
    for (const Stroke& stroke : after) {
        for (const Point& p : stroke)
            EXPECT_EQ(p.y, 100) << "a point of the drag";
    }
}

TEST_F(PageToolsTest, AnUnreadableZoomFactorZoomsByTheDefault)
{
    // The "Zoom" page stores what it warned about; it reads as 0.
    store_.store().Write("ZoomFactor", "abc");
    open();
    frame_->SetSize(800, 600);
    settle();
    tool(PageTool::ZoomIn);
    const double before = view().transform().zoom;
    const wxPoint centre(view().GetClientSize().x / 2, view().GetClientSize().y / 2);
    drag(centre, centre);
    EXPECT_NEAR(view().transform().zoom, before * 1.5, before * 1e-6);
}

// Each menu key with the page view focused, and the page moves with the tab
// strip focused: the menus' commands run, not the scrolling of the view nor
// the tab moves of the strip.
TEST_F(PageToolsTest, MenuKeysWinOverTheKeysOfTheFocusedViewAndTabStrip)
{
    open();
    frame_->SetSize(800, 600);
    ASSERT_TRUE(frame_->openFile(inkFile("keys.qnf", 3, 4)));
    settle();
    const auto page = [this] { return frame_->currentPageIndex(); };
    const auto strokes = [this] { return frame_->currentPage().strokes.size(); };
    const auto firstX = [this] { return frame_->currentPage().strokes[0][0].x; };
    const auto firstY = [this] { return frame_->currentPage().strokes[0][0].y; };
    const auto focusView = [this] {
        view().SetFocus();
        settle();
    };
    focusView();
    ASSERT_EQ(wxWindow::FindFocus(), &view());

    key(WXK_PAGEDOWN);
    EXPECT_EQ(page(), 1u) << "PgDn";
    key(WXK_END);
    EXPECT_EQ(page(), 3u) << "End";
    key(WXK_PAGEUP);
    EXPECT_EQ(page(), 2u) << "PgUp";
    key(WXK_HOME);
    EXPECT_EQ(page(), 0u) << "Home";

    // The time line: Up to its beginning, Right a step on, Down to its end.
    key(WXK_UP);
    EXPECT_EQ(frame_->timeLinePosition(), 0) << "Up";
    key(WXK_RIGHT);
    EXPECT_EQ(frame_->timeLinePosition(), 1) << "Right";
    key(WXK_DOWN);
    EXPECT_EQ(frame_->timeLinePosition(), 3) << "Down";
    key(WXK_LEFT);
    EXPECT_EQ(frame_->timeLinePosition(), 2) << "Left";
    key(WXK_DOWN);

    key('A', wxMOD_CONTROL);
    EXPECT_TRUE(frame_->isStrokeSelected(0) && frame_->isStrokeSelected(2)) << "Ctrl+A";
    const float x = firstX();
    const float y = firstY();
    key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(firstX(), x + 4) << "Shift+Right";
    key(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ(firstY(), y + 4) << "Shift+Down";
    key(WXK_LEFT, wxMOD_SHIFT);
    key(WXK_UP, wxMOD_SHIFT);
    EXPECT_EQ(firstX(), x) << "Shift+Left";
    EXPECT_EQ(firstY(), y) << "Shift+Up";
    key('I', wxMOD_CONTROL);
    EXPECT_FALSE(frame_->hasStrokeSelection()) << "Ctrl+I";

    frame_->editor().ink().selectStroke(1);
    key(WXK_DELETE);
    EXPECT_EQ(strokes(), 2u) << "Del";
    key('Z', wxMOD_CONTROL);
    EXPECT_EQ(strokes(), 3u) << "Ctrl+Z";
    key('Y', wxMOD_CONTROL);
    EXPECT_EQ(strokes(), 2u) << "Ctrl+Y";
    key(WXK_DELETE, wxMOD_SHIFT);
    EXPECT_EQ(strokes(), 0u) << "Shift+Del";
    key(WXK_INSERT);
    EXPECT_EQ(frame_->document().pageCount(), 5u) << "Ins";
    EXPECT_EQ(page(), 1u);
    key(WXK_DELETE, wxMOD_CONTROL);
    EXPECT_EQ(frame_->document().pageCount(), 4u) << "Ctrl+Del";

    // "+" and "-" as a user types them: "+" is Shift+= on a US keyboard;
    // and the keypad's.
    key('=', wxMOD_SHIFT);
    EXPECT_EQ(view().tool(), PageTool::ZoomIn) << "Shift+=";
    key(WXK_NUMPAD_SUBTRACT);
    EXPECT_EQ(view().tool(), PageTool::ZoomOut) << "keypad -";
    key(WXK_NUMPAD_ADD);
    EXPECT_EQ(view().tool(), PageTool::ZoomIn) << "keypad +";
    key('-');
    EXPECT_EQ(view().tool(), PageTool::ZoomOut) << "-";
    EXPECT_EQ(frame_->document().pageCount(), 4u) << "no other key's command";

    // The tab strip keeps the focus; the tab stays.
    frame_->notebook()->SetFocus();
    settle();
    ASSERT_EQ(wxWindow::FindFocus(), frame_->notebook());
    key(WXK_END);
    EXPECT_EQ(page(), 3u) << "End on the tab strip";
    key(WXK_HOME);
    EXPECT_EQ(page(), 0u) << "Home on the tab strip";
    key(WXK_PAGEDOWN);
    EXPECT_EQ(page(), 1u) << "PgDn on the tab strip";
    key('=', wxMOD_SHIFT);
    EXPECT_EQ(view().tool(), PageTool::ZoomIn) << "Shift+= on the tab strip";
    key('-');
    EXPECT_EQ(view().tool(), PageTool::ZoomOut) << "- on the tab strip";
    EXPECT_EQ(frame_->selectedTab(), FrameTab::InkEdition);
}

} // namespace
