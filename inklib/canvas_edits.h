// What the canvas does to its page's ink and selection: building the
// selection, deleting, restyling, the clipboard bytes, moving and space
// insertion. Positions are millimetres unless a mapping is given.
//
// Selection bits may outlive the strokes they name (the caller can shrink the
// page through the ink functions): bits at or beyond the stroke count are
// ignored everywhere here.
#pragma once

#include "byte_io.h"
#include "canvas_lasso.h"
#include "canvas_selection.h"
#include "ink_model.h"

#include <cstdint>

namespace qz {

// Every stroke not yet selected joins the selection.
void selectAll(const Ink& ink, CanvasSelection& selection);
// Exactly the strokes that were not selected.
void invertSelection(const Ink& ink, CanvasSelection& selection);
// Clears, then selects strokes first..last that exist; negative indices are
// skipped.
void selectRange(const Ink& ink, CanvasSelection& selection, int first, int last);
// The stroke strictly closer than maxDistance to (x, y), when there is one.
void selectNearest(const Ink& ink, CanvasSelection& selection, double x, double y, double maxDistance);
// Strokes whose box lies wholly inside the band (edges inside).
void selectInBand(const Ink& ink, CanvasSelection& selection, const BoundingBox& band);
// Strokes more than half of whose points the lasso contains.
void selectInLasso(const Ink& ink, CanvasSelection& selection, const CanvasLasso& lasso);
// The same strokes again, with the box made from their present boxes.
void rebuildSelection(const Ink& ink, CanvasSelection& selection);

// Removes the selected strokes and clears the selection; true when a stroke
// was removed.
bool deleteSelected(Ink& ink, CanvasSelection& selection);

// Pen strokes are the opaque ones (alpha above 240), highlighter strokes the
// rest. Restyles the selected strokes of one kind; true when one changed.
bool isPenStroke(const InkStroke& stroke);
CanvasColour colourOf(const InkStroke& stroke);
void setColour(InkStroke& stroke, const CanvasColour& colour);
bool recolourSelected(Ink& ink, const CanvasSelection& selection, bool penStrokes, const CanvasColour& colour);
bool setSelectedThickness(Ink& ink, const CanvasSelection& selection, bool penStrokes, int16_t thickness);

// Copies of the selected strokes, in page order, as one binary ink record
// with bit-packed strokes; an empty selection leaves the clipboard empty.
void copySelected(const Ink& ink, const CanvasSelection& selection, ByteWriter& clipboard);
// Reads pasted bytes: accepted only when they are exactly one ink record
// holding at least one stroke.
bool readPastedInk(const uint8_t* data, int length, Ink& pasted);

// Translates the selected strokes and the box; true when d is not zero.
bool moveSelected(Ink& ink, CanvasSelection& selection, double dx, double dy);
// Moves by (0, dy) every stroke whose vertical middle lies in pixels strictly
// below the row; true when dy is not zero.
bool insertSpace(Ink& ink, const CanvasMapping& mapping, int row, double dy);

} // namespace qz
