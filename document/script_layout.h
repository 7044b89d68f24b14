// What the page model needs of the main window's script layout: the extent of
// the layout lines of a script, and the replay of a script as document events.
#pragma once

#include "document/float_geometry.h"
#include "document/script.h"

#include <functional>
#include <vector>

namespace quillane {

class DocumentReceiver;

// The main window's general and session scripts, in the order they go in
// front of a page's script. The main window installs the provider while it
// exists; without one a page's layout is its own script alone.
using LayoutScriptsProvider = std::function<std::vector<const Script*>()>;
void setLayoutScriptsProvider(LayoutScriptsProvider provider);
// The provider's scripts, none while there is no provider.
std::vector<const Script*> layoutScriptsBefore();

// Union of the boxes of the "AddActiveBox" lines (when includeActiveBoxes is
// set) and of the readable "AddCharacter" lines of non-negative size, over the
// provider's scripts followed by the given one; unset when there are none.
FloatBox layoutBox(const Script& script, bool includeActiveBoxes);

// Each line's text form, in order, as the receiver's addCommand.
void sendScriptLines(const Script& script, DocumentReceiver& receiver);

} // namespace quillane
