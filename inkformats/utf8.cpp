/*
 * Encodes each wide character by itself as one to four UTF-8 bytes, the range of its value
 * choosing the length, and stops at the first value that cannot be encoded.
 */
#include "utf8.h"

#include <cstdint>

namespace qz {

bool wideToUtf8(const std::wstring& text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (const wchar_t wc : text) {
        // Unsigned, so that a negative wchar_t becomes a huge value and is refused by the last
        // branch instead of passing as ASCII.
        const uint32_t c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            if (c >= 0xD800 && c <= 0xDFFF)
                return false;
            // U+20AC splits into 2, 02 and 2C, giving the bytes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x110000) {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            return false;
        }
    }
    return true;
}

} // namespace qz
