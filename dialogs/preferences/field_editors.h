// The rows of a preference page: each a small panel of one or two controls
// showing the value stored under one configuration key. It gives the value
// back to the store when its page is applied, shows its default on
// "&Restore Defaults", checks it, and raises EVT_FIELD_EDITOR_CHANGED on
// itself whenever the user changes it. Values go through the installed
// settings store; without one, editors show their defaults and store nothing.
#pragma once

#include <wx/event.h>
#include <wx/panel.h>

#include <optional>
#include <string>
#include <vector>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxRadioBox;
class wxSpinCtrl;
class wxTextCtrl;

namespace quillane {

wxDECLARE_EVENT(EVT_FIELD_EDITOR_CHANGED, wxCommandEvent);

class FieldEditor : public wxPanel {
public:
    FieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label);

    // False, with the message in getError, when the shown value fails the
    // editor's check.
    virtual bool validate() { return true; }
    virtual void loadFromConfig() = 0;
    virtual void loadDefault() = 0;
    virtual void storeToConfig() = 0;

    void notifyChanged();

    const std::wstring& getLabelText() const { return label_; }
    std::wstring getError() const { return error_; }
    void setError(const std::wstring& error) { error_ = error; }
    std::wstring getKey() const { return key_; }
    std::size_t getControlCount() const { return controls_.size(); }

protected:
    // Stretch -1 gives the first control of the row the spare width.
    void addControl(wxWindow* control, int stretch);
    // Sets the error text from a check's message; true when there is none.
    bool check(const std::optional<std::wstring>& message);

private:
    wxBoxSizer* row_;
    std::wstring error_;
    std::wstring key_;
    std::wstring label_;
    std::vector<wxWindow*> controls_;
};

class BooleanFieldEditor : public FieldEditor {
public:
    BooleanFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label, bool defaultValue);
    void loadFromConfig() override;
    void loadDefault() override;
    void storeToConfig() override;
    wxCheckBox* getCheckBox() { return box_; }

private:
    bool default_;
    wxCheckBox* box_;
};

class ComboFieldEditor : public FieldEditor {
public:
    ComboFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                     const std::wstring& defaultText, const std::vector<std::wstring>& choices);
    void loadFromConfig() override;
    void loadDefault() override;
    void storeToConfig() override;
    wxChoice* getChoice() { return choice_; }

private:
    void show(const std::wstring& text);

    std::wstring default_;
    wxChoice* choice_;
    std::vector<std::wstring> choices_;
};

class IntegerFieldEditor : public FieldEditor {
public:
    IntegerFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label, int defaultValue,
                       int minimum, int maximum);
    void loadFromConfig() override;
    void loadDefault() override;
    void storeToConfig() override;
    wxSpinCtrl* getSpinCtrl() { return spin_; }

private:
    int minimum_;
    int maximum_;
    wxSpinCtrl* spin_;
    int default_;
};

class RadioFieldEditor : public FieldEditor {
public:
    RadioFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label, int defaultIndex,
                     const std::vector<std::wstring>& options);
    void loadFromConfig() override;
    void loadDefault() override;
    void storeToConfig() override;
    wxRadioBox* getRadioBox() { return radio_; }

private:
    void show(int index);

    int default_;
    wxRadioBox* radio_;
    std::vector<std::wstring> options_;
};

class StringFieldEditor : public FieldEditor {
public:
    StringFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                      const std::wstring& defaultText);
    void loadFromConfig() override;
    void loadDefault() override;
    void storeToConfig() override;
    wxTextCtrl* getTextCtrl() { return text_; }
    std::wstring getText() const;
    // Reports a change, as typing does.
    void setText(const std::wstring& text);

protected:
    virtual void onTextChanged(wxCommandEvent& event);

private:
    wxTextCtrl* text_;
    std::wstring default_;
};

class StringButtonFieldEditor : public StringFieldEditor {
public:
    StringButtonFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                            const std::wstring& defaultText, const std::wstring& buttonLabel);
    wxButton* getButton() { return button_; }

protected:
    virtual void browse() {}

private:
    wxButton* button_;
    std::wstring buttonLabel_;
};

class DirectoryFieldEditor : public StringButtonFieldEditor {
public:
    DirectoryFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                         const std::wstring& defaultText, bool makeRelative);
    bool validate() override;
    // What "Browse" does with the chosen directory.
    void takeChosen(const std::wstring& path);

protected:
    void browse() override;

private:
    bool makeRelative_;
};

class FileFieldEditor : public StringButtonFieldEditor {
public:
    FileFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                    const std::wstring& defaultText, const std::wstring& filter, bool makeRelative);
    bool validate() override;
    // What "Browse" does with the chosen file.
    void takeChosen(const std::wstring& path);

protected:
    void browse() override;

private:
    std::wstring filter_;
    bool makeRelative_;
};

class DoubleFieldEditor : public StringFieldEditor {
public:
    DoubleFieldEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label, double defaultValue,
                      double minimum, double maximum);
    bool validate() override;
    void loadDefault() override;

private:
    double minimum_;
    double maximum_;
    double default_;
};

class ListEditor : public FieldEditor {
public:
    ListEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
               const std::vector<std::wstring>& defaultList);
    void loadFromConfig() override;
    void loadDefault() override;
    void storeToConfig() override;
    wxListCtrl* getListCtrl() { return list_; }
    bool contains(const std::wstring& text) const;
    // The entries from the top.
    std::vector<std::wstring> entries() const;
    // Puts the text at the top unless it is listed already; true when added.
    bool addEntry(const std::wstring& text);
    // "-": every selected entry goes, each reported as a change.
    void removeSelected();

protected:
    // "+".
    virtual void addItems() = 0;

private:
    void show(const std::vector<std::wstring>& entries);
    void onEndEdit(wxListEvent& event);

    wxButton* add_;
    wxButton* remove_;
    wxListCtrl* list_;
    std::vector<std::wstring> default_;
};

class DirListEditor : public ListEditor {
public:
    DirListEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label);
    bool validate() override;
    // What "+" does with the chosen directory.
    void addChosen(const std::wstring& path);

protected:
    void addItems() override;
};

class FileListEditor : public ListEditor {
public:
    FileListEditor(wxWindow* parent, const std::wstring& key, const std::wstring& label,
                   const std::vector<std::wstring>& defaultList, const std::wstring& filter);
    bool validate() override;
    // What "+" does with the files chosen at once, in the chooser's order.
    void addChosen(const std::vector<std::wstring>& paths);

protected:
    void addItems() override;

private:
    std::wstring filter_;
};

} // namespace quillane
