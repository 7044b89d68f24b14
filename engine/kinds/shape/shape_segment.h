// What a recognized shape document holds, as values and as the objects that
// hand them out: a segment of ink (QZ_T_SHAPE_SEGMENT, 4108) with its
// candidates (4012-4015), a recognized shape's label (QZ_T_SHAPE_LABEL, 4100)
// and primitives (4006-4009). The analyzer hands out the same segments for the
// shapes it finds: it includes this header and makes them with
// makeShapeSegment.
//
// The values never change once made; an object shares the value it hands out,
// so whatever it handed out stays valid and unchanged after its producer is
// released or runs again.
#pragma once

#include "engine/core/object.h"
#include "engine/include/qz_engine_shape.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qzengine {

struct ShapePrimitive {
    qzTypeId type = QZ_T_SHAPE_LINE; // 4006-4009
    // Lines: x1, y1, x2, y2. Arcs: cx, cy, minRadius, maxRadius,
    // orientation, startAngle, sweepAngle.
    std::array<float, 7> values{};
    // Decorated kinds only: the two ends' decorations and tangent angles.
    std::array<int32_t, 2> decorations{};
    std::array<float, 2> angles{};
};

struct ShapeCandidate {
    qzTypeId type = QZ_T_SHAPE_RECOGNIZED; // 4012-4015
    // Recognized shapes: no label makes 4109/0 answer none.
    std::optional<std::string> label;
    float score = 0;
    float normalizedScore = 0;
    std::vector<ShapePrimitive> primitives;
    // Scratch-outs: the ink they erase, at least one range.
    std::vector<qzInkRangeF> erased;
};

struct ShapeSegment {
    std::vector<qzInkRangeF> ranges;        // at least one
    std::vector<ShapeCandidate> candidates; // at least one
    int32_t selected = 0;
};

// A range's last point of -1 stands for the last point of its stroke: 0 for a
// stroke the input does not have. pointCounts[s] is stroke s's point count.
void resolveLastPoints(ShapeSegment& segment, std::span<const size_t> pointCounts);

// The object of a segment, with one reference for whoever holds it.
Ref<Object> makeShapeSegment(Engine& engine, std::shared_ptr<const ShapeSegment> segment);

// What 4100 reads a label from: a candidate's label or a shape model.
class ShapeLabelled {
public:
    virtual ~ShapeLabelled() = default;
    virtual std::string_view labelText() const = 0;
};

class ShapeSegmentObject : public Object {
public:
    explicit ShapeSegmentObject(std::shared_ptr<const ShapeSegment> segment);
    const std::shared_ptr<const ShapeSegment>& segment() const { return segment_; }

private:
    std::shared_ptr<const ShapeSegment> segment_;
};

// Of the candidate's own type, 4012-4015.
class ShapeCandidateObject : public Object {
public:
    explicit ShapeCandidateObject(std::shared_ptr<const ShapeCandidate> candidate);
    const std::shared_ptr<const ShapeCandidate>& candidate() const { return candidate_; }

private:
    std::shared_ptr<const ShapeCandidate> candidate_;
};

// Of the primitive's own type, 4006-4009.
class ShapePrimitiveObject : public Object {
public:
    explicit ShapePrimitiveObject(std::shared_ptr<const ShapePrimitive> primitive);
    const ShapePrimitive& primitive() const { return *primitive_; }

private:
    std::shared_ptr<const ShapePrimitive> primitive_;
};

class ShapeLabel : public Object, public ShapeLabelled {
public:
    explicit ShapeLabel(std::string label) : Object(QZ_T_SHAPE_LABEL), label_(std::move(label)) {}
    std::string_view labelText() const override { return label_; }

private:
    std::string label_;
};

} // namespace qzengine
