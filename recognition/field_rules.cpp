/*
 * Checks one field's resources and layout and records the outcome in its error text.
 */
#include "recognition/field_rules.h"

namespace quillane {

bool validateResourceAndLayout(RecognitionField& field)
{
    const bool noResource = field.resources().empty();
    const bool noBox = field.activeBoxes().empty();
    std::wstring error;
    if (noResource)
        error = L"No resources attached to field " + field.name();
    // When both are missing, this message replaces the one about resources.
    if (noBox && field.strokes().empty())
        error = L"No active box defined on field " + field.name();
    if (field.name() == L"Default" && noBox && noResource)
        error.clear();
    // Set on success too, which clears an earlier error.
    field.setErrorText(error);
    return error.empty();
}

} // namespace quillane
