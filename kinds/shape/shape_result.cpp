/*
 * Keeps a shape field's ink, segments and engine document together and answers hit tests from the
 * ink that the segments cover. Each ink range is widened to whole point indices, its stroke gives
 * a box, and the boxes are united into the one that a point is compared with.
 */
#include "kinds/shape/shape_result.h"

#include "document/number_text.h"
#include "recognition/engine_calls.h"

#include <cmath>

namespace quillane {

ShapeRecognitionResult::ShapeRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document,
                                               std::vector<ShapeSegment> segments)
    : RecognitionResult(std::move(ink), L"Field", std::wstring()),
      document_(acquireEngineObject(document.sharedEngine(), document.object())),
      segments_(std::make_shared<const std::vector<ShapeSegment>>(std::move(segments)))
{
}

ShapeRecognitionResult::~ShapeRecognitionResult() = default;

StrokeRange wholePoints(const ShapeInkRange& range)
{
    // Fractional ends widen outwards, so no partly covered piece is lost: 2.3 to 5.6 becomes
    // points 2 to 6.
    return {range.stroke, saturatingTruncate(std::floor(range.firstPoint)), range.stroke,
            saturatingTruncate(std::ceil(range.lastPoint))};
}

FloatBox ShapeRecognitionResult::inkRangesBoundingBox(const std::vector<ShapeInkRange>& ranges) const
{
    FloatBox box;
    if (ink().empty())
        return box;
    const StrokeList& strokes = ink().front();
    for (const ShapeInkRange& range : ranges) {
        // The engine's numbers are not trusted to name our strokes.
        if (range.stroke < 0 || static_cast<std::size_t>(range.stroke) >= strokes.size())
            continue;
        uniteBoxes(box, strokes.boundingBoxOfRange(wholePoints(range)));
    }
    return box;
}

bool ShapeRecognitionResult::containsPoint(const Point& point) const
{
    // One box serves all segments, so a point in the gap between two distant shapes also counts as
    // a hit.
    FloatBox box;
    for (const ShapeSegment& segment : *segments_)
        uniteBoxes(box, inkRangesBoundingBox(segment.inkRanges));
    if (box.isUnset())
        return false;
    return box.x <= point.x && point.x <= box.x + box.width && box.y <= point.y && point.y <= box.y + box.height;
}

} // namespace quillane
