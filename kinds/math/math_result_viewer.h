// The viewer of a math result: a dialog with the result's LaTeX and MathML
// texts on two pages, read-only, in the result tree's font.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxNotebook;

namespace quillane {

class MathResultViewer : public wxDialog {
public:
    MathResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& latex,
                     const std::wstring& mathML, int pointSize, const std::wstring& faceName);

    wxNotebook* notebook() const { return notebook_; }

private:
    wxNotebook* notebook_;
};

} // namespace quillane
