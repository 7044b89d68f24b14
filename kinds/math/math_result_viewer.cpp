#include "kinds/math/math_result_viewer.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace quillane {

wxTextCtrl* createResultTextCtrl(wxWindow* parent, const std::wstring& text, int pointSize,
                                 const std::wstring& faceName)
{
    auto* control = new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH | wxTE_DONTWRAP | wxHSCROLL,
                                   wxDefaultValidator, "text");
    control->SetFont(wxFont(pointSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                            faceName, wxFONTENCODING_SYSTEM));
    control->SetSelection(0, 0);
    control->SetInsertionPoint(0);
    control->ShowPosition(0);
    return control;
}

MathResultViewer::MathResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& latex,
                                   const std::wstring& mathML, int pointSize, const std::wstring& faceName)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(640, 420),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    notebook_ = new wxNotebook(this, wxID_ANY);
    notebook_->AddPage(createResultTextCtrl(notebook_, latex, pointSize, faceName), "LaTeX", false);
    notebook_->AddPage(createResultTextCtrl(notebook_, mathML, pointSize, faceName), "MathML", false);
    notebook_->SetSelection(0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(notebook_, 1, wxEXPAND);
    SetSizer(sizer);
    CentreOnParent();
}

} // namespace quillane
