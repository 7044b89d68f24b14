// The menus' keys before the keys of the focused window: the page view's
// scrolled window takes PgUp, PgDn, Home, End and Shift+arrows for itself,
// and the tab strip takes Home and End, before the menus would see them.
// Neither hands a typed sign ("+" is Shift+= on a US keyboard, or the
// keypad's key) to the menus, whose accelerator names the character.
#include "app/core/menu_keys.h"
#include "app/core/ui_rules.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include <memory>

namespace quillane {

namespace {

MenuKey menuKeyOf(const wxAcceleratorEntry& accel)
{
    const int flags = accel.GetFlags();
    return {accel.GetKeyCode(), (flags & wxACCEL_CTRL) != 0, (flags & wxACCEL_SHIFT) != 0,
            (flags & wxACCEL_ALT) != 0};
}

// The item of the menu or its submenus whose key matches; -1 for none.
int commandOfKey(const wxMenu& menu, const std::function<bool(const MenuKey&)>& matches)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu()) {
            if (const int id = commandOfKey(*sub, matches); id != wxID_NONE)
                return id;
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && matches(menuKeyOf(*accel)))
            return item->GetId();
    }
    return wxID_NONE;
}

} // namespace

bool QuillaneFrame::runMenuKey(const std::function<bool(const MenuKey&)>& matches)
{
    wxMenuBar* bar = GetMenuBar();
    int id = wxID_NONE;
    for (std::size_t i = 0; bar && id == wxID_NONE && i < bar->GetMenuCount(); ++i)
        id = commandOfKey(*bar->GetMenu(i), matches);
    if (id == wxID_NONE)
        return false;
    // As the menu would: a greyed item does nothing, by the rules of the
    // moment rather than those of the last idle time.
    if (itemEnabled(id, frameState())) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(this);
        ProcessWindowEvent(command);
    }
    return true;
}

void QuillaneFrame::onCharHook(wxKeyEvent& event)
{
    // Other controls (the result tree, the slider, the kind choice) keep
    // their own keys.
    wxWindow* focus = FindFocus();
    const bool menusFirst = focus && (focus == notebook_ || dynamic_cast<PageView*>(focus));
    const KeyPress press{event.GetKeyCode(), event.ControlDown(), event.ShiftDown(), event.AltDown()};
    if (!menusFirst || !runMenuKey([&](const MenuKey& key) { return isPressOf(key, press); }))
        event.Skip();
}

void QuillaneFrame::onMenuCharacter(wxKeyEvent& event)
{
    const int character = static_cast<int>(event.GetUnicodeKey());
    if (character == WXK_NONE || !runMenuKey([&](const MenuKey& key) {
            return isTypedAs(key, character, event.ControlDown(), event.AltDown());
        }))
        event.Skip();
}

} // namespace quillane
