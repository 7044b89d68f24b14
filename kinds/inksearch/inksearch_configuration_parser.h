// The script check of the ink search kind: its twelve commands, read into
// InkSearchRecognitionField values. The kind's extension and its script
// editor make it; the recognizer reads the same lines on its own.
#pragma once

#include "recognition/configuration_parser.h"

namespace quillane {

class InkSearchRecognitionConfigurationParser : public RecognitionConfigurationParser {
public:
    InkSearchRecognitionConfigurationParser();

    std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const override;
};

} // namespace quillane
