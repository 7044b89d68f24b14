// The time line, the title and status texts and the update rules of the
// main window's items.
#include "dialogs/common/command_ids.h"
#include "app/core/frame_texts.h"
#include "app/core/time_line.h"
#include "app/core/ui_rules.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(TimeLine, EachTabKeepsItsPositionUntilItsCountChanges)
{
    // The first sync of a tab puts it at the end: 10 items give position 10.
    TimeLine line;
    EXPECT_EQ(line.sync(FrameTab::InkEdition, 10), 10);
    EXPECT_EQ(line.position(), 10);
    line.setPosition(3, 10);
    EXPECT_EQ(line.position(), 3);
    // Another tab, then back: the position stays.
    line.sync(FrameTab::Layout, 2);
    // A tab synced for the first time starts at its own end, not at the position of the tab before
    // it.
    EXPECT_EQ(line.position(), 2);
    line.setPosition(1, 2);
    // The count is still 10, so the 3 set before the switch comes back; positions are stored for
    // each tab rather than shared.
    line.sync(FrameTab::InkEdition, 10);
    EXPECT_EQ(line.position(), 3);
    EXPECT_EQ(line.position(FrameTab::Layout), 1);
    // A stroke more: the end.
    line.sync(FrameTab::InkEdition, 11);
    EXPECT_EQ(line.position(), 11);
    line.setPosition(4, 11);
    // Invalidating makes the next sync act as if the count had changed: it stays 11, yet the
    // position goes from 4 to 11.
    line.invalidate(FrameTab::InkEdition);
    line.sync(FrameTab::InkEdition, 11);
    EXPECT_EQ(line.position(), 11);
    // A tab that was never synced reads as 0.
    EXPECT_EQ(line.position(FrameTab::Recognition), 0);
}

TEST(FrameTexts, TitleAndStatusFields)
{
    EXPECT_EQ(frameTitle(L"unnamed", false), L"unnamed - Quillane");
    EXPECT_EQ(frameTitle(L"page.qnf", true), L"page.qnf* - Quillane");
    EXPECT_EQ(cursorPositionText({12.5f, -3.25f}), L"(12.5000, -3.2500)");
    // File and page indexes count from zero and are shown from one. An index equal to the count,
    // as with 3 of 3 or 0 of 0, names no file and gives a single space.
    EXPECT_EQ(fileStatusText(0, 3), L"File 1/3");
    EXPECT_EQ(fileStatusText(3, 3), L" ");
    EXPECT_EQ(fileStatusText(0, 0), L" ");
    EXPECT_EQ(zoomStatusText(0.27), L"Zoom 0.2700");
    EXPECT_EQ(pageStatusText(0, 1), L"Page 1/1");
    // Time line positions are shown without an added one, since they run from 0 to the length
    // rather than being indexes. The tab chooses the word in front.
    EXPECT_EQ(timeLineStatusText(FrameTab::Layout, 2, 5), L"ActiveBox 2/5");
    EXPECT_EQ(timeLineStatusText(FrameTab::InkEdition, 0, 0), L"Stroke 0/0");
    EXPECT_EQ(timeLineStatusText(FrameTab::Recognition, 1, 4), L"InputUnit 1/4");
}

namespace {

// The id must have a rule: itemState gives an empty optional for an item without one, and
// dereferencing that is undefined.
bool enabled(int id, const FrameState& s)
{
    return itemState(id, s)->enabled;
}

// The check mark is optional inside the state as well; a rule that gives none reads as unchecked.
bool checked(int id, const FrameState& s)
{
    return itemState(id, s)->checked.value_or(false);
}

} // namespace

TEST(UiRules, OnePageNewDocument)
{
    const FrameState s;
    // Navigation and Delete are off on a single page; Insert is on.
    for (const int id : {ids::FirstPage, ids::PreviousPage, ids::NextPage, ids::LastPage, ids::DeletePage})
        EXPECT_FALSE(enabled(id, s)) << id;
    // Tested through has_value because enabled() would dereference the empty optional.
    EXPECT_FALSE(itemState(ids::InsertPage, s).has_value());
    // Unchanged: no Save; Save As has no rule.
    EXPECT_FALSE(enabled(ids::Save, s));
    EXPECT_FALSE(itemState(ids::SaveAs, s).has_value());
    EXPECT_TRUE(enabled(ids::SelectAll, s));
    // A default state has no strokes, selection, results, path or clipboard text, so these items
    // have nothing to act on.
    for (const int id : {ids::Undo, ids::Redo, ids::Cut, ids::Copy, ids::Paste, ids::Clear, ids::ClearAll,
                         ids::Unskew, ids::InvertSelection, ids::StrokeViewer, ids::Source, ids::ResultDetails,
                         ids::PreviousFile, ids::NextFile, ids::FileByIndex, ids::Find, ids::TimeLineBeginning,
                         ids::TimeLineBackward, ids::TimeLineForward, ids::TimeLineEnd})
        EXPECT_FALSE(enabled(id, s)) << id;
}

TEST(UiRules, ExactlyOneToolIsChecked)
{
    FrameState s;
    // A tool number is its offset from FirstTool, so the ids must stay consecutive and in tool
    // order. Counting over the whole range catches a second checked item, which the last check
    // alone would miss.
    for (int tool = 0; tool < 12; ++tool) {
        s.tool = tool;
        int count = 0;
        for (int id = ids::FirstTool; id <= ids::LastTool; ++id) {
            EXPECT_TRUE(enabled(id, s));
            count += checked(id, s);
        }
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(checked(ids::FirstTool + tool, s));
    }
}

TEST(UiRules, RulesFollowTheirState)
{
    struct Case {
        const char* what;
        int id;
        // A plain function pointer is enough because the lambdas capture nothing; each one changes
        // just the fields its case needs.
        void (*set)(FrameState&);
        bool enabled;
    };
    // Many cases differ from another by one field or by the item asked about, which shows what
    // decides a rule. A selected guide box allows Clear but not Cut; one stroke allows ClearAll on
    // the default tab but not on Layout or Recognition. Page and file indexes count from zero, so
    // currentPage 2 of 3 is the last page and turns NextPage off.
    const std::vector<Case> cases = {
        {"pages 2 of 3", ids::FirstPage, [](FrameState& s) { s.pageCount = 3, s.currentPage = 1; }, true},
        {"last page", ids::NextPage, [](FrameState& s) { s.pageCount = 3, s.currentPage = 2; }, false},
        {"two pages", ids::DeletePage, [](FrameState& s) { s.pageCount = 2; }, true},
        {"list middle", ids::PreviousFile, [](FrameState& s) { s.hasPath = true, s.fileIndex = 1, s.fileCount = 3; }, true},
        {"list end", ids::NextFile, [](FrameState& s) { s.hasPath = true, s.fileIndex = 2, s.fileCount = 3; }, false},
        {"list, no path", ids::FileByIndex, [](FrameState& s) { s.fileCount = 3; }, false},
        {"selection", ids::MoveSelectionUp, [](FrameState& s) { s.selectionBoxSet = true; }, true},
        {"box selected", ids::Cut, [](FrameState& s) { s.activeBoxSelected = true; }, true},
        {"guide box", ids::Clear, [](FrameState& s) { s.guideBoxSelected = true; }, true},
        {"guide box, cut", ids::Cut, [](FrameState& s) { s.guideBoxSelected = true; }, false},
        {"box, unskew", ids::Unskew, [](FrameState& s) { s.activeBoxSelected = true; }, false},
        {"results", ids::Copy, [](FrameState& s) { s.tab = FrameTab::Recognition, s.resultCount = 1; }, true},
        {"results, ink tab", ids::Copy, [](FrameState& s) { s.resultCount = 1; }, false},
        {"copied box", ids::Paste, [](FrameState& s) { s.tab = FrameTab::Layout, s.activeBoxCopied = true; }, true},
        {"copied box, ink", ids::Paste, [](FrameState& s) { s.activeBoxCopied = true; }, false},
        {"clipboard", ids::Paste, [](FrameState& s) { s.clipboardHasText = true; }, true},
        {"layout boxes", ids::ClearAll, [](FrameState& s) { s.tab = FrameTab::Layout, s.activeBoxLines = 1; }, true},
        {"strokes on layout", ids::ClearAll, [](FrameState& s) { s.tab = FrameTab::Layout, s.strokeCount = 1; }, false},
        {"strokes", ids::ClearAll, [](FrameState& s) { s.strokeCount = 1; }, true},
        {"strokes, recognition", ids::ClearAll,
         [](FrameState& s) { s.tab = FrameTab::Recognition, s.strokeCount = 1; }, false},
        {"list file source", ids::Source, [](FrameState& s) { s.hasPath = true, s.openedThroughListFile = true; }, false},
        {"source", ids::Source, [](FrameState& s) { s.hasPath = true; }, true},
        {"details", ids::ResultDetails, [](FrameState& s) { s.resultCount = 1, s.resultTreeHasRoot = true; }, true},
        {"find, hidden tree", ids::Find, [](FrameState& s) { s.resultCount = 1; }, false},
        {"find", ids::Find, [](FrameState& s) { s.resultCount = 1, s.resultTreeShown = true; }, true},
        {"at end", ids::TimeLineForward, [](FrameState& s) { s.timeLinePosition = 3, s.timeLineLength = 3; }, false},
        {"before end", ids::TimeLineEnd, [](FrameState& s) { s.timeLinePosition = 2, s.timeLineLength = 3; }, true},
        {"tree selection", ids::TimeLineBeginning,
         [](FrameState& s) { s.resultTreeShown = true, s.resultTreeHasSelection = true; }, true},
        {"hidden tree selection", ids::TimeLineEnd, [](FrameState& s) { s.resultTreeHasSelection = true; }, false},
        {"modified", ids::Save, [](FrameState& s) { s.modified = true; }, true},
    };
    for (const Case& c : cases) {
        // A fresh state for each case keeps the fields set by one from reaching the next.
        FrameState s;
        c.set(s);
        EXPECT_EQ(enabled(c.id, s), c.enabled) << c.what;
    }
}

TEST(UiRules, ViewChecksFollowTheWindow)
{
    FrameState s;
    EXPECT_TRUE(checked(ids::ShowToolBar, s));
    EXPECT_FALSE(checked(ids::FitInWindow, s));
    s.zoomFit = true;
    s.statusBarShown = false;
    s.resultDetailsShown = true;
    EXPECT_TRUE(checked(ids::FitInWindow, s));
    EXPECT_FALSE(checked(ids::ShowStatusBar, s));
    // The check mark follows whether the details are shown, while enabling depends on there being
    // results, so the item can be checked and disabled at once.
    EXPECT_TRUE(checked(ids::ResultDetails, s));
    EXPECT_FALSE(enabled(ids::ResultDetails, s));
}
