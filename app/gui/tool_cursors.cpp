/*
 * Builds the page view's cursors once, in the constructor, and hands them out by reference.
 * Pictures go from XPM to bitmap to image to cursor, because the image is the stage that can carry
 * a hot spot.
 */
#include "app/gui/tool_cursors.h"

#include "dialogs/common/picture_data.h"

#include <wx/bitmap.h>
#include <wx/image.h>

namespace quillane {

namespace {

wxCursor cursorWithoutHotSpot(const char* const* xpm)
{
    return wxCursor(wxBitmap(xpm).ConvertToImage());
}

} // namespace

wxCursor makeCursor(const char* const* xpm, int hotSpotX, int hotSpotY)
{
    wxImage image = wxBitmap(xpm).ConvertToImage();
    // The hot spot travels as two image options that wxCursor reads while it is built, so both
    // must be set before the cursor is made.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotSpotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotSpotY);
    return wxCursor(image);
}

ToolCursors::ToolCursors()
{
    using namespace pictures;
    const auto set = [this](ToolCursor which, wxCursor cursor) { cursors_[static_cast<int>(which)] = cursor; };
    set(ToolCursor::OpenHand, cursorWithoutHotSpot(openHandPicture));
    set(ToolCursor::ClosedHand, cursorWithoutHotSpot(closedHandPicture));
    set(ToolCursor::ZoomIn, cursorWithoutHotSpot(zoomInPicture));
    set(ToolCursor::ZoomOut, cursorWithoutHotSpot(zoomOutPicture));
    set(ToolCursor::Cross, wxCursor(wxCURSOR_CROSS));
    set(ToolCursor::Hand, wxCursor(wxCURSOR_HAND));
    set(ToolCursor::NoEntry, wxCursor(wxCURSOR_NO_ENTRY));
    set(ToolCursor::Pencil, makeCursor(pencilCursorPicture, 8, 23));
    set(ToolCursor::Eraser, makeCursor(eraserCursorPicture, 9, 22));
    set(ToolCursor::VerticalSpace, makeCursor(verticalSpaceCursorPicture, 15, 22));
    set(ToolCursor::WordSpace, makeCursor(wordSpaceCursorPicture, 22, 15));
    set(ToolCursor::Crosshair, makeCursor(crosshairCursorPicture, 15, 15));
}

const wxCursor& ToolCursors::operator[](ToolCursor cursor) const
{
    // Tested before the array is indexed, since the constructor stores no cursor for the arrow.
    // The index below is not range-checked.
    if (cursor == ToolCursor::Arrow)
        return *wxSTANDARD_CURSOR;
    return cursors_[static_cast<int>(cursor)];
}

} // namespace quillane
