// The main window's File commands and their dialogs, with the toolkit's
// expected modal dialogs standing in for the user.
#include "dialogs/common/command_ids.h"
#include "app/core/document_flows.h"
#include "app/gui/page_view.h"
#include "settings/config_access.h"
#include "dialog_expectations.h"
#include "dialogs/file_conversion_dialog.h"
#include "dialogs/go_to_file_dialog.h"
#include "dialogs/load_background_dialog.h"
#include "dialogs/time_tool_bar.h"
#include "main_frame_fixture.h"

#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filepicker.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>

#include <filesystem>

using namespace quillane;
using qztest::ExpectDialog;
using qztest::ExpectMessage;
using qztest::narrow;

namespace {

// Fixture for the File commands: each test opens the window through the base class, runs a command
// by its id and answers the dialogs that the command asks for. The two static helpers build
// expectations for the dialogs met most often. They go into wxTEST_DIALOG after the code that
// triggers them, in the order in which the dialogs appear.
class DocumentCommandsTest : public qztest::MainFrameTest {
protected:
    // The working folder belongs to the whole process, so a change left behind would reach the
    // tests that run later. This destructor runs before the base class's members are destroyed, so
    // the process is back in its old folder by then.
    ~DocumentCommandsTest() override { std::filesystem::current_path(workingFolder_); }

    // Only builds the path inside the test's folder; no file is created.
    std::wstring wide(const std::string& name) const { return (folder_.path() / name).wstring(); }
    // The file dialog, answered with a path after its request is checked.
    static ExpectDialog<wxFileDialog> fileDialog(const std::wstring& path, const std::string& message,
                                                 int answer = wxID_OK)
    {
        // Captures by value, copying both strings: the function runs when the dialog is invoked,
        // after fileDialog has returned.
        return ExpectDialog<wxFileDialog>([=](wxFileDialog& dialog) {
            EXPECT_EQ(narrow(dialog.GetMessage()), message);
            EXPECT_EQ(narrow(dialog.GetName()), "filedlg");
            // A cancelled dialog gets no path. Choosing one would only cost time, as choosePath
            // can wait 300 rounds of 10 ms, about three seconds, for a path the dialog never
            // reports.
            if (answer == wxID_OK)
                qztest::choosePath(dialog, path);
            return answer;
        });
    }
    static ExpectMessage saveQuestion(const std::wstring& name, int answer)
    {
        // The name is the document's as the question shows it: "unnamed" without a file, otherwise
        // the full path, as RecentFiles expects.
        return ExpectMessage(L"Save your changes?", L"Save " + name + L"?", answer, wxICON_WARNING);
    }

    // Read while the fixture is constructed, so before the test body can change the folder.
    std::filesystem::path workingFolder_ = std::filesystem::current_path();
};

// A command that does nothing, to fill the undo history.
class NoOp : public wxCommand {
public:
    // The true makes the command undoable. Without it CanUndo would be false from the start, and
    // the checks for an emptied history would prove nothing.
    NoOp() : wxCommand(true, "No-op") {}
    // Has to report success: the processor stores a submitted command only if Do returns true, and
    // deletes it otherwise.
    bool Do() override { return true; }
    bool Undo() override { return true; }
};

} // namespace

TEST_F(DocumentCommandsTest, OpenThroughTheDialog)
{
    QuillaneFrame& frame = open();
    const std::wstring path = inkFile("a.qnf", 2);
    // Starts from another folder, so the check after the open shows that opening stored the file's
    // own folder.
    setLastOpenedInkDir(store_.store(), L"/nowhere");
    wxTEST_DIALOG(command(ids::Open), ExpectDialog<wxFileDialog>([&](wxFileDialog& dialog) {
                      EXPECT_EQ(narrow(dialog.GetMessage()), "Open");
                      EXPECT_TRUE(dialog.HasFlag(wxFD_OPEN));
                      // Names without a dot are listed too.
                      EXPECT_EQ(narrow(dialog.GetWildcard()).rfind("All files (*.*)|*|", 0), 0u);
                      qztest::choosePath(dialog, path);
                      return wxID_OK;
                  }));
    EXPECT_EQ(frame.session().path(), path);
    EXPECT_EQ(narrow(frame.GetTitle()), narrow(path) + " - Quillane");
    EXPECT_EQ(getLastOpenedInkDir(store_.store()), folder_.path().wstring());
    // The test folder holds this one file, hence 1/1. The file was written with two strokes and
    // the time line stands at its end after loading, hence Stroke 2/2.
    EXPECT_EQ(status(2), "File 1/1");
    EXPECT_EQ(status(5), "Stroke 2/2");
    // Cancelled: nothing happens.
    wxTEST_DIALOG(command(ids::Open), fileDialog(wide("other.qnf"), "Open", wxID_CANCEL));
    EXPECT_EQ(frame.session().path(), path);
}

TEST_F(DocumentCommandsTest, AnOpenedDocumentStartsAFreshHistoryOnTheInkTab)
{
    QuillaneFrame& frame = open();
    // The processor takes ownership of the command, so the bare new needs no delete here.
    frame.commandProcessor().Submit(new NoOp);
    ASSERT_TRUE(frame.commandProcessor().CanUndo());
    // Leaves the ink tab first; otherwise the tab check after opening would pass even if opening
    // never switched tabs.
    frame.selectTab(FrameTab::Layout);
    qztest::processEvents();
    ASSERT_TRUE(frame.openFile(inkFile("a.qnf", 1)));
    qztest::processEvents();
    EXPECT_FALSE(frame.commandProcessor().CanUndo());
    EXPECT_EQ(frame.selectedTab(), FrameTab::InkEdition);

    // Opening has just emptied the history, so it is filled again to show that New empties it too.
    frame.commandProcessor().Submit(new NoOp);
    command(ids::New);
    EXPECT_FALSE(frame.commandProcessor().CanUndo());
    EXPECT_EQ(narrow(frame.GetTitle()), "unnamed - Quillane");
    EXPECT_EQ(status(5), "Stroke 0/0");
}

TEST_F(DocumentCommandsTest, ClosingAskToSave)
{
    QuillaneFrame& frame = open();
    // The stroke is added straight to the page and not through a command, so the modified flag is
    // set by hand. The question about saving depends on it.
    frame.session().currentPage().strokes.append(Stroke{{1, 1}, {2, 2}});
    frame.setModified(true);
    // Close(false) allows the close to be vetoed, which is what Cancel does here; with true the
    // window could not refuse.
    wxTEST_DIALOG(frame.Close(false), saveQuestion(L"unnamed", wxID_CANCEL));
    qztest::processEvents();
    EXPECT_TRUE(frame.IsShown());
    // Yes on a document without a file: Save As, then the window goes.
    const std::wstring saved = wide("saved.qnf");
    // Two dialogs from one command, answered in this order: Yes to the question, then a path for
    // Save As, because the document has no file yet.
    wxTEST_DIALOG(command(ids::Exit), saveQuestion(L"unnamed", wxID_YES), fileDialog(saved, "Save As"));
    // The window is on its way out and wxWidgets deletes it later, from the event loop. The
    // fixture must drop its pointer before the events run, and the local reference must not be
    // used after them.
    frame_ = nullptr;
    qztest::processEvents();
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
}

TEST_F(DocumentCommandsTest, SaveAndSaveAs)
{
    QuillaneFrame& frame = open();
    frame.session().currentPage().strokes.append(Stroke{{1, 1}, {2, 2}});
    frame.setModified(true);
    frame.updateTitle();
    // A new document: Save asks for a file.
    const std::wstring first = wide("first.qnf");
    wxTEST_DIALOG(command(ids::Save), fileDialog(first, "Save As"));
    // Saving puts the bare file name in the title, whereas opening a file shows its full path
    // there.
    EXPECT_EQ(narrow(frame.GetTitle()), "first.qnf - Quillane");
    EXPECT_EQ(narrow(frame.fileHistory().GetHistoryFile(0)), narrow(first));
    EXPECT_EQ(getLastSavedInkDir(store_.store()), folder_.path().wstring());

    // Then Save writes there, without a dialog.
    frame.session().currentPage().strokes.append(Stroke{{3, 3}});
    frame.setModified(true);
    command(ids::Save);
    EXPECT_FALSE(frame.session().modified());
    Document back;
    // Reads the file anew instead of asking the session. Two strokes mean the second Save reached
    // the disk; one would mean that only the first had.
    ASSERT_TRUE(frame.session().readers().read(back, first));
    EXPECT_EQ(back.page(0).strokes.size(), 2u);

    // A name no writer takes: said, the document stays modified.
    frame.setModified(true);
    frame.updateTitle();
    const std::wstring bad = wide("second.unknownext");
    wxTEST_DIALOG(command(ids::SaveAs), fileDialog(bad, "Save As"),
                  ExpectMessage(bad + L"\n\nCannot write to this file!", L"Error"));
    // A failed save changes neither the flag nor the name: the title keeps first.qnf, with the
    // star that marks a modified document.
    EXPECT_TRUE(frame.session().modified());
    EXPECT_EQ(narrow(frame.GetTitle()), "first.qnf* - Quillane");
}

TEST_F(DocumentCommandsTest, SavePageAsProposesThePageName)
{
    QuillaneFrame& frame = open();
    ASSERT_TRUE(frame.openFile(inkFile("notes.qnf", 1, 3)));
    // Pages count from zero here and from one in the proposed name: page 2 of three gives
    // notes_p3.qnf.
    frame.setCurrentPage(2);
    wxTEST_DIALOG(command(ids::SavePageAs), ExpectDialog<wxFileDialog>([&](wxFileDialog& dialog) {
                      EXPECT_EQ(narrow(dialog.GetMessage()), "Save Page As");
                      EXPECT_EQ(narrow(dialog.GetFilename()), "notes_p3.qnf");
                      EXPECT_TRUE(dialog.HasFlag(wxFD_OVERWRITE_PROMPT));
                      qztest::choosePath(dialog, wide("page.qnf"));
                      return wxID_OK;
                  }));
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "page.qnf"));
    // The single entry is notes.qnf from the opening; a saved page does not enter the history.
    EXPECT_EQ(frame.fileHistory().GetCount(), 1u);
}

TEST_F(DocumentCommandsTest, RecentFiles)
{
    QuillaneFrame& frame = open();
    const std::wstring a = inkFile("a.qnf", 1);
    const std::wstring b = inkFile("b.qnf", 2);
    ASSERT_TRUE(frame.openFile(a));
    ASSERT_TRUE(frame.openFile(b));
    ASSERT_EQ(frame.fileHistory().GetCount(), 2u);
    // A modified document and a cancelled question keep the entry.
    frame.setModified(true);
    // The newest file comes first, so after opening a and then b the second entry is a. Once a has
    // been opened from there the two swap places, and the same command id then means b.
    wxTEST_DIALOG(command(ids::RecentFile1 + 1), saveQuestion(b, wxID_CANCEL));
    EXPECT_EQ(frame.fileHistory().GetCount(), 2u);
    EXPECT_EQ(frame.session().path(), b);
    frame.setModified(false);
    command(ids::RecentFile1 + 1);
    EXPECT_EQ(frame.session().path(), a);
    EXPECT_EQ(narrow(frame.fileHistory().GetHistoryFile(0)), narrow(a));
    // A deleted file leaves the history after the failed attempt.
    std::filesystem::remove(folder_.path() / "b.qnf");
    wxTEST_DIALOG(command(ids::RecentFile1 + 1), ExpectMessage(b + L"\n\nCannot read this file!", L"Error"));
    ASSERT_EQ(frame.fileHistory().GetCount(), 1u);
    EXPECT_EQ(narrow(frame.fileHistory().GetHistoryFile(0)), narrow(a));
}

TEST_F(DocumentCommandsTest, WalkingTheFolder)
{
    QuillaneFrame& frame = open();
    inkFile("a.qnf", 1);
    inkFile("b.qnf", 2);
    // A folder with an ink file's name is counted among the files, while d.txt is not: a, b and c
    // make the 3 in "File 1/3". It serves as an entry that is listed but fails to load.
    std::filesystem::create_directory(folder_.path() / "c.qnf");
    folder_.write("d.txt", "no reader");
    ASSERT_TRUE(frame.openFile(wide("a.qnf")));
    EXPECT_EQ(status(2), "File 1/3");
    updateUi();
    EXPECT_FALSE(item(ids::PreviousFile)->IsEnabled());
    EXPECT_TRUE(item(ids::NextFile)->IsEnabled());
    command(ids::NextFile);
    EXPECT_EQ(frame.session().path(), wide("b.qnf"));
    EXPECT_EQ(status(2), "File 2/3");
    EXPECT_EQ(status(5), "Stroke 2/2");
    // The folder c.qnf cannot be read: said in a box without parent.
    wxTEST_DIALOG(command(ids::NextFile),
                  ExpectMessage(L"Loading next failed", L"Loading failed", wxID_OK, wxICON_ERROR, false));
    EXPECT_EQ(status(2), "File 2/3");
    EXPECT_EQ(frame.session().path(), wide("b.qnf"));

    wxTEST_DIALOG(command(ids::FileByIndex), ExpectDialog<GoToFileDialog>([](GoToFileDialog& dialog) {
                      EXPECT_EQ(narrow(dialog.GetTitle()), "Open File By Index");
                      // The dialog counts from one like the status bar: b.qnf is 2, and entering 1
                      // leads to a.qnf.
                      EXPECT_EQ(dialog.getIndex(), 2);
                      static_cast<wxSpinCtrl*>(dialog.FindWindow("wxSpinCtrl"))->SetValue(1);
                      return wxID_OK;
                  }));
    EXPECT_EQ(frame.session().path(), wide("a.qnf"));
    EXPECT_EQ(status(2), "File 1/3");
    command(ids::PreviousFile);  // disabled there: nothing happens
    EXPECT_EQ(frame.session().path(), wide("a.qnf"));
}

TEST_F(DocumentCommandsTest, LoadingABackground)
{
    QuillaneFrame& frame = open();
    const std::string image = (folder_.path() / "back.png").string();
    ASSERT_TRUE(qztest::quadrantImage(8).SaveFile(image, wxBITMAP_TYPE_PNG));
    wxTEST_DIALOG(command(ids::LoadBackground), ExpectDialog<LoadBackgroundDialog>([&](LoadBackgroundDialog& dialog) {
                      EXPECT_EQ(narrow(dialog.GetTitle()), "Load a background file");
                      static_cast<wxFilePickerCtrl*>(dialog.FindWindow("filepicker"))->SetPath(image);
                      std::vector<wxSpinCtrl*> spins;
                      // The spin controls are gathered by type, in the order in which the dialog
                      // created them. The indices below rely on that order, so adding or
                      // reordering spin controls in the dialog affects this test.
                      for (wxWindow* c : dialog.GetChildren()) {
                          if (auto* spin = dynamic_cast<wxSpinCtrl*>(c))
                              spins.push_back(spin);
                      }
                      spins.at(0)->SetValue(10);
                      spins.at(1)->SetValue(20);
                      // The dialog is never shown, so nobody clicks OK. The button event is sent
                      // by hand to let the dialog's own handling run before wxID_OK is returned.
                      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                      ok.SetEventObject(dialog.FindWindow(wxID_OK));
                      dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
                      return wxID_OK;
                  }));
    PageView& view = *frame.pageView();
    ASSERT_TRUE(view.background().IsOk());
    // 10 x 20 millimetres: 100 x 200 page units.
    EXPECT_EQ(view.viewport().contentBox(frame.currentPage(), {}, {true, 100, 200}).width, 100.0f);
    // Accepted as it comes up, with no file picked, the dialog removes the background loaded
    // before.
    wxTEST_DIALOG(command(ids::LoadBackground), ExpectDialog<LoadBackgroundDialog>([](LoadBackgroundDialog& dialog) {
                      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                      dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
                      return wxID_OK;
                  }));
    EXPECT_FALSE(view.background().IsOk());
}

TEST_F(DocumentCommandsTest, TheConversionDialogLeavesTheDocumentAlone)
{
    QuillaneFrame& frame = open();
    ASSERT_TRUE(frame.openFile(inkFile("a.qnf", 1)));
    wxTEST_DIALOG(command(ids::ConvertFiles), ExpectDialog<FileConversionDialog>([](FileConversionDialog& dialog) {
                      EXPECT_EQ(narrow(dialog.GetTitle()), "Ink File Conversion");
                      EXPECT_EQ(dialog.GetSize(), wxSize(600, 450));
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(frame.session().path(), wide("a.qnf"));
    EXPECT_FALSE(frame.session().modified());
}

TEST_F(DocumentCommandsTest, TheTimeLineToolBarSitsBesideTheSlider)
{
    QuillaneFrame& frame = open();
    TimeToolBar* bar = frame.timeToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetParent(), &frame);
    EXPECT_NE(frame.timeLineBox()->GetItem(bar), nullptr);
    EXPECT_TRUE(bar->IsShown());
    ASSERT_TRUE(frame.openFile(inkFile("a.qnf", 3)));
    // The file has three strokes, so position 3 is the end: backward is possible, forward is not.
    frame.setTimeLinePosition(3);
    // Refreshes the tools' enabled state at once instead of waiting for idle time.
    bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(bar->GetToolEnabled(ids::TimeLineBackward));
    EXPECT_FALSE(bar->GetToolEnabled(ids::TimeLineForward));
    // The first window is closed before the flag is written, so that the second one starts up with
    // it. The frame and bar obtained above must not be used from here on.
    close();

    writeConfigFlag(store_.store(), "ShowSliderBar", false);
    QuillaneFrame& hidden = open();
    EXPECT_FALSE(hidden.slider()->IsShown());
    EXPECT_FALSE(hidden.timeToolBar()->IsShown());
}

TEST_F(DocumentCommandsTest, CountsReadFromAFileNeverStallPainting)
{
    QuillaneFrame& frame = open();
    // Both counts are near the top of the unsigned 32-bit range, 4294967295 being its largest
    // value. Painting that looped once per counted line would run billions of times, and the test
    // would hang instead of failing a check.
    ASSERT_TRUE(frame.openFile(folder_.write("counts.qnf", "StartPage\nAddActiveBox 10 10 200 300\n"
                                                           "SetGuideLines 4294967295 100 50 20\n"
                                                           "AddStaff 4000000000 100 10\nAddStroke\n1 1\n2 2\n")));
    // Paints on three tabs, into a bitmap, so the drawing runs here and does not depend on a paint
    // event.
    for (const FrameTab tab : {FrameTab::Layout, FrameTab::InkEdition, FrameTab::Recognition}) {
        frame.selectTab(tab);
        qztest::processEvents();
        wxBitmap bitmap(400, 300, 24);
        wxMemoryDC dc(bitmap);
        frame.pageView()->renderTo(dc);
    }
    // The stroke stands after the huge counts in the file, so finding it shows that reading went
    // on past them.
    EXPECT_EQ(frame.session().currentPage().strokes.size(), 1u);
}
