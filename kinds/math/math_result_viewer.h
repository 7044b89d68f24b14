// The viewer of a math result: a dialog with the result's LaTeX and MathML
// texts on two pages, read-only, in the result tree's font. The music kind's
// viewer makes its text page the same way.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxNotebook;
class wxTextCtrl;

namespace quillane {

// A multi-line, read-only text that scrolls sideways rather than wrapping,
// named "text", in the face and point size, showing its start.
wxTextCtrl* createResultTextCtrl(wxWindow* parent, const std::wstring& text, int pointSize,
                                 const std::wstring& faceName);

class MathResultViewer : public wxDialog {
public:
    MathResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& latex,
                     const std::wstring& mathML, int pointSize, const std::wstring& faceName);

    wxNotebook* notebook() const { return notebook_; }

private:
    wxNotebook* notebook_;
};

} // namespace quillane
