// Wide (UTF-32 on Linux) text to UTF-8, for paths, font names and messages,
// through ICU's encoding macros.
#pragma once

#include <unicode/utf.h>
#include <unicode/utf8.h>

#include <string>
#include <string_view>

namespace qz {

inline bool isScalarValue(UChar32 c)
{
    return c >= 0 && c <= 0x10FFFF && !U_IS_SURROGATE(c);
}

// False when the text holds a value that is no Unicode scalar value (a
// surrogate or above U+10FFFF); out then holds the text up to it.
inline bool wideToUtf8(std::wstring_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (const wchar_t wc : text) {
        const UChar32 c = static_cast<UChar32>(wc);
        if (!isScalarValue(c))
            return false;
        char encoded[U8_MAX_LENGTH];
        int32_t length = 0;
        U8_APPEND_UNSAFE(encoded, length, c);
        out.append(encoded, static_cast<std::size_t>(length));
    }
    return true;
}

} // namespace qz
