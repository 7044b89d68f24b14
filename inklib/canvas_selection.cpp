/*
 * Records which strokes are selected and grows one box around them, then tells which part of the
 * drawn frame lies under a pixel. Selecting sets the stroke's bit and widens the box; emptiness
 * and hit testing read the box alone, while counting and membership read the bits. Clearing resets
 * both together.
 */
#include "canvas_selection.h"

#include <algorithm>
#include <cstdlib>

namespace qz {

void CanvasSelection::select(int index, const BoundingBox& strokeBox)
{
    if (index < 0)
        return;
    // Grows just far enough: index 5 on an empty list gives six bits, the first five false.
    if (static_cast<size_t>(index) >= strokes.size())
        strokes.resize(static_cast<size_t>(index) + 1, false);
    strokes[static_cast<size_t>(index)] = true;
    box.add(strokeBox);
}

void CanvasSelection::clear()
{
    strokes.clear();
    box.clear();
}

bool CanvasSelection::isSelected(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < strokes.size() && strokes[static_cast<size_t>(index)];
}

int CanvasSelection::count() const { return static_cast<int>(std::count(strokes.begin(), strokes.end(), true)); }

FrameZone CanvasSelection::hitTest(const CanvasMapping& m, int px, int py) const
{
    if (isEmpty())
        return kZoneOutside;
    const PixelFrame f = PixelFrame::of(box, m);
    const int64_t size = handleSize;
    const int64_t cx = (f.left + f.right) / 2;
    const int64_t cy = (f.top + f.bottom) / 2;
    const auto near = [&](int64_t x, int64_t y) { return std::abs(px - x) <= size && std::abs(py - y) <= size; };
    // First match wins: corners before edge middles, so that a frame narrower
    // than two handles still offers its corners.
    if (near(f.left, f.top))
        return kZoneTopLeft;
    if (near(f.right, f.top))
        return kZoneTopRight;
    if (near(f.left, f.bottom))
        return kZoneBottomLeft;
    if (near(f.right, f.bottom))
        return kZoneBottomRight;
    if (near(cx, f.top))
        return kZoneTopEdge;
    if (near(cx, f.bottom))
        return kZoneBottomEdge;
    if (near(f.left, cy))
        return kZoneLeftEdge;
    if (near(f.right, cy))
        return kZoneRightEdge;
    // The rotation handle is centred six handle sizes above the top edge, 18 pixels at the default
    // size of 3, so it lies outside the frame.
    if (near(cx, f.top - 6 * size))
        return kZoneRotate;
    if (f.left <= px && px <= f.right && f.top <= py && py <= f.bottom)
        return kZoneInside;
    return kZoneOutside;
}

} // namespace qz
