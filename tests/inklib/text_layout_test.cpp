// Display order of a line, and the pen of text wrapping in a box.
#include "text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace {

TEST(TextLayout, DisplayOrder)
{
    // Hebrew alef, bet for right-to-left letters.
    struct Case {
        const char* what;
        std::wstring text;
        bool rtl;
        // Entry i is the display position, counted from the left, of character i of the text, not
        // the index of the character shown at place i. For "ab " plus alef, bet in a right-to-left
        // line, {3, 4, 2, 1, 0} puts bet at 0, alef at 1, the space at 2, a at 3 and b at 4.
        std::vector<uint32_t> order;
    } cases[] = {
        {"empty", L"", false, {}},
        {"Latin", L"abc", false, {0, 1, 2}},
        {"Latin in a right-to-left line stays in order", L"abc", true, {0, 1, 2}},
        {"Hebrew runs right to left", L"\u05D0\u05D1\u05D2", false, {2, 1, 0}},
        {"Hebrew in a right-to-left line", L"\u05D0\u05D1\u05D2", true, {2, 1, 0}},
        {"Latin then Hebrew", L"ab \u05D0\u05D1", false, {0, 1, 2, 4, 3}},
        {"Latin then Hebrew, right to left: Latin goes right", L"ab \u05D0\u05D1", true, {3, 4, 2, 1, 0}},
        {"a number after Hebrew keeps its digits in order", L"\u05D0\u05D1 12", false, {4, 3, 2, 0, 1}},
        {"numbers after Latin are Latin", L"a1 2", false, {0, 1, 2, 3}},
        {"numbers in a right-to-left line", L"1 2", true, {2, 1, 0}},
        {"a combining mark follows its letter", L"a\u0301b", true, {0, 1, 2}},
        {"trailing white space stays at the line's end", L"\u05D0\u05D1 ", false, {1, 0, 2}},
        {"trailing white space of a right-to-left line", L"abc ", true, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stale entry shows that old contents are replaced, even for the empty text, which
        // must give an empty order.
        std::vector<uint32_t> order{99};
        displayOrder(c.text, c.rtl, order);
        EXPECT_EQ(order, c.order);
    }
}

TEST(TextLayout, WhiteSpaceIsTheSameInEveryLocale)
{
    for (wchar_t c : {L' ', L'\t', L'\n', L'\r', L'\u2003', L'\u3000'})
        EXPECT_TRUE(isWhiteSpace(c)) << static_cast<int>(c);
    // The no-break space and the zero width space count as not white, and so do zero and a value
    // that is negative where wchar_t is signed.
    for (wchar_t c : {L'a', L'.', L'\u00A0', L'\u200B', static_cast<wchar_t>(0), static_cast<wchar_t>(-32)})
        EXPECT_FALSE(isWhiteSpace(c)) << static_cast<int>(c);
}

// Runs characters through a box pen: 'x' visible (advance 10), ' ' white
// space without outline (advance 5), 'w' white space with an outline
// (advance 10). Returns the number of lines used.
int linesUsed(const std::string& text, double width)
{
    const double lineHeight = 12.0;
    BoxPen pen(0.0, 9.0, width, lineHeight);
    for (char c : text) {
        const double advance = c == ' ' ? 5.0 : 10.0;
        // A plain space only advances the pen, so it can't cause a wrap itself, but the width it
        // adds counts for the next visible character.
        if (c != ' ')
            pen.beforeVisible(advance, c == 'w');
        pen.advance(advance);
    }
    // Each wrap lowers the baseline by one line height: from 9 to 33 is two wraps, so three lines.
    return static_cast<int>((pen.baseline() - 9.0) / lineHeight) + 1;
}

TEST(TextLayout, BoxWrapping)
{
    struct Case {
        const char* what;
        std::string text;
        double width;
        // Three characters of 10 end at 30, which fits a width of 30 but not 25. At width 5 the
        // first character stays on line one although it is too wide, giving three lines and not
        // four.
        int lines;
    } cases[] = {
        {"fits", "xxx", 100, 1},
        {"fits exactly", "xxx", 30, 1},
        {"the third wraps", "xxx", 25, 2},
        {"narrower than one character: one per line", "xxx", 5, 3},
        {"spaces between do not count as lines", "x x x", 5, 3},
        {"white space never starts a line", "xww", 12, 1},
        {"only spaces", "    ", 1, 1},
        {"nothing", "", 1, 1},
        {"wraps twice", "xxxxxxx", 30, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesUsed(c.text, c.width), c.lines);
    }
}

TEST(TextLayout, AWrappedCharacterStartsAtTheLeftEdge)
{
    BoxPen pen(40.0, 100.0, 25.0, 20.0);
    pen.beforeVisible(10.0, false);
    EXPECT_EQ(pen.x(), 40.0);
    pen.advance(10.0);
    pen.beforeVisible(10.0, false);
    pen.advance(10.0);
    // This one would run from 60 to 70, past the right edge at 65, so it wraps before it is
    // placed.
    pen.beforeVisible(10.0, false);
    EXPECT_EQ(pen.x(), 40.0);
    EXPECT_EQ(pen.baseline(), 120.0);
}

} // namespace
} // namespace qz
