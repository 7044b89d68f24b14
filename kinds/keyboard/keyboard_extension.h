// The kind "Keyboard" as the program reaches it: its script editor,
// configuration parser and recognizer, the text kind's result tree and
// result viewer, and no preference page.
#pragma once

#include "recognition/quillane_extension.h"

namespace quillane {

class KeyboardExtension : public QuillaneExtension {
public:
    void addPreferencePages(PreferencesDlg& dialog) const override;
    CodeEditor* createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                 const Script& sessionScript, const std::wstring& applicationDirectory) const override;
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
    RecognitionTree* createRecognitionTree(wxWindow* parent, int id) const override;
    std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const override;

    bool supportsBoxedFields() const override { return false; }
    bool unnamedFlag8() const override { return true; }
    bool showsNormalizedScores() const override { return true; }
    bool showsSelectedCandidateIndex() const override { return true; }

    void showResult(wxWindow* mainWindow, RecognitionResult& result) const override;
};

// The one keyboard kind of the program.
KeyboardExtension& keyboardExtension();
// Enters it in the registry under "Keyboard".
void registerKeyboardExtension();

} // namespace quillane
