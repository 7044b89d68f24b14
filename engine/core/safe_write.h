// The one place where the engine replaces a file, through the tree's safe
// save routine: a failed store never leaves the old file cut short.
#pragma once

#include <string>
#include <string_view>

namespace qzengine {

// Throws EngineError(IO_FAILURE) when the file could not be replaced, with
// the save routine's sentence that names the file and says why; the target
// is then as it was.
void replaceFile(const std::string& path, std::string_view bytes);

} // namespace qzengine
