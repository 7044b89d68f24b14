/*
 * Compares an accelerator with key input by two separate rules: a key press must agree in code and
 * every modifier, while a typed sign is judged by its character.
 */
#include "app/core/menu_keys.h"

namespace quillane {

namespace {

bool isTypedSign(int code)
{
    // Letters and digits stay keys: their accelerators name the key.
    return code > ' ' && code < 0x7f && !(code >= '0' && code <= '9') && !(code >= 'A' && code <= 'Z')
        && !(code >= 'a' && code <= 'z');
}

} // namespace

bool isPressOf(const MenuKey& accelerator, const KeyPress& press)
{
    return accelerator.code == press.code && accelerator.ctrl == press.ctrl && accelerator.shift == press.shift
        && accelerator.alt == press.alt;
}

bool isTypedAs(const MenuKey& accelerator, int character, bool ctrl, bool alt)
{
    // Shift is not passed in, so a plus typed with or without it matches.
    return !accelerator.ctrl && !accelerator.shift && !accelerator.alt && isTypedSign(accelerator.code)
        && character == accelerator.code && !ctrl && !alt;
}

} // namespace quillane
