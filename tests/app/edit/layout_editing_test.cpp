// The layout lines the commands write and find, and the layout edits of the
// main window: boxes side by side whose guide lines read alike, boxes nudged
// more than once, boxes moved along one axis, boxed fields.
#include "app/edit/layout_commands.h"
#include "app/edit/layout_lines.h"
#include "edit_test_support.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

GuideLine guideLine(std::optional<std::uint64_t> count, std::optional<float> first, std::optional<float> gap,
                    std::optional<float> toMid = {}, std::optional<float> toAsc = {}, std::optional<float> toDesc = {})
{
    return GuideLine{count, first, gap, toMid, toAsc, toDesc};
}

TEST(LayoutLines, NumbersAreWholeOrTwoDecimals)
{
    EXPECT_EQ(activeBoxLineText(FloatBox(10, 20, 30.5f, 40)), L"AddActiveBox 10 20 30.50 40");
    EXPECT_EQ(activeBoxLineText(FloatBox(-3, 0, 30.456f, 1e9f)), L"AddActiveBox -3 0 30.46 1000000000");
    EXPECT_EQ(guideBoxLineText(FloatBox(0.5f, -0.25f, 3e9f, -1)), L"SetGuideBox 0.50 -0.25 3000000000.00 -1");

    const struct {
        GuideLine line;
        std::optional<std::wstring> text;
    } cases[] = {
        {guideLine(1, 250, 0, 30), L"SetGuideLines 1 250 0 30"},
        {guideLine(3, 100, 50), L"SetGuideLines 3 100 50"},
        {guideLine(2, 1.5f, 7, 2, 3, 4), L"SetGuideLines 2 1.50 7 2 3 4"},
        // Stops at the first value absent.
        {guideLine(2, 1, 7, std::nullopt, 3, 4), L"SetGuideLines 2 1 7"},
        {guideLine(std::nullopt, 1, 7), std::nullopt},
        {guideLine(1, std::nullopt, 7), std::nullopt},
        {guideLine(1, 1, std::nullopt), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guideLinesLineText(c.line), c.text);
}

TEST(LayoutLines, ABoxIsFoundByItsNumbersInItsOwnBlock)
{
    Script script = Script::parse(L"addactivebox 10.0 20 30 40.00\n"
                                  L"SetGuideLines 1 60 0 20\n"
                                  L"AddActiveBox 100 20 30 40\n"
                                  L"SetGuideLines 1 60 0 20\n");
    // A line typed by hand with other digits or letter case still holds it.
    const BoxBlock first = findBoxBlock(script, FloatBox(10, 20, 30, 40));
    ASSERT_NE(first.line, script.end());
    EXPECT_EQ(first.line->toText(), L"addactivebox 10.0 20 30 40.00");
    const BoxBlock second = findBoxBlock(script, FloatBox(100, 20, 30, 40));
    const Script::iterator line = findGuideLinesLine(second.first, second.last, guideLine(1, 60, 0, 20));
    EXPECT_EQ(std::distance(script.begin(), line), 3);

    // Without the box's line the whole script is searched.
    const BoxBlock none = findBoxBlock(script, FloatBox(1, 2, 3, 4));
    EXPECT_EQ(none.line, script.end());
    EXPECT_EQ(std::distance(script.begin(), findGuideLinesLine(none.first, none.last, guideLine(1, 60, 0, 20))), 1);
}

TEST(LayoutLines, TheActiveBoxInAScriptCarriesItsBlocksGuides)
{
    const Script script = Script::parse(L"AddActiveBox 10 10 5 5\n"
                                        L"AddActiveBox 20 20 30.456 40\n"
                                        L"SetGuideBox 25 25 10 10\n"
                                        L"AddResource x.res\n"
                                        L"SetGuideLines 1 50 0 8\n"
                                        L"AddActiveBox 90 90 5 5\n"
                                        L"SetGuideBox 91 91 1 1\n");
    // Exact: the box as its line would be written, to two decimals.
    const ActiveBox exact = activeBoxInScript(script, FloatBox(20, 20, 30.46f, 40), true);
    EXPECT_EQ(exact.box(), FloatBox(20, 20, 30.456f, 40));
    ASSERT_EQ(exact.guideBoxes.size(), 1u);
    EXPECT_EQ(exact.guideBoxes[0].box(), FloatBox(25, 25, 10, 10));
    EXPECT_EQ(exact.guideLines, std::vector<GuideLine>{guideLine(1, 50, 0, 8)});
    EXPECT_TRUE(activeBoxInScript(script, FloatBox(20.5f, 20, 30.46f, 40), true).isUnset());
    // Overlap of whole-unit cells: (10.7, 10.2, 1, 1) shares the cell (10, 10).
    EXPECT_EQ(activeBoxInScript(script, FloatBox(10.7f, 10.2f, 1, 1), false).box(), FloatBox(10, 10, 5, 5));
    // Right and bottom edges are outside; a box without size overlaps nothing.
    EXPECT_TRUE(activeBoxInScript(script, FloatBox(15, 15, 1, 1), false).isUnset());
    EXPECT_TRUE(activeBoxInScript(script, FloatBox(11, 11, 0, 5), false).isUnset());
}

class LayoutEditing : public ::testing::Test {
protected:
    qztest::EditFixture f;
    qztest::FakeEditTarget& t = f.target;
    LayoutEditor& layout = f.editor.layout();
};

// Boxes pasted side by side share their guide-line texts: each box's
// commands must change its own lines.
TEST_F(LayoutEditing, CommandsEditTheirOwnBoxsLinesWhenTwoLinesReadAlike)
{
    t.setScript(L"AddActiveBox 10 10 100 50\nSetGuideLines 1 40 0 20\n");
    t.show(FrameTab::Layout);
    ActiveBox box(10, 10, 100, 50);
    box.guideLines.push_back(guideLine(1, 40, 0, 20));
    layout.pasteActiveBox(box);
    ASSERT_EQ(t.script(), L"AddActiveBox 10 10 100 50\nSetGuideLines 1 40 0 20\n"
                          L"AddActiveBox 110 10 100 50\nSetGuideLines 1 40 0 20\n");

    ActiveBox pasted(110, 10, 100, 50);
    pasted.guideLines = box.guideLines;
    layout.moveActiveBox(pasted, FloatBox(110, 30, 100, 50));
    EXPECT_EQ(t.script(), L"AddActiveBox 10 10 100 50\nSetGuideLines 1 40 0 20\n"
                          L"AddActiveBox 110 30 100 50\nSetGuideLines 1 60 0 20\n");
    f.processor.Undo();

    layout.removeActiveBox(pasted);
    EXPECT_EQ(t.script(), L"AddActiveBox 10 10 100 50\nSetGuideLines 1 40 0 20\n");
}

TEST_F(LayoutEditing, ANudgedBoxKeepsItsGuidesEveryTime)
{
    t.setScript(L"AddActiveBox 100 100 200 80\nSetGuideBox 110 110 100 50\nSetGuideLines 1 150 0 30\n");
    t.show(FrameTab::Layout);
    // As the lookups of the kinds give it: the box alone, selected.
    t.layout.currentActiveBox = ActiveBox(100, 100, 200, 80);
    t.layout.currentActiveBox.viewFlags.selected = true;

    f.editor.moveSelection(4, 0);  // along one axis only
    f.editor.moveSelection(4, 0);
    f.editor.moveSelection(0, -4);
    EXPECT_EQ(t.script(), L"AddActiveBox 108 96 200 80\nSetGuideBox 118 106 100 50\nSetGuideLines 1 146 0 30\n");
    EXPECT_EQ(t.layout.currentActiveBox.box(), FloatBox(108, 96, 200, 80));
    EXPECT_TRUE(t.layout.currentActiveBox.viewFlags.selected);
    EXPECT_EQ(f.processor.GetCommands().GetCount(), 3u);
    EXPECT_TRUE(t.modified);

    // Undone one by one, the guide box comes back along with the box.
    for (int i = 0; i < 3; ++i)
        f.processor.Undo();
    EXPECT_EQ(t.script(), L"AddActiveBox 100 100 200 80\nSetGuideBox 110 110 100 50\nSetGuideLines 1 150 0 30\n");
}

TEST_F(LayoutEditing, MovingABoxTruncatesItsGuidesDifferences)
{
    t.setScript(L"AddActiveBox 10 20 30 40\nSetGuideBox 12 22 10 10\n");
    t.show(FrameTab::InkEdition);
    ActiveBox box = activeBoxInScript(t.page().script, FloatBox(10, 20, 30, 40), true);
    layout.moveActiveBox(box, FloatBox(12.7f, 20, 30, 40));
    EXPECT_EQ(t.script(), L"AddActiveBox 12.70 20 30 40\nSetGuideBox 14 22 10 10\n");
    // The layout tab came first, and the edited box was cleared.
    EXPECT_EQ(t.selectedTab(), FrameTab::Layout);
    EXPECT_GE(t.toolResets, 1);
}

TEST_F(LayoutEditing, LinesGoAfterTheirBox)
{
    t.setScript(L"AddActiveBox 0 0 50 50\nSetGuideBox 5 5 10 10\nSetGuideLines 1 40 0 10\nAddResource r.res\n"
                L"AddActiveBox 60 0 50 50\n");
    t.show(FrameTab::Layout);
    const ActiveBox first(0, 0, 50, 50);
    // After the box and the guides that directly follow it.
    layout.addGuideLines(first, 250, 30);
    layout.addGuideLines(ActiveBox(500, 500, 1, 1), 7, 3);  // no such box: at the end
    // Right after the box: the later resource first.
    layout.addResourceToActiveBox(first, L"AddResource one.res");
    layout.addResourceToActiveBox(first, L"AddResource two.res");
    EXPECT_EQ(t.script(), L"AddActiveBox 0 0 50 50\nAddResource two.res\nAddResource one.res\nSetGuideBox 5 5 10 10\n"
                          L"SetGuideLines 1 40 0 10\nSetGuideLines 1 250 0 30\nAddResource r.res\n"
                          L"AddActiveBox 60 0 50 50\nSetGuideLines 1 7 0 3\n");
}

TEST_F(LayoutEditing, PasteGoesOnOneBoxWidthAtATime)
{
    t.setScript(L"AddActiveBox 10 0 30.8 20\n");
    t.show(FrameTab::Layout);
    t.layout.currentActiveBox = ActiveBox(10, 0, 30.8f, 20);
    layout.copyCurrentActiveBox();
    EXPECT_TRUE(layout.pasteCopiedActiveBox());
    EXPECT_TRUE(layout.pasteCopiedActiveBox());
    EXPECT_EQ(t.script(), L"AddActiveBox 10 0 30.8 20\nAddActiveBox 40 0 30.80 20\nAddActiveBox 70 0 30.80 20\n");
    EXPECT_EQ(t.layout.copiedActiveBox.box(), FloatBox(70, 0, 30.8f, 20));
    f.processor.Undo();
    EXPECT_EQ(t.layout.copiedActiveBox.box(), FloatBox(40, 0, 30.8f, 20));

    t.layout.copiedActiveBox = ActiveBox();
    EXPECT_FALSE(layout.pasteCopiedActiveBox());
}

TEST_F(LayoutEditing, DeletingTheSelectedBoxesTakesTheirGuidesAlong)
{
    t.setScript(L"AddActiveBox 0 0 50 50\nAddActiveBox 60 0 50 50\nSetGuideBox 65 5 10 10\nSetGuideLines 1 40 0 10\n"
                L"SetGuideBox 1 1 2 2\n");
    t.show(FrameTab::Layout);
    f.editor.clear();  // nothing selected: nothing recorded
    EXPECT_EQ(f.processor.GetCommands().GetCount(), 0u);

    t.layout.currentActiveBox = ActiveBox(60, 0, 50, 50);
    t.layout.currentActiveBox.viewFlags.selected = true;
    t.layout.currentGuideBox = GuideBox(1, 1, 2, 2);
    t.layout.currentGuideBox.viewFlags.selected = true;
    f.editor.clear();
    // Left behind, the second box's guides would belong to the first.
    EXPECT_EQ(t.script(), L"AddActiveBox 0 0 50 50\n");
    EXPECT_EQ(f.processor.GetCommands().GetCount(), 2u);
    EXPECT_FALSE(t.layout.currentActiveBox.viewFlags.selected);
}

TEST(LayoutEditingWithoutKind, ClearAllOnTheLayoutTabRemovesEveryBoxInOneStep)
{
    // A process of its own: no kind has been made active in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qztest::EditFixture f;
            // Without an active kind the layout lines go by their command word.
            f.target.setScript(L"StartField\nAddActiveBox 0 0 5 5\nsetguidebox 1 1 1 1\nAddActiveBox 9 9 5 5\n"
                               L"AddResource r\n");
            f.target.show(FrameTab::Layout);
            f.editor.clearAll();
            const bool ok = f.target.script() == L"StartField\nAddResource r\n"
                && f.processor.GetCommands().GetCount() == 1
                && f.processor.GetCurrentCommand()->GetName() == "Remove All Layout";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LayoutEditing, BoxedFieldsAreOneUndoableEdit)
{
    t.setScript(L"AddResource r\n");
    ActiveBox a(0, 0, 40, 40);
    a.guideBoxes.emplace_back(5, 5, 30, 30);
    ActiveBox b(40, 0, 40, 40);
    b.guideBoxes.emplace_back(45, 5, 30.5f, 30);
    layout.appendBoxedFields({a, b});
    EXPECT_EQ(t.script(), L"AddResource r\nStartInputUnit CHAR\nAddActiveBox 0 0 40 40\nSetGuideBox 5 5 30 30\n"
                          L"StartInputUnit CHAR\nAddActiveBox 40 0 40 40\nSetGuideBox 45 5 30.50 30\n");
    // Closing now asks to save: the fields are not lost.
    EXPECT_TRUE(t.modified);
    EXPECT_EQ(t.selectedTab(), FrameTab::Layout);
    f.editor.history().undo();
    EXPECT_EQ(t.script(), L"AddResource r\n");
    EXPECT_FALSE(f.processor.CanUndo());
    // No fields, no edit.
    layout.appendBoxedFields({});
    EXPECT_FALSE(f.processor.CanUndo());
}

TEST_F(LayoutEditing, AGuideBoxJoinsTheViewsActiveBoxOnlyWhileItIsThatBox)
{
    t.setScript(L"AddActiveBox 0 0 50 50\n");
    t.show(FrameTab::Layout);
    t.layout.currentActiveBox = ActiveBox(0, 0, 50, 50);
    layout.addGuideBox(ActiveBox(0, 0, 50, 50), GuideBox(5, 5, 10, 10));
    ASSERT_EQ(t.layout.currentActiveBox.guideBoxes.size(), 1u);

    // Undo clears the view's guide box; a redo after the view moved on to
    // another box leaves that box alone.
    t.layout.currentGuideBox = GuideBox(5, 5, 10, 10);
    f.processor.Undo();
    EXPECT_TRUE(t.layout.currentGuideBox.isUnset());
    t.layout.currentActiveBox = ActiveBox(100, 100, 5, 5);
    f.processor.Redo();
    EXPECT_TRUE(t.layout.currentActiveBox.guideBoxes.empty());
    EXPECT_EQ(t.script(), L"AddActiveBox 0 0 50 50\nSetGuideBox 5 5 10 10\n");
}

} // namespace
