/*
 * Turns the engine's UTF-8 label bytes into the text the user sees. A label read through a
 * candidate iterator ends in the same conversion as bytes handed over directly. There each option
 * works on the result of the one before, so their order decides what is shown, while the code
 * point list is taken from the untouched decoded text.
 */
#include "kinds/text/text_labels.h"

#include "document/utf8_text.h"
#include "engine/include/qz_engine_text.h"
#include "recognition/engine_calls.h"

#include <array>
#include <cwchar>

namespace quillane {

namespace {

struct SpecialCharacter {
    wchar_t code;
    const wchar_t* name;
};

// The codes from 0xF0000 up need a wchar_t wider than 16 bits; with a narrower one this table does
// not compile.
constexpr std::array<SpecialCharacter, 15> specialCharacters{{
    {0x001A, L"<Unknown>"},
    {0xF0000, L"<Open-Surrounding>"},
    {0xF0001, L"<Close-Surrounding>"},
    {0xF0002, L"<Left>"},
    {0xF0003, L"<Right>"},
    {0xF0004, L"<Down-Then-Left>"},
    {0xF0010, L"<Marker0>"},
    {0xF0011, L"<Marker1>"},
    {0xF0012, L"<Marker2>"},
    {0xF0013, L"<Marker3>"},
    {0xF0014, L"<Marker4>"},
    {0xF0015, L"<Marker5>"},
    {0xF0016, L"<Marker6>"},
    {0xF0017, L"<Marker7>"},
    {0xF0018, L"<Marker8>"},
}};

void replaceAll(std::wstring& text, wchar_t c, std::wstring_view replacement)
{
    // The search goes on behind the inserted text, so a replacement that contains c itself cannot
    // loop.
    for (std::size_t at = text.find(c); at != std::wstring::npos; at = text.find(c, at + replacement.size()))
        text.replace(at, 1, replacement);
}

} // namespace

std::wstring withVisibleBlanks(std::wstring_view text)
{
    std::wstring shown(text);
    for (wchar_t& c : shown) {
        if (c == L'\n')
            c = 0x21B5;
        else if (c == L' ')
            c = 0x2423;
    }
    return shown;
}

std::wstring labelBytesToDisplayText(std::string_view utf8, bool quoted, bool marked, bool keepLineBreaks,
                                     bool visibleBlanks, bool codePoints)
{
    // An empty label gives empty text even when quotes or a mark are asked for.
    if (utf8.empty())
        return {};
    const std::wstring decoded = widenUtf8(utf8);
    std::wstring text = decoded;
    // This runs before the blanks are made visible, so with both options a replaced line feed
    // shows as U+2423, not U+21B5.
    if (!keepLineBreaks)
        replaceAll(text, L'\n', L" ");
    if (visibleBlanks)
        text = withVisibleBlanks(text);
    for (const SpecialCharacter& special : specialCharacters)
        replaceAll(text, special.code, special.name);
    if (quoted)
        text = L"\"" + text + L"\"";
    // Quote and mark come after the blank step, so the blanks added here stay plain. An unmarked
    // quoted label gets two of them, the width of the mark.
    if (marked)
        text = L"* " + text;
    else if (quoted)
        text = L"  " + text;
    if (codePoints) {
        for (const wchar_t c : decoded) {
            // Eight hex digits at most make 13 characters and the terminator, which fits into 24.
            wchar_t code[24];
            std::swprintf(code, sizeof code / sizeof code[0], L" (U+%04X)", static_cast<unsigned>(c));
            text += code;
        }
    }
    return text;
}

std::wstring labelToDisplayText(qzEngine engine, qzObject candidateIterator, qzObject charset, bool quoted,
                                bool marked, bool keepLineBreaks, bool visibleBlanks, bool codePoints)
{
    const auto* candidates = engineInterface<qzCandidateIteratorTable>(engine, QZ_IF_CANDIDATE_ITERATOR);
    std::string label;
    if (candidates == nullptr || !readEngineText(
                                     [&](qzTextBuffer* buffer) {
                                         return candidates->label(engine, candidateIterator, charset, buffer) == 1;
                                     },
                                     label))
        return {};
    return labelBytesToDisplayText(label, quoted, marked, keepLineBreaks, visibleBlanks, codePoints);
}

} // namespace quillane
