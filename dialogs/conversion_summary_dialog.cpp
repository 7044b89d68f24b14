/*
 * Shows the outcome of a batch conversion and returns once the user has closed it. A message
 * without the error flag goes to a plain message box; one with it goes to a modal, resizable
 * dialog with a read-only text box, sized to the screen it opens on.
 */
#include "dialogs/conversion_summary_dialog.h"

#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace quillane {

ConversionSummaryDialog::ConversionSummaryDialog(wxWindow* parent, const SummaryMessage& message)
    : wxDialog(parent, wxID_ANY, wxString(message.caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);
    // Without wrapping, a long line scrolls sideways, so the line breaks shown are those of the
    // message.
    text_ = new wxTextCtrl(this, wxID_ANY, wxString(message.text), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    row->Add(text_, 1, wxEXPAND | wxTOP | wxRIGHT, 10);
    top->Add(row, 1, wxEXPAND);
    top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
    SetSizer(top);
    // Room for a good many lines, never more than most of the screen.
    const int display = wxDisplay::GetFromWindow(parent != nullptr ? parent : this);
    // A window outside every screen has no display number; display 0 is used then.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize wanted(std::min(720, screen.width * 3 / 4), std::min(420, screen.height * 3 / 4));
    SetSize(wanted);
    // The minimum is capped by the wanted size: on a screen 400 wide, wanted.x is 300 and a
    // minimum of 320 would exceed it.
    SetMinSize(wxSize(std::min(320, wanted.x), std::min(200, wanted.y)));
    CentreOnParent();
    FindWindow(wxID_OK)->SetFocus();
}

void showConversionSummary(wxWindow* parent, const SummaryMessage& message)
{
    if (!message.error) {
        wxMessageBox(wxString(message.text), wxString(message.caption), wxOK | wxICON_INFORMATION, parent);
        return;
    }
    ConversionSummaryDialog dialog(parent, message);
    dialog.ShowModal();
}

} // namespace quillane
