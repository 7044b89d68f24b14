// The keyboard layouts built into the program, which the keyboard script
// editor writes into a script as "AddKey" lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillane {

struct KeyboardLayoutEntry {
    std::wstring name;
    std::vector<std::wstring> lines;  // "AddKey" lines, in key order
};

// "en_US" and "fr_FR", in that order.
const std::vector<KeyboardLayoutEntry>& keyboardLayouts();

// The lines of the layout at the index, each followed by a line feed; empty
// for an index past the list.
std::wstring keyboardLayoutText(std::size_t index);

} // namespace quillane
