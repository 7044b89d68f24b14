#include "dialogs/common/command_ids.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"

namespace quillane {

void QuillaneFrame::onToolChosen(wxCommandEvent& event)
{
    if (!pageView_)
        return;
    const auto tool = static_cast<PageTool>(event.GetId() - ids::FirstTool);
    PageView* chosenOn = pageView_;
    chosenOn->setTool(tool);
    // Each tab has its own view: when the tool took its tab, the view shown
    // now is the one that works with it.
    if (pageView_ != chosenOn)
        pageView_->setTool(tool);
}

} // namespace quillane
