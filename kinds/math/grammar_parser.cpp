/*
 * Takes one construct at a time off the front of the text and turns it into grammar symbols, the
 * first test that fits choosing the reader. The symbol built so far travels through the calls as
 * left, and the symbol that comes back stands for it as well. Script arguments go back through the
 * same dispatch, which counts how deep it is. The stacking flag passes by reference from a
 * terminal to the script after it, so the calls on one text must run in order and share one flag.
 */
#include "kinds/math/grammar_parser.h"

#include "kinds/math/grammar_symbols.h"

#include <stdexcept>

namespace quillane {

namespace {

// Each level of nesting is a few calls deep on the stack; no written formula
// comes near this, and no deeper parse tree could be recognized.
constexpr int kMaxNesting = 256;

// Holds one level for as long as it lives, so a return or a throw out of parse gives the level
// back. With the limit at 256, that many calls can be open at once and the next one throws.
class NestingLevel {
public:
    explicit NestingLevel(int& depth) : depth_(depth)
    {
        if (depth_ >= kMaxNesting)
            throw std::runtime_error("formula nested too deeply");
        // Raised only after the test: a constructor that throws gets no destructor call, so the
        // count must still be untouched then.
        ++depth_;
    }
    ~NestingLevel() { --depth_; }
    // A copy would lower the count twice for one raise.
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& depth_;
};

bool startsCarries(const LatexText& text)
{
    const std::string_view rest = text.rest();
    // The third character keeps "\cdot" and "\cos" out, and the size is tested first because
    // rest[2] needs three characters.
    return rest.size() > 2 && rest.starts_with("\\c") && (rest[2] == '[' || rest[2] == '{' || rest[2] == ' ');
}

bool startsColumnarElement(const LatexText& text)
{
    for (const char* command : {"\\shift", "\\none", "\\hline", "\\cline"})
        if (text.startsWith(command))
            return true;
    return false;
}

} // namespace

int32_t GrammarParser::parse(LatexText& text, int32_t left, bool scriptsOnly, uint8_t& stacking)
{
    const NestingLevel level(depth_);
    // This runs in scripts-only mode too, so the spaces and "$" are gone from the text even when
    // no script follows.
    while (!text.empty() && (text.front() == ' ' || text.front() == '$'))
        text.erase(1);
    if (text.empty())
        return left;

    if (!scriptsOnly) {
        if (text.front() == '{')
            return group(text, left, stacking);
        if (startsLeftFence(text))
            return fence(text, left, stacking);
        if (text.startsWith("\\frac") || text.startsWith("\\dfrac"))
            return fraction(text, left, stacking);
    }
    if (text.front() == '^' || text.front() == '_')
        return script(text, left, stacking);
    if (!scriptsOnly) {
        if (text.startsWith("\\sqrt"))
            return squareRoot(text, left, stacking);
        if (startsAccent(text))
            return accent(text, left, stacking);
        if (text.startsWith("\\begin"))
            return environment(text, left, stacking);
        if (startsCancelMark(text))
            return cancelMark(text, left, stacking);
        if (startsColumnarElement(text))
            return columnarElement(text, left, stacking);
    }
    // Tested before terminal, whose word lists skip spaces and would take "\c os" as "\cos".
    if (startsCarries(text))
        return carries(text, left);
    if (scriptsOnly)
        return left;
    return terminal(text, left, stacking);
}

int32_t GrammarParser::parseChain(LatexText& text, uint8_t& stacking)
{
    int32_t chain = -1;
    // The flag lives from one turn to the next. In "\sum_i" the first turn returns the sum with
    // its script unread; the second finds "_" with the flag still 1 and builds an underscript.
    while (!text.empty())
        chain = parse(text, chain, false, stacking);
    return chain;
}

int32_t GrammarParser::join(LatexText& text, int32_t left, int32_t x, uint8_t& stacking)
{
    // Scripts bind to x before the pair exists, so a "^" after it raises x alone and not left with
    // it.
    x = parse(text, x, true, stacking);
    return left == -1 ? x : calls_.horizontalPair(left, x);
}

// A terminal ends the chain of tests. Its pair with left is made before it
// and its scripts are read before the pair's rule; a terminal without a left
// leaves its scripts to the next call.
int32_t GrammarParser::terminal(LatexText& text, int32_t left, uint8_t& stacking)
{
    // Only the option changes here: no symbol is made, and left and the stacking flag stay as they
    // were.
    if (text.startsWith("\\decimalsep")) {
        text.erase(11);
        options_.decimalSeparator = true;
        return left;
    }
    if (text.front() == '.' || text.front() == ',')
        options_.decimalSeparator = true;
    const TerminalSymbol symbol = readTerminalSymbol(text.rest());
    const int32_t pair = left == -1 ? -1 : calls_.nonTerminal("horizontal pair");
    text.erase(symbol.length);
    // Must be set before the scripts are read below: in "a+^b" the plus sets 1, so "b" becomes its
    // overscript.
    stacking = symbol.stacks ? 1 : 0;
    int32_t x = calls_.terminal(symbol.text);
    if (left == -1)
        return x;
    x = parse(text, x, true, stacking);
    calls_.rule(&qzMathGrammarTable::horizontalPair, "failed to add horizontal pair rule", pair, left, x);
    return pair;
}

// "^" takes one construct; "_" takes one and, after spaces, a "^" with its
// own. Both apply to left, whatever it holds, and are not joined again.
int32_t GrammarParser::script(LatexText& text, int32_t left, uint8_t& stacking)
{
    // Kept aside because reading the argument overwrites the flag, while the kind of the base
    // still has to choose the rule.
    const bool stacked = stacking != 0;
    if (text.front() == '^') {
        text.erase(1);
        const int32_t over = calls_.nonTerminal(stacked ? "overscript" : "superscript");
        stacking = 0;
        const int32_t argument = parse(text, -1, false, stacking);
        if (stacked)
            calls_.rule(&qzMathGrammarTable::overscript, "failed to add overscript rule", over, left, argument);
        else
            calls_.rule(&qzMathGrammarTable::superscript, "failed to add superscript rule", over, left, argument);
        return over;
    }
    text.erase(1);
    stacking = 0;
    const int32_t below = parse(text, -1, false, stacking);
    text.skipSpaces();
    if (!text.empty() && text.front() == '^') {
        text.erase(1);
        stacking = 0;
        const int32_t above = parse(text, -1, false, stacking);
        const int32_t both = calls_.nonTerminal(stacked ? "underoverscript" : "subsuperscript");
        if (stacked)
            calls_.rule(&qzMathGrammarTable::underOverscript, "failed to add underoverscript rule", both, left, below,
                        above);
        else
            calls_.rule(&qzMathGrammarTable::subSuperscript, "failed to add subsuperscript rule", both, left, below,
                        above);
        return both;
    }
    // Named only now, since a "^" after the argument would have called for the three-part symbol
    // instead.
    const int32_t under = calls_.nonTerminal(stacked ? "underscript" : "subscript");
    if (stacked)
        calls_.rule(&qzMathGrammarTable::underscript, "failed to add underscript rule", under, left, below);
    else
        calls_.rule(&qzMathGrammarTable::subscript, "failed to add subscript rule", under, left, below);
    return under;
}

} // namespace quillane
