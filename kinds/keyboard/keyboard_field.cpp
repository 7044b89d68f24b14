/*
 * Collects the keys of a field in script order and judges the field through its error text, which
 * must be empty at the end for the field to pass.
 */
#include "kinds/keyboard/keyboard_field.h"

namespace quillane {

// RecognitionField is a virtual base, so the most derived class has to pass it the name itself.
KeyboardRecognitionField::KeyboardRecognitionField(const std::wstring& name)
    : RecognitionField(name), TextRecognitionField(name)
{
}

bool KeyboardRecognitionField::validate()
{
    // Each later check replaces the message of an earlier one.
    if (resources().empty())
        setErrorText(L"No resources attached to field " + name());
    if (keys_.empty())
        setErrorText(L"At least one key expected" + name());
    if (activeBoxes().empty() && strings().empty() && stringCandidates().empty() && strokes().empty())
        setErrorText(L"No active box defined on field " + name());
    // Stands last because it wipes whatever the checks above have set, the message about missing
    // keys included.
    if (name() == L"Default" && activeBoxes().empty() && resources().empty())
        clearError();
    return errorText().empty();
}

bool KeyboardRecognitionField::addKey(const KeyObject& key)
{
    keys_.push_back(key);
    return true;
}

} // namespace quillane
