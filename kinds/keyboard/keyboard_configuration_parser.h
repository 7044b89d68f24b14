// The script check of the kind "Keyboard": the text kind's 36 commands and
// "AddKey".
#pragma once

#include "kinds/text/text_configuration_parser.h"

namespace quillane {

class KeyboardRecognitionConfigurationParser : public TextRecognitionConfigurationParser {
public:
    KeyboardRecognitionConfigurationParser();

    // A KeyboardRecognitionField.
    std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const override;
};

} // namespace quillane
