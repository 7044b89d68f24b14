// The result of the two-dimensional kinds (math, music): the engine's result
// object, through which the kinds' trees read the layout they recognized,
// and the boxes of the field's input characters.
#pragma once

#include "recognition/engine_object_ref.h"
#include "recognition/input_range.h"
#include "recognition/recognizer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillane {

class RecognitionResult2D : public RecognitionResult {
public:
    // Takes its own reference to the engine object, if any, and counts the
    // result.
    RecognitionResult2D(std::vector<StrokeList> ink, const EngineObjectRef& engineResult, std::wstring name,
                        std::wstring label, std::vector<CharacterBox> characterBoxes);
    // Deletes the result's image, if it has one.
    ~RecognitionResult2D() override;

    // In the box of all strokes of the ink, bounds included; never for an
    // ink without points.
    bool containsPoint(const Point& point) const override;
    // Whether the result holds no engine object.
    bool isEmpty() const override;

    // A new reference to the engine object (none when there is none).
    EngineObjectRef engineResult() const;
    // The engine through which the kinds reach the engine's internal view of
    // the result.
    qzEngine engineView() const { return engineView_; }
    const std::vector<CharacterBox>& characterBoxes() const { return characterBoxes_; }

    // How many two-dimensional results the process has made; the kinds
    // number their result images with it.
    static std::uint32_t createdCount();

    // The image the kind rendered of the result; empty when none was made.
    std::wstring getImageFile() const { return imageFile_; }

protected:
    void setImageFile(std::wstring file) { imageFile_ = std::move(file); }

private:
    std::wstring imageFile_;
    EngineObjectRef engineResult_;
    qzEngine engineView_ = nullptr;
    std::vector<CharacterBox> characterBoxes_;
};

} // namespace quillane
