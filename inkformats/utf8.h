// Wide (UTF-32 on Linux) text to UTF-8, for paths and messages.
#pragma once

#include <string>

namespace qz {

// False when the text holds a value that is no Unicode scalar value (a
// surrogate or above U+10FFFF); out then holds the text up to it.
bool wideToUtf8(const std::wstring& text, std::string& out);

} // namespace qz
