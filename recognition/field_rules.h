// Completeness rules that the fields of several kinds share.
#pragma once

#include "recognition/optional_property.h"
#include "recognition/recognition_field.h"

#include <cstdint>

namespace quillane {

// The rule of the math and music fields: a field needs a resource and an
// active box or a stroke. The field "Default" (the lines before the first
// "StartField") with neither a box nor a resource carries nothing to
// recognize and passes, whatever strokes it holds. False leaves the reason
// in the field's error text.
bool validateResourceAndLayout(RecognitionField& field);

// A level of 0 to 100 set once per field ("SetScratchOutDetectionSensitivity"
// of the math and music fields). Taken as unsigned, so that a negative level
// is refused as well.
template <class T>
bool setLevelOnce(IRecognitionField& field, OptionalProperty<T>& property, std::int32_t level)
{
    if (static_cast<std::uint32_t>(level) > 100u) {
        field.setErrorText(L"Choose a level range from 0 to 100");
        return false;
    }
    return setPropertyOnce(field, property, static_cast<T>(level));
}

} // namespace quillane
