/*
 * Binds a key hook that closes a dialog on Escape without modifiers and skips other keys, so that
 * they reach the focused control.
 */
#include "dialogs/escape_closes.h"

#include <wx/dialog.h>
#include <wx/event.h>

namespace quillane {

void closeOnEscape(wxDialog& dialog)
{
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
            dialog.Close();
        else
            event.Skip();
    });
}

} // namespace quillane
