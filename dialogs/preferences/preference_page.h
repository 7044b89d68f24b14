// One page of the preferences dialog: a column of rows, each a label and a
// field editor bound to one configuration key, and under them a red error
// line with "&Restore Defaults" and "&Apply". The page knows whether a row
// changed since it was last stored, checks its rows after every change, and
// stores them all on request.
#pragma once

#include <wx/panel.h>

#include <string>
#include <vector>

class wxBoxSizer;
class wxButton;
class wxFlexGridSizer;
class wxStaticText;
class wxUpdateUIEvent;

namespace quillane {

class FieldEditor;

class PreferencePage : public wxPanel {
public:
    PreferencePage(wxWindow* parent, const std::wstring& title);
    ~PreferencePage() override;

    // The editor must have the page as its parent.
    void addFieldEditor(FieldEditor* editor);
    void addSeparator();
    // Once, after the last row.
    void addApplyButtons();

    std::wstring getTitle() const { return title_; }
    // Every row stores its shown value, valid or not; the store is written.
    bool apply();
    // The error line shows the message of the first row that fails its
    // check, or nothing.
    void validateAll();
    void showError(const std::wstring& text);
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    const std::vector<FieldEditor*>& editors() const { return editors_; }
    // The text on the error line; empty while it is hidden.
    std::wstring errorText() const;
    wxButton* applyButton() const { return apply_; }
    wxButton* restoreDefaultsButton() const { return restoreDefaults_; }

protected:
    virtual void beforeStore(FieldEditor*) {}
    virtual void afterStore(FieldEditor*) {}

private:
    void onApply(wxCommandEvent& event);
    void onRestoreDefaults(wxCommandEvent& event);
    void onEditorChanged(wxCommandEvent& event);
    void onUpdateApply(wxUpdateUIEvent& event);

    wxBoxSizer* pageSizer_;
    wxFlexGridSizer* grid_;
    std::vector<FieldEditor*> editors_;
    wxStaticText* errorLine_ = nullptr;
    wxButton* restoreDefaults_ = nullptr;
    wxButton* apply_ = nullptr;
    std::wstring title_;
    bool modified_ = false;
};

} // namespace quillane
