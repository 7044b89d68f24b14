// Field settings that a script may give at most once per field: the text,
// shape, math and ink search fields keep theirs in OptionalProperty values and
// set them through setPropertyOnce, whose refusal is the one message users
// see for a repeated setting.
#pragma once

#include "recognition/recognition_field.h"

#include <utility>

namespace quillane {

template <class T>
class OptionalProperty {
public:
    OptionalProperty() = default;
    // Unset, reading as the default until set.
    explicit OptionalProperty(T defaultValue) : value_(std::move(defaultValue)) {}

    void set(T value)
    {
        value_ = std::move(value);
        isSet_ = true;
    }
    bool isSet() const { return isSet_; }
    const T& value() const { return value_; }

private:
    bool isSet_ = false;
    T value_{};
};

// Sets the property when it is not set yet; otherwise leaves it, and the
// field's error text names the field.
template <class T>
bool setPropertyOnce(IRecognitionField& field, OptionalProperty<T>& property, const T& value)
{
    if (property.isSet()) {
        field.setErrorText(L"Property already set for the recognition field " + field.name());
        return false;
    }
    property.set(value);
    return true;
}

} // namespace quillane
