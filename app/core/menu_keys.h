// Which menu item a key reaches when the focused window would take the key
// for itself: the window matches the menus' accelerators against the keys
// it intercepts, with the same rules for every item.
#pragma once

namespace quillane {

// A menu item's accelerator: its key code (upper case for a letter) and
// modifiers.
struct MenuKey {
    int code = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// A key pressed: the toolkit's code of the key, as on the key's unshifted
// level (so "=" for Shift+= on a US keyboard), and the modifiers held.
using KeyPress = MenuKey;

// Whether a key press is the accelerator: the same key and modifiers.
bool isPressOf(const MenuKey& accelerator, const KeyPress& press);

// Whether a typed character (the toolkit's character event) is the
// accelerator. Only a bare printable sign ("+", "-") is typed: which key and
// Shift give it depends on the keyboard layout, and the keypad types it too,
// so the character is what counts, whatever Shift it took.
bool isTypedAs(const MenuKey& accelerator, int character, bool ctrl, bool alt);

} // namespace quillane
