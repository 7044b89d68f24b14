// The text of the current ink file, read-only; the close box or Escape ends
// it.
#pragma once

#include <wx/dialog.h>

#include <string>

namespace quillane {

class SourceViewer : public wxDialog {
public:
    // A file that cannot be read leaves the text empty.
    SourceViewer(wxWindow* parent, const std::wstring& path);
};

} // namespace quillane
