/*
 * Builds a resizable dialog around a notebook with a single conversion page and a Close button.
 * The page handles its own input and work; the dialog only lays it out and ends.
 */
#include "dialogs/file_conversion_dialog.h"

#include "dialogs/format_conversion_page.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

namespace quillane {

FileConversionDialog::FileConversionDialog(wxWindow* parent, wxWindowID, const wxString& title, const wxPoint&,
                                           const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog")
{
    notebook_ = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    notebook_->AddPage(new FormatConversionPage(notebook_), "Format conversion", false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(notebook_, 1, wxEXPAND | wxALL, 5);
    sizer->Add(CreateStdDialogButtonSizer(wxCLOSE), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(sizer);
    // Escape presses Close, wherever the focus is.
    SetEscapeId(wxID_CLOSE);
    // ShowModal returns wxID_CLOSE to the caller; Escape arrives here too, as a press of this
    // button.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CLOSE); }, wxID_CLOSE);
    Layout();
}

} // namespace quillane
