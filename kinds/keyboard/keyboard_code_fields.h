// The command widgets of the keyboard script editor's "Keyboard" tab, among
// them the chooser of a built-in layout, and the hiding of widgets by
// command word with which the editor trims the text kind's.
#pragma once

#include "dialogs/script_editor/code_fields.h"

#include <string>
#include <vector>

class wxChoice;
class wxPanel;

namespace quillane {

// A choice of the built-in layouts; choosing one writes all its "AddKey"
// lines into the script at the cursor.
class KeyboardLayoutField : public CodeField {
public:
    KeyboardLayoutField(CodeEditor& editor, wxPanel* panel, const std::wstring& command, const std::wstring& syntax);
    wxChoice* choice() const { return choice_; }

private:
    void onLayoutChosen(wxCommandEvent& event);
    wxChoice* choice_;
};

// Hides each widget whose command word is one of the words, exactly.
void hideCodeFields(const std::vector<CodeField*>& fields, const std::vector<std::wstring>& words);

// The eight widgets of the "Keyboard" tab, appended to the editor's widgets
// in the panel; "AddResource" and "AddResDir" start from the resource
// directories.
void addKeyboardCodeFields(CodeEditor& editor, wxPanel* panel, const std::vector<std::wstring>& resourceDirectories);

} // namespace quillane
