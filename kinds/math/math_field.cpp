/*
 * Stores what the commands of one math field set: the character setter overwrites, while the two
 * number setters hand their property to set-once helpers.
 */
#include "kinds/math/math_field.h"

#include "recognition/field_rules.h"

namespace quillane {

MathRecognitionField::MathRecognitionField(std::wstring name) : RecognitionField(std::move(name)) {}

bool MathRecognitionField::validate()
{
    return validateResourceAndLayout(*this);
}

bool MathRecognitionField::setCharacter(const InputCharacterObject& character)
{
    // There is no check here, so a repeated command still answers true.
    character_ = character;
    return true;
}

bool MathRecognitionField::setScratchOutDetectionSensitivity(const std::int32_t& level)
{
    return setLevelOnce(*this, scratchOutSensitivity_, level);
}

bool MathRecognitionField::setUserMathNodeLimit(const std::int32_t& limit)
{
    return setPropertyOnce(*this, userMathNodeLimit_, limit);
}

} // namespace quillane
