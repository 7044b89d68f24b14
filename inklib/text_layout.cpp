/*
 * Works out the display order of a line that may mix writing directions, and places its glyphs in
 * that order. displayOrder gives each character a class, settles marks, numbers and neutrals from
 * their surroundings, turns the classes into levels and reverses runs by level, much like a
 * reduced Unicode bidirectional algorithm. placeText calls it first, then uses the resulting
 * positions as slots for one glyph and one advance per character.
 */
#include "text_layout.h"

#include <algorithm>

namespace qz {

namespace {

enum class Direction : uint8_t {
    Left,    // strong left to right
    Right,   // strong right to left
    Number,  // digits
    Space,   // white space
    Neutral, // punctuation, symbols, controls
    Mark,    // combining mark: takes the class before it
};

bool in(uint32_t c, uint32_t first, uint32_t last) { return c >= first && c <= last; }

// The order of the tests matters: the digits from 0x0660 and 0x06F0 lie inside the right-to-left
// range 0x0590 to 0x08FF and would come out as Right if that were tested first. Combining marks in
// that range do come out as Right, not Mark.
Direction directionOf(wchar_t wc)
{
    const uint32_t c = static_cast<uint32_t>(wc);
    if (isWhiteSpace(wc))
        return Direction::Space;
    if (in(c, '0', '9') || in(c, 0x0660, 0x0669) || in(c, 0x06F0, 0x06F9) || in(c, 0xFF10, 0xFF19))
        return Direction::Number;
    if (in(c, 0x0590, 0x08FF) || in(c, 0xFB1D, 0xFDFF) || in(c, 0xFE70, 0xFEFF) || in(c, 0x10800, 0x10FFF)
        || in(c, 0x1E800, 0x1EFFF))
        return Direction::Right;
    if (in(c, 0x0300, 0x036F) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) || in(c, 0x20D0, 0x20FF)
        || in(c, 0xFE20, 0xFE2F))
        return Direction::Mark;
    if (c < 0x80)
        return (in(c, 'A', 'Z') || in(c, 'a', 'z')) ? Direction::Left : Direction::Neutral;
    if (in(c, 0x80, 0xBF))
        return (c == 0xAA || c == 0xB5 || c == 0xBA) ? Direction::Left : Direction::Neutral;
    if (c == 0xD7 || c == 0xF7 || in(c, 0x2010, 0x2027) || in(c, 0x2030, 0x205E) || in(c, 0x20A0, 0x20CF)
        || in(c, 0x2190, 0x2BFF) || in(c, 0x3001, 0x3003) || in(c, 0x3008, 0x3020) || in(c, 0xFE30, 0xFE4F)
        || in(c, 0xFE50, 0xFE6F) || in(c, 0xFF01, 0xFF0F) || in(c, 0xFF1A, 0xFF20) || in(c, 0xFF3B, 0xFF40)
        || in(c, 0xFF5B, 0xFF65) || in(c, 0xFFF9, 0xFFFD))
        return Direction::Neutral;
    return Direction::Left;
}

} // namespace

bool isWhiteSpace(wchar_t wc)
{
    const uint32_t c = static_cast<uint32_t>(wc);
    return in(c, 0x09, 0x0D) || c == 0x20 || c == 0x1680 || in(c, 0x2000, 0x2006) || in(c, 0x2008, 0x200A)
        || c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
}

void displayOrder(std::wstring_view text, bool rtl, std::vector<uint32_t>& order)
{
    const size_t n = text.size();
    const Direction line = rtl ? Direction::Right : Direction::Left;
    std::vector<Direction> kind(n);
    // Marks follow their base; numbers after left-to-right text (or at the
    // start of a left-to-right line) are left-to-right text themselves.
    Direction previous = line;
    // Kept apart from previous because spaces and punctuation do not reset it: in "a, 5" the 5
    // still follows the a and becomes Left.
    Direction lastStrong = line;
    for (size_t i = 0; i < n; ++i) {
        Direction d = directionOf(text[i]);
        if (d == Direction::Mark)
            d = previous;
        if (d == Direction::Number && lastStrong == Direction::Left)
            d = Direction::Left;
        if (d == Direction::Left || d == Direction::Right)
            lastStrong = d;
        kind[i] = previous = d;
    }
    // Neutral runs take the direction of both neighbours when they agree
    // (numbers count as right to left here), else the line's.
    auto strength = [](Direction d) { return d == Direction::Left ? Direction::Left : Direction::Right; };
    for (size_t i = 0; i < n;) {
        if (kind[i] != Direction::Space && kind[i] != Direction::Neutral) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && (kind[end] == Direction::Space || kind[end] == Direction::Neutral))
            ++end;
        // Neither neighbour can itself be neutral, since earlier runs are already filled and end
        // stops at another class. In a left-to-right line, a space between a Hebrew letter and a
        // number has Right on both sides and becomes Right.
        const Direction before = i == 0 ? line : strength(kind[i - 1]);
        const Direction after = end == n ? line : strength(kind[end]);
        std::fill(kind.begin() + static_cast<std::ptrdiff_t>(i), kind.begin() + static_cast<std::ptrdiff_t>(end),
                  before == after ? before : line);
        i = end;
    }
    // Levels: even runs left to right, odd right to left.
    const int base = rtl ? 1 : 0;
    std::vector<uint8_t> level(n);
    int highest = base;
    for (size_t i = 0; i < n; ++i) {
        int l = base;
        if (kind[i] == Direction::Right)
            l = 1;
        else if (kind[i] == Direction::Number)
            l = 2;
        else if (kind[i] == Direction::Left)
            l = base == 1 ? 2 : 0;
        level[i] = static_cast<uint8_t>(l);
        // Taken before trailing white space is lowered, so it may end up too high; a pass that
        // finds no such level reverses nothing.
        highest = std::max(highest, l);
    }
    // Trailing white space sits at the line's level.
    for (size_t i = n; i > 0 && isWhiteSpace(text[i - 1]); --i)
        level[i - 1] = static_cast<uint8_t>(base);

    std::vector<uint32_t> display(n); // display position -> character
    for (size_t i = 0; i < n; ++i)
        display[i] = static_cast<uint32_t>(i);
    // Going from the highest level down lets inner runs be turned back. Two Hebrew letters, a
    // space and the digits 12 have levels 1 1 1 2 2: pass 2 gives display 0 1 2 4 3, pass 1
    // reverses all five to 3 4 2 1 0, and the digits read forwards.
    for (int l = highest; l >= 1; --l) {
        for (size_t i = 0; i < n;) {
            if (level[display[i]] < l) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < n && level[display[end]] >= l)
                ++end;
            std::reverse(display.begin() + static_cast<std::ptrdiff_t>(i),
                         display.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    order.resize(n);
    // Inverts the table: display 3 4 2 1 0 becomes order 4 3 2 0 1.
    for (size_t v = 0; v < n; ++v)
        order[display[v]] = static_cast<uint32_t>(v);
}

void placeText(const FontFace& face, std::wstring_view text, bool rtl, TextPlacement& out)
{
    displayOrder(text, rtl, out.order);
    out.glyphs.resize(text.size());
    out.advances.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The order is a permutation of the indices, so each slot is written exactly once and
        // nothing from an earlier use of out remains.
        const uint32_t v = out.order[i];
        out.glyphs[v] = face.glyphIndex(static_cast<char32_t>(text[i]));
        out.advances[v] = face.advance(out.glyphs[v]);
    }
}

} // namespace qz
