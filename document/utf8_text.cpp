#include "document/utf8_text.h"

#include <cstdint>

namespace quillane {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::wstring widenUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        // Well-formed sequences by lead byte: the length, the bits the lead
        // carries and the range of the second byte, which rules out overlong
        // forms, surrogates and values above U+10FFFF.
        struct Lead {
            unsigned char first, last;
            std::size_t length;
            unsigned char bits, low, high;
        };
        static constexpr Lead leads[] = {
            {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF},
            {0xED, 0xED, 3, 0x0F, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},
            {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
        };
        std::size_t length = 0;
        unsigned char low = 0, high = 0;
        char32_t value = 0;
        for (const Lead& l : leads) {
            if (lead >= l.first && lead <= l.last) {
                length = l.length;
                value = lead & l.bits;
                low = l.low;
                high = l.high;
            }
        }
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const unsigned char byte = static_cast<unsigned char>(text[i + k]);
            valid = k == 1 ? byte >= low && byte <= high : isContinuation(byte);
            value = (value << 6) | (byte & 0x3F);
        }
        if (!valid) {
            out.push_back(static_cast<wchar_t>(replacementCharacter));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(value));
        i += length;
    }
    return out;
}

std::string narrowToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t wide : text) {
        char32_t c = static_cast<char32_t>(static_cast<std::uint32_t>(wide));
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = replacementCharacter;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // Lead byte marker and number of continuation bytes.
        const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        static constexpr unsigned char leads[] = {0, 0xC0, 0xE0, 0xF0};
        out.push_back(static_cast<char>(leads[continuations] | (c >> (6 * continuations))));
        for (int k = continuations - 1; k >= 0; --k)
            out.push_back(static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F)));
    }
    return out;
}

} // namespace quillane
