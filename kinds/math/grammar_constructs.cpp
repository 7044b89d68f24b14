// The structural constructs: groups, fences, fractions, square roots,
// accents and cancel marks. Each creates its symbols in a fixed order (the
// engine numbers them in creation order) and clears the stacking flag
// before its first argument.
#include "kinds/math/grammar_parser.h"

#include <span>
#include <stdexcept>

namespace quillane {

namespace {

// A command and the character of the terminal it stands for.
struct Mark {
    // What the text must begin with, backslash included. Its length is also the number of
    // characters erased once the mark is recognised.
    std::string_view command;
    std::string_view character;
};

// Opening and closing marks are looked up separately and never compared, so "\left(" may end with
// "\right]". The reversed brackets at the end of both tables allow intervals such as "]a, b[".
constexpr Mark kLeftFences[] = {
    {"\\left(", "("},           {"\\left[", "["},           {"\\left\\{", "{"},
    {"\\left|", "|"},           {"\\left\\|", "∥"},         {"\\left\\langle", "⟨"},
    {"\\left\\llbracket", "⟦"}, {"\\left\\lceil", "⌈"},     {"\\left\\lfloor", "⌊"},
    {"\\left]", "]"},
};

// "\right." closes without a delimiter of its own.
constexpr Mark kRightFences[] = {
    {"\\right)", ")"},           {"\\right]", "]"},        {"\\right\\}", "}"},     {"\\right|", "|"},
    {"\\right\\|", "∥"},         {"\\right\\rangle", "⟩"}, {"\\right.", ""},        {"\\right\\rrbracket", "⟧"},
    {"\\right\\rceil", "⌉"},     {"\\right\\rfloor", "⌋"}, {"\\right[", "["},
};

// Several commands share a character: "\bar" and "\overline" both give "-", "\hat" and "\widehat"
// both give "∧", so the grammar does not tell them apart.
constexpr Mark kAccents[] = {
    {"\\bar", "-"},           {"\\overline", "-"},       {"\\hat", "∧"},
    {"\\widehat", "∧"},       {"\\overleftarrow", "←"},  {"\\overrightarrow", "→"},
    {"\\overleftrightarrow", "↔"}, {"\\widearc", "⌒"},
};

// The character is laid over the cancelled expression by an overlap rule, see cancelMark().
constexpr Mark kCancelMarks[] = {
    {"\\cancel", "/"},
    {"\\bcancel", "\\"},
    {"\\xcancel", "X"},
    {"\\sout", "-"},
};

// The first command that the text starts with wins. No command in a table is now the beginning of
// another; if one is added, the longer must come first. The result points into a constant table,
// so it stays usable after the text is erased.
const Mark* markAt(const LatexText& text, std::span<const Mark> marks)
{
    for (const Mark& mark : marks)
        if (text.startsWith(mark.command))
            return &mark;
    return nullptr;
}

} // namespace

bool startsLeftFence(const LatexText& text)
{
    return markAt(text, kLeftFences) != nullptr;
}

bool startsAccent(const LatexText& text)
{
    return markAt(text, kAccents) != nullptr;
}

bool startsCancelMark(const LatexText& text)
{
    return markAt(text, kCancelMarks) != nullptr;
}

// Braces only group where a construct is read alone (an argument, a cell);
// after a left neighbour the members continue its chain.
int32_t GrammarParser::group(LatexText& text, int32_t left, uint8_t& stacking)
{
    // No symbol is made for the braces, and an empty group hands `left` back unchanged, which is
    // -1 when nothing stood before it. The stacking flag is passed on without being cleared.
    text.erase(1);
    while (!text.empty() && text.front() != '}') {
        // Spaces are dropped here so that one before the closing brace does not lead to a parse()
        // call on the brace.
        if (text.front() == ' ')
            text.erase(1);
        else
            left = parse(text, left, false, stacking);
    }
    text.eraseClosing();
    return left;
}

int32_t GrammarParser::fence(LatexText& text, int32_t left, uint8_t& stacking)
{
    // The lookup is dereferenced at once, so this may be called only where startsLeftFence()
    // holds. accent() and cancelMark() depend on their own tests in the same way.
    const Mark& open = *markAt(text, kLeftFences);
    text.erase(open.command.size());
    stacking = 0;
    text.skipSpaces();
    int32_t body = -1;
    const Mark* close;
    while ((close = markAt(text, kRightFences)) == nullptr) {
        if (text.empty())
            throw std::runtime_error("fence not closed");
        // The body so far is passed as the left neighbour, so the members form one chain.
        body = parse(text, body, false, stacking);
        text.skipSpaces();
    }
    // A fence rule needs a body, so "\left(\right)" is refused.
    if (body == -1)
        throw std::runtime_error("empty fence");
    text.erase(close->command.size());
    const bool leftOnly = close->character.empty();
    // The fence's own symbols come after those of its body, unlike in the other constructs, which
    // create theirs before reading an argument.
    const int32_t fenced = calls_.nonTerminal(leftOnly ? "left fence" : "fence");
    const int32_t opening = calls_.terminal(open.character);
    if (leftOnly) {
        calls_.rule(&qzMathGrammarTable::leftDelimited, "failed to add overscript rule", fenced, body, opening);
    } else {
        const int32_t closing = calls_.terminal(close->character);
        calls_.rule(&qzMathGrammarTable::fence, "failed to add overscript rule", fenced, body, opening, closing);
    }
    return join(text, left, fenced, stacking);
}

int32_t GrammarParser::fraction(LatexText& text, int32_t left, uint8_t& stacking)
{
    // "\frac" has five characters; any other command that leads here is taken to have six.
    text.erase(text.startsWith("\\frac") ? 5 : 6);
    const int32_t bar = calls_.nonTerminal("fraction");
    stacking = 0;
    const int32_t numerator = parse(text, -1, false, stacking);
    const int32_t denominator = parse(text, -1, false, stacking);
    // The rule waits until both arguments are read because it needs their symbols, although the
    // fraction's own symbol was created first.
    calls_.rule(&qzMathGrammarTable::fraction, "failed to add fraction rule", bar, numerator, denominator);
    return join(text, left, bar, stacking);
}

int32_t GrammarParser::squareRoot(LatexText& text, int32_t left, uint8_t& stacking)
{
    text.erase(5);
    const int32_t root = calls_.nonTerminal("sqrt");
    text.skipSpaces();
    stacking = 0;
    // Stays -1 when no "[" follows, which decides below whether the root is joined directly or
    // through a presuperscript.
    int32_t indexed = -1;
    int32_t index = -1;
    if (!text.empty() && text.front() == '[') {
        // Created before the index is read, so its number lies between the root's and those of the
        // index.
        indexed = calls_.nonTerminal("presuperscript");
        text.erase(1);
        while (!text.empty() && text.front() != ']') {
            if (text.front() == ' ')
                text.erase(1);
            else
                index = parse(text, index, false, stacking);
        }
        text.eraseClosing();
    }
    const int32_t radicand = parse(text, -1, false, stacking);
    // With no radicand the root becomes the bare sign "√" rather than an error.
    if (radicand == -1) {
        const int32_t sign = calls_.terminal("√");
        calls_.rule(&qzMathGrammarTable::radicalSign, "failed to add sqrt rule", root, sign);
    } else {
        calls_.rule(&qzMathGrammarTable::sqrt, "failed to add sqrt rule", root, radicand);
    }
    if (indexed == -1)
        return join(text, left, root, stacking);
    // The root is already defined at this point, and the neighbour is joined to the presuperscript
    // that contains it, not to the root.
    calls_.rule(&qzMathGrammarTable::presuperscript, "failed to add presuperscript rule", indexed, root, index);
    return join(text, left, indexed, stacking);
}

int32_t GrammarParser::accent(LatexText& text, int32_t left, uint8_t& stacking)
{
    const Mark& mark = *markAt(text, kAccents);
    text.erase(mark.command.size());
    const int32_t over = calls_.nonTerminal("overscript");
    stacking = 0;
    // The base is read before the sign's terminal is created, so the numbers run overscript, base,
    // sign.
    const int32_t base = parse(text, -1, false, stacking);
    const int32_t sign = calls_.terminal(mark.character);
    calls_.rule(&qzMathGrammarTable::overscript, "failed to add overscript rule", over, base, sign);
    return join(text, left, over, stacking);
}

int32_t GrammarParser::cancelMark(LatexText& text, int32_t left, uint8_t& stacking)
{
    const Mark& mark = *markAt(text, kCancelMarks);
    text.erase(mark.command.size());
    const int32_t cancelled = calls_.nonTerminal("cancelscript");
    text.skipSpaces();
    stacking = 0;
    const int32_t base = parse(text, -1, false, stacking);
    const int32_t stroke = calls_.terminal(mark.character);
    // This rule comes from the columnar table, while the other constructs here use the general
    // one. Base and stroke share one place, so "\xcancel" puts an "X" over its argument.
    calls_.rule(&qzMathColumnarGrammarTable::overlap, "failed to add overlap rule", cancelled, base, stroke);
    return join(text, left, cancelled, stacking);
}

} // namespace quillane
