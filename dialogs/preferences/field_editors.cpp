/*
 * Implements panels that tie a settings key to the controls for editing its value. A constructor
 * creates the controls, shows the stored value or the default, and binds its change handler after
 * that, so the first filling is not reported. Later changes go out as EVT_FIELD_EDITOR_CHANGED
 * through notifyChanged and stay in the controls until storeToConfig writes them. Validation is a
 * separate step: it keeps its message in error_, and storeToConfig does not run it, so the order
 * is up to the caller. Without a settings store, defaults are shown and writes are dropped.
 */
#include "dialogs/preferences/field_editors.h"

#include "settings/config_access.h"
#include "settings/config_store.h"
#include "settings/settings.h"
#include "dialogs/preferences/preference_rules.h"
#include "document/number_text.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace quillane {

wxDEFINE_EVENT(EVT_FIELD_EDITOR_CHANGED, wxCommandEvent);

namespace {

constexpr int kTextWidth = 300;
constexpr int kButtonWidth = 100;

wxArrayString toArray(const std::vector<std::wstring>& texts)
{
    wxArrayString array;
    for (const std::wstring& text : texts)
        array.Add(wxString(text));
    return array;
}

// A missing store and a value that cannot be read both give no value, so callers handle the two
// alike with their default.
std::optional<int> storedInteger(const std::wstring& key)
{
    const wxConfigBase* store = settingsStore();
    return store ? readConfigInteger(*store, wxString(key)) : std::nullopt;
}

std::wstring storedText(const std::wstring& key, const std::wstring& defaultText)
{
    const wxConfigBase* store = settingsStore();
    return store ? readConfigString(*store, wxString(key), defaultText) : defaultText;
}

// Does nothing without a store; the caller gets no sign of it.
void storeText(const std::wstring& key, const std::wstring& text)
{
    if (wxConfigBase* store = settingsStore())
        store->Write(wxString(key), wxString(text));
}

// Numbers are written as decimal text, so 1 is stored as "1".
void storeInteger(const std::wstring& key, int value)
{
    storeText(key, std::to_wstring(value));
}

} // namespace

// Sets up an empty row which derived constructors fill through addControl. The label is only kept
// here; no control is made for it. The panel owns the sizer from SetSizer on.
FieldEditor::FieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL),
      row_(new wxBoxSizer(wxHORIZONTAL)),
      key_(key),
      label_(label)
{
    SetSizer(row_);
}

void FieldEditor::addControl(wxWindow* control, int stretch)
{
    // Only the first control can take the spare width, and only if added with -1. A text field
    // followed by its button, both with -1, get 1 and 0. The test has to precede push_back, which
    // makes the list non-empty.
    const int proportion = stretch == -1 && controls_.empty() ? 1 : 0;
    row_->Add(control, proportion, wxEXPAND | wxALL, 5);
    controls_.push_back(control);
}

// Handlers run before this returns. As a command event it also travels up to parent windows until
// one handles it, so it can be bound on the editor or on a window around it.
void FieldEditor::notifyChanged()
{
    wxCommandEvent event(EVT_FIELD_EDITOR_CHANGED, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

// No message means valid: an error from an earlier check is then cleared and true is returned.
// Otherwise the text is kept and the result is false.
bool FieldEditor::check(const std::optional<std::wstring>& message)
{
    error_ = message.value_or(std::wstring());
    return !message;
}

BooleanFieldEditor::BooleanFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                       bool defaultValue)
    : FieldEditor(parent, key, label), default_(defaultValue), box_(new wxCheckBox(this, wxID_ANY, wxEmptyString))
{
    addControl(box_, -1);
    loadFromConfig();
    box_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { notifyChanged(); });
}

void BooleanFieldEditor::loadFromConfig()
{
    const std::optional<int> stored = storedInteger(getKey());
    // Any stored number except 0 counts as checked; the default applies only when no number was
    // found.
    box_->SetValue(stored ? *stored != 0 : default_);
}

void BooleanFieldEditor::loadDefault()
{
    box_->SetValue(default_);
}

void BooleanFieldEditor::storeToConfig()
{
    storeInteger(getKey(), box_->GetValue() ? 1 : 0);
}

// The texts are kept beside the control, in the same order, so that a selected index leads back to
// the original text.
ComboFieldEditor::ComboFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                   const std::wstring& defaultText, const std::vector<std::wstring>& choices)
    : FieldEditor(parent, key, label),
      default_(defaultText),
      choice_(new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, toArray(choices))),
      choices_(choices)
{
    addControl(choice_, -1);
    loadFromConfig();
    choice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { notifyChanged(); });
}

void ComboFieldEditor::show(const std::wstring& text)
{
    // Setting a selection from code sends no choice event, so loading a value does not report a
    // change.
    choice_->SetSelection(choiceIndex(choices_, text));
}

void ComboFieldEditor::loadFromConfig()
{
    show(storedText(getKey(), default_));
}

void ComboFieldEditor::loadDefault()
{
    show(default_);
}

// Stores the text and not its index, so the choices may be reordered without changing the meaning
// of a stored setting.
void ComboFieldEditor::storeToConfig()
{
    // With no choice on show the stored text (one the user set outside the
    // list) is kept rather than erased.
    const int selection = choice_->GetSelection();
    if (selection != wxNOT_FOUND)
        storeText(getKey(), choices_[static_cast<std::size_t>(selection)]);
}

// The spin control enforces the limits itself. It is added with stretch 0 and keeps its natural
// width.
IntegerFieldEditor::IntegerFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                       int defaultValue, int minimum, int maximum)
    : FieldEditor(parent, key, label),
      minimum_(minimum),
      maximum_(maximum),
      spin_(new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, minimum,
                           maximum, defaultValue)),
      default_(defaultValue)
{
    addControl(spin_, 0);
    loadFromConfig();
    spin_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { notifyChanged(); });
}

void IntegerFieldEditor::loadFromConfig()
{
    spin_->SetValue(storedInteger(getKey()).value_or(default_));
}

void IntegerFieldEditor::loadDefault()
{
    spin_->SetValue(default_);
}

void IntegerFieldEditor::storeToConfig()
{
    storeInteger(getKey(), spin_->GetValue());
}

// As many columns as options puts all buttons into one row.
RadioFieldEditor::RadioFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                   int defaultIndex, const std::vector<std::wstring>& options)
    : FieldEditor(parent, key, label),
      default_(defaultIndex),
      radio_(new wxRadioBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, toArray(options),
                            static_cast<int>(options.size()), wxRA_SPECIFY_COLS)),
      options_(options)
{
    addControl(radio_, -1);
    loadFromConfig();
    radio_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { notifyChanged(); });
}

void RadioFieldEditor::show(int index)
{
    // A stored index without an option shows the default one.
    if (index < 0 || index >= static_cast<int>(options_.size()))
        index = default_;
    // The default is checked as well: with 3 options and a default of 1, a stored 7 selects 1, but
    // with a default of 5 the control is left as it is. This also covers an empty list of options.
    if (index >= 0 && index < static_cast<int>(options_.size()))
        radio_->SetSelection(index);
}

void RadioFieldEditor::loadFromConfig()
{
    show(storedInteger(getKey()).value_or(default_));
}

void RadioFieldEditor::loadDefault()
{
    show(default_);
}

// The index is stored, so reordering the options would give existing settings another meaning.
void RadioFieldEditor::storeToConfig()
{
    storeInteger(getKey(), radio_->GetSelection());
}

StringFieldEditor::StringFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                     const std::wstring& defaultText)
    : FieldEditor(parent, key, label),
      text_(new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kTextWidth, -1))),
      default_(defaultText)
{
    addControl(text_, -1);
    loadFromConfig();
    // Bound after loading: setting the text of this control sends wxEVT_TEXT, and the initial
    // value would count as a change.
    text_->Bind(wxEVT_TEXT, &StringFieldEditor::onTextChanged, this);
}

std::wstring StringFieldEditor::getText() const
{
    return text_->GetValue().ToStdWstring();
}

// The control reports this like typing, so defaults and paths taken from a chooser notify
// listeners without a further call.
void StringFieldEditor::setText(const std::wstring& text)
{
    text_->SetValue(wxString(text));
}

void StringFieldEditor::onTextChanged(wxCommandEvent&)
{
    notifyChanged();
}

void StringFieldEditor::loadFromConfig()
{
    text_->SetValue(wxString(storedText(getKey(), default_)));
}

void StringFieldEditor::loadDefault()
{
    setText(default_);
}

void StringFieldEditor::storeToConfig()
{
    storeText(getKey(), getText());
}

// The text field was added by the base constructor and takes the spare width; the button, added
// second, keeps its own.
StringButtonFieldEditor::StringButtonFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                                 const std::wstring& defaultText, const std::wstring& buttonLabel)
    : StringFieldEditor(parent, key, label, defaultText),
      button_(new wxButton(this, wxID_ANY, wxString(buttonLabel), wxDefaultPosition, wxSize(kButtonWidth, -1))),
      buttonLabel_(buttonLabel)
{
    addControl(button_, -1);
    // browse is called at the click, when the object is complete, so the derived class's version
    // runs. A direct call in this constructor would not reach it.
    button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { browse(); });
}

DirectoryFieldEditor::DirectoryFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                           const std::wstring& defaultText, bool makeRelative)
    : StringButtonFieldEditor(parent, key, label, defaultText, L"Browse"), makeRelative_(makeRelative)
{
}

bool DirectoryFieldEditor::validate()
{
    return check(directoryError(getText()));
}

// Replaces the text with the chosen path, converted relative to the application directory if the
// editor was built that way. The change event follows from setText.
void DirectoryFieldEditor::takeChosen(const std::wstring& path)
{
    setText(makeRelative_ ? relativeToApplicationDirectory(path) : path);
}

void DirectoryFieldEditor::browse()
{
    // The text may be relative to the application directory, so it is made absolute before the
    // chooser gets a start folder. Cancelling leaves the text untouched.
    const wxFileName shown(wxString(absoluteFromApplicationDirectory(getText())));
    wxDirDialog chooser(this, "Choose a directory", shown.GetPath(), wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
    if (chooser.ShowModal() == wxID_OK)
        takeChosen(chooser.GetPath().ToStdWstring());
}

FileFieldEditor::FileFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                 const std::wstring& defaultText, const std::wstring& filter, bool makeRelative)
    : StringButtonFieldEditor(parent, key, label, defaultText, L"Browse"), filter_(filter), makeRelative_(makeRelative)
{
}

// The label goes into the check along with the text. Typed paths are covered too, which the
// chooser's own rule about existing files does not reach.
bool FileFieldEditor::validate()
{
    return check(fileError(getLabelText(), getText()));
}

void FileFieldEditor::takeChosen(const std::wstring& path)
{
    setText(makeRelative_ ? relativeToApplicationDirectory(path) : path);
}

void FileFieldEditor::browse()
{
    // Opens the chooser at the current file: for /data/a.ink the folder is /data and the suggested
    // name a.ink.
    const wxFileName shown(wxString(absoluteFromApplicationDirectory(getText())));
    wxFileDialog chooser(this, "Choose a file", shown.GetPath(), shown.GetFullName(),
                         wxString(chooserFilter(filter_)), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() == wxID_OK)
        takeChosen(chooser.GetPath().ToStdWstring());
}

// The default is handed down as formatted text because the base constructor already loads and
// shows the value, before the members of this class exist.
DoubleFieldEditor::DoubleFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                                     double defaultValue, double minimum, double maximum)
    : StringFieldEditor(parent, key, label, formatFixed(defaultValue)),
      minimum_(minimum),
      maximum_(maximum),
      default_(defaultValue)
{
}

bool DoubleFieldEditor::validate()
{
    return check(doubleError(getText(), minimum_, maximum_));
}

// Formats the number as the constructor does, so a reset shows the same text as a first start
// without a stored value.
void DoubleFieldEditor::loadDefault()
{
    setText(formatFixed(default_));
}

// The buttons sit in a panel of their own, stacked beside the list; that panel is the second
// control and so does not stretch. The list must exist before loadFromConfig, which fills it.
ListEditor::ListEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                       const std::vector<std::wstring>& defaultList)
    : FieldEditor(parent, key, label), default_(defaultList)
{
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(kTextWidth, -1), wxLC_LIST | wxLC_EDIT_LABELS);
    addControl(list_, -1);
    auto* buttons = new wxPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    add_ = new wxButton(buttons, wxID_ANY, "+");
    remove_ = new wxButton(buttons, wxID_ANY, "-");
    column->Add(add_, 0, wxEXPAND | wxALL, 2);
    column->Add(remove_, 0, wxEXPAND | wxALL, 2);
    buttons->SetSizer(column);
    addControl(buttons, -1);
    loadFromConfig();
    list_->Bind(wxEVT_LIST_END_LABEL_EDIT, &ListEditor::onEndEdit, this);
    add_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { addItems(); });
    remove_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { removeSelected(); });
}

// Appends at the end, which keeps the order of the entries. It bypasses addEntry, so duplicates
// are shown as they are and no change is reported.
void ListEditor::show(const std::vector<std::wstring>& entries)
{
    list_->DeleteAllItems();
    for (const std::wstring& entry : entries)
        list_->InsertItem(list_->GetItemCount(), wxString(entry));
}

void ListEditor::loadFromConfig()
{
    const wxConfigBase* store = settingsStore();
    show(store ? readConfigList(*store, wxString(getKey()), default_) : default_);
}

void ListEditor::loadDefault()
{
    show(default_);
}

// All entries go under one key as a single joined text.
void ListEditor::storeToConfig()
{
    storeText(getKey(), joinConfigList(entries()));
}

// Reads the control itself; no second copy of the list has to be kept in step with edits in place.
std::vector<std::wstring> ListEditor::entries() const
{
    std::vector<std::wstring> result;
    for (long i = 0; i < list_->GetItemCount(); ++i)
        result.push_back(list_->GetItemText(i).ToStdWstring());
    return result;
}

// Compares exactly, so two spellings of a path that differ in case count as different entries.
bool ListEditor::contains(const std::wstring& text) const
{
    for (long i = 0; i < list_->GetItemCount(); ++i)
        if (list_->GetItemText(i).ToStdWstring() == text)
            return true;
    return false;
}

// Puts a new entry at the top and returns false, without an event, if the text is already listed.
bool ListEditor::addEntry(const std::wstring& text)
{
    if (contains(text))
        return false;
    list_->InsertItem(0, wxString(text));
    // Otherwise the page would stay unmodified and leaving it would drop
    // the entry without asking.
    notifyChanged();
    return true;
}

void ListEditor::removeSelected()
{
    // Goes backwards because a deletion shifts the later items down. With items 1 and 2 selected,
    // deleting 1 first would move 2 into its place, and a forward loop would step over it.
    for (long i = list_->GetItemCount() - 1; i >= 0; --i) {
        if (list_->GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED) {
            list_->DeleteItem(i);
            // One event per deleted item: a listener may still see selected items with lower
            // indexes, which are deleted next.
            notifyChanged();
        }
    }
}

void ListEditor::onEndEdit(wxListEvent& event)
{
    // Lets the control take over the new text. That happens after this handler, so a listener
    // calling entries() during the notification still gets the old text.
    event.Skip();
    if (!event.IsEditCancelled())
        notifyChanged();
}

DirListEditor::DirListEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label)
    : ListEditor(parent, key, label, defaultResourceDirectories())
{
}

bool DirListEditor::validate()
{
    return check(directoryListError(getLabelText(), entries()));
}

// Made relative first, so the duplicate check in addEntry compares the form in which entries are
// added here.
void DirListEditor::addChosen(const std::wstring& path)
{
    addEntry(relativeToApplicationDirectory(path));
}

void DirListEditor::addItems()
{
    wxDirDialog chooser(this, "Choose a directory", wxEmptyString, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
    if (chooser.ShowModal() == wxID_OK)
        addChosen(chooser.GetPath().ToStdWstring());
}

FileListEditor::FileListEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                               const std::vector<std::wstring>& defaultList, const std::wstring& filter)
    : ListEditor(parent, key, label, defaultList), filter_(filter)
{
}

bool FileListEditor::validate()
{
    return check(fileListError(getLabelText(), entries()));
}

// Each path goes to the top in turn, so a, b, c end up as c, b, a above the older entries. Paths
// already listed are skipped, and each added one sends its own event.
void FileListEditor::addChosen(const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
        addEntry(path);
}

void FileListEditor::addItems()
{
    wxFileDialog chooser(this, "Choose one or several files", wxEmptyString, wxEmptyString,
                         wxString(chooserFilter(filter_)), wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (chooser.ShowModal() != wxID_OK)
        return;
    wxArrayString chosen;
    // With multiple selection allowed, the paths have to be fetched as a list. They are added as
    // the chooser gives them, not made relative as in the directory list.
    chooser.GetPaths(chosen);
    std::vector<std::wstring> paths;
    for (const wxString& path : chosen)
        paths.push_back(path.ToStdWstring());
    addChosen(paths);
}

} // namespace quillane
