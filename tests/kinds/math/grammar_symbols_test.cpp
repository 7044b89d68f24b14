// Every terminal the compiler knows: each row of the command table by each
// of its commands and by its character written as it is, with the stacking
// its terminal gives; the three word lists; the rows searched after them;
// and any other character. Characters are written here by code point.
#include "grammar_fixture.h"

#include "document/utf8_text.h"

#include <string_view>
#include <vector>

using qztest::GrammarTest;

namespace {

// One expected terminal. An empty commands list means that the symbol has no command here, so just
// the bare character is tried, as for "+" (U+002B) and "=" (U+003D).
struct Row {
    std::vector<const char*> commands;
    char32_t codePoint;
    // Decides which grammar is expected once "_x" follows the terminal: true asks for the
    // "underscript" nonterminal, false for "subscript".
    bool stacks;
};

// The rows are checked independently, so their order carries no meaning. The last value cannot be
// worked out from the look of a symbol: U+2243 has true while its negation U+2244 has false, and
// "\\leq" has true while "\\nleq" has false. A new row needs the value its own terminal gives.
const Row kRows[] = {
    {{"\\#"}, 0x0023, false},
    {{"\\$"}, 0x0024, false},
    {{"\\%", "\\percent"}, 0x0025, false},
    {{"\\&"}, 0x0026, false},
    {{"\\prime"}, 0x0027, false},
    {{"\\ast"}, 0x002A, false},
    {{}, 0x002B, true},
    {{"\\cdot"}, 0x00B7, false},
    {{}, 0x003D, true},
    {{"\\_"}, 0x005F, false},
    {{"\\{", "\\bset"}, 0x007B, false},
    {{"\\vline"}, 0x007C, false},
    {{"\\}", "\\eset"}, 0x007D, false},
    {{"\\cent"}, 0x00A2, false},
    {{"\\pounds"}, 0x00A3, false},
    {{"\\yen"}, 0x00A5, false},
    {{"\\copyright"}, 0x00A9, false},
    {{"\\pm"}, 0x00B1, true},
    {{"\\times"}, 0x00D7, true},
    {{"\\div"}, 0x00F7, true},
    {{"\\Gamma"}, 0x0393, false},
    {{"\\Delta"}, 0x0394, false},
    {{"\\Omega"}, 0x03A9, false},
    {{"\\alpha"}, 0x03B1, false},
    {{"\\beta"}, 0x03B2, false},
    {{"\\gamma"}, 0x03B3, false},
    {{"\\delta"}, 0x03B4, false},
    {{"\\varepsilon"}, 0x03B5, false},
    {{"\\eta"}, 0x03B7, false},
    {{"\\theta"}, 0x03B8, false},
    {{"\\lambda"}, 0x03BB, false},
    {{"\\nu"}, 0x03BD, false},
    {{"\\pi"}, 0x03C0, false},
    {{"\\rho"}, 0x03C1, false},
    {{"\\sigma"}, 0x03C3, false},
    {{"\\tau"}, 0x03C4, false},
    {{"\\varphi"}, 0x03C6, false},
    {{"\\chi"}, 0x03C7, false},
    {{"\\psi"}, 0x03C8, false},
    {{"\\omega"}, 0x03C9, false},
    {{"\\phi"}, 0x03D5, false},
    {{"\\ldots"}, 0x2026, false},
    {{"\\textwon"}, 0x20A9, false},
    {{"\\euro", "\\texteuro"}, 0x20AC, false},
    {{"\\mathbb{C}"}, 0x2102, false},
    {{"\\mathbb{N}"}, 0x2115, false},
    {{"\\mathbb{Q}"}, 0x211A, false},
    {{"\\mathbb{R}"}, 0x211D, false},
    {{"\\mathbb{Z}"}, 0x2124, false},
    {{"\\leftarrow"}, 0x2190, true},
    {{"\\uparrow"}, 0x2191, true},
    {{"\\rightarrow"}, 0x2192, true},
    {{"\\downarrow"}, 0x2193, true},
    {{"\\leftrightarrow"}, 0x2194, true},
    {{"\\updownarrow"}, 0x2195, true},
    {{"\\nwarrow"}, 0x2196, true},
    {{"\\nearrow"}, 0x2197, true},
    {{"\\searrow"}, 0x2198, true},
    {{"\\swarrow"}, 0x2199, true},
    {{"\\Leftarrow"}, 0x21D0, true},
    {{"\\Uparrow"}, 0x21D1, true},
    {{"\\Rightarrow"}, 0x21D2, true},
    {{"\\Downarrow"}, 0x21D3, true},
    {{"\\Leftrightarrow"}, 0x21D4, true},
    {{"\\Updownarrow"}, 0x21D5, true},
    {{"\\forall"}, 0x2200, true},
    {{"\\partial"}, 0x2202, false},
    {{"\\exists"}, 0x2203, true},
    {{"\\nexists"}, 0x2204, true},
    {{"\\emptyset", "\\varnothing"}, 0x2205, false},
    {{"\\nabla"}, 0x2207, false},
    {{"\\not\\in", "\\notin"}, 0x2209, true},
    {{"\\ni"}, 0x220B, true},
    {{"\\not\\ni", "\\notni"}, 0x220C, true},
    {{"\\prod"}, 0x220F, true},
    {{"\\sum"}, 0x2211, true},
    {{"\\circ"}, 0x2218, false},
    {{"\\propto"}, 0x221D, true},
    {{"\\infty"}, 0x221E, false},
    {{"\\angle"}, 0x2220, true},
    {{"\\parallel", "\\|"}, 0x2225, false},
    {{"\\wedge"}, 0x2227, true},
    {{"\\cap"}, 0x2229, true},
    {{"\\cup"}, 0x222A, true},
    {{"\\int"}, 0x222B, true},
    {{"\\oint"}, 0x222E, true},
    {{"\\simeq"}, 0x2243, true},
    {{"\\equiv"}, 0x2261, true},
    {{"\\not\\equiv", "\\nequiv"}, 0x2262, true},
    {{"\\leq", "\\le"}, 0x2264, true},
    {{"\\geq", "\\ge"}, 0x2265, true},
    {{"\\ll"}, 0x226A, true},
    {{"\\gg"}, 0x226B, true},
    {{"\\subseteq"}, 0x2286, true},
    {{"\\not\\subseteq", "\\nsubseteq"}, 0x2288, true},
    {{"\\supseteq"}, 0x2287, true},
    {{"\\not\\supseteq", "\\nsupseteq"}, 0x2289, true},
    {{"\\subset"}, 0x2282, true},
    {{"\\supset"}, 0x2283, true},
    {{"\\not\\subset", "\\nsubset"}, 0x2284, true},
    {{"\\not\\supset", "\\nsupset"}, 0x2285, true},
    {{"\\zeta"}, 0x03B6, false},
    {{"\\iota"}, 0x03B9, false},
    {{"\\kappa"}, 0x03BA, false},
    {{"\\xi"}, 0x03BE, false},
    {{"\\upsilon"}, 0x03C5, false},
    {{"\\Theta"}, 0x0398, false},
    {{"\\Lambda"}, 0x039B, false},
    {{"\\Xi"}, 0x039E, false},
    {{"\\Pi"}, 0x03A0, false},
    {{"\\Sigma"}, 0x03A3, false},
    {{"\\Upsilon"}, 0x03A5, false},
    {{"\\Phi"}, 0x03A6, false},
    {{"\\oplus"}, 0x2295, true},
    {{"\\otimes"}, 0x2297, true},
    {{"\\ominus"}, 0x2296, true},
    {{"\\odot"}, 0x2299, true},
    {{"\\hbar"}, 0x210F, false},
    {{"\\textperthousand"}, 0x2030, false},
    {{"\\vee"}, 0x2228, true},
    {{"\\bot", "\\perp"}, 0x22A5, false},
    {{"\\iint"}, 0x222C, true},
    {{"\\iiint"}, 0x222D, true},
    {{"\\oiint"}, 0x222F, true},
    {{"\\oiiint"}, 0x2230, true},
    {{"\\fallingdotseq"}, 0x2252, true},
    {{"\\langle"}, 0x27E8, false},
    {{"\\rangle"}, 0x27E9, false},
    {{"\\neg", "\\lnot"}, 0x00AC, false},
    {{"\\Psi"}, 0x03A8, false},
    {{"\\Im"}, 0x2111, false},
    {{"\\Re"}, 0x211C, false},
    {{"\\ell"}, 0x2113, false},
    {{"\\leftharpoonup"}, 0x21BC, true},
    {{"\\rightharpoonup"}, 0x21C0, true},
    {{"\\leftharpoondown"}, 0x21BD, true},
    {{"\\rightharpoondown"}, 0x21C1, true},
    {{"\\leftrightharpoons"}, 0x21CB, true},
    {{"\\rightleftharpoons"}, 0x21CC, true},
    {{"\\coprod"}, 0x2210, true},
    {{"\\nparallel"}, 0x2226, false},
    {{"\\nsimeq", "\\not\\simeq"}, 0x2244, false},
    {{"\\cong"}, 0x2245, false},
    {{}, 0x2246, false},
    {{"\\ncong"}, 0x2247, false},
    {{"\\approx"}, 0x2248, false},
    {{"\\not\\approx", "\\napprox"}, 0x2249, false},
    {{"\\approxeq"}, 0x224A, false},
    {{"\\nless"}, 0x226E, false},
    {{"\\ngtr"}, 0x226F, false},
    {{"\\nleq"}, 0x2270, false},
    {{"\\ngeq"}, 0x2271, false},
    {{"\\ltimes"}, 0x22C9, false},
    {{"\\rtimes"}, 0x22CA, false},
    {{"\\vdots"}, 0x22EE, false},
    {{"\\ddots"}, 0x22F1, false},
    {{"\\lceil"}, 0x2308, false},
    {{"\\rceil"}, 0x2309, false},
    {{"\\lfloor"}, 0x230A, false},
    {{"\\rfloor"}, 0x230B, false},
    {{"\\square"}, 0x25A1, false},
    {{"\\triangle", "\\bigtriangleup"}, 0x25B3, false},
    {{"\\llbracket"}, 0x27E6, false},
    {{"\\rrbracket"}, 0x27E7, false},
    {{}, 0x299E, false},
    {{}, 0x2AFB, false},
    {{"\\mathbb{D}"}, 0x1D53B, false},
    {{"\\iddots"}, 0x22F0, false},
    {{"\\mathcal{F}"}, 0x2131, false},
    {{"\\mathcal{L}"}, 0x2112, false},
    {{"\\mp"}, 0x2213, true},
    {{"\\therefore"}, 0x2234, true},
    {{"\\because"}, 0x2235, true},
    {{"\\leqq"}, 0x2266, true},
    {{"\\geqq"}, 0x2267, true},
    {{"\\frown"}, 0x2312, true},
};

// Turns a code point into the UTF-8 text that the dump shows, so that the table can name
// characters by number. U+2264, for instance, becomes the three bytes E2 89 A4.
std::string utf8(char32_t c)
{
    // Four bytes are the longest UTF-8 sequence, which U+1D53B needs (F0 9D 94 BB). There is no
    // room for a closing zero and none is needed, because the returned length bounds the string.
    char bytes[4];
    return std::string(bytes, quillane::encodeUtf8(c, bytes));
}

// Builds one terminal line of the expected dump, with the text given twice and the line break
// included. With id 0 and a single backslash as text, the line reads: terminal 0 "\\" "\\".
std::string quotedTerminal(int id, const std::string& text)
{
    std::string escaped;
    // Going byte by byte is enough even for characters of several bytes: each byte of such a
    // sequence is 0x80 or above, so none can be taken for a backslash or a quote.
    for (const char c : text)
        escaped += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    return "terminal " + std::to_string(id) + " \"" + escaped + "\" \"" + escaped + "\"\n";
}

// The grammar of the terminal alone, and with "_x" after it.
std::string alone(const std::string& text)
{
    // The terminal itself is the start symbol here, so the expected grammar has no nonterminal and
    // no rule.
    return quotedTerminal(0, text) + "start 0\n";
}
// Symbol 0 is the base, 1 is the "x" and 2 joins them. The numbers closing the rule line are the
// result and then its two parts, so "\\sum_x" expects rule 5102/10 2 0 1 and "\\alpha_x" expects
// rule 5102/7 2 0 1, both with start 2.
std::string withSubscript(const std::string& text, bool stacks)
{
    return quotedTerminal(0, text) + quotedTerminal(1, "x") + "nonterminal 2 \"" +
           (stacks ? "underscript\"\nrule 5102/10" : "subscript\"\nrule 5102/7") + " 2 0 1\nstart 2\n";
}

// Adds to the shared fixture the pair of checks that the table tests below run on each written
// form.
class GrammarSymbols : public GrammarTest {
protected:
    // The form is what stands in the formula and the text is what its terminal must carry; they
    // differ for a command, as with "\\pm" and "±". The stacking does not show in the dump of a
    // lone terminal, so a second formula with "_x" is needed to bring it out. Both checks are
    // EXPECTs, so one wrong row does not hide the next, and the form printed on failure tells
    // which row it was.
    void expectTerminal(const std::string& form, const std::string& text, bool stacks)
    {
        EXPECT_EQ(dumpOf(form), alone(text)) << form;
        EXPECT_EQ(dumpOf(form + "_x"), withSubscript(text, stacks)) << form;
    }
};

TEST_F(GrammarSymbols, EveryRowOfTheCommandTable)
{
    // A row is tried through each of its commands and then through its character. The row of
    // U+2205 thus gives three forms, "\\emptyset", "\\varnothing" and "∅", which must all lead to
    // the same terminal text.
    for (const Row& row : kRows) {
        const std::string character = utf8(row.codePoint);
        for (const char* command : row.commands)
            expectTerminal(command, character, row.stacks);
        // "$", "{" and "_" are delimiter, group and subscript first.
        if (character != "$" && character != "{" && character != "_")
            expectTerminal(character, character, row.stacks);
    }
}

// The backslash matters for the stacking as well as for the spelling: "\\lim_x" must give an
// underscript, while plain "lim_x" must give a subscript, though both terminals read "lim". That
// is why the same words stand in more than one list.
TEST_F(GrammarSymbols, WordsWithAndWithoutBackslash)
{
    // Each list is a single string of words parted by one blank. Two blanks in a row would produce
    // an empty word, and the call of front() below requires a word with at least one character.
    const struct {
        std::string_view words;
        bool stacks;
    } lists[] = {
        {"\\inf \\sup \\liminf \\limsup \\lim \\max \\min \\argmin \\argmax \\arg", true},
        // "\Im" and "\Re" are rows of the command table.
        {"\\arcsin \\arccos \\arctan \\sinh \\cosh \\tanh \\sin \\cos \\tan \\coth \\cot \\det \\dim \\deg \\ln \\log "
         "\\card \\exp \\sec \\Pr \\csc \\lg \\ker \\gcd",
         false},
        {"inf sup liminf limsup lim max min argmin argmax arg arcsin arccos arctan sinh cosh tanh sin cos tan coth cot "
         "det dim deg ln log card Im Re exp sec Pr lg csc ker gcd GHz MHz kHz Hz kg hg dag dg cg mg hl dal dl cl ml "
         "dx dy dz dt ms µs µg µA µC µF µHz µJ µN µPa µS µT µV µWb µWh µW µbar µcd µeV µlm µlx µl µm ha km hm dam "
         "dm cm mm",
         false},
    };
    for (const auto& list : lists) {
        // The view is copied because the loop shortens it from the front while the list itself is
        // const.
        std::string_view words = list.words;
        while (!words.empty()) {
            const std::size_t blank = words.find(' ');
            const std::string word(words.substr(0, blank));
            // The last word has no blank after it, so find gives npos. Adding 1 to npos wraps
            // round to 0 and would return the same view again, and the loop would not end; an
            // empty view stops it instead.
            words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
            // A terminal carries the word without its backslash, so "\\sin" and "sin" both expect
            // the text "sin".
            expectTerminal(word, word.front() == '\\' ? word.substr(1) : word, list.stacks);
        }
    }
}

TEST_F(GrammarSymbols, TheRowsAfterTheWordsAndAnyOtherCharacter)
{
    // Several forms may share a code point, as "\\neq", "\\ne" and "≠" do with U+2260. Two rows
    // look alike but differ: "\\mu" and the micro sign give U+00B5, while the Greek letter mu
    // stays U+03BC. An editor that normalizes characters would break this table.
    const struct {
        const char* form;
        char32_t codePoint;
        bool stacks;
    } tail[] = {
        {"\\mu", 0xB5, false},   {"µ", 0xB5, false},      {"\\in", 0x2208, true},  {"∈", 0x2208, true},
        {"\\sim", 0x223C, true}, {"∼", 0x223C, true},     {"\\neq", 0x2260, true}, {"\\ne", 0x2260, true},
        {"≠", 0x2260, true},     {"\\lt", '<', false},    {"<", '<', false},       {"\\gt", '>', false},
        {">", '>', false},       {"\\backslash", '\\', false},
        // Any other character, whatever its length.
        {"x", 'x', false},       {"7", '7', false},       {"é", 0xE9, false},      {"ℵ", 0x2135, false},
        {"𝔸", 0x1D538, false},  {"μ", 0x3BC, false},     {".", '.', false},       {",", ',', false},
        {"]", ']', false},       {"!", '!', false},
    };
    for (const auto& t : tail)
        expectTerminal(t.form, utf8(t.codePoint), t.stacks);
}

// The text is compared command by command with what stands at its front,
// the longest command first; nothing looks past a command's name, and word
// letters may stand apart.
TEST_F(GrammarSymbols, WhatAFormulaSplitsInto)
{
    // Each formula is paired with its terminals in reading order. "\\cdots" is not a command of
    // its own, so "\\cdot" is taken from its front and "s" is left; "\\leqq" must not stop at
    // "\\leq" or "\\le". Blanks vanish inside "s i n", yet "\\mu s" stays two terminals where "µ
    // s" becomes one unit.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"\\alpha x", {"α", "x"}},
        {"αx", {"α", "x"}},
        {"\\leqq", {"≦"}},
        {"\\leq q", {"≤", "q"}},
        {"\\infty", {"∞"}},
        {"\\inf ty", {"inf", "t", "y"}},
        {"\\cdots", {"·", "s"}},
        {"\\notin", {"∉"}},
        {"\\not\\in", {"∉"}},
        {"sinx", {"sin", "x"}},
        {"s i n", {"sin"}},
        {"si", {"s", "i"}},
        {"\\s in", {"sin"}},
        {"kHz", {"kHz"}},
        {"µ s", {"µs"}},
        {"\\mu s", {"µ", "s"}},
        {"\\Im z", {"ℑ", "z"}},
        {"\\nearrow", {"↗"}},
        {"\\ne ar", {"≠", "a", "r"}},
        {"\\{x\\}", {"{", "x", "}"}},
        {"\\$5", {"$", "5"}},
        {"\\|x|", {"∥", "x", "|"}},
        {"\\left", {"≤", "f", "t"}}, // without a delimiter, no fence
    };
    for (const auto& [formula, terminals] : cases) {
        // The first terminal is read without a check, so a case must list at least one.
        std::string expected = quotedTerminal(0, terminals[0]);
        // id is the next free symbol number, and chain is the symbol that stands for everything
        // joined so far, at first the terminal 0.
        int id = 1, chain = 0;
        for (std::size_t i = 1; i < terminals.size(); ++i) {
            // The pair takes its number before its right-hand terminal. For "\\inf ty" the
            // terminals are 0, 2 and 4 and the pairs 1 and 3, with the rules 1 0 2 and 3 1 4 and
            // the start symbol 3.
            const int pair = id++, terminal = id++;
            expected += "nonterminal " + std::to_string(pair) + " \"horizontal pair\"\n" +
                        quotedTerminal(terminal, terminals[i]) + "rule 5102/3 " + std::to_string(pair) + " " +
                        std::to_string(chain) + " " + std::to_string(terminal) + "\n";
            // The new pair becomes the left part of the next one, so the pairs nest to the left.
            chain = pair;
        }
        // With a single terminal the loop above does not run and chain is still 0, which makes the
        // expected text the same as that of a lone terminal.
        EXPECT_EQ(dumpOf(formula), expected + "start " + std::to_string(chain) + "\n") << formula;
    }

    // One unknown command fails the whole formula: "x\\end" begins with a valid "x", yet the dump
    // is the error alone and holds no part of a grammar. "\\mathbb{X}" shows that the letter
    // belongs to the command's name, since "\\mathbb{R}" is accepted.
    for (const char* unknown : {"\\foo", "\\to", "\\\\", "\\ ", "\\,", "\\mathbb{X}", "x\\end"})
        EXPECT_EQ(dumpOf(unknown), "error: latex function non supported") << unknown;
}

} // namespace
