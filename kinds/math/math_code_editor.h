// The script editor of the kind "Math": the common editor with the math
// commands' widgets.
#pragma once

#include "dialogs/script_editor/code_editor.h"

namespace quillane {

class MathCodeEditor : public CodeEditor {
public:
    MathCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                   const Script& sessionScript, const std::wstring& applicationDirectory);

    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
};

} // namespace quillane
