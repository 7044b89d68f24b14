// The text result tree under Xvfb, filled from results the substitute
// recognized from scripted answers: the items of candidates, segments,
// transliterations and tags, what it draws for each selection, and the word
// or character a clicked stroke selects.
#include "kinds/text/text_tree.h"

#include "document/recording.h"
#include "kinds/text/input_layout.h"
#include "recognition/gui/tree_support.h"
#include "text_kind_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;
using quillane::testing::RecordingPainter;
using qztest::itemAt;
using qztest::text;

namespace {

// Strokes 0 to 2 of three points each, side by side.
const std::wstring kThreeStrokes = L"AddStroke 0 0 5 5 10 0\nAddStroke 20 0 25 5 30 0\nAddStroke 40 0 45 5 50 0\n";

class TextTreeTest : public qztest::TextKindTest {
protected:
    void SetUp() override
    {
        TextKindTest::SetUp();
        store.Write("TreeFontSize", 11L);
        store.Write("TreeFontName", wxString("DejaVu Sans"));
        frame_ = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(500, 700));
        tree = new TextRecognitionTree(frame_, wxID_ANY);
        frame_->Show();
        qztest::processEvents();
    }
    void TearDown() override
    {
        frame_->Destroy();
        qztest::processEvents();
        TextKindTest::TearDown();
    }

    // Runs the script and shows every result in a fresh tree.
    void show(const std::wstring& script)
    {
        ASSERT_EQ(run(script), "");
        tree->clear();
        for (std::size_t i = 0; i < resultCount(); ++i)
            addResultItem(*tree, *context->result(i));
    }
    std::vector<std::wstring> dump(const wxTreeItemId& item) const { return qztest::itemTexts(*tree, item); }
    // The first result drawn as the result at that position.
    std::vector<std::string> drawn(long index, bool highlighted = false)
    {
        RecordingPainter painter;
        tree->drawResult(*context->result(0), painter, highlighted, index);
        return painter.calls;
    }
    // The drawn calls that are no stroke ink of the result.
    static std::vector<std::string> marks(const std::vector<std::string>& calls)
    {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.rfind("polyline", 0) != 0 && call.rfind("point", 0) != 0 && call != "pen 7878a0 1 solid"
                && call != "pen a0 1 solid")
                out.push_back(call);
        return out;
    }

    wxFrame* frame_ = nullptr;
    TextRecognitionTree* tree = nullptr;
};

// "to be" in two word segments and one without ink; the first word's first
// candidate has character segments, its second is the selected one, with a
// source and a transliteration; the tags nest by their ranges.
const char* kAnswer = R"("candidates": [
    {"label": "to be", "score": 0.8, "flags": 17, "sdr": 0.126, "segments": [
        {"ranges": [[0, 0, 0, 0, 1, -1]], "selected": 1, "candidates": [
            {"label": "io", "score": 0.5, "segments": [
                {"ranges": [[0, 0, 0, 0, 0, -1]], "selected": 0, "candidates": [{"label": "i", "score": 0.9}]},
                {"ranges": [[0, 1, 0, 0, 1, -1]], "selected": 0, "candidates": [{"label": "o", "score": 0.9}]}]},
            {"label": "to", "score": 0.4, "source": "en", "selectedTransliteration": 0,
             "transliterations": [{"label": "TO", "score": 0.3}]}]},
        {"ranges": [], "selected": 0, "candidates": []},
        {"ranges": [[0, 2, 0, 0, 2, -1]], "selected": 0, "candidates": [{"label": "be", "score": 0.7}]}]},
    {"label": "lo he", "score": 0.2}],
    "tags": [{"type": 1, "ranges": [[0, 0, 0, 0, 2, 2]]}, {"type": 0, "ranges": [[0, 0, 0, 0, 2, 2]]},
             {"type": 8, "ranges": [[0, 1, 0, 0, 1, 2]]}, {"type": 99, "ranges": [[0, 2, 0, 0, 2, 9]]},
             {"type": 5, "ranges": []}])";

} // namespace

TEST_F(TextTreeTest, FillsCandidatesSegmentsLevelsAndTags)
{
    writeAnswer("answer.res", kAnswer);
    store.Write("ShowSelectedCandidateIndex", 1L);
    store.Write("ShowNormalizedRecognitionScores", 1L);
    store.Write("ShowSpellingDistortionRatio", 0L);
    show(L"StartField f\nAddResource answer.res\nEnableTagger\n" + kThreeStrokes);
    const std::vector<std::wstring> expected{
        L"Recognition result",
        L"  [f]    \"to\u2423be\"    (flags: omitted, erased -- sdr: 12%, nrs: 0.80)",
        L"    Candidates",
        L"      * \"to\u2423be\"    (flags: omitted, erased -- sdr: 12%, nrs: 0.80)",
        L"        Label:   \"to\u2423be\"",
        L"        Normalized recognition score: 0.8000",
        L"        Segments",
        L"            \"to\"    (range: 0:0:0-0:1:2 -- nrs: 0.40)",
        L"            Input range: 0:0:0 - 0:1:2",
        L"            Selected candidate index: 1",
        L"            Candidates",
        L"                \"io\"    (nrs: 0.50)",
        L"                Label:   \"io\"",
        L"                Normalized recognition score: 0.5000",
        L"                Segments",
        L"                    \"i\"    (range: 0:0:0-0:0:2 -- nrs: 0.90)",
        L"                    Input range: 0:0:0 - 0:0:2",
        L"                    Selected candidate index: 0",
        L"                    Candidates",
        L"                      * \"i\"    (nrs: 0.90)",
        L"                        Label:   \"i\" (U+0069)",
        L"                        Normalized recognition score: 0.9000",
        L"                    \"o\"    (range: 0:1:0-0:1:2 -- nrs: 0.90)",
        L"                    Input range: 0:1:0 - 0:1:2",
        L"                    Selected candidate index: 0",
        L"                    Candidates",
        L"                      * \"o\"    (nrs: 0.90)",
        L"                        Label:   \"o\" (U+006F)",
        L"                        Normalized recognition score: 0.9000",
        L"              * \"to\"    (nrs: 0.40)",
        L"                Label:   \"to\"",
        L"                Source: en",
        L"                Normalized recognition score: 0.4000",
        L"                Transliterated Candidates",
        L"                  * \"TO\"    (nrs: 0.30)",
        L"                    Label:   \"TO\"",
        L"                    Normalized recognition score: 0.3000",
        L"              (range:  -- )",
        L"            ",
        L"            Selected candidate index: 0",
        L"            Candidates",
        L"            \"be\"    (range: 0:2:0-0:2:2 -- nrs: 0.70)",
        L"            Input range: 0:2:0 - 0:2:2",
        L"            Selected candidate index: 0",
        L"            Candidates",
        L"              * \"be\"    (nrs: 0.70)",
        L"                Label:   \"be\"",
        L"                Normalized recognition score: 0.7000",
        L"        \"lo\u2423he\"    (nrs: 0.20)",
        L"        Label:   \"lo\u2423he\"",
        L"        Normalized recognition score: 0.2000",
        L"    Tag List",
        L"      TEXT_BLOCK: Input range: 0:0:0 - 0:2:2",
        L"        TEXT_LINE: Input range: 0:0:0 - 0:2:2",
        L"          SCRATCH_OUT: Input range: 0:1:0 - 0:1:2",
        L"      <<UNKNOWN>>: Input range: 0:2:0 - 0:2:9",
        L"        STRIKETHROUGH: ",
    };
    const std::vector<std::wstring> got = dump(tree->GetRootItem());
    for (std::size_t k = 0; k < std::max(got.size(), expected.size()); ++k)
        EXPECT_EQ(k < got.size() ? got[k] : L"<none>", k < expected.size() ? expected[k] : L"<none>") << k;
}

// At first only the result's item is made; what is under it waits until it
// is reached, and each candidate's children until they are, read from the
// engine result and tags the tree holds, so a tree read after the page's
// results are gone shows the same.
TEST_F(TextTreeTest, CandidateChildrenWaitAndOutliveTheResults)
{
    writeAnswer("answer.res", kAnswer);
    store.Write("ShowSelectedCandidateIndex", 1L);
    store.Write("ShowNormalizedRecognitionScores", 1L);
    show(L"StartField f\nAddResource answer.res\nEnableTagger\n" + kThreeStrokes);
    auto* later = new TextRecognitionTree(tree->GetParent(), wxID_ANY);
    later->clear();
    addResultItem(*later, *context->result(0));
    // A second result before the first is reached: each keeps its own tags.
    addResultItem(*later, *context->result(0));
    EXPECT_EQ(later->wxTreeCtrl::GetCount(), 2u);
    EXPECT_TRUE(later->ItemHasChildren(itemAt(*later, {0, 0, 0})));
    // Reached: the first result, its candidates node and two candidates, and
    // the tags.
    EXPECT_EQ(later->wxTreeCtrl::GetCount(), 11u);

    const std::vector<std::wstring> whole = dump(itemAt(*tree, {0}));
    ASSERT_GT(whole.size(), 10u);
    // Results and the context's engine gone: the tree's holds alone remain.
    recognizer.reset();
    context.reset();
    // The settings of the run hold for what is made later.
    store.Write("ShowNormalizedRecognitionScores", 0L);
    for (const int k : {0, 1}) {
        // Below the result items, whose texts number them.
        const std::vector<std::wstring> shown = qztest::itemTexts(*later, itemAt(*later, {k}));
        EXPECT_EQ(std::vector(shown.begin() + 1, shown.end()), std::vector(whole.begin() + 1, whole.end())) << k;
    }
}

TEST_F(TextTreeTest, SettingsOffLeaveTheScoresOutAndSettingsOnAddTheRatio)
{
    writeAnswer("answer.res", kAnswer);
    store.Write("ShowSelectedCandidateIndex", 0L);
    store.Write("ShowNormalizedRecognitionScores", 0L);
    store.Write("ShowSpellingDistortionRatio", 1L);
    show(L"StartField f\nAddResource answer.res\n" + kThreeStrokes);
    const std::vector<std::wstring> first = dump(itemAt(*tree, {0, 0, 0}));
    ASSERT_GE(first.size(), 8u);
    EXPECT_EQ(first[1], L"  Label:   \"to\u2423be\"");
    EXPECT_EQ(first[2], L"  Spelling distortion ratio: 0.1260");
    EXPECT_EQ(first[3], L"  Segments");
    EXPECT_EQ(first[5], L"      Input range: 0:0:0 - 0:1:2");
    EXPECT_EQ(first[6], L"      Candidates");
    // No tagger ran: no tag list.
    EXPECT_EQ(tree->GetChildrenCount(itemAt(*tree, {0}), false), 1u);
}

TEST_F(TextTreeTest, DrawsTheLabelTheSelectedSegmentOrTheSelectedTag)
{
    writeAnswer("answer.res", kAnswer);
    show(L"StartField f\nAddResource answer.res\nEnableTagger\n" + kThreeStrokes);
    const std::vector<std::string> label{"pen ff0000 1 dotted", "box 0 0 50 5", "font 11 DejaVu Sans",
                                         "textColour 7f0000", "text (25 0) to be"};
    // Nothing selected, then the result's own item: its label above its ink.
    tree->UnselectAll();
    EXPECT_EQ(marks(drawn(0)), label);
    tree->SelectItem(itemAt(*tree, {0}));
    EXPECT_EQ(marks(drawn(0)), label);

    // A word's candidate: the word's ink in red, its box, the selected
    // candidate's label above it.
    tree->SelectItem(itemAt(*tree, {0, 0, 0, 3, 0, 2, 0}));
    ASSERT_EQ(text(*tree, tree->GetSelection()), L"  \"io\"    (nrs: 0.50)");
    const std::vector<std::string> word = drawn(0, true);
    EXPECT_EQ(marks(word), (std::vector<std::string>{"pen ff0000 2 solid", "pen 7f0000 1 dotted", "box 0 0 30 5",
                                                     "font 11 DejaVu Sans", "textColour ff0000", "text (15 0) to"}));
    // Both strokes of the word, drawn after the red pen.
    const auto red = std::find(word.begin(), word.end(), "pen ff0000 2 solid");
    EXPECT_EQ(std::count_if(red, word.end(), [](const std::string& c) { return c.rfind("polyline", 0) == 0; }), 2);

    // A character two levels down maps to its own segment.
    tree->SelectItem(itemAt(*tree, {0, 0, 0, 3, 0, 2, 0, 3, 1}));
    ASSERT_EQ(text(*tree, tree->GetSelection()), L"  \"o\"    (range: 0:1:0-0:1:2 -- nrs: 0.90)");
    EXPECT_EQ(marks(drawn(0)), (std::vector<std::string>{"pen 7f0000 2 solid", "pen ff0000 1 dotted",
                                                         "box 20 0 10 5", "font 11 DejaVu Sans", "textColour 7f0000",
                                                         "text (25 0) o"}));

    // A tag: its ranges only, no label.
    tree->SelectItem(itemAt(*tree, {0, 1, 0, 0, 0}));
    ASSERT_EQ(text(*tree, tree->GetSelection()), L"SCRATCH_OUT: Input range: 0:1:0 - 0:1:2");
    EXPECT_EQ(marks(drawn(0)),
              (std::vector<std::string>{"pen 7f0000 2 solid", "pen ff0000 1 dotted", "box 20 0 10 5"}));
    // A tag without ranges draws nothing beyond the ink.
    tree->SelectItem(itemAt(*tree, {0, 1, 1, 0}));
    EXPECT_EQ(marks(drawn(0)), (std::vector<std::string>{}));

    // A selection in another result (the first one drawn as the second):
    // this one shows its ink only.
    tree->SelectItem(itemAt(*tree, {0, 0, 0, 3, 0}));
    EXPECT_EQ(marks(drawn(1)), (std::vector<std::string>{}));
    // An item outside any segment: the label.
    tree->SelectItem(itemAt(*tree, {0, 0, 1, 0}));
    EXPECT_EQ(marks(drawn(0)), label);
}

TEST_F(TextTreeTest, AClickedStrokeSelectsItsWordOrWithShiftItsCharacter)
{
    writeAnswer("answer.res", kAnswer);
    show(L"StartField f\nAddResource answer.res\n" + kThreeStrokes);
    struct Case {
        int stroke;
        bool shift;
        const wchar_t* selected;  // null: no selection
    };
    for (const Case& c : {Case{1, false, L"  \"to\"    (range: 0:0:0-0:1:2 -- nrs: 0.40)"},
                          Case{2, false, L"  \"be\"    (range: 0:2:0-0:2:2 -- nrs: 0.70)"},
                          Case{0, true, L"  \"i\"    (range: 0:0:0-0:0:2 -- nrs: 0.90)"},
                          Case{1, true, L"  \"o\"    (range: 0:1:0-0:1:2 -- nrs: 0.90)"},
                          // "be" has no character segments under its first
                          // candidate, "to" has them under another one.
                          Case{2, true, nullptr}, Case{7, false, nullptr}}) {
        SCOPED_TRACE(c.stroke);
        tree->SelectItem(itemAt(*tree, {0}));
        tree->selectItemAtStroke(0, c.stroke, c.shift);
        const wxTreeItemId selection = tree->GetSelection();
        if (c.selected == nullptr)
            EXPECT_FALSE(selection.IsOk());
        else
            EXPECT_EQ(selection.IsOk() ? text(*tree, selection) : L"<none>", c.selected);
    }
}

// A field of two input units counts its strokes from 0 in each: a clicked
// stroke selects the word of its own unit.
TEST_F(TextTreeTest, AClickedStrokeSelectsTheWordOfItsOwnUnit)
{
    writeAnswer("units.res", R"("candidates": [
        {"label": "to be", "score": 0.8, "segments": [
            {"ranges": [[0, 0, 0, 0, 1, -1]], "selected": 0, "candidates": [{"label": "to", "score": 0.4}]},
            {"ranges": [[1, 0, 0, 1, 0, -1]], "selected": 0, "candidates": [{"label": "be", "score": 0.7}]}]}])");
    show(L"StartField f\nAddResource units.res\nStartInputUnit WORD\nAddStroke 0 0 5 5 10 0\n"
         L"AddStroke 20 0 25 5 30 0\nStartInputUnit WORD\nAddStroke 40 0 45 5 50 0\n");
    struct Case {
        int unit;
        int stroke;
        const wchar_t* selected;  // null: no selection
    };
    for (const Case& c : {Case{0, 0, L"  \"to\"    (range: 0:0:0-0:1:2 -- nrs: 0.40)"},
                          Case{0, 1, L"  \"to\"    (range: 0:0:0-0:1:2 -- nrs: 0.40)"},
                          Case{1, 0, L"  \"be\"    (range: 1:0:0-1:0:2 -- nrs: 0.70)"}, Case{1, 1, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.unit) + ":" + std::to_string(c.stroke));
        tree->SelectItem(itemAt(*tree, {0}));
        tree->selectItemAtInk(0, c.unit, c.stroke, false);
        const wxTreeItemId selection = tree->GetSelection();
        if (c.selected == nullptr)
            EXPECT_FALSE(selection.IsOk());
        else
            EXPECT_EQ(selection.IsOk() ? text(*tree, selection) : L"<none>", c.selected);
    }
}

TEST_F(TextTreeTest, AResultWithoutEngineResultOrOfAnotherKind)
{
    tree->clear();
    TextRecognitionResult empty({}, EngineHandle(), L"", nullptr, true);
    addResultItem(*tree, empty);
    qztest::PlainResult other(L"o", L"a b");
    addResultItem(*tree, other);
    EXPECT_EQ(dump(tree->GetRootItem()), (std::vector<std::wstring>{L"Recognition result",
                                                                    L"  [Field 1]      <No recognition result>",
                                                                    L"    Candidates", L"  [o]    \"a\u2423b\"    ()"}));
    // No ink, no layout: the label at the empty box's centre and top.
    tree->UnselectAll();
    RecordingPainter painter;
    tree->drawResult(empty, painter, false, 0);
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"pen ff0000 1 dotted", "font 11 DejaVu Sans",
                                                       "textColour 7f0000", "text (-0.5 0) "}));
    RecordingPainter none;
    tree->drawResult(other, none, false, 1);
    EXPECT_TRUE(none.calls.empty());
}
