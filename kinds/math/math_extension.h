// The kind "Math" as the program reaches it: its script editor, parser,
// result tree, recognizer, preference page and result viewer. Registering it
// also lets its results' rendering show the busy cursor and its notices.
#pragma once

#include "recognition/quillane_extension.h"

namespace quillane {

class MathExtension : public QuillaneExtension {
public:
    void addPreferencePages(PreferencesDlg& dialog) const override;
    CodeEditor* createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                 const Script& sessionScript, const std::wstring& applicationDirectory) const override;
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
    RecognitionTree* createRecognitionTree(wxWindow* parent, int id) const override;
    std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const override;

    bool supportsBoxedFields() const override { return false; }
    bool showsNormalizedScores() const override { return true; }
    bool showsSelectedCandidateIndex() const override { return true; }
    bool unnamedFlag13() const override { return true; }

    // The LaTeX and MathML texts of a math result; other results are
    // ignored.
    void showResult(wxWindow* mainWindow, RecognitionResult& result) const override;
};

// The one math kind of the program.
MathExtension& mathExtension();
// Enters it in the registry under "Math".
void registerMathExtension();

} // namespace quillane
