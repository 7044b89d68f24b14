/*
 * Enlarges a requested window size in each direction to what the sizer needs: 300x200 with 280x240
 * needed becomes 300x240.
 */
#include "dialogs/dialog_size.h"

#include <wx/sizer.h>
#include <wx/window.h>

namespace quillane {

void fitAround(wxWindow& window, const wxSize& size)
{
    wxSize wanted = size;
    if (wxSizer* sizer = window.GetSizer()) {
        // The sizer measures the client area; borders and title bar are added before the
        // comparison.
        const wxSize needed = window.ClientToWindowSize(sizer->GetMinSize());
        wanted.IncTo(needed);
    }
    window.SetSize(wanted);
    window.Layout();
}

} // namespace quillane
