// The long-division layouts. Rows 0, 1 and 2 of the grid are the quotient
// Q, the dividend D and the divisor V; the rows after them are the working
// rows W. Each layout moves these parts (column and row offsets) around its
// delimiters and composes them; a part that is missing is left out where the
// layout allows it.
#include "kinds/math/columnar_grammar.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace quillane {

namespace {

// The division pair rule's mode means something to the engine only; these
// are the values the layouts pass.
constexpr int32_t kEnglishMode = 8;
constexpr int32_t kFrenchMode = 16;

// Where full lines take their columns from: a line in a working row from the
// working rows before it, two at most; a line in rows 0 to 2 has no rows to
// take them from.
constexpr int64_t kPartLineFrom = 0, kPartLineTo = 1;
constexpr int64_t kWorkLineBack = 2, kWorkLineTo = 0;

} // namespace

int32_t ColumnarGrammar::longDivision(const std::string& layout)
{
    const bool english = layout == "lefttop", french = layout == "stackedrightright";
    const bool dutch = layout == "left/\\right", indian = layout == "left)(right", german = layout == ":rightright";
    if (!english && !french && !dutch && !indian && !german)
        throw std::runtime_error("long div option not yet supported");

    const int64_t n0 = table_.width(0), n1 = table_.width(1), n2 = table_.width(2);
    const auto vp = [this](int32_t top, int32_t bottom) { return calls_.columnarStack(top, bottom); };
    const auto hp = [this](int32_t left, int32_t right) { return calls_.columnarPair(left, right); };
    // A failed join of the quotient reports the vertical pair's message.
    const auto hpQuotient = [this](int32_t left, int32_t right) {
        return calls_.columnarPair(left, right, "failed to add columnar vertical pair rule");
    };
    if (english) {
        const int32_t q = row(0, n2 + 1, 0, kPartLineFrom, kPartLineTo);
        const int32_t d = row(1, n2 + 1, 0, kPartLineFrom, kPartLineTo);
        const int32_t v = row(2, 0, -1, kPartLineFrom, kPartLineTo);
        const int32_t w = rows(3, n2 + 1, -1, kWorkLineBack, kWorkLineTo);
        const int32_t paren = placedTerminal("right parenthesis", ")", n2, n2, 1, 1);
        const int64_t reach = std::max({std::max<int64_t>(n0 + n2 + 1, 0), n1 + n2, n1 + n2 + 1});
        const int32_t line = placedTerminal("horizontal line", "-", n2, reach - 1, 1, 1);
        const int32_t divisor = v != -1 ? hp(v, paren) : paren;
        const int32_t dividend = d != -1 ? vp(line, d) : line;
        int32_t right = vp(q, dividend);
        if (w != -1)
            right = vp(right, w);
        const int32_t division = calls_.nonTerminal("columnar division horizontal pair");
        calls_.rule(&qzMathColumnarGrammarTable::horizontalPairDivision,
                    "failed to add columnar horizontal pair division rule", division, divisor, right, kEnglishMode,
                    false);
        return calls_.named(division, "columnar division english");
    }

    if (french) {
        int64_t n3 = 0;
        for (std::size_t i = 3; i < table_.rows.size(); ++i) {
            if (table_.rows[i].cells.empty())
                throw std::out_of_range("a working row of a long division holds no cell");
            n3 = std::max(n3, table_.width(i));
        }
        const int64_t a = std::max(n1, n3), b = std::max(n2, n0);
        const int32_t q = row(0, a, 1, kPartLineFrom, kPartLineTo);
        const int32_t d = row(1, 0, -1, kPartLineFrom, kPartLineTo);
        const int32_t v = row(2, a, -2, kPartLineFrom, kPartLineTo);
        const int32_t w = rows(3, 0, -2, kWorkLineBack, kWorkLineTo);
        const int32_t bar =
            placedTerminal("vertical line", "|", a, a, 0, static_cast<int64_t>(table_.rows.size()));
        const int32_t line = placedTerminal("horizontal line", "-", a, a + b - 1, 1, 1);
        int32_t right = v != -1 ? vp(v, line) : line;
        if (q != -1)
            right = vp(right, q);
        int32_t division = calls_.nonTerminal("columnar horizontal pair division rule");
        calls_.rule(&qzMathColumnarGrammarTable::horizontalPairDivision,
                    "failed to add columnar horizontal pair division rule", division, bar, right, kFrenchMode,
                    false);
        // The dividend stays in the division when no working row follows
        // it, and so do working rows without a dividend.
        if (d != -1 || w != -1) {
            const int32_t whole = calls_.nonTerminal("columnar horizontal pair division rule");
            const int32_t left = d != -1 && w != -1 ? vp(d, w) : (d != -1 ? d : w);
            calls_.rule(&qzMathColumnarGrammarTable::horizontalPairDivision,
                        "failed to add columnar horizontal pair division rule", whole, left, division,
                        kFrenchMode, true);
            division = whole;
        }
        return calls_.named(division, "columnar division french");
    }

    if (dutch || indian) {
        const int32_t q = row(0, n1 + n2 + 2, 0, kPartLineFrom, kPartLineTo);
        const int32_t d = row(1, n2 + 1, -1, kPartLineFrom, kPartLineTo);
        const int32_t v = row(2, 0, -2, kPartLineFrom, kPartLineTo);
        const int32_t w = rows(3, n2 + 1, -2, kWorkLineBack, kWorkLineTo);
        const int32_t opening = dutch ? placedTerminal("solidus", "/", n2, n2 + 1, 0, 0)
                                      : placedTerminal("right parenthesis", ")", n2, n2, 0, 0);
        const int32_t closing = dutch ? placedTerminal("reverse solidus", "\\", n1 + n2 + 1, n1 + n2 + 1, 0, 0)
                                      : placedTerminal("left parenthesis", "(", n1 + n2 + 1, n1 + n2 + 1, 0, 0);
        int32_t line = v != -1 ? hp(v, opening) : opening;
        if (d != -1)
            line = hp(line, d);
        line = hp(line, closing);
        if (q != -1)
            line = hpQuotient(line, q);
        if (w != -1)
            line = vp(line, w);
        return calls_.named(line, dutch ? "columnar division dutch" : "columnar division indian");
    }

    const int32_t q = row(0, n1 + n2 + 2, 0, kPartLineFrom, kPartLineTo);
    const int32_t d = row(1, 0, -1, kPartLineFrom, kPartLineTo);
    const int32_t v = row(2, n1 + 1, -2, kPartLineFrom, kPartLineTo);
    const int32_t w = rows(3, 0, -2, kWorkLineBack, kWorkLineTo);
    const int32_t colon = placedTerminal("colon", ":", n1, n1, 0, 0);
    const int32_t equal = placedTerminal("equal sign", "=", n1 + n2 + 1, n1 + n2 + 1, 0, 0);
    int32_t line = d != -1 ? hp(d, colon) : colon;
    if (v != -1)
        line = hp(line, v);
    line = hp(line, equal);
    if (q != -1)
        line = hpQuotient(line, q);
    if (w != -1)
        line = vp(line, w);
    return calls_.named(line, "columnar division german");
}

} // namespace quillane
