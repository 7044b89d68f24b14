// The main window's view of the registered recognition kinds: their names,
// the choice of the active kind at start and what the active kind offers.
#pragma once

#include "app/core/menu_tables.h"

#include <string>
#include <vector>

namespace quillane {

// The registered kinds' names in the registry's order.
std::vector<std::wstring> registeredKindNames();

// Makes the stored kind active, else "Text", else the first registered kind;
// false when none could be made active.
bool chooseActiveKind(const std::wstring& storedName);

// Makes the kind of the name active; false, changing nothing, when no kind
// bears it.
bool activateKind(const std::wstring& name);

// What the menus and tool bar offer for the active kind.
KindFeatures activeKindFeatures();

} // namespace quillane
