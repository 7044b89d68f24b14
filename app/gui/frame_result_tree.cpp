// The active kind's result tree beside the notebook: made with the tabs,
// shown with the Recognition tab when the result details are asked for, and
// moving the Recognition time line to the result the user selects in it.
#include "dialogs/common/command_ids.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"
#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/sizer.h>
#include <wx/slider.h>

#include <algorithm>

namespace quillane {

void QuillaneFrame::createResultTree()
{
    QuillaneExtension* kind = ExtensionRegistry::instance().activeExtension();
    if (!kind)
        return;
    if (resultTree_) {
        if (treeBox_)
            treeBox_->Detach(resultTree_);
        resultTree_->Destroy();
        resultTree_ = nullptr;
    }
    resultTree_ = kind->createRecognitionTree(this, ids::ResultTree);
    listedResults_.clear();
    if (!resultTree_)
        return;
    resultTree_->clear();
    if (treeBox_)
        treeBox_->Add(resultTree_, 1, wxEXPAND);
    followTabWithResultTree();
}

void QuillaneFrame::followTabWithResultTree()
{
    // Done when the tab changes rather than while painting: GTK refuses a
    // new layout in the middle of a draw.
    if (!resultTree_ || !treeBox_)
        return;
    const bool recognitionTab = selectedTab() == FrameTab::Recognition;
    if (recognitionTab && !resultTree_->IsShown() && resultDetailsShown_) {
        showResultTree();
    } else if (!recognitionTab && resultTree_->IsShown()) {
        treeBox_->ShowItems(false);
        Layout();
    }
}

void QuillaneFrame::showResultTree()
{
    if (!treeBox_)
        return;
    treeBox_->ShowItems(true);
    Layout();
}

void QuillaneFrame::toggleResultDetails(wxCommandEvent&)
{
    resultDetailsShown_ = !resultDetailsShown_;
    if (selectedTab() != FrameTab::Recognition) {
        if (resultDetailsShown_)
            selectTab(FrameTab::Recognition);
        return;
    }
    const bool shown = resultTree_ && resultTree_->IsShown();
    if (!resultDetailsShown_ && shown && treeBox_) {
        treeBox_->ShowItems(false);
        Layout();
    } else if (resultDetailsShown_ && !shown) {
        showResultTree();
    }
}

void QuillaneFrame::onResultSelected(wxTreeEvent& event)
{
    if (event.GetItem() == event.GetOldItem() || !resultTree_)
        return;
    if (pageView_)
        pageView_->Refresh();
    const int length = timeLineLength();
    // The tree may still list the results of another page.
    const int position = std::clamp(static_cast<int>(std::max(selectedResultIndex(), 0L)), 0, length);
    timeLine_.setPosition(position, length);
    updateTimeLineStatus();
    if (slider_)
        showOnSlider(position, length);
}

void QuillaneFrame::onResultTreeKey(wxTreeEvent& event)
{
    const int key = event.GetKeyCode();
    const bool expand = key == 'E';
    const bool collapse = key == 'C';
    if (!resultTree_ || (!expand && !collapse)) {
        event.Skip();
        return;
    }
    const wxTreeItemId selected = resultTree_->GetSelection();
    if (!selected.IsOk()) {
        event.Skip();
        return;
    }
    const auto apply = [&](const wxTreeItemId& item) {
        if (expand)
            resultTree_->Expand(item);
        else
            resultTree_->Collapse(item);
    };
    const wxTreeItemId parent = resultTree_->GetItemParent(selected);
    if (!parent.IsOk()) {
        apply(selected);
        return;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = resultTree_->GetFirstChild(parent, cookie); child.IsOk();
         child = resultTree_->GetNextChild(parent, cookie))
        apply(child);
}

} // namespace quillane
