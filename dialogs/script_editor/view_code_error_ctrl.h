// The editor's list of the messages of the last check, one coloured row per
// message. The rows are drawn on demand, so that a long script full of
// mistakes lists its messages at once.
#pragma once

#include "recognition/configuration_parser.h"

#include <wx/listctrl.h>
#include <wx/window.h>

#include <vector>

class ViewCodeErrorCtrl : public wxWindow {
public:
    explicit ViewCodeErrorCtrl(wxWindow* parent);

    void setMessages(const std::vector<quillane::ParseMessage>& messages);
    // Line -1, empty text and level 0 when no row is selected.
    quillane::ParseMessage getSelectedMessage() const;

    wxListCtrl* list() const { return list_; }
    const std::vector<quillane::ParseMessage>& messages() const { return messages_; }

private:
    wxListCtrl* list_ = nullptr;
    std::vector<quillane::ParseMessage> messages_;
};
