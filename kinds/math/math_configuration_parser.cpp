/*
 * Registers the script commands of the math kind, tying a keyword and syntax to a reader for the
 * argument and a setter of the math field that receives the value.
 */
#include "kinds/math/math_configuration_parser.h"

#include "kinds/math/math_field.h"
#include "recognition/script_vocabulary.h"

namespace quillane {

MathRecognitionConfigurationParser::MathRecognitionConfigurationParser()
{
    using Field = MathRecognitionField;
    addActiveBoxCommand();
    // The cast picks one overload of readCharacterCandidates, as an overloaded name alone does not
    // say which function is meant.
    addLineParser<InputCharacterObject, Field>(
        addCharacterKeyword(), addCharacterSyntax(),
        static_cast<bool (*)(std::wistream&, InputCharacterObject&)>(readCharacterCandidates), &Field::setCharacter);
    addResDirCommand();
    addResourceCommand();
    addLineParser<std::int32_t, Field>(setScratchOutDetectionSensitivityKeyword(), levelSyntax(), readInt,
                                       &Field::setScratchOutDetectionSensitivity);
    addLineParser<std::int32_t, Field>(setUserMathNodeLimitKeyword(), setUserMathNodeLimitSyntax(), readInt,
                                       &Field::setUserMathNodeLimit);
    addStrokeCommand();
}

std::unique_ptr<IRecognitionField> MathRecognitionConfigurationParser::createField(const std::wstring& name) const
{
    // The setters registered in the constructor are members of this class, so the two must change
    // together.
    return std::make_unique<MathRecognitionField>(name);
}

} // namespace quillane
