// The script check of the kind "Text": its 36 commands, each read into a
// value and handed to a setter of the text field. The script editor checks
// scripts with it and the page view reads their fields through it; the
// keyboard and analyzer parsers build on it and keep all 36.
#pragma once

#include "kinds/text/text_field.h"
#include "recognition/configuration_parser.h"

namespace quillane {

class TextRecognitionConfigurationParser : public virtual RecognitionConfigurationParser {
public:
    TextRecognitionConfigurationParser();

    // A TextRecognitionField.
    std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const override;
};

} // namespace quillane
