// Dialog sizes are given for the platform the program was designed on; the
// controls here are often taller.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace quillane {

// Gives the window the size, grown where its sizer's content needs more room,
// and lays it out.
void fitAround(wxWindow& window, const wxSize& size);

} // namespace quillane
