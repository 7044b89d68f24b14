// What the main window's menus and tool bar offer for the active recognition
// kind.
#pragma once

#include "app/core/menu_tables.h"

namespace quillane {

KindFeatures activeKindFeatures();

} // namespace quillane
