/*
 * Turns the drag of a frame handle into a change of the selected strokes, or into a map that shows
 * the change beforehand. handleScale derives factors and a fixed anchor from cursor, box and
 * distance; scaleSelected applies them to the ink, and dragPreview expresses the same factors as
 * an AffineMap. Rotation is split likewise between rotateSelected and dragPreview, both turning
 * about the box centre. Preview and result agree only if both are given the same box and drag
 * points.
 */
#include "canvas_handles.h"

#include "canvas_edits.h"
#include "canvas_tools.h"

#include <algorithm>
#include <cmath>

namespace qz {

std::optional<HandleScale> handleScale(int cursor, const BoundingBox& box, double dx, double dy)
{
    if (box.isEmpty() || cursor < kCursorTopEdge || cursor > kCursorBottomRight)
        return std::nullopt;
    // Relies on the corner cursors being numbered after the edge cursors.
    const bool corner = cursor >= kCursorTopLeft;
    const bool top = cursor == kCursorTopEdge || cursor == kCursorTopLeft || cursor == kCursorTopRight;
    const bool bottom = cursor == kCursorBottomEdge || cursor == kCursorBottomLeft || cursor == kCursorBottomRight;
    const bool left = cursor == kCursorLeftEdge || cursor == kCursorTopLeft || cursor == kCursorBottomLeft;
    const bool right = cursor == kCursorRightEdge || cursor == kCursorTopRight || cursor == kCursorBottomRight;
    const double w = box.xMax - box.xMin;
    const double h = box.yMax - box.yMin;
    // Only the extents the handle divides by matter: a box without height can still be widened by
    // its left or right edge.
    if (((left || right) && w == 0) || ((top || bottom) && h == 0))
        return std::nullopt;
    // The side opposite the dragged one stays where it is.
    HandleScale s;
    if (left || right) {
        // With w 10 and dx 2 the right edge gives 1.2 and the left edge 0.8. Dragging the right
        // edge by -12 passes the anchor and gives -0.2, a mirror image.
        s.sx = left ? (w - dx) / w : (w + dx) / w;
        s.ax = left ? box.xMax : box.xMin;
    }
    if (top || bottom) {
        s.sy = top ? (h - dy) / h : (h + dy) / h;
        s.ay = top ? box.yMax : box.yMin;
    }
    // Factors 1.2 and 0.9 both become 1.2. A corner mirrors only when both factors are negative,
    // since otherwise the larger one is not.
    if (corner)
        s.sx = s.sy = std::max(s.sx, s.sy);
    return s;
}

bool scaleSelected(Ink& ink, CanvasSelection& selection, const HandleScale& s)
{
    // A factor of 0, from a handle dropped exactly on its anchor, would flatten the strokes beyond
    // recovery.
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
    // The result is not brought into one turn: from 170 to -170 degrees gives -340, which sine and
    // cosine treat the same as 20.
    return std::atan2(to.y - centre.y, to.x - centre.x) - std::atan2(from.y - centre.y, from.x - centre.x);
}

bool rotateSelected(Ink& ink, CanvasSelection& selection, const MmPoint& from, const MmPoint& to)
{
    const BoundingBox& box = selection.box;
    if (box.isEmpty() || (from.x == to.x && from.y == to.y))
        return false;
    // The centre is taken before the strokes turn, because box refers to the selection's own box,
    // which rebuildSelection replaces.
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
        // The translation keeps the centre fixed. A quarter turn about (10, 5) has e = 15 and f =
        // -5, so (10, 5) maps to (-5 + 15, 10 - 5), itself again.
        return {c, c, -s, s, (1 - c) * cx + s * cy, (1 - c) * cy - s * cx};
    }
    // The translation holds the anchor: sx 1.2 and ax 10 give e = -2, and 1.2 * 10 - 2 is 10.
    if (const auto scale = handleScale(cursor, box, last.x - down.x, last.y - down.y))
        return {scale->sx, scale->sy, 0, 0, (1 - scale->sx) * scale->ax, (1 - scale->sy) * scale->ay};
    return t;
}

} // namespace qz
