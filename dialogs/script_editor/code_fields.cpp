/*
 * Turns a click or a selection in a command row into an edit of the script text. The base
 * constructor builds the row with its link and appends it to the panel's sizer, and the derived
 * constructors then add their controls to that row from left to right. When a control changes, its
 * handler reads it, composes the value as text and hands it to the editor under the row's command
 * word; a click on the link inserts the command line instead. Data runs one way here, from the
 * controls to the script, and the rows that open a chooser save the editor's cursor before it and
 * restore it afterwards.
 */
#include "dialogs/script_editor/code_fields.h"

#include "dialogs/preferences/preference_rules.h"
#include "dialogs/script_editor/code_editor.h"
#include "dialogs/script_editor/script_files.h"
#include "recognition/script_vocabulary.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <memory>

namespace quillane {

namespace {

// A used link keeps its colour.
void keepLinkColour(wxGenericHyperlinkCtrl* link)
{
    link->SetVisitedColour(link->GetNormalColour());
}

// GTK draws no label on a button of the 16 pixels high of other platforms.
wxButton* chooserButton(wxPanel* panel)
{
    return new wxButton(panel, wxID_ANY, "...", wxDefaultPosition, wxSize(25, -1), wxBU_EXACTFIT);
}

// A GTK spinner needs room for its two buttons beside the number.
wxSize spinSize(int pointSize)
{
    // Grows with the font: 10 points give 8 * 10 + 70 = 150 pixels, and the height is left to the
    // toolkit.
    return wxSize(8 * pointSize + 70, -1);
}

// A long syntax text would make its group, and the editor with it, as wide
// as the screen: it is cut to a width, and told whole in the tool tip.
wxStaticText* syntaxLabel(wxPanel* panel, const std::wstring& syntax)
{
    constexpr int widest = 260;
    // Measured in the panel's font; a text of exactly 260 pixels is still shown whole.
    const bool cut = panel->GetTextExtent(syntax).x > widest;
    // Without wxST_NO_AUTORESIZE the label could grow back to the width of its text and undo the
    // cut.
    auto* label = new wxStaticText(panel, wxID_ANY, syntax, wxDefaultPosition,
                                   cut ? wxSize(widest, -1) : wxDefaultSize,
                                   cut ? wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE : 0);
    if (cut)
        label->SetToolTip(syntax);
    return label;
}

// Falls back to the first entry while nothing is selected, and to an empty text for a list without
// entries, so that a caller joining several lists can go on without a check.
std::wstring selectedOrFirst(const wxChoice* choice)
{
    const int selected = choice->GetSelection();
    if (selected != wxNOT_FOUND)
        return choice->GetString(static_cast<unsigned>(selected)).ToStdWstring();
    return choice->GetCount() > 0 ? choice->GetString(0).ToStdWstring() : std::wstring();
}

} // namespace

// The panel must have its sizer before a field is built on it, since the row is appended to that
// sizer here. The identifier goes to the link, not to the controls added later.
CodeField::CodeField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                     const std::wstring& syntax, bool showSyntax)
    : editor_(editor), panel_(panel), command_(command), syntax_(syntax)
{
    row_ = new wxBoxSizer(wxHORIZONTAL);
    // The command word serves as label, address and window name alike; the address is never
    // followed.
    link_ = new wxHyperlinkCtrl(panel, id, command, command, wxDefaultPosition, wxSize(170, -1),
                                wxHL_ALIGN_LEFT | wxBORDER_NONE, command);
    keepLinkColour(link_);
    link_->SetToolTip(command + L" " + syntax);
    row_->Add(link_, 0, wxALL | wxALIGN_BOTTOM, 1);
    if (showSyntax)
        row_->Add(syntaxLabel(panel, syntax), 0, wxALL | wxALIGN_BOTTOM, 1);
    // The panel's sizer owns the row from here on; row_ is kept only to add controls and to hide
    // them.
    panel->GetSizer()->Add(row_);
    // Handled here, so that the command word never goes to a browser.
    link_->Bind(wxEVT_HYPERLINK, &CodeField::onLink, this);
}

// The blank is asked for only when the command has a syntax, that is, when something is to follow
// the word.
void CodeField::onLink(wxHyperlinkEvent&)
{
    editor_.insertCommandLine(command_, !syntax_.empty());
}

// Reaches the link, the syntax label and the controls added so far; a control added after this
// call would show. The panel is not laid out again here.
void CodeField::hide()
{
    row_->ShowItems(false);
}

// The proportion of 0 keeps the control at its own width; in this horizontal row wxEXPAND
// stretches its height only.
void CodeField::addControl(wxWindow* control, int flags, int border)
{
    row_->Add(control, 0, flags, border);
}

int CodeField::pointSize() const
{
    return editor_.GetFont().GetPointSize();
}

// Works on a copy, so the editor's own font keeps its size.
wxFont CodeField::smallFont(int size) const
{
    wxFont font = editor_.GetFont();
    font.SetPointSize(size);
    return font;
}

BooleanCodeField::BooleanCodeField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                                   const std::wstring& syntax, bool initialState)
    : CodeField(editor, panel, id, command, syntax, false)
{
    // Sized from the editor's font: 10 points give a box of 80 by 20 pixels.
    checkBox_ = new wxCheckBox(panel, wxID_ANY, wxString(), wxDefaultPosition,
                               wxSize(8 * pointSize(), pointSize() + 10));
    // Setting the value in code sends no event, so the initial state is shown but not written to
    // the script.
    checkBox_->SetValue(initialState);
    addControl(checkBox_, wxEXPAND | wxALL, 1);
    checkBox_->Bind(wxEVT_CHECKBOX, &BooleanCodeField::onClick, this);
}

void BooleanCodeField::onClick(wxCommandEvent&)
{
    // Clearing the box writes "false" rather than taking the command out.
    editor().setCommandValue(getCommand(), checkBox_->GetValue() ? L"true" : L"false");
}

ChoiceComboField::ChoiceComboField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                                   const std::wstring& syntax, const std::vector<std::wstring>& choices)
    : CodeField(editor, panel, id, command, syntax, false)
{
    wxArrayString entries;
    for (const auto& choice : choices)
        entries.Add(choice);
    choice_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries);
    choice_->SetFont(smallFont(7));
    addControl(choice_, wxEXPAND | wxALL, 1);
    choice_->Bind(wxEVT_CHOICE, &ChoiceComboField::onChoice, this);
}

void ChoiceComboField::onChoice(wxCommandEvent&)
{
    editor().setCommandValue(getCommand(), choice_->GetStringSelection().ToStdWstring());
}

// Builds one list control for each inner list. Their order in choices_ is the order of the words
// in the value, and they all share one handler.
MultipleChoiceComboField::MultipleChoiceComboField(CodeEditor& editor, wxPanel* panel, int id,
                                                   const std::wstring& command, const std::wstring& syntax,
                                                   const std::vector<std::vector<std::wstring>>& choices)
    : CodeField(editor, panel, id, command, syntax, false)
{
    for (const auto& list : choices) {
        wxArrayString entries;
        for (const auto& entry : list)
            entries.Add(entry);
        auto* choice = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries);
        choice->SetFont(smallFont(7));
        addControl(choice, wxEXPAND | wxALL, 1);
        choice->Bind(wxEVT_CHOICE, &MultipleChoiceComboField::onChoice, this);
        choices_.push_back(choice);
    }
}

// A change in one list rewrites the whole value. With lists (a, b) and (x, y), picking b in the
// first while the second is untouched gives "b x " with a blank at the end: an untouched list
// counts as its first entry.
void MultipleChoiceComboField::onChoice(wxCommandEvent&)
{
    std::wstring value;
    for (const wxChoice* choice : choices_)
        value += selectedOrFirst(choice) + L" ";
    editor().setCommandValue(getCommand(), value);
}

ChoiceListField::ChoiceListField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                                 const std::wstring& syntax, const std::vector<std::wstring>& choices)
    : CodeField(editor, panel, id, command, syntax, false), choices_(choices)
{
    for (const auto& choice : choices) {
        // The toolkit's own link shows each "_" of a choice doubled, taking
        // it for a mnemonic mark; the drawn one shows the text as written.
        auto* link = new wxGenericHyperlinkCtrl(panel, wxID_ANY, choice, choice);
        keepLinkColour(link);
        addControl(link, wxEXPAND | wxALL, 1);
        link->Bind(wxEVT_HYPERLINK, &ChoiceListField::onChoiceLink, this);
        // links_ and choices_ run in parallel, which lets the handler find a text by its link's
        // index.
        links_.push_back(link);
    }
}

// All links share this handler, so the sender is looked up by its pointer. The event is not
// skipped, which keeps the link from opening the choice as an address.
void ChoiceListField::onChoiceLink(wxHyperlinkEvent& event)
{
    for (std::size_t i = 0; i < links_.size(); ++i)
        if (links_[i] == event.GetEventObject())
            editor().setCommandValue(getCommand(), choices_[i]);
}

DirChooserField::DirChooserField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                                 const std::wstring& syntax, const std::wstring& initialDirectory)
    : CodeField(editor, panel, id, command, syntax, false), initialDirectory_(initialDirectory)
{
    auto* button = chooserButton(panel);
    addControl(button, wxEXPAND, 0);
    button->Bind(wxEVT_BUTTON, &DirChooserField::onButton, this);
}

// Opens in the initial directory each time, whatever was chosen before. The cursor is restored
// after a cancel too, so that each save has its restore.
void DirChooserField::onButton(wxCommandEvent&)
{
    editor().saveCursor();
    wxDirDialog dialog(&editor(), "Choose a directory", initialDirectory_, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() == wxID_OK)
        editor().appendCommandValue(getCommand(), dialog.GetPath().ToStdWstring());
    editor().restoreCursor();
}

FileChooserField::FileChooserField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                                   const std::wstring& syntax, const std::wstring& filter,
                                   const std::vector<std::wstring>& baseDirectories)
    : CodeField(editor, panel, id, command, syntax, false), filter_(filter), baseDirectories_(baseDirectories)
{
    auto* button = chooserButton(panel);
    addControl(button, wxEXPAND, 0);
    button->Bind(wxEVT_BUTTON, &FileChooserField::onButton, this);
}

// The start directory is kept by the editor under the command word, so it carries over from one
// opening to the next; a cancel leaves it as it was.
void FileChooserField::onButton(wxCommandEvent&)
{
    editor().saveCursor();
    wxFileDialog dialog(&editor(), "Choose a file", editor().getCommandDirectory(getCommand()), wxString(),
                        chooserFilter(filter_), wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() == wxID_OK) {
        editor().setCommandDirectory(getCommand(), dialog.GetDirectory().ToStdWstring());
        wxArrayString paths;
        dialog.GetPaths(paths);
        // Several files may be chosen at once, and each path is appended by a call of its own, in
        // the dialog's order.
        for (const wxString& path : paths)
            editor().appendCommandValue(getCommand(), chooserPathText(path.ToStdWstring(), baseDirectories_));
    }
    editor().restoreCursor();
}

SpinCodeField::SpinCodeField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                             const std::wstring& syntax, int minimum, int maximum, int initial)
    : CodeField(editor, panel, id, command, syntax, false)
{
    spin_ = new wxSpinCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, spinSize(pointSize()),
                           wxSP_ARROW_KEYS, minimum, maximum, initial);
    addControl(spin_, wxEXPAND | wxALL, 1);
    spin_->Bind(wxEVT_SPINCTRL, &SpinCodeField::onSpin, this);
}

void SpinCodeField::onSpin(wxSpinEvent&)
{
    editor().setCommandValue(getCommand(), std::to_wstring(spin_->GetValue()));
}

// Starts with the link alone; the pieces come from the add calls, whose order sets both the layout
// and the value.
AdvancedCodeField::AdvancedCodeField(CodeEditor& editor, wxPanel* panel, int id, const std::wstring& command,
                                     const std::wstring& syntax)
    : CodeField(editor, panel, id, command, syntax, false)
{
}

void AdvancedCodeField::addChoice(const std::vector<std::wstring>& choices, const std::wstring& toolTip)
{
    wxArrayString entries;
    for (const auto& entry : choices)
        entries.Add(entry);
    auto* choice = new wxChoice(panel(), wxID_ANY, wxDefaultPosition, wxDefaultSize, entries);
    choice->SetFont(smallFont(7));
    choice->SetToolTip(toolTip);
    // With the first entry selected, the value has a word for this list before the user touches
    // it. An empty list adds only its blank.
    if (!choices.empty())
        choice->SetSelection(0);
    addControl(choice, wxEXPAND | wxALL, 1);
    choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { writeValue(); });
    items_.emplace_back(choice);
}

// The range runs from 1 to maximum and starts at 1.
void AdvancedCodeField::addSpin(int maximum, const std::wstring& toolTip)
{
    auto* spin = new wxSpinCtrl(panel(), wxID_ANY, wxString(), wxDefaultPosition, spinSize(pointSize()),
                                wxSP_ARROW_KEYS, 1, maximum, 1);
    spin->SetToolTip(toolTip);
    addControl(spin, wxEXPAND | wxALL, 1);
    spin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { writeValue(); });
    items_.emplace_back(spin);
}

void AdvancedCodeField::addLabel(const std::wstring& text)
{
    addControl(new wxStaticText(panel(), wxID_ANY, text), wxALL | wxALIGN_BOTTOM, 5);
    // The text is stored beside the label, so value() needs no control for it.
    items_.emplace_back(text);
}

// Joins the pieces in the order they were added: a choice standing at "A", the label "to" and a
// spinner at 3 give "A to 3 ".
std::wstring AdvancedCodeField::value() const
{
    std::wstring value;
    for (const Item& item : items_) {
        // get_if yields null for a piece of another type, so only the fixed text is left for the
        // last branch.
        if (const auto* choice = std::get_if<wxChoice*>(&item))
            value += (*choice)->GetStringSelection().ToStdWstring() + L" ";
        else if (const auto* spin = std::get_if<wxSpinCtrl*>(&item))
            value += std::to_wstring((*spin)->GetValue()) + L" ";
        else
            value += std::get<std::wstring>(item) + L" ";
    }
    return value;
}

void AdvancedCodeField::writeValue()
{
    editor().setCommandValue(getCommand(), value());
}

// Pairs of description and pattern, parted by bars, as the file dialog expects them.
std::wstring resourceFileFilter()
{
    return L"Resources files (*.res)|*.res|All (*.*)|*.*";
}

// The rows stand in the order they are built, as each constructor appends its own row to the
// panel. The file chooser gets all resource directories, the directory chooser starts in the
// first, or with an empty path when there are none.
void addFieldSetupCodeFields(CodeEditor& editor, wxPanel* mainPanel)
{
    const std::vector<std::wstring>& directories = editor.resourceDirectories();
    // The four numbers form a single choice, so one click writes them together.
    editor.addCodeField(std::make_unique<ChoiceListField>(editor, mainPanel, 0, addActiveBoxKeyword(), boxSyntax(),
                                                          std::vector<std::wstring>{L"-500 -500 10000 10000"}));
    editor.addCodeField(std::make_unique<FileChooserField>(editor, mainPanel, 1, addResourceKeyword(), nameSyntax(),
                                                           resourceFileFilter(), directories));
    editor.addCodeField(std::make_unique<DirChooserField>(editor, mainPanel, 2, addResDirKeyword(), dirSyntax(),
                                                          directories.empty() ? std::wstring() : directories.front()));
}

} // namespace quillane
