// What the eraser takes from a page's strokes: the strokes it touches and,
// for each, the pieces of it that survive.
#pragma once

#include "document/stroke_list.h"

#include <vector>

namespace quillane {

struct InkErasure {
    SelectionBits marks;                // one bit per stroke of the page
    std::vector<Stroke> touchedStrokes;  // copies, in stroke order
    std::vector<StrokeList> pieces;      // per touched stroke, possibly none

    bool empty() const { return touchedStrokes.empty(); }
};

// The eraser path (page coordinates) with the radius around it. A dot is
// erased when strictly closer than the radius, a segment when no farther; a
// stroke none of whose points lies within twice the radius of the path's box
// is left alone. Strokes without points are never touched.
InkErasure eraseAlongPath(const StrokeList& strokes, const Stroke& path, float radius);

} // namespace quillane
