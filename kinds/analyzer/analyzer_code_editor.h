// The script editor of the kind "Analyzer": its own commands on the tab
// "Analyzer", and the text and shape kinds' commands on the tabs "Text" and
// "Shape", less those an analyzer field does not take from there.
#pragma once

#include "dialogs/script_editor/code_editor.h"

class wxPanel;

namespace quillane {

class AnalyzerCodeEditor : public CodeEditor {
public:
    AnalyzerCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                       const Script& sessionScript, const std::wstring& applicationDirectory);

    // An AnalyzerRecognitionConfigurationParser.
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
};

// "Analyzer", "Text", "Shape".
const std::vector<std::wstring>& analyzerEditorTabs();
// The six analyzer command widgets, ids 0 to 5.
void addAnalyzerCodeFields(CodeEditor& editor, wxPanel* mainPanel, wxPanel* advancedPanel);

} // namespace quillane
