// The base result tree on the toolkit's tree control: images, items, where an
// item sits, the searches and the result items the main window adds.
#include "tree_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace quillane;
using qztest::itemAt;
using qztest::Node;
using qztest::NodeResult;
using qztest::text;

namespace {

// Gives each test its own window with a PlainTree and an in-memory settings store, both made anew
// by TreeFixture. Tests fill the tree through add() or fillTwoResults(), which hand NodeResults to
// addResultItem; PlainTree::fillTree then turns their nodes into items. Items are afterwards
// addressed by child positions from the hidden root through itemAt, so {0, 0, 1} is the second
// child of the first child of the first result. The tree has no root until it is cleared or gets
// its first result, so tests that append items directly call clear() first.
class TreeTest : public qztest::TreeFixture<qztest::PlainTree> {
protected:
    // Results as the main window adds them.
    void add(const std::wstring& name, const std::wstring& label, std::vector<Node> nodes = {})
    {
        // The ink is left empty, since these tests look only at the items, never at strokes.
        addResultItem(tree, NodeResult({}, name, label, std::move(nodes)));
    }
};

// Two results: "[a]" with a candidates node and a label, "[b]" with segments.
void fillTwoResults(qztest::PlainTree& tree)
{
    // Clearing first lets a test call this repeatedly and still find exactly two results at the
    // same paths.
    tree.clear();
    // The paths used below: {0} is [a], {0, 0} its candidates node, {0, 0, 0} "hello" with the
    // score at {0, 0, 0, 0}, {0, 0, 1} "Hello there" and {0, 1} the label without quotes. The
    // capital H and the missing quotes matter: the case and label filter checks depend on them.
    addResultItem(tree, NodeResult({}, L"a", L"sum",
                                   {{L"Candidates",
                                     {{L"Label: \"hello\"", {{L"Normalized recognition score: 0.5000"}}},
                                      {L"Label: \"Hello there\""}},
                                     "Candidates"},
                                    {L"Label: no quotes"}}));
    // Adds {1} for [b], {1, 0} for its segments node and {1, 0, 0} for "world".
    addResultItem(tree, NodeResult({}, L"b", L"", {{L"Segments", {{L"Label: \"world\""}}, "Segments"}}));
}

} // namespace

TEST_F(TreeTest, ImagesByKindName)
{
    // The order is part of the check: a name's position here is its expected image index. Other
    // tests use the bare numbers, such as 3 for a segment, so a new order means changing them too.
    const std::vector<std::string> kinds = {"Root", "Candidates", "Candidate", "Segment", "Segments", "ItemInfo"};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(tree.imageIndex(kinds[i]), static_cast<int>(i)) << kinds[i];
    // An unknown kind and a name in the wrong case both give -1, the toolkit's value for no image.
    EXPECT_EQ(tree.imageIndex("ScratchOut"), -1);
    EXPECT_EQ(tree.imageIndex("root"), -1);
    ASSERT_NE(tree.GetImageList(), nullptr);
    EXPECT_EQ(tree.GetImageList()->GetImageCount(), 6);
    int width = 0;
    int height = 0;
    tree.GetImageList()->GetSize(0, width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(tree.GetName(), "RecognitionResult");
    EXPECT_TRUE(tree.HasFlag(wxTR_HIDE_ROOT));
}

TEST_F(TreeTest, EmptyUntilClearedAndNothingSelected)
{
    // Before the first clear there is not even a root, so the searches have to cope with an
    // invalid starting item.
    EXPECT_FALSE(tree.GetRootItem().IsOk());
    EXPECT_EQ(tree.selectedResultIndex(), -1);
    // The empty text would match any label, so an empty list here can only come from there being
    // no items.
    EXPECT_TRUE(tree.collectMatches(L"", false, false).empty());
    EXPECT_FALSE(tree.findCandidate(L"x", false, false, true));

    tree.clear();
    ASSERT_TRUE(tree.GetRootItem().IsOk());
    EXPECT_EQ(text(tree, tree.GetRootItem()), L"Recognition result");
    EXPECT_EQ(tree.GetChildrenCount(tree.GetRootItem()), 0u);
    EXPECT_EQ(tree.GetItemImage(tree.GetRootItem()), -1);
    EXPECT_EQ(tree.selectedResultIndex(), -1);
}

TEST_F(TreeTest, TheHiddenRootIsNoSelectionTheUserSees)
{
    // The toolkit's tree selects its root by itself, at the next idle time.
    fillTwoResults(tree);
    tree.SelectItem(tree.GetRootItem());
    // The toolkit does report the root as its selection; shownSelection and selectedResultIndex
    // have to filter it out, as the user cannot see it.
    ASSERT_TRUE(tree.GetSelection().IsOk());
    EXPECT_FALSE(tree.shownSelection().IsOk());
    EXPECT_EQ(tree.selectedResultIndex(), -1);

    tree.SelectItem(itemAt(tree, {1, 0}));
    EXPECT_EQ(tree.shownSelection(), itemAt(tree, {1, 0}));
    tree.Unselect();
    EXPECT_FALSE(tree.shownSelection().IsOk());
}

// Emptying the tree, with the hidden root or a result selected, leaves the
// hidden root selected and sends no selection event, then or at idle time.
TEST_F(TreeTest, ClearLeavesTheHiddenRootSelectedWithoutEvents)
{
    int events = 0;
    // Skip() passes the event on, so that counting it does not keep other handlers from seeing it.
    tree.Bind(wxEVT_TREE_SEL_CHANGING, [&](wxTreeEvent& event) { ++events, event.Skip(); });
    tree.Bind(wxEVT_TREE_SEL_CHANGED, [&](wxTreeEvent& event) { ++events, event.Skip(); });
    for (const bool rootSelected : {true, false}) {
        fillTwoResults(tree);
        tree.SelectItem(rootSelected ? tree.GetRootItem() : itemAt(tree, {1, 0}));
        // Filling and selecting may send events of their own; from here on only those of clear()
        // and the idle step count.
        events = 0;
        tree.clear();
        // Runs the idle step directly, because an event sent late by the toolkit would otherwise
        // go unnoticed by the count below.
        tree.OnInternalIdle();
        EXPECT_EQ(events, 0) << rootSelected;
        EXPECT_EQ(tree.GetSelection(), tree.GetRootItem()) << rootSelected;
        EXPECT_EQ(text(tree, tree.GetRootItem()), L"Recognition result");
        EXPECT_EQ(tree.GetChildrenCount(tree.GetRootItem()), 0u);
        // A result added after it is listed and selected as ever.
        add(L"c", L"");
        tree.SelectItem(itemAt(tree, {0}));
        EXPECT_EQ(tree.selectedResultIndex(), 0) << rootSelected;
    }
}

TEST_F(TreeTest, ClearTakesTheFontFromTheSettings)
{
    tree.clear();
    // 11 is the size TreeWindow writes to the store before it makes the tree.
    EXPECT_EQ(tree.GetFont().GetPointSize(), 11);
    EXPECT_EQ(tree.GetFont().GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(tree.GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(tree.GetFont().GetUnderlined());
    // The new size reaches the tree only at the next clear(), which is the first step of
    // fillTwoResults.
    window.store().Write("TreeFontSize", 14L);
    fillTwoResults(tree);
    EXPECT_EQ(tree.GetFont().GetPointSize(), 14);
    tree.clear();
    EXPECT_EQ(tree.GetChildrenCount(tree.GetRootItem()), 0u);
    // A font set otherwise in between gives way to the settings' again.
    tree.SetFont(wxFont(wxFontInfo(20).Bold()));
    tree.clear();
    EXPECT_EQ(tree.GetFont().GetPointSize(), 14);
    EXPECT_EQ(tree.GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
}

TEST_F(TreeTest, ItemOperationsGiveTextsAndImages)
{
    tree.clear();
    const wxTreeItemId root = tree.GetRootItem();
    struct Case {
        wxTreeItemId item;
        std::wstring text;
        int image;
    };
    // Elements of a braced list are evaluated from left to right, so the items are appended in the
    // order of the rows. That is why the loop can expect childIndex to equal the row number: L"c"
    // in the fourth row is child 3. The rows also pin the texts the tree builds itself: 0.25 is
    // written with four decimals as 0.2500, and the label row brings its own quotes, with only
    // "Label: " put before them.
    const std::vector<Case> cases = {
        {tree.appendItem(root, L"any", "Segment"), L"any", 3},
        {tree.appendItem(root, L"no image", "Unknown"), L"no image", -1},
        {tree.appendResultItem(root, L"[r]"), L"[r]", 0},
        {tree.appendCandidateItem(root, L"c"), L"c", 2},
        {tree.appendSegmentItem(root, L"s"), L"s", 3},
        {tree.appendInfo(root, L"i"), L"i", 5},
        {tree.appendLabelInfo(root, L"\"x\""), L"Label: \"x\"", 5},
        {tree.appendCandidatesNode(root), L"Candidates", 1},
        {tree.appendSegmentsNode(root), L"Segments", 4},
        {tree.appendNormalizedScore(root, 0.25), L"Normalized recognition score: 0.2500", 5},
        {tree.appendSelectedCandidateIndex(root, 2), L"Selected candidate index: 2", 5},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(text(tree, c.item), c.text);
        EXPECT_EQ(tree.GetItemImage(c.item, wxTreeItemIcon_Normal), c.image) << i;
        // The selected state has the same image as the normal one, so an item's icon does not
        // change when it is selected.
        EXPECT_EQ(tree.GetItemImage(c.item, wxTreeItemIcon_Selected), c.image) << i;
        EXPECT_EQ(tree.childIndex(c.item), i);
    }
    // Appended at the end of their parent.
    const wxTreeItemId child = tree.appendInfo(cases[0].item, L"first");
    const wxTreeItemId second = tree.appendInfo(cases[0].item, L"second");
    EXPECT_EQ(tree.GetItemParent(second), cases[0].item);
    EXPECT_EQ(tree.childIndex(child), 0u);
    EXPECT_EQ(tree.childIndex(second), 1u);
}

TEST_F(TreeTest, ResultItemsNameTheirFieldAndAreFilledByTheKind)
{
    tree.clear();
    // Covers the three forms of a heading: a result with a name shows it in brackets, one without
    // gets its position counted from 1, so the second becomes [Field 2], and an empty label still
    // leaves the four blanks after the bracket.
    add(L"sum", L"x+1", {{L"Candidates", {{L"Label: \"x+1\""}}, "Candidates"}});
    add(L"", L"y");
    add(L"", L"");
    const wxTreeItemId root = tree.GetRootItem();
    // The false counts direct children only. A full count would give 5, with the candidates node
    // and its label.
    ASSERT_EQ(tree.GetChildrenCount(root, false), 3u);
    EXPECT_EQ(text(tree, itemAt(tree, {0})), L"[sum]    x+1");
    EXPECT_EQ(text(tree, itemAt(tree, {1})), L"[Field 2]    y");
    EXPECT_EQ(text(tree, itemAt(tree, {2})), L"[Field 3]    ");
    EXPECT_EQ(tree.GetItemImage(itemAt(tree, {1})), tree.imageIndex("Root"));
    // fillTree runs once for each added result, even for the two without nodes.
    EXPECT_EQ(tree.filled, 3);
    EXPECT_EQ(text(tree, itemAt(tree, {0, 0, 0})), L"Label: \"x+1\"");

    // A tree that was never cleared gets its root first.
    qztest::TreeWindow<qztest::PlainTree> fresh;
    // No clear() comes before this on purpose. The second window also puts its own store into the
    // settings and sets them to null when it goes, so this step stays at the end of the test.
    addResultItem(*fresh.tree, NodeResult({}, L"", L"z", {}));
    EXPECT_EQ(text(*fresh.tree, itemAt(*fresh.tree, {0})), L"[Field 1]    z");
}

TEST_F(TreeTest, ItemTestsTellWhereAnItemSits)
{
    fillTwoResults(tree);
    const wxTreeItemId root = tree.GetRootItem();
    const wxTreeItemId first = itemAt(tree, {0});
    const wxTreeItemId candidates = itemAt(tree, {0, 0});
    const wxTreeItemId hello = itemAt(tree, {0, 0, 0});
    const wxTreeItemId score = itemAt(tree, {0, 0, 0, 0});
    const wxTreeItemId segments = itemAt(tree, {1, 0});
    // An id made without an item is invalid; each item test must answer false for it.
    const wxTreeItemId none;

    EXPECT_TRUE(tree.isCandidatesNode(candidates));
    EXPECT_FALSE(tree.isCandidatesNode(hello));
    EXPECT_FALSE(tree.isCandidatesNode(none));
    // A candidate is a direct child of a candidates node: "hello" is one, while the score below it
    // and the node itself are not.
    EXPECT_TRUE(tree.isCandidateItem(hello));
    EXPECT_FALSE(tree.isCandidateItem(score));
    EXPECT_FALSE(tree.isCandidateItem(candidates));
    EXPECT_FALSE(tree.isCandidateItem(root));
    EXPECT_FALSE(tree.isCandidateItem(none));
    EXPECT_TRUE(tree.isSegmentsNode(segments));
    EXPECT_FALSE(tree.isSegmentsNode(none));
    EXPECT_TRUE(tree.isLabelItem(hello));
    // A label item needs no quotes to count as one; the quotes matter only to the filter.
    EXPECT_TRUE(tree.isLabelItem(itemAt(tree, {0, 1})));
    EXPECT_FALSE(tree.isLabelItem(score));
    EXPECT_FALSE(tree.isLabelItem(none));

    EXPECT_TRUE(tree.isInsideResultItem(score, 0));
    EXPECT_TRUE(tree.isInsideResultItem(candidates, 0));
    EXPECT_FALSE(tree.isInsideResultItem(candidates, 1));
    EXPECT_FALSE(tree.isInsideResultItem(first, 0)) << "a result item is not inside itself";
    EXPECT_TRUE(tree.isInsideResultItem(segments, 1));
    EXPECT_FALSE(tree.isInsideResultItem(root, 0));
    EXPECT_FALSE(tree.isInsideResultItem(none, 0));

    EXPECT_EQ(tree.childIndex(itemAt(tree, {1})), 1u);
    EXPECT_EQ(tree.childIndex(itemAt(tree, {0, 1})), 1u);
    // For an item that is not found the result is the number of the root's children, here 2, one
    // past the last valid index. Callers have to compare it with the count before using it as a
    // position.
    EXPECT_EQ(tree.childIndex(root), 2u) << "not among the root's children";

    EXPECT_FALSE(tree.isResultItemSelected(0));
    tree.SelectItem(first);
    EXPECT_TRUE(tree.isResultItemSelected(0));
    EXPECT_FALSE(tree.isResultItemSelected(1));
    EXPECT_EQ(tree.selectedResultIndex(), 0);
    tree.SelectItem(score);
    // isResultItemSelected asks for the result item itself, whereas selectedResultIndex also
    // accepts an item anywhere below it. With the score selected the first is false and the second
    // still gives 0.
    EXPECT_FALSE(tree.isResultItemSelected(0));
    EXPECT_EQ(tree.selectedResultIndex(), 0);
    tree.SelectItem(segments);
    EXPECT_EQ(tree.selectedResultIndex(), 1);
}

// The three results are alike in name, label and children, so a lookup by text could not tell them
// apart and would give the same index for each.
TEST_F(TreeTest, TheSelectedResultIsFoundByPositionNotByText)
{
    tree.clear();
    for (int i = 0; i < 3; ++i)
        add(L"same", L"text", {{L"Candidates", {{L"Label: \"a\""}}, "Candidates"}});
    for (int i = 0; i < 3; ++i) {
        tree.SelectItem(itemAt(tree, {i, 0, 0}));
        EXPECT_EQ(tree.selectedResultIndex(), i);
        tree.SelectItem(itemAt(tree, {i}));
        EXPECT_EQ(tree.selectedResultIndex(), i);
        EXPECT_TRUE(tree.isResultItemSelected(i));
    }
}

TEST_F(TreeTest, DepthFirstSearchFromAnItem)
{
    fillTwoResults(tree);
    const wxTreeItemId first = itemAt(tree, {0});
    const wxTreeItemId candidates = itemAt(tree, {0, 0});
    // The item itself, its subtree, then its later siblings and theirs.
    EXPECT_EQ(findTreeItem(tree, first, L"[a]", false, true), first);
    // The first flag asks for the whole text and the second for matching case. collectMatches and
    // findCandidate take the two the other way round, case first, so the flags cannot be copied
    // from one call to another.
    EXPECT_EQ(findTreeItem(tree, first, L"normalized", false, false), itemAt(tree, {0, 0, 0, 0}));
    EXPECT_EQ(findTreeItem(tree, first, L"normalized", false, true), wxTreeItemId());
    // Nothing under [a] holds "world", so the search goes on to the later sibling [b] and down
    // into it.
    EXPECT_EQ(findTreeItem(tree, first, L"world", false, true), itemAt(tree, {1, 0, 0}));
    EXPECT_EQ(findTreeItem(tree, candidates, L"Label: no quotes", true, true), itemAt(tree, {0, 1}));
    // Never above the start item's level.
    EXPECT_EQ(findTreeItem(tree, candidates, L"world", false, true), wxTreeItemId());
    // The start item reads "Hello", which fails with case, and the earlier sibling "hello" is not
    // visited, as the search only goes forward.
    EXPECT_EQ(findTreeItem(tree, itemAt(tree, {0, 0, 1}), L"hello", false, true), wxTreeItemId());
    EXPECT_EQ(findTreeItem(tree, itemAt(tree, {0, 0, 1}), L"hello", false, false), itemAt(tree, {0, 0, 1}));
    EXPECT_EQ(findTreeItem(tree, wxTreeItemId(), L"", false, false), wxTreeItemId());
    // Starting at the root does test the root's own text, unlike the ancestor search.
    EXPECT_EQ(findTreeItem(tree, tree.GetRootItem(), L"Recognition", false, true), tree.GetRootItem());
}

TEST_F(TreeTest, AncestorAndSiblingSearches)
{
    fillTwoResults(tree);
    const wxTreeItemId score = itemAt(tree, {0, 0, 0, 0});
    // The search begins with the item itself and only then climbs, so a matching start item is its
    // own result.
    EXPECT_EQ(tree.findAncestorItem(score, L"Normalized", false, true), score);
    EXPECT_EQ(tree.findAncestorItem(score, L"candidates", true, false), itemAt(tree, {0, 0}));
    EXPECT_EQ(tree.findAncestorItem(score, L"candidates", true, true), wxTreeItemId());
    EXPECT_EQ(tree.findAncestorItem(score, L"[a]", false, true), itemAt(tree, {0}));
    EXPECT_EQ(tree.findAncestorItem(score, L"Recognition result", true, true), wxTreeItemId())
        << "the root is never found";
    EXPECT_EQ(tree.findAncestorItem(wxTreeItemId(), L"", false, false), wxTreeItemId());

    const wxTreeItemId hello = itemAt(tree, {0, 0, 0});
    const wxTreeItemId there = itemAt(tree, {0, 0, 1});
    // The last flag is the direction: true looks at later siblings, false at earlier ones. The
    // start item is left out, and case counts, as the next check shows.
    EXPECT_EQ(tree.findSiblingItem(hello, L"there", true), there);
    EXPECT_EQ(tree.findSiblingItem(hello, L"There", true), wxTreeItemId());
    EXPECT_EQ(tree.findSiblingItem(there, L"Label", false), hello);
    EXPECT_EQ(tree.findSiblingItem(there, L"Label", true), wxTreeItemId());
    EXPECT_EQ(tree.findSiblingItem(itemAt(tree, {0}), L"[b]", true), itemAt(tree, {1}));
    // The empty text would match any sibling, but the root has none.
    EXPECT_EQ(tree.findSiblingItem(tree.GetRootItem(), L"", true), wxTreeItemId());
    EXPECT_EQ(tree.findSiblingItem(wxTreeItemId(), L"", true), wxTreeItemId());
}

TEST_F(TreeTest, LabelFilterSearchesTheQuotedPartOfLabelItems)
{
    fillTwoResults(tree);
    const wxTreeItemId hello = itemAt(tree, {0, 0, 0});
    const wxTreeItemId there = itemAt(tree, {0, 0, 1});
    const wxTreeItemId world = itemAt(tree, {1, 0, 0});
    // Here the flags are matching case, then whole text. "hello" as a whole text finds one item;
    // as a part, without case, it also finds "Hello there".
    EXPECT_EQ(tree.collectMatches(L"hello", false, true), (std::vector<wxTreeItemId>{hello}));
    EXPECT_EQ(tree.collectMatches(L"hello", false, false), (std::vector<wxTreeItemId>{hello, there}));
    EXPECT_EQ(tree.collectMatches(L"hello", true, false), (std::vector<wxTreeItemId>{hello}));
    EXPECT_EQ(tree.collectMatches(L"o", true, false), (std::vector<wxTreeItemId>{hello, there, world}));
    // A label item without double quotes is searched under an empty text.
    EXPECT_TRUE(tree.collectMatches(L"quotes", false, false).empty());
    // The only label whose searched text is empty is the one without quotes, so a whole match of
    // the empty text gives exactly one item.
    EXPECT_EQ(tree.collectMatches(L"", true, true).size(), 1u);
    // Only label items take part; the others' subtrees are still searched.
    EXPECT_TRUE(tree.collectMatches(L"Normalized", false, false).empty());
    EXPECT_TRUE(tree.collectMatches(L"[a]", false, false).empty());
}

TEST_F(TreeTest, FindCandidateWalksTheMatchesAndStartsAgainAfterTheLast)
{
    fillTwoResults(tree);
    const wxTreeItemId hello = itemAt(tree, {0, 0, 0});
    const wxTreeItemId there = itemAt(tree, {0, 0, 1});
    const wxTreeItemId world = itemAt(tree, {1, 0, 0});

    // The last argument starts a new search: true collects the matches and selects the first,
    // false moves on to the next one in the kept list.
    EXPECT_TRUE(tree.findCandidate(L"o", true, false, true));
    EXPECT_EQ(tree.GetSelection(), hello);
    EXPECT_TRUE(tree.findCandidate(L"o", true, false, false));
    EXPECT_EQ(tree.GetSelection(), there);
    EXPECT_TRUE(tree.findCandidate(L"o", true, false, false));
    EXPECT_EQ(tree.GetSelection(), world);
    // After the last match, once false with nothing selected ...
    EXPECT_FALSE(tree.findCandidate(L"o", true, false, false));
    EXPECT_FALSE(tree.GetSelection().IsOk());
    // ... then the first again.
    EXPECT_TRUE(tree.findCandidate(L"o", true, false, false));
    EXPECT_EQ(tree.GetSelection(), hello);

    // A repeated search keeps the list whatever its text ...
    EXPECT_TRUE(tree.findCandidate(L"nothing like it", true, false, false));
    // The selection moves from "hello" to the second match of the list for "o", though the text
    // given now occurs nowhere.
    EXPECT_EQ(tree.GetSelection(), there);
    // ... unless an option changed.
    EXPECT_TRUE(tree.findCandidate(L"world", true, true, false));
    // Whole text is now asked for, so the list is collected anew from the given text. It holds
    // "world" alone, which is why the next call already runs past its end.
    EXPECT_EQ(tree.GetSelection(), world);
    EXPECT_FALSE(tree.findCandidate(L"world", true, true, false));

    EXPECT_FALSE(tree.findCandidate(L"absent", false, false, true));
    EXPECT_FALSE(tree.GetSelection().IsOk());
    // Clearing forgets the matches: the ids are gone.
    tree.findCandidate(L"o", true, false, true);
    // The list still holds three ids here, with the first one selected. If it survived the
    // clearing, the next call would select an item that no longer exists.
    tree.clear();
    EXPECT_FALSE(tree.findCandidate(L"o", true, false, false));
}

// With the details hidden the tree has no window of its own: the keys it
// took would be lost. Shown, a found item brings the focus to it.
TEST_F(TreeTest, AFoundItemFocusesTheTreeOnlyWhenShown)
{
    fillTwoResults(tree);
    const wxTreeItemId hello = itemAt(tree, {0, 0, 0});
    const wxTreeItemId world = itemAt(tree, {1, 0, 0});
    tree.Hide();
    EXPECT_TRUE(tree.findCandidate(L"o", true, false, true));
    EXPECT_NE(wxWindow::FindFocus(), &tree);
    EXPECT_TRUE(tree.showAndSelectFirst({world}));
    EXPECT_NE(wxWindow::FindFocus(), &tree);
    // Hiding the tree holds back only the focus; the item is still selected.
    EXPECT_EQ(tree.GetSelection(), world);

    tree.Show();
    // Lets the toolkit deal with the tree being shown before the focus is checked.
    qztest::processEvents();
    EXPECT_TRUE(tree.findCandidate(L"o", true, false, true));
    EXPECT_EQ(wxWindow::FindFocus(), &tree);
    EXPECT_EQ(tree.GetSelection(), hello);
    tree.Unselect();
    EXPECT_TRUE(tree.showAndSelectFirst({world}));
    EXPECT_EQ(wxWindow::FindFocus(), &tree);
}

TEST_F(TreeTest, AFontSizeOfNoPointsStillClears)
{
    for (const long size : {0L, -3L}) {
        // Written before the fill, because the clear() inside it reads the size. Zero and a
        // negative size both fall back to the size of the toolkit's normal font.
        window.store().Write("TreeFontSize", size);
        fillTwoResults(tree);
        EXPECT_EQ(tree.GetChildrenCount(tree.GetRootItem(), false), 2u);
        EXPECT_EQ(tree.GetFont().GetPointSize(), wxNORMAL_FONT->GetPointSize());
    }
}

// Children left to be made show their expander at once and are made, once,
// by whatever first reaches them: expanding, the child accessors and the
// walks built on them; a maker that adds nothing leaves no expander behind.
TEST_F(TreeTest, WaitingChildrenAreMadeOnceByWhatFirstReachesThem)
{
    struct Case {
        const char* name;
        std::function<void(qztest::PlainTree&, const wxTreeItemId&)> reach;
    };
    // Each row reaches the waiting children in one way and is run twice by the loop. The count of
    // the tree is 4: the result, its two children and "deeper", whose parent's children were
    // waiting too; the hidden root is not counted.
    const std::vector<Case> cases{
        {"expanding", [](qztest::PlainTree& t, const wxTreeItemId& item) { t.Expand(item); }},
        {"first child",
         [](qztest::PlainTree& t, const wxTreeItemId& item) {
             wxTreeItemIdValue cookie;
             EXPECT_EQ(text(t, t.GetFirstChild(item, cookie)), L"Label: \"made\"");
         }},
        {"last child",
         [](qztest::PlainTree& t, const wxTreeItemId& item) { EXPECT_TRUE(t.GetLastChild(item).IsOk()); }},
        {"count of children",
         [](qztest::PlainTree& t, const wxTreeItemId& item) { EXPECT_EQ(t.GetChildrenCount(item, false), 2u); }},
        {"count of the tree",
         [](qztest::PlainTree& t, const wxTreeItemId&) { EXPECT_EQ(t.GetCount(), 4u); }},
        {"search", [](qztest::PlainTree& t, const wxTreeItemId&) { EXPECT_TRUE(t.findCandidate(L"made", true, true, true)); }},
        {"depth-first search",
         [](qztest::PlainTree& t, const wxTreeItemId&) {
             EXPECT_EQ(text(t, findTreeItem(t, t.GetRootItem(), L"deeper", true, true)), L"deeper");
         }},
        {"expanding every item", [](qztest::PlainTree& t, const wxTreeItemId&) { t.ExpandAll(); }},
    };
    for (const Case& c : cases) {
        // Starts each row with a new item whose children still wait, so that no row profits from
        // an earlier one.
        tree.clear();
        const wxTreeItemId result = tree.appendResultItem(tree.GetRootItem(), L"[a]");
        int made = 0;
        tree.deferChildren(result, [&made](RecognitionTree& t, const wxTreeItemId& item) {
            ++made;
            // The quoted part lets the label filter find this item, which the search row needs.
            const wxTreeItemId label = t.appendInfo(item, L"Label: \"made\"");
            t.appendInfo(item, L"second");
            // Children may wait in turn.
            t.deferChildren(label, [](RecognitionTree& inner, const wxTreeItemId& at) { inner.appendInfo(at, L"deeper"); });
        });
        EXPECT_TRUE(tree.ItemHasChildren(result)) << c.name;
        // Naming the base class calls the toolkit's own count, which makes no children. The tree's
        // accessor would run the maker and spoil the check; the expander above is there with 0
        // real children.
        EXPECT_EQ(tree.wxTreeCtrl::GetChildrenCount(result, false), 0u) << c.name;
        c.reach(tree, result);
        EXPECT_EQ(made, 1) << c.name;
        EXPECT_EQ(tree.wxTreeCtrl::GetChildrenCount(result, false), 2u) << c.name;
        // Reaching the item again must find the finished children; a maker still kept would append
        // a second pair and raise the count to 2.
        c.reach(tree, result);
        EXPECT_EQ(made, 1) << c.name;
    }

    tree.clear();
    const wxTreeItemId empty = tree.appendResultItem(tree.GetRootItem(), L"[b]");
    tree.deferChildren(empty, [](RecognitionTree&, const wxTreeItemId&) {});
    tree.Expand(empty);
    // Once the maker has added nothing, the expander goes and the item does not stay expanded.
    EXPECT_FALSE(tree.ItemHasChildren(empty));
    EXPECT_FALSE(tree.IsExpanded(empty));
    // Deleting items that still wait drops their makers with them.
    tree.deferChildren(tree.appendResultItem(tree.GetRootItem(), L"[c]"),
                       [](RecognitionTree&, const wxTreeItemId&) { FAIL() << "made after its item went"; });
    tree.clear();
    // Counting would itself run any maker still waiting, so this also shows that none outlived its
    // item.
    EXPECT_EQ(tree.GetCount(), 0u);
}
