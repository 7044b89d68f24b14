// The menus' keys before the keys of the focused window: the page view's
// scrolled window takes PgUp, PgDn, Home, End and Shift+arrows for itself,
// and the tab strip takes Home and End, before the menus would see them.
#include "app/core/ui_rules.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include <memory>

namespace quillane {

namespace {

bool isKeyOf(const wxAcceleratorEntry& accel, const wxKeyEvent& event)
{
    const int flags = accel.GetFlags();
    return accel.GetKeyCode() == event.GetKeyCode() && ((flags & wxACCEL_CTRL) != 0) == event.ControlDown()
        && ((flags & wxACCEL_SHIFT) != 0) == event.ShiftDown() && ((flags & wxACCEL_ALT) != 0) == event.AltDown();
}

// The item of the menu or its submenus whose key the event is; -1 for none.
int commandOfKey(const wxMenu& menu, const wxKeyEvent& event)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu()) {
            if (const int id = commandOfKey(*sub, event); id != wxID_NONE)
                return id;
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && isKeyOf(*accel, event))
            return item->GetId();
    }
    return wxID_NONE;
}

} // namespace

void QuillaneFrame::onCharHook(wxKeyEvent& event)
{
    // Other controls (the result tree, the slider, the kind choice) keep
    // their own keys.
    wxWindow* focus = FindFocus();
    const bool menusFirst = focus && (focus == notebook_ || dynamic_cast<PageView*>(focus));
    wxMenuBar* bar = GetMenuBar();
    int id = wxID_NONE;
    for (std::size_t i = 0; menusFirst && bar && id == wxID_NONE && i < bar->GetMenuCount(); ++i)
        id = commandOfKey(*bar->GetMenu(i), event);
    if (id == wxID_NONE) {
        event.Skip();
        return;
    }
    // As the menu would: a greyed item does nothing, by the rules of the
    // moment rather than those of the last idle time.
    if (!itemEnabled(id, frameState()))
        return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

} // namespace quillane
