// The result of one ink search field: the field's ink and the engine's find
// result, from which the result tree reads the occurrences, with the time the
// indexing and the search took.
#pragma once

#include "recognition/engine_object_ref.h"
#include "recognition/recognizer.h"

#include <string>
#include <vector>

namespace quillane {

class InkSearchRecognitionResult : public RecognitionResult {
public:
    // Takes its own reference to the find result, if any; its label is
    // "InkSearch".
    InkSearchRecognitionResult(std::vector<StrokeList> ink, const EngineObjectRef& findResult, std::wstring name);

    // In the box of all strokes of the ink, bounds included.
    bool containsPoint(const Point& point) const override;
    // Whether the result holds no find result.
    bool isEmpty() const override;

    // A new reference to the find result (none when there is none).
    EngineObjectRef engineResult() const;

    // Seconds, -1 until set.
    double indexTime() const { return indexTime_; }
    void setIndexTime(double seconds) { indexTime_ = seconds; }
    double searchTime() const { return searchTime_; }
    void setSearchTime(double seconds) { searchTime_ = seconds; }

private:
    EngineObjectRef resultObject_;
    double indexTime_ = -1.0;
    double searchTime_ = -1.0;
};

} // namespace quillane
