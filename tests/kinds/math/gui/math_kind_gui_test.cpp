// The kind "Math" in windows: what its extension hands out and answers, its
// preference page, script editor and viewer, and a sample recognized through
// the substitute whose tree, ink ranges and rendered image are shown.
#include "kinds/math/math_code_editor.h"
#include "kinds/math/math_configuration_parser.h"
#include "kinds/math/math_extension.h"
#include "kinds/math/math_recognizer.h"
#include "kinds/math/math_result.h"
#include "kinds/math/math_result_viewer.h"
#include "kinds/math/math_tree.h"

#include "app/gui/page_painter.h"
#include "settings/settings.h"
#include "dialogs/preferences/field_editors.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "dialogs/script_editor/code_fields.h"
#include "document/script.h"
#include "document/utf8_text.h"
#include "recognition/engine_support.h"
#include "recognition/extension_registry.h"
#include "recognition/gui/tree_support.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"

#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::itemAt;
using qztest::text;

TEST(MathKindGui, TheExtensionHandsOutTheKindsPartsAndAnswers)
{
    const MathExtension& kind = mathExtension();
    // The parser is a temporary that lives until the end of this statement, which is long enough
    // to look at its type.
    EXPECT_NE(dynamic_cast<MathRecognitionConfigurationParser*>(kind.createConfigurationParser().get()), nullptr);
    RecognitionContext context;
    EXPECT_NE(dynamic_cast<MathRecognizer*>(kind.createRecognizer(context).get()), nullptr);
    // The answers are compared as one list, so their order here must match the expected values
    // below: the fifth and sixth, for normalized scores and the selected candidate index, are
    // true.
    const std::vector<bool> answers{kind.unnamedFlag6(),         kind.supportsBoxedFields(),
                                    kind.unnamedFlag8(),         kind.unnamedFlag9(),
                                    kind.showsNormalizedScores(), kind.showsSelectedCandidateIndex(),
                                    kind.showsSpellingDistortionRatio(), kind.unnamedFlag13(),
                                    kind.supportsGuideBoxes(),   kind.supportsGuideLines()};
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, true, true, false, true, false, false}));
    registerMathExtension();
    // The registry must return the very object that mathExtension() gives, not merely one of the
    // same type.
    EXPECT_EQ(ExtensionRegistry::instance().find(L"Math"), &mathExtension());

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "math");
    RecognitionTree* tree = kind.createRecognitionTree(frame, 9);
    EXPECT_NE(dynamic_cast<MathRecognitionTree*>(tree), nullptr);
    EXPECT_EQ(tree->GetId(), 9);
    // Another kind's result opens nothing.
    qztest::PlainResult other(L"text", L"label");
    kind.showResult(frame, other);
    // The frame made above is the one top-level window, so a count of 1 proves that no viewer was
    // opened. A window left behind by an earlier test would upset this count.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
    // wx puts off deleting a frame after Destroy, and handling the pending events lets the
    // deletion happen before the next test starts.
    frame->Destroy();
    qztest::processEvents();
}

TEST(MathKindGui, ThePreferencePageComesOnceUnderTheEnginePageAndStoresTheFiveKeys)
{
    // Declared before the store, so the folder is removed after the store that keeps its file
    // there has been destroyed.
    const qztest::TempFolder temp;
    ConfigStore store(wxString::FromUTF8((temp.path() / "q.cfg").string()));
    // The settings keep a pointer to this local store. It has to be set back to null at the end of
    // the test, before the store goes out of scope.
    setSettingsStore(&store);
    {
        PreferencesDlg dialog(nullptr, "Quillane Preferences");
        mathExtension().addPreferencePages(dialog);
        // The second call is deliberate: the page must still be found just once in the loop below.
        mathExtension().addPreferencePages(dialog);
        wxTreebook* book = dialog.treebook();
        ASSERT_GE(book->GetPageCount(), 2u);
        EXPECT_EQ(book->GetPageText(0), "Dravelin Builder");
        EXPECT_EQ(book->GetSelection(), 0);
        int found = 0;
        PreferencePage* math = nullptr;
        for (std::size_t k = 0; k < book->GetPageCount(); ++k)
            if (book->GetPageText(k) == "Dravelin Math") {
                ++found;
                math = dialog.page(k);
                EXPECT_EQ(book->GetPageParent(k), 0);
            }
        // Stops the test unless the page was found, because math is null in that case and is used
        // right after.
        ASSERT_EQ(found, 1);
        // Keys and labels are gathered in the order of the editors, so the comparisons fix the
        // order of the fields on the page as well as their names.
        std::vector<std::wstring> keys;
        std::vector<std::wstring> labels;
        for (FieldEditor* editor : math->editors()) {
            keys.push_back(editor->getKey());
            labels.push_back(editor->getLabelText());
        }
        EXPECT_EQ(keys, (std::vector<std::wstring>{L"LaTeXRendering", L"HideLaTeXExecution", L"LaTeXExecutable",
                                                   L"DvipngExecutable", L"LaTeXTemporaryDirectory"}));
        EXPECT_EQ(labels, (std::vector<std::wstring>{L"Render LaTeX math result as image",
                                                     L"Hide LaTeX execution windows", L"LaTeX executable path",
                                                     L"Dvipng executable path", L"LaTeX temporary directory"}));
        // Building the page computed the program defaults from PATH.
        EXPECT_EQ(getLaTeXExecutable(), L"/usr/bin/latex");
        // These two paths depend on the machine: the search has to find both programs in /usr/bin.
        EXPECT_EQ(getDvipngExecutable(), L"/usr/bin/dvipng");
        EXPECT_TRUE(math->apply());
    }
    // The dialog is gone by now, so the entries are looked up in the store itself and not in the
    // page's fields.
    for (const char* key :
         {"LaTeXRendering", "HideLaTeXExecution", "LaTeXExecutable", "DvipngExecutable", "LaTeXTemporaryDirectory"})
        EXPECT_TRUE(store.HasEntry(key)) << key;
    EXPECT_EQ(store.Read("LaTeXExecutable", ""), "/usr/bin/latex");
    setSettingsStore(nullptr);
}

TEST(MathKindGui, TheEditorOffersTheSevenMathCommands)
{
    std::unique_ptr<CodeEditor> editor(
        mathExtension().createCodeEditor(nullptr, Script(), Script(), Script(), L"/opt/quillane/"));
    ASSERT_NE(dynamic_cast<MathCodeEditor*>(editor.get()), nullptr);
    EXPECT_NE(dynamic_cast<MathRecognitionConfigurationParser*>(editor->createConfigurationParser().get()), nullptr);
    const auto& fields = editor->codeFields();
    std::vector<std::wstring> commands;
    // Command and syntax are joined into one text, so that a single comparison covers the names,
    // the arguments and the order of the fields.
    for (const auto& field : fields)
        commands.push_back(field->getCommand() + L" | " + field->syntax());
    EXPECT_EQ(commands, (std::vector<std::wstring>{
                            L"AddActiveBox | x y width height", L"AddResource | name", L"AddResDir | dir",
                            L"StartField | [id]",
                            L"AddCharacter | x y width height character proba [alt_char proba_alt_char...]",
                            L"SetScratchOutDetectionSensitivity | x where x between 0 and 100",
                            L"SetUserMathNodeLimit | from 0 to 65535"}));
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // The id of a field's link is its index in the list, so moving a field changes its id too.
        EXPECT_EQ(fields[k]->link()->GetId(), static_cast<int>(k));
        // The first four fields, 0 to 3, belong to the main panel and the remaining three to the
        // advanced one.
        EXPECT_EQ(fields[k]->panel(), k < 4 ? editor->mainCommandPanels().front() : editor->advancedCommandPanels().front());
    }
    // The indexes 5 and 6 rely on the order checked above; the casts turn a moved field into a
    // failed assertion instead of a wrong read.
    auto* sensitivity = dynamic_cast<SpinCodeField*>(fields[5].get());
    auto* limit = dynamic_cast<SpinCodeField*>(fields[6].get());
    ASSERT_TRUE(sensitivity && limit);
    EXPECT_EQ(sensitivity->spin()->GetValue(), 50);
    EXPECT_EQ(sensitivity->spin()->GetMax(), 100);
    EXPECT_EQ(limit->spin()->GetValue(), 1024);
    // 70000 lies above the upper limit, so the control must bring it down to 65535.
    limit->spin()->SetValue(70000);
    EXPECT_EQ(limit->spin()->GetValue(), 65535);
    editor->Destroy();
    // Destroy leaves the deletion to wx, so the pointer has to give up the window or it would be
    // deleted twice. Until this point the pointer cleans up if an assertion ends the test early.
    editor.release();
    qztest::processEvents();
}

TEST(MathKindGui, TheViewerShowsTheLaTeXAndMathMLTexts)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    // The second round has an empty LaTeX text and must still show both pages, with LaTeX
    // selected.
    for (const std::wstring& latex : {std::wstring(L"\\frac{1}{2}"), std::wstring()}) {
        // The viewer is a local object, so it is gone at the end of each round, before the frame
        // that is its parent is destroyed.
        MathResultViewer viewer(frame, L"[Field 1]", latex, L"<math>\n  <mn> 1 </mn>\n</math>", 11, L"DejaVu Sans");
        EXPECT_EQ(viewer.GetTitle(), "[Field 1]");
        EXPECT_EQ(viewer.GetSize(), wxSize(640, 420));
        wxNotebook* book = viewer.notebook();
        ASSERT_EQ(book->GetPageCount(), 2u);
        EXPECT_EQ(book->GetPageText(0), "LaTeX");
        EXPECT_EQ(book->GetPageText(1), "MathML");
        EXPECT_EQ(book->GetSelection(), 0);
        auto* page = dynamic_cast<wxTextCtrl*>(book->GetPage(0));
        auto* mathML = dynamic_cast<wxTextCtrl*>(book->GetPage(1));
        ASSERT_TRUE(page && mathML);
        EXPECT_EQ(page->GetValue().ToStdWstring(), latex);
        EXPECT_EQ(mathML->GetValue(), "<math>\n  <mn> 1 </mn>\n</math>");
        EXPECT_EQ(page->GetName(), "text");
        EXPECT_FALSE(page->IsEditable());
        EXPECT_TRUE(page->IsMultiLine());
        // The insertion point at 0 with nothing selected means that the text is shown from its
        // start.
        EXPECT_EQ(mathML->GetInsertionPoint(), 0);
        EXPECT_FALSE(mathML->HasSelection());
        EXPECT_EQ(mathML->GetFont().GetPointSize(), 11);
    }
    frame->Destroy();
    qztest::processEvents();
}

// A fraction and a square root recognized through the substitute with the
// real latex and dvipng: the tree's items, the ink each item stands for, and
// the page drawing the rendered formula. The image is kept in the build
// folder to be looked at.
TEST(MathKindGui, ARecognizedSampleShowsItsTreeAndItsRenderedFormula)
{
    qztest::ConfiguredEngine configured;
    const qztest::TempFolder temp;
    // Each range names a stroke, its first point and its last, where -1 stands for the stroke's
    // last point. The fraction lists its bar first, then numerator and denominator, and the bar is
    // the second stroke drawn, so neither the order of the children nor that of the strokes is the
    // order shown in the tree.
    temp.write("sample.res", R"({"qzres": 1, "type": "math", "answer": {"kind": "math", "tree":
        {"rule": "horizontal pair", "children": [
           {"rule": "fraction", "children": [{"t": ["-"], "ranges": [[1, 0, -1]]},
                                             {"t": ["1"], "ranges": [[0, 0, -1]]},
                                             {"t": ["2"], "ranges": [[2, 0, -1]]}]},
           {"rule": "sqrt", "children": [{"t": ["\u221a"], "ranges": [[3, 0, -1]]},
                                         {"t": ["x"], "ranges": [[4, 0, -1]]}]}]},
        "corrections": []}})");
    qztest::TreeWindow<MathRecognitionTree> window;
    // The programs and the folder are put into the window's store before the script runs, since
    // the image file is already expected when the result is read below.
    window.store().Write("LaTeXExecutable", "/usr/bin/latex");
    window.store().Write("DvipngExecutable", "/usr/bin/dvipng");
    window.store().Write("LaTeXTemporaryDirectory", wxString::FromUTF8(temp.path().string()));
    RecognitionContext context;
    std::unique_ptr<Recognizer> recognizer = mathExtension().createRecognizer(context);
    const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
    context.runScript(recognizer.get(), prologue,
                      Script::parse(L"AddResource sample.res\nAddStroke 10 10 30 10\nAddStroke 5 20 35 20\n"
                                    L"AddStroke 10 30 30 30\nAddStroke 45 20 50 30 55 5 80 5\nAddStroke 60 15 75 28\n"),
                      [](RecognitionResult*) {});
    // The results belong to the context, so they can still be read once the recognizer is gone.
    recognizer.reset();
    ASSERT_EQ(context.resultCount(), 1u);
    // Casting to a reference throws if the result is of another type, so no check for null is
    // needed.
    const auto& result = dynamic_cast<const MathRecognitionResult&>(*context.result(0));
    EXPECT_EQ(result.label(), L"\\dfrac {1} {2}\\sqrt {x}");
    ASSERT_FALSE(result.getImageFile().empty());

    MathRecognitionTree& tree = *window.tree;
    tree.clear();
    const wxTreeItemId top = addResultItem(tree, result);
    EXPECT_EQ(text(tree, top), L"[Field 1]    \"" + result.label() + L"\"");
    // A path gives the child index at each level from the root down. Below "MathDocument" the
    // levels alternate between a rule and the role of its parts: {0, 0, 0, 0} is the pair, one
    // more 0 its "Left" role, and another 0 the fraction in that role.
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 0})), L"MathDocument");
    const wxTreeItemId pair = itemAt(tree, {0, 0, 0, 0});
    EXPECT_EQ(text(tree, pair), L"Horizontal Pair");
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 0, 0, 0})), L"Left");
    const wxTreeItemId fraction = itemAt(tree, {0, 0, 0, 0, 0, 0});
    const wxTreeItemId sqrt = itemAt(tree, {0, 0, 0, 0, 1, 0});
    EXPECT_EQ(text(tree, fraction), L"Fraction");
    EXPECT_EQ(text(tree, sqrt), L"Sqrt");
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 0, 0, 0, 0, 0})), L"Numerator");
    // The bar comes second here although the resource lists it first.
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 0, 0, 0, 0, 1})), L"Fraction Bar");
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 0, 0, 0, 0, 2})), L"Denominator");
    EXPECT_EQ(tree.GetItemImage(itemAt(tree, {0, 0, 0, 0, 0, 0, 1})), tree.imageIndex("FractionBar"));
    EXPECT_EQ(tree.GetItemImage(fraction), 5);
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 0, 0, 1, 0, 0, 1})), L"Selected candidate index: 0");

    // A square root stands for its sign and radicand, and so do the role
    // and the pair that hold it; a role for its first child.
    const std::vector<InputRange> signAndRadicand{{3, 0, 3}, {4, 0, 1}};
    EXPECT_EQ(tree.inkRangesOf(sqrt), signAndRadicand);
    EXPECT_EQ(tree.inkRangesOf(itemAt(tree, {0, 0, 0, 0, 1})), signAndRadicand);
    EXPECT_EQ(tree.inkRangesOf(itemAt(tree, {0, 0, 0, 0, 0, 0, 0})), (std::vector<InputRange>{{0, 0, 1}}));
    // A candidate stands for the "Input range:" item beside its list.
    EXPECT_EQ(tree.inkRangesOf(itemAt(tree, {0, 0, 0, 0, 0, 0, 2, 2, 0})), (std::vector<InputRange>{{2, 0, 1}}));
    EXPECT_TRUE(tree.inkRangesOf(tree.GetRootItem()).empty());

    // The page draws the rendered formula in place of the label.
    tree.SelectItem(top);
    wxBitmap bitmap(300, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        // The white ground makes sure that dark pixels come from the drawing and not from what the
        // new bitmap happened to hold.
        dc.Clear();
        ViewTransform view;
        view.zoom = 2.0;
        PagePainter painter(dc, view, false);
        tree.drawResult(result, painter, false, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    image.SaveFile(wxString((qztest::buildFolder() / "tests/math_sample.png").string()), wxBITMAP_TYPE_PNG);
    // A pixel counts when its red, green and blue are each below 80, which leaves out the paler
    // edges of smoothed glyphs. A page with nothing drawn would give 0.
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            dark += image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
    EXPECT_GT(dark, 50);
    // The name is copied because the result it comes from is destroyed below, after which the
    // reference must not be used.
    const std::wstring imageFile = result.getImageFile();
    tree.clear();
    {
        RecognitionContext dropped;
        // The swap moves the results into a context that ends with this block. They are destroyed
        // there, and the image file must go with them.
        context.swapResults(dropped);
    }
    EXPECT_FALSE(std::filesystem::exists(narrowToUtf8(imageFile)));
}

// Each field's result counts its strokes from 0: a stroke of the second
// field selects an item of the second result, not the first result's item
// of the same number.
TEST(MathKindGui, AClickedStrokeSelectsAnItemOfItsOwnResult)
{
    qztest::ConfiguredEngine configured;
    const qztest::TempFolder temp;
    temp.write("pair.res", R"({"qzres": 1, "type": "math", "answer": {"kind": "math", "tree":
        {"rule": "horizontal pair", "children": [{"t": ["a"], "ranges": [[0, 0, -1]]},
                                                 {"t": ["b"], "ranges": [[1, 0, -1]]}]},
        "corrections": []}})");
    qztest::TreeWindow<MathRecognitionTree> window;
    RecognitionContext context;
    std::unique_ptr<Recognizer> recognizer = mathExtension().createRecognizer(context);
    const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
    // Both fields attach the same resource and draw two strokes. The last stroke is the fourth of
    // the script but number 1 of its own field, which is the number used below.
    context.runScript(recognizer.get(), prologue,
                      Script::parse(L"StartField one\nAddResource pair.res\nAddStroke 10 10 30 10\n"
                                    L"AddStroke 40 10 60 10\nStartField two\nAddResource pair.res\n"
                                    L"AddStroke 10 50 30 50\nAddStroke 40 50 60 50\n"),
                      [](RecognitionResult*) {});
    recognizer.reset();
    ASSERT_EQ(context.resultCount(), 2u);
    MathRecognitionTree& tree = *window.tree;
    tree.clear();
    addResultItem(tree, *context.result(0));
    addResultItem(tree, *context.result(1));

    // Starting with the second result shows at once if the search merely takes the first item with
    // a matching stroke number. Going back to result 0 then shows that the earlier selection does
    // not hold it.
    for (const long result : {1L, 0L})
        for (const int stroke : {0, 1}) {
            tree.selectItemAtStroke(result, stroke);
            ASSERT_TRUE(tree.GetSelection().IsOk()) << result << " " << stroke;
            EXPECT_EQ(tree.selectedResultIndex(), result) << stroke;
            const std::vector<InputRange> ranges = tree.inkRangesOf(tree.GetSelection());
            // An item without ink would make the next line read past the end of an empty list.
            ASSERT_FALSE(ranges.empty());
            EXPECT_EQ(ranges[0].stroke, stroke);
        }
}

namespace {

// Runs the math kind over the strokes with an engine answer ("tree" and
// "corrections" of a math resource) attached.
void recognizeMath(RecognitionContext& context, const std::string& answer, const std::wstring& strokes)
{
    // The folder is removed when the function returns, so the resource has to be read while
    // runScript is at work.
    const qztest::TempFolder temp;
    temp.write("answer.res", R"({"qzres": 1, "type": "math", "answer": {"kind": "math", )" + answer + "}}");
    std::unique_ptr<Recognizer> recognizer = mathExtension().createRecognizer(context);
    context.runScript(recognizer.get(), {ScriptLine(L"AddResDir", qztest::widePath(temp.path()))},
                      Script::parse(L"AddResource answer.res\n" + strokes), [](RecognitionResult*) {});
}

} // namespace

// The parse tree under "MathDocument" is made when first needed: Find
// Candidate walks into it and finds its labels before anyone opened it.
TEST(MathKindGui, FindCandidateReachesTheLabelsOfAnUnopenedParseTree)
{
    qztest::ConfiguredEngine configured;
    qztest::TreeWindow<MathRecognitionTree> window;
    RecognitionContext context;
    recognizeMath(context, R"("tree": {"rule": "superscript", "children": [{"t": ["x"], "ranges": [[0, 0, -1]]},
                                                                   {"t": ["2"], "ranges": [[1, 0, -1]]}]},
                              "corrections": [])",
                  L"AddStroke 10 30 20 40\nAddStroke 22 10 28 15\n");
    ASSERT_EQ(context.resultCount(), 1u);
    MathRecognitionTree& tree = *window.tree;
    tree.clear();
    addResultItem(tree, *context.result(0));
    const wxTreeItemId document = itemAt(tree, {0, 0, 0});
    ASSERT_EQ(text(tree, document), L"MathDocument");
    // The item claims to have children while it holds none, so it can be opened in the window
    // before its subtree exists.
    EXPECT_TRUE(tree.ItemHasChildren(document));
    // Naming the base class calls its own version even if the tree class overrides the method, so
    // this counts the items really present.
    ASSERT_EQ(tree.wxTreeCtrl::GetChildrenCount(document, false), 0u);

    ASSERT_TRUE(tree.findCandidate(L"2", true, true, true));
    const wxTreeItemId found = tree.GetSelection();
    EXPECT_EQ(text(tree, found), L"Label: \"2\" (U+0032)");
    EXPECT_EQ(tree.selectedResultIndex(), 0);
    // The label found lies below the item at {0, 0, 0, 0}, so the search did build the subtree
    // under the document and did not stop at a copy of the label elsewhere.
    EXPECT_EQ(tree.findAncestorItem(found, L"Superscript", true, true), itemAt(tree, {0, 0, 0, 0}));
    EXPECT_TRUE(tree.IsExpanded(document));
}
