// The script editor of the kind "Text", and the two builders of its command
// widgets, which the keyboard and analyzer editors reuse on tabs of their own
// (hiding, by command word, the widgets they do not offer).
#pragma once

#include "dialogs/script_editor/code_editor.h"
#include "dialogs/script_editor/code_fields.h"

#include <string>
#include <vector>

class wxPanel;

namespace quillane {

class TextCodeEditor : public CodeEditor {
public:
    // Tabs "Text" and "Prediction": the text commands on the first, the
    // prediction commands in the second's advanced group.
    TextCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                   const Script& sessionScript, const std::wstring& applicationDirectory);

    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
};

// The 32 text command widgets (link ids 0 to 31), appended to the editor's
// widgets in order: seven in the main group, the rest in the advanced one.
// "AddResource" paths inside a resource directory are written relative to
// it; "AddResDir" opens on the first one.
void addTextCodeFields(CodeEditor& editor, wxPanel* mainGroup, wxPanel* advancedGroup);
// The 3 prediction command widgets (link ids 0 to 2), in the group.
void addPredictionCodeFields(CodeEditor& editor, wxPanel* group);

// The tag type chosen from the 13 names writes "SetDetectionSensitivity" and
// the name; the weight is left for the user to type, as the label beside the
// choice says.
class SetDetectionSensitivityField : public ChoiceComboField {
public:
    SetDetectionSensitivityField(CodeEditor& editor, wxPanel* group, const std::wstring& command,
                                 const std::wstring& syntax, const std::wstring& label);
};

} // namespace quillane
