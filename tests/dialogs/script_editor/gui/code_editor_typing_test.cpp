// The script editor as a user works in it: shown modally, with real keys and
// clicks through the X server. Undo and redo of every kind of edit, the view
// and selection kept across edits and checks, and find and replace used
// from the running editor.
#include "dialogs/script_editor/code_editor.h"
#include "dialogs/script_editor/code_fields.h"
#include "dialogs/script_editor/find_bar.h"
#include "dialogs/script_editor/script_box.h"

#include "settings/config_store.h"
#include "code_field_driver.h"
#include "dialog_expectations.h"
#include "gui_test_support.h"
#include "real_input.h"
#include "temp_folder.h"
#include "test_code_editor.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>
#include <wx/fileconf.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

using qztest::TestCodeEditor;

// Runs the editor with real keys and clicks, which arrive through the X server some time after
// they are sent. Tests therefore wait or settle before they look at the result, and do their steps
// while the dialog runs modally.
class CodeEditorTypingTest : public ::testing::Test {
protected:
    CodeEditorTypingTest()
    {
        store_ = std::make_unique<wxFileConfig>(wxString(), wxString(), (folder_.path() / "q.cfg").wstring(),
                                                wxString(), wxCONFIG_USE_LOCAL_FILE);
        setSettingsStore(store_.get());
    }
    ~CodeEditorTypingTest() override
    {
        // The editor has to go before the store it uses is withdrawn, with the events it left
        // behind run in between.
        editor_.reset();
        qztest::processEvents();
        setSettingsStore(nullptr);
    }

    // Fills the sample box only. The fixed size keeps the box large enough for clicks at set
    // positions, and the check is run at once so that the tests start from a checked script.
    TestCodeEditor& open(const std::wstring& sample)
    {
        editor_ = std::make_unique<TestCodeEditor>(nullptr, Script::parse(sample), Script(), Script(), L"/app");
        editor_->SetSize(900, 700);
        editor_->validateScripts();
        return *editor_;
    }
    wxStyledTextCtrl& box() const { return *editor_->scriptBox(sampleBox); }
    std::string text() const { return qztest::narrow(box().GetText()); }
    // The tools are enabled and disabled by update events, so these are sent first; without them
    // the answer could be that of an earlier state.
    bool toolEnabled(int id) const
    {
        editor_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return editor_->toolBar()->GetToolEnabled(id);
    }
    // Sends the tool's event without the pointer, then lets its effects settle, so the text can be
    // compared right after the call.
    void useTool(int id) const
    {
        wxCommandEvent click(wxEVT_TOOL, id);
        click.SetEventObject(editor_->toolBar());
        editor_->toolBar()->ProcessWindowEvent(click);
        qztest::settle();
    }
    // The caret into the sample box, by a click on its text.
    void clickIntoBox() const { qztest::clickOn(&box(), wxPoint(80, 8)); }

    // The folder comes first and so is destroyed last, after the store has written its file into
    // it.
    qztest::TempFolder folder_;
    std::unique_ptr<wxFileConfig> store_;
    std::unique_ptr<TestCodeEditor> editor_;
};

} // namespace

TEST_F(CodeEditorTypingTest, UndoAndRedoTakeBackTypingInsertionsCommentsAndReplacements)
{
    const std::string start = "AddActiveBox 0 0 10 10\n";
    TestCodeEditor& editor = open(L"AddActiveBox 0 0 10 10\n");
    auto& end = editor.addCodeField(
        std::make_unique<CodeField>(editor, editor.mainCommandPanels().front(), 1, L"EndField", L"", true));
    editor.fitToCommands();
    // Fitting to the added command may change the window's size, so the usual one is set again
    // before real clicks are aimed at it.
    editor.SetSize(900, 700);
    qztest::runModalSteps(editor, [&] {
        clickIntoBox();
        // Filling the box in open() must not count as an edit, or undo could empty the script the
        // user started with.
        EXPECT_FALSE(toolEnabled(wxID_UNDO));
        qztest::pressKey(WXK_END, wxMOD_CONTROL);
        qztest::typeText("Bogus 1");
        // The typed keys arrive one by one, so the text is awaited rather than read at once. A
        // failed ASSERT leaves this lambda, not the test function.
        ASSERT_TRUE(qztest::waitFor([&] { return text() == start + "Bogus 1"; })) << text();
        ASSERT_TRUE(toolEnabled(wxID_UNDO));
        useTool(wxID_UNDO);
        EXPECT_EQ(text(), start);
        EXPECT_TRUE(toolEnabled(wxID_REDO));
        useTool(wxID_REDO);
        EXPECT_EQ(text(), start + "Bogus 1");

        // A command link's line is one step back.
        qztest::click(end.link());
        // The last line had no line break, so the command gets one in front and stands on a line
        // of its own. That break belongs to the same undo step.
        EXPECT_EQ(text(), start + "Bogus 1\nEndField");
        useTool(wxID_UNDO);
        EXPECT_EQ(text(), start + "Bogus 1");

        clickIntoBox();
        // The caret moves to the start so that Ctrl+T comments the first line and not the last.
        qztest::pressKey(WXK_HOME, wxMOD_CONTROL);
        qztest::pressKey('t', wxMOD_CONTROL);
        EXPECT_EQ(text(), "#" + start + "Bogus 1");
        useTool(wxID_UNDO);
        EXPECT_EQ(text(), start + "Bogus 1");

        // Replacing every match is one step too.
        wxFindDialogEvent replaceAll(wxEVT_FIND_REPLACE_ALL, editor.findBar()->GetId());
        replaceAll.SetFindString("0");
        replaceAll.SetReplaceString("7");
        wxTEST_DIALOG(editor.findBar()->ProcessWindowEvent(replaceAll), wxExpectModal<wxMessageDialog>(wxOK));
        // Four zeros are replaced, yet the single undo below brings all of them back.
        EXPECT_EQ(text(), "AddActiveBox 7 7 17 17\nBogus 1");
        useTool(wxID_UNDO);
        EXPECT_EQ(text(), start + "Bogus 1");
    });
}

TEST_F(CodeEditorTypingTest, EditsAndChecksKeepTheViewTheCaretAndTheSelection)
{
    std::wstring sample;
    // Enough lines to scroll well away from the top, so that a jump of the view would show.
    for (int i = 0; i < 400; ++i)
        sample += L"AddResDir d" + std::to_wstring(i) + L"\n";
    TestCodeEditor& editor = open(sample);
    qztest::runModalSteps(editor, [&] {
        clickIntoBox();
        box().SetFirstVisibleLine(200);
        const int caret = box().PositionFromLine(203) + 9;
        // Anchor and caret are set to the same place, which leaves nothing selected, and neither
        // call scrolls the view.
        box().SetAnchor(caret);
        box().SetCurrentPos(caret);
        qztest::settle();
        qztest::typeText("x");
        ASSERT_TRUE(qztest::waitFor([&] { return qztest::narrow(box().GetLine(203)) == "AddResDirx d203\n"; }));
        // The check runs after the key; it moves nothing.
        qztest::settle();
        EXPECT_EQ(box().GetFirstVisibleLine(), 200);
        EXPECT_EQ(box().GetCurrentPos(), caret + 1);
        EXPECT_EQ(box().GetSelectionStart(), box().GetSelectionEnd());
        // The unknown word is marked beside its line.
        EXPECT_GE(messageMarkOf(box(), 203), 0);

        // Toggled lines stay selected, the view where it was.
        box().SetSelection(box().PositionFromLine(204), box().PositionFromLine(207));
        qztest::pressKey('t', wxMOD_CONTROL);
        qztest::settle();
        EXPECT_EQ(qztest::narrow(box().GetLine(204)), "#AddResDir d204\n");
        EXPECT_EQ(qztest::narrow(box().GetLine(206)), "#AddResDir d206\n");
        EXPECT_EQ(qztest::narrow(box().GetLine(207)), "AddResDir d207\n");
        EXPECT_EQ(box().GetSelectionStart(), box().PositionFromLine(204));
        EXPECT_EQ(box().GetSelectionEnd(), box().GetLineEndPosition(206));
        EXPECT_EQ(box().GetFirstVisibleLine(), 200);
    });
}

TEST_F(CodeEditorTypingTest, FindAndReplaceWorkFromTheRunningEditor)
{
    TestCodeEditor& editor = open(L"abc Abc xabc\nabc\n");
    FindBar& bar = *editor.findBar();
    const auto selected = [&] { return qztest::narrow(box().GetSelectedText()); };
    qztest::runModalSteps(editor, [&] {
        clickIntoBox();
        qztest::pressKey(WXK_HOME, wxMOD_CONTROL);
        qztest::pressKey('f', wxMOD_CONTROL);
        ASSERT_TRUE(editor.findShown());
        qztest::typeText("abc");
        EXPECT_EQ(bar.findField()->GetValue(), "abc");
        // Return in the find field looks for the next match. The search starts at the caret, put
        // at 0 above, and ignores case at first, so it finds abc at 0 and then Abc at 4.
        qztest::pressKey(WXK_RETURN);
        EXPECT_EQ(box().GetSelectionStart(), 0);
        EXPECT_EQ(selected(), "abc");
        qztest::pressKey(WXK_RETURN);
        EXPECT_EQ(box().GetSelectionStart(), 4);
        EXPECT_EQ(selected(), "Abc");

        qztest::clickOn(bar.matchCase(), wxPoint(8, bar.matchCase()->GetSize().y / 2));
        EXPECT_TRUE(bar.matchCase()->GetValue());
        // The click on the check box took the focus, and Return has to reach the find field again.
        qztest::clickOn(bar.findField());
        qztest::pressKey(WXK_RETURN);
        // The match lies inside xabc, which starts at 8: whole words are not asked for.
        EXPECT_EQ(box().GetSelectionStart(), 9);

        qztest::clickOn(bar.replaceField());
        qztest::typeText("Z");
        EXPECT_EQ(bar.replaceField()->GetValue(), "Z");
        qztest::clickOn(bar.button(FindBar::replaceId));
        EXPECT_EQ(text(), "abc Abc xZ\nabc\n");
        // Replace changes the selected match and moves on to the next. The first line is now 10
        // characters and a line break, so the abc below it starts at 11.
        EXPECT_EQ(box().GetSelectionStart(), 11);

        wxTEST_DIALOG(qztest::clickOn(bar.button(FindBar::replaceAllId)),
                      qztest::ExpectMessage(L"2 replacements made.", L"Message", wxID_OK, wxICON_INFORMATION));
        // The abc at the very start is replaced too, although it lies before the selection. Abc
        // stays because case still matters, which leaves the two replacements the message reports.
        EXPECT_EQ(text(), "Z Abc xZ\nZ\n");

        // Escape closes the bar, not the editor.
        qztest::clickOn(bar.findField());
        qztest::pressKey(WXK_ESCAPE);
        EXPECT_FALSE(editor.findShown());
        EXPECT_TRUE(editor.IsModal());
    });
}
