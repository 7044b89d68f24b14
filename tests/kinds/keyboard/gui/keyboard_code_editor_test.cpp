// The keyboard kind's script editor under Xvfb: its three tabs, the keyboard
// tab's widgets, the text widgets it hides, and the layout chooser writing a
// whole layout into the script as lines the kind's check reads.
#include "kinds/keyboard/keyboard_code_editor.h"
#include "kinds/keyboard/keyboard_code_fields.h"

#include "settings/config_store.h"
#include "dialogs/script_editor/view_code_error_ctrl.h"
#include "temp_folder.h"
#include "toolkit_tests.h"

#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;

namespace {

// Holds an editor with three empty scripts and a settings store of its own. Tests reach the
// widgets by command name through field(), act on them as a user would, and read the outcome from
// the sample box or from the live check.
class KeyboardCodeEditorTest : public ::testing::Test {
protected:
    // The store is filled and installed before the editor is built, so settings read during
    // construction already come from the test.
    KeyboardCodeEditorTest()
    {
        // A local file in the test's folder backs the store, which keeps the user's own settings
        // out of the test.
        store_ = std::make_unique<wxFileConfig>(wxString(), wxString(), (folder_.path() / "q.cfg").wstring(),
                                                wxString(), wxCONFIG_USE_LOCAL_FILE);
        // No resource directory exists.
        store_->Write("ResourceDirectories", wxString((folder_.path() / "none").wstring()));
        // Passes a plain pointer; store_ remains the owner, so the destructor has to withdraw it
        // before the store goes away.
        setSettingsStore(store_.get());
        editor_.reset(makeKeyboardCodeEditor(nullptr, Script(), Script(), Script(), L"/app"));
    }
    // Undoes the constructor in reverse: the editor goes while the store is still installed,
    // pending window events are then worked off, and the store is withdrawn last. The members are
    // destroyed after this body, so the store outlives its registration.
    ~KeyboardCodeEditorTest() override
    {
        editor_.reset();
        qztest::processEvents();
        setSettingsStore(nullptr);
    }

    // Returns the first widget with the command. The keyboard tab's eight come first in the list,
    // so for a command that the text tab has too, such as AddActiveBox, this finds the keyboard's
    // widget and not the hidden one.
    CodeField& field(const std::wstring& command) const
    {
        for (const auto& f : editor_->codeFields())
            if (f->getCommand() == command)
                return *f;
        // A reference can't stand for "not found", so an unknown command ends the test with an
        // exception.
        throw std::runtime_error("no widget");
    }
    wxStyledTextCtrl* sample() const { return editor_->scriptBox(sampleBox); }
    // Chooses the layout at the index as the user does.
    void chooseLayout(int index) const
    {
        wxChoice* choice = static_cast<KeyboardLayoutField&>(field(L"AddKeyboardLayout")).choice();
        // SetSelection() changes the control without sending an event, so the event that a user's
        // choice would cause is built by hand below. Without it the layout would not be written.
        choice->SetSelection(index);
        wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
        chosen.SetEventObject(choice);
        chosen.SetInt(index);
        // Handles the event before returning, so callers can read the script box right after
        // chooseLayout().
        choice->ProcessWindowEvent(chosen);
    }
    // The messages of the editor's live check, one text each.
    std::vector<std::wstring> messages() const
    {
        // Runs the check now, so the list read below matches the present scripts.
        editor_->validateScripts();
        std::vector<std::wstring> texts;
        for (const auto& message : editor_->errorList()->messages())
            texts.push_back(message.text);
        return texts;
    }

    // Declared first so that it is destroyed last: wxFileConfig writes unsaved changes when it is
    // destroyed, and its file is in this folder.
    qztest::TempFolder folder_;
    std::unique_ptr<wxFileConfig> store_;
    std::unique_ptr<KeyboardCodeEditor> editor_;
};

// Tries the casts from the top and names the first that fits. A field of none of the four types
// counts as "line".
std::string widgetKind(const CodeField& f)
{
    if (dynamic_cast<const KeyboardLayoutField*>(&f))
        return "layout";
    if (dynamic_cast<const ChoiceListField*>(&f))
        return "list";
    if (dynamic_cast<const FileChooserField*>(&f))
        return "file";
    if (dynamic_cast<const DirChooserField*>(&f))
        return "dir";
    return "line";
}

} // namespace

TEST_F(KeyboardCodeEditorTest, TheKeyboardTabComesFirstWithItsEightWidgets)
{
    // The notebook is two levels above a tab's command panel. The cast gives null if that nesting
    // changes, and the assertion after it stops the test before the pointer is used.
    auto* notebook = dynamic_cast<wxNotebook*>(editor_->mainCommandPanels()[0]->GetParent()->GetParent());
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetPageText(0), "Keyboard");
    EXPECT_EQ(notebook->GetPageText(1), "Text");
    EXPECT_EQ(notebook->GetPageText(2), "Prediction");

    struct Row {
        const wchar_t* command;
        const char* widget;
        const wchar_t* syntax;
    };
    // In the order of the widgets, since row k is compared with field k.
    const Row rows[] = {
        {L"AddActiveBox", "list", L"x y width height"},
        {L"AddCharacter", "line", L"x y width height character proba [alt_char proba_alt_char...]"},
        {L"AddKey", "line", L"x y width height flags character proba [alt_char proba_alt_char...]"},
        {L"AddKeyboardLayout", "layout", L"name"},
        {L"AddResource", "file", L"name"},
        {L"AddString", "line", L"string"},
        {L"AddResDir", "dir", L"dir"},
        {L"StartField", "line", L"[id]"},
    };
    const auto& fields = editor_->codeFields();
    // 43 widgets in one list: 8 for the keyboard, 32 for text, 3 for prediction. An assertion,
    // because the loop indexes the first eight.
    ASSERT_EQ(fields.size(), 8u + 32u + 3u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(rows[k].command);
        const CodeField& f = *fields[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.getCommand(), rows[k].command);
        EXPECT_EQ(f.syntax(), rows[k].syntax);
        // Link ids follow the position in the whole list, starting at 0 for AddActiveBox.
        EXPECT_EQ(f.link()->GetId(), k);
        EXPECT_EQ(widgetKind(f), rows[k].widget);
        EXPECT_EQ(f.panel(), editor_->mainCommandPanels()[0]);
        EXPECT_TRUE(f.link()->IsShown());
    }
    // The keyboard tab has no advanced commands, the prediction tab no main
    // ones.
    EXPECT_TRUE(editor_->advancedCommandPanels()[0]->GetSizer()->GetChildren().empty());
    EXPECT_TRUE(editor_->mainCommandPanels()[2]->GetSizer()->GetChildren().empty());
    ASSERT_EQ(editor_->textCodeFields().size(), 32u);
    ASSERT_EQ(editor_->predictionCodeFields().size(), 3u);
    for (const CodeField* f : editor_->predictionCodeFields())
        EXPECT_EQ(f->panel(), editor_->advancedCommandPanels()[2]);
}

TEST_F(KeyboardCodeEditorTest, TheTextTabHidesWhatTheKeyboardTabReplacesOrAKeyboardDoesNotUse)
{
    const std::vector<std::wstring> hidden{
        L"AddActiveBox", L"AddCharacter", L"AddResDir", L"AddResource", L"AddString", L"AddString2",
        L"AddStroke", L"EnableRotatedText", L"EnableTagger", L"EndInputUnit", L"SetDetectionSensitivity",
        L"SetGuideBox", L"SetGuideLines", L"SetGlyphDistortion", L"SetSpellingDistortion", L"StartField",
        L"StartInputUnit"};
    std::vector<std::wstring> shown;
    // Walks the widgets and not the names, so a listed name without a widget goes unnoticed here
    // and shows in the count after the loop.
    for (const CodeField* f : editor_->textCodeFields()) {
        const bool isHidden = std::find(hidden.begin(), hidden.end(), f->getCommand()) != hidden.end();
        EXPECT_EQ(f->link()->IsShown(), !isHidden) << f->getCommand();
        EXPECT_TRUE(f->panel() == editor_->mainCommandPanels()[1] || f->panel() == editor_->advancedCommandPanels()[1]);
        if (!isHidden)
            shown.push_back(f->getCommand());
    }
    EXPECT_EQ(shown.size(), 32u - 16u);  // the text kind has no "EndInputUnit" widget
    for (const CodeField* f : editor_->predictionCodeFields())
        EXPECT_TRUE(f->link()->IsShown());
}

// Chooses two layouts one after the other, to cover a cursor behind a command and a cursor on an
// empty line.
TEST_F(KeyboardCodeEditorTest, ChoosingALayoutWritesItsKeysAsLinesOfTheirOwn)
{
    wxChoice* choice = static_cast<KeyboardLayoutField&>(field(L"AddKeyboardLayout")).choice();
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetString(0), "en_US");
    EXPECT_EQ(choice->GetString(1), "fr_FR");
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);

    // Makes the sample box the one that the layout chooser writes to; this has to come before the
    // choice.
    editor_->makeCurrentBox(sampleBox);
    // The cursor at the end of a line that holds a command: the keys start
    // on the next line, the first one whole.
    const std::wstring start = L"StartField f\nAddActiveBox 0 500 800 400";
    sample()->SetValue(start);
    sample()->SetInsertionPointEnd();
    chooseLayout(0);
    const std::wstring text = sample()->GetValue().ToStdWstring();
    // The 28 characters are the line break that ends the cursor's line plus the whole first key
    // line with its own break.
    EXPECT_EQ(text.substr(0, start.size() + 28), start + L"\nAddKey 624 563 60 60 0 0 0\n");
    // One break was in the text already, one was added after the active box, and each of the 39
    // keys ends with its own: 41.
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 2 + 39);
    // Read by AddKey's syntax: a key at x 539, y 843, 60 wide and 60 high, flags 0, character ".",
    // probability 0. The closing break leaves an empty line for what follows.
    EXPECT_TRUE(text.ends_with(L"AddKey 539 843 60 60 0 . 0\n"));

    // The kind's check reads every key; only the missing resource is left.
    EXPECT_EQ(messages(), std::vector<std::wstring>{L"No resources attached to field f"});

    // On the empty line after them, the next layout follows.
    sample()->SetInsertionPointEnd();
    chooseLayout(1);
    const std::wstring both = sample()->GetValue().ToStdWstring();
    // The second layout adds its 42 breaks and no other, 83 in all: on an empty line no break is
    // put in front of the first key.
    EXPECT_EQ(std::count(both.begin(), both.end(), L'\n'), 2 + 39 + 42);
    EXPECT_TRUE(both.ends_with(L"AddKey 478 843 60 60 0 . 0\n"));
}
