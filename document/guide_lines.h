// The four guide lines of a handwritten text line, estimated from its strokes:
// from bottom to top the descender line, the baseline, the midline and the
// ascender line, all of one slope. Plain logic for the guide-line viewer.
#pragma once

#include "document/float_geometry.h"
#include "document/stroke_list.h"

#include <array>
#include <vector>

namespace quillane {

// Line k is y = slope * x + positions[k] in page units (y grows downwards).
// All zero when no estimate could be made.
struct GuideLineEstimate {
    double slope = 0.0;
    std::array<double, 4> positions{};
    // How many refining rounds ran.
    int rounds = 0;
};

// Where the pen turns: tops where it starts moving down, bottoms where it
// starts moving up; a stroke's first point counts by its first direction and
// its last point by its last one.
struct StrokeTurns {
    std::vector<Point> tops;
    std::vector<Point> bottoms;
};

// The turns as the viewer marks them: a turn after a run of equal y lies in
// the middle of the run, and a stroke whose y never changes gives the middle
// of its ends to both lists.
StrokeTurns displayedTurns(const StrokeList& strokes);

// The turns the estimation uses: y compared in whole units, strokes of two
// points or more, no run middle; the first point of the first stroke with a
// point when no stroke turns.
StrokeTurns estimationTurns(const StrokeList& strokes);

// Starts from the lines' usual places about the turns' mean height and
// spread, then refines them over at most 20 rounds in which each turn joins
// the likelier of its two lines when it lies close enough to it.
GuideLineEstimate estimateGuideLines(const StrokeList& strokes);

// Turns the strokes, the turns and the estimate about the origin so that
// the lines become horizontal; the slope becomes 0.
void horizontalize(StrokeList& strokes, StrokeTurns& turns, GuideLineEstimate& estimate);

} // namespace quillane
