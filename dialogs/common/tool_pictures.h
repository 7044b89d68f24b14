// The 16 x 16 pictures of the tool bar and the program's icon.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace quillane {

// The picture of the tool of a command id; an empty bitmap for an id without
// tool.
wxBitmap toolPicture(int id);

wxIcon programIcon();

} // namespace quillane
