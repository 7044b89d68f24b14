/*
 * Fills in the open ends of ink ranges and wraps segments, candidates and primitives, each held by
 * shared pointer, in engine objects.
 */
#include "engine/kinds/shape/shape_segment.h"

#include "engine/core/engine.h"

namespace qzengine {

namespace {

void resolve(qzInkRangeF& range, std::span<const size_t> pointCounts)
{
    // Other values stay as they are, so resolving a segment twice changes nothing.
    if (range.lastPoint != -1.0f)
        return;
    // A stroke outside pointCounts is treated as having no points and ends at 0; one with 12
    // points ends at 11.
    const bool known = range.stroke >= 0 && static_cast<size_t>(range.stroke) < pointCounts.size();
    const size_t count = known ? pointCounts[static_cast<size_t>(range.stroke)] : 0;
    range.lastPoint = count > 0 ? static_cast<float>(count - 1) : 0.0f;
}

} // namespace

void resolveLastPoints(ShapeSegment& segment, std::span<const size_t> pointCounts)
{
    for (qzInkRangeF& range : segment.ranges)
        resolve(range, pointCounts);
    for (ShapeCandidate& candidate : segment.candidates)
        for (qzInkRangeF& range : candidate.erased)
            resolve(range, pointCounts);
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
