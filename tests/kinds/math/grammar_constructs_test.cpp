// The compiler's entry, its chain of constructs and the structural
// constructs, each checked by the grammar the substitute records: symbols
// numbered in the order made, then the rules that define them.
#include "grammar_fixture.h"

using qztest::GrammarTest;

namespace {

// Compiles LaTeX formulas with the fixture's engine and compares the whole text of each resulting
// grammar, or of the failure, with an expected string. Tables of formulas go through dumpOf, which
// adds the dollar signs and hands the text to compiled, where exceptions become plain strings.
// Since symbols are numbered in the order made, the dumps fix the order in which arguments are
// read and rules added, not just the shape of the grammar. The fixture makes an engine for each
// test and checks at teardown that no object is left on it, which covers failed compiles too.
class GrammarConstructs : public GrammarTest {};

// One row of the tables below. The dump must match to the last character, including the newline
// after the start line.
struct Case {
    // Written without the dollar signs, which dumpOf adds; it also labels the failure message.
    const char* formula;
    // In a rule line the number pair tells the kind of rule, the next number is the symbol
    // defined, and its parts follow: "rule 5102/3 1 0 2" makes symbol 1 the horizontal pair of
    // symbols 0 and 2.
    const char* dump;
};

TEST_F(GrammarConstructs, OnlyATextBetweenDollarSignsIsCompiled)
{
    // A text without a dollar sign at both ends is no error: the compiler returns an empty
    // reference, which the fixture reports as "no grammar".
    EXPECT_EQ(compiled(""), "no grammar");
    EXPECT_EQ(compiled("x"), "no grammar");
    EXPECT_EQ(compiled("$x"), "no grammar");
    EXPECT_EQ(compiled("x$"), "no grammar");
    // Checked here as well as at teardown, so that an object left by the four texts above is not
    // mixed up with one left by the compiles below.
    EXPECT_EQ(qztest::liveObjects(engine.get()), 0);
    // Nothing but delimiters and spaces: no symbol, and the start symbol -1
    // is refused.
    EXPECT_EQ(compiled("$"), "error: failed to set the start symbol");
    EXPECT_EQ(compiled("$ $ $"), "error: failed to set the start symbol");
    // A lone symbol needs no rule: the terminal itself becomes the start symbol.
    EXPECT_EQ(compiled("$x$"), "terminal 0 \"x\" \"x\"\nstart 0\n");
    EXPECT_EQ(compiled("$x$y$"), compiled("$xy$")) << "inner dollar signs are only skipped";
}

TEST_F(GrammarConstructs, ChainsAndScripts)
{
    // "^" makes its non-terminal before it reads its argument, so in "x^2" the superscript is 1
    // and the "2" is 2. "_" reads its argument first and then looks for a "^", because only then
    // is it known whether a subscript or a subsuperscript is needed. That is why "x_3 ^2" numbers
    // all three terminals before symbol 3.
    const Case cases[] = {
        {"xy", R"(terminal 0 "x" "x"
nonterminal 1 "horizontal pair"
terminal 2 "y" "y"
rule 5102/3 1 0 2
start 1
)"},
        // The pair is made before the terminal, and the terminal's scripts
        // before the pair's rule.
        {"a x^2", R"(terminal 0 "a" "a"
nonterminal 1 "horizontal pair"
terminal 2 "x" "x"
nonterminal 3 "superscript"
terminal 4 "2" "2"
rule 5102/8 3 2 4
rule 5102/3 1 0 3
start 1
)"},
        // "^" never looks for a "_": the subscript applies to the superscript.
        {"x^2_3", R"(terminal 0 "x" "x"
nonterminal 1 "superscript"
terminal 2 "2" "2"
rule 5102/8 1 0 2
terminal 3 "3" "3"
nonterminal 4 "subscript"
rule 5102/7 4 1 3
start 4
)"},
        {"x_3 ^2", R"(terminal 0 "x" "x"
terminal 1 "3" "3"
terminal 2 "2" "2"
nonterminal 3 "subsuperscript"
rule 5102/9 3 0 1 2
start 3
)"},
        {"a_{i}^{n}", R"(terminal 0 "a" "a"
terminal 1 "i" "i"
terminal 2 "n" "n"
nonterminal 3 "subsuperscript"
rule 5102/9 3 0 1 2
start 3
)"},
        // An operator's scripts go under and over it.
        {"\\sum_{i}^{n}", R"(terminal 0 "∑" "∑"
terminal 1 "i" "i"
terminal 2 "n" "n"
nonterminal 3 "underoverscript"
rule 5102/12 3 0 1 2
start 3
)"},
        {"\\lim_x", R"(terminal 0 "lim" "lim"
terminal 1 "x" "x"
nonterminal 2 "underscript"
rule 5102/10 2 0 1
start 2
)"},
        {"=^x", R"(terminal 0 "=" "="
nonterminal 1 "overscript"
terminal 2 "x" "x"
rule 5102/11 1 0 2
start 1
)"},
        // The last terminal read decides: a denominator ending in a sum...
        {"\\frac{1}{\\sum}_i", R"(nonterminal 0 "fraction"
terminal 1 "1" "1"
terminal 2 "∑" "∑"
rule 5102/5 0 1 2
terminal 3 "i" "i"
nonterminal 4 "underscript"
rule 5102/10 4 0 3
start 4
)"},
        // ... while a fraction after a sum clears it before its arguments.
        {"\\sum \\frac{a}{b}^2", R"(terminal 0 "∑" "∑"
nonterminal 1 "fraction"
terminal 2 "a" "a"
terminal 3 "b" "b"
rule 5102/5 1 2 3
nonterminal 4 "superscript"
terminal 5 "2" "2"
rule 5102/8 4 1 5
nonterminal 6 "horizontal pair"
rule 5102/3 6 0 4
start 6
)"},
        // A group continues the chain before it.
        {"x{ab}", R"(terminal 0 "x" "x"
nonterminal 1 "horizontal pair"
terminal 2 "a" "a"
rule 5102/3 1 0 2
nonterminal 3 "horizontal pair"
terminal 4 "b" "b"
rule 5102/3 3 1 4
start 3
)"},
        // A script after a group applies to what the group returned.
        {"{ab}^2", R"(terminal 0 "a" "a"
nonterminal 1 "horizontal pair"
terminal 2 "b" "b"
rule 5102/3 1 0 2
nonterminal 3 "superscript"
terminal 4 "2" "2"
rule 5102/8 3 1 4
start 3
)"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the formula in the message tells
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(dumpOf(c.formula), c.dump) << c.formula;
    // Blanks and braces add neither symbol nor rule here, so both sides agree down to the numbers.
    // Numbering starts again at 0 for each grammar, though the engine is shared.
    EXPECT_EQ(dumpOf("x y"), dumpOf("xy"));
    EXPECT_EQ(dumpOf("x{ab}"), dumpOf("xab"));
}

TEST_F(GrammarConstructs, FractionsRootsAccentsAndCancelMarks)
{
    // A fraction or root makes its non-terminal first and adds its rule last, once the arguments
    // have been read. In "\sqrt[3]x" the sqrt is 0 and the presuperscript 1, then come the index
    // "3" and the radicand "x"; the root's rule precedes the one that attaches the index, and the
    // start is 1. Without braces the radicand is a single item: in the "y" case the root takes
    // only "x", and "^2" applies to the root together with its index.
    const Case cases[] = {
        {"\\frac12", R"(nonterminal 0 "fraction"
terminal 1 "1" "1"
terminal 2 "2" "2"
rule 5102/5 0 1 2
start 0
)"},
        {"\\dfrac{a+b}{c}", R"(nonterminal 0 "fraction"
terminal 1 "a" "a"
nonterminal 2 "horizontal pair"
terminal 3 "+" "+"
rule 5102/3 2 1 3
nonterminal 4 "horizontal pair"
terminal 5 "b" "b"
rule 5102/3 4 2 5
terminal 6 "c" "c"
rule 5102/5 0 4 6
start 0
)"},
        {"\\sqrt{ab}", R"(nonterminal 0 "sqrt"
terminal 1 "a" "a"
nonterminal 2 "horizontal pair"
terminal 3 "b" "b"
rule 5102/3 2 1 3
rule 5102/6 0 2
start 0
)"},
        // Nothing under the root: the sign alone.
        {"\\sqrt{}", R"(nonterminal 0 "sqrt"
terminal 1 "√" "√"
rule 5102/2 0 1
start 0
)"},
        {"\\sqrt[3]x", R"(nonterminal 0 "sqrt"
nonterminal 1 "presuperscript"
terminal 2 "3" "3"
terminal 3 "x" "x"
rule 5102/6 0 3
rule 5102/14 1 0 2
start 1
)"},
        {"y\\sqrt [ n + 1 ] x^2", R"(terminal 0 "y" "y"
nonterminal 1 "sqrt"
nonterminal 2 "presuperscript"
terminal 3 "n" "n"
nonterminal 4 "horizontal pair"
terminal 5 "+" "+"
rule 5102/3 4 3 5
nonterminal 6 "horizontal pair"
terminal 7 "1" "1"
rule 5102/3 6 4 7
terminal 8 "x" "x"
rule 5102/6 1 8
rule 5102/14 2 1 6
nonterminal 9 "superscript"
terminal 10 "2" "2"
rule 5102/8 9 2 10
nonterminal 11 "horizontal pair"
rule 5102/3 11 0 9
start 11
)"},
        // No command looks at what follows its name.
        {"\\hatx", R"(nonterminal 0 "overscript"
terminal 1 "x" "x"
terminal 2 "∧" "∧"
rule 5102/11 0 1 2
start 0
)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dumpOf(c.formula), c.dump) << c.formula;

    // Several commands share one mark, so the grammar no longer tells "\bar" from "\overline" or
    // "\hat" from "\widehat".
    const std::pair<const char*, const char*> accents[] = {
        {"\\bar", "-"},           {"\\overline", "-"},       {"\\hat", "∧"},
        {"\\widehat", "∧"},       {"\\overleftarrow", "←"},  {"\\overrightarrow", "→"},
        {"\\overleftrightarrow", "↔"}, {"\\widearc", "⌒"},
    };
    // The mark is made after the argument, hence "x" is terminal 1 and the mark terminal 2.
    for (const auto& [command, mark] : accents)
        EXPECT_EQ(dumpOf(std::string(command) + "{x}"),
                  "nonterminal 0 \"overscript\"\nterminal 1 \"x\" \"x\"\nterminal 2 \"" + std::string(mark) + "\" \"" +
                      mark + "\"\nrule 5102/11 0 1 2\nstart 0\n")
            << command;

    // The dump escapes a backslash, so the single backslash of "\bcancel" appears doubled there,
    // and each of the two is escaped once more in this literal.
    const std::pair<const char*, const char*> cancelMarks[] = {
        {"\\cancel", "/"}, {"\\bcancel", "\\\\"}, {"\\xcancel", "X"}, {"\\sout", "-"}};
    // The rule here is 5097/11, while the accents use 5102/11: the number after the slash
    // identifies a rule only together with the one before it.
    for (const auto& [command, mark] : cancelMarks)
        EXPECT_EQ(dumpOf(std::string(command) + " x"),
                  "nonterminal 0 \"cancelscript\"\nterminal 1 \"x\" \"x\"\nterminal 2 \"" + std::string(mark) + "\" \"" +
                      mark + "\"\nrule 5097/11 0 1 2\nstart 0\n")
            << command;
}

// The second dump is delimited by R"~( because it contains a closing parenthesis followed by a
// quote, which would end a plain raw string early.
TEST_F(GrammarConstructs, Fences)
{
    // "\right." gives no closing terminal, so the rule has only the body and the opening sign. The
    // non-terminal comes after the body, unlike a fraction's, since the right form decides between
    // "left fence" and "fence".
    EXPECT_EQ(dumpOf("\\left(x\\right."), R"(terminal 0 "x" "x"
nonterminal 1 "left fence"
terminal 2 "(" "("
rule 5102/16 1 0 2
start 1
)");
    // Any left form closes with any right form; the body is one chain.
    EXPECT_EQ(dumpOf("a\\left[ x y \\right)^2"), R"~(terminal 0 "a" "a"
terminal 1 "x" "x"
nonterminal 2 "horizontal pair"
terminal 3 "y" "y"
rule 5102/3 2 1 3
nonterminal 4 "fence"
terminal 5 "[" "["
terminal 6 ")" ")"
rule 5102/4 4 2 5 6
nonterminal 7 "superscript"
terminal 8 "2" "2"
rule 5102/8 7 4 8
nonterminal 9 "horizontal pair"
rule 5102/3 9 0 7
start 9
)~");

    const std::pair<const char*, const char*> lefts[] = {
        {"\\left(", "("},       {"\\left[", "["},         {"\\left\\{", "{"},         {"\\left|", "|"},
        {"\\left\\|", "∥"},     {"\\left\\langle", "⟨"},  {"\\left\\llbracket", "⟦"}, {"\\left\\lceil", "⌈"},
        {"\\left\\lfloor", "⌊"}, {"\\left]", "]"},
    };
    const std::pair<const char*, const char*> rights[] = {
        {"\\right)", ")"},         {"\\right]", "]"},        {"\\right\\}", "}"},  {"\\right|", "|"},
        {"\\right\\|", "∥"},       {"\\right\\rangle", "⟩"}, {"\\right\\rrbracket", "⟧"},
        {"\\right\\rceil", "⌉"},   {"\\right\\rfloor", "⌋"}, {"\\right[", "["},
    };
    // Ten left forms against ten right forms, a hundred compiles. The body is terminal 0, followed
    // by the fence, the opening and the closing sign, whichever signs are paired.
    for (const auto& [left, opening] : lefts)
        for (const auto& [right, closing] : rights)
            EXPECT_EQ(dumpOf(std::string(left) + "x" + right),
                      "terminal 0 \"x\" \"x\"\nnonterminal 1 \"fence\"\nterminal 2 \"" + std::string(opening) + "\" \"" +
                          opening + "\"\nterminal 3 \"" + closing + "\" \"" + closing +
                          "\"\nrule 5102/4 1 0 2 3\nstart 1\n")
                << left << right;

    EXPECT_EQ(dumpOf("\\left(\\right)"), "error: empty fence");
    // A group of nothing yields no symbol, so this body counts as empty just like the one above.
    EXPECT_EQ(dumpOf("\\left( {} \\right)"), "error: empty fence");
}

TEST_F(GrammarConstructs, GenericEnvironments)
{
    // A placement rule 5097/14 lists the cell, its content, then first and last column and first
    // and last row: "5 1 1 1 0 0" puts symbol 1 in column 1, row 0. All cell contents are read
    // before any row is built, which is why terminals 0 to 3 lead the matrix dump. A single row
    // needs no vertical pair; its chain goes straight into the table rule. For cases, the "system"
    // symbol is made before the table it encloses, and its rule joins that table with the "{".
    const Case cases[] = {
        // matrix and cases place each cell; the rows are chained, then stacked.
        {"\\begin{matrix} a & b \\\\ c & d \\end{matrix}", R"(terminal 0 "a" "a"
terminal 1 "b" "b"
terminal 2 "c" "c"
terminal 3 "d" "d"
nonterminal 4 "cell"
rule 5097/14 4 0 0 0 0 0
nonterminal 5 "cell"
rule 5097/14 5 1 1 1 0 0
nonterminal 6 "horizontal pair"
rule 5102/3 6 4 5
nonterminal 7 "cell"
rule 5097/14 7 2 0 0 1 1
nonterminal 8 "cell"
rule 5097/14 8 3 1 1 1 1
nonterminal 9 "horizontal pair"
rule 5102/3 9 7 8
nonterminal 10 "vertical pair"
rule 5102/15 10 6 9
nonterminal 11 "table"
rule 5097/15 11 10 "table"
start 11
)"},
        {"\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}", R"(terminal 0 "a" "a"
terminal 1 "b" "b"
terminal 2 "c" "c"
terminal 3 "d" "d"
nonterminal 4 "horizontal pair"
rule 5102/3 4 0 1
nonterminal 5 "horizontal pair"
rule 5102/3 5 2 3
nonterminal 6 "vertical pair"
rule 5102/15 6 4 5
nonterminal 7 "table"
rule 5097/15 7 6 "table"
start 7
)"},
        {"\\begin{cases} a & b \\\\ c \\end{cases}", R"(terminal 0 "a" "a"
terminal 1 "b" "b"
terminal 2 "c" "c"
nonterminal 3 "cell"
rule 5097/14 3 0 0 0 0 0
nonterminal 4 "cell"
rule 5097/14 4 1 1 1 0 0
nonterminal 5 "horizontal pair"
rule 5102/3 5 3 4
nonterminal 6 "cell"
rule 5097/14 6 2 0 0 1 1
nonterminal 7 "vertical pair"
rule 5102/15 7 5 6
nonterminal 8 "system"
nonterminal 9 "table"
rule 5097/15 9 7 "table"
terminal 10 "{" "{"
rule 5102/16 8 9 10
start 8
)"},
        {"\\begin{align*} a & = b \\\\ c \\end{align*}", R"(terminal 0 "a" "a"
terminal 1 "=" "="
nonterminal 2 "horizontal pair"
terminal 3 "b" "b"
rule 5102/3 2 1 3
terminal 4 "c" "c"
nonterminal 5 "horizontal pair"
rule 5102/3 5 0 2
nonterminal 6 "vertical pair"
rule 5102/15 6 5 4
nonterminal 7 "vertical list"
rule 5097/15 7 6 "vertical list"
start 7
)"},
        // Empty cells (between two "&", at a row's end, in a short row) are
        // left out of their row's chain.
        {"\\begin{array} a &  & b \\\\ c &\\\\ d \\end{array}", R"(terminal 0 "a" "a"
terminal 1 "b" "b"
terminal 2 "c" "c"
terminal 3 "d" "d"
nonterminal 4 "horizontal pair"
rule 5102/3 4 0 1
nonterminal 5 "vertical pair"
rule 5102/15 5 4 2
nonterminal 6 "vertical pair"
rule 5102/15 6 5 3
nonterminal 7 "table"
rule 5097/15 7 6 "table"
start 7
)"},
        // An environment joins what stands before it and takes no script of
        // its own.
        {"x \\begin{matrix} a \\end{matrix}^2", R"(terminal 0 "x" "x"
terminal 1 "a" "a"
nonterminal 2 "cell"
rule 5097/14 2 1 0 0 0 0
nonterminal 3 "table"
rule 5097/15 3 2 "table"
nonterminal 4 "horizontal pair"
rule 5102/3 4 0 3
nonterminal 5 "superscript"
terminal 6 "2" "2"
rule 5102/8 5 4 6
start 5
)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dumpOf(c.formula), c.dump) << c.formula;

    // The inner cells are listed first because their rules are added while the outer contents are
    // still being read. The empty place before "d" yields no item, yet "d" keeps column 1.
    EXPECT_EQ(qztest::cellsOf(dumpOf("\\begin{matrix} a & \\begin{matrix} b \\\\ c \\end{matrix} \\\\ & d "
                                     "\\end{matrix}")),
              "b@0,0 c@0,1 a@0,0 [table]@1,0 d@1,1")
        << "a nested environment is one cell";
    // The braces turn "a & b" into one chain placed at 0,0. cellsOf reports placement rules only,
    // so the measured width does not show in this text.
    EXPECT_EQ(qztest::cellsOf(dumpOf("\\begin{matrix} {a & b} \\\\ c & d \\end{matrix}")), "[horizontal pair]@0,0 c@0,1 d@1,1")
        << "an \"&\" in braces is a character, though it widens the table";
    // A name outside the columnar ones is read as a plain table without placed cells, the same way
    // as pmatrix.
    EXPECT_EQ(dumpOf("\\begin{vopexp} 1 \\end{vopexp}"), dumpOf("\\begin{pmatrix} 1 \\end{pmatrix}"))
        << "only the four columnar names are columnar";
}

// What the engine refuses ends the compile with the message of the call,
// and a failed compile leaves no object behind (the fixture checks).
TEST_F(GrammarConstructs, RefusalsEndTheCompileWithTheirMessage)
{
    // An empty group, or nothing before a script, leaves a rule without one of its symbols, and
    // the message names the rule that was chosen: "\sum_{}^{}" fails as an underoverscript, "^2"
    // as a superscript. An empty row is refused as part of a vertical pair, whereas empty cells
    // are skipped. In "\xC3(" the first byte announces a two-byte character, but "(" cannot
    // continue it. An "\end" with another environment's name does not close the matrix and is read
    // as an unknown function.
    const std::pair<const char*, const char*> cases[] = {
        {"^2", "error: failed to add superscript rule"},
        {"{}_2", "error: failed to add subscript rule"},
        {"{}_2^3", "error: failed to add subsuperscript rule"},
        {"\\sum_{}", "error: failed to add underscript rule"},
        {"\\sum^{}", "error: failed to add overscript rule"},
        {"\\sum_{}^{}", "error: failed to add underoverscript rule"},
        {"\\frac{}{x}", "error: failed to add fraction rule"},
        {"\\sqrt[]x", "error: failed to add presuperscript rule"},
        {"\\hat{}", "error: failed to add overscript rule"},
        {"\\cancel{}", "error: failed to add overlap rule"},
        {"\\begin{matrix} \\end{matrix}", "error: failed to add named identity rule"},
        {"\\begin{matrix} a \\\\ \\\\ b \\end{matrix}", "error: failed to add vertical pair rule"},
        {"\xC3(", "error: failed to create terminal symbol"}, // no UTF-8
        {"\\foo", "error: latex function non supported"},
        {"\\begin x", "error: failed to add environment rule"},
        {"\\begin{matrix} a \\begin x \\end{matrix}", "error: failed to parse matrix rule (not valid matrix end)"},
        {"\\begin{matrix} a \\end{pmatrix}", "error: latex function non supported"},
    };
    // A formula that compiles after all fails here with its dump shown in place of the message.
    for (const auto& [formula, failure] : cases)
        EXPECT_EQ(dumpOf(formula), failure) << formula;
}

// The elements of columnar environments only set flags; elsewhere the chain
// before them stays whole.
TEST_F(GrammarConstructs, ColumnarElementsElsewhereKeepTheChain)
{
    // The argument of "\cline" is consumed with the command; otherwise "1", "-" and "2" would
    // appear as extra terminals.
    for (const char* element : {"\\hline", "\\shift", "\\none", "\\cline{1-2}", "\\decimalsep"})
        EXPECT_EQ(dumpOf(std::string("x ") + element + " y"), dumpOf("x y")) << element;
    // The option "[n]" leaves no symbol, but the braced "1" joins the chain after "x".
    EXPECT_EQ(dumpOf("x \\none\\c[n]{1}"), R"(terminal 0 "x" "x"
terminal 1 "1" "1"
nonterminal 2 "horizontal pair"
rule 5102/3 2 0 1
start 2
)");
}

// Outside text: whatever it holds, the compile ends with an answer, in time
// and memory that follow its length.
TEST_F(GrammarConstructs, UnbalancedDeepAndHugeFormulas)
{
    const auto repeat = [](const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    // An unclosed brace or bracket ends as std::out_of_range, while an unclosed fence or
    // environment has its own message. Nesting 200 deep passes and 300 is refused, so the limit
    // lies between. A chain of 100000 "x" would need 199999 symbols and stops at a pair; the
    // matrix of "a&" stops at a terminal, as its cells are read before any pair is made. The wide
    // table measures 50001 by 50001, some 2.5 billion places, so visiting each one would take far
    // too long.
    const std::pair<std::string, std::string> cases[] = {
        {"{", "out of range"},
        {"x{a", "out of range"},
        {"\\frac{", "out of range"},
        {"\\sqrt[3", "out of range"},
        {"\\left(x", "error: fence not closed"},
        {"\\left(x \\right", "error: latex function non supported"},
        {"\\begin{matrix} a & b", "error: environment not closed"},
        {"\\begin{matrix} a \\\\", "error: environment not closed"},
        {repeat("{", 100000), "error: formula nested too deeply"},
        {repeat("\\frac{", 300) + "x", "error: formula nested too deeply"},
        {repeat("\\sqrt", 300) + "x", "error: formula nested too deeply"},
        {repeat("\\left(", 300) + "x", "error: formula nested too deeply"},
        {repeat("x^{", 300) + "2", "error: formula nested too deeply"},
        {repeat("\\begin{matrix}", 300), "error: formula nested too deeply"},
        // Within the depth allowed, nesting compiles.
        {repeat("{", 200) + "x" + repeat("}", 200), "terminal 0 \"x\" \"x\"\nstart 0\n"},
        // Past what a grammar may hold, the engine refuses the next symbol.
        {repeat("x", 100000), "error: failed to create non terminal symbol"},
        {"\\begin{matrix}" + repeat("a&", 150000) + "\\end{matrix}", "error: failed to create terminal symbol"},
        // A table measured wide and long: its empty rows are refused, its
        // empty places cost nothing.
        {"\\begin{matrix}" + repeat("&", 50000) + repeat("\\\\", 50000) + "\\end{matrix}",
         "error: failed to add vertical pair rule"},
        {repeat("\\begin{", 20000) + "}", "error: failed to add environment rule"},
        {"\\begin{matrix} " + repeat("\\begin{", 20000), "error: failed to parse matrix rule (not valid matrix end)"},
        {repeat(" ", 200000) + "s" + repeat(" ", 200000), "terminal 0 \"s\" \"s\"\nstart 0\n"},
    };
    // Cutting the result at 200 characters keeps a huge dump out of the failure message. It cannot
    // hide a difference, because each expected answer is shorter than that.
    for (const auto& [formula, answer] : cases)
        EXPECT_EQ(dumpOf(formula).substr(0, 200), answer) << formula.substr(0, 60);
}

} // namespace
