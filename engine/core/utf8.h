// UTF-8 for the engine's texts, through ICU's encoding macros: the engine
// shares no code with the program it serves.
#pragma once

#include <unicode/utf.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

namespace qzengine {

inline bool isScalarValue(UChar32 c)
{
    return c >= 0 && c <= 0x10FFFF && !U_IS_SURROGATE(c);
}

// Takes the next code point off the front of text (which must not be empty);
// an ill-formed sequence, up to where it went wrong, gives a negative value.
inline UChar32 takeCodePoint(std::string_view& text)
{
    const int32_t length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    int32_t at = 0;
    UChar32 c;
    U8_NEXT(text.data(), at, length, c);
    text.remove_prefix(static_cast<std::size_t>(at));
    return c;
}

// As takeCodePoint, with U+FFFD for an ill-formed sequence.
inline char32_t takeCodePointOrReplacement(std::string_view& text)
{
    const UChar32 c = takeCodePoint(text);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

// Appends the encoding of c, U+FFFD when c is no scalar value.
inline void appendUtf8(std::string& out, char32_t c)
{
    const UChar32 value = isScalarValue(static_cast<UChar32>(c)) ? static_cast<UChar32>(c) : 0xFFFD;
    char encoded[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(encoded, length, value);
    out.append(encoded, static_cast<std::size_t>(length));
}

} // namespace qzengine
