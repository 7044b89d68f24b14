// The kind "Text" as the program reaches it: its script editor, configuration
// parser, result tree and recognizer, the engine's preference page and no
// page of its own, and its results shown as text. The keyboard kind reuses
// the tree and the result viewer.
#pragma once

#include "recognition/quillane_extension.h"

#include <optional>
#include <string>

namespace quillane {

class TextRecognizer;

class TextExtension : public QuillaneExtension {
public:
    void addPreferencePages(PreferencesDlg& dialog) const override;
    CodeEditor* createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                 const Script& sessionScript, const std::wstring& applicationDirectory) const override;
    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
    RecognitionTree* createRecognitionTree(wxWindow* parent, int id) const override;
    std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const override;

    bool unnamedFlag9() const override { return true; }
    bool showsNormalizedScores() const override { return true; }
    bool showsSelectedCandidateIndex() const override { return true; }
    bool showsSpellingDistortionRatio() const override { return true; }
    bool unnamedFlag13() const override { return true; }
    bool supportsGuideBoxes() const override { return true; }
    bool supportsGuideLines() const override { return true; }

    void showResult(wxWindow* mainWindow, RecognitionResult& result) const override;
};

// A text recognizer bound to the page's context; the analyzer kind builds
// its inner one this way too.
std::unique_ptr<TextRecognizer> makeTextRecognizer(RecognitionContext& context);

// The text result viewer of the kinds "Text" and "Keyboard": the title is the
// result's name and its normalized score, the text its label; null for any
// other result.
struct TextResultView {
    std::wstring title;
    std::wstring text;
};
std::optional<TextResultView> textResultView(const RecognitionResult& result);
// Shows it modally over the main window; nothing for other results.
void showTextResult(wxWindow* mainWindow, const RecognitionResult& result);

// The one text kind of the program.
TextExtension& textExtension();
// Enters it in the registry under "Text".
void registerTextExtension();

} // namespace quillane
