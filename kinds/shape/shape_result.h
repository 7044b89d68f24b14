// The result of one field of the kind "Shape": the field's ink, the
// recognized segments read from the engine, and a reference of its own to
// the engine's shape document, which the analyzer's views still read.
#pragma once

#include "kinds/shape/shape_document.h"
#include "recognition/engine_object_ref.h"
#include "recognition/recognizer.h"

#include <memory>
#include <vector>

namespace quillane {

class ShapeRecognitionResult : public RecognitionResult {
public:
    // Named "Field" with an empty label; copies the ink and the segments
    // and acquires its own reference to the document.
    ShapeRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& document,
                           std::vector<ShapeSegment> segments);
    ~ShapeRecognitionResult() override;

    // In the box of the ink the segments cover, bounds included; never for
    // a result without segments.
    bool containsPoint(const Point& point) const override;
    bool isEmpty() const override { return document_.object() == nullptr; }

    const EngineObjectRef& document() const { return document_; }
    const std::vector<ShapeSegment>& segments() const { return *segments_; }
    // The same segments, for a view that outlives the result (a tree whose
    // items are opened later).
    const std::shared_ptr<const std::vector<ShapeSegment>>& sharedSegments() const { return segments_; }

    // The box of the ranges' ink in the result's first ink group; unset
    // (width and height -1) when no range names a stroke of it.
    FloatBox inkRangesBoundingBox(const std::vector<ShapeInkRange>& ranges) const;

private:
    EngineObjectRef document_;
    std::shared_ptr<const std::vector<ShapeSegment>> segments_;
};

// Whole point indices of a range: the floor of its first point and the
// ceiling of its last.
StrokeRange wholePoints(const ShapeInkRange& range);

} // namespace quillane
