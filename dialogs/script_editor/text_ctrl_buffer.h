// A script box of the editor as the text logic sees it.
#pragma once

#include "dialogs/script_editor/script_text_buffer.h"

class wxTextCtrl;

namespace quillane {

class TextCtrlBuffer : public ScriptTextBuffer {
public:
    explicit TextCtrlBuffer(wxTextCtrl& box) : box_(box) {}

    std::wstring text() const override;
    long insertionPoint() const override;
    void setInsertionPoint(long position) override;
    void selection(long& from, long& to) const override;
    void setSelection(long from, long to) override;
    void replace(long from, long to, const std::wstring& text) override;
    void setFocus() override;

private:
    wxTextCtrl& box_;
};

} // namespace quillane
