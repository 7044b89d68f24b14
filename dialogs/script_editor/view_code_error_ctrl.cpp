/*
 * Shows parser messages in a virtual list: the control owns the vector, and the inner list reads
 * it by reference whenever wxWidgets asks for a row. The row count and the vector must therefore
 * change together, which setMessages sees to.
 */
#include "dialogs/script_editor/view_code_error_ctrl.h"

#include "dialogs/script_editor/script_validation.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

class MessageRows : public wxListCtrl {
public:
    MessageRows(wxWindow* parent, const std::vector<quillane::ParseMessage>& messages)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(700, 40),
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxLC_HRULES),
          messages_(messages)
    {
    }

    wxString OnGetItemText(long item, long) const override
    {
        return quillane::errorRow(messages_.at(static_cast<std::size_t>(item))).text;
    }

    // The list gets a pointer to the one shared attribute, which the next call recolours; it is
    // mutable because this callback is const.
    wxItemAttr* OnGetItemAttr(long item) const override
    {
        const auto colour = quillane::errorRow(messages_.at(static_cast<std::size_t>(item))).colour;
        attr_.SetTextColour(wxColour(colour.red, colour.green, colour.blue));
        return &attr_;
    }

private:
    const std::vector<quillane::ParseMessage>& messages_;
    mutable wxItemAttr attr_;
};

} // namespace

ViewCodeErrorCtrl::ViewCodeErrorCtrl(wxWindow* parent) : wxWindow(parent, wxID_ANY)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Script Error List"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    list_ = new MessageRows(this, messages_);
    list_->AppendColumn("Column0", wxLIST_FORMAT_LEFT, 670);
    sizer->Add(list_, 1, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);
}

void ViewCodeErrorCtrl::setMessages(const std::vector<quillane::ParseMessage>& messages)
{
    // With no rows announced while the vector is swapped, no row is asked for that the new vector
    // lacks; at() would throw for it.
    list_->SetItemCount(0);
    messages_ = messages;
    list_->SetItemCount(static_cast<long>(messages_.size()));
    list_->Refresh();
}

quillane::ParseMessage ViewCodeErrorCtrl::getSelectedMessage() const
{
    // GetNextItem gives -1 when nothing is selected, which the check below catches before the cast
    // can wrap.
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || static_cast<std::size_t>(row) >= messages_.size())
        return {-1, L"", 0};
    return messages_[static_cast<std::size_t>(row)];
}
