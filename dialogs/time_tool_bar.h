// The four time-line buttons. The bar handles none of them: their command
// and update events go on to the window that holds it.
#pragma once

#include <wx/toolbar.h>

namespace quillane {

class TimeToolBar : public wxToolBar {
public:
    explicit TimeToolBar(wxWindow* parent);
};

} // namespace quillane
