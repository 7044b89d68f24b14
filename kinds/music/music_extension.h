// The kind "Music" as the program reaches it: its script editor, parser,
// result tree and recognizer, its preference page under the engine's page,
// and the viewer of a result's MusicXML text.
#pragma once

#include "recognition/quillane_extension.h"

namespace quillane {

class MusicResultViewer;

class MusicExtension : public QuillaneExtension {
public:
    void addPreferencePages(PreferencesDlg& dialog) const override;
    CodeEditor* createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                 const Script& sessionScript, const std::wstring& applicationDirectory) const override;
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
    RecognitionTree* createRecognitionTree(wxWindow* parent, int id) const override;
    std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const override;

    bool unnamedFlag6() const override { return true; }
    bool supportsBoxedFields() const override { return false; }
    bool unnamedFlag8() const override { return false; }
    bool unnamedFlag9() const override { return false; }
    bool showsNormalizedScores() const override { return true; }
    bool showsSelectedCandidateIndex() const override { return true; }
    bool showsSpellingDistortionRatio() const override { return false; }
    bool unnamedFlag13() const override { return true; }
    bool supportsGuideBoxes() const override { return false; }
    bool supportsGuideLines() const override { return false; }

    // A music result's MusicXML text in the viewer, modal; nothing for
    // results of other kinds.
    void showResult(wxWindow* mainWindow, RecognitionResult& result) const override;
};

// The viewer showResult opens for a music result (the caller destroys it);
// null for any other result.
MusicResultViewer* makeMusicResultViewer(wxWindow* parent, const RecognitionResult& result);

// The one music kind of the program.
MusicExtension& musicExtension();
// Enters it in the registry under "Music".
void registerMusicExtension();

} // namespace quillane
