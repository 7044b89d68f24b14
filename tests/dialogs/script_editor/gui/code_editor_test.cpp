// The script editor dialog under Xvfb: its layout and tools, the live check
// and the error list, OK and Cancel, script files and the recent menu, and
// the command widgets writing into the current box.
#include "dialogs/script_editor/code_editor.h"
#include "dialogs/script_editor/code_fields.h"
#include "dialogs/script_editor/find_bar.h"
#include "dialogs/script_editor/view_code_error_ctrl.h"

#include "settings/config_access.h"
#include "settings/config_store.h"
#include "code_field_driver.h"
#include "dialog_expectations.h"
#include "gui_test_support.h"
#include "recognition/test_kind/test_kind.h"
#include "temp_folder.h"
#include "test_code_editor.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fdrepdlg.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <fstream>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

using qztest::TestCodeEditor;

// An editor over a store of the test's own, destroyed with the test.
class CodeEditorTest : public ::testing::Test {
protected:
    // The store must be in place before a test opens an editor, since the editor's history and
    // folders are kept in it. It writes to a local file in the temporary folder.
    CodeEditorTest()
    {
        store_ = std::make_unique<wxFileConfig>(wxString(), wxString(), (folder_.path() / "q.cfg").wstring(),
                                                wxString(), wxCONFIG_USE_LOCAL_FILE);
        setSettingsStore(store_.get());
    }
    // The order matters: the editor goes first, while its store is still set, then the events it
    // left behind run, and only then is the store withdrawn. The members are destroyed after this
    // body.
    ~CodeEditorTest() override
    {
        editor_.reset();
        qztest::processEvents();
        setSettingsStore(nullptr);
    }

    // Parses the three strings as they stand at the call, so a test changes sample, general or
    // session before it opens the editor. The constructor takes the scripts as sample, general,
    // session. Null tabs are passed on as they are and give a single pair of command groups.
    TestCodeEditor& open(const std::vector<std::wstring>* tabs = nullptr)
    {
        editor_ = std::make_unique<TestCodeEditor>(nullptr, Script::parse(sample), Script::parse(general),
                                                   Script::parse(session), L"/app", tabs);
        return *editor_;
    }
    // Ends the editor in the middle of a test, so that what it leaves in the store can be read. It
    // is also needed before a second open(), which would otherwise build the new editor before the
    // old one is destroyed.
    void close()
    {
        editor_.reset();
        qztest::processEvents();
    }
    // Binary mode keeps the line ends as given. The stream is a temporary that closes at the end
    // of its statement, so the content is on disk before the path is returned.
    std::wstring file(const char* name, const std::string& content)
    {
        const auto path = folder_.path() / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.wstring();
    }
    std::wstring boxText(int box) const { return editor_->scriptBox(box)->GetValue().ToStdWstring(); }

    std::wstring sample = L"AddActiveBox 0 0 10 10\n";
    std::wstring general = L"# general\n";
    std::wstring session;
    // Declared before the store so that it is destroyed after it: wxFileConfig writes pending
    // changes to its file when it is destroyed, and the folder has to exist until then.
    qztest::TempFolder folder_;
    std::unique_ptr<wxFileConfig> store_;
    std::unique_ptr<TestCodeEditor> editor_;
};

// Hands the event straight to the dialog's handlers, with no pointer involved. The call returns
// after the handler has run, including a message box that the handler shows.
void clickButton(wxDialog& dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(click);
}

} // namespace

TEST_F(CodeEditorTest, BuildsTheDialogWithItsBoxesToolsAndGroups)
{
    session = L"# session\n";
    TestCodeEditor& editor = open();
    EXPECT_EQ(editor.GetTitle(), "Script edition");
    EXPECT_EQ(boxText(generalBox), general);
    EXPECT_EQ(boxText(sessionBox), session);
    EXPECT_EQ(boxText(sampleBox), sample);
    EXPECT_EQ(editor.currentBox(), sampleBox);
    // No check has run yet. The editor counts as not valid until validateScripts() or the queued
    // check has passed the scripts, even when their text is good.
    EXPECT_FALSE(editor.isValid());

    struct Tool {
        int id;
        const char* label;
        const char* help;
    };
    const Tool tools[] = {
        {5000, "Load", "Load a new script"},
        {5004, "Save", "Save current script"},
        {5031, "Cut", "Cut selection"},
        {5032, "Copy", "Copy selection"},
        {5033, "Paste", "Paste selection"},
        {5034, "Clear", "Delete selection"},
        {104, "Clear all", "Clear text"},
        {5007, "Undo", "Undo last action"},
        {5008, "Redo", "Redo last action"},
        {203, "Toggle Comment", "Toggle comment on selected lines"},
        {204, "Find and replace", "Find and replace"},
        {202, "Show advanced", "Show advanced commands"},
    };
    for (const auto& t : tools) {
        const wxToolBarToolBase* tool = editor.toolBar()->FindById(t.id);
        ASSERT_NE(tool, nullptr) << t.id;
        EXPECT_EQ(tool->GetLabel(), t.label);
        EXPECT_EQ(tool->GetShortHelp(), t.help);
    }
    EXPECT_TRUE(editor.toolBar()->FindById(202)->CanBeToggled());
    EXPECT_EQ(editor.mainCommandPanels().size(), 1u);
    EXPECT_EQ(editor.advancedCommandPanels().size(), 1u);

    qztest::processEvents();
    // The tool's pressed state is brought up to date by the update events, not by the toggle
    // itself, so they are sent before each reading of the state.
    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(editor.toolBar()->GetToolState(202));
    editor.toggleAdvancedCommands();
    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(editor.toolBar()->GetToolState(202));
    editor.toggleAdvancedCommands();
    EXPECT_TRUE(editor.advancedShown());
}

TEST_F(CodeEditorTest, CommandTabsGetAPairOfGroupsEach)
{
    // Two names give two main and two advanced groups, where an editor opened without names has
    // one of each.
    const std::vector<std::wstring> tabs{L"Notes", L"Rests"};
    TestCodeEditor& editor = open(&tabs);
    EXPECT_EQ(editor.mainCommandPanels().size(), 2u);
    EXPECT_EQ(editor.advancedCommandPanels().size(), 2u);
}

TEST_F(CodeEditorTest, MessagesNameTheirLineAcrossTheThreeBoxes)
{
    session = L"# session\n";
    sample = L"AddActiveBox 0 0 10 10\nBogus 1\n";
    TestCodeEditor& editor = open();
    editor.validateScripts();
    EXPECT_FALSE(editor.isValid());
    const auto& messages = editor.errorList()->messages();
    ASSERT_FALSE(messages.empty());
    // general: 2 lines, session: 2 lines, so the sample's second line is 5.
    EXPECT_EQ(messages[0].line, 5);
    // The list shows one row for each message in the same order, so row 0 belongs to messages[0].
    // The [WRN] prefix is that of level 1.
    wxListCtrl* rows = editor.errorList()->list();
    ASSERT_EQ(rows->GetItemCount(), static_cast<int>(messages.size()));
    EXPECT_EQ(rows->GetItemText(0), L"[WRN] " + messages[0].text);

    // Another box is made current first, so that selecting the row has to switch back to the
    // sample box as well as mark the line.
    editor.makeCurrentBox(generalBox);
    rows->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    qztest::processEvents();
    EXPECT_EQ(editor.currentBox(), sampleBox);
    EXPECT_EQ(editor.scriptBox(sampleBox)->GetStringSelection(), "Bogus 1");

    // With false the caret goes to the message's line without selecting it. The first line has 22
    // characters and a line break, so the second starts at 23, and Bogus 1 is 7 long: the caret
    // ends at 30, behind the word.
    editor.goToMessageLine(false);
    long from = 0;
    long to = 0;
    editor.scriptBox(sampleBox)->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    EXPECT_EQ(editor.scriptBox(sampleBox)->GetInsertionPoint(), 23 + 7);
}

TEST_F(CodeEditorTest, TypingChecksTheScriptsOnceTheQueuedEventsAreDone)
{
    TestCodeEditor& editor = open();
    editor.validateScripts();
    EXPECT_TRUE(editor.isValid());
    // Two changes in a row, with no check asked for by the test: the events they queue bring it
    // about. The text ends up as one unknown command, so one row is expected, with none left over
    // from the unfinished first change.
    editor.scriptBox(sampleBox)->AppendText("Bogus");
    editor.scriptBox(sampleBox)->AppendText(" 1");
    qztest::processEvents();
    EXPECT_FALSE(editor.isValid());
    EXPECT_EQ(editor.errorList()->list()->GetItemCount(), 1);
}

TEST_F(CodeEditorTest, OkWritesTheScriptsAndAsksFirstWhenTheCheckFailed)
{
    TestCodeEditor& editor = open();
    editor.scriptBox(generalBox)->ChangeValue("Bogus\n");
    // The last line has no line break here. The script read back after OK has one, because
    // toText() ends every command with it.
    editor.scriptBox(sampleBox)->ChangeValue("AddActiveBox 1 1 2 2\nAddResDir /r");
    editor.validateScripts();
    ASSERT_FALSE(editor.isValid());

    // No keeps the dialog open; Yes closes it with OK.
    const qztest::RealModalLoops ownLoop;
    // runModal() returns only when the dialog closes, so the clicks are queued beforehand and run
    // inside its loop. The first click is answered No and must leave the loop running, or the
    // second would find no open dialog to close.
    editor.CallAfter([&] {
        wxTEST_DIALOG(clickButton(editor, wxID_OK), wxExpectModal<wxMessageDialog>(wxNO));
        wxTEST_DIALOG(clickButton(editor, wxID_OK), wxExpectModal<wxMessageDialog>(wxYES));
    });
    EXPECT_EQ(editor.runModal(), wxID_OK);
    // Yes accepts the scripts as they are, the unknown command included. The session box was left
    // empty and gives a script of no commands.
    EXPECT_EQ(editor.generalScript().toText(), L"Bogus\n");
    EXPECT_EQ(editor.sampleScript().toText(), L"AddActiveBox 1 1 2 2\nAddResDir /r\n");
    EXPECT_EQ(editor.sessionScript().size(), 0u);
}

TEST_F(CodeEditorTest, CancelLeavesTheScriptsAsTheyWere)
{
    TestCodeEditor& editor = open();
    // The box is changed but the dialog ends with Cancel, so the script handed back is still the
    // one parsed in open().
    editor.scriptBox(sampleBox)->SetValue("StartField x\n");
    const qztest::RealModalLoops ownLoop;
    editor.CallAfter([&] { editor.EndModal(wxID_CANCEL); });
    EXPECT_EQ(editor.runModal(), wxID_CANCEL);
    EXPECT_EQ(editor.sampleScript().toText(), sample);
}

TEST_F(CodeEditorTest, ImportFillsTheCurrentBoxAndTheRecentMenuOnce)
{
    const std::wstring script = file("a.script", "AddResDir x\n");
    TestCodeEditor& editor = open();
    // The sample box is current in a new editor. With the general box chosen instead, the test can
    // tell an import into the current box from one that goes to a fixed box.
    editor.makeCurrentBox(generalBox);
    editor.importScriptFrom(script);
    EXPECT_EQ(boxText(generalBox), L"AddResDir x\n");
    EXPECT_EQ(boxText(sampleBox), sample);
    EXPECT_EQ(getLastOpenedScriptDir(*store_), folder_.path().wstring());
    // The same path a second time loads the file again but must not add a second entry to the
    // menu.
    editor.importScriptFrom(script);
    EXPECT_EQ(editor.recentMenu()->GetMenuItemCount(), 1u);

    // A failed import reports the path, keeps the text, still records the folder.
    const std::wstring missing = (folder_.path() / "sub" / "gone.script").wstring();
    wxTEST_DIALOG(editor.importScriptFrom(missing), wxExpectModal<wxMessageDialog>(wxOK));
    EXPECT_EQ(boxText(generalBox), L"AddResDir x\n");
    EXPECT_EQ(getLastOpenedScriptDir(*store_), (folder_.path() / "sub").wstring());
}

TEST_F(CodeEditorTest, RecentEntryOpensItsOwnPathEvenWithAnAmpersand)
{
    // An ampersand in a menu label marks the shortcut letter. If the path were taken from a label
    // in which it was not doubled, R&D would come back as RD and the file would not be found.
    const std::wstring script = file("R&D.script", "AddResDir rd\n");
    TestCodeEditor& editor = open();
    editor.importScriptFrom(script);
    // Changes the text, so that the check below can only pass if the menu entry loads the file
    // again.
    editor.scriptBox(sampleBox)->SetValue("changed");
    const wxMenuItem* item = editor.recentMenu()->FindItemByPosition(0);
    wxCommandEvent choose(wxEVT_MENU, item->GetId());
    editor.ProcessWindowEvent(choose);
    EXPECT_EQ(boxText(sampleBox), L"AddResDir rd\n");
    // GetItemLabelText() gives the label without its shortcut marks, so it equals the path only
    // when the ampersand was escaped.
    EXPECT_EQ(item->GetItemLabelText(), script);
}

TEST_F(CodeEditorTest, HistoryKeepsFiveAndTheMenuKeepsAllWhileOpen)
{
    TestCodeEditor& editor = open();
    std::vector<std::wstring> paths;
    // Six different files, one more than the stored history holds. The open menu still lists all
    // six.
    for (int i = 0; i < 6; ++i) {
        paths.push_back(file(("s" + std::to_string(i) + ".script").c_str(), "# x\n"));
        editor.importScriptFrom(paths.back());
    }
    EXPECT_EQ(editor.recentMenu()->GetMenuItemCount(), 6u);
    editor.setCommandDirectory(L"AddResource", L"/res/dir");
    close();
    // The newest comes first: file1 is the sixth import, paths[5], and file5 is the second,
    // paths[1]. The oldest, paths[0], has dropped out.
    EXPECT_EQ(store_->Read("/Recognition_Script/file1", ""), paths[5]);
    EXPECT_EQ(store_->Read("/Recognition_Script/file5", ""), paths[1]);
    // The directory set for the AddResource command is kept under the setting for resources, apart
    // from the folder of the scripts.
    EXPECT_EQ(getLastOpenedResDir(*store_), L"/res/dir");

    // The next editor starts with the stored entries.
    TestCodeEditor& again = open();
    EXPECT_EQ(again.recentMenu()->GetMenuItemCount(), 5u);
    // The stored order carries over, so entry 0 of the new menu is again the file imported last.
    EXPECT_EQ(*again.recentItems().pathOf(0), paths[5]);
}

TEST_F(CodeEditorTest, ExportWritesTheCurrentBoxOrReportsTheFailure)
{
    TestCodeEditor& editor = open();
    const std::wstring target = (folder_.path() / "out.script").wstring();
    editor.exportScriptTo(target);
    std::ifstream in((folder_.path() / "out.script"));
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "AddActiveBox 0 0 10 10\n");
    // The folder "no" does not exist, so the file cannot be created. The expected message box
    // answers OK, and the test fails if none appears.
    wxTEST_DIALOG(editor.exportScriptTo((folder_.path() / "no" / "x").wstring()),
                  wxExpectModal<wxMessageDialog>(wxOK));
}

TEST_F(CodeEditorTest, FindBarOpensAndClosesAndAnEmptyReplaceAllEnds)
{
    TestCodeEditor& editor = open();
    editor.toggleFindDialog();
    ASSERT_TRUE(editor.findShown());

    // Sent to the bar itself with the bar's id, as if its button had been used. The same event
    // serves twice, first with an empty search text and then with a real one.
    wxFindDialogEvent replaceAll(wxEVT_FIND_REPLACE_ALL, editor.findBar()->GetId());
    replaceAll.SetFindString("");
    replaceAll.SetReplaceString("x");
    // An empty text can match without moving forward, so a search for it might never finish. Here
    // it ends with a message and the box keeps its text.
    wxTEST_DIALOG(editor.findBar()->ProcessWindowEvent(replaceAll), wxExpectModal<wxMessageDialog>(wxOK));
    EXPECT_EQ(boxText(sampleBox), sample);

    replaceAll.SetFindString("0");
    wxTEST_DIALOG(editor.findBar()->ProcessWindowEvent(replaceAll), wxExpectModal<wxMessageDialog>(wxOK));
    // Matches inside a word count too: both single zeros and the last digit of each 10 are
    // replaced, four in all.
    EXPECT_EQ(boxText(sampleBox), L"AddActiveBox x x 1x 1x\n");

    editor.toggleFindDialog();
    EXPECT_FALSE(editor.findShown());
}

TEST_F(CodeEditorTest, CommandWidgetsWriteIntoTheCurrentBox)
{
    sample = L"";
    TestCodeEditor& editor = open();
    wxPanel* panel = editor.mainCommandPanels().front();
    // The editor takes ownership of the field and returns a reference, which holds as long as the
    // editor lives. The casts below are sound because each field was created as that very type in
    // the same statement.
    auto& end = editor.addCodeField(std::make_unique<CodeField>(editor, panel, 1, L"EndField", L"", true));
    auto& flag = static_cast<BooleanCodeField&>(editor.addCodeField(
        std::make_unique<BooleanCodeField>(editor, panel, 2, L"SetFlag", L"true|false", false)));
    auto& pair = static_cast<MultipleChoiceComboField&>(editor.addCodeField(std::make_unique<MultipleChoiceComboField>(
        editor, panel, 3, L"SetPair", L"a b", std::vector<std::vector<std::wstring>>{{L"x", L"y"}, {L"p", L"q"}})));
    auto& mix = static_cast<AdvancedCodeField&>(
        editor.addCodeField(std::make_unique<AdvancedCodeField>(editor, panel, 4, L"AddMix", L"d n w")));
    mix.addChoice({L"up", L"down"}, L"direction");
    mix.addSpin(9, L"count");
    mix.addLabel(L"gap");
    EXPECT_EQ(end.getCommand(), L"EndField");

    // A command without arguments gets no blank.
    wxHyperlinkEvent click(end.link(), end.link()->GetId(), L"EndField");
    end.link()->ProcessWindowEvent(click);
    EXPECT_EQ(boxText(sampleBox), L"EndField\n");

    wxStyledTextCtrl* box = editor.scriptBox(sampleBox);
    box->SetValue("");
    // Setting a wxCheckBox from code sends no event, so the event is sent by hand. The second
    // round must replace the line of the first: SetFlag true becomes SetFlag false, and the box
    // still holds one command.
    for (const bool state : {true, false}) {
        flag.checkBox()->SetValue(state);
        wxCommandEvent toggled(wxEVT_CHECKBOX, flag.checkBox()->GetId());
        toggled.SetEventObject(flag.checkBox());
        flag.checkBox()->ProcessWindowEvent(toggled);
    }
    EXPECT_EQ(boxText(sampleBox), L"SetFlag false\n");

    box->SetValue("");
    // Only the second choice is changed. The first stays on its opening entry x, so the command
    // reads x q, and the blanks behind the arguments are part of the expected text.
    pair.choices()[1]->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, pair.choices()[1]->GetId());
    chosen.SetEventObject(pair.choices()[1]);
    pair.choices()[1]->ProcessWindowEvent(chosen);
    EXPECT_EQ(boxText(sampleBox), L"SetPair x q  \n");

    // The items stand in the order they were added, so index 1 is the spinner. value() joins them
    // with a blank behind each: up is the first choice's opening entry, 3 the number set here, gap
    // the fixed label.
    std::get<wxSpinCtrl*>(mix.items()[1])->SetValue(3);
    EXPECT_EQ(mix.value(), L"up 3 gap ");
}

TEST_F(CodeEditorTest, CtrlKeysReachTheToolsOnlyWithCtrlAlone)
{
    TestCodeEditor& editor = open();
    wxStyledTextCtrl* box = editor.scriptBox(sampleBox);
    // Control is held in every press and Shift varies. The event goes directly to the box, so
    // neither focus nor a real keyboard matters.
    const auto press = [box](int key, bool shift) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.m_controlDown = true;
        event.m_shiftDown = shift;
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    };
    // Ctrl+Shift+F must do nothing, while Ctrl+F alone opens the bar and closes it again.
    press('F', true);
    EXPECT_FALSE(editor.findShown());
    press('F', false);
    EXPECT_TRUE(editor.findShown());
    press('F', false);
    EXPECT_FALSE(editor.findShown());

    // The comment key works on the line with the caret, so the caret is put into the first line.
    // The mark is a bare # with no blank behind it.
    box->SetInsertionPoint(0);
    press('T', false);
    EXPECT_EQ(boxText(sampleBox), L"#AddActiveBox 0 0 10 10\n");
}

TEST_F(CodeEditorTest, ChoiceLinksShowTheirWordsAsWritten)
{
    TestCodeEditor& editor = open();
    auto& field = static_cast<ChoiceListField&>(editor.addCodeField(std::make_unique<ChoiceListField>(
        editor, editor.mainCommandPanels().front(), 1, L"SetMode", L"m", std::vector<std::wstring>{L"MULTI_LINE_TEXT"})));
    wxGenericHyperlinkCtrl* link = field.links().at(0);
    // The label reads the same however the link draws it, so the width is compared as well to see
    // what appears on screen.
    EXPECT_EQ(link->GetLabel(), "MULTI_LINE_TEXT");
    // Drawn doubled, the marks would need the room of two more of them.
    EXPECT_LT(link->GetBestSize().x, link->GetTextExtent("MULTI__LINE__TEXT").x);
}

TEST_F(CodeEditorTest, ScriptChoosersListFilesWithoutADot)
{
    TestCodeEditor& editor = open();
    // Builds the answer to a file chooser: it notes the filter and cancels, so nothing is loaded
    // or saved. The string is held by reference and must outlive the dialog.
    const auto filterOf = [](std::wstring& seen) {
        return qztest::ExpectDialog<wxFileDialog>([&seen](wxFileDialog& dialog) {
            seen = dialog.GetWildcard().ToStdWstring();
            return wxID_CANCEL;
        });
    };
    std::wstring opened;
    std::wstring saved;
    wxTEST_DIALOG(editor.importScript(), filterOf(opened));
    wxTEST_DIALOG(editor.exportScript(), filterOf(saved));
    // Read as a pattern, *.* asks for a dot in the name, while a plain * matches any name. The
    // filter must therefore end in the plain form.
    for (const std::wstring* filter : {&opened, &saved}) {
        EXPECT_TRUE(filter->ends_with(L"|*")) << *filter;
        EXPECT_EQ(filter->find(L"|*.*"), std::wstring::npos) << *filter;
    }
}

TEST_F(CodeEditorTest, ALongSyntaxIsCutAndToldWholeInItsToolTip)
{
    TestCodeEditor& editor = open();
    std::wstring syntax;
    // Adds up to 230 characters, far more than fit into the 300 pixels a label may take.
    for (int i = 0; i < 12; ++i)
        syntax += L"ALIGNMENT_CHOICE_" + std::to_wstring(i) + L"|";
    auto& field = editor.addCodeField(
        std::make_unique<CodeField>(editor, editor.mainCommandPanels().front(), 1, L"SetLong", syntax, true));
    auto& shortOne = editor.addCodeField(
        std::make_unique<CodeField>(editor, editor.mainCommandPanels().front(), 2, L"SetShort", L"x y", true));
    // The layout follows the commands only after this call, so the sizes are read behind it.
    editor.fitToCommands();
    auto* label = dynamic_cast<wxStaticText*>(qztest::afterLink(field));
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->GetSize().x, 300);
    ASSERT_NE(label->GetToolTip(), nullptr);
    EXPECT_EQ(label->GetToolTipText().ToStdWstring(), syntax);
    EXPECT_LT(editor.GetSize().x, 1200);
    // The boxes keep more than their least width.
    EXPECT_GT(editor.scriptBox(sampleBox)->GetSize().x, 350);
    // A syntax that fits is shown whole and gets no tool tip.
    auto* plain = dynamic_cast<wxStaticText*>(qztest::afterLink(shortOne));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetToolTip(), nullptr);
}
