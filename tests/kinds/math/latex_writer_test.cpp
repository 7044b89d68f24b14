// The LaTeX writer through its entry, over scripted parse trees: the symbol
// table entry by entry and the traps of its order, the characters TeX reads
// as commands, every rule in its plain and its columnar form, fences, marks,
// cases, tables and columnar arrays, and the failures that leave the text as
// it was. Every text made here is compiled by latex at the end of its test.
#include "math_writer_fixture.h"

#include "kinds/math/latex_writer.h"

#include <gtest/gtest.h>

using qztest::MathWriterTest;
using qztest::jsonText;

namespace {

// Inherits the helpers the tests are built on: tree() parses a JSON text into a node, latex()
// writes a node and gives no value when the writer refuses it, and latexOf() does both for a text
// in one step.
class LaTeXWriter : public MathWriterTest {};

// "what" is printed when a case fails, "tree" is the JSON of a parse tree, and "latex" is compared
// exactly, so even a missing space is a failure.
struct Case {
    const char* what;
    std::string tree;
    std::string latex;
};

// The column of a columnar array: math mode, 0.35 cm, no space between.
const std::string kColumn = "@{}>{$}p{0.35cm}<{$}@{}";

// Each symbol is tested as a whole label of its own. How symbols behave next to other characters
// is the subject of the test after this one.
TEST_F(LaTeXWriter, EverySymbolOfTheTableIsWrittenAsItsLaTeX)
{
    // The space at the end of a command is part of what is expected: without it a following letter
    // would join the name, and "α" before "x" would become the unknown command \alphax. "<" and
    // "/" stay as they are but get a space on both sides. Most negated relations are built with
    // \not, while some, such as "≮" and "∦", have a command of their own.
    const struct {
        const char* label;
        const char* latex;
    } symbols[] = {
        {"#", "\\# "},
        {"$", "\\$ "},
        {"%", "\\% "},
        {"&", "\\& "},
        {"_", "\\_ "},
        {"{", "\\{ "},
        {"}", "\\} "},
        {"\\", "\\backslash "},
        {"*", "\\ast "},
        {"∩", "\\cap "},
        {"·", "\\cdot "},
        {"∘", "\\circ "},
        {"∪", "\\cup "},
        {"÷", "\\div "},
        {"±", "\\pm "},
        {"×", "\\times "},
        {"∧", "\\wedge "},
        {"∨", "\\vee "},
        {"⊕", "\\oplus "},
        {"⊗", "\\otimes "},
        {"⊖", "\\ominus "},
        {"⊙", "\\odot "},
        {"⋉", "\\ltimes "},
        {"⋊", "\\rtimes "},
        {"∓", "\\mp "},
        {"∫", "\\int "},
        {"∮", "\\oint "},
        {"∏", "\\prod "},
        {"∑", "\\sum "},
        {"∬", "\\iint "},
        {"∭", "\\iiint "},
        {"∐", "\\coprod "},
        {"≡", "\\equiv "},
        {"≢", "\\not\\equiv "},
        {"∼", "\\sim "},
        {"≃", "\\simeq "},
        {"∥", "\\parallel "},
        {"∝", "\\propto "},
        {"≒", "\\fallingdotseq "},
        {"≄", "\\not\\simeq "},
        {"≅", "\\cong "},
        {"≇", "\\not\\cong "},
        {"≈", "\\approx "},
        {"≉", "\\not\\approx "},
        {"≊", "\\approxeq "},
        {"∦", "\\nparallel "},
        {"∴", "\\therefore "},
        {"∵", "\\because "},
        {"⊆", "\\subseteq "},
        {"⊈", "\\not\\subseteq "},
        {"⊇", "\\supseteq "},
        {"⊉", "\\not\\supseteq "},
        {"⊂", "\\subset "},
        {"⊃", "\\supset "},
        {"⊄", "\\not\\subset "},
        {"⊅", "\\not\\supset "},
        {"≥", "\\geq "},
        {"≫", "\\gg "},
        {"≤", "\\leq "},
        {"≪", "\\ll "},
        {"≠", "\\neq "},
        {"≮", "\\nless "},
        {"≯", "\\ngtr "},
        {"≰", "\\nleq "},
        {"≱", "\\ngeq "},
        {"≦", "\\leqq "},
        {"≧", "\\geqq "},
        {"←", "\\leftarrow "},
        {"↑", "\\uparrow "},
        {"→", "\\rightarrow "},
        {"↓", "\\downarrow "},
        {"↔", "\\leftrightarrow "},
        {"↕", "\\updownarrow "},
        {"↖", "\\nwarrow "},
        {"↗", "\\nearrow "},
        {"↘", "\\searrow "},
        {"↙", "\\swarrow "},
        {"⇐", "\\Leftarrow "},
        {"⇑", "\\Uparrow "},
        {"⇒", "\\Rightarrow "},
        {"⇓", "\\Downarrow "},
        {"⇔", "\\Leftrightarrow "},
        {"⇕", "\\Updownarrow "},
        {"↼", "\\leftharpoonup "},
        {"⇀", "\\rightharpoonup "},
        {"↽", "\\leftharpoondown "},
        {"⇁", "\\rightharpoondown "},
        {"⇋", "\\leftrightharpoons "},
        {"⇌", "\\rightleftharpoons "},
        {"arcos", "\\arccos "},
        {"arcsin", "\\arcsin "},
        {"arctan", "\\arctan "},
        {"arg", "\\arg "},
        {"cosh", "\\cosh "},
        {"cos", "\\cos "},
        {"coth", "\\coth "},
        {"cot", "\\cot "},
        {"csc", "\\csc "},
        {"deg", "\\deg "},
        {"det", "\\det "},
        {"dim", "\\dim "},
        {"exp", "\\exp "},
        {"gcd", "\\gcd "},
        {"hom", "\\hom "},
        {"inf", "\\inf "},
        {"ker", "\\ker "},
        {"lg", "\\lg "},
        {"liminf", "\\liminf "},
        {"limsup", "\\limsup "},
        {"lim", "\\lim "},
        {"ln", "\\ln "},
        {"log", "\\log "},
        {"max", "\\max "},
        {"min", "\\min "},
        {"Pr", "\\Pr "},
        {"sec", "\\sec "},
        {"sinh", "\\sinh "},
        {"sin", "\\sin "},
        {"sup", "\\sup "},
        {"tanh", "\\tanh "},
        {"tan", "\\tan "},
        {"α", "\\alpha "},
        {"β", "\\beta "},
        {"γ", "\\gamma "},
        {"δ", "\\delta "},
        {"ε", "\\varepsilon "},
        {"η", "\\eta "},
        {"ζ", "\\zeta "},
        {"θ", "\\theta "},
        {"ι", "\\iota "},
        {"κ", "\\kappa "},
        {"λ", "\\lambda "},
        {"µ", "\\mu "},
        {"ν", "\\nu "},
        {"ξ", "\\xi "},
        {"π", "\\pi "},
        {"ρ", "\\rho "},
        {"σ", "\\sigma "},
        {"τ", "\\tau "},
        {"υ", "\\upsilon "},
        {"ϕ", "\\phi "},
        {"φ", "\\varphi "},
        {"χ", "\\chi "},
        {"ψ", "\\psi "},
        {"ω", "\\omega "},
        {"Γ", "\\Gamma "},
        {"Δ", "\\Delta "},
        {"Θ", "\\Theta "},
        {"Λ", "\\Lambda "},
        {"Ξ", "\\Xi "},
        {"Π", "\\Pi "},
        {"Σ", "\\Sigma "},
        {"Υ", "\\Upsilon "},
        {"Φ", "\\Phi "},
        {"Ω", "\\Omega "},
        {"Ψ", "\\Psi "},
        {"∃", "\\exists "},
        {"∄", "\\nexists "},
        {"∀", "\\forall "},
        {"∈", "\\in "},
        {"∉", "\\not\\in "},
        {"∋", "\\ni "},
        {"∌", "\\not\\ni "},
        {"∂", "\\partial "},
        {"ℏ", "\\hbar "},
        {"⊥", "\\bot "},
        {"ℑ", "\\Im "},
        {"ℜ", "\\Re "},
        {"ℓ", "\\ell "},
        {"⟨", "\\langle "},
        {"⟩", "\\rangle "},
        {"⟦", "\\llbracket "},
        {"⟧", "\\rrbracket "},
        {"⌈", "\\lceil "},
        {"⌉", "\\rceil "},
        {"⌊", "\\lfloor "},
        {"⌋", "\\rfloor "},
        {"ℂ", "\\mathbb{C} "},
        {"ℕ", "\\mathbb{N} "},
        {"ℚ", "\\mathbb{Q} "},
        {"ℝ", "\\mathbb{R} "},
        {"ℤ", "\\mathbb{Z} "},
        {"𝔻", "\\mathbb{D} "},
        {"ℱ", "\\mathcal{F} "},
        {"ℒ", "\\mathcal{L} "},
        {"∠", "\\angle "},
        {"∞", "\\infty "},
        {"∇", "\\nabla "},
        {"∅", "\\emptyset "},
        {"¬", "\\neg "},
        {"⌒", "\\frown "},
        {"<", " < "},
        {"/", " / "},
        {"…", "\\ldots "},
        {"⋮", "\\vdots "},
        {"⋱", "\\ddots "},
        {"⋰", "\\iddots "},
        {"□", "\\square "},
        {"△", "\\triangle "},
    };
    // Guards the list itself: an entry lost or added by an edit here is noticed even though each
    // remaining entry still passes.
    ASSERT_EQ(std::size(symbols), 199u);
    // The backslash label is only valid JSON once it is escaped, so the labels go through
    // jsonText() and are not pasted between quotes.
    for (const auto& symbol : symbols)
        EXPECT_EQ(latexOf(jsonText(symbol.label)), symbol.latex) << symbol.label;
}

TEST_F(LaTeXWriter, LabelsAreScannedFromTheLeftTryingTheTableInItsOrder)
{
    // At each position the first entry that fits is taken, so a longer name has to be tried before
    // its own beginning: with "sin" before "sinh" the label "sinh" would come out as "\sin h". A
    // character no entry fits is copied, and the scan goes on behind it. So "arccos", which is not
    // in the table, gives "arc" letter by letter and then \cos, while the spelling "arcos" is an
    // entry and gives \arccos.
    const struct {
        const char* label;
        const char* latex;
    } labels[] = {
        {"sinh", "\\sinh "},   {"sin", "\\sin "},     {"cosh", "\\cosh "},    {"coth", "\\coth "},
        {"cot", "\\cot "},     {"tanh", "\\tanh "},   {"liminf", "\\liminf "}, {"limsup", "\\limsup "},
        {"lim", "\\lim "},     {"arcos", "\\arccos "}, {"arccos", "arc\\cos "}, {"2sin", "2\\sin "},
        {"lnx", "\\ln x"},     {"x≤y", "x\\leq y"},   {"xyz12", "xyz12"},     {"a<b", "a < b"},
        {"1/2", "1 / 2"},      {"x", "x"},            {"+", "+"},             {"x'", "x'"},
    };
    for (const auto& label : labels)
        EXPECT_EQ(latexOf(jsonText(label.label)), label.latex) << label.label;
}

// A label comes from a document's typed characters or from a resource: no
// text of it may reach TeX as a command, a parameter or a "^^" form.
TEST_F(LaTeXWriter, LabelsCannotCommandTeX)
{
    // TeX turns "^^" and two hex digits into the character with that code before it looks for
    // commands: ^^5c is a backslash, ^^7b and ^^7d are the braces, so the second label would be
    // read as \input{payload}. Writing each "^" as a text symbol breaks that form up. In the
    // typed-out \input the backslash becomes \backslash and the braces become visible ones, which
    // leaves "input" as plain letters.
    const struct {
        const char* label;
        const char* latex;
    } labels[] = {
        {"^", "\\text{\\textasciicircum} "},
        {"^^5cinput^^7bpayload^^7d",
         "\\text{\\textasciicircum} \\text{\\textasciicircum} 5cinput\\text{\\textasciicircum} "
         "\\text{\\textasciicircum} 7bpayload\\text{\\textasciicircum} \\text{\\textasciicircum} 7d"},
        {"~", "\\text{\\textasciitilde} "},
        {"\\input{payload}", "\\backslash input\\{ payload\\} "},
        {"$x$", "\\$ x\\$ "},
        {"%", "\\% "},
        {"#1", "\\# 1"},
        {"&_", "\\& \\_ "},
    };
    // Collected so that all of them can be compiled together further down with the payload file in
    // place.
    std::vector<std::string> texts;
    for (const auto& label : labels) {
        texts.push_back(latexOf(jsonText(label.label)));
        EXPECT_EQ(texts.back(), label.latex) << label.label;
    }
    // The payload stops TeX when it is read; the raw label shows that it
    // would be.
    const std::map<std::string, std::string> payload = {{"payload.tex", "\\errmessage{payload read}\n"}};
    EXPECT_EQ(qztest::latexProblems(texts, payload), "");
    EXPECT_NE(qztest::latexProblems({"^^5cinput^^7bpayload^^7d"}, payload).find("payload read"), std::string::npos);

    // Control characters end lines and paragraphs: such a label is refused.
    for (const char* label : {"a\tb", "x\x7F", "1\r2"}) {
        // Parsed outside the captured call, so the captured errors come from the writer and not
        // from reading the tree. The three labels cover the low control codes and also 0x7F, which
        // lies above the printable characters.
        qzObject node = tree(jsonText(label));
        std::optional<std::string> text;
        EXPECT_EQ(qztest::errorsOf([&] { text = latex(node); }),
                  "parseTreeToLaTeX: error: control character in a label\n");
        // A refused label gives no text at all, not the part that was written before the control
        // character.
        EXPECT_FALSE(text.has_value());
    }
}

// These trees are written without asking for the columnar form, so no spacing commands are
// expected between the parts.
TEST_F(LaTeXWriter, RulesAreWrittenInTheirPlainForm)
{
    // The children of a rule include strokes that LaTeX draws by itself: the first child of a
    // fraction is its bar and that of a root its sign, and neither is written. "sel" counts from
    // 0, so 1 picks "b". A cell gives its first and last row and then its first and last column.
    // For a script in front, \vphantom {x} is an empty box as tall as x that carries the script;
    // over a root the script becomes the root's index instead, even when the root is wrapped in an
    // "nt" node.
    const Case cases[] = {
        {"identity", R"j({"rule": "identity", "children": ["x"]})j", "x"},
        {"horizontal pair", R"j({"rule": "horizontal pair", "children": ["x", "y"]})j", "xy"},
        {"the selected candidate", R"j({"nt": ["a", "b"], "sel": 1})j", "b"},
        {"fraction (its bar unwritten)", R"j({"rule": "fraction", "children": ["-", "1", "x"]})j",
         "\\dfrac {1} {x}"},
        {"sqrt (its sign unwritten)", R"j({"rule": "sqrt", "children": ["√", "x"]})j", "\\sqrt {x}"},
        {"subscript", R"j({"rule": "subscript", "children": ["x", "i"]})j", "x_{i}"},
        {"superscript", R"j({"rule": "superscript", "children": ["x", "2"]})j", "x^{2}"},
        {"subsuperscript", R"j({"rule": "subsuperscript", "children": ["x", "i", "n"]})j", "x_{i}^{n}"},
        {"underoverscript", R"j({"rule": "underoverscript", "children": ["∑", "i", "n"]})j", "\\sum _{i}^{n}"},
        {"underscript", R"j({"rule": "underscript", "children": ["lim", "x"]})j", "\\lim _{x}"},
        {"presuperscript", R"j({"rule": "presuperscript", "children": ["x", "2"]})j", "\\vphantom {x}^{2} {x}"},
        {"presuperscript over a root",
         R"j({"rule": "presuperscript", "children": [{"nt": [{"rule": "sqrt", "children": ["√", "x"]}]}, "3"]})j",
         "\\sqrt [3] {x}"},
        {"presubscript", R"j({"rule": "presubscript", "children": ["x", "i"]})j", "\\vphantom {x}_{i} {x}"},
        {"vertical pair", R"j({"rule": "vertical pair", "children": ["a", "b"]})j", "a\\\\ b"},
        {"vertical list", R"j({"rule": "vertical list", "children": ["a", {"rule": "superscript", "children": ["b", "2"]}]})j",
         "\\begin{align*} & a\\\\ & b^{2}\\end{align*} "},
        {"vertical list without items", R"j({"rule": "vertical list", "children": []})j",
         "\\begin{align*} & \\end{align*} "},
        {"table with cells left empty",
         R"j({"rule": "table", "grid": [2, 2], "children": [{"cell": [0, 0, 0, 0], "content": "a"},
             {"cell": [1, 1, 1, 1], "content": "d"}]})j",
         "\\begin{matrix} a& \\\\ & d\\end{matrix} "},
        {"rules within rules",
         R"j({"rule": "fraction", "children": ["-", {"rule": "superscript", "children": ["x", "2"]},
             {"rule": "sqrt", "children": ["√", {"rule": "horizontal pair", "children": ["y", "1"]}]}]})j",
         "\\dfrac {x^{2}} {\\sqrt {y1}}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(latexOf(c.tree), c.latex) << c.what;
}

// The mark decides the outcome: one from a fixed set becomes an accent that stretches over the
// base, and any other content is taken for an exponent.
TEST_F(LaTeXWriter, MarksAboveBecomeAccentsOrExponents)
{
    // The meaning of a mark depends on its place. "∧" alone is \wedge but above a base it is a
    // wide hat, and "-" becomes a line over the whole base. "2" and "α" are not accents, so they
    // end up as exponents, written with the usual symbol table.
    const struct {
        const char* mark;
        std::string latex;
    } marks[] = {
        {"-", "\\overline {x}"},
        {"∧", "\\widehat {x}"},
        {"←", "\\overleftarrow {x}"},
        {"→", "\\overrightarrow {x}"},
        {"↔", "\\overleftrightarrow {x}"},
        {"⌒", "\\widearc {x}"},
        {"2", "x^{2}"},
        {"α", "x^{\\alpha }"},
    };
    for (const auto& mark : marks)
        EXPECT_EQ(latexOf(R"j({"rule": "overscript", "children": ["x", )j" + jsonText(mark.mark) + "]}"), mark.latex)
            << mark.mark;

    // A mark longer than the writer's scratch output is written in full.
    std::string alphas, latex;
    // Each "α" becomes "\alpha " of 7 bytes, so the mark takes 700 bytes. If it were cut at the
    // size of a scratch buffer, the exponent would lose its end.
    for (int i = 0; i < 100; ++i) {
        alphas += "α";
        latex += "\\alpha ";
    }
    EXPECT_EQ(latexOf(R"j({"rule": "overscript", "children": ["x", )j" + jsonText(alphas) + "]}"),
              "x^{" + latex + "}");
}

// Which command is used depends on the second child, the stroke; the first child is the expression
// that is struck out.
TEST_F(LaTeXWriter, StrokesAcrossBecomeCancellations)
{
    // Both "×" and the letter "X" count as a crossing stroke, since a recognizer can read the same
    // drawing as either. "+" is no stroke in this sense: nothing is crossed out and it is written
    // behind the expression, so the content is not lost.
    const struct {
        const char* stroke;
        const char* latex;
    } strokes[] = {
        {"/", "\\cancel{x^{2}}"},
        {"\\", "\\bcancel{x^{2}}"},
        {"×", "\\xcancel{x^{2}}"},
        {"X", "\\xcancel{x^{2}}"},
        // struck out in text mode, the expression inside back in math mode
        {"-", "\\text{\\sout{$x^{2}$}}"},
        {"+", "x^{2}+"},
    };
    // The expression is a superscript and not a single letter, which shows that the command's
    // braces enclose all of it.
    for (const auto& stroke : strokes)
        EXPECT_EQ(latexOf(R"j({"rule": "overlap", "children": [{"rule": "superscript", "children": ["x", "2"]}, )j" +
                          jsonText(stroke.stroke) + "]}"),
                  stroke.latex)
            << stroke.stroke;
}

// \left and \right stretch to the height of what is between them, and TeX demands that they come
// in pairs.
TEST_F(LaTeXWriter, FencesStretchTheirSymbols)
{
    // The opening and closing symbols are looked up separately, so mixed pairs such as "(" with
    // "]" and reversed ones such as "]" with "[" are kept. An unknown symbol turns into ".", TeX's
    // invisible delimiter, which keeps the pair complete: "<" with ")" gives "\left. x\right) ".
    const struct {
        const char *opening, *closing, *latex;
    } fences[] = {
        {"(", ")", "\\left( x\\right) "},
        {"[", "]", "\\left[ x\\right] "},
        {"{", "}", "\\left\\{ x\\right\\} "},
        {"|", "|", "\\left| x\\right| "},
        {"∥", "∥", "\\left\\| x\\right\\| "},
        {"⟨", "⟩", "\\left\\langle x\\right\\rangle "},
        {"⟦", "⟧", "\\left\\llbracket x\\right\\rrbracket "},
        {"⌈", "⌉", "\\left\\lceil x\\right\\rceil "},
        {"⌊", "⌋", "\\left\\lfloor x\\right\\rfloor "},
        {"]", "[", "\\left] x\\right[ "},
        {"(", "]", "\\left( x\\right] "},
        // A symbol outside the lists shows nothing; TeX still gets a pair.
        {"<", ")", "\\left. x\\right) "},
        {"(", ">", "\\left( x\\right. "},
    };
    // In the tree the content comes first and the two symbols after it, unlike their order in the
    // text.
    for (const auto& fence : fences)
        EXPECT_EQ(latexOf(R"j({"rule": "fence", "children": ["x", )j" + jsonText(fence.opening) + ", " +
                          jsonText(fence.closing) + "]}"),
                  fence.latex)
            << fence.opening << fence.closing;

    // A line break cannot stand directly between \left and \right, so the pair gets a matrix
    // around it. The "nt" node in between must not hide that the content is a vertical pair.
    EXPECT_EQ(latexOf(R"j({"rule": "fence", "children": [{"nt": [{"rule": "vertical pair", "children": ["a", "b"]}]}, "(", ")"]})j"),
              "\\left( \\begin{matrix} a\\\\ b\\end{matrix} \\right) ");
}

// A brace on the left of stacked rows means a case distinction. Before anything else it is an
// ordinary delimiter whose right side stays invisible.
TEST_F(LaTeXWriter, LeftFencesOpenCasesOrStandAlone)
{
    // The cases environment has two columns. A table of two therefore gives its cells to it
    // directly, while one of three columns keeps its own matrix behind a stretched brace. In both
    // forms the rows are written without the align* a free-standing list would get. "]" may open a
    // full fence but not a left fence, so here it becomes the invisible delimiter.
    const Case cases[] = {
        {"cases of a vertical list",
         R"j({"rule": "left fence", "children": [{"rule": "vertical list", "children": ["a", "b", "c"]}, "{"]})j",
         "\\begin{cases} a\\\\ b\\\\ c\\end{cases} "},
        {"cases of a table of two columns",
         R"j({"rule": "left fence", "children": [{"rule": "table", "grid": [2, 2], "children": [
             {"cell": [0, 0, 0, 0], "content": "a"}, {"cell": [0, 0, 1, 1], "content": "b"},
             {"cell": [1, 1, 0, 0], "content": "c"}, {"cell": [1, 1, 1, 1], "content": "d"}]}, "{"]})j",
         "\\begin{cases} a& b\\\\ c& d\\end{cases} "},
        {"a brace before a table of three columns",
         R"j({"rule": "left fence", "children": [{"rule": "table", "grid": [1, 3], "children": [
             {"cell": [0, 0, 0, 0], "content": "a"}, {"cell": [0, 0, 1, 1], "content": "b"},
             {"cell": [0, 0, 2, 2], "content": "c"}]}, "{"]})j",
         "\\left\\{ \\begin{matrix} a& b& c\\end{matrix} \\right. "},
        {"cases of a vertical pair",
         R"j({"rule": "left fence", "children": [{"rule": "vertical pair", "children": ["a", "b"]}, "{"]})j",
         "\\begin{cases} a\\\\ b\\end{cases} "},
        {"a brace before a terminal", R"j({"rule": "left fence", "children": ["x", "{"]})j",
         "\\left\\{ x\\right. "},
        {"a parenthesis", R"j({"rule": "left fence", "children": ["x", "("]})j", "\\left( x\\right. "},
        {"a bracket that opens only fences", R"j({"rule": "left fence", "children": ["x", "]"]})j",
         "\\left. x\\right. "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(latexOf(c.tree), c.latex) << c.what;
}

// Constructs within constructs, each a way to make a text latex refused;
// the fixture compiles them all at the end.
TEST_F(LaTeXWriter, ConstructsWithinConstructsCompile)
{
    // The same list is put into a fraction, a fence and a table cell below, so the three results
    // can be compared with one expected text.
    const std::string list = R"j({"rule": "vertical list", "children": ["a", "b"]})j";
    // At the top level a vertical list is an align*, which LaTeX does not allow inside other math.
    // Nested, the same rows become an array with one left-aligned column.
    const std::string array = "\\begin{array}{l} a\\\\ b\\end{array} ";
    // TeX stops with an error at a double script such as x_{i}_{j}, so a base that already ends in
    // one is put in braces: {x_{i}}_{j}. The script may also be hidden at the end of a pair, as in
    // ab^{2}, and then the braces go around the whole pair. In the last case the wide table is
    // only one row of the cases, so it needs a matrix of its own within that row.
    const Case cases[] = {
        {"a subscript of a subscript",
         R"j({"rule": "subscript", "children": [{"rule": "subscript", "children": ["x", "i"]}, "j"]})j",
         "{x_{i}}_{j}"},
        {"a superscript of a pair ending with one",
         R"j({"rule": "superscript", "children": [{"nt": [{"rule": "horizontal pair", "children": ["a",
             {"rule": "superscript", "children": ["b", "2"]}]}]}, "3"]})j",
         "{ab^{2}}^{3}"},
        {"a vertical list in a fraction", R"j({"rule": "fraction", "children": ["-", )j" + list + R"j(, "2"]})j",
         "\\dfrac {" + array + "} {2}"},
        {"a vertical list in a fence", R"j({"rule": "fence", "children": [)j" + list + R"j(, "(", ")"]})j",
         "\\left( " + array + "\\right) "},
        {"a vertical list in a table's cell",
         R"j({"rule": "table", "grid": [1, 2], "children": [{"cell": [0, 0, 0, 0], "content": )j" + list +
             R"j(}, {"cell": [0, 0, 1, 1], "content": "c"}]})j",
         "\\begin{matrix} " + array + "& c\\end{matrix} "},
        {"cases holding a table of three columns",
         R"j({"rule": "left fence", "children": [{"rule": "vertical list", "children": [
             {"rule": "table", "grid": [1, 3], "children": [{"cell": [0, 0, 0, 0], "content": "a"},
              {"cell": [0, 0, 1, 1], "content": "b"}, {"cell": [0, 0, 2, 2], "content": "c"}]}, "d"]}, "{"]})j",
         "\\begin{cases} \\begin{matrix} a& b& c\\end{matrix} \\\\ d\\end{cases} "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(latexOf(c.tree), c.latex) << c.what;
}

TEST_F(LaTeXWriter, ATextLongerThanTheLimitIsNotMade)
{
    // Each "^" is 24 bytes of LaTeX: 700 labels of 255 make more than 4 MiB.
    std::string children;
    // One label gives 255 * 24 = 6120 bytes and all 700 give 4284000, while 4 MiB are 4194304. The
    // labels alone pass the limit, whatever the list adds around them.
    for (int i = 0; i < 700; ++i)
        children += (i > 0 ? ", \"" : "\"") + std::string(255, '^') + "\"";
    // The length is spread over many children, so the limit has to hold for the sum and not only
    // for a single label.
    const qzObject root = tree(R"j({"rule": "vertical list", "children": [)j" + children + "]}");
    std::optional<std::string> text;
    EXPECT_EQ(qztest::errorsOf([&] { text = latex(root); }), "parseTreeToLaTeX: error: text too long\n");
    // The caller gets no value and not a shortened text, which could end in the middle of a
    // command and not compile.
    EXPECT_FALSE(text.has_value());
}

// Here the digits stand in narrow columns, so the writer sets the space between parts itself: \!
// moves them closer together and \, a little apart.
TEST_F(LaTeXWriter, TheColumnarFormKeepsScriptsTight)
{
    // Parts of a pair are set apart with \, unless the left one ends in a script, where \! pulls
    // the next part back: "1\,2" but "x^{\!2}\!y". A mark above becomes \overset and not an
    // exponent, because it is a carry over a digit. Where the base is null, an empty one is
    // written with a \vphantom{x} that keeps the height of a letter. Stacked carries use
    // \substack, since a bare line break is not possible in a script. A script in front puts a \!
    // before itself, and a pair that begins with one adds another.
    const Case cases[] = {
        {"subscript", R"j({"rule": "subscript", "children": ["x", "i"]})j", "x_{\\!i}"},
        {"superscript", R"j({"rule": "superscript", "children": ["x", "2"]})j", "x^{\\!2}"},
        {"stacked carries", R"j({"rule": "superscript", "children": ["5", {"rule": "vertical pair", "children": ["1", "1"]}]})j",
         "5^{\\!\\substack{1\\\\ 1}}"},
        {"pair of terminals", R"j({"rule": "horizontal pair", "children": ["1", "2"]})j", "1\\,2"},
        {"pair after a script",
         R"j({"rule": "horizontal pair", "children": [{"rule": "superscript", "children": ["x", "2"]}, "y"]})j",
         "x^{\\!2}\\!y"},
        {"pair after a subscript",
         R"j({"rule": "horizontal pair", "children": [{"nt": [{"rule": "subscript", "children": ["x", "2"]}]}, "y"]})j",
         "x_{\\!2}\\!y"},
        {"pair after a prescript",
         R"j({"rule": "horizontal pair", "children": [{"rule": "presuperscript", "children": ["x", "1"]}, "y"]})j",
         "\\!\\!\\vphantom {x}^{1} {\\!x}\\,y"},
        {"pair after a presubscript",
         R"j({"rule": "horizontal pair", "children": [{"rule": "presubscript", "children": ["x", "1"]}, "y"]})j",
         "\\!\\!\\vphantom {x}_{\\!1} {x}\\,y"},
        {"overscript", R"j({"rule": "overscript", "children": ["5", "1"]})j", "\\overset{1}{5}"},
        {"overscript without base", R"j({"rule": "overscript", "children": [null, "1"]})j",
         "\\overset{1}{}{\\vphantom{x}}"},
        {"overscript of stacked carries",
         R"j({"rule": "overscript", "children": [null, {"rule": "vertical pair", "children": ["1", "2"]}]})j",
         "\\overset{\\substack{1\\\\ 2}}{}{\\vphantom{x}}"},
        {"underscript", R"j({"rule": "underscript", "children": ["5", "1"]})j", "\\underset{1}{5}"},
        {"underscript without base", R"j({"rule": "underscript", "children": [null, "1"]})j",
         "{\\vphantom{x}}_{1}"},
        {"presuperscript", R"j({"rule": "presuperscript", "children": ["x", "i"]})j",
         "\\!\\vphantom {x}^{i} {\\!x}"},
        {"presubscript", R"j({"rule": "presubscript", "children": ["x", "i"]})j", "\\!\\vphantom {x}_{\\!i} {x}"},
        {"subsuperscript as in the plain form", R"j({"rule": "subsuperscript", "children": ["x", "i", "n"]})j",
         "x_{i}^{n}"},
    };
    // The second argument asks for the columnar form. A refusal is turned into "<failed>", so it
    // shows up as a plain mismatch next to the name of the case.
    for (const Case& c : cases)
        EXPECT_EQ(latex(tree(c.tree), true).value_or("<failed>"), c.latex) << c.what;
}

// The columnar rules all lead to the same kind of array: one narrow column for each column of the
// grid, with the lines of the drawing turned into rules and bars.
TEST_F(LaTeXWriter, ColumnarLayoutsAreArraysOfNarrowColumns)
{
    // A short name, because the column text is repeated once for each column in every expected
    // array.
    const std::string C = kColumn;
    // The column behind a vertical bar. The columns have no space between them, so \: keeps its
    // digit from touching the bar.
    const std::string bar = "|@{}>{$\\:}p{0.35cm}<{$}@{}";
    // A line gives its direction (0 across, 1 down), the row or column it stands before, and the
    // first and last column or row it covers. [0, 1, 1, 2] stands before row 1 over columns 1 to
    // 2; \cline counts from 1, hence \cline{2-3}. Across all columns it becomes \hline. A position
    // equal to the grid's size means behind the last row or column. In the last case the cell for
    // row 0 comes after one of row 1; the writer does not go back, so "2" is left out and row 0
    // stays empty.
    const Case cases[] = {
        {"three columns without lines",
         R"j({"rule": "columnar addition", "grid": [2, 3], "children": [
             {"cell": [0, 0, 1, 1], "content": "1"}, {"cell": [0, 0, 2, 2], "content": "5"},
             {"cell": [1, 1, 0, 0], "content": "+"}, {"cell": [1, 1, 1, 1], "content": "2"},
             {"cell": [1, 1, 2, 2], "content": "7"}]})j",
         "\\begin{array}{" + C + C + C + "}& 1& 5\\\\ +& 2& 7\\end{array}"},
        {"a rule over every column",
         R"j({"rule": "columnar addition", "grid": [3, 3], "children": [
             {"cell": [0, 0, 1, 1], "content": "1"}, {"cell": [0, 0, 2, 2], "content": "5"},
             {"cell": [1, 1, 0, 0], "content": "+"}, {"cell": [1, 1, 1, 1], "content": "2"},
             {"cell": [1, 1, 2, 2], "content": "7"}, {"line": [0, 2, 0, 2], "content": "-"},
             {"cell": [2, 2, 1, 1], "content": "4"}, {"cell": [2, 2, 2, 2], "content": "2"}]})j",
         "\\begin{array}{" + C + C + C + "}& 1& 5\\\\ +& 2& 7\\\\ \\hline & 4& 2\\end{array}"},
        {"a rule over some columns and a rule at the end",
         R"j({"rule": "columnar subtraction", "grid": [2, 4], "children": [
             {"cell": [0, 0, 2, 2], "content": "9"}, {"line": [0, 1, 1, 2], "content": "-"},
             {"cell": [1, 1, 3, 3], "content": "1"}, {"line": [0, 2, 0, 3], "content": "-"}]})j",
         "\\begin{array}{" + C + C + C + C + "}& & 9& \\\\ \\cline{2-3}& & & 1\\\\ \\hline \\end{array}"},
        {"carries and a pair in the cells",
         R"j({"rule": "columnar addition", "grid": [3, 2], "children": [
             {"cell": [0, 0, 0, 0], "content": {"rule": "superscript", "children": ["3", {"rule": "vertical pair", "children": ["1", "2"]}]}},
             {"cell": [0, 0, 1, 1], "content": {"rule": "horizontal pair", "children": ["4", "."]}},
             {"cell": [1, 1, 1, 1], "content": {"rule": "overscript", "children": [null, "1"]}},
             {"cell": [2, 2, 0, 0], "content": "8"}]})j",
         "\\begin{array}{" + C + C + "}3^{\\!\\substack{1\\\\ 2}}& 4\\,.\\\\ & \\overset{1}{}{\\vphantom{x}}\\\\ 8& \\end{array}"},
        {"a bar before a column",
         R"j({"rule": "columnar division french", "grid": [3, 3], "children": [
             {"cell": [0, 0, 0, 0], "content": "1"}, {"cell": [0, 0, 1, 1], "content": "2"},
             {"line": [1, 2, 0, 2], "content": "|"}, {"cell": [0, 0, 2, 2], "content": "3"},
             {"line": [0, 1, 2, 2], "content": "-"}, {"cell": [1, 1, 0, 0], "content": "1"},
             {"cell": [1, 1, 1, 1], "content": "2"}, {"cell": [1, 1, 2, 2], "content": "4"},
             {"line": [0, 2, 0, 1], "content": "-"}, {"cell": [2, 2, 1, 1], "content": "0"}]})j",
         "\\begin{array}{" + C + C + bar + "}1& 2& 3\\\\ \\cline{3-3}1& 2& 4\\\\ \\cline{1-2}& 0& \\end{array}"},
        {"a bar after the last column",
         R"j({"rule": "columnar addition", "grid": [1, 2], "children": [
             {"line": [1, 2, 0, 0], "content": "|"}, {"cell": [0, 0, 0, 0], "content": "1"},
             {"cell": [0, 0, 1, 1], "content": "2"}]})j",
         "\\begin{array}{" + C + C + "|}1& 2\\end{array}"},
        {"cells out of order skip back",
         R"j({"rule": "columnar multiplication", "grid": [2, 2], "children": [
             {"cell": [1, 1, 0, 0], "content": "1"}, {"cell": [0, 0, 1, 1], "content": "2"},
             {"cell": [1, 1, 1, 1], "content": "3"}]})j",
         "\\begin{array}{" + C + C + "}& \\\\ 1& 3\\end{array}"},
    };
    // latexOf() does not ask for the columnar form here. The layout switches to it for its own
    // cells, which is why the carries and the pair in the fourth case are written with \! and \,
    // between their parts.
    for (const Case& c : cases)
        EXPECT_EQ(latexOf(c.tree), c.latex) << c.what;
}

// The measuring walk ends a columnar layout in the plain form; the filling
// walk must start in the form it was asked for all the same.
TEST_F(LaTeXWriter, BothWalksStartInTheFormAskedFor)
{
    // The superscript comes before the layout, so its spacing shows the form at the start of a
    // walk. The layout comes last and leaves the plain form behind for whatever walk follows.
    qzObject node = tree(R"j({"rule": "horizontal pair", "children": [
        {"rule": "superscript", "children": ["x", "2"]},
        {"rule": "columnar addition", "grid": [1, 1], "children": [{"cell": [0, 0, 0, 0], "content": "1"}]}]})j");
    // If the second walk began in the plain form, it would write the 5 bytes "x^{2}" where the
    // first had counted 9 for "x^{\!2}\!", and the text would no longer fit its measured length.
    EXPECT_EQ(latex(node, true), "x^{\\!2}\\!\\begin{array}{" + kColumn + "}1\\end{array}");
    // The same node is written again in the other form, so the result depends on the argument and
    // not on what the call before it left behind.
    EXPECT_EQ(latex(node, false), "x^{2}\\begin{array}{" + kColumn + "}1\\end{array}");
}

// This is what lets the writer measure first and fill afterwards: a sink with too little room
// still learns the full length.
TEST_F(LaTeXWriter, OutputsStopAtTheirCapacityAndCountOn)
{
    qzObject node = tree(R"j({"rule": "fraction", "children": ["-", "1", "x"]})j");
    // Filled with a character that does not occur in the result, so any byte written past the
    // capacity can be seen.
    std::string buffer(32, '#');
    quillane::LaTeXSink sink;
    sink.data = buffer.data();
    // Smaller than the real buffer on purpose: writing beyond it stays within the string's memory
    // and is found by the comparison at the end.
    sink.capacity = 5;
    // Running out of room is not a failure of the writer. A caller has to compare length with
    // capacity to learn whether the text is complete.
    ASSERT_TRUE(quillane::writeLaTeXNode(e, node, sink));
    // The whole text is "\dfrac {1} {x}": 6 bytes for the command, 3 for each braced part and 2
    // spaces.
    EXPECT_EQ(sink.length, 14);
    // The cut falls in the middle of the command after 5 bytes. The other 27 are untouched, so no
    // terminating zero is added either.
    EXPECT_EQ(buffer, "\\dfra" + std::string(27, '#'));
}

} // namespace
