// The text kind's script editor under Xvfb: its two tabs and the 35 command
// widgets in their groups, and what some of them write into the script.
#include "kinds/text/text_code_editor.h"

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
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Builds the text kind's script editor with empty scripts and checks the order, ids, groups and
// syntax of its command widgets, the ranges of its spin controls, and the lines two widgets write
// into the sample script. The constructor installs a settings store before it creates the editor,
// and the destructor takes them down in reverse. Tests find a widget through field(), cast it to
// its concrete type and send events straight to its controls. sampleText() then reads back what
// those events wrote.
class TextCodeEditorTest : public ::testing::Test {
protected:
    TextCodeEditorTest()
    {
        // A local file in the temporary folder keeps the user's own configuration out of the test.
        store_ = std::make_unique<wxFileConfig>(wxString(), wxString(), (folder_.path() / "q.cfg").wstring(),
                                                wxString(), wxCONFIG_USE_LOCAL_FILE);
        // No resource directory exists.
        store_->Write("ResourceDirectories", wxString((folder_.path() / "none").wstring()));
        // Set before the editor is built, so that settings read during its construction come from
        // this store.
        setSettingsStore(store_.get());
        editor_ = std::make_unique<TextCodeEditor>(nullptr, Script(), Script(), Script(), L"/app");
    }
    ~TextCodeEditorTest() override
    {
        // The editor goes while the store is still set, and the events its end leaves behind are
        // handled before the settings lose the store. The store itself is destroyed later, with
        // the members.
        editor_.reset();
        qztest::processEvents();
        setSettingsStore(nullptr);
    }

    CodeField& field(const std::wstring& command, std::size_t nth = 0) const
    {
        // nth counts from 0 and goes down only on a widget whose command matches, because && stops
        // at the first false part. With nth = 1 the first match lowers it to 0 and the second
        // match is returned.
        for (const auto& f : editor_->codeFields())
            if (f->getCommand() == command && nth-- == 0)
                return *f;
        throw std::runtime_error("no widget");
    }
    std::wstring sampleText() const { return editor_->scriptBox(sampleBox)->GetValue().ToStdWstring(); }

    qztest::TempFolder folder_;
    std::unique_ptr<wxFileConfig> store_;
    std::unique_ptr<TextCodeEditor> editor_;
};

struct Row {
    // Ids start again at 0 on the second tab, so an id alone does not name a widget.
    int id;
    const wchar_t* command;
    // Also the index into the editor's lists of main and advanced panels.
    int tab;        // 0 "Text", 1 "Prediction"
    bool main;      // the "Main commands" group
    const char* widget;
};

std::string widgetKind(const CodeField& f)
{
    // The casts are tried in turn and the first that fits decides, so a type derived from another
    // one listed here must stand before it. "line" is the answer for a field that fits none of
    // them.
    if (dynamic_cast<const SetDetectionSensitivityField*>(&f))
        return "sensitivity";
    if (dynamic_cast<const ChoiceListField*>(&f))
        return "list";
    if (dynamic_cast<const SpinCodeField*>(&f))
        return "spin";
    if (dynamic_cast<const FileChooserField*>(&f))
        return "file";
    if (dynamic_cast<const DirChooserField*>(&f))
        return "dir";
    return "line";
}

} // namespace

TEST_F(TextCodeEditorTest, BuildsBothTabsWithTheirWidgetsInOrder)
{
    // The position in this table is the position in codeFields(): the first tab's main group, then
    // its other commands, then the second tab.
    const std::vector<Row> rows{
        {0, L"AddActiveBox", 0, true, "list"},
        {1, L"AddResource", 0, true, "file"},
        {2, L"AddResDir", 0, true, "dir"},
        {3, L"SetGuideBox", 0, true, "line"},
        {4, L"SetGuideLines", 0, true, "line"},
        {5, L"StartField", 0, true, "line"},
        {6, L"StartInputUnit", 0, true, "list"},
        {7, L"AddCharacter", 0, false, "line"},
        {8, L"AddSequence", 0, false, "line"},
        {9, L"AddString", 0, false, "line"},
        {10, L"AddString2", 0, false, "line"},
        {11, L"AddStroke", 0, false, "line"},
        {12, L"AddWordToLexicon", 0, false, "line"},
        {13, L"DiscardAccentuationVariations", 0, false, "line"},
        {14, L"DiscardCaseVariations", 0, false, "line"},
        {15, L"DisableLineBreaksInLabel", 0, false, "line"},
        {16, L"EnablePartialResult", 0, false, "line"},
        {17, L"EnableLineBreaksInLabel", 0, false, "line"},
        {18, L"EnableOutOfLexicon", 0, false, "line"},
        {19, L"EnableRotatedText", 0, false, "line"},
        {20, L"EnableTransliteration", 0, false, "line"},
        {21, L"EnableTagger", 0, false, "line"},
        {22, L"SetCoordinateResolution", 0, false, "line"},
        {23, L"SetGlyphDistortion", 0, false, "spin"},
        {24, L"SetOverrideAccentuationScheme", 0, false, "list"},
        {25, L"SetOverrideCasingScheme", 0, false, "list"},
        {26, L"SetSpeedQualityCompromise", 0, false, "spin"},
        {27, L"SetSpellingDistortion", 0, false, "spin"},
        {28, L"SetCharListSize", 0, false, "spin"},
        {29, L"SetWordListSize", 0, false, "spin"},
        {30, L"SetTextListSize", 0, false, "spin"},
        {31, L"SetDetectionSensitivity", 0, false, "sensitivity"},
        {0, L"EnablePredictor", 1, false, "line"},
        {1, L"SetWordCompletionListSize", 1, false, "spin"},
        {2, L"SetWordPredictionListSize", 1, false, "spin"},
    };
    const auto& fields = editor_->codeFields();
    // The loop indexes both lists with k, so different sizes must end the test here.
    ASSERT_EQ(fields.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].command);
        const CodeField& f = *fields[k];
        EXPECT_EQ(f.getCommand(), rows[k].command);
        EXPECT_EQ(f.link()->GetId(), rows[k].id);
        EXPECT_EQ(widgetKind(f), rows[k].widget);
        // SetWordCompletionListSize, for example, has tab 1 and is not a main command, so its
        // panel must be advancedCommandPanels()[1].
        const auto& groups = rows[k].main ? editor_->mainCommandPanels() : editor_->advancedCommandPanels();
        EXPECT_EQ(f.panel(), groups.at(static_cast<std::size_t>(rows[k].tab)));
    }
    // For a list widget the syntax is its choices separated by blanks. For a plain line it names
    // the parameters, with optional ones in nested brackets.
    EXPECT_EQ(field(L"StartInputUnit").syntax(), L"CHAR GROUP MULTI_LINE_TEXT SINGLE_LINE_TEXT WORD");
    EXPECT_EQ(field(L"SetOverrideCasingScheme").syntax(), L"LEGACY_CASE STRICT_CASE LAX_CASE");
    EXPECT_EQ(field(L"SetGuideLines").syntax(), L"count firstBaseline gap [toMid [toAsc toDesc]]");

    // A group panel lies in a page and the page in the notebook, hence two steps up. Another layer
    // of windows between them would make the cast null and stop the test.
    auto* notebook = dynamic_cast<wxNotebook*>(editor_->mainCommandPanels()[0]->GetParent()->GetParent());
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), "Text");
    EXPECT_EQ(notebook->GetPageText(1), "Prediction");
    // The prediction tab's main group stays empty.
    EXPECT_TRUE(editor_->mainCommandPanels()[1]->GetSizer()->GetChildren().empty());
}

TEST_F(TextCodeEditorTest, SpinsKeepTheirRanges)
{
    struct Range {
        const wchar_t* command;
        int min, max, initial;
    };
    // The compromise cannot reach 0 whatever its syntax says; the prediction
    // lists can be 0, the recognition lists cannot.
    for (const Range& r : {Range{L"SetGlyphDistortion", 0, 255, 50}, Range{L"SetSpeedQualityCompromise", 1, 255, 221},
                           Range{L"SetSpellingDistortion", 0, 255, 50}, Range{L"SetCharListSize", 1, 20, 2},
                           Range{L"SetWordListSize", 1, 20, 2}, Range{L"SetTextListSize", 1, 20, 2},
                           Range{L"SetWordCompletionListSize", 0, 20, 2},
                           Range{L"SetWordPredictionListSize", 0, 20, 2}}) {
        SCOPED_TRACE(r.command);
        // This cast is not checked at run time. It relies on these eight commands having spin
        // widgets, as the table in the test above requires.
        const wxSpinCtrl* spin = static_cast<SpinCodeField&>(field(r.command)).spin();
        EXPECT_EQ(spin->GetMin(), r.min);
        EXPECT_EQ(spin->GetMax(), r.max);
        EXPECT_EQ(spin->GetValue(), r.initial);
    }
}

TEST_F(TextCodeEditorTest, WidgetsWriteTheirCommandLines)
{
    // The widgets write into the current box, so it has to be the one that sampleText() reads.
    editor_->makeCurrentBox(sampleBox);
    auto& box = static_cast<ChoiceListField&>(field(L"AddActiveBox"));
    ASSERT_EQ(box.links().size(), 1u);
    wxHyperlinkEvent click(box.links()[0], box.links()[0]->GetId(), L"");
    // The event is handled before this call returns, so the script can be read right after it.
    box.links()[0]->ProcessWindowEvent(click);
    // The written line ends in a blank and a line break, after the last value too.
    EXPECT_EQ(sampleText(), L"AddActiveBox -500 -500 10000 10000 \n");

    // A tag type alone: the check refuses the line until a weight follows.
    editor_->scriptBox(sampleBox)->SetValue("");
    auto& sensitivity = static_cast<SetDetectionSensitivityField&>(field(L"SetDetectionSensitivity"));
    wxChoice* choice = sensitivity.choice();
    // The count with the first and last entry pins down the list without repeating all of it.
    ASSERT_EQ(choice->GetCount(), 13u);
    EXPECT_EQ(choice->GetString(0), "TEXT_LINE");
    EXPECT_EQ(choice->GetString(12), "TEXT_COLUMN");
    // Selecting from code sends no event in wxWidgets, so the choice event is built and sent by
    // hand below.
    choice->SetStringSelection("SCRATCH_OUT");
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    choice->ProcessWindowEvent(chosen);
    // The blank waits for the weight.
    EXPECT_EQ(sampleText(), L"SetDetectionSensitivity SCRATCH_OUT \n");
    editor_->validateScripts();
    EXPECT_FALSE(editor_->isValid());
    // Stops the test before element 0 of an empty list would be read.
    ASSERT_FALSE(editor_->errorList()->messages().empty());
    EXPECT_NE(editor_->errorList()->messages()[0].text.find(L"Syntax is: SetDetectionSensitivity type weight"),
              std::wstring::npos);

    // The same line with a weight of 0.5 replaces the incomplete one, and a new validation must
    // drop the earlier error.
    editor_->scriptBox(sampleBox)->SetValue("SetDetectionSensitivity SCRATCH_OUT 0.5\n");
    editor_->validateScripts();
    EXPECT_TRUE(editor_->isValid());
}
