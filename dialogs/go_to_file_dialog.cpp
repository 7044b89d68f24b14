/*
 * Builds a small dialog with a spin control limited to the indexes of a file list. The owner reads
 * the choice with getIndex, which asks the control itself, so the dialog object must still exist
 * at that time.
 */
#include "dialogs/go_to_file_dialog.h"

#include "dialogs/dialog_size.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>

namespace quillane {

GoToFileDialog::GoToFileDialog(wxWindow* parent, int initialIndex, int fileCount, wxWindowID, const wxString& title,
                               const wxPoint&, const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    // A list is never empty here; the range must still hold one index.
    const int last = std::max(fileCount, 1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxString::Format("File index [1...%d]", fileCount)), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The start value is forced into the range: with 5 files, 0 starts at 1 and 9 starts at 5. The
    // lower bound of 1 for last keeps the limits of std::clamp in order.
    spin_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, last,
                           std::clamp(initialIndex, 1, last), "wxSpinCtrl");
    row->Add(spin_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxEXPAND);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    // Has to follow SetSizer, as it asks the window's sizer for the room needed.
    fitAround(*this, size);
}

int GoToFileDialog::getIndex() const
{
    return spin_->GetValue();
}

} // namespace quillane
