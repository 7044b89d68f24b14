// The View items that show and hide the window's parts, the page moves, the
// time-line moves and the slider. Each checks the rule that greys its item,
// as a queued key can still arrive after the item was greyed.
#include "dialogs/common/command_ids.h"
#include "app/core/ui_rules.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"
#include "dialogs/source_viewer.h"
#include "dialogs/time_tool_bar.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace quillane {

namespace {

bool enabled(const QuillaneFrame& frame, int id)
{
    return itemEnabled(id, frame.frameState());
}

// The item shown just below: the first child of an expanded item, else the
// next sibling of the item or of its nearest ancestor that has one.
wxTreeItemId nextShown(const wxTreeCtrl& tree, wxTreeItemId item)
{
    if (tree.ItemHasChildren(item) && tree.IsExpanded(item)) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId child = tree.GetFirstChild(item, cookie);
        if (child.IsOk())
            return child;
    }
    const wxTreeItemId root = tree.GetRootItem();
    while (item.IsOk() && item != root) {
        const wxTreeItemId sibling = tree.GetNextSibling(item);
        if (sibling.IsOk())
            return sibling;
        item = tree.GetItemParent(item);
    }
    return {};
}

// The item shown just above: the last shown descendant of the previous
// sibling, else the parent; the hidden root is never shown.
wxTreeItemId previousShown(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    wxTreeItemId above = tree.GetPrevSibling(item);
    if (!above.IsOk()) {
        const wxTreeItemId parent = tree.GetItemParent(item);
        const bool hiddenRoot = parent == tree.GetRootItem() && tree.HasFlag(wxTR_HIDE_ROOT);
        return hiddenRoot ? wxTreeItemId() : parent;
    }
    while (tree.ItemHasChildren(above) && tree.IsExpanded(above)) {
        const wxTreeItemId last = tree.GetLastChild(above);
        if (!last.IsOk())
            break;
        above = last;
    }
    return above;
}

} // namespace

void QuillaneFrame::onFitInWindow(wxCommandEvent&)
{
    if (!pageView_)
        return;
    pageView_->setZoomFit(!pageView_->zoomFit());
    updateTitle();
}

void QuillaneFrame::onShowBar(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ids::ShowToolBar:
        if (wxToolBar* tools = GetToolBar())
            tools->Show(!tools->IsShown());
        break;
    case ids::ShowTimeLine: {
        if (!slider_)
            return;
        const bool show = !slider_->IsShown();
        slider_->Show(show);
        if (timeToolBar_)
            timeToolBar_->Show(show);
        break;
    }
    case ids::ShowStatusBar:
        if (wxStatusBar* status = GetStatusBar())
            status->Show(!status->IsShown());
        break;
    default: return;
    }
    // The frame places its tool bar and status bar on a size event.
    SendSizeEvent();
    Layout();
}

void QuillaneFrame::onSource(wxCommandEvent&)
{
    if (!enabled(*this, ids::Source))
        return;
    SourceViewer viewer(this, session_.path());
    viewer.ShowModal();
}

void QuillaneFrame::onPageMove(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (!enabled(*this, id))
        return;
    const std::size_t current = session_.currentPageIndex();
    const std::size_t count = session_.document().pageCount();
    switch (id) {
    case ids::FirstPage: setCurrentPage(0); break;
    case ids::PreviousPage: setCurrentPage(current - 1); break;
    case ids::NextPage: setCurrentPage(current + 1); break;
    case ids::LastPage: setCurrentPage(count - 1); break;
    default: return;
    }
    clearStrokeSelection();
    updateTitle();
}

void QuillaneFrame::onTimeLineMove(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (!enabled(*this, id))
        return;
    switch (id) {
    case ids::TimeLineBeginning: timeLineBeginning(); break;
    case ids::TimeLineBackward: moveTimeLine(timeLine_.position() - 1); break;
    case ids::TimeLineForward: moveTimeLine(timeLine_.position() + 1); break;
    case ids::TimeLineEnd: timeLineEnd(); break;
    default: break;
    }
}

wxTreeItemId QuillaneFrame::shownResultSelection() const
{
    if (!resultTree_ || !resultTree_->IsShown())
        return {};
    return resultTree_->shownSelection();
}

void QuillaneFrame::timeLineBeginning()
{
    if (const wxTreeItemId selected = shownResultSelection(); selected.IsOk()) {
        const wxTreeItemId above = previousShown(*resultTree_, selected);
        if (above.IsOk())
            resultTree_->SelectItem(above);
        return;
    }
    moveTimeLine(0);
}

void QuillaneFrame::timeLineEnd()
{
    if (const wxTreeItemId selected = shownResultSelection(); selected.IsOk()) {
        const wxTreeItemId below = nextShown(*resultTree_, selected);
        if (below.IsOk())
            resultTree_->SelectItem(below);
        return;
    }
    moveTimeLine(timeLineLength());
}

void QuillaneFrame::moveTimeLine(int position)
{
    const int length = timeLineLength();
    position = std::clamp(position, 0, length);
    setTimeLinePosition(position);
    if (pageView_)
        pageView_->refreshTimeLine();
    updateTimeLineStatus();
    if (slider_)
        showOnSlider(position, length);
}

void QuillaneFrame::onSliderMoved(wxCommandEvent&)
{
    if (!slider_)
        return;
    const int value = std::clamp(slider_->GetValue(), 0, timeLineLength());
    if (value == timeLine_.position())
        return;
    setTimeLinePosition(value);
    if (pageView_)
        pageView_->refreshTimeLine();
    updateTimeLineStatus();
}

void QuillaneFrame::onMouseWheel(wxMouseEvent& event)
{
    // Over the page view the view has it already.
    if (!pageView_ || event.GetEventObject() == pageView_) {
        event.Skip();
        return;
    }
    wxMouseEvent forwarded(event);
    forwarded.SetPosition(pageView_->ScreenToClient(ClientToScreen(event.GetPosition())));
    forwarded.SetEventObject(pageView_);
    pageView_->GetEventHandler()->ProcessEvent(forwarded);
}

} // namespace quillane
