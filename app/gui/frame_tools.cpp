#include "dialogs/common/command_ids.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"

namespace quillane {

void QuillaneFrame::onToolChosen(wxCommandEvent& event)
{
    if (pageView_)
        pageView_->setTool(static_cast<PageTool>(event.GetId() - ids::FirstTool));
}

} // namespace quillane
