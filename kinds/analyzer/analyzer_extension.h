// The kind "Analyzer" as the program reaches it: its script editor,
// configuration parser, result tree and recognizer, the page "Dravelin
// Analyzer" beneath the engine's page, and the viewer of a result's picture.
#pragma once

#include "recognition/quillane_extension.h"

namespace quillane {

class AnalyzerExtension : public QuillaneExtension {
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
    // Renders the result's picture and shows it in the viewer; results of
    // other kinds open nothing.
    void showResult(wxWindow* mainWindow, RecognitionResult& result) const override;
};

// The one analyzer kind of the program.
AnalyzerExtension& analyzerExtension();
// Enters it in the registry under "Analyzer".
void registerAnalyzerExtension();

} // namespace quillane
