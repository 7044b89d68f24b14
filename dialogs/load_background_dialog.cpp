/*
 * Asks for a background image and a page size, and keeps the answers for the owner to read after
 * the dialog has ended. Choosing a file loads it once to report its pixel size or that it cannot
 * be used; this affects the information line and nothing else. The results are copied from the
 * controls when OK is pressed, so cancelling leaves them as they were.
 */
#include "dialogs/load_background_dialog.h"

#include "dialogs/common/dialog_wildcard.h"
#include "dialogs/common/image_files.h"
#include "dialogs/dialog_size.h"

#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace quillane {

namespace {

// Upper limit for both page sides, in millimetres like the spin controls.
constexpr int kMaxPageSide = 10000;

} // namespace

LoadBackgroundDialog::LoadBackgroundDialog(wxWindow* parent, const wxString& title, const wxPoint&,
                                           const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    auto* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    // Adds a label and its control as one row of the two-column grid; the order of the calls is
    // the order of the rows.
    const auto addRow = [&](const wxString& label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        grid->Add(control, 1, wxEXPAND | wxALL, 3);
    };
    // The text field beside the button is part of the picker elsewhere; here
    // it must be asked for.
    picker_ = new wxFilePickerCtrl(this, wxID_ANY, wxEmptyString, "Select a file", toolkitWildcard(L"*.*"),
                                   wxDefaultPosition, wxDefaultSize, wxFLP_DEFAULT_STYLE | wxFLP_USE_TEXTCTRL,
                                   wxDefaultValidator, "filepicker");
    addRow("background file", picker_);
    width_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                            kMaxPageSide, 210);
    addRow("page width (mm)", width_);
    height_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                             kMaxPageSide, 297);
    addRow("page height (mm)", height_);

    // The label starts empty and gets its text later. Without automatic resizing it keeps the
    // width the sizer gave it, which the right alignment needs.
    information_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_RIGHT | wxST_NO_AUTORESIZE, "information");
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 2);
    top->Add(information_, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    fitAround(*this, size);

    picker_->Bind(wxEVT_FILEPICKER_CHANGED, &LoadBackgroundDialog::onFileChanged, this);
    // Bound on the dialog, where the command event of the OK button arrives from the child.
    Bind(wxEVT_BUTTON, &LoadBackgroundDialog::onOk, this, wxID_OK);
}

void LoadBackgroundDialog::onFileChanged(wxFileDirPickerEvent& event)
{
    // The image is only measured here; the page view loads it after OK.
    const wxImage image = loadImageFile(event.GetPath().ToStdWstring());
    // An image of 640 by 480 pixels reads "Image size : 640x480". A failed load changes the text
    // but does not disable OK.
    information_->SetLabel(image.IsOk() ? wxString::Format("Image size : %dx%d", image.GetWidth(), image.GetHeight())
                                        : wxString("This file can't be loaded as a background image"));
}

void LoadBackgroundDialog::onOk(wxCommandEvent& event)
{
    pageWidth_ = width_->GetValue();
    pageHeight_ = height_->GetValue();
    imagePath_ = picker_->GetPath().ToStdWstring();
    // Passes the event on to the standard handling, which closes the dialog; the values above are
    // copied before that.
    event.Skip();
}

} // namespace quillane
