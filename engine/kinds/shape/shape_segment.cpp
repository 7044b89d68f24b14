#include "engine/kinds/shape/shape_segment.h"

#include "engine/core/answer_reading.h"
#include "engine/core/engine.h"

namespace qzengine {

void resolveLastPoints(ShapeSegment& segment, std::span<const int32_t> pointCounts)
{
    segment.ranges = resolvedInkRanges(std::move(segment.ranges), pointCounts);
    for (ShapeCandidate& candidate : segment.candidates)
        candidate.erased = resolvedInkRanges(std::move(candidate.erased), pointCounts);
}

Ref<Object> makeShapeSegment(Engine& engine, std::shared_ptr<const ShapeSegment> segment)
{
    return engine.make<ShapeSegmentObject>(std::move(segment));
}

ShapeSegmentObject::ShapeSegmentObject(std::shared_ptr<const ShapeSegment> segment)
    : Object(QZ_T_SHAPE_SEGMENT), segment_(std::move(segment))
{
}

ShapeCandidateObject::ShapeCandidateObject(std::shared_ptr<const ShapeCandidate> candidate)
    : Object(candidate->type), candidate_(std::move(candidate))
{
}

ShapePrimitiveObject::ShapePrimitiveObject(std::shared_ptr<const ShapePrimitive> primitive)
    : Object(primitive->type), primitive_(std::move(primitive))
{
}

} // namespace qzengine
