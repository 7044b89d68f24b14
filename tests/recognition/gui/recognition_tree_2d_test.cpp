// The tree of the two-dimensional kinds: its items, the stroke search and how
// it draws its results on the page.
#include "document/recording.h"
#include "temp_folder.h"
#include "tree_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;
using quillane::testing::RecordingPainter;
using qztest::itemAt;
using qztest::Node;
using qztest::NodeResult;
using qztest::text;

namespace {

using Tree2DTest = qztest::TreeFixture<qztest::Tree2D>;

// One list of parallel horizontal strokes: stroke i lies at y = 10 * i with points at x = 0, 10
// and 20. Three strokes thus span a box of 20 by 20, and the range 2:1 - 2:2 covers the points (10
// 20) and (20 20). The expected drawing calls below rest on these numbers.
std::vector<StrokeList> strokes(int count)
{
    StrokeList list;
    for (int i = 0; i < count; ++i)
        list.append(Stroke{{0.0f, 10.0f * i}, {10.0f, 10.0f * i}, {20.0f, 10.0f * i}});
    return {list};
}

// Under each result: "Candidates" with one candidate per node given, each
// with its "Input range:" item.
std::vector<Node> candidates(const std::vector<std::wstring>& ranges)
{
    // Gives the item paths used below: result, 0 for this node, the candidate's position, then 0
    // for its range. Each range must start with a space, since it is joined directly to the label.
    Node node{L"Candidates", {}, "Candidates"};
    for (const std::wstring& r : ranges)
        node.children.push_back({L"Label: \"c\"", {{L"Input range:" + r}}});
    return {node};
}

bool contains(const std::vector<std::string>& calls, const std::string& prefix)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); });
}

} // namespace

TEST_F(Tree2DTest, ItemsOfTheTwoDimensionalKinds)
{
    EXPECT_EQ(tree.imageIndex("ItemInfo"), 5);
    EXPECT_EQ(tree.imageIndex("ScratchOut"), 6);
    EXPECT_EQ(tree.imageIndex("Erased"), 7);
    // The last three images, 5 to 7, are the ones the two-dimensional kinds use.
    EXPECT_EQ(tree.GetImageList()->GetImageCount(), 8);

    tree.clear();
    const wxTreeItemId root = tree.GetRootItem();
    // A range is a stroke, a start and an end. Whole positions are written without decimals and
    // others with two, so 2.5 becomes 2.50.
    const wxTreeItemId ranges = tree.appendInputRange(root, {{3, 0, 12}, {4, 2.5f, 9}});
    EXPECT_EQ(text(tree, ranges), L"Input range: 3:0 - 3:12, 4:2.50 - 4:9");
    EXPECT_EQ(tree.GetItemImage(ranges), 5);
    EXPECT_EQ(text(tree, tree.appendInputRange(root, {})), L"Input range:");
    const wxTreeItemId scratch = tree.appendScratchOutNode(root);
    const wxTreeItemId erased = tree.appendErasedNode(scratch);
    EXPECT_EQ(text(tree, scratch), L"Scratch out");
    EXPECT_EQ(tree.GetItemImage(scratch), 6);
    EXPECT_EQ(text(tree, erased), L"Erased");
    EXPECT_EQ(tree.GetItemImage(erased), 7);
    EXPECT_EQ(tree.GetItemParent(erased), scratch);

    EXPECT_TRUE(tree.isInputRangeItem(ranges));
    EXPECT_TRUE(tree.isScratchOutNode(scratch));
    EXPECT_TRUE(tree.isErasedNode(erased));
    // Appended as a plain info item and still recognised, so the label decides. The loop below
    // shows that case counts, that "Input range:" must open the label, and that an invalid item
    // answers false to each question.
    const wxTreeItemId corrections = tree.appendInfo(root, L"Corrections");
    EXPECT_TRUE(tree.isCorrectionsNode(corrections));
    for (const wxTreeItemId& other :
         {tree.appendInfo(root, L"corrections"), tree.appendInfo(root, L"scratch out"), tree.appendInfo(root, L"ERASED"),
          tree.appendInfo(root, L"Segment Input range: 1:0 - 1:2"), wxTreeItemId()}) {
        EXPECT_FALSE(tree.isCorrectionsNode(other));
        EXPECT_FALSE(tree.isScratchOutNode(other));
        EXPECT_FALSE(tree.isErasedNode(other));
        EXPECT_FALSE(tree.isInputRangeItem(other));
    }

    // Reading the label back must give the ranges it was written from, including the 2.5. Items
    // that hold no ranges, and the invalid item, give an empty list.
    EXPECT_EQ(tree.parseInputRanges(ranges), (std::vector<InputRange>{{3, 0, 12}, {4, 2.5f, 9}}));
    EXPECT_TRUE(tree.parseInputRanges(scratch).empty());
    EXPECT_TRUE(tree.parseInputRanges(wxTreeItemId()).empty());
    EXPECT_TRUE(tree.rangesContainStroke(ranges, 4));
    EXPECT_FALSE(tree.rangesContainStroke(ranges, 5));
    // The result has a label of its own, yet the text for an empty result stays empty.
    EXPECT_EQ(tree.emptyResultLabel(NodeResult({}, L"n", L"label", {})), L"");
}

// Each result counts the strokes of its own field: the search stays in the
// clicked result.
TEST_F(Tree2DTest, AStrokeSelectsTheLastRangeItemNamingItUnderCandidatesOfItsResult)
{
    tree.clear();
    addResultItem(tree, NodeResult({}, L"a", L"", candidates({L" 0:0 - 0:3", L" 1:0 - 1:3, 2:0 - 2:1"})));
    // Built with traps: stroke 7 is named outside the "Candidates" node, stroke 3 by two sibling
    // items, and one item carries stroke -1.
    addResultItem(tree, NodeResult({}, L"b", L"",
                                   {{L"Input range: 7:0 - 7:1"},
                                    {L"Candidates",
                                     {{L"Label: \"d\"", {{L"Input range: 3:0 - 3:1"}, {L"Input range: 3:1 - 3:2"}}},
                                      {L"Input range: -1:0 - -1:4"},
                                      {L"Label: \"e\"", {{L"Input range: 0:0 - 0:2"}}}},
                                     "Candidates"}}));

    struct Case {
        long result;
        int stroke;
        wxTreeItemId item;
    };
    // Paths run from the result down. Result 0, stroke 2 leads to {0, 0, 1, 0}, whose label names
    // the stroke in its second range, 2:0 - 2:1. An invalid item means that nothing may be
    // selected afterwards.
    const std::vector<Case> cases = {
        {0, 0, itemAt(tree, {0, 0, 0, 0})},
        {0, 2, itemAt(tree, {0, 0, 1, 0})},
        // The later of two items naming the stroke.
        {1, 3, itemAt(tree, {1, 1, 0, 1})},
        // The same stroke number in each result.
        {1, 0, itemAt(tree, {1, 1, 2, 0})},
        {0, 3, wxTreeItemId()},
        {1, 2, wxTreeItemId()},
        // Ranges outside a "Candidates" node are not searched.
        {1, 7, wxTreeItemId()},
        {0, 9, wxTreeItemId()},
        // No stroke: not the ranges without input ink.
        {1, -1, wxTreeItemId()},
        // No result at the position.
        {2, 0, wxTreeItemId()},
        {-1, 0, wxTreeItemId()},
    };
    for (const Case& c : cases) {
        // Starting from a selected result makes a search without a match visible: it has to clear
        // the selection, not leave the old one.
        tree.SelectItem(itemAt(tree, {0}));
        tree.selectItemAtStroke(c.result, c.stroke);
        EXPECT_EQ(tree.GetSelection(), c.item) << c.result << " " << c.stroke;
    }
}

TEST_F(Tree2DTest, WithNothingSelectedEveryResultDrawsItsLabel)
{
    tree.clear();
    const NodeResult first(strokes(2), L"a", L"x", candidates({L" 0:0 - 0:2"}));
    const NodeResult second(strokes(3), L"b", L"y", candidates({L" 1:0 - 1:1", L" 2:1 - 2:2"}));
    addResultItem(tree, first);
    addResultItem(tree, second);
    tree.Unselect();

    RecordingPainter painter;
    tree.drawResult(first, painter, false, 0);
    // The order is part of the check: the ink comes first, then the dotted box around both
    // strokes, 20 by 10, and the label last, at half the box's width.
    EXPECT_THAT(painter.calls,
                ::testing::ElementsAre("pen 7878a0 1 solid", "polyline (0 0) (10 0) (20 0)",
                                       "polyline (0 10) (10 10) (20 10)", "pen 999999 1 solid", "pen 0 1 solid",
                                       "pen ff0000 1 dotted", "box 0 0 20 10", "text (10 0) x"));
    // The hidden root, which the toolkit selects by itself, is no selection.
    tree.SelectItem(tree.GetRootItem());
    RecordingPainter rootSelected;
    tree.drawResult(first, rootSelected, false, 0);
    EXPECT_EQ(rootSelected.calls, painter.calls);

    RecordingPainter highlighted;
    tree.drawResult(second, highlighted, true, 1);
    // Highlighting changes the colours and not the layout: the first pen goes from 7878a0 to a0
    // and the dotted one from ff0000 to 7f0000.
    EXPECT_EQ(highlighted.calls.front(), "pen a0 1 solid");
    EXPECT_EQ(highlighted.calls.back(), "text (10 0) y");
    EXPECT_TRUE(contains(highlighted.calls, "pen 7f0000 1 dotted"));

    // Selecting a result's own item keeps its label; the other result draws
    // only its ink.
    tree.SelectItem(itemAt(tree, {1}));
    RecordingPainter own;
    tree.drawResult(second, own, false, 1);
    EXPECT_EQ(own.calls.back(), "text (10 0) y");
    RecordingPainter other;
    tree.drawResult(first, other, false, 0);
    EXPECT_FALSE(contains(other.calls, "text"));
    EXPECT_FALSE(contains(other.calls, "pen ff0000 1 dotted"));
}

TEST_F(Tree2DTest, ASelectedNodeShowsItsInkInRedInsideItsResultOnly)
{
    tree.clear();
    const NodeResult first(strokes(3), L"a", L"x", candidates({L" 0:0 - 0:2"}));
    const NodeResult second(strokes(3), L"b", L"y", candidates({L" 1:0 - 1:1", L" 2:1 - 2:2, 9:0 - 9:1"}));
    addResultItem(tree, first);
    addResultItem(tree, second);
    // The second candidate of the second result. Its ranges sit in a child item, so drawing has to
    // look below the selected node to find its ink.
    tree.SelectItem(itemAt(tree, {1, 0, 1}));

    RecordingPainter inside;
    tree.drawResult(second, inside, false, 1);
    // The ordinary ink before these calls is left out. Of the ranges 2:1 - 2:2 and 9:0 - 9:1, the
    // first gives the red line from (10 20) to (20 20); the second names a stroke that the
    // three-stroke result lacks and draws nothing. Red ink comes before the box and the label.
    const std::vector<std::string> tail(inside.calls.end() - 5, inside.calls.end());
    EXPECT_THAT(tail, ::testing::ElementsAre("pen ff0000 2 solid", "polyline (10 20) (20 20)", "pen ff0000 1 dotted",
                                             "box 0 0 20 20", "text (10 0) y"));

    // The selection lies in the other result, so this one gets neither the red ink nor a label.
    RecordingPainter outside;
    tree.drawResult(first, outside, false, 0);
    EXPECT_FALSE(contains(outside.calls, "pen ff0000 2 solid"));
    EXPECT_FALSE(contains(outside.calls, "text"));

    // A selected node without ink: the label only.
    tree.SelectItem(itemAt(tree, {1, 0}));
    RecordingPainter noInk;
    tree.drawResult(second, noInk, false, 1);
    EXPECT_FALSE(contains(noInk.calls, "pen ff0000 2 solid"));
    EXPECT_EQ(noInk.calls.back(), "text (10 0) y");
}

TEST_F(Tree2DTest, ResultImagesByIndexUntilCleared)
{
    qztest::TempFolder folder;
    const std::wstring image = folder.write("music_1.png", "png");
    tree.clear();
    const NodeResult first(strokes(1), L"a", L"x", {});
    const NodeResult second(strokes(1), L"b", L"y", {});
    addResultItem(tree, first);
    addResultItem(tree, second);
    // Entries are matched to results by position, so this single one belongs to result 0 and
    // result 1 has none.
    tree.resultImageFiles().push_back(image);
    tree.Unselect();

    RecordingPainter withImage;
    tree.drawResult(first, withImage, false, 0);
    // The image takes the place of the label as the last call. The file's content is no real
    // picture; the path alone is compared.
    EXPECT_EQ(withImage.calls.back(), "image " + std::string(image.begin(), image.end()));
    // The second result has no entry yet: its label in the tree font.
    RecordingPainter withoutEntry;
    tree.drawResult(second, withoutEntry, false, 1);
    EXPECT_TRUE(contains(withoutEntry.calls, "font 11 DejaVu Sans"));
    EXPECT_EQ(withoutEntry.calls.back(), "text (10 0) y");

    // Clearing the tree must drop the image list as well, or old images would be drawn for new
    // results at the same positions.
    tree.clear();
    EXPECT_TRUE(tree.resultImageFiles().empty());
}

TEST_F(Tree2DTest, OtherResultsAreNotDrawn)
{
    tree.clear();
    // A result of another type than NodeResult. It is in the tree and drawn highlighted, and still
    // no call may reach the painter, not even for ink.
    const qztest::PlainResult plain(L"p", L"label");
    addResultItem(tree, plain);
    RecordingPainter painter;
    tree.drawResult(plain, painter, true, 0);
    EXPECT_TRUE(painter.calls.empty());
}
