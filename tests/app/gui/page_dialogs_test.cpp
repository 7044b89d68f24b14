// The main window's stroke viewer and boxed-fields commands, with the
// toolkit's expected modal dialogs standing in for the user.
#include "dialogs/common/command_ids.h"
#include "dialog_expectations.h"
#include "dialogs/insert_boxed_fields_dialog.h"
#include "dialogs/stroke_viewer.h"
#include "main_frame_fixture.h"

#include <wx/spinctrl.h>

using namespace quillane;
using qztest::ExpectDialog;
using qztest::narrow;

namespace {

class PageDialogsTest : public qztest::MainFrameTest {
protected:
    // The viewer, expected to open on the stroke.
    static ExpectDialog<StrokeViewer> viewerAt(std::size_t index, const std::string& title)
    {
        return ExpectDialog<StrokeViewer>([=](StrokeViewer& viewer) {
            EXPECT_EQ(viewer.GetParent(), wxTheApp->GetTopWindow());
            EXPECT_EQ(viewer.strokeIndex(), index);
            EXPECT_EQ(narrow(viewer.GetTitle()), title);
            return wxID_CANCEL;
        });
    }
};

} // namespace

TEST_F(PageDialogsTest, StrokeViewerOpensBeforeTheTimeLinePosition)
{
    QuillaneFrame& frame = open();
    wxTheApp->SetTopWindow(&frame);
    ASSERT_TRUE(frame.openFile(inkFile("page.qnf", 6)));
    // Each stroke of the file runs 50 across and 100 down.
    const std::string length = "length=111.803";
    frame.setTimeLinePosition(5);
    wxTEST_DIALOG(command(ids::StrokeViewer), viewerAt(4, "Stroke 5/6 (2 points, " + length + ")"));
    frame.setTimeLinePosition(0);
    wxTEST_DIALOG(command(ids::StrokeViewer), viewerAt(0, "Stroke 1/6 (2 points, " + length + ")"));
    // Elsewhere than on "Ink Edition", the first stroke.
    frame.setTimeLinePosition(6);
    frame.selectTab(FrameTab::Layout);
    qztest::processEvents();
    wxTEST_DIALOG(command(ids::StrokeViewer), viewerAt(0, "Stroke 1/6 (2 points, " + length + ")"));
    // The page view's right click on a stroke: that stroke, kept in the list.
    wxTEST_DIALOG(frame.viewStroke(2), viewerAt(2, "Stroke 3/6 (2 points, " + length + ")"));
    wxTEST_DIALOG(frame.viewStroke(40), viewerAt(5, "Stroke 6/6 (2 points, " + length + ")"));
}

TEST_F(PageDialogsTest, StrokeViewerNeedsAStroke)
{
    QuillaneFrame& frame = open();
    updateUi();
    EXPECT_FALSE(item(ids::StrokeViewer)->IsEnabled());
    // Sent all the same, as a queued key could: no dialog opens.
    command(ids::StrokeViewer);
    frame.viewStroke(0);
}

TEST_F(PageDialogsTest, BoxedFieldsGoAtTheEndOfThePageScript)
{
    store_.store().Write("QuillaneExtension", "test");
    QuillaneFrame& frame = open();
    ASSERT_NE(item(ids::BoxedFields), nullptr);
    frame.currentPage().script.append(ScriptLine(L"SetMode", L"Test"));
    const Script before = frame.currentPage().script;

    // Cancel changes nothing.
    wxTEST_DIALOG(command(ids::BoxedFields),
                  ExpectDialog<InsertBoxedFieldsDialog>([](InsertBoxedFieldsDialog&) { return wxID_CANCEL; }));
    EXPECT_EQ(frame.currentPage().script.lines, before.lines);
    EXPECT_FALSE(frame.session().modified());

    wxTEST_DIALOG(command(ids::BoxedFields), ExpectDialog<InsertBoxedFieldsDialog>([](InsertBoxedFieldsDialog& d) {
                      EXPECT_EQ(narrow(d.GetTitle()), "Insert contiguous boxed fields");
                      EXPECT_GE(d.GetSize().x, 381);
                      EXPECT_GE(d.GetSize().y, 647);
                      d.spinControls()[0]->SetValue(2);
                      d.spinControls()[1]->SetValue(1);
                      d.spinControls()[8]->SetValue(100);
                      d.updateBoxes();
                      return wxID_OK;
                  }));
    EXPECT_EQ(narrow(frame.currentPage().script.toText()),
              "SetMode Test\n"
              "StartInputUnit CHAR\nAddActiveBox 100 0 70 120\nSetGuideBox 110 10 50 100\n"
              "StartInputUnit CHAR\nAddActiveBox 170 0 70 120\nSetGuideBox 180 10 50 100\n");
    // One undoable edit, shown on the Layout tab, which walks the two boxes.
    EXPECT_TRUE(frame.session().modified());
    EXPECT_TRUE(frame.commandProcessor().CanUndo());
    qztest::processEvents();
    EXPECT_EQ(frame.selectedTab(), FrameTab::Layout);
    EXPECT_EQ(frame.timeLineLength(), 2);
    command(ids::Undo);
    EXPECT_EQ(frame.currentPage().script.lines, before.lines);
}
