#include "canvas_handles.h"

#include "canvas_edits.h"
#include "canvas_tools.h"

#include <algorithm>
#include <cmath>

namespace qz {

std::optional<HandleScale> handleScale(int cursor, const BoundingBox& box, double dx, double dy)
{
    if (box.isEmpty())
        return std::nullopt;
    const double w = box.xMax - box.xMin;
    const double h = box.yMax - box.yMin;
    const bool needsW = cursor == kCursorLeftEdge || cursor == kCursorRightEdge || cursor >= kCursorTopLeft;
    const bool needsH = cursor == kCursorTopEdge || cursor == kCursorBottomEdge || cursor >= kCursorTopLeft;
    if ((needsW && w == 0) || (needsH && h == 0))
        return std::nullopt;
    // Factors of the handle's vertical and horizontal side.
    const double top = (h - dy) / h, bottom = (h + dy) / h;
    const double left = (w - dx) / w, right = (w + dx) / w;
    switch (cursor) {
    case kCursorTopEdge: return HandleScale{0, box.yMax, 1, top};
    case kCursorBottomEdge: return HandleScale{0, box.yMin, 1, bottom};
    case kCursorLeftEdge: return HandleScale{box.xMax, 0, left, 1};
    case kCursorRightEdge: return HandleScale{box.xMin, 0, right, 1};
    case kCursorTopLeft: {
        const double k = std::max(top, left);
        return HandleScale{box.xMax, box.yMax, k, k};
    }
    case kCursorTopRight: {
        const double k = std::max(right, top);
        return HandleScale{box.xMin, box.yMax, k, k};
    }
    case kCursorBottomLeft: {
        const double k = std::max(bottom, left);
        return HandleScale{box.xMax, box.yMin, k, k};
    }
    case kCursorBottomRight: {
        const double k = std::max(right, bottom);
        return HandleScale{box.xMin, box.yMin, k, k};
    }
    default: return std::nullopt;
    }
}

bool scaleSelected(Ink& ink, CanvasSelection& selection, const HandleScale& s)
{
    if (s.sx == 0 || s.sy == 0)
        return false;
    for (int i = 0; i < ink.strokeCount(); ++i)
        if (selection.isSelected(i))
            ink[i].scale(s.ax, s.ay, s.sx, s.sy);
    if (s.sx < 0 || s.sy < 0)
        rebuildSelection(ink, selection);
    else
        selection.box.scale(s.ax, s.ay, s.sx, s.sy);
    return true;
}

double rotationAngle(const MmPoint& centre, const MmPoint& from, const MmPoint& to)
{
    return std::atan2(to.y - centre.y, to.x - centre.x) - std::atan2(from.y - centre.y, from.x - centre.x);
}

bool rotateSelected(Ink& ink, CanvasSelection& selection, const MmPoint& from, const MmPoint& to)
{
    const BoundingBox& box = selection.box;
    if (box.isEmpty() || (from.x == to.x && from.y == to.y))
        return false;
    const double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
    for (int i = 0; i < ink.strokeCount(); ++i)
        if (selection.isSelected(i))
            ink[i].rotateTowards(cx, cy, from.x, from.y, to.x, to.y);
    rebuildSelection(ink, selection);
    return true;
}

AffineMap dragPreview(int cursor, const BoundingBox& box, const MmPoint& down, const MmPoint& last)
{
    AffineMap t;
    if (box.isEmpty() || !(box.xMax - box.xMin > 0) || !(box.yMax - box.yMin > 0))
        return t;
    if (cursor == kCursorRotate) {
        const double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
        const double angle = rotationAngle({cx, cy}, down, last);
        const double c = std::cos(angle), s = std::sin(angle);
        return {c, c, -s, s, (1 - c) * cx + s * cy, (1 - c) * cy - s * cx};
    }
    if (const auto scale = handleScale(cursor, box, last.x - down.x, last.y - down.y))
        return {scale->sx, scale->sy, 0, 0, (1 - scale->sx) * scale->ax, (1 - scale->sy) * scale->ay};
    return t;
}

} // namespace qz
