// The ink selection and the ink edits of the main window, through a fake
// window: where strokes go, what gets selected, what is refused and left
// unrecorded, and the guards that hold whatever the menus enable.
#include "app/core/clipboard_text.h"
#include "app/edit/ink_commands.h"
#include "edit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillane;

namespace {

class InkEditing : public ::testing::Test {
protected:
    // n strokes of two points, stroke i at x = 10 i.
    void strokes(int n)
    {
        for (int i = 0; i < n; ++i)
            t.addStroke({{10.0f * i, 0}, {10.0f * i + 5, 5}});
    }
    std::vector<std::size_t> selected() { return f.editor.selection().indices(t.page().strokes.size()); }
    std::size_t history() { return f.processor.GetCommands().GetCount(); }

    qztest::EditFixture f;
    qztest::FakeEditTarget& t = f.target;
    InkEditor& ink = f.editor.ink();
};

TEST_F(InkEditing, SelectingStrokes)
{
    strokes(6);
    t.addStroke({});  // stroke 6 has no point
    ink.selectStroke(3);
    const FloatBox box = f.editor.selection().box();
    ink.selectStroke(3);
    EXPECT_EQ(f.editor.selection().box(), box);
    EXPECT_EQ(f.editor.selection().bits().size(), 4u);
    ink.selectStroke(5);
    EXPECT_EQ(selected(), (std::vector<std::size_t>{3, 5}));
    EXPECT_EQ(f.editor.selection().box(), FloatBox(30, 0, 25, 5));
    // A stroke without points leaves the box; an index past the page is not
    // a stroke and selects nothing.
    ink.selectStroke(6);
    ink.selectStroke(1000000);
    EXPECT_EQ(f.editor.selection().box(), FloatBox(30, 0, 25, 5));
    EXPECT_EQ(f.editor.selection().bits().size(), 7u);

    ink.clearSelection();
    ink.selectStroke(6);
    EXPECT_TRUE(f.editor.selection().box().isUnset());
}

TEST_F(InkEditing, SelectAllTakesWhatTheTimeLineShowsAndInvertTakesThePage)
{
    strokes(10);
    t.show(FrameTab::InkEdition);
    t.setTimeLinePosition(3);
    ink.selectAll();
    EXPECT_EQ(selected(), (std::vector<std::size_t>{0, 1, 2}));
    ink.invertSelection();
    EXPECT_EQ(selected(), (std::vector<std::size_t>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(f.editor.selection().box(), FloatBox(30, 0, 65, 5));

    // From the "Recognition" tab, Select All shows the ink, all of it.
    t.show(FrameTab::Recognition);
    f.editor.onSelectAll();
    EXPECT_EQ(t.selectedTab(), FrameTab::InkEdition);
    EXPECT_EQ(selected().size(), 10u);
    // On the "Layout" tab it does nothing.
    ink.clearSelection();
    t.show(FrameTab::Layout);
    f.editor.onSelectAll();
    EXPECT_TRUE(selected().empty());
}

TEST_F(InkEditing, ADrawnStrokeGoesAfterTheStrokesShown)
{
    strokes(10);
    t.show(FrameTab::InkEdition);
    t.setTimeLinePosition(3);
    ink.insertStroke(Stroke{{1, 1}, {2, 2}});
    EXPECT_EQ(t.page().strokes[3], (Stroke{{1, 1}, {2, 2}}));
    EXPECT_EQ(t.timeLinePosition(), 4);
    EXPECT_EQ(t.timeLine().position(FrameTab::InkEdition), 4);
    EXPECT_EQ(t.timeLineLength(), 11);
    EXPECT_TRUE(t.modified);
    f.processor.Undo();
    EXPECT_EQ(t.timeLinePosition(), 3);
    EXPECT_EQ(t.timeLineLength(), 10);
}

TEST_F(InkEditing, PastedStrokesGoAfterTheStrokesShownAndBecomeTheSelection)
{
    strokes(8);
    t.show(FrameTab::InkEdition);
    t.setTimeLinePosition(5);
    ASSERT_TRUE(ink.pasteInk(StrokeList{Stroke{{0, 0}, {50, 20}}, Stroke{{1, 1}}, Stroke{{2, 2}}}));
    EXPECT_EQ(t.page().strokes[5], (Stroke{{5, 2}, {55, 22}}));
    EXPECT_EQ(t.page().strokes[7], (Stroke{{7, 4}}));
    EXPECT_EQ(selected(), (std::vector<std::size_t>{5, 6, 7}));
    EXPECT_EQ(t.timeLinePosition(), 8);
}

// Paste works from every tab, whose time lines count boxes or results: the
// ink still goes where the ink time line stands, within the page's strokes.
TEST_F(InkEditing, APasteNeverReachesBeyondThePagesStrokes)
{
    strokes(5);
    t.show(FrameTab::InkEdition);  // ink time line at 5
    t.page().strokes.resize(2);     // the page changed without the time line
    t.setScript(L"AddActiveBox 0 0 1 1\nAddActiveBox 2 0 1 1\nAddActiveBox 4 0 1 1\nAddActiveBox 6 0 1 1\n");
    t.show(FrameTab::Layout);  // layout time line at 4
    ASSERT_TRUE(ink.pasteText("1\n2\n100 100\n200 200\n"));
    ASSERT_EQ(t.page().strokes.size(), 3u);
    EXPECT_EQ(t.page().strokes[2], (Stroke{{110, 110}, {210, 210}}));
    EXPECT_EQ(selected(), std::vector<std::size_t>{2});
    EXPECT_EQ(t.selectedTab(), FrameTab::InkEdition);
    f.processor.Undo();
    EXPECT_EQ(t.page().strokes.size(), 2u);
}

TEST_F(InkEditing, ATextThatIsNotStrokesPastesNothing)
{
    strokes(2);
    for (const char* text : {"hello world", "", "1\n2\n1 1\n", "-1\n"}) {
        EXPECT_FALSE(ink.pasteText(text)) << text;
    }
    EXPECT_EQ(t.page().strokes.size(), 2u);
    EXPECT_EQ(history(), 0u);
    EXPECT_FALSE(t.modified);
    // Coordinates a paste would carry out of the floats change nothing either.
    EXPECT_FALSE(ink.pasteText("1\n2\n-3e38 0\n3e38 0\n"));
    EXPECT_EQ(t.page().strokes.size(), 2u);
    EXPECT_EQ(history(), 0u);
}

TEST_F(InkEditing, CopiedStrokesAreTheClipboardText)
{
    t.addStroke({{0, 0}});
    t.addStroke({{10, 20}, {30, 40.5f}});
    t.addStroke({{7, 7}});
    t.addStroke({{5, 5}});
    EXPECT_EQ(ink.copyText(), "0\n");
    ink.selectStroke(3);
    ink.selectStroke(1);
    EXPECT_EQ(ink.copyText(), "2\n2\n10 20\n30 40.5\n1\n5 5\n");
}

TEST_F(InkEditing, CutIsOneUndoableStep)
{
    strokes(5);
    ink.selectStroke(1);
    ink.selectStroke(3);
    const std::string text = ink.copyText();
    f.editor.clear();
    EXPECT_EQ(t.page().strokes.size(), 3u);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(history(), 1u);
    f.processor.Undo();
    EXPECT_EQ(t.page().strokes.size(), 5u);
    EXPECT_EQ(text, "2\n2\n10 0\n15 5\n2\n30 0\n35 5\n");
}

TEST_F(InkEditing, ClearAllOnTheInkTabRemovesTheStrokesShown)
{
    strokes(5);
    t.show(FrameTab::InkEdition);
    t.setTimeLinePosition(2);
    f.editor.clearAll();
    EXPECT_EQ(t.page().strokes, (StrokeList{Stroke{{20, 0}, {25, 5}}, Stroke{{30, 0}, {35, 5}}, Stroke{{40, 0}, {45, 5}}}));
    EXPECT_EQ(history(), 1u);
}

TEST_F(InkEditing, MovesAndScalesThatCannotBeUndoneAreRefused)
{
    strokes(3);
    ink.selectStroke(1);
    const StrokeList before = t.page().strokes;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float sx, sy;
    } factors[] = {{0, 1}, {1, 0}, {0, 0}, {inf, 1}, {1, -inf}, {nan, 2}, {2, 1e38f}};
    for (const auto& s : factors)
        EXPECT_FALSE(ink.resizeSelection({0, 0}, s.sx, s.sy)) << s.sx << " " << s.sy;
    for (const Point d : {Point{0, 0}, Point{inf, 0}, Point{0, nan}})
        EXPECT_FALSE(ink.moveSelection(d.x, d.y));
    EXPECT_EQ(t.page().strokes, before);
    EXPECT_EQ(history(), 0u);
    EXPECT_FALSE(t.modified);

    // Without a selection there is nothing to move.
    ink.clearSelection();
    EXPECT_FALSE(ink.moveSelection(4, 0));
    EXPECT_FALSE(ink.resizeSelection({0, 0}, 2, 2));
    EXPECT_EQ(history(), 0u);
}

TEST_F(InkEditing, MovesAndScalesAreUndoneExactly)
{
    t.addStroke({{0.1f, 0.3f}, {1e-3f, 77.7f}});
    ink.selectStroke(0);
    const StrokeList before = t.page().strokes;
    ASSERT_TRUE(ink.resizeSelection({0.5f, 0.5f}, 3, 7));
    ASSERT_TRUE(ink.moveSelection(0.7f, -4));
    EXPECT_EQ(f.editor.selection().box(), t.page().strokes[0].boundingBox());
    f.processor.Undo();
    f.processor.Undo();
    EXPECT_EQ(t.page().strokes, before);
}

// Strokes without points come in through readers and the clipboard; no edit
// reads a point they do not have, and none moves or erases them.
TEST_F(InkEditing, StrokesWithoutPointsAreLeftAlone)
{
    strokes(2);
    t.show(FrameTab::InkEdition);
    ASSERT_TRUE(ink.pasteText("1\n0\n"));
    ASSERT_EQ(t.page().strokes.size(), 3u);
    EXPECT_TRUE(f.editor.selection().box().isUnset());

    EXPECT_TRUE(ink.eraseInk(Stroke{{0, 0}, {20, 5}}, 100));
    EXPECT_EQ(t.page().strokes, StrokeList{Stroke{}});
    f.processor.Undo();
    EXPECT_TRUE(ink.makeSpace(-100, -50));
    EXPECT_TRUE(ink.makeWordSpace({-10, 0}, 20));
    ink.selectAll();
    ink.invertSelection();
    ink.selectAll();
    ink.unskew();
    EXPECT_EQ(t.page().strokes.size(), 3u);
    EXPECT_TRUE(t.page().strokes[2].empty());
}

// A selection copy may be longer than the page (a stale selection, a caller's
// bits): only the page's strokes count.
TEST_F(InkEditing, SelectionBitsBeyondThePageAreCut)
{
    strokes(3);
    const SelectionBits tooLong(12, true);
    const StrokeList before = t.page().strokes;
    for (wxCommand* command : {static_cast<wxCommand*>(new MoveSelectionCommand(t, tooLong, 1, 1)),
                               static_cast<wxCommand*>(new ResizeSelectionCommand(t, tooLong, {0, 0}, 2, 2)),
                               static_cast<wxCommand*>(new UnskewStrokesCommand(t, tooLong)),
                               static_cast<wxCommand*>(new RemoveStrokesCommand(t, tooLong))}) {
        SCOPED_TRACE(command->GetName().ToStdString());
        ASSERT_TRUE(f.processor.Submit(command));
        f.processor.Undo();
        EXPECT_EQ(t.page().strokes, before);
        f.processor.Redo();
        f.processor.Undo();
    }
    RemoveStrokesCommand remove(t, tooLong);
    EXPECT_TRUE(remove.Do());
    EXPECT_TRUE(t.page().strokes.empty());
}

// Menu items are disabled at idle time only: two key presses may run before
// that. Each operation checks what it needs itself.
TEST_F(InkEditing, OperationsGuardThemselvesWhateverTheMenusEnable)
{
    f.editor.history().undo();
    f.editor.history().redo();
    EXPECT_EQ(t.status, L"");
    EXPECT_FALSE(t.modified);

    EXPECT_FALSE(f.editor.deletePage());
    EXPECT_EQ(t.document().pageCount(), 1u);
    EXPECT_EQ(history(), 0u);
    EXPECT_FALSE(t.modified);

    // Moves on the "Recognition" tab do nothing.
    strokes(2);
    ink.selectStroke(0);
    t.show(FrameTab::Recognition);
    f.editor.moveSelection(4, 0);
    EXPECT_EQ(history(), 0u);
}

TEST_F(InkEditing, UndoAndRedoSayWhatTheyDid)
{
    strokes(2);
    t.show(FrameTab::Layout);
    f.editor.layout().addActiveBox(ActiveBox(0, 0, 5, 5));
    ink.selectStroke(0);
    t.modified = false;
    f.editor.history().undo();
    EXPECT_EQ(t.status, L"Add Active Box undone");
    EXPECT_TRUE(t.modified);
    EXPECT_TRUE(selected().empty());
    t.modified = false;
    f.editor.history().redo();
    EXPECT_EQ(t.status, L"Add Active Box redone");
    EXPECT_TRUE(t.modified);

    // A new document starts a new history.
    f.editor.history().forget();
    EXPECT_FALSE(f.processor.CanUndo());
}

TEST_F(InkEditing, SpacersMoveTheStrokesBeyondTheirStart)
{
    t.addStroke({{0, 50}, {10, 50}});
    t.addStroke({{0, 150}, {10, 150}});
    t.addStroke({{300, 150}, {310, 150}});
    EXPECT_TRUE(ink.makeSpace(100, 130));
    EXPECT_EQ(t.page().strokes[0], (Stroke{{0, 50}, {10, 50}}));
    EXPECT_EQ(t.page().strokes[1], (Stroke{{0, 180}, {10, 180}}));
    f.processor.Undo();
    EXPECT_EQ(t.page().strokes[1], (Stroke{{0, 150}, {10, 150}}));
    EXPECT_FALSE(ink.makeSpace(100, 100));
    EXPECT_FALSE(ink.makeSpace(1000, 1100));  // nothing below

    // The word spacer starts at the nearest stroke within 100 at or right of
    // the point, and moves the strokes from there on.
    EXPECT_TRUE(ink.makeWordSpace({5, 140}, 25));
    EXPECT_EQ(t.page().strokes[0], (Stroke{{0, 50}, {10, 50}}));
    EXPECT_EQ(t.page().strokes[1], (Stroke{{20, 150}, {30, 150}}));
    EXPECT_EQ(t.page().strokes[2], (Stroke{{320, 150}, {330, 150}}));
    EXPECT_FALSE(ink.makeWordSpace({150, 150}, 200));  // 150 away from the nearest
    EXPECT_EQ(history(), 1u);  // the undone spacer went with the new step
}

} // namespace
