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

} // namespace
