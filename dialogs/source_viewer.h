// The text of the current ink file, read-only, up to a size that the text
// control shows at once; the close box or Escape ends it.
#pragma once

#include <wx/dialog.h>

#include <cstddef>
#include <string>

namespace quillane {

class SourceViewer : public wxDialog {
public:
    // A file that cannot be read leaves the text empty.
    SourceViewer(wxWindow* parent, const std::wstring& path);

    // Beyond these bytes a line says that the rest is not shown.
    static constexpr std::size_t shownBytes = 512 * 1024;
};

} // namespace quillane
