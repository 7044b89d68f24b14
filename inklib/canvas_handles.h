// Dragging the handles of the selection frame: the scaling each handle
// applies, the rotation about the box centre, and the transform that
// previews either while the drag goes on.
#pragma once

#include "canvas_selection.h"
#include "ink_model.h"

#include <optional>

namespace qz {

// Scale by (sx, sy) about the anchor (ax, ay), millimetres.
struct HandleScale {
    double ax = 0;
    double ay = 0;
    double sx = 1;
    double sy = 1;
};

// The scaling of the handle behind cursor (7 to 14) dragged by (dx, dy)
// millimetres; none for other cursors, an empty box, or when the extent the
// handle works on is 0. Corners keep the proportions with the larger factor.
std::optional<HandleScale> handleScale(int cursor, const BoundingBox& box, double dx, double dy);

// Scales the selected strokes; true when they changed (no factor is 0).
// A negative factor mirrors them: the box is then made anew from the
// strokes, so that it stays ordered and the strokes stay visible.
bool scaleSelected(Ink& ink, CanvasSelection& selection, const HandleScale& scale);

// The angle that turns `from` into `to` about the centre.
double rotationAngle(const MmPoint& centre, const MmPoint& from, const MmPoint& to);

// Turns the selected strokes about the centre of the box so that `from`
// goes towards `to`, and makes the box anew; true when they turned.
bool rotateSelected(Ink& ink, CanvasSelection& selection, const MmPoint& from, const MmPoint& to);

// What releasing the handle behind cursor now would do to the frame and the
// selected strokes, as a map of page points: the scaling of cursors 7 to 14
// or the rotation of cursor 15 from `down` to `last`; the identity for
// anything else, and for a box without width or height.
AffineMap dragPreview(int cursor, const BoundingBox& box, const MmPoint& down, const MmPoint& last);

} // namespace qz
