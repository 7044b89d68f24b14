// The one list of the program's recognition kinds.
#pragma once

namespace quillane {

// Enters every recognition kind of the program in the ExtensionRegistry.
// The program calls it once, before the application object exists.
void registerRecognitionKinds();

} // namespace quillane
