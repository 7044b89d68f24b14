// The kind "Shape" as the program reaches it: the script editor,
// configuration parser, result tree and recognizer of the kind, the engine's
// preference page and
// no page of its own, and the selected candidate index offered in the
// result tree's preferences.
#pragma once

#include "recognition/quillane_extension.h"

namespace quillane {

class ShapeExtension : public QuillaneExtension {
public:
    void addPreferencePages(PreferencesDlg& dialog) const override;
    CodeEditor* createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                 const Script& sessionScript, const std::wstring& applicationDirectory) const override;
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
    RecognitionTree* createRecognitionTree(wxWindow* parent, int id) const override;
    std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const override;

    bool supportsBoxedFields() const override { return false; }
    bool showsSelectedCandidateIndex() const override { return true; }

    // A shape result has no viewer: nothing is shown.
    void showResult(wxWindow* mainWindow, RecognitionResult& result) const override;
};

std::unique_ptr<RecognitionConfigurationParser> makeShapeConfigurationParser();

// The one shape kind of the program.
ShapeExtension& shapeExtension();
// Enters it in the registry under "Shape".
void registerShapeExtension();

} // namespace quillane
