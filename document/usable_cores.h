#pragma once

namespace quillane {

// The cores this process may run on: fewer than the machine's when it is
// confined to some of them, where more threads would only take turns.
unsigned usableCores();

} // namespace quillane
