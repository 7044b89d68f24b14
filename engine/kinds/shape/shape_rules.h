// The engine's own shape recognition, by the geometry of each stroke, and the
// beautifier's tidying; deterministic. The analyzer classifies its shape
// strokes with StrokeRecognition too.
//
// One segment per stroke, covering the whole stroke, candidates in order:
//  - a scratch-out (4013) first when the stroke is a zig-zag whose box
//    overlaps boxes of earlier strokes, with one erased range per such stroke
//    (the latest kMaxErasedStrokes of them), unless scratch-out detection is off;
//  - the shape (4012): closed: one arc round the box, "circle" when its radii
//    are within 0.8 of each other, else "ellipse"; straight: one line from the
//    first point to the last, "line", or "arrow" when a piece of the last 20 %
//    of the path turns back by more than 120 degrees from the direction of
//    the first 80 % (a decorated line to the tip, an arrow head at its second
//    end); otherwise "polyline", two lines through the point furthest from
//    the chord. A rule whose model is set to 0 gives way to the next one;
//    "polyline" always applies;
//  - a reject (4015) last, unless reject detection is off.
// The shape scores 0.9; the segment selects its first candidate.
#pragma once

#include "engine/kinds/shape/shape_segment.h"
#include "engine/kinds/shape/stroke_geometry.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qzengine {

// A scratch-out over more strokes than this erases the latest of them only,
// so that a page of zig-zags cannot make the ranges grow with its square.
constexpr size_t kMaxErasedStrokes = 256;

struct ShapeRules {
    float rejectSensitivity = 0.5f;     // 0: no reject candidate
    float scratchOutSensitivity = 0.5f; // 0: no scratch-out detection
    // Labels of the models whose sensitivity is 0.
    std::vector<std::string> disabledModels;

    bool produces(std::string_view label) const;
};

// The strokes of one input, measured once; segment(i) classifies stroke i,
// with the strokes before it counting for scratch-outs.
class StrokeRecognition {
public:
    StrokeRecognition(std::span<const ShapeStroke> strokes, ShapeRules rules);
    ShapeSegment segment(size_t index) const;

private:
    std::vector<qzInkRangeF> overlapped(size_t index) const;
    ShapeCandidate shape(const ShapeStroke& stroke, const StrokeGeometry& geometry) const;

    std::span<const ShapeStroke> strokes_;
    ShapeRules rules_;
    std::vector<StrokeBox> boxes_;
};

// The segment with each shape that is one line within 5 degrees of
// horizontal or vertical laid onto that axis about its middle; none when
// nothing moves.
std::optional<ShapeSegment> alignedSegment(const ShapeSegment& segment);

} // namespace qzengine
