// The shape result tree in a window: the items it fills in for a result, the
// segment a clicked stroke selects, and what it draws for each selection.
#include "kinds/shape/shape_drawing.h"
#include "kinds/shape/shape_result.h"
#include "kinds/shape/shape_tree.h"

#include "document/recording.h"
#include "recognition/gui/tree_support.h"

#include <gtest/gtest.h>

using namespace quillane;
using quillane::testing::RecordingPainter;
using qztest::itemAt;
using qztest::text;

namespace {

// Only the end points are set, as x1, y1, x2, y2; the rest of the primitive keeps its defaults,
// which the tree shows and draws as a line.
ShapePrimitive line(float x1, float y1, float x2, float y2)
{
    ShapePrimitive p;
    p.values[0] = x1;
    p.values[1] = y1;
    p.values[2] = x2;
    p.values[3] = y2;
    return p;
}

ShapeCandidate candidate(std::string label, float score, std::vector<ShapePrimitive> primitives = {})
{
    ShapeCandidate c;
    c.label = std::move(label);
    c.score = score;
    // Half the score, so that the two numbers in an item's text can't be mixed up: 0.9 shows as
    // "rs: 0.900, nrs: 0.450".
    c.normalizedScore = score / 2;
    c.primitives = std::move(primitives);
    return c;
}

// Strokes 0 to 2, five points each on the lines y = 0, 10, 20.
std::vector<StrokeList> threeStrokes()
{
    StrokeList strokes;
    for (int s = 0; s < 3; ++s) {
        Stroke stroke;
        // Point k lies at x = 10k, so a range from point 0 to point 4 of a stroke runs from x = 0
        // to x = 40.
        for (int k = 0; k < 5; ++k)
            stroke.push_back({10.0f * k, 10.0f * s});
        strokes.append(stroke);
    }
    return {strokes};
}

// Segment 0 covers strokes 0 and 1 (a line, selected, and a reject); segment
// 1 covers strokes 1 and 2 (a scratch-out erasing stroke 0, selected second).
std::vector<ShapeSegment> twoSegments()
{
    ShapeSegment first;
    // The second range starts and ends between points. The tree's text shows it as 1:0 - 1:4, and
    // as ink it is drawn with all five points of stroke 1.
    first.inkRanges = {{0, 0, 4}, {1, 0.5f, 3.5f}};
    first.candidates = {candidate("line", 0.9f, {line(0, 0, 40, 10)}), candidate("reject", 1)};
    first.selectedCandidate = 0;
    ShapeSegment second;
    second.inkRanges = {{1, 0, 4}, {2, 0, 4}};
    ShapeCandidate scratch = candidate("scratch-out", 1);
    // Stroke 0 is outside this segment's own ink, so a test can tell erased ranges from ink ranges
    // in what is listed, selected or drawn.
    scratch.erasedRanges = {{0, 0, 4}};
    second.candidates = {candidate("polyline", 0.5f, {line(0, 10, 40, 20), line(40, 20, 0, 20)}), scratch};
    second.selectedCandidate = 1;
    return {first, second};
}

class ShapeTreeTest : public qztest::TreeFixture<ShapeRecognitionTree> {
protected:
    // Without the index item a segment's children are its ranges at 0 and "Candidates" at 1. The
    // item paths in the tests count on this; with the setting on, "Candidates" moves to 2.
    void SetUp() override { window.store().Write("ShowSelectedCandidateIndex", 0L); }

    // A fresh tree holding the results, their items filled.
    void show(std::vector<std::vector<ShapeSegment>> results)
    {
        tree.clear();
        results_.clear();
        for (auto& segments : results) {
            results_.push_back(std::make_unique<ShapeRecognitionResult>(threeStrokes(), EngineObjectRef(),
                                                                        std::move(segments)));
            addResultItem(tree, *results_.back());
        }
    }
    // The index serves twice: it picks the result and tells the tree which result item is being
    // drawn. The painter is new for each call, so the list holds the calls of this drawing alone.
    std::vector<std::string> draw(long index, bool highlighted = false)
    {
        RecordingPainter painter;
        tree.drawResult(*results_.at(static_cast<std::size_t>(index)), painter, highlighted, index);
        return painter.calls;
    }

    // Held by pointer so that growing the vector leaves each result at its address; the tree is
    // handed a reference to it before the next one is added.
    std::vector<std::unique_ptr<ShapeRecognitionResult>> results_;
};

// The texts of an item and everything under it, depth-first, indented.
void collect(const wxTreeCtrl& tree, const wxTreeItemId& item, int depth, std::vector<std::wstring>& lines)
{
    lines.push_back(std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + text(tree, item));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        collect(tree, child, depth + 1, lines);
}

} // namespace

TEST_F(ShapeTreeTest, ResultsAreFilledWithSegmentsCandidatesAndPrimitives)
{
    show({twoSegments()});
    // The result shows closed: its segments wait until it is walked through,
    // read from what the tree holds (the result may be gone by then).
    EXPECT_EQ(tree.wxTreeCtrl::GetCount(), 1u);
    // The item claims to have children while the count is still 1. The calls qualified with
    // wxTreeCtrl bypass any version of the tree's own, so that looking at the tree is less likely
    // to be what fills it.
    EXPECT_TRUE(tree.ItemHasChildren(tree.wxTreeCtrl::GetLastChild(tree.GetRootItem())));
    // From here until the next show, draw would throw, since it looks the result up with at().
    results_.clear();
    std::vector<std::wstring> lines;
    collect(tree, itemAt(tree, {0}), 0, lines);
    // The star marks the candidate at selectedCandidate, which is the first in segment 0 and the
    // second in segment 1. The scratch-out lists its erased range where other candidates list
    // primitives.
    EXPECT_EQ(lines, (std::vector<std::wstring>{
                         L"[Field]    ",
                         L"  Segments",
                         L"    Segment 0",
                         L"      Shape Ink range: 0:0 - 0:4, 1:0 - 1:4",
                         L"      Candidates",
                         L"        * line    (rs: 0.900, nrs: 0.450)",
                         L"          line: (0.00, 0.00), (40.00, 10.00)\n",
                         L"        reject    (rs: 1.000, nrs: 0.500)",
                         L"    Segment 1",
                         L"      Shape Ink range: 1:0 - 1:4, 2:0 - 2:4",
                         L"      Candidates",
                         L"        polyline    (rs: 0.500, nrs: 0.250)",
                         L"          line: (0.00, 10.00), (40.00, 20.00)\n",
                         L"          line: (40.00, 20.00), (0.00, 20.00)\n",
                         L"        * scratch-out    (rs: 1.000, nrs: 0.500)",
                         L"          Shape Ink range: 0:0 - 0:4",
                     }));
    EXPECT_TRUE(tree.IsExpanded(itemAt(tree, {0, 0})));
    EXPECT_TRUE(tree.IsExpanded(itemAt(tree, {0, 0, 0, 1})));
    EXPECT_EQ(tree.GetItemImage(itemAt(tree, {0, 0, 1})), tree.imageIndex("Segment"));
    EXPECT_EQ(tree.GetItemImage(itemAt(tree, {0, 0, 1, 1, 0})), tree.imageIndex("Candidate"));

    // With the setting on, the selected index comes between the ranges and
    // the candidates.
    window.store().Write("ShowSelectedCandidateIndex", 1L);
    // Shown again because the setting affects the items as they are filled in.
    show({twoSegments()});
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 1, 1})), L"Selected candidate index: 1");
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 1, 2})), L"Candidates");

    // A result without segments has only its "Segments" item.
    show({{}});
    lines.clear();
    collect(tree, itemAt(tree, {0}), 0, lines);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"[Field]    ", L"  Segments"}));
    // With no segment not even a pen is set.
    EXPECT_EQ(draw(0), std::vector<std::string>{});
}

TEST_F(ShapeTreeTest, AClickedStrokeSelectsTheFirstSegmentHoldingIt)
{
    show({twoSegments()});
    struct Case {
        int stroke;
        bool selected;
        std::initializer_list<int> item;
    };
    // Stroke 1 is in both segments and goes to the first. Stroke 3 doesn't exist; it comes last,
    // when segment 0 is still selected from stroke 0, so the case also shows that a miss clears
    // the old selection.
    const Case cases[] = {{1, true, {0, 0, 0}}, {2, true, {0, 0, 1}}, {0, true, {0, 0, 0}}, {3, false, {}}};
    for (const Case& c : cases) {
        tree.selectItemAtStroke(0, c.stroke);
        if (c.selected)
            EXPECT_EQ(tree.GetSelection(), itemAt(tree, c.item)) << c.stroke;
        else
            EXPECT_FALSE(tree.GetSelection().IsOk()) << c.stroke;
        EXPECT_EQ(tree.selectItemForStroke(c.stroke, tree.GetRootItem()), c.selected) << c.stroke;
    }
    // The search looks at candidate items only.
    EXPECT_TRUE(tree.findCandidate(L"* scratch-out    (rs: 1.000, nrs: 0.500)", true, true, true));
    // The text was matched with its star, and the item found is the second candidate of segment 1.
    EXPECT_EQ(tree.GetSelection(), itemAt(tree, {0, 0, 1, 1, 1}));
    EXPECT_EQ(text(tree, tree.GetSelection()), L"* scratch-out    (rs: 1.000, nrs: 0.500)");
    EXPECT_FALSE(tree.findCandidate(L"Segment 0", true, true, true));
}

TEST_F(ShapeTreeTest, TheSelectionIsDrawnWithEmphasisOverThePlainResult)
{
    show({twoSegments(), twoSegments()});
    // Segment 0 gives a pen and its selected line. Segment 1's selected scratch-out has no
    // primitives, so its ink, strokes 1 and 2, is drawn instead; the ink sets the pen again, hence
    // two pens in a row.
    const std::vector<std::string> plain{"pen 7878a0 1 solid", "line (0 0) (40 10)", "pen 7878a0 1 solid",
                                         "pen 7878a0 1 solid", "polyline (0 10) (10 10) (20 10) (30 10) (40 10)",
                                         "polyline (0 20) (10 20) (20 20) (30 20) (40 20)"};
    EXPECT_EQ(draw(0), plain);
    // The extra calls go at the end because the emphasis must be painted over the plain shapes,
    // which are still drawn in full.
    const auto emphasised = [&](std::vector<std::string> extra) {
        std::vector<std::string> calls = plain;
        calls.insert(calls.end(), extra.begin(), extra.end());
        return calls;
    };
    struct Case {
        std::initializer_list<int> selection;
        std::vector<std::string> calls;
    };
    // Selecting one primitive emphasises its whole candidate: {0, 0, 1, 1, 0, 1} is the polyline's
    // second line, yet both lines are drawn. For the scratch-out's erased range, the strokes at y
    // = 10 and 20 appear and the erased one at y = 0 does not.
    const Case cases[] = {
        {{0}, plain},     // the result item
        {{0, 0}, plain},  // "Segments"
        {{1, 0, 0}, plain},  // another result's segment
        // A segment, its ranges and "Candidates" stand for its selected candidate.
        {{0, 0, 0}, emphasised({"pen 7f0000 1 solid", "line (0 0) (40 10)"})},
        {{0, 0, 0, 0}, emphasised({"pen 7f0000 1 solid", "line (0 0) (40 10)"})},
        {{0, 0, 0, 1}, emphasised({"pen 7f0000 1 solid", "line (0 0) (40 10)"})},
        // A candidate other than the selected one, and a primitive of it.
        {{0, 0, 1, 1, 0},
         emphasised({"pen 7f0000 1 solid", "line (0 10) (40 20)", "line (40 20) (0 20)"})},
        {{0, 0, 1, 1, 0, 1},
         emphasised({"pen 7f0000 1 solid", "line (0 10) (40 20)", "line (40 20) (0 20)"})},
        // A reject and a scratch-out are their segment's ink; erased ranges are not drawn.
        {{0, 0, 0, 1, 1},
         emphasised({"pen 7f0000 1 solid", "pen 7f0000 1 solid", "polyline (0 0) (10 0) (20 0) (30 0) (40 0)",
                     "polyline (0 10) (10 10) (20 10) (30 10) (40 10)"})},
        {{0, 0, 1, 1, 1, 0},
         emphasised({"pen 7f0000 1 solid", "pen 7f0000 1 solid", "polyline (0 10) (10 10) (20 10) (30 10) (40 10)",
                     "polyline (0 20) (10 20) (20 20) (30 20) (40 20)"})},
    };
    for (const Case& c : cases) {
        tree.SelectItem(itemAt(tree, c.selection));
        std::string path;
        for (int k : c.selection)
            path += std::to_string(k) + " ";
        EXPECT_EQ(draw(0), c.calls) << path;
    }
    // Highlighted by the page: the darker pair of colours.
    tree.SelectItem(itemAt(tree, {0, 0, 0}));
    const std::vector<std::string> highlighted = draw(0, true);
    EXPECT_EQ(highlighted.front(), "pen a0 1 solid");
    // The emphasis of segment 0 is one pen and one line, so its pen is the last call but one.
    EXPECT_EQ(highlighted[highlighted.size() - 2], "pen ff0000 1 solid");
}

TEST_F(ShapeTreeTest, TheSegmentAroundAnItemAndItsCandidate)
{
    show({twoSegments()});
    // A separate copy equal to what the tree was filled with: the lookups below go by an item's
    // place in the tree, not by the identity of the segment objects.
    const std::vector<ShapeSegment> segments = twoSegments();
    const wxTreeItemId primitive = itemAt(tree, {0, 0, 1, 1, 0, 0});
    // The primitive lies three levels below its segment; the search goes up to segment 1 and then
    // to that segment's first child.
    EXPECT_EQ(tree.segmentInkRangeItem(primitive), itemAt(tree, {0, 0, 1, 0}));
    EXPECT_EQ(tree.parseInkRanges(tree.segmentInkRangeItem(primitive)),
              (std::vector<ShapeInkRange>{{1, 0, 4}, {2, 0, 4}}));
    // From "Segments" the first segment after it.
    EXPECT_EQ(tree.segmentInkRangeItem(itemAt(tree, {0, 0})), itemAt(tree, {0, 0, 0, 0}));
    EXPECT_EQ(tree.segmentOfItem(primitive, segments).inkRanges, segments[1].inkRanges);
    // "Segments" and the result item belong to no single segment, so they yield an empty one.
    EXPECT_TRUE(tree.segmentOfItem(itemAt(tree, {0, 0}), segments).candidates.empty());
    EXPECT_TRUE(tree.segmentOfItem(itemAt(tree, {0}), segments).candidates.empty());
    // The item is segment 1 but the list has only segment 0; a position past the end also yields
    // an empty segment.
    EXPECT_TRUE(tree.segmentOfItem(itemAt(tree, {0, 0, 1}), {segments[0]}).candidates.empty());
    // An item at or under a candidate gives that candidate, even when it isn't the selected one.
    // The segment item and "Candidates" name none, so they fall back to index 1, the scratch-out.
    EXPECT_EQ(tree.candidateOfItem(primitive, segments[1]).label, "polyline");
    EXPECT_EQ(tree.candidateOfItem(itemAt(tree, {0, 0, 1}), segments[1]).label, "scratch-out");
    EXPECT_EQ(tree.candidateOfItem(itemAt(tree, {0, 0, 1, 1}), segments[1]).label, "scratch-out");
    // A candidate position beyond the segment's candidates.
    ShapeSegment one = segments[1];
    // The tree still has two candidate items while the segment now has one. Position 1 must give
    // an empty candidate, not the remaining polyline.
    one.candidates.pop_back();
    EXPECT_EQ(tree.candidateOfItem(itemAt(tree, {0, 0, 1, 1, 1}), one).label, "");
}

TEST_F(ShapeTreeTest, OtherKindsResultsAreLeftAlone)
{
    tree.clear();
    const qztest::PlainResult other(L"text", L"label");
    // The item is added for a foreign result as well, but gets no children; drawing it records
    // nothing, even when highlighted.
    const wxTreeItemId item = addResultItem(tree, other);
    EXPECT_EQ(tree.GetChildrenCount(item), 0u);
    RecordingPainter painter;
    tree.drawResult(other, painter, true, 0);
    EXPECT_TRUE(painter.calls.empty());
    EXPECT_EQ(tree.emptyResultLabel(other), L"");
}
