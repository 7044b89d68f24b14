// The ink search result tree under Xvfb: the items it makes from the
// substitute's find results, the ink it draws for the selected item, and the
// search over the occurrences' labels.
#include "kinds/inksearch/inksearch_tree.h"

#include "document/recording.h"
#include "inksearch_run_fixture.h"
#include "recognition/gui/tree_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;
using quillane::testing::RecordingPainter;
using qztest::itemAt;
using qztest::text;

namespace {

class InkSearchTreeTest : public qztest::InkSearchRun {
protected:
    InkSearchTreeTest()
    {
        window.store().Write("DravelinEngine", wxString(qztest::widePath(qztest::engineLibraryPath())));
    }

    // Runs the field's query lines and shows every result in the tree.
    void show(const std::wstring& lines)
    {
        ASSERT_EQ(run(qztest::kStrokes + lines), "");
        tree.clear();
        for (std::size_t i = 0; i < resultCount(); ++i)
            addResultItem(tree, *context->result(i));
    }
    std::vector<std::wstring> texts(const wxTreeItemId& item) const { return qztest::itemTexts(tree, item); }
    std::vector<std::string> drawn(long resultIndex = 0, bool highlighted = false)
    {
        RecordingPainter painter;
        tree.drawResult(*context->result(resultIndex), painter, highlighted, resultIndex);
        return painter.calls;
    }

    qztest::TreeWindow<InkSearchRecognitionTree> window;
    InkSearchRecognitionTree& tree = *window.tree;
};

bool has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

TEST_F(InkSearchTreeTest, OccurrencesWithTheirScoresAndInk)
{
    show(L"BooleanQuery 'Hello' OR {voc.res}");
    EXPECT_EQ(texts(itemAt(tree, {0})), (std::vector<std::wstring>{
                                            L"[InkSearch Result]    ",
                                            L"  global score = 1.000000",
                                            L"  Candidates",
                                            L"    Label: \"Hello\"",
                                            L"      Score: 1.0000",
                                            L"      Input range: 0:0:0 - 0:1:1",
                                            L"    Label: \"world\"",
                                            L"      Score: 0.9000",
                                            L"      Input range: 0:2:0 - 0:2:1",
                                        }));
    EXPECT_TRUE(tree.IsExpanded(itemAt(tree, {0, 1})));
    EXPECT_EQ(tree.GetItemImage(itemAt(tree, {0, 0})), tree.imageIndex("ItemInfo"));
    EXPECT_EQ(tree.GetItemImage(itemAt(tree, {0, 1, 1, 1})), tree.imageIndex("ItemInfo"));
}

TEST_F(InkSearchTreeTest, AResultWithoutOccurrencesShowsItsScoreOnly)
{
    show(L"StringQuery nothing");
    EXPECT_EQ(texts(itemAt(tree, {0})),
              (std::vector<std::wstring>{L"[InkSearch Result]    ", L"  global score = 0.000000"}));
}

TEST_F(InkSearchTreeTest, TheSelectedOccurrenceIsDrawnInRed)
{
    show(L"StringQuery world");
    // Nothing selected: the strokes in the result's own pen. The hidden
    // root, which the toolkit selects by itself, is no selection either.
    tree.Unselect();
    std::vector<std::string> calls = drawn(0, true);
    EXPECT_TRUE(has(calls, "pen a0 1 solid")) << ::testing::PrintToString(calls);
    EXPECT_FALSE(has(calls, "pen ff0000 2 solid"));
    tree.SelectItem(tree.GetRootItem());
    EXPECT_EQ(drawn(0, true), calls);

    // The label, its score and its range item all stand for the same ink:
    // the strokes unselected, then stroke 2 in red in a dotted frame.
    for (const wxTreeItemId& item : {itemAt(tree, {0, 1, 0}), itemAt(tree, {0, 1, 0, 0}), itemAt(tree, {0, 1, 0, 1})}) {
        tree.SelectItem(item);
        calls = drawn(0, true);
        SCOPED_TRACE(text(tree, item));
        EXPECT_FALSE(has(calls, "pen a0 1 solid"));
        const auto red = std::find(calls.begin(), calls.end(), "pen ff0000 2 solid");
        ASSERT_NE(red, calls.end());
        EXPECT_EQ(*(red + 1), "polyline (40 0) (50 10)");
        EXPECT_EQ(*(red + 2), "pen 7f0000 1 dotted");
        EXPECT_EQ(*(red + 3), "box 40 0 10 10");
    }

    // The score or "Candidates": the strokes unselected, nothing in red.
    for (const wxTreeItemId& item : {itemAt(tree, {0, 0}), itemAt(tree, {0, 1})}) {
        tree.SelectItem(item);
        calls = drawn(0, true);
        EXPECT_FALSE(calls.empty());
        EXPECT_FALSE(has(calls, "pen ff0000 2 solid"));
    }
    // The result's own item: drawn as highlighted.
    tree.SelectItem(itemAt(tree, {0}));
    EXPECT_TRUE(has(drawn(0, true), "pen a0 1 solid"));
}

TEST_F(InkSearchTreeTest, AnotherResultsSelectionDrawsNothing)
{
    ASSERT_EQ(run(qztest::kStrokes + L"StringQuery world\nStartField b\n" + qztest::kStrokes + L"StringQuery Hello"),
              "");
    tree.clear();
    for (std::size_t i = 0; i < resultCount(); ++i)
        addResultItem(tree, *context->result(i));
    tree.SelectItem(itemAt(tree, {1, 1, 0}));
    EXPECT_TRUE(drawn(0).empty());
    EXPECT_TRUE(has(drawn(1), "pen ff0000 2 solid"));
}

TEST_F(InkSearchTreeTest, TheSearchLooksAtLabelsWithoutQuotes)
{
    show(L"BooleanQuery 'Hello' OR {voc.res}");
    ASSERT_TRUE(tree.findCandidate(L"world", true, true, true));
    EXPECT_EQ(text(tree, tree.GetSelection()), L"Label: \"world\"");
    EXPECT_FALSE(tree.findCandidate(L"Score", false, false, true));
}

TEST_F(InkSearchTreeTest, RangesBeyondTheInkAreCutToIt)
{
    StrokeList list;
    list.append(Stroke{{0, 0}, {1, 1}});
    list.append(Stroke{{5, 5}, {6, 8}});
    const std::vector<StrokeList> ink{list};
    RecordingPainter painter;
    const FloatBox box = drawInkRanges({{0, 1, 0, 5, 9, 9}, {-3, 0, 0, -1, 0, 0}}, painter, ink);
    EXPECT_EQ(box, FloatBox(5, 5, 1, 3));
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"pen ff0000 2 solid", "polyline (5 5) (6 8)", "pen ff0000 2 solid",
                                                       "pen 7f0000 1 dotted", "box 5 5 1 3"}));
}
