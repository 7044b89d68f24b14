// The scripted answer of a shape resource, parsed once when the resource is
// loaded; a recognizer with such a resource attached returns exactly these
// segments. The analyzer's scripted shapes are segments of the same form.
//
//   "answer": {"kind": "shape", "segments": [SEGMENT, ...]}
//   SEGMENT   = {"ranges": [[stroke, firstPoint, lastPoint], ...],   at least one; lastPoint -1: the stroke's last
//                "selected": 0,                                      >= 0, default 0
//                "candidates": [CANDIDATE, ...]}                     at least one
//   CANDIDATE = {"type": 4012, "label": "line", "score": 0.9, "nscore": 0.9, "primitives": [PRIMITIVE, ...]}
//             | {"type": 4013, "erased": [[stroke, firstPoint, lastPoint], ...]}   at least one range
//             | {"type": 4014} | {"type": 4015}
//   PRIMITIVE = {"line": [x1, y1, x2, y2]}
//             | {"dline": [x1, y1, x2, y2], "decorations": [first, second], "angles": [first, second]}
//             | {"arc": [cx, cy, minRadius, maxRadius, orientation, startAngle, sweepAngle]}
//             | {"darc": [cx, cy, minRadius, maxRadius, orientation, startAngle, sweepAngle],
//                "decorations": [first, last], "angles": [first, last]}
// A 4012 without "label" has none; "score" defaults to 0.9 for a segment's
// first 4012 and 0.5 for the others, "nscore" to the score; decorations and
// angles default to 0. Numbers must fit a float (strokes and decorations a
// 32-bit integer); members a part does not list are refused. Strokes and
// points are otherwise passed through as written, even where the input has
// no such stroke.
#pragma once

#include "engine/core/registry.h"
#include "engine/kinds/shape/shape_segment.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace qzengine {

class ShapeAnswer : public Answer {
public:
    std::vector<ShapeSegment> segments;
};

// Throws EngineError(INVALID_CONFIGURATION) for anything the form above refuses.
std::shared_ptr<const Answer> parseShapeAnswer(const nlohmann::json& answer);
ShapeSegment parseShapeSegment(const nlohmann::json& segment);

} // namespace qzengine
