// The Edit menu of the main window on a real display: the clipboard, undo and
// redo with their status texts, and the find dialog.
#include "app/gui/quillane_frame.h"

#include "app/core/app_test_support.h"
#include "app/core/clipboard_text.h"
#include "dialogs/common/command_ids.h"
#include "gui_test_support.h"
#include "temp_folder.h"

#include <wx/clipbrd.h>
#include <wx/fdrepdlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace quillane;
using qztest::narrow;

namespace {

bool putOnClipboard(const wxString& text)
{
    if (!wxTheClipboard->Open())
        return false;
    const bool set = wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    return set;
}

std::string clipboardText()
{
    wxTextDataObject data;
    if (!wxTheClipboard->Open())
        return "<closed>";
    const bool read = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return read ? narrow(data.GetText()) : "<none>";
}

wxFindReplaceDialog* openFindDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxFindReplaceDialog*>(window); dialog && !dialog->IsBeingDeleted())
            return dialog;
    }
    return nullptr;
}

// A shown main window holding a page of five two-point strokes: stroke i
// from (100 i, 100) to (100 i + 50, 200).
class FrameEditTest : public ::testing::Test {
protected:
    FrameEditTest() : store_(folder_.path() / "settings.cfg")
    {
        frame_ = new QuillaneFrame(store_.store());
        // Wide enough for the six status fields to have a width.
        frame_->SetSize(900, 600);
        frame_->Show();
        std::string text = "StartPage\n";
        for (int i = 0; i < 5; ++i)
            text += "AddStroke\n" + std::to_string(100 * i) + " 100\n" + std::to_string(100 * i + 50) + " 200\n";
        frame_->openFile(folder_.write("page.qnf", text));
        qztest::processEvents();
    }
    ~FrameEditTest() override
    {
        frame_->Destroy();
        qztest::processEvents();
    }

    void menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame_->GetEventHandler()->ProcessEvent(event);
        qztest::processEvents();
    }
    void select(std::initializer_list<std::size_t> strokes)
    {
        frame_->clearStrokeSelection();
        for (std::size_t index : strokes)
            frame_->editor().ink().selectStroke(index);
    }
    std::string status() { return narrow(frame_->GetStatusBar()->GetStatusText(0)); }
    std::size_t strokeCount() { return frame_->currentPage().strokes.size(); }
    void sendFindEvent(wxEventType type, wxFindReplaceDialog* dialog, const wxString& text, int flags)
    {
        wxFindDialogEvent event(type, dialog->GetId());
        event.SetEventObject(dialog);
        event.SetFindString(text);
        event.SetFlags(flags);
        frame_->GetEventHandler()->ProcessEvent(event);
    }

    qztest::TempFolder folder_;
    qztest::InstalledStore store_;
    QuillaneFrame* frame_ = nullptr;
};

} // namespace

TEST_F(FrameEditTest, CopiedStrokesPasteOnAnotherPageAndOtherTextsPasteNothing)
{
    select({0, 2});
    menu(ids::Copy);
    EXPECT_EQ(clipboardText(), "2\n2\n0 100\n50 200\n2\n200 100\n250 200\n");
    EXPECT_EQ(status(), "");

    menu(ids::InsertPage);
    ASSERT_EQ(frame_->currentPageIndex(), 1u);
    ASSERT_EQ(strokeCount(), 0u);
    menu(ids::Paste);
    ASSERT_EQ(strokeCount(), 2u);
    // Moved by a tenth of their box (250 x 100), off the copied ink.
    EXPECT_EQ(frame_->currentPage().strokes[1], (Stroke{{225, 110}, {275, 210}}));
    EXPECT_TRUE(frame_->isStrokeSelected(0) && frame_->isStrokeSelected(1));
    EXPECT_EQ(narrow(frame_->GetStatusBar()->GetStatusText(5)), "Stroke 2/2");

    // Words, a count beyond the numbers that follow, a negative count.
    for (const char* text : {"hello world", "3\n1\n5 5\n", "-1\n"}) {
        ASSERT_TRUE(putOnClipboard(text));
        menu(ids::Paste);
        EXPECT_EQ(strokeCount(), 2u) << text;
    }
    // A text longer than the codec reads is refused before it is converted.
    ASSERT_TRUE(putOnClipboard("1\n1\n5 5\n" + wxString(kMaxClipboardStrokesText, ' ')));
    menu(ids::Paste);
    EXPECT_EQ(strokeCount(), 2u);
}

TEST_F(FrameEditTest, PasteIsEnabledOnceTheClipboardOffersText)
{
    // The window asks the clipboard when a menu opens, and the clipboard
    // answers later, and later still on a loaded machine: the menu opens
    // again until Paste shows the awaited state or a few seconds pass.
    const auto pasteBecomes = [this](bool enabled) {
        const wxLongLong end = wxGetLocalTimeMillis() + 5000;
        do {
            wxMenuEvent opened(wxEVT_MENU_OPEN, 0, frame_->GetMenuBar()->GetMenu(1));
            frame_->GetEventHandler()->ProcessEvent(opened);
            qztest::processEvents();
            frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            qztest::processEvents();
            if (frame_->GetMenuBar()->FindItem(ids::Paste)->IsEnabled() == enabled)
                return true;
            wxMilliSleep(20);
        } while (wxGetLocalTimeMillis() < end);
        return false;
    };
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_TRUE(pasteBecomes(false));
    ASSERT_TRUE(putOnClipboard("1\n1\n5 5\n"));
    EXPECT_TRUE(pasteBecomes(true));
}

TEST_F(FrameEditTest, CutIsOneStepThatUndoAndRedoName)
{
    select({1, 3});
    menu(ids::Cut);
    EXPECT_EQ(clipboardText(), "2\n2\n100 100\n150 200\n2\n300 100\n350 200\n");
    EXPECT_EQ(strokeCount(), 3u);
    EXPECT_FALSE(frame_->hasStrokeSelection());

    frame_->setModified(false);
    menu(ids::Undo);
    EXPECT_EQ(status(), "Remove Strokes undone");
    EXPECT_EQ(strokeCount(), 5u);
    EXPECT_EQ(frame_->currentPage().strokes[3], (Stroke{{300, 100}, {350, 200}}));
    EXPECT_TRUE(frame_->session().modified());

    frame_->setModified(false);
    menu(ids::Redo);
    EXPECT_EQ(status(), "Remove Strokes redone");
    EXPECT_EQ(strokeCount(), 3u);
    EXPECT_TRUE(frame_->session().modified());

    // Nothing left to redo: nothing changes, even when the item was not
    // disabled in time.
    menu(ids::Redo);
    EXPECT_EQ(status(), "Remove Strokes redone");
    EXPECT_EQ(strokeCount(), 3u);
}

TEST_F(FrameEditTest, PageCommandsAndSelectionItemsOfTheMenu)
{
    menu(ids::InsertPage);
    EXPECT_EQ(frame_->document().pageCount(), 2u);
    menu(ids::Undo);
    EXPECT_EQ(status(), "Insert New Page undone");
    EXPECT_EQ(frame_->document().pageCount(), 1u);
    EXPECT_EQ(strokeCount(), 5u);

    // Select All on the "Recognition" tab goes to "Ink Edition" and takes
    // every stroke, even with the time line moved back before.
    frame_->setTimeLinePosition(2);
    frame_->selectTab(FrameTab::Recognition);
    qztest::processEvents();
    menu(ids::SelectAll);
    EXPECT_EQ(frame_->notebook()->GetSelection(), static_cast<int>(FrameTab::InkEdition));
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(frame_->isStrokeSelected(i)) << i;

    select({4});
    menu(ids::InvertSelection);
    EXPECT_TRUE(frame_->isStrokeSelected(0) && !frame_->isStrokeSelected(4));
    select({0});
    menu(ids::MoveSelectionRight);
    menu(ids::MoveSelectionUp);
    EXPECT_EQ(frame_->currentPage().strokes[0], (Stroke{{4, 96}, {54, 196}}));
    EXPECT_EQ(frame_->currentPage().strokes[1], (Stroke{{100, 100}, {150, 200}}));
}

TEST_F(FrameEditTest, ACopiedResultTextIsPreviewedInTheStatusBar)
{
    frame_->copyTextToClipboard(L"abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(status(), "'abcdefghijklmnopqrst...' has been copied to clipboard");
    EXPECT_EQ(clipboardText(), "abcdefghijklmnopqrstuvwxy");
    frame_->copyTextToClipboard(L"abcdefghijklmnopqrs");
    EXPECT_EQ(status(), "'abcdefghijklmnopqrs' has been copied to clipboard");
}

TEST_F(FrameEditTest, TheFindDialogOpensClosesAndSaysWhenNothingIsFound)
{
    menu(ids::Find);
    wxFindReplaceDialog* dialog = openFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(narrow(dialog->GetTitle()), "Find candidate");
    EXPECT_TRUE(dialog->IsShown());
    menu(ids::Find);
    EXPECT_EQ(openFindDialog(), nullptr);

    // Without a finder of its own the search goes to the result tree, which
    // lists nothing yet.
    menu(ids::Find);
    dialog = openFindDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(frame_->resultTree(), nullptr);
    wxTEST_DIALOG(sendFindEvent(wxEVT_FIND, dialog, "abc", 0),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("No match."));

    std::vector<std::tuple<std::wstring, bool, bool, bool>> searches;
    bool found = true;
    frame_->setCandidateFinder([&](const std::wstring& text, bool matchCase, bool whole, bool newSearch) {
        searches.emplace_back(text, matchCase, whole, newSearch);
        return found;
    });
    sendFindEvent(wxEVT_FIND, dialog, "ab", wxFR_MATCHCASE);
    found = false;
    wxTEST_DIALOG(sendFindEvent(wxEVT_FIND_NEXT, dialog, "ab", wxFR_WHOLEWORD),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("No more matches."));
    wxTEST_DIALOG(sendFindEvent(wxEVT_FIND, dialog, "zz", wxFR_MATCHCASE | wxFR_WHOLEWORD),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("No match."));
    const std::vector<std::tuple<std::wstring, bool, bool, bool>> expected = {
        {L"ab", true, false, true}, {L"ab", false, true, false}, {L"zz", true, true, true}};
    EXPECT_EQ(searches, expected);

    // The dialog's own close: the frame forgets it and the menu opens a new one.
    sendFindEvent(wxEVT_FIND_CLOSE, dialog, "", 0);
    qztest::processEvents();
    EXPECT_EQ(openFindDialog(), nullptr);
    menu(ids::Find);
    EXPECT_NE(openFindDialog(), nullptr);
}
