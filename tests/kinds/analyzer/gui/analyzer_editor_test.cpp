// The kind "Analyzer" as the program reaches it: what its extension hands
// out and answers, its preference page, and its script editor's three tabs
// with the commands each shows.
#include "kinds/analyzer/analyzer_code_editor.h"
#include "kinds/analyzer/analyzer_extension.h"
#include "kinds/analyzer/analyzer_field.h"
#include "kinds/analyzer/analyzer_recognizer.h"
#include "kinds/analyzer/analyzer_tree.h"

#include "settings/settings.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "recognition/engine_support.h"
#include "recognition/extension_registry.h"
#include "recognition/gui/tree_support.h"
#include "recognition/recognition_context.h"
#include "tests/dialogs/script_editor/gui/code_field_driver.h"

#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/treebook.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

using AnalyzerCodeEditorTest = qztest::KindEditorTest;

// The commands whose rows show on the tab.
std::vector<std::wstring> shownCommands(const CodeEditor& editor, std::size_t tab)
{
    std::vector<std::wstring> commands;
    for (const auto& field : editor.codeFields()) {
        // Each tab has a main and an advanced panel at the same index, so a field belongs to the
        // tab if it sits on either of the two.
        const bool onTab = field->panel() == editor.mainCommandPanels()[tab]
                           || field->panel() == editor.advancedCommandPanels()[tab];
        // IsShown tells the link's own state, whatever its parents do, so the rows of a tab that
        // is not in front are counted as well.
        if (onTab && field->link()->IsShown())
            commands.push_back(field->getCommand());
    }
    return commands;
}

bool has(const std::vector<std::wstring>& commands, const std::wstring& command)
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

} // namespace

TEST(AnalyzerExtensionTest, HandsOutTheKindsPartsAndAnswers)
{
    const AnalyzerExtension& kind = analyzerExtension();
    // The parser belongs to a temporary that lives to the end of this statement. The cast pointer
    // is only compared with null and must not be kept.
    EXPECT_NE(dynamic_cast<AnalyzerRecognitionConfigurationParser*>(kind.createConfigurationParser().get()), nullptr);
    RecognitionContext context;
    EXPECT_NE(dynamic_cast<AnalyzerRecognizer*>(kind.createRecognizer(context).get()), nullptr);
    // All answers are compared as one list, so the order here must match the expected one below.
    // Yes are unnamedFlag6, showsNormalizedScores and showsSelectedCandidateIndex.
    const std::vector<bool> answers{kind.unnamedFlag6(),         kind.supportsBoxedFields(),
                                    kind.unnamedFlag8(),         kind.unnamedFlag9(),
                                    kind.showsNormalizedScores(), kind.showsSelectedCandidateIndex(),
                                    kind.showsSpellingDistortionRatio(), kind.unnamedFlag13(),
                                    kind.supportsGuideBoxes(),   kind.supportsGuideLines()};
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, true, true, false, false, false, false}));

    registerAnalyzerExtension();
    // The addresses are compared: the registry must hand out the one shared object, not a copy.
    EXPECT_EQ(ExtensionRegistry::instance().find(L"Analyzer"), &analyzerExtension());

    qztest::ConfiguredEngine engine;
    // The frame is on the heap because wxWidgets deletes windows itself. The tree is its child and
    // goes with it.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "analyzer");
    RecognitionTree* tree = kind.createRecognitionTree(frame, 7);
    EXPECT_NE(dynamic_cast<AnalyzerRecognitionTree*>(tree), nullptr);
    EXPECT_EQ(tree->GetId(), 7);
    // Another kind's result opens nothing, and its item gets no node.
    qztest::PlainResult other(L"text", L"label");
    kind.showResult(frame, other);
    // The one window is the frame above. A window left over from an earlier test would also be
    // counted here, so each test has to clear away its own.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
    tree->clear();
    const wxTreeItemId item = tree->AppendItem(tree->GetRootItem(), "other");
    // The tree is given a result of another class. It has to leave the item as it was, with no
    // children and not expanded, rather than treat the result as its own.
    tree->fillTree(other, item);
    EXPECT_EQ(tree->GetChildrenCount(item), 0u);
    EXPECT_FALSE(tree->IsExpanded(item));
    // Destroy only marks a frame for deletion. Handling the pending events lets it really go
    // before the next test counts or opens windows.
    frame->Destroy();
    qztest::processEvents();
}

TEST(AnalyzerExtensionTest, PreferencesGetOneAnalyzerPageBeneathTheEnginePage)
{
    qztest::ConfiguredEngine engine;
    PreferencesDlg dialog(nullptr, "Quillane Preferences");
    const std::size_t before = dialog.treebook()->GetPageCount();
    // Called twice on purpose: the pages grow by two in all, the engine page and the analyzer
    // page, so the second call must not add another.
    analyzerExtension().addPreferencePages(dialog);
    analyzerExtension().addPreferencePages(dialog);
    ASSERT_EQ(dialog.treebook()->GetPageCount(), before + 2);
    EXPECT_EQ(dialog.treebook()->GetPageText(0), "Dravelin Builder");
    EXPECT_EQ(dialog.treebook()->GetPageText(1), "Dravelin Analyzer");
    // The parent is given as a page index, so 0 is the engine page checked above.
    EXPECT_EQ(dialog.treebook()->GetPageParent(1), 0);
    // The page computed the default program; later tests start without it.
    setComputedDefault("InkscapeExecutable", L"");
}

TEST_F(AnalyzerCodeEditorTest, ThreeTabsWithTheAnalyzersOwnCommandsFirst)
{
    CodeEditor& editor = open(analyzerExtension());
    ASSERT_NE(dynamic_cast<AnalyzerCodeEditor*>(&editor), nullptr);
    EXPECT_NE(dynamic_cast<AnalyzerRecognitionConfigurationParser*>(editor.createConfigurationParser().get()),
              nullptr);
    ASSERT_EQ(editor.mainCommandPanels().size(), 3u);
    // Each line holds the field's position, its panel, the command and its parameters, with
    // whatever else the row shows behind them. A change in the order of the fields therefore fails
    // here too.
    const std::vector<std::string> own{
        "0 main AddActiveBox |x y width height| [-500 -500 10000 10000]",
        "1 main AddResource |name| file",
        "2 main AddResDir |dir| dir at ||",
        "3 main StartField |[id]| shown",
        // The level the recognizer also knows as BEAUTIFICATION_LEVEL is not
        // offered.
        "4 advanced SetAnalyzerProcessingLevel |STROKE_TYPE_LEVEL TEXTLINE_LEVEL RECOGNITION_LEVEL ALL_LEVEL|",
        "5 advanced SetCoordinateResolution |dpi| shown",
    };
    const std::vector<std::string> described = qztest::describeFields(editor);
    // Guards the copy of the first six below, which would otherwise run past the end of a shorter
    // list. Fields after the sixth are not compared.
    ASSERT_GE(described.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(described.begin(), described.begin() + 6), own);

    // Tab 0 is the analyzer's, tab 1 the one for text and tab 2 the one for shapes.
    const std::vector<std::wstring> analyzer = shownCommands(editor, 0);
    EXPECT_TRUE(has(analyzer, L"AddActiveBox"));
    EXPECT_TRUE(has(analyzer, L"StartField"));
    const std::vector<std::wstring> text = shownCommands(editor, 1);
    // AddActiveBox and StartField are shown on the first tab, so they are hidden here for this tab
    // alone and not missing from the editor.
    for (const wchar_t* hidden :
         {L"AddActiveBox", L"AddCharacter", L"AddString", L"AddString2", L"AddStroke", L"EnableOutOfLexicon",
          L"EnableRotatedText", L"EnableTransliteration", L"EnableTagger", L"EndInputUnit",
          L"SetDetectionSensitivity", L"SetGuideBox", L"SetGuideLines", L"SetGlyphDistortion",
          L"SetSpellingDistortion", L"StartField", L"StartInputUnit"})
        EXPECT_FALSE(has(text, hidden)) << hidden;
    // Some of the analyzer's own commands have to appear on the text tab as well.
    // SetCoordinateResolution is described as advanced above, which is why shownCommands looks at
    // both panels.
    for (const wchar_t* shown : {L"AddResource", L"AddResDir", L"SetCoordinateResolution", L"AddWordToLexicon"})
        EXPECT_TRUE(has(text, shown)) << shown;
    const std::vector<std::wstring> shape = shownCommands(editor, 2);
    EXPECT_FALSE(has(shape, L"AddActiveBox"));
    EXPECT_FALSE(has(shape, L"StartField"));
    // Shows that the shape tab has commands of its own; without this an empty tab would satisfy
    // the two checks before it.
    EXPECT_TRUE(has(shape, L"SetRejectDetectionSensitivity"));
}
