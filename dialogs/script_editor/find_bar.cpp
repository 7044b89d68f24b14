/*
 * Buttons, Enter in either field and a plain Escape all end in send(), which reads the fields and
 * check boxes afresh and raises one event from the bar. The bar neither searches nor hides itself
 * on close; both are left to the handler of the event. open() sets only the search text, so the
 * replacement and the check boxes keep their state from one use to the next.
 */
#include "dialogs/script_editor/find_bar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

namespace quillane {

FindBar::FindBar(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    auto* row = new wxWrapSizer(wxHORIZONTAL);
    const auto add = [row](wxWindow* window) { row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2); };
    add(new wxStaticText(this, wxID_ANY, "Find:"));
    find_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(160, -1), wxTE_PROCESS_ENTER);
    add(find_);
    add(new wxStaticText(this, wxID_ANY, "Replace with:"));
    replace_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(160, -1), wxTE_PROCESS_ENTER);
    add(replace_);
    matchCase_ = new wxCheckBox(this, wxID_ANY, "Match case");
    add(matchCase_);
    wholeWord_ = new wxCheckBox(this, wxID_ANY, "Whole word");
    add(wholeWord_);
    add(new wxButton(this, findNextId, "Find next"));
    add(new wxButton(this, replaceId, "Replace"));
    add(new wxButton(this, replaceAllId, "Replace all"));
    add(new wxButton(this, closeId, "Close"));
    SetSizer(row);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { send(wxEVT_FIND_NEXT); }, findNextId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { send(wxEVT_FIND_REPLACE); }, replaceId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { send(wxEVT_FIND_REPLACE_ALL); }, replaceAllId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { send(wxEVT_FIND_CLOSE); }, closeId);
    // wxEVT_TEXT_ENTER reaches only fields made with wxTE_PROCESS_ENTER, so that style and these
    // two bindings belong together.
    find_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { send(wxEVT_FIND_NEXT); });
    replace_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { send(wxEVT_FIND_REPLACE); });
    // Escape closes the bar, not the editor around it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Other keys, Escape with a modifier among them, must be skipped on, or nothing could be
        // typed into the fields.
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
            send(wxEVT_FIND_CLOSE);
        else
            event.Skip();
    });
}

void FindBar::open(const wxString& search)
{
    find_->ChangeValue(search);
    Show();
    // A hidden window takes no room in a sizer, so the parent has to lay out again once the bar is
    // shown.
    GetParent()->Layout();
    find_->SetFocus();
    find_->SelectAll();
}

wxButton* FindBar::button(int id) const
{
    // Null when no child has the identifier or when that child is no button.
    return dynamic_cast<wxButton*>(FindWindow(id));
}

void FindBar::send(wxEventType type)
{
    wxFindDialogEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetFindString(find_->GetValue());
    event.SetReplaceString(replace_->GetValue());
    event.SetFlags((matchCase_->GetValue() ? wxFR_MATCHCASE : 0) | (wholeWord_->GetValue() ? wxFR_WHOLEWORD : 0));
    ProcessWindowEvent(event);
}

} // namespace quillane
