/*
 * Makes the widgets through one template helper that hands each to the editor, and gives the
 * layout chooser its behaviour: picking an entry fetches the ready text of that layout and appends
 * it to the script. The position in the list is the only link between the chooser and the layout
 * table.
 */
#include "kinds/keyboard/keyboard_code_fields.h"

#include "dialogs/preferences/preference_rules.h"
#include "dialogs/script_editor/code_editor.h"
#include "kinds/keyboard/keyboard_layouts.h"
#include "recognition/script_vocabulary.h"

#include <wx/choice.h>
#include <wx/panel.h>

#include <algorithm>
#include <memory>

namespace quillane {

namespace {

// Fills the gap between the ids 2 and 4 in addKeyboardCodeFields, where the call for this widget
// shows no number.
constexpr int kLayoutFieldId = 3;

template <class Field, class... Args>
void add(CodeEditor& editor, Args&&... args)
{
    // Each widget takes the editor as its first constructor argument, and the unique_ptr passes
    // its ownership on.
    editor.addCodeField(std::make_unique<Field>(editor, std::forward<Args>(args)...));
}

} // namespace

KeyboardLayoutField::KeyboardLayoutField(CodeEditor& editor, wxPanel* panel, const std::wstring& command,
                                         const std::wstring& syntax)
    : CodeField(editor, panel, kLayoutFieldId, command, syntax, false)
{
    wxArrayString names;
    // Added in table order, so that a selection of 1 is "fr_FR" both here and in
    // keyboardLayoutText.
    for (const KeyboardLayoutEntry& layout : keyboardLayouts())
        names.Add(layout.name);
    choice_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    choice_->SetFont(smallFont(7));
    addControl(choice_, wxEXPAND | wxALL, 1);
    choice_->Bind(wxEVT_CHOICE, &KeyboardLayoutField::onLayoutChosen, this);
}

void KeyboardLayoutField::onLayoutChosen(wxCommandEvent&)
{
    // wxNOT_FOUND is negative, and the cast below would turn it into a huge index.
    const int selected = choice_->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    // At the script's cursor, which the choice took the focus from.
    editor().saveCursor();
    // The text holds complete "AddKey" lines, 39 of them for "en_US" and 42 for "fr_FR".
    editor().appendCommandValue(std::wstring(), keyboardLayoutText(static_cast<std::size_t>(selected)));
    editor().restoreCursor();
}

void hideCodeFields(const std::vector<CodeField*>& fields, const std::vector<std::wstring>& words)
{
    for (auto field = fields.rbegin(); field != fields.rend(); ++field)
        if (std::find(words.begin(), words.end(), (*field)->getCommand()) != words.end())
            (*field)->hide();
}

void addKeyboardCodeFields(CodeEditor& editor, wxPanel* panel, const std::vector<std::wstring>& resourceDirectories)
{
    add<ChoiceListField>(editor, panel, 0, addActiveBoxKeyword(), boxSyntax(),
                         std::vector<std::wstring>{L"-500 -500 10000 10000"});
    add<CodeField>(editor, panel, 1, addCharacterKeyword(), addCharacterSyntax(), true);
    add<CodeField>(editor, panel, 2, addKeyKeyword(), addKeySyntax(), true);
    add<KeyboardLayoutField>(editor, panel, L"AddKeyboardLayout", nameSyntax());
    add<FileChooserField>(editor, panel, 4, addResourceKeyword(), nameSyntax(),
                          chooserFilter(L"Resources files (*.res)|*.res|All (*.*)|*.*"), resourceDirectories);
    add<CodeField>(editor, panel, 5, addStringKeyword(), stringSyntax(), true);
    // This chooser takes a single start directory, the first of the list. The test is needed
    // because front() on an empty vector is undefined.
    add<DirChooserField>(editor, panel, 6, addResDirKeyword(), dirSyntax(),
                         resourceDirectories.empty() ? std::wstring() : resourceDirectories.front());
    add<CodeField>(editor, panel, 7, startFieldKeyword(), startFieldSyntax(), true);
}

} // namespace quillane
