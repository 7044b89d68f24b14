// Find and replace of the script editor, as a bar inside it: a window of its
// own would get no keys while the editor runs modally. Its buttons and keys
// send the toolkit's find events (find next, replace, replace all, close)
// with the search and replace texts and the match-case and whole-word flags.
#pragma once

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

namespace quillane {

class FindBar : public wxPanel {
public:
    explicit FindBar(wxWindow* parent);

    // Shows the bar with the search text and puts the keys into it.
    void open(const wxString& search);

    wxTextCtrl* findField() const { return find_; }
    wxTextCtrl* replaceField() const { return replace_; }
    wxCheckBox* matchCase() const { return matchCase_; }
    wxCheckBox* wholeWord() const { return wholeWord_; }
    wxButton* button(int id) const;

    // The identifiers of the bar's buttons.
    enum : int { findNextId = wxID_HIGHEST + 100, replaceId, replaceAllId, closeId };

private:
    void send(wxEventType type);

    wxTextCtrl* find_ = nullptr;
    wxTextCtrl* replace_ = nullptr;
    wxCheckBox* matchCase_ = nullptr;
    wxCheckBox* wholeWord_ = nullptr;
};

} // namespace quillane
