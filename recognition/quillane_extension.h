// One recognition kind ("Text", "Keyboard", "Shape", "Math", "Music",
// "Analyzer", "InkSearch"). The main window, the preferences and the script
// parsing reach a kind only through this interface: its script editor,
// configuration parser, result tree and recognizer, the lines that open every
// recognition run, the capabilities that decide what the user is offered,
// and the viewer of one result.
#pragma once

#include "document/script.h"
#include "recognition/configuration_parser.h"
#include "recognition/recognizer.h"

#include <memory>
#include <string>
#include <vector>

class wxWindow;

namespace quillane {

class CodeEditor;
class PreferencesDlg;
class RecognitionContext;
class RecognitionTree;

class QuillaneExtension {
public:
    // Adds the kind's pages to the preferences dialog.
    virtual void addPreferencePages(PreferencesDlg& dialog) const = 0;
    // A new script editor of the kind over copies of the three scripts;
    // owned by the caller.
    virtual CodeEditor* createCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                                         const Script& sessionScript,
                                         const std::wstring& applicationDirectory) const = 0;
    // A new parser with the kind's commands.
    virtual std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const = 0;
    // The kind's result tree, a child window of the parent.
    virtual RecognitionTree* createRecognitionTree(wxWindow* parent, int id) const = 0;
    // A recognizer for one run over the page of the context.
    virtual std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const = 0;
    // The lines every run sends first: "LoadDravelinEngine" with the setting
    // "DravelinEngine", then "AddResDir" with each resource directory of the
    // setting "ResourceDirectories".
    virtual std::vector<ScriptLine> defaultScriptPrologue() const;

    // Capabilities; nothing in the program asks the unnamed ones.
    virtual bool unnamedFlag6() const { return true; }
    // Menu item "Add Contiguous &Boxed Fields...".
    virtual bool supportsBoxedFields() const { return true; }
    virtual bool unnamedFlag8() const { return false; }
    virtual bool unnamedFlag9() const { return false; }
    // The check boxes of the "Recognition tree" preference page.
    virtual bool showsNormalizedScores() const { return false; }
    virtual bool showsSelectedCandidateIndex() const { return false; }
    virtual bool showsSpellingDistortionRatio() const { return false; }
    virtual bool unnamedFlag13() const { return false; }
    // Tools "Add guide box" and "Add guide line".
    virtual bool supportsGuideBoxes() const { return false; }
    virtual bool supportsGuideLines() const { return false; }

    // Shows one result of the kind in its viewer over the main window.
    virtual void showResult(wxWindow* mainWindow, RecognitionResult& result) const = 0;

protected:
    QuillaneExtension() = default;
    // Kinds are static objects, never deleted through this interface.
    ~QuillaneExtension() = default;
    QuillaneExtension(const QuillaneExtension&) = delete;
    QuillaneExtension& operator=(const QuillaneExtension&) = delete;
};

// The face of the result trees and viewers: the setting "TreeFontName".
std::wstring recognitionTreeFontName();

} // namespace quillane
