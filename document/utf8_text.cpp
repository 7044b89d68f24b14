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
        // Sequence length and the range of the second byte, which rules out
        // overlong forms, surrogates and values above U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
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
