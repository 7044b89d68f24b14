// The kind "Text" as the program reaches it: what its extension hands out
// and answers, its preference pages, its result viewer, and a recognized
// word drawn on a page by its tree.
#include "kinds/text/text_code_editor.h"
#include "kinds/text/text_configuration_parser.h"
#include "kinds/text/text_extension.h"
#include "kinds/text/text_recognizer.h"
#include "kinds/text/text_result.h"
#include "kinds/text/text_tree.h"

#include "app/gui/dialog_expectations.h"
#include "app/gui/page_painter.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "dialogs/result_viewer.h"
#include "recognition/extension_registry.h"
#include "recognition/gui/tree_support.h"
#include "text_kind_fixture.h"

#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Uses the text kind through its extension object: the parts it creates, its yes/no answers, its
// preference page, its result viewer and the drawing of a recognized word. Tests that need a
// result write a resource, run a script so that the fixture's context holds the result, and pass
// context->result(0) to the viewer or the tree. Results are references into that context, so it
// must stay in place while they are used. Frames are destroyed by hand and pending events handled,
// so that no window is left for the next test.
class TextExtensionTest : public qztest::TextKindTest {};

// The pixels of the label's reds (plain or dark), smoothed edges included.
int redPixels(const wxImage& image, int top, int bottom)
{
    int count = 0;
    // The rows are cut to the image, with top included and bottom not: 60 and 118 read rows 60 to
    // 117.
    for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += image.GetRed(x, y) > 100 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
    return count;
}

} // namespace

TEST_F(TextExtensionTest, HandsOutTheKindsPartsAndAnswers)
{
    const TextExtension& kind = textExtension();
    // The created parser lives only until the end of this statement, so the cast pointer is
    // compared with null and not kept.
    EXPECT_NE(dynamic_cast<TextRecognitionConfigurationParser*>(kind.createConfigurationParser().get()), nullptr);
    context = std::make_unique<RecognitionContext>();
    EXPECT_NE(dynamic_cast<TextRecognizer*>(kind.createRecognizer(*context).get()), nullptr);
    EXPECT_NE(makeTextRecognizer(*context), nullptr);
    // The order here must match the expected list below, in which the third answer is the only
    // false one.
    const std::vector<bool> answers{kind.unnamedFlag6(),         kind.supportsBoxedFields(),
                                    kind.unnamedFlag8(),         kind.unnamedFlag9(),
                                    kind.showsNormalizedScores(), kind.showsSelectedCandidateIndex(),
                                    kind.showsSpellingDistortionRatio(), kind.unnamedFlag13(),
                                    kind.supportsGuideBoxes(),   kind.supportsGuideLines()};
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, true, true, true, true, true, true, true}));

    registerTextExtension();
    // Compares addresses: the registry must hand out the very object that textExtension() returns,
    // not another of the same type.
    EXPECT_EQ(ExtensionRegistry::instance().find(L"Text"), &textExtension());

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "text");
    RecognitionTree* tree = kind.createRecognitionTree(frame, 7);
    EXPECT_NE(dynamic_cast<TextRecognitionTree*>(tree), nullptr);
    EXPECT_EQ(tree->GetId(), 7);
    std::unique_ptr<CodeEditor> editor(kind.createCodeEditor(frame, Script(), Script(), Script(), L"/app"));
    EXPECT_NE(dynamic_cast<TextCodeEditor*>(editor.get()), nullptr);
    // Released before its parent frame goes. A wxWidgets parent deletes its children, and the
    // unique_ptr would then delete the editor a second time.
    editor.reset();
    frame->Destroy();
    // Destroying a frame is put off until events are handled, so this call lets it really happen.
    qztest::processEvents();
}

TEST_F(TextExtensionTest, PreferencesGetTheEnginePageOnly)
{
    PreferencesDlg dialog(nullptr, "Quillane Preferences");
    // Counted first, so that the test asks for exactly one more page whatever the dialog starts
    // with.
    const std::size_t before = dialog.treebook()->GetPageCount();
    textExtension().addPreferencePages(dialog);
    ASSERT_EQ(dialog.treebook()->GetPageCount(), before + 1);
    EXPECT_EQ(dialog.treebook()->GetPageText(0), "Dravelin Builder");
}

TEST_F(TextExtensionTest, TheViewerShowsATextResultsNameScoreAndLabel)
{
    // In the raw string \n stays a backslash and an n. It becomes a line break only when the JSON
    // is read.
    writeAnswer("answer.res", R"("candidates": [{"label": "to be\nor not", "score": 0.5}])");
    ASSERT_EQ(run(L"StartField words\nAddResource answer.res\nEnableLineBreaksInLabel\nAddStroke 0 0 5 5\n"), "");
    ASSERT_EQ(resultCount(), 1u);
    RecognitionResult& read = *context->result(0);
    const std::optional<TextResultView> view = textResultView(read);
    ASSERT_TRUE(view);
    // The score of 0.5 is shown with six decimals.
    EXPECT_EQ(view->title, L"words (normalizedRecognitionScore=0.500000)");
    EXPECT_EQ(view->text, L"to be\nor not");

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "text");
    // The checks in the lambda run only if the dialog opens. Without this flag a viewer that never
    // appeared would pass unnoticed.
    bool shown = false;
    wxTEST_DIALOG(textExtension().showResult(frame, read), qztest::ExpectDialog<ResultViewer>([&](ResultViewer& v) {
                      shown = true;
                      EXPECT_EQ(v.GetTitle(), "words (normalizedRecognitionScore=0.500000)");
                      EXPECT_EQ(v.GetParent(), frame);
                      wxTextCtrl* text = nullptr;
                      for (wxWindow* child : v.GetChildren())
                          if (auto* t = dynamic_cast<wxTextCtrl*>(child))
                              text = t;
                      // The null test is part of the condition because ASSERT macros return
                      // without a value, which this lambda cannot do.
                      EXPECT_TRUE(text != nullptr && text->GetValue() == "to be\nor not");
                      return wxID_OK;
                  }));
    EXPECT_TRUE(shown);
    // Another kind's result opens nothing.
    qztest::PlainResult other(L"o", L"label");
    textExtension().showResult(frame, other);
    EXPECT_FALSE(textResultView(other));
    frame->Destroy();
    qztest::processEvents();
}

// A word written on a page, recognized through the substitute and drawn by
// the kind's tree: the ink, and the label in red above it. The image is
// kept in the build folder to be looked at.
TEST_F(TextExtensionTest, ARecognizedWordIsDrawnWithItsLabelAboveTheInk)
{
    writeResource("hello.res", R"({"qzres": 1, "type": "text", "name": "en", "words": ["hello"]})");
    std::wstring script = L"StartField sample\nAddResource hello.res\n";
    // Five strokes close together: one word of five letters.
    for (int k = 0; k < 5; ++k) {
        // Stroke 0 runs from x = 60 over 75 to 90 and stroke 4 from 220 over 235 to 250, with 10
        // units between neighbours. The ink therefore spans x 60 to 250 and y 120 to 160, the area
        // counted at the end.
        const int x = 60 + 40 * k;
        script += L"AddStroke " + std::to_wstring(x) + L" 120 " + std::to_wstring(x + 15) + L" 160 "
            + std::to_wstring(x + 30) + L" 120\n";
    }
    context = std::make_unique<RecognitionContext>();
    std::unique_ptr<Recognizer> kindRecognizer = textExtension().createRecognizer(*context);
    ASSERT_EQ(runWith(*kindRecognizer, script), "");
    // The result is read after the recognizer is gone, so it must belong to the context alone.
    kindRecognizer.reset();
    ASSERT_EQ(resultCount(), 1u);
    const RecognitionResult& read = *context->result(0);
    EXPECT_EQ(read.label(), L"hello");

    // Set before the tree is created. The size also decides how many red pixels the label gives,
    // which the threshold below relies on.
    store.Write("TreeFontSize", 24L);
    store.Write("TreeFontName", wxString("DejaVu Sans"));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "text");
    auto* tree = new TextRecognitionTree(frame, wxID_ANY);
    tree->clear();
    addResultItem(*tree, read);
    // rfind with position 0 finds the text only at the very start, so this checks the beginning
    // and leaves the score after the bracket open.
    EXPECT_EQ(qztest::text(*tree, qztest::itemAt(*tree, {0})).rfind(L"[sample]    \"hello\"    (", 0), 0u);

    wxBitmap bitmap(400, 240, 24);
    {
        // The inner block ends the drawing context, which must let go of the bitmap before it is
        // turned into an image.
        wxMemoryDC dc(bitmap);
        // A new bitmap has no defined content, and the colour counts below need a plain white
        // ground.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // The view keeps its default transform, so the page coordinates of the strokes can be used
        // as pixel positions below.
        ViewTransform view;
        PagePainter painter(dc, view, false);
        tree->drawResult(read, painter, false, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    image.SaveFile(wxString((qztest::buildFolder() / "tests/text_sample.png").string()), wxBITMAP_TYPE_PNG);
    // The label sits above the ink's top (y = 120), the ink below it.
    EXPECT_GT(redPixels(image, 60, 118), 60);
    int ink = 0;
    // Ink counts where blue exceeds red by more than 20, which leaves out the white ground, greys
    // and the red label.
    for (int y = 122; y < 160; ++y)
        for (int x = 60; x < 250; ++x)
            ink += image.GetBlue(x, y) > image.GetRed(x, y) + 20;
    EXPECT_GT(ink, 100);
    frame->Destroy();
    qztest::processEvents();
}
