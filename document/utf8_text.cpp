#include "document/utf8_text.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillane {

Utf8Sequence decodeUtf8(std::string_view bytes)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {lead, 1};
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
    const Lead* match = nullptr;
    for (const Lead& l : leads) {
        if (lead >= l.first && lead <= l.last)
            match = &l;
    }
    if (!match)
        return {replacementCharacter, 1};
    char32_t value = lead & match->bits;
    for (std::size_t k = 1; k < match->length; ++k) {
        if (k >= bytes.size())
            return {replacementCharacter, 0};
        const unsigned char byte = static_cast<unsigned char>(bytes[k]);
        const bool valid = k == 1 ? byte >= match->low && byte <= match->high : (byte & 0xC0) == 0x80;
        if (!valid)
            return {replacementCharacter, 1};
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, match->length};
}

std::size_t encodeUtf8(char32_t c, char* out)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = replacementCharacter;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    // Lead byte marker and number of continuation bytes.
    const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static constexpr unsigned char leads[] = {0, 0xC0, 0xE0, 0xF0};
    out[0] = static_cast<char>(leads[continuations] | (c >> (6 * continuations)));
    for (int k = 1; k <= continuations; ++k)
        out[k] = static_cast<char>(0x80 | ((c >> (6 * (continuations - k))) & 0x3F));
    return static_cast<std::size_t>(continuations) + 1;
}

std::wstring widenUtf8(std::string_view text)
{
    // No more characters than bytes: written in place and cut to length,
    // without a check of room for every character (a result's text is tens
    // of kilobytes).
    std::wstring out(text.size(), L'\0');
    wchar_t* const to = out.data();
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < text.size()) {
#if defined(__SSE2__)
        static_assert(sizeof(wchar_t) == 4);
        // Sixteen bytes at once while they are ASCII, which the top bits
        // tell: a result's text is mostly markup.
        if (text.size() - i >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            if (_mm_movemask_epi8(bytes) == 0) {
                const __m128i zero = _mm_setzero_si128();
                const __m128i low = _mm_unpacklo_epi8(bytes, zero);
                const __m128i high = _mm_unpackhi_epi8(bytes, zero);
                auto* const place = reinterpret_cast<__m128i*>(to + written);
                _mm_storeu_si128(place, _mm_unpacklo_epi16(low, zero));
                _mm_storeu_si128(place + 1, _mm_unpackhi_epi16(low, zero));
                _mm_storeu_si128(place + 2, _mm_unpacklo_epi16(high, zero));
                _mm_storeu_si128(place + 3, _mm_unpackhi_epi16(high, zero));
                i += 16;
                written += 16;
                continue;
            }
        }
#endif
        // Results and documents are mostly ASCII, which widens as it is.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            to[written++] = static_cast<wchar_t>(text[i++]);
            continue;
        }
        Utf8Sequence s = decodeUtf8(text.substr(i));
        // A sequence cut off by the end of the text is one bad byte.
        if (s.length == 0)
            s.length = 1;
        to[written++] = static_cast<wchar_t>(s.value);
        i += s.length;
    }
    out.resize(written);
    return out;
}

std::string narrowToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    char buffer[4];
    for (const wchar_t wide : text)
        out.append(buffer, encodeUtf8(static_cast<char32_t>(static_cast<std::uint32_t>(wide)), buffer));
    return out;
}

} // namespace quillane
