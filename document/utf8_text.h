// Narrow texts of files and paths are UTF-8 on this platform. The conversions
// do not depend on the process locale, and bad input never fails them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillane {

constexpr char32_t replacementCharacter = 0xFFFD;

// Each byte that starts no valid sequence becomes U+FFFD.
std::wstring widenUtf8(std::string_view text);
// A value that is no Unicode scalar value becomes U+FFFD.
std::string narrowToUtf8(std::wstring_view text);

// One sequence at the start of bytes (which must not be empty). A byte that
// starts no valid sequence gives U+FFFD and length 1; bytes that end inside a
// sequence valid so far give length 0, so that a caller with more bytes to
// come can wait for them.
struct Utf8Sequence {
    char32_t value;
    std::size_t length;
};
Utf8Sequence decodeUtf8(std::string_view bytes);

// Writes the encoding of c (U+FFFD when c is no scalar value) and returns its
// length, 1 to 4.
std::size_t encodeUtf8(char32_t c, char* out);

} // namespace quillane
