/*
 * Keeps a field's ink together with a counted reference to the engine's find result, so the
 * occurrences can be read long after the recognizer has dropped its own objects.
 */
#include "kinds/inksearch/inksearch_result.h"

#include "recognition/engine_calls.h"
#include "recognition/result_drawing.h"

namespace quillane {

InkSearchRecognitionResult::InkSearchRecognitionResult(std::vector<StrokeList> ink,
                                                       const EngineObjectRef& findResult, std::wstring name)
    : RecognitionResult(std::move(ink), std::move(name), L"InkSearch"),
      resultObject_(acquireEngineObject(findResult.sharedEngine(), findResult.object()))
{
}

bool InkSearchRecognitionResult::containsPoint(const Point& point) const
{
    return strokeListsBoundingBox(ink()).contains(point);
}

bool InkSearchRecognitionResult::isEmpty() const
{
    return resultObject_.object() == nullptr;
}

// The caller gets a reference of its own, and letting it go leaves the one held here intact.
EngineObjectRef InkSearchRecognitionResult::engineResult() const
{
    return acquireEngineObject(resultObject_.sharedEngine(), resultObject_.object());
}

} // namespace quillane
