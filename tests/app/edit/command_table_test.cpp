// Every undoable command: its label, its effect on the document, and an undo
// that gives back exactly the document it had before, then a redo that gives
// back exactly the document after.
#include "app/edit/ink_commands.h"
#include "app/edit/layout_commands.h"
#include "app/edit/page_commands.h"
#include "edit_test_support.h"
#include "recognition/extension_registry.h"
#include "recognition/test_kind/test_kind.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace quillane;
using qztest::FakeEditTarget;

namespace {

// Two boxes side by side that share a guide-line text, the first with a
// guide box and a resource.
constexpr const wchar_t* kLayout = L"AddActiveBox 10 20 100 50\n"
                                   L"SetGuideBox 15 25 80 40\n"
                                   L"SetGuideLines 1 60 0 20\n"
                                   L"AddResource a.res\n"
                                   L"AddActiveBox 200 20 100 50\n"
                                   L"SetGuideLines 1 60 0 20\n";

// Runs a table of edit commands against a fake window and compares snapshots of the whole document
// around do, undo and redo. A row prepares the window, builds its command from that window and
// checks the result; the helpers on top rebuild the boxes of the layout script as values, so that
// rows can name them. The first test gives each row a window of its own. The second draws rows at
// random on one shared history without running their preparation, and the third undoes a command
// while another page and tab are shown.
ActiveBox firstBox()
{
    ActiveBox box(10, 20, 100, 50);
    box.guideBoxes.emplace_back(15, 25, 80, 40);
    GuideLine line;
    // These four numbers stand in the order of the script line SetGuideLines 1 60 0 20. They have
    // to agree with kLayout, because rows pass this box to say which box of the script to remove
    // or copy.
    line.count = 1;
    line.firstBaseline = 60;
    line.gap = 0;
    line.toMid = 20;
    box.guideLines.push_back(line);
    return box;
}

ActiveBox secondBox()
{
    ActiveBox box(200, 20, 100, 50);
    // Both boxes carry the same guide-line text on purpose: removing the first box must leave the
    // second one's identical line in the script.
    box.guideLines = firstBox().guideLines;
    return box;
}

// Strokes: a diagonal, a vertical line, a dot and a flat zigzag.
void addStrokes(FakeEditTarget& t, std::size_t page = 0)
{
    // Rows refer to these strokes by index, 0 to 3 in this order, so a change of order or points
    // changes their expected results.
    t.addStroke({{10, 10}, {20, 20}}, page);
    t.addStroke({{30, 10}, {30, 40}}, page);
    t.addStroke({{50, 50}}, page);
    t.addStroke({{100, 100}, {110, 105}, {120, 100}}, page);
}

// Builds a selection with the listed indexes set, each of which must be below size. The default
// size of 4 fits the strokes of addStrokes: bits({1, 3}) gives false, true, false, true.
SelectionBits bits(std::initializer_list<std::size_t> set, std::size_t size = 4)
{
    SelectionBits b(size, false);
    for (std::size_t i : set)
        b[i] = true;
    return b;
}

// One row of the table. setUp has to run before make, since the command is built from the window
// as it then stands. label is the command's name and need not be unique: pasting a box shares its
// label with adding one, and resizing shares it with moving a selection.
struct CommandCase {
    const char* name;
    const char* label;
    std::function<void(FakeEditTarget&)> setUp;
    std::function<wxCommand*(FakeEditTarget&)> make;
    std::function<void(FakeEditTarget&)> expectDone;
};

std::vector<CommandCase> commandCases()
{
    const auto layout = [](FakeEditTarget& t) {
        t.setScript(kLayout);
        addStrokes(t);
        t.show(FrameTab::Layout);
    };
    const auto ink = [](FakeEditTarget& t) {
        t.setScript(kLayout);
        addStrokes(t);
        t.show(FrameTab::InkEdition);
    };
    // The returned check holds its own copy of the text, because the rows outlive this function.
    // It compares the full script of page 0, so the order of lines counts as well as their
    // content.
    const auto scriptIs = [](std::wstring text) {
        return [text](FakeEditTarget& t) { EXPECT_EQ(t.script(), text); };
    };
    const std::wstring original = kLayout;
    // In the paste row the copy lands one box width to the right: 10 + 100 = 110, and its guide
    // box goes along from 15 to 115. In the move row the box goes down from 20 to 30, so its
    // baseline goes from 60 to 70, while the last guide-line number, 20, stays. A fractional
    // coordinate is written with two decimals, as in 202.70, a whole one with none.
    return {
        {"AddActiveBox", "Add Active Box", layout,
         [](FakeEditTarget& t) { return new AddActiveBoxCommand(t, FloatBox(300, 20, 30.5f, 40)); },
         scriptIs(original + L"AddActiveBox 300 20 30.50 40\n")},
        {"PasteActiveBox", "Add Active Box", layout,
         [](FakeEditTarget& t) { return new PasteActiveBoxCommand(t, firstBox()); },
         scriptIs(original + L"AddActiveBox 110 20 100 50\nSetGuideBox 115 25 80 40\nSetGuideLines 1 60 0 20\n")},
        {"MoveActiveBox", "Move Active Box", layout,
         [](FakeEditTarget& t) { return new MoveActiveBoxCommand(t, secondBox(), FloatBox(202.7f, 30, 100, 50)); },
         scriptIs(L"AddActiveBox 10 20 100 50\nSetGuideBox 15 25 80 40\nSetGuideLines 1 60 0 20\n"
                  L"AddResource a.res\nAddActiveBox 202.70 30 100 50\nSetGuideLines 1 70 0 20\n")},
        {"RemoveActiveBox", "Remove Active Box", layout,
         [](FakeEditTarget& t) { return new RemoveActiveBoxCommand(t, firstBox()); },
         scriptIs(L"AddResource a.res\nAddActiveBox 200 20 100 50\nSetGuideLines 1 60 0 20\n")},
        {"AddResourceToActiveBox", "Add Resource To Active Box", layout,
         [](FakeEditTarget& t) {
             // The box is named by its rectangle alone. The new line is expected directly below
             // that box's AddActiveBox line, ahead of its guide lines.
             return new AddResourceToActiveBoxCommand(t, secondBox().box(), L"AddResource b.res");
         },
         scriptIs(L"AddActiveBox 10 20 100 50\nSetGuideBox 15 25 80 40\nSetGuideLines 1 60 0 20\n"
                  L"AddResource a.res\nAddActiveBox 200 20 100 50\nAddResource b.res\nSetGuideLines 1 60 0 20\n")},
        {"AddGuideBox", "Set Guide Box", layout,
         [](FakeEditTarget& t) { return new AddGuideBoxCommand(t, secondBox(), GuideBox(210, 25, 50, 30)); },
         scriptIs(L"AddActiveBox 10 20 100 50\nSetGuideBox 15 25 80 40\nSetGuideLines 1 60 0 20\n"
                  L"AddResource a.res\nAddActiveBox 200 20 100 50\nSetGuideBox 210 25 50 30\n"
                  L"SetGuideLines 1 60 0 20\n")},
        {"MoveGuideBox", "Move Guide Box", layout,
         [](FakeEditTarget& t) { return new MoveGuideBoxCommand(t, FloatBox(15, 25, 80, 40), FloatBox(20, 25, 80, 40)); },
         scriptIs(L"AddActiveBox 10 20 100 50\nSetGuideBox 20 25 80 40\nSetGuideLines 1 60 0 20\n"
                  L"AddResource a.res\nAddActiveBox 200 20 100 50\nSetGuideLines 1 60 0 20\n")},
        {"RemoveGuideBox", "Remove Guide Box", layout,
         [](FakeEditTarget& t) { return new RemoveGuideBoxCommand(t, FloatBox(15, 25, 80, 40)); },
         scriptIs(L"AddActiveBox 10 20 100 50\nSetGuideLines 1 60 0 20\n"
                  L"AddResource a.res\nAddActiveBox 200 20 100 50\nSetGuideLines 1 60 0 20\n")},
        {"AddGuideLine", "Set Guide Line", layout,
         [](FakeEditTarget& t) { return new AddGuideLineCommand(t, firstBox().box(), 250, 30); },
         scriptIs(L"AddActiveBox 10 20 100 50\nSetGuideBox 15 25 80 40\nSetGuideLines 1 60 0 20\n"
                  L"SetGuideLines 1 250 0 30\nAddResource a.res\nAddActiveBox 200 20 100 50\n"
                  L"SetGuideLines 1 60 0 20\n")},
        {"RemoveAllLayout", "Remove All Layout", layout,
         [](FakeEditTarget& t) { return new RemoveAllLayoutCommand(t); },
         // The test kind reads the boxes but not their guides.
         scriptIs(L"SetGuideBox 15 25 80 40\nSetGuideLines 1 60 0 20\nAddResource a.res\n"
                  L"SetGuideLines 1 60 0 20\n")},
        {"EditScript", "Edit script", layout,
         [](FakeEditTarget& t) {
             // The new script shares no line with kLayout, so the check shows that the old text is
             // replaced as a whole and not merged.
             Script script = Script::parse(L"StartField A\nAddActiveBox 0 0 5 5\n");
             return new EditScriptCommand(t, script);
         },
         scriptIs(L"StartField A\nAddActiveBox 0 0 5 5\n")},
        {"InsertStroke", "Insert Stroke",
         [](FakeEditTarget& t) {
             addStrokes(t);
             t.show(FrameTab::InkEdition);
             // This comes last: show() first syncs the time line with the four strokes, then the
             // position goes back to 2, so that the new stroke belongs between strokes 1 and 2 and
             // not at the end.
             t.setTimeLinePosition(2);
         },
         [](FakeEditTarget& t) { return new InsertStrokeCommand(t, Stroke{{1, 2}, {3, 4}}); },
         [](FakeEditTarget& t) {
             ASSERT_EQ(t.page().strokes.size(), 5u);
             EXPECT_EQ(t.page().strokes[2], (Stroke{{1, 2}, {3, 4}}));
             // The position grows from 2 to 3 so that the inserted stroke is among those shown.
             EXPECT_EQ(t.timeLinePosition(), 3);
         }},
        {"PasteInk", "Paste Ink", ink,
         [](FakeEditTarget& t) { return new PasteInkCommand(t, StrokeList{Stroke{{0, 0}, {50, 20}}}); },
         [](FakeEditTarget& t) {
             ASSERT_EQ(t.page().strokes.size(), 5u);
             // Pasted ink is shifted by a tenth of its size: 50 by 20 gives 5 and 2. All four
             // strokes were shown, so it goes behind them, at index 4.
             EXPECT_EQ(t.page().strokes[4], (Stroke{{5, 2}, {55, 22}}));
         }},
        {"RemoveStrokes", "Remove Strokes", ink,
         [](FakeEditTarget& t) { return new RemoveStrokesCommand(t, bits({1, 3})); },
         [](FakeEditTarget& t) {
             // The removed strokes 1 and 3 are not neighbours, so undo has to put them back in two
             // separate places.
             EXPECT_EQ(t.page().strokes, (StrokeList{Stroke{{10, 10}, {20, 20}}, Stroke{{50, 50}}}));
         }},
        {"MoveSelection", "Move Selection", ink,
         [](FakeEditTarget& t) { return new MoveSelectionCommand(t, bits({0, 2}), 0, 4); },
         [](FakeEditTarget& t) {
             EXPECT_EQ(t.page().strokes[0], (Stroke{{10, 14}, {20, 24}}));
             // Stroke 1 lies between the two selected ones and must keep its place.
             EXPECT_EQ(t.page().strokes[1], (Stroke{{30, 10}, {30, 40}}));
             EXPECT_EQ(t.page().strokes[2], (Stroke{{50, 54}}));
         }},
        {"ResizeSelection", "Move Selection", ink,
         [](FakeEditTarget& t) { return new ResizeSelectionCommand(t, bits({3}), {100, 100}, 3, 3); },
         [](FakeEditTarget& t) { EXPECT_EQ(t.page().strokes[3], (Stroke{{100, 100}, {130, 115}, {160, 100}})); }},
        {"MakeSpace", "Make Space", ink, [](FakeEditTarget& t) { return new MakeSpaceCommand(t, 30, 60); },
         [](FakeEditTarget& t) {
             // This stroke reaches down to 40, past the start at 30, yet it stays: the centroid
             // decides, not the extent.
             EXPECT_EQ(t.page().strokes[1], (Stroke{{30, 10}, {30, 40}}));  // centroid at 25
             // Strokes below the start move down by 60 - 30 = 30, so 50 becomes 80 and 100 becomes
             // 130.
             EXPECT_EQ(t.page().strokes[2], (Stroke{{50, 80}}));
             EXPECT_EQ(t.page().strokes[3], (Stroke{{100, 130}, {110, 135}, {120, 130}}));
         }},
        {"MakeWordSpace", "Make Word Space", ink,
         [](FakeEditTarget& t) { return new MakeWordSpaceCommand(t, {45, 50}, 60); },
         [](FakeEditTarget& t) {
             EXPECT_EQ(t.page().strokes[1], (Stroke{{30, 10}, {30, 40}}));
             // The shift is 60 - 45 = 15 to the right, counted from the x of the given point and
             // not from the stroke, so 50 becomes 65. Stroke 1, at x 30, is left of the point and
             // stays.
             EXPECT_EQ(t.page().strokes[2], (Stroke{{65, 50}}));
             EXPECT_EQ(t.page().strokes[3], (Stroke{{115, 100}, {125, 105}, {135, 100}}));
         }},
        {"UnskewStrokes", "Unskew Strokes", ink,
         [](FakeEditTarget& t) { return new UnskewStrokesCommand(t, bits({0})); },
         [](FakeEditTarget& t) {
             const Stroke& s = t.page().strokes[0];
             // The diagonal began with its ends 10 apart in x. The tolerance allows for float
             // rounding in the computed slant.
             EXPECT_NEAR(s[0].x, s[1].x, 1e-3);  // upright now
             EXPECT_EQ(t.page().strokes[1], (Stroke{{30, 10}, {30, 40}}));
         }},
        {"EraseInk", "Erase", ink, [](FakeEditTarget& t) { return new EraseInkCommand(t, Stroke{{31, 25}}, 8); },
         [](FakeEditTarget& t) {
             // The eraser is one point, 1 away from the vertical line at x 30 and so within its
             // radius of 8. That line has a single segment, so no piece is left and the dot moves
             // up to index 1. The nearest end of the diagonal, {20, 20}, is about 12 away.
             ASSERT_EQ(t.page().strokes.size(), 3u);
             EXPECT_EQ(t.page().strokes[1], (Stroke{{50, 50}}));
         }},
        {"InsertNewPage", "Insert New Page", ink, [](FakeEditTarget& t) { return new InsertNewPageCommand(t); },
         [](FakeEditTarget& t) {
             ASSERT_EQ(t.document().pageCount(), 2u);
             EXPECT_TRUE(t.page(1).strokes.empty());
             // The new page goes behind the current one, page 0, and becomes the current page
             // itself.
             EXPECT_EQ(t.currentPageIndex(), 1u);
         }},
        {"DeletePage", "Delete Page",
         [](FakeEditTarget& t) {
             // The second page gets strokes, a name and a script, the three things a snapshot
             // compares, so undo has to restore them all. It must exist before it is filled, and
             // it is shown last so that the command is made for it.
             t.document().appendPage();
             addStrokes(t, 1);
             t.page(1).name = "1.2.3.4";
             t.setScript(kLayout, 1);
             t.show(FrameTab::InkEdition, 1);
         },
         [](FakeEditTarget& t) { return new DeletePageCommand(t); },
         [](FakeEditTarget& t) {
             ASSERT_EQ(t.document().pageCount(), 1u);
             // Index 1 no longer exists after the deletion, so the current page falls back to 0.
             EXPECT_EQ(t.currentPageIndex(), 0u);
         }},
    };
}

class CommandTable : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registering comes before activating, which picks the extension by name. The choice lives
        // in a shared registry, so once for the suite is enough.
        qztest::registerTestExtension();
        ASSERT_TRUE(ExtensionRegistry::instance().setActive(L"Test"));
    }
};

TEST_F(CommandTable, EachCommandIsDoneUndoneAndRedoneExactly)
{
    for (const CommandCase& c : commandCases()) {
        SCOPED_TRACE(c.name);
        FakeEditTarget target;
        c.setUp(target);
        wxCommandProcessor processor(-1);
        // Taken after setUp, so that the preparation does not count as part of the command's
        // effect.
        const qztest::DocumentState before = qztest::stateOf(target.document());

        wxCommand* command = c.make(target);
        EXPECT_EQ(command->GetName(), c.label);
        EXPECT_TRUE(command->CanUndo());
        // Submit runs the command and takes ownership of it, deleting it if it fails, so the name
        // and CanUndo are read beforehand.
        ASSERT_TRUE(processor.Submit(command));
        c.expectDone(target);
        const qztest::DocumentState after = qztest::stateOf(target.document());
        // Without this, a command that changes nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(after, before);

        // The second round starts from what a redo left behind, so it catches a command whose
        // stored undo data is right only after its first run.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(processor.Undo());
            EXPECT_EQ(qztest::stateOf(target.document()), before) << "undo " << round;
            ASSERT_TRUE(processor.Redo());
            EXPECT_EQ(qztest::stateOf(target.document()), after) << "redo " << round;
        }
    }
}

// Random runs of every command mixed with boxed-field insertions, undos and
// redos: each undo gives back exactly the document before the step it takes
// back, each redo the document after it, and no step takes away lines it
// did not add.
TEST_F(CommandTable, UndoAndRedoOfMixedEditsGiveBackEachStepsDocument)
{
    const std::vector<CommandCase> cases = commandCases();
    ActiveBox field(400, 0, 40, 40);
    field.guideBoxes.emplace_back(405, 5, 30, 30);
    // The text that appending the field must add, including the StartInputUnit line in front of
    // the box.
    const std::wstring fieldLines = L"StartInputUnit CHAR\nAddActiveBox 400 0 40 40\nSetGuideBox 405 5 30 30\n";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        qztest::EditFixture f;
        FakeEditTarget& t = f.target;
        t.setScript(kLayout);
        addStrokes(t);
        t.show(FrameTab::Layout);
        // The document after each kept step; the last one shown is current.
        std::vector<qztest::DocumentState> states{qztest::stateOf(t.document())};
        std::size_t current = 0;
        // Records a new step. Steps that were undone can no longer be redone, so their states are
        // dropped first: with five states and current at 2, three are kept, the new one becomes
        // the fourth and current is 3.
        const auto kept = [&] {
            states.resize(current + 1);
            states.push_back(qztest::stateOf(t.document()));
            ++current;
        };
        // A fixed seed repeats the same run with the same standard library; the distributions
        // below may draw other numbers with another one.
        std::mt19937 random(seed);
        for (int step = 0; step < 60; ++step) {
            // Out of ten values, 0 to 2 undo, 3 and 4 redo, 5 and 6 append fields, and 7 to 9
            // submit a row's command.
            const int action = std::uniform_int_distribution<int>(0, 9)(random);
            if (action < 3) {
                f.editor.history().undo();
                // With nothing left to undo the index stays at 0, and the document must stay at
                // its first state.
                current -= current > 0 ? 1 : 0;
                ASSERT_EQ(qztest::stateOf(t.document()), states[current]) << "undo at step " << step;
            } else if (action < 5) {
                f.editor.history().redo();
                // Moves on only if a later state exists; otherwise the redo must have changed
                // nothing.
                current += current + 1 < states.size() ? 1 : 0;
                ASSERT_EQ(qztest::stateOf(t.document()), states[current]) << "redo at step " << step;
            } else if (action < 7) {
                // Read from the current page, which earlier steps may have changed by inserting or
                // deleting pages.
                const std::wstring before = t.script(t.currentPageIndex());
                f.editor.layout().appendBoxedFields({field});
                ASSERT_EQ(t.script(t.currentPageIndex()), before + fieldLines) << "fields at step " << step;
                kept();
            } else {
                const CommandCase& c =
                    cases[std::uniform_int_distribution<std::size_t>(0, cases.size() - 1)(random)];
                const qztest::DocumentState before = qztest::stateOf(t.document());
                // The row's setUp has not run, so the command may not fit the document and may be
                // refused. A refusal must leave the document as it was, and it adds no state,
                // which keeps the index in step with the history.
                if (f.editor.history().submit(c.make(t)))
                    kept();
                else
                    ASSERT_EQ(qztest::stateOf(t.document()), before) << c.name << " refused at step " << step;
            }
        }
    }
}

// A command works on the page it was made on: undone from another page and
// tab, it shows its page again in its own tab.
TEST_F(CommandTable, UndoReturnsToTheCommandsPageAndTab)
{
    struct Case {
        const char* name;
        std::function<wxCommand*(FakeEditTarget&)> make;
        FrameTab tab;
    };
    const std::vector<Case> cases{
        {"layout", [](FakeEditTarget& t) { return new AddActiveBoxCommand(t, FloatBox(0, 0, 5, 5)); }, FrameTab::Layout},
        {"ink", [](FakeEditTarget& t) { return new RemoveStrokesCommand(t, bits({0})); }, FrameTab::InkEdition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three pages keep the cases apart: the command belongs to page 1 and undo is called from
        // page 2, so neither the first page nor the one shown can pass for the right one.
        FakeEditTarget target(3);
        addStrokes(target, 1);
        target.setScript(kLayout, 1);
        // Both commands are made on the ink tab, so the layout row also shows that undo goes to
        // the command's own tab and not to the tab it was made on.
        target.show(FrameTab::InkEdition, 1);
        wxCommandProcessor processor(-1);
        ASSERT_TRUE(processor.Submit(c.make(target)));
        target.show(FrameTab::Recognition, 2);

        ASSERT_TRUE(processor.Undo());
        EXPECT_EQ(target.currentPageIndex(), 1u);
        EXPECT_EQ(target.selectedTab(), c.tab);
        // The count changed back, so the time line shows every item.
        EXPECT_EQ(target.timeLinePosition(), target.timeLineLength());
        // Page 2 was empty and on display during the undo; anything in it now would mean that undo
        // worked on the shown page.
        EXPECT_TRUE(target.page(2).script.empty() && target.page(2).strokes.empty());
    }
}

} // namespace
