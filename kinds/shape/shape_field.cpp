/*
 * Checks the lines of a shape script by reading each command's argument and passing it to a setter
 * of the current field. The parser's constructor pairs every command with a reader and a setter;
 * the setters refuse values out of range with an error text, and validate judges the field as a
 * whole.
 */
#include "kinds/shape/shape_field.h"

#include "document/number_text.h"
#include "document/script_values.h"
#include "recognition/layout_values.h"
#include "recognition/script_vocabulary.h"

namespace quillane {

bool readModelSensitivity(std::wistream& in, ModelSensitivity& sensitivity)
{
    ClassicNumberScope scope(in);
    // Filled separately, so the caller's value stays untouched when either part fails. "0.8 right
    // arrow" gives weight 0.8 and the shape "right arrow".
    ModelSensitivity read;
    if (!(in >> read.weight) || read.weight < 0.0)
        return false;
    if (!readRestOfLine(in, read.shape) || read.shape.empty())
        return false;
    sensitivity = std::move(read);
    return true;
}

// RecognitionField is a virtual base, so a class derived from this one must construct it itself;
// the initializer here is then ignored.
ShapeRecognitionField::ShapeRecognitionField(const std::wstring& name) : RecognitionField(name) {}

bool ShapeRecognitionField::validate()
{
    if (resources().empty())
        setErrorText(L"No resources attached to field " + name());
    if (activeBoxes().empty() && strokes().empty())
        setErrorText(L"No active box defined on field " + name());
    // Must follow the checks above, since it withdraws what they have just set for an untouched
    // "Default" field.
    if (name() == L"Default" && activeBoxes().empty() && resources().empty())
        clearError();
    // Any error text still set on the field counts, not only those set here.
    return errorText().empty();
}

bool ShapeRecognitionField::setLevel(OptionalProperty<std::int32_t>& property, std::int32_t level)
{
    // Compared unsigned, so a negative level is refused like one above 100.
    if (static_cast<std::uint32_t>(level) > 100u) {
        setErrorText(L"Choose a level range from 0 to 100");
        return false;
    }
    // Reached only with a level in range, so a refused level does not use up the field's one
    // setting.
    return setPropertyOnce(*this, property, level);
}

bool ShapeRecognitionField::setAlignmentStrength(const std::int32_t& level)
{
    return setLevel(alignmentStrength_, level);
}

bool ShapeRecognitionField::setCongruenceStrength(const std::int32_t& level)
{
    return setLevel(congruenceStrength_, level);
}

bool ShapeRecognitionField::setConnectionStrength(const std::int32_t& level)
{
    return setLevel(connectionStrength_, level);
}

bool ShapeRecognitionField::setRejectSensitivity(const std::int32_t& level)
{
    return setLevel(rejectSensitivity_, level);
}

bool ShapeRecognitionField::setScratchOutSensitivity(const std::int32_t& level)
{
    return setLevel(scratchOutSensitivity_, level);
}

bool ShapeRecognitionField::addModelSensitivity(const ModelSensitivity& sensitivity)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(sensitivity.weight >= 0.0 && sensitivity.weight <= 1.0)) {
        setErrorText(L"Detection weight must be between 0 and 1");
        return false;
    }
    modelSensitivities_.push_back(sensitivity);
    return true;
}

ShapeRecognitionConfigurationParser::ShapeRecognitionConfigurationParser()
{
    using Field = ShapeRecognitionField;
    using Integer = std::int32_t;
    addActiveBoxCommand();
    addResDirCommand();
    addResourceCommand();
    addStrokeCommand();
    // One row per level command, all sharing readInt. The setters take a const reference, though
    // an int32_t is cheap to copy, because they must match this member pointer type.
    const struct {
        std::wstring command;
        std::wstring syntax;
        bool (Field::*setter)(const Integer&);
    } levels[] = {
        {setBeautifierAlignmentStrengthKeyword(), strengthSyntax(), &Field::setAlignmentStrength},
        {setBeautifierCongruenceStrengthKeyword(), strengthSyntax(), &Field::setCongruenceStrength},
        {setBeautifierConnectionStrengthKeyword(), strengthSyntax(), &Field::setConnectionStrength},
        {setRejectDetectionSensitivityKeyword(), levelSyntax(), &Field::setRejectSensitivity},
        {setScratchOutDetectionSensitivityKeyword(), levelSyntax(), &Field::setScratchOutSensitivity},
    };
    for (const auto& level : levels)
        addLineParser<Integer, Field>(level.command, level.syntax, readInt, level.setter);
    addLineParser<ModelSensitivity, Field>(setModelDetectionSensitivityKeyword(),
                                           setModelDetectionSensitivitySyntax(), readModelSensitivity,
                                           &Field::addModelSensitivity);
}

// The setters registered in the constructor are members of ShapeRecognitionField, so the field
// made here has to be of that type.
std::unique_ptr<IRecognitionField> ShapeRecognitionConfigurationParser::createField(const std::wstring& name) const
{
    return std::make_unique<ShapeRecognitionField>(name);
}

} // namespace quillane
