// Narrow texts of files and paths are UTF-8 on this platform. The conversions
// do not depend on the process locale, and bad input never fails them.
#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Each byte that starts no valid sequence becomes U+FFFD.
std::wstring widenUtf8(std::string_view text);
// A value that is no Unicode scalar value becomes U+FFFD.
std::string narrowToUtf8(std::wstring_view text);

} // namespace quillane
