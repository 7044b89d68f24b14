/*
 * Builds the whole dialog in its constructor: two text pages in a notebook that fills the window,
 * with LaTeX in front.
 */
#include "kinds/math/math_result_viewer.h"

#include "dialogs/escape_closes.h"
#include "dialogs/result_viewer.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace quillane {

MathResultViewer::MathResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& latex,
                                   const std::wstring& mathML, int pointSize, const std::wstring& faceName)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(640, 420),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    notebook_ = new wxNotebook(this, wxID_ANY);
    notebook_->AddPage(createResultTextCtrl(notebook_, latex, pointSize, faceName), "LaTeX", false);
    notebook_->AddPage(createResultTextCtrl(notebook_, mathML, pointSize, faceName), "MathML", false);
    notebook_->SetSelection(0);
    // wxWidgets windows delete their children and their sizer, so nothing made with new here is
    // freed by hand.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 with wxEXPAND makes the notebook follow both dimensions on resizing.
    sizer->Add(notebook_, 1, wxEXPAND);
    SetSizer(sizer);
    CentreOnParent();
    closeOnEscape(*this);
}

} // namespace quillane
