// The settings of one field of a math script, as the script check reads them:
// the shared layout and resources, the last typed character and the two
// engine settings of the math kind.
#pragma once

#include "document/script_values.h"
#include "recognition/optional_property.h"
#include "recognition/recognition_field.h"

#include <cstdint>
#include <string>

namespace quillane {

class MathRecognitionField : public RecognitionField {
public:
    explicit MathRecognitionField(std::wstring name);

    // A resource and an active box or a stroke (see validateResourceAndLayout).
    bool validate() override;

    // "AddCharacter": a later line replaces the earlier character.
    bool setCharacter(const InputCharacterObject& character);
    // "SetScratchOutDetectionSensitivity": 0 to 100, once per field.
    bool setScratchOutDetectionSensitivity(const std::int32_t& level);
    // "SetUserMathNodeLimit": any number, once per field; the engine takes it
    // as unsigned.
    bool setUserMathNodeLimit(const std::int32_t& limit);

    const InputCharacterObject& character() const { return character_; }
    const OptionalProperty<std::int32_t>& scratchOutSensitivity() const { return scratchOutSensitivity_; }
    const OptionalProperty<std::int32_t>& userMathNodeLimit() const { return userMathNodeLimit_; }

private:
    InputCharacterObject character_;
    OptionalProperty<std::int32_t> scratchOutSensitivity_{50};
    OptionalProperty<std::int32_t> userMathNodeLimit_{1024};
};

} // namespace quillane
