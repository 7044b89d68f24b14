// The ink search kind's script editor under Xvfb: its widgets as the kind's
// table lists them, starting at the field's defaults, the lines they write
// and the check of those lines, and the choosers of resources and
// vocabularies.
#include "kinds/inksearch/inksearch_code_editor.h"
#include "kinds/inksearch/inksearch_configuration_parser.h"
#include "kinds/inksearch/inksearch_extension.h"
#include "kinds/inksearch/inksearch_field.h"

#include "tests/dialogs/script_editor/gui/code_field_driver.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Gives the editor tests their resource files. A test that needs them calls searchResources()
// before open(), so the directory is there when the editor is made; the test of the defaults
// leaves it out.
class InkSearchCodeEditorTest : public qztest::KindEditorTest {
protected:
    // The one resource directory, with an index and a vocabulary.
    std::wstring searchResources()
    {
        // The returned path has no slash at its end, so callers add "/index.res" or "/words.res"
        // themselves.
        return resources({{"index.res", R"({"qzres": 1, "type": "inksearch"})"},
                          {"words.res", R"({"qzres": 1, "type": "vocabulary", "words": ["a"]})"}});
    }
};

} // namespace

// Checks the defaults twice: against literal values in the list, and against a fresh
// InkSearchRecognitionField. A default changed in the editor alone or in the field alone therefore
// fails here.
TEST_F(InkSearchCodeEditorTest, TheKindsEditorWithItsThirteenWidgetsAtTheFieldsDefaults)
{
    CodeEditor& editor = open(inkSearchExtension());
    // An ASSERT, because the rest of the test has no meaning with another kind's editor.
    ASSERT_NE(dynamic_cast<InkSearchCodeEditor*>(&editor), nullptr);
    EXPECT_NE(dynamic_cast<InkSearchRecognitionConfigurationParser*>(editor.createConfigurationParser().get()),
              nullptr);
    // Each entry is the widget's place, its group, the command with its syntax, and then the
    // control with its starting value: "spin 0..100 = 30" is a spin control from 0 to 100 that
    // starts at 30. The numbering runs on from the main group into the advanced one.
    const std::vector<std::string> expected{
        "0 main AddActiveBox |x y width height| [-500 -500 10000 10000]",
        "1 main AddResource |name| file",
        "2 main AddResDir |dir| dir at ||",
        "3 main AccentuationSensitivity |true|false| check on",
        "4 main BooleanQuery |query| shown",
        "5 main CaseSensitivity |true|false| check on",
        "6 main InterpretWildcards |true|false| check off",
        "7 main StartField |[id]| shown",
        "8 main StringQuery |string| shown",
        "9 main VocabularyQuery |vocabulary| file",
        "10 advanced SetFindScoreThreshold |from 0 (none) to 100 (maximum)| spin 0..100 = 30",
        "11 advanced SetIndexAccuracyCompromise |from 0 (speed) to 255 (quality)| spin 0..255 = 128",
        "12 advanced SlimIndexing |true|false| check off",
    };
    // The whole list is compared, so a widget added, dropped or moved fails as well as one with
    // another default.
    EXPECT_EQ(qztest::describeFields(editor), expected);

    // What a field holds when its script says nothing.
    const InkSearchRecognitionField field(L"f");
    const auto checked = [&](const wchar_t* command) {
        return qztest::fieldOf<BooleanCodeField>(editor, command).checkBox()->GetValue();
    };
    // The spin control gives an int; the cast makes it unsigned before it is compared with the
    // field's value.
    const auto spun = [&](const wchar_t* command) {
        return static_cast<std::uint32_t>(qztest::fieldOf<SpinCodeField>(editor, command).spin()->GetValue());
    };
    EXPECT_EQ(checked(L"AccentuationSensitivity"), field.accentuationSensitive().value());
    EXPECT_EQ(checked(L"CaseSensitivity"), field.caseSensitive().value());
    EXPECT_EQ(checked(L"InterpretWildcards"), field.interpretWildcards().value());
    EXPECT_EQ(checked(L"SlimIndexing"), field.slimIndexing().value());
    EXPECT_EQ(spun(L"SetFindScoreThreshold"), field.findScoreThreshold().value());
    EXPECT_EQ(spun(L"SetIndexAccuracyCompromise"), field.accuracyCompromise().value());
}

// Follows one script through the editor: each widget adds its line at the cursor, the check reads
// the result, and a second click changes a line already there.
TEST_F(InkSearchCodeEditorTest, WidgetsWriteAFieldTheInkSearchCheckTakes)
{
    searchResources();
    CodeEditor& editor = open(inkSearchExtension());
    wxStyledTextCtrl* box = editor.scriptBox(sampleBox);
    box->SetValue("StartField f\nAddResource index.res\n");
    // Widgets write where the cursor is, so it has to stand after the two lines just set for the
    // new ones to follow them.
    box->SetInsertionPointEnd();
    qztest::click(qztest::fieldOf<ChoiceListField>(editor, L"AddActiveBox").links().at(0));
    // The box starts checked, so one toggle writes "false".
    qztest::toggle(qztest::fieldOf<BooleanCodeField>(editor, L"CaseSensitivity"));
    auto& threshold = qztest::fieldOf<SpinCodeField>(editor, L"SetFindScoreThreshold");
    // 150 is above the control's maximum, so it is held at 100, and 100 is also what the script
    // line gets.
    qztest::turn(threshold, 150);
    EXPECT_EQ(threshold.spin()->GetValue(), 100);
    qztest::turn(qztest::fieldOf<SpinCodeField>(editor, L"SetIndexAccuracyCompromise"), 255);
    // The link writes only the word and a blank, leaving the query itself to be typed.
    qztest::click(qztest::fieldOf(editor, L"StringQuery").link());
    const std::wstring written = sampleText();
    // The lines stand in the order of the clicks, not in the order of the widgets, and each one a
    // widget wrote ends in a blank.
    EXPECT_EQ(written, L"StartField f\nAddResource index.res\nAddActiveBox -500 -500 10000 10000 \n"
                       L"CaseSensitivity false \nSetFindScoreThreshold 100 \nSetIndexAccuracyCompromise 255 \n"
                       L"StringQuery \n");
    // The user types the query after the word.
    box->SetValue(written.substr(0, written.size() - 1) + L"café\n");
    EXPECT_EQ(messages(), std::vector<std::wstring>{});

    // A check box clicked again rewrites its own line.
    box->SetInsertionPoint(box->XYToPosition(0, 3));
    qztest::toggle(qztest::fieldOf<BooleanCodeField>(editor, L"CaseSensitivity"));
    // The rewritten line has no blank at its end, unlike the inserted one.
    EXPECT_EQ(box->GetLineText(3), "CaseSensitivity true");
    // The query word alone is refused by the check with its syntax.
    box->SetValue("StartField f\nAddResource index.res\nAddActiveBox 0 0 10 10\n");
    box->SetInsertionPointEnd();
    qztest::click(qztest::fieldOf(editor, L"BooleanQuery").link());
    EXPECT_TRUE(sampleText().ends_with(L"10 10\nBooleanQuery \n"));
    const std::vector<std::wstring> found = messages();
    // Looks for this one message among those found, so other messages about the same script don't
    // matter.
    EXPECT_NE(std::find(found.begin(), found.end(), L"Syntax is: BooleanQuery query"), found.end());
}

TEST_F(InkSearchCodeEditorTest, ChosenFilesAreRelativeInsideAResourceDirectoryOnly)
{
    // This file lies outside the directory searchResources() makes, so no relative name could
    // stand for it.
    const std::wstring outside = settings.folder().write("elsewhere.res", "{}");
    const std::wstring directory = searchResources();
    CodeEditor& editor = open(inkSearchExtension());
    // The directory chooser starts in the resource directory, here with a slash at its end.
    EXPECT_EQ(qztest::fieldOf<DirChooserField>(editor, L"AddResDir").initialDirectory(), directory + L"/");
    editor.scriptBox(sampleBox)->SetValue("StartField f\nAddActiveBox 0 0 10 10\n");
    editor.scriptBox(sampleBox)->SetInsertionPointEnd();
    // The full path is chosen, but only "index.res" is to be written, since the file lies in the
    // resource directory.
    choose(L"AddResource", directory + L"/index.res");
    // The chooser puts the cursor back where it was.
    editor.scriptBox(sampleBox)->SetInsertionPointEnd();
    choose(L"VocabularyQuery", directory + L"/words.res");
    EXPECT_EQ(sampleText(), L"StartField f\nAddActiveBox 0 0 10 10\nAddResource index.res \nVocabularyQuery words.res \n");
    // The check finds the vocabulary where the editor wrote it.
    EXPECT_EQ(messages(), std::vector<std::wstring>{});

    // Emptied so that the text compared below is the one line the chooser writes.
    editor.scriptBox(sampleBox)->SetValue("");
    choose(L"VocabularyQuery", outside);
    // Outside the resource directory the full path is kept.
    EXPECT_EQ(sampleText(), L"VocabularyQuery " + outside + L" \n");
}
