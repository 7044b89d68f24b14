// The command widgets of the script editor: one row per script command, the
// command word as a link that writes the command line and, for most
// commands, a control that writes the command's value into the current box.
// A widget listens to its controls as an event handler of its own, so that
// its handlers go with it.
#pragma once

#include <wx/event.h>

#include <string>
#include <variant>
#include <vector>

class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxGenericHyperlinkCtrl;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxPanel;
class wxSpinCtrl;
class wxSpinEvent;

namespace quillane {

class CodeEditor;

class CodeField : public wxEvtHandler {
public:
    CodeField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command, const std::wstring& syntax,
              bool showSyntax);

    std::wstring getCommand() const { return command_; }
    const std::wstring& syntax() const { return syntax_; }
    // Hides the whole row.
    void hide();
    wxHyperlinkCtrl* link() const { return link_; }
    // The command group the row lies in.
    wxPanel* panel() const { return panel_; }

protected:
    // Adds a control after the link.
    void addControl(wxWindow* control, int flags, int border);
    CodeEditor& editor() const { return editor_; }
    // The editor's font at this point size.
    wxFont smallFont(int pointSize) const;
    int pointSize() const;

private:
    void onLink(wxHyperlinkEvent& event);

    CodeEditor& editor_;
    wxPanel* panel_;
    wxBoxSizer* row_ = nullptr;
    wxHyperlinkCtrl* link_ = nullptr;
    std::wstring command_;
    std::wstring syntax_;
};

class BooleanCodeField : public CodeField {
public:
    BooleanCodeField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                     const std::wstring& syntax, bool initialState);
    wxCheckBox* checkBox() const { return checkBox_; }

private:
    void onClick(wxCommandEvent& event);
    wxCheckBox* checkBox_;
};

class ChoiceComboField : public CodeField {
public:
    ChoiceComboField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                     const std::wstring& syntax, const std::vector<std::wstring>& choices);
    wxChoice* choice() const { return choice_; }

private:
    void onChoice(wxCommandEvent& event);
    wxChoice* choice_;
};

class MultipleChoiceComboField : public CodeField {
public:
    MultipleChoiceComboField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                             const std::wstring& syntax, const std::vector<std::vector<std::wstring>>& choices);
    const std::vector<wxChoice*>& choices() const { return choices_; }

private:
    void onChoice(wxCommandEvent& event);
    std::vector<wxChoice*> choices_;
};

class ChoiceListField : public CodeField {
public:
    ChoiceListField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                    const std::wstring& syntax, const std::vector<std::wstring>& choices);
    const std::vector<wxGenericHyperlinkCtrl*>& links() const { return links_; }

private:
    void onChoiceLink(wxHyperlinkEvent& event);
    std::vector<wxGenericHyperlinkCtrl*> links_;
    std::vector<std::wstring> choices_;
};

class DirChooserField : public CodeField {
public:
    DirChooserField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                    const std::wstring& syntax, const std::wstring& initialDirectory);
    // Where the chooser opens.
    const std::wstring& initialDirectory() const { return initialDirectory_; }

private:
    void onButton(wxCommandEvent& event);
    std::wstring initialDirectory_;
};

class FileChooserField : public CodeField {
public:
    FileChooserField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                     const std::wstring& syntax, const std::wstring& filter,
                     const std::vector<std::wstring>& baseDirectories);

private:
    void onButton(wxCommandEvent& event);
    std::wstring filter_;
    std::vector<std::wstring> baseDirectories_;
};

class SpinCodeField : public CodeField {
public:
    SpinCodeField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                  const std::wstring& syntax, int minimum, int maximum, int initial);
    wxSpinCtrl* spin() const { return spin_; }

private:
    void onSpin(wxSpinEvent& event);
    wxSpinCtrl* spin_;
};

// Choices, spinners and fixed words in a row; every piece, each followed by
// a blank, makes up the value.
class AdvancedCodeField : public CodeField {
public:
    AdvancedCodeField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                      const std::wstring& syntax);

    void addChoice(const std::vector<std::wstring>& choices, const std::wstring& toolTip);
    void addSpin(int maximum, const std::wstring& toolTip);
    void addLabel(const std::wstring& text);
    // The value the items make now.
    std::wstring value() const;

    using Item = std::variant<wxChoice*, wxSpinCtrl*, std::wstring>;
    const std::vector<Item>& items() const { return items_; }

private:
    void writeValue();
    std::vector<Item> items_;
};

// The choosers' filter of engine resource files.
std::wstring resourceFileFilter();

// The rows every kind's editor opens its main commands with (ids 0 to 2):
// "AddActiveBox" with a box over the whole page, and the choosers of
// "AddResource" and "AddResDir" over the editor's resource directories.
void addFieldSetupCodeFields(CodeEditor& editor, wxPanel* mainPanel);

} // namespace quillane
