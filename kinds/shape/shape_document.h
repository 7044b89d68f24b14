// A recognized shape document read back into plain records: segments of
// ink, each with its candidates, each candidate with its geometric
// primitives or the ink it erases. The result tree, the page drawing and
// the analyzer kind use the records without further engine calls.
#pragma once

#include "recognition/engine_library.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillane {

// Points are fractional; whole indices take the floor of the first and the
// ceiling of the last.
struct ShapeInkRange {
    std::int32_t stroke = 0;  // in the order the strokes were sent
    float firstPoint = 0.0f;
    float lastPoint = 0.0f;

    bool operator==(const ShapeInkRange&) const = default;
};

// Angles in radians; values a kind does not use stay zero.
struct ShapePrimitive {
    static constexpr std::int32_t line = 0;
    static constexpr std::int32_t arc = 1;
    static constexpr std::int32_t decoratedLine = 2;
    static constexpr std::int32_t decoratedArc = 3;

    std::int32_t kind = line;
    // Lines x1, y1, x2, y2; arcs centre x, centre y, minimum radius, maximum
    // radius (along the orientation), orientation, start angle, sweep angle.
    float values[7] = {};
    // 1 is an arrow head at that end; other values are kept as read.
    std::int32_t decorations[2] = {};
    float tangentAngles[2] = {};
};

struct ShapeCandidate {
    std::vector<ShapePrimitive> primitives;
    std::vector<ShapeInkRange> erasedRanges;  // a scratch-out's only
    float score = -1.0f;
    float normalizedScore = -1.0f;
    std::string label;  // UTF-8
};

struct ShapeSegment {
    std::vector<ShapeCandidate> candidates;
    std::vector<ShapeInkRange> inkRanges;
    std::int32_t selectedCandidate = 0;
};

struct ShapeModelInfo {
    std::string label;  // UTF-8
    float detectionSensitivity = 0.5f;
    qzObject model = nullptr;  // borrowed from the shape recognizer
};

struct ShapeModelList {
    std::vector<ShapeModelInfo> models;
    float rejectSensitivity = 0.0f;
    float scratchOutSensitivity = 0.0f;
};

// Each appends or fills what it reads; an engine failure throws
// QuillaneException with the message of the failed step, and every object
// taken on the way is released.
void readShapeSegments(qzEngine engine, qzObject document, std::vector<ShapeSegment>& segments);
void getShapeDocument(qzEngine engine, qzObject segment, ShapeSegment& out);
void getShapeModels(qzEngine engine, qzObject recognizer, ShapeModelList& list);
// Empty when the candidate has no label or any step fails.
std::string getCandidateLabel(qzEngine engine, qzObject candidate);

} // namespace quillane
