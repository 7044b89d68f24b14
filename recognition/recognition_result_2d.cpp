/*
 * Holds a two-dimensional result's share of the engine object, hit-tests its ink and cleans up its
 * image file. The constructor and engineResult both go through one helper, so what the result
 * keeps is separate from what callers are given.
 */
#include "recognition/recognition_result_2d.h"

#include "document/utf8_text.h"
#include "recognition/engine_calls.h"
#include "recognition/result_drawing.h"

#include <filesystem>
#include <system_error>

namespace quillane {

namespace {

// Raised by the constructor and not lowered by the destructor, so it counts results made, not
// results alive.
std::uint32_t twoDimensionalResults = 0;

EngineObjectRef acquired(const EngineObjectRef& ref)
{
    return acquireEngineObject(ref.sharedEngine(), ref.object());
}

} // namespace

RecognitionResult2D::RecognitionResult2D(std::vector<StrokeList> ink, const EngineObjectRef& engineResult,
                                         std::wstring name, std::wstring label,
                                         std::vector<CharacterBox> characterBoxes)
    : RecognitionResult(std::move(ink), std::move(name), std::move(label)),
      engineResult_(acquired(engineResult)),
      engineView_(engineResult.engine()),
      characterBoxes_(std::move(characterBoxes))
{
    ++twoDimensionalResults;
}

RecognitionResult2D::~RecognitionResult2D()
{
    if (imageFile_.empty())
        return;
    // With an error code, remove reports a failure instead of throwing it out of the destructor;
    // an image already gone is no error.
    std::error_code ignored;
    std::filesystem::remove(narrowToUtf8(imageFile_), ignored);
}

bool RecognitionResult2D::containsPoint(const Point& point) const
{
    return strokeListsBoundingBox(ink()).contains(point);
}

bool RecognitionResult2D::isEmpty() const
{
    return engineResult_.object() == nullptr;
}

EngineObjectRef RecognitionResult2D::engineResult() const
{
    return acquired(engineResult_);
}

std::uint32_t RecognitionResult2D::createdCount()
{
    return twoDimensionalResults;
}

} // namespace quillane
