// The batch format conversion page of the conversion dialog's notebook.
#pragma once

#include <wx/panel.h>

namespace quillane {

// Still empty: the conversion itself comes with its own piece of work.
class FormatConversionPage : public wxPanel {
public:
    explicit FormatConversionPage(wxWindow* parent);
};

} // namespace quillane
