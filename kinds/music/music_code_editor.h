// The recognition-script editor of the kind "Music": the shared editor with
// one command widget per music command. The element commands get widgets of
// choices and spinners that compose their arguments from the same word
// lists the script reader accepts, the box left as words to replace.
#pragma once

#include "dialogs/script_editor/code_editor.h"
#include "dialogs/script_editor/code_fields.h"

#include <span>
#include <string>

namespace quillane {

class MusicCodeEditor : public CodeEditor {
public:
    // Creates the 22 command widgets, their window ids being their
    // positions, then fits and centres the dialog.
    MusicCodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                    const Script& sessionScript, const std::wstring& directory);

    std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const override;
};

// One piece of an element widget's row: a choice of words, a spinner from 1,
// or a fixed text.
struct MusicElementItem {
    enum Kind { Choice, Spin, Label } kind;
    std::span<const char* const> words; // Choice
    int maximum = 0;                     // Spin
    std::wstring text;                   // the tool tip, or the Label's text
};

// The widget of one element command ("AddBeam", "AddClef", ...), its items
// in order after the command link.
class MusicElementField : public AdvancedCodeField {
public:
    MusicElementField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                      const std::wstring& syntax, const std::vector<MusicElementItem>& items);
};

} // namespace quillane
