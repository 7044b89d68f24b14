// File-dialog filters as the toolkit's dialogs on this platform need them.
#pragma once

#include <string>

namespace quillane {

// The filter with every pattern "*.*" made "*": the platform's dialogs take
// "*.*" literally and would hide every file name without a dot. A filter
// without "|" is one pattern list; otherwise labels and patterns alternate.
std::wstring toolkitWildcard(const std::wstring& filter);

} // namespace quillane
