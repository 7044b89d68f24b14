/*
 * Answers, for a command id and a snapshot of the window, whether the item is enabled and whether
 * it carries a check. itemState picks the rule by id and changes nothing, so equal snapshots give
 * equal answers; itemEnabled reduces that answer to a yes or no. Small helpers build the results
 * and hold the conditions that several ids share.
 */
#include "app/core/ui_rules.h"

#include "dialogs/common/command_ids.h"

namespace quillane {

namespace {

ItemState enabledWhen(bool enabled)
{
    // The empty second value marks a plain item, as opposed to a check item that is off.
    return {enabled, std::nullopt};
}

ItemState checkedWhen(bool checked, bool enabled = true)
{
    return {enabled, checked};
}

bool selectionOrBox(const FrameState& s)
{
    return s.selectionBoxSet || s.activeBoxSelected;
}

bool resultSelectedInShownTree(const FrameState& s)
{
    return s.resultTreeShown && s.resultTreeHasSelection;
}

} // namespace

std::optional<ItemState> itemState(int id, const FrameState& s)
{
    // Tool ids form one unbroken range, so the offset from FirstTool is the tool number: with tool
    // 6 only FirstTool + 6 is checked.
    if (id >= ids::FirstTool && id <= ids::LastTool)
        return checkedWhen(s.tool == id - ids::FirstTool);
    switch (id) {
    case ids::PreviousFile: return enabledWhen(s.fileIndex > 0 && s.hasPath);
    // The index counts from 0: with 3 files, index 1 still has a next file and index 2 has none.
    case ids::NextFile: return enabledWhen(s.fileIndex + 1 < s.fileCount && s.hasPath);
    case ids::FileByIndex: return enabledWhen(s.hasPath && s.fileCount > 0);
    case ids::Save: return enabledWhen(s.modified);
    case ids::Undo: return enabledWhen(s.canUndo);
    case ids::Redo: return enabledWhen(s.canRedo);
    case ids::Cut:
    case ids::MoveSelectionLeft:
    case ids::MoveSelectionRight:
    case ids::MoveSelectionUp:
    case ids::MoveSelectionDown: return enabledWhen(selectionOrBox(s));
    case ids::Copy:
        return enabledWhen(selectionOrBox(s) || (s.tab == FrameTab::Recognition && s.resultCount > 0));
    case ids::Paste: return enabledWhen(s.clipboardHasText || (s.tab == FrameTab::Layout && s.activeBoxCopied));
    case ids::Clear: return enabledWhen(selectionOrBox(s) || s.guideBoxSelected);
    case ids::ClearAll:
        return enabledWhen((s.tab == FrameTab::Layout && s.activeBoxLines > 0)
                           || (s.tab == FrameTab::InkEdition && s.strokeCount > 0));
    case ids::Unskew: return enabledWhen(s.selectionBoxSet);
    case ids::SelectAll: return enabledWhen(true);
    case ids::InvertSelection:
    case ids::StrokeViewer: return enabledWhen(s.strokeCount > 0);
    case ids::FitInWindow: return checkedWhen(s.zoomFit);
    case ids::ShowToolBar: return checkedWhen(s.toolBarShown);
    case ids::ShowTimeLine: return checkedWhen(s.sliderShown);
    case ids::ShowStatusBar: return checkedWhen(s.statusBarShown);
    case ids::Source: return enabledWhen(s.hasPath && !s.openedThroughListFile);
    case ids::ResultDetails: return checkedWhen(s.resultDetailsShown, s.resultCount > 0 && s.resultTreeHasRoot);
    case ids::FirstPage:
    case ids::PreviousPage: return enabledWhen(s.currentPage != 0);
    case ids::NextPage:
    // Both sides are unsigned; adding on the left avoids the wrap that pageCount - 1 would give
    // for 0 pages.
    case ids::LastPage: return enabledWhen(s.currentPage + 1 < s.pageCount);
    case ids::TimeLineBeginning: return enabledWhen(resultSelectedInShownTree(s) || s.timeLinePosition != 0);
    case ids::TimeLineBackward: return enabledWhen(s.timeLinePosition > 0);
    case ids::TimeLineForward: return enabledWhen(s.timeLinePosition < s.timeLineLength);
    case ids::TimeLineEnd:
        // A selected result keeps this enabled even when the position is already at the end, such
        // as 8 of 8.
        return enabledWhen(resultSelectedInShownTree(s) || s.timeLinePosition != s.timeLineLength);
    case ids::DeletePage: return enabledWhen(s.pageCount >= 2);
    case ids::Find: return enabledWhen(s.resultTreeShown && s.resultCount > 0);
    default: return std::nullopt;
    }
}

bool itemEnabled(int id, const FrameState& state)
{
    const std::optional<ItemState> rule = itemState(id, state);
    // The test for a missing rule comes first, so an empty optional is never dereferenced.
    return !rule || rule->enabled;
}

} // namespace quillane
