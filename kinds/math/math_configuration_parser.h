// The script check of the math kind: its seven commands, read into
// MathRecognitionField values. The kind's extension and its script editor
// make it; the recognizer reads the same lines on its own.
#pragma once

#include "recognition/configuration_parser.h"

namespace quillane {

class MathRecognitionConfigurationParser : public RecognitionConfigurationParser {
public:
    // "AddActiveBox", "AddCharacter", "AddResDir", "AddResource",
    // "SetScratchOutDetectionSensitivity", "SetUserMathNodeLimit", "AddStroke".
    MathRecognitionConfigurationParser();

    std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const override;
};

} // namespace quillane
