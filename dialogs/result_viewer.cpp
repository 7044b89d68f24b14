/*
 * Shows a recognition result as read-only rich text, either in a bare control for a caller's own
 * window or in a resizable dialog. The two build their controls separately: only the dialog takes
 * its wrapping from the settings, and it selects the whole text where the bare control puts the
 * caret at the start.
 */
#include "dialogs/result_viewer.h"

#include "settings/settings.h"
#include "dialogs/escape_closes.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace quillane {

wxTextCtrl* createResultTextCtrl(wxWindow* parent, const std::wstring& text, int fontSize,
                                 const std::wstring& faceName)
{
    auto* control = new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH | wxHSCROLL | wxTE_DONTWRAP,
                                   wxDefaultValidator, "text");
    // A size the toolkit refuses would leave the default font.
    if (fontSize > 0)
        control->SetFont(wxFont(fontSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                faceName, wxFONTENCODING_DEFAULT));
    control->SetInsertionPoint(0);
    control->ShowPosition(0);
    return control;
}

ResultViewer::ResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& text, int fontSize,
                           const std::wstring& fontFace)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(640, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog")
{
    long style = wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH;
    // The setting is read once, while the dialog is built, so a change shows only in viewers
    // opened later.
    if (!getWrapLinesInRecognitionTextEditor())
        style |= wxHSCROLL | wxTE_DONTWRAP;
    auto* textControl =
        new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "text");
    // A size the toolkit refuses would leave the default font.
    if (fontSize > 0) {
        textControl->SetFont(wxFont(fontSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                    fontFace, wxFONTENCODING_SYSTEM));
    }
    textControl->SelectAll();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 with wxEXPAND makes the text fill the dialog at whatever size it is given.
    sizer->Add(textControl, 1, wxEXPAND);
    SetSizer(sizer);
    // The dialog keeps the size passed to its constructor instead of fitting the sizer, so the
    // layout is run by hand.
    Layout();
    CentreOnParent();
    closeOnEscape(*this);
}

} // namespace quillane
