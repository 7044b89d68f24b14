// The window of the batch format conversion: a notebook whose one page does
// the work; "Close", Escape and the close box end it.
#pragma once

#include <wx/dialog.h>

class wxNotebook;

namespace quillane {

class FileConversionDialog : public wxDialog {
public:
    // The identifier and the position are not used.
    FileConversionDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                         const wxSize& size);

    wxNotebook* notebook() const { return notebook_; }

private:
    wxNotebook* notebook_ = nullptr;
};

} // namespace quillane
