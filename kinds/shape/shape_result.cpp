#include "kinds/shape/shape_result.h"

#include "recognition/engine_calls.h"

#include <cmath>

namespace quillane {

ShapeRecognitionResult::ShapeRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document,
                                               std::vector<ShapeSegment> segments)
    : RecognitionResult(std::move(ink), L"Field", std::wstring()),
      document_(acquireEngineObject(document.sharedEngine(), document.object())),
      segments_(std::move(segments))
{
}

ShapeRecognitionResult::~ShapeRecognitionResult() = default;

namespace {

// A point index from the engine's float, kept where an int can hold it.
int pointIndex(double position)
{
    if (!(position > -1e9))
        return -1000000000;
    return position < 1e9 ? static_cast<int>(position) : 1000000000;
}

} // namespace

StrokeRange wholePoints(const ShapeInkRange& range)
{
    return {range.stroke, pointIndex(std::floor(range.firstPoint)), range.stroke,
            pointIndex(std::ceil(range.lastPoint))};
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
    FloatBox box;
    for (const ShapeSegment& segment : segments_)
        uniteBoxes(box, inkRangesBoundingBox(segment.inkRanges));
    if (box.isUnset())
        return false;
    return box.x <= point.x && point.x <= box.x + box.width && box.y <= point.y && point.y <= box.y + box.height;
}

} // namespace quillane
