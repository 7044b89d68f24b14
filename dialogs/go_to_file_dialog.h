// Asks for a 1-based index in a list of files.
#pragma once

#include <wx/dialog.h>

class wxSpinCtrl;

namespace quillane {

class GoToFileDialog : public wxDialog {
public:
    // The identifier and the position are not used.
    GoToFileDialog(wxWindow* parent, int initialIndex, int fileCount, wxWindowID id, const wxString& title,
                   const wxPoint& position, const wxSize& size);

    // Between 1 and the number of files.
    int getIndex() const;

private:
    wxSpinCtrl* spin_ = nullptr;
};

} // namespace quillane
