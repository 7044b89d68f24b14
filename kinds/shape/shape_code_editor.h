// The script editor of the kind "Shape": the shape commands as widgets on
// the editor's two command panels, and the kind's parser for the live check.
#pragma once

#include "dialogs/script_editor/code_editor.h"

class wxPanel;

namespace quillane {

class ShapeCodeEditor : public CodeEditor {
public:
    ShapeCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                    const Script& sessionScript, const std::wstring& applicationDirectory);

    // A ShapeRecognitionConfigurationParser.
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
};

// The ten shape command widgets, ids 0 to 9, into the editor's list; a kind
// built on the shape kind places them on its own panels.
void addShapeCodeFields(CodeEditor& editor, wxPanel* mainPanel, wxPanel* advancedPanel);

} // namespace quillane
