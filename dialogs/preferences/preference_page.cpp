/*
 * Lays out rows in a two-column grid of label and editor, and runs the cycle of change, check and
 * store over them. An editor's change event marks the page modified and checks the rows again. UI
 * update events carry that mark to the Apply button, and applying stores the rows in the order
 * they were added, then clears it. Until the button row is built, the error line and both buttons
 * are null.
 */
#include "dialogs/preferences/preference_page.h"

#include "settings/config_store.h"
#include "dialogs/preferences/field_editors.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace quillane {

PreferencePage::PreferencePage(wxWindow* parent, const std::wstring& title)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTAB_TRAVERSAL),
      pageSizer_(new wxBoxSizer(wxVERTICAL)),
      grid_(new wxFlexGridSizer(2, 0, 0)),
      title_(title)
{
    grid_->AddGrowableCol(1, 1);
    pageSizer_->Add(grid_, 1, wxEXPAND | wxALL, 5);
    SetSizer(pageSizer_);
}

// The child windows outlive this body, since the wxWidgets base destroys them afterwards;
// unbinding here keeps a late event from reaching a half-destroyed page.
PreferencePage::~PreferencePage()
{
    for (FieldEditor* editor : editors_)
        editor->Unbind(EVT_FIELD_EDITOR_CHANGED, &PreferencePage::onEditorChanged, this);
    if (apply_) {
        apply_->Unbind(wxEVT_BUTTON, &PreferencePage::onApply, this);
        apply_->Unbind(wxEVT_UPDATE_UI, &PreferencePage::onUpdateApply, this);
    }
    if (restoreDefaults_)
        restoreDefaults_->Unbind(wxEVT_BUTTON, &PreferencePage::onRestoreDefaults, this);
}

void PreferencePage::addFieldEditor(FieldEditor* editor)
{
    grid_->Add(new wxStaticText(this, wxID_ANY, wxString(editor->getLabelText())), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid_->Add(editor, 1, wxEXPAND | wxALL, 5);
    // The position here decides the order of storing and which failing row is reported first.
    editors_.push_back(editor);
    editor->Bind(EVT_FIELD_EDITOR_CHANGED, &PreferencePage::onEditorChanged, this);
    pageSizer_->Layout();
}

void PreferencePage::addSeparator()
{
    // One line per column: a single one would shift the next row, putting its label in the editor
    // column.
    grid_->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND);
    grid_->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND);
}

void PreferencePage::addApplyButtons()
{
    errorLine_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
    errorLine_->SetForegroundColour(*wxRED);
    pageSizer_->Add(errorLine_, 0, wxEXPAND | wxALL, 5);
    showError(std::wstring());
    pageSizer_->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    restoreDefaults_ = new wxButton(this, wxID_DEFAULT, "&Restore Defaults");
    apply_ = new wxButton(this, wxID_APPLY, "&Apply");
    bar->Add(restoreDefaults_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    bar->Add(apply_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    pageSizer_->Add(bar, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    restoreDefaults_->Bind(wxEVT_BUTTON, &PreferencePage::onRestoreDefaults, this);
    apply_->Bind(wxEVT_BUTTON, &PreferencePage::onApply, this);
    apply_->Bind(wxEVT_UPDATE_UI, &PreferencePage::onUpdateApply, this);
}

bool PreferencePage::apply()
{
    for (FieldEditor* editor : editors_) {
        beforeStore(editor);
        editor->storeToConfig();
        afterStore(editor);
    }
    // A failed write is logged by the store, which tries again at exit.
    if (wxConfigBase* store = settingsStore())
        store->Flush();
    // Cleared after the loop, not before it: a store hook that changes an editor's text raises a
    // change event, which sets the flag again.
    modified_ = false;
    return true;
}

void PreferencePage::validateAll()
{
    showError(std::wstring());
    for (FieldEditor* editor : editors_) {
        if (!editor->validate()) {
            showError(editor->getError());
            return;
        }
    }
}

void PreferencePage::showError(const std::wstring& text)
{
    if (errorLine_) {
        errorLine_->SetLabelText(wxString(text));
        errorLine_->Show(!text.empty());
    }
    // Showing or hiding the line does not move its neighbours by itself, so the sizers have to run
    // again.
    if (wxWindow* parent = GetParent())
        parent->Layout();
    Layout();
}

std::wstring PreferencePage::errorText() const
{
    // IsShown tells the line's own state, so the message is returned even while the page itself is
    // hidden.
    return errorLine_ && errorLine_->IsShown() ? errorLine_->GetLabelText().ToStdWstring() : std::wstring();
}

void PreferencePage::onApply(wxCommandEvent&)
{
    apply();
    // The button is disabled now: kept there, the focus would take the
    // dialog's keys (Escape among them) with it.
    if (wxWindow::FindFocus() == apply_)
        restoreDefaults_->SetFocus();
}

void PreferencePage::onRestoreDefaults(wxCommandEvent&)
{
    for (FieldEditor* editor : editors_)
        editor->loadDefault();
    // Check boxes, choices, spin controls, radio boxes and lists do not
    // report what the program sets: without this the restored values would
    // be dropped on leaving the page, without a question.
    modified_ = true;
    // Run once all rows hold their defaults, since a check during the loop could judge rows not
    // yet restored.
    validateAll();
}

void PreferencePage::onEditorChanged(wxCommandEvent&)
{
    modified_ = true;
    validateAll();
}

void PreferencePage::onUpdateApply(wxUpdateUIEvent& event)
{
    event.Enable(modified_);
}

} // namespace quillane
