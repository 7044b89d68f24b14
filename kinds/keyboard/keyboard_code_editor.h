// The script editor of the kind "Keyboard": the keyboard's own commands and
// the layout chooser on the "Keyboard" tab, the text kind's widgets on the
// "Text" tab less those the keyboard tab replaces or a keyboard script does
// not use, and the text kind's prediction commands on the "Prediction" tab.
#pragma once

#include "dialogs/script_editor/code_editor.h"

#include <string>
#include <vector>

namespace quillane {

class KeyboardCodeEditor : public CodeEditor {
public:
    KeyboardCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                       const Script& sessionScript, const std::wstring& applicationDirectory);

    // A KeyboardRecognitionConfigurationParser.
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;

    // The widgets of the "Text" and "Prediction" tabs, in order; the editor
    // owns them with the others.
    const std::vector<CodeField*>& textCodeFields() const { return textFields_; }
    const std::vector<CodeField*>& predictionCodeFields() const { return predictionFields_; }

private:
    std::vector<CodeField*> textFields_;
    std::vector<CodeField*> predictionFields_;
};

// A new keyboard script editor; the caller owns it.
KeyboardCodeEditor* makeKeyboardCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                           const Script& sessionScript, const std::wstring& applicationDirectory);

} // namespace quillane
