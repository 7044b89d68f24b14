// The script editor of the ink search kind: one widget per ink search
// command on the editor's two command panels, and the kind's parser for the
// live check.
#pragma once

#include "dialogs/script_editor/code_editor.h"

namespace quillane {

class InkSearchCodeEditor : public CodeEditor {
public:
    InkSearchCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                        const Script& sessionScript, const std::wstring& applicationDirectory);

    // An InkSearchRecognitionConfigurationParser.
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
};

} // namespace quillane
