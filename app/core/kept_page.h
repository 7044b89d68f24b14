// A painted page kept in a bitmap of the view's size: what a move of the view
// (its offsets alone) does to it, and the rows moved in place.
#pragma once

#include "document/float_geometry.h"
#include "document/view_transform.h"

namespace quillane {

// How the kept rows follow a change of the transform: moved down by dy (up
// when negative), with the rows the move uncovered to be painted again; or
// painted whole.
//
// Only moves up or down keep pixels. Cairo cuts the outline of a stroke that
// crosses the left or right edge of the surface, and the cut line steps
// through its pixels a little otherwise than the whole line, as far as the
// line reaches; a stroke crossing the top or bottom edge is only left out of
// the rows beyond it. So rows painted apart, over the full width, equal rows
// painted whole, and columns would not.
struct KeptPageMove {
    bool whole = true;
    int dy = 0;
    // Rows first to last - 1.
    int firstUncovered = 0;
    int lastUncovered = 0;
};

KeptPageMove keptPageMove(const ViewTransform& then, const ViewTransform& now, int width, int height);

// Moves rows of `rowBytes` bytes, `stride` apart, by dy within `height` rows;
// the rows they leave keep their old pixels.
void moveRows(unsigned char* data, int height, int stride, int rowBytes, int dy);

} // namespace quillane
