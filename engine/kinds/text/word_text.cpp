/*
 * Turns UTF-8 into code points and back, changes the case and accents of Latin letters, and
 * measures edit distance under a budget. The string functions copy their input and run a single
 * code point function over the copy, so a text keeps its number of code points. DistanceBudget
 * holds one counter of table cells that its distance calls share and draw down, so the order of
 * the calls can decide which pairs still get an answer.
 */
#include "engine/kinds/text/word_text.h"

#include "engine/core/utf8.h"

#include <algorithm>
#include <vector>

namespace qzengine {

std::u32string toCodePoints(std::string_view utf8)
{
    std::u32string out;
    while (!utf8.empty())
        out.push_back(takeCodePointOrReplacement(utf8));
    return out;
}

std::string toUtf8(std::u32string_view text)
{
    std::string out;
    // One byte per code point is exact for ASCII; accented letters make the string grow past it.
    out.reserve(text.size());
    for (char32_t c : text)
        appendUtf8(out, c);
    return out;
}

size_t codePointCount(std::string_view utf8)
{
    // Continuation bytes start no code point.
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

char32_t toUpper(char32_t c)
{
    // Upper and lower case lie 0x20 apart, so é (0xE9) becomes É (0xC9). 0xF7 is the division
    // sign, not a letter, and ß (0xDF) lies below the range and stays as it is.
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    // The capital of ÿ lies outside Latin-1, so the 0x20 step would give ß instead.
    if (c == 0xFF)
        return 0x178;
    return c;
}

char32_t toLower(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    return c;
}

char32_t withoutAccent(char32_t c)
{
    // Latin-1 letters from U+00C0, upper then lower case; 0 keeps the letter.
    static constexpr char kBase[] = "AAAAAA\0CEEEEIIII\0NOOOOO\0OUUUUY\0\0"
                                    "aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0y";
    if (c < 0xC0 || c > 0xFF)
        return c == 0x178 ? U'Y' : c;
    // For é the index is 0xE9 - 0xC0 = 41, ten places into the lower case row, which holds 'e'.
    const char base = kBase[c - 0xC0];
    return base == '\0' ? c : static_cast<char32_t>(base);
}

std::u32string upperCase(std::u32string_view text)
{
    std::u32string out(text);
    std::transform(out.begin(), out.end(), out.begin(), toUpper);
    return out;
}

std::u32string lowerCase(std::u32string_view text)
{
    std::u32string out(text);
    std::transform(out.begin(), out.end(), out.begin(), toLower);
    return out;
}

std::u32string firstUpper(std::u32string_view text)
{
    std::u32string out(text);
    if (!out.empty())
        out[0] = toUpper(out[0]);
    return out;
}

std::u32string firstLower(std::u32string_view text)
{
    std::u32string out(text);
    if (!out.empty())
        out[0] = toLower(out[0]);
    return out;
}

std::u32string withoutAccents(std::u32string_view text)
{
    std::u32string out(text);
    std::transform(out.begin(), out.end(), out.begin(), withoutAccent);
    return out;
}

std::optional<size_t> DistanceBudget::distance(std::u32string_view a, std::u32string_view b, size_t limit)
{
    const size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    // The length gap is a lower bound of the distance, so such a pair is refused before it costs
    // any cells.
    if (gap > limit)
        return std::nullopt;
    const uint64_t cells = (uint64_t{a.size()} + 1) * (uint64_t{b.size()} + 1);
    // A pair that does not fit empties the budget, so spent() turns true and smaller pairs after
    // it are refused too. Two words of 9 letters take 10 * 10 = 100 cells.
    if (cells > cells_) {
        cells_ = 0;
        return std::nullopt;
    }
    cells_ -= cells;
    // One row serves for the whole table: after round i, row[j] is the distance between the first
    // i code points of a and the first j of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        size_t best = row[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, because the next column needs it
            // as its diagonal.
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
            best = std::min(best, row[j]);
        }
        // The smallest value of a row never drops in later rows, so the result could only be above
        // limit. The cells stay charged in full.
        if (best > limit)
            return std::nullopt;
    }
    if (row[b.size()] > limit)
        return std::nullopt;
    return row[b.size()];
}

} // namespace qzengine
