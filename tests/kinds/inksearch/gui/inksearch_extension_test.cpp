// The kind "InkSearch" through its extension, as the main window reaches it:
// its parts, its capabilities, and a page searched for a word whose
// occurrence the kind's tree then draws.
#include "kinds/inksearch/inksearch_configuration_parser.h"
#include "kinds/inksearch/inksearch_extension.h"
#include "kinds/inksearch/inksearch_recognizer.h"
#include "kinds/inksearch/inksearch_tree.h"

#include "document/recording.h"
#include "document/script.h"
#include "inksearch_run_fixture.h"
#include "recognition/gui/tree_support.h"

#include <wx/frame.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;

TEST(InkSearchExtension, PartsAndCapabilities)
{
    const InkSearchExtension& kind = inkSearchExtension();
    EXPECT_NE(dynamic_cast<InkSearchRecognitionConfigurationParser*>(kind.createConfigurationParser().get()), nullptr);
    RecognitionContext context;
    // The recognizer is a temporary that ends with this statement, so it is gone before the
    // context it was made with.
    EXPECT_NE(dynamic_cast<InkSearchRecognizer*>(kind.createRecognizer(context).get()), nullptr);
    EXPECT_TRUE(kind.unnamedFlag6());
    EXPECT_FALSE(kind.supportsBoxedFields());
    EXPECT_FALSE(kind.showsNormalizedScores());
    EXPECT_FALSE(kind.showsSelectedCandidateIndex());
    EXPECT_FALSE(kind.showsSpellingDistortionRatio());
    EXPECT_FALSE(kind.supportsGuideBoxes());
    EXPECT_FALSE(kind.supportsGuideLines());

    // The frame owns the tree created in it: destroying the frame deletes both, and neither is
    // deleted by hand.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "kind");
    RecognitionTree* tree = kind.createRecognitionTree(frame, 42);
    EXPECT_NE(dynamic_cast<InkSearchRecognitionTree*>(tree), nullptr);
    EXPECT_EQ(tree->GetId(), 42);
    // No viewer opens.
    qztest::PlainResult result(L"r", L"l");
    kind.showResult(frame, result);
    // The one window counted is the frame above; a viewer opened by showResult would make it two.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
    // Destroy() only schedules the deletion of a top-level window. Handling the events completes
    // it, so the frame isn't left to be counted by a later test.
    frame->Destroy();
    qztest::processEvents();
}

namespace {

class InkSearchPage : public qztest::InkSearchRun {
protected:
    InkSearchPage()
    {
        // Stored in the constructor, so the engine's path is in the settings before the test body
        // creates its context.
        window.store().Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
    }
    qztest::TreeWindow<InkSearchRecognitionTree> window;
};

} // namespace

TEST_F(InkSearchPage, AWordSearchedOnAPageIsDrawnWhenChosen)
{
    // The page's script as the window runs it: the kind's recognizer, every
    // result added to the kind's tree as it comes.
    context = std::make_unique<RecognitionContext>();
    auto recognizer = inkSearchExtension().createRecognizer(*context);
    RecognitionTree& tree = *window.tree;
    tree.clear();
    // Names the temporary folder as a resource directory, so that the script can give its index by
    // file name alone.
    const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
    context->runScript(recognizer.get(), prologue, Script::parse(qztest::kStrokes + L"StringQuery café"),
                       [&tree](RecognitionResult* result) { addResultItem(tree, *result); });
    // The results belong to the context, so they can still be read once the recognizer is gone.
    recognizer.reset();
    ASSERT_EQ(context->resultCount(), 1u);

    // Finding the label also selects its item, and drawResult below draws the selected occurrence
    // in red.
    ASSERT_TRUE(tree.findCandidate(L"café", true, true, true));
    quillane::testing::RecordingPainter painter;
    tree.drawResult(*context->result(0), painter, false, 0);
    const auto red = std::find(painter.calls.begin(), painter.calls.end(), "pen ff0000 2 solid");
    ASSERT_NE(red, painter.calls.end());
    // "café" is stroke 3, which runs from (70, 0) to (80, 10); the ink of another word would give
    // other points, such as (40, 0) to (50, 10) for "world".
    EXPECT_EQ(*(red + 1), "polyline (70 0) (80 10)");
}
