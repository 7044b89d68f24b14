/*
 * Forwards the text buffer calls to a wxTextCtrl held by reference, which must outlive this
 * object.
 */
#include "dialogs/script_editor/text_ctrl_buffer.h"

#include <wx/textctrl.h>

namespace quillane {

std::wstring TextCtrlBuffer::text() const
{
    return box_.GetValue().ToStdWstring();
}

long TextCtrlBuffer::insertionPoint() const
{
    return box_.GetInsertionPoint();
}

void TextCtrlBuffer::setInsertionPoint(long position)
{
    box_.SetInsertionPoint(position);
}

void TextCtrlBuffer::selection(long& from, long& to) const
{
    box_.GetSelection(&from, &to);
}

void TextCtrlBuffer::setSelection(long from, long to)
{
    box_.SetSelection(from, to);
}

// The range from..to gives way to the text and the cursor ends right behind it: three characters
// put in at 5 leave it at 8.
void TextCtrlBuffer::replace(long from, long to, const std::wstring& text)
{
    box_.Replace(from, to, text);
    // The control's own placement of the cursor after a replace varies.
    box_.SetInsertionPoint(from + static_cast<long>(text.size()));
}

void TextCtrlBuffer::setFocus()
{
    box_.SetFocus();
}

} // namespace quillane
