/*
 * Builds a notebook page that holds a single page view, stretched by a vertical sizer over
 * whatever room the notebook gives the panel.
 */
#include "app/gui/quillane_tab.h"

#include "app/gui/page_view.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

namespace quillane {

QuillaneTab::QuillaneTab(wxNotebook* parent, PageViewHost& host)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      pageView_(new PageView(this, host))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pageView_, 1, wxEXPAND, 5);
    SetSizerAndFit(sizer);
}

} // namespace quillane
