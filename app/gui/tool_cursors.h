// The page view's tool cursors: four 16 x 16 pictures without a hot spot,
// three stock cursors and five 32 x 32 pictures with their hot spots.
#pragma once

#include "app/core/page_tools.h"

#include <wx/cursor.h>

#include <array>

namespace quillane {

// A cursor from an XPM picture with its hot spot.
wxCursor makeCursor(const char* const* xpm, int hotSpotX, int hotSpotY);

class ToolCursors {
public:
    ToolCursors();

    // The arrow is the toolkit's standard cursor.
    const wxCursor& operator[](ToolCursor cursor) const;

private:
    std::array<wxCursor, kToolCursorCount> cursors_;
};

} // namespace quillane
