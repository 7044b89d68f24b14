// The recognition kind "InkSearch": what the main window, the preferences
// and the script editor reach of the kind. It has no preference page and no
// result viewer of its own.
#pragma once

#include "recognition/quillane_extension.h"

namespace quillane {

class InkSearchExtension : public QuillaneExtension {
public:
    // The engine page, which every kind shows.
    void addPreferencePages(PreferencesDlg& dialog) const override;
    CodeEditor* createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                 const Script& sessionScript, const std::wstring& applicationDirectory) const override;
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
    RecognitionTree* createRecognitionTree(wxWindow* parent, int id) const override;
    std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const override;

    bool supportsBoxedFields() const override { return false; }

    // Nothing: the tree shows all there is.
    void showResult(wxWindow* mainWindow, RecognitionResult& result) const override;
};

// The one instance of the kind.
InkSearchExtension& inkSearchExtension();
// Enters it in the registry under "InkSearch".
void registerInkSearchExtension();

} // namespace quillane
