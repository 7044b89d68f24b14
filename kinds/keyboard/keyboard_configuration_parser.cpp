/*
 * Extends the text kind's script check by one line parser, which reads a KeyObject and passes it
 * to addKey; createField must therefore keep making fields of the keyboard type.
 */
#include "kinds/keyboard/keyboard_configuration_parser.h"

#include "kinds/keyboard/keyboard_field.h"
#include "recognition/script_vocabulary.h"

namespace quillane {

KeyboardRecognitionConfigurationParser::KeyboardRecognitionConfigurationParser()
{
    addLineParser<KeyObject, KeyboardRecognitionField>(addKeyKeyword(), addKeySyntax(), readKeyCandidates,
                                                       &KeyboardRecognitionField::addKey);
}

std::unique_ptr<IRecognitionField> KeyboardRecognitionConfigurationParser::createField(const std::wstring& name) const
{
    return std::make_unique<KeyboardRecognitionField>(name);
}

} // namespace quillane
