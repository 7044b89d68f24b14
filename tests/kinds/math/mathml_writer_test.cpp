// The MathML writer through its entry, over scripted parse trees: the
// three symbol tables entry by entry, escaping, numbers that run across
// terminals, identifiers, the markup of every rule with its indentation,
// fences, marks, strokes, rows and tables, the failures that leave the text
// as it was, and outputs that stop at their capacity. Every document made
// here is checked by xmllint against the MathML 3 DTD at the end of its test.
#include "math_writer_fixture.h"

#include "kinds/math/mathml_writer.h"

#include <sstream>

#include <gtest/gtest.h>

using qztest::jsonText;
using qztest::MathWriterTest;

namespace {

// Adds nothing to the fixture and only gives these tests a suite name of their own. Apart from the
// capacity test, they all follow one path: a tree in JSON goes through mathMLOf, and the result is
// compared with document() around the expected formula. The comparison covers every space and
// newline.
class MathMLWriter : public MathWriterTest {};

// The document around a formula whose lines are given from level 0: the
// formula stands two levels in, inside the math and mstyle elements.
std::string document(const std::string& formula)
{
    // Must match the writer's output byte for byte, since the capacity test below also takes its
    // sizes from this text.
    std::string text = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n  <mstyle displaystyle=\"true\">\n";
    std::istringstream lines(formula);
    // Splitting at newlines means that the one ending the formula adds no empty line: "<mi> x
    // </mi>\n" becomes a single line with four spaces before it.
    for (std::string line; std::getline(lines, line);)
        text += "    " + line + "\n";
    // No newline follows the closing tag.
    return text + "  </mstyle>\n</math>";
}

// One row of a test table. Keeping the cases as data lets one loop run them, and a failed case
// does not stop the ones after it.
struct Case {
    // Streamed into the failure message, as the loop gives no other hint of which case failed.
    const char* what;
    std::string tree;
    // The expected lines from level 0, without the wrapper that document() adds. It is a string
    // because several cases put it together with helpers.
    std::string formula;
};

// A chain of horizontal pairs over the labels, left-leaning.
std::string pairs(std::initializer_list<const char*> labels)
{
    // Empty only until the first label is taken. An empty list would leave it empty, which is no
    // JSON, so callers pass at least one label.
    std::string tree;
    // The first label stands alone, and each later one wraps the tree so far as its left child.
    // "1", "2", "." thus give a pair of (pair of 1 and 2) and the dot. The quotes that jsonText
    // adds keep the tree from being empty after the first round, even for an empty label.
    for (const char* label : labels)
        tree = tree.empty() ? jsonText(label)
                            : R"j({"rule": "horizontal pair", "children": [)j" + tree + ", " + jsonText(label) + "]}";
    return tree;
}

// Each symbol is recognized as a tree of one terminal, so that no neighbour can join its run and
// only its own entry decides the element.
TEST_F(MathMLWriter, EverySymbolOfTheTablesIsWrittenInItsElement)
{
    // The rows are grouped by element: operators in mo, then signs in mtext, then identifiers in
    // mi. Symbols outside ASCII are expected as a hexadecimal reference of at least four digits
    // followed by an XML comment with a name, and those in ASCII as themselves, except for the
    // three that need an entity: >, < and &.
    const struct {
        const char* label;
        const char* element;
    } symbols[] = {
        {"(", "<mo> ( </mo>\n"},
        {")", "<mo> ) </mo>\n"},
        {"[", "<mo> [ </mo>\n"},
        {"]", "<mo> ] </mo>\n"},
        {"{", "<mo> { </mo>\n"},
        {"|", "<mo> | </mo>\n"},
        {" }", "<mo>  } </mo>\n"},
        {";", "<mo> ; </mo>\n"},
        {",", "<mo> , </mo>\n"},
        {":", "<mo> : </mo>\n"},
        {"…", "<mo> &#x2026;<!--horizontal ellipsis--> </mo>\n"},
        {"∋", "<mo> &#x220B;<!--contains as member--> </mo>\n"},
        {"∧", "<mo> &#x2227;<!--logical and--> </mo>\n"},
        {"∨", "<mo> &#x2228;<!--logical or--> </mo>\n"},
        {"∀", "<mo> &#x2200;<!--for all--> </mo>\n"},
        {"∃", "<mo> &#x2203;<!--there exists--> </mo>\n"},
        {"∄", "<mo> &#x2204;<!--there does not exist--> </mo>\n"},
        {"∈", "<mo> &#x2208;<!--element of--> </mo>\n"},
        {"∉", "<mo> &#x2209;<!--not an element of--> </mo>\n"},
        {"∌", "<mo> &#x220C;<!--does not contain as member--> </mo>\n"},
        {"⊂", "<mo> &#x2282;<!--subset of--> </mo>\n"},
        {"⊃", "<mo> &#x2283;<!--superset of--> </mo>\n"},
        {"⊄", "<mo> &#x2284;<!--not a subset of--> </mo>\n"},
        {"⊅", "<mo> &#x2285;<!--not a superset of--> </mo>\n"},
        {"⊆", "<mo> &#x2286;<!--subset of or equal to--> </mo>\n"},
        {"⊇", "<mo> &#x2287;<!--superset of or equal to--> </mo>\n"},
        {"⊈", "<mo> &#x2288;<!--neither a subset of nor equal to--> </mo>\n"},
        {"⊉", "<mo> &#x2289;<!--neither a superset of nor equal to--> </mo>\n"},
        {"≤", "<mo> &#x2264;<!--less-than or equal to--> </mo>\n"},
        {"≥", "<mo> &#x2265;<!--greater-than or equal to--> </mo>\n"},
        {">", "<mo> &gt; </mo>\n"},
        {"<", "<mo> &lt; </mo>\n"},
        {"∼", "<mo> &#x223C;<!--tilde operator--> </mo>\n"},
        {"≢", "<mo> &#x2262;<!--not identical to--> </mo>\n"},
        {"≠", "<mo> &#x2260;<!--not equal to--> </mo>\n"},
        {"=", "<mo> = </mo>\n"},
        {"∝", "<mo> &#x221D;<!--proportional to--> </mo>\n"},
        {"∥", "<mo> &#x2225;<!--parallel to--> </mo>\n"},
        {"≃", "<mo> &#x2243;<!--asymptotically equal to--> </mo>\n"},
        {"≡", "<mo> &#x2261;<!--identical to--> </mo>\n"},
        {"≪", "<mo> &#x226A;<!--much less-than--> </mo>\n"},
        {"≫", "<mo> &#x226B;<!--much greater-than--> </mo>\n"},
        {"∘", "<mo> &#x2218;<!--ring operator--> </mo>\n"},
        {"←", "<mo> &#x2190;<!--leftwards arrow--> </mo>\n"},
        {"↑", "<mo> &#x2191;<!--upwards arrow--> </mo>\n"},
        {"→", "<mo> &#x2192;<!--rightwards arrow--> </mo>\n"},
        {"↓", "<mo> &#x2193;<!--downwards arrow--> </mo>\n"},
        {"↔", "<mo> &#x2194;<!--left right arrow--> </mo>\n"},
        {"↕", "<mo> &#x2195;<!--up down arrow--> </mo>\n"},
        {"↖", "<mo> &#x2196;<!--north west arrow--> </mo>\n"},
        {"↗", "<mo> &#x2197;<!--north east arrow--> </mo>\n"},
        {"↘", "<mo> &#x2198;<!--south east arrow--> </mo>\n"},
        {"↙", "<mo> &#x2199;<!--south west arrow--> </mo>\n"},
        {"⇐", "<mo> &#x21D0;<!--leftwards double arrow--> </mo>\n"},
        {"⇑", "<mo> &#x21D1;<!--upwards double arrow--> </mo>\n"},
        {"⇒", "<mo> &#x21D2;<!--rightwards double arrow--> </mo>\n"},
        {"⇓", "<mo> &#x21D3;<!--downwards double arrow--> </mo>\n"},
        {"⇔", "<mo> &#x21D4;<!--left right double arrow--> </mo>\n"},
        {"⇕", "<mo> &#x21D5;<!--up down double arrow--> </mo>\n"},
        {"+", "<mo> + </mo>\n"},
        {"-", "<mo> - </mo>\n"},
        {"±", "<mo> &#x00B1;<!--plus-minus sign--> </mo>\n"},
        {"∐", "<mo> &#x2210;<!--n-ary coproduct--> </mo>\n"},
        {"∑", "<mo> &#x2211;<!--n-ary summation--> </mo>\n"},
        {"∫", "<mo> &#x222B;<!--integral--> </mo>\n"},
        {"∬", "<mo> &#x222C;<!--double integral--> </mo>\n"},
        {"∭", "<mo> &#x222D;<!--triple integral--> </mo>\n"},
        {"∮", "<mo> &#x222E;<!--contour integral--> </mo>\n"},
        {"∯", "<mo> &#x222F;<!--surface integral--> </mo>\n"},
        {"∰", "<mo> &#x2230;<!--volume integral--> </mo>\n"},
        {"∏", "<mo> &#x220F;<!--n-ary product--> </mo>\n"},
        {"∩", "<mo> &#x2229;<!--intersection--> </mo>\n"},
        {"∪", "<mo> &#x222A;<!--union--> </mo>\n"},
        {"*", "<mo> * </mo>\n"},
        {".", "<mo> . </mo>\n"},
        {"×", "<mo> &#x00D7;<!--multiplication sign--> </mo>\n"},
        {"·", "<mo> &#x00B7;<!--middle dot--> </mo>\n"},
        {"%", "<mo> % </mo>\n"},
        {"\\", "<mo> \\ </mo>\n"},
        {"/", "<mo> / </mo>\n"},
        {"÷", "<mo> &#x00F7;<!--division sign--> </mo>\n"},
        {"∠", "<mo> &#x2220;<!--angle--> </mo>\n"},
        {"∂", "<mo> &#x2202;<!--partial differential--> </mo>\n"},
        {"∇", "<mo> &#x2207;<!--nabla--> </mo>\n"},
        {"!", "<mo> ! </mo>\n"},
        {"@", "<mo> @ </mo>\n"},
        {"?", "<mo> ? </mo>\n"},
        {"√", "<mo> &#x221A;<!--square root--> </mo>\n"},
        {"&", "<mo> &amp; </mo>\n"},
        {"'", "<mo> ' </mo>\n"},
        {"_", "<mo> _ </mo>\n"},
        {"⊕", "<mo> &#x2295;<!--circled plus--> </mo>\n"},
        {"⊖", "<mo> &#x2296;<!--circled minus--> </mo>\n"},
        {"⊗", "<mo> &#x2297;<!--circled times--> </mo>\n"},
        {"⊙", "<mo> &#x2299;<!--circled dot operator--> </mo>\n"},
        {"⟨", "<mo> &#x27E8;<!--mathematical left angle bracket--> </mo>\n"},
        {"⟩", "<mo> &#x27E9;<!--mathematical right angle bracket--> </mo>\n"},
        {"≒", "<mo> &#x2252;<!--approximately equal to or the image of--> </mo>\n"},
        {"‰", "<mo> &#x2030;<!--per mille sign--> </mo>\n"},
        {"⊥", "<mo> &#x22A5;<!--up tack--> </mo>\n"},
        {"∅", "<mo> &#x2205;<!--empty set--> </mo>\n"},
        {"¬", "<mo> &#x00AC;<!--not sign--> </mo>\n"},
        {"↼", "<mo> &#x21BC;<!--leftwards harpoon with barb upwards--> </mo>\n"},
        {"⇀", "<mo> &#x21C0;<!--rightwards harpoon with barb upwards--> </mo>\n"},
        {"↽", "<mo> &#x21BD;<!--leftwards harpoon with barb downwards--> </mo>\n"},
        {"⇁", "<mo> &#x21C1;<!--rightwards harpoon with barb downwards--> </mo>\n"},
        {"⇋", "<mo> &#x21CB;<!--leftwards harpoon over rightwards harpoon--> </mo>\n"},
        {"⇌", "<mo> &#x21CC;<!--rightwards harpoon over leftwards harpoon--> </mo>\n"},
        {"ℐ", "<mo> &#x2110;<!--n-ary coproduct--> </mo>\n"},
        {"∦", "<mo> &#x2226;<!--not parallel to--> </mo>\n"},
        {"≄", "<mo> &#x2244;<!--not asymptotically equal to--> </mo>\n"},
        {"≅", "<mo> &#x2245;<!--approximately equal to--> </mo>\n"},
        {"≆", "<mo> &#x2246;<!--approximately but not actually equal to--> </mo>\n"},
        {"≇", "<mo> &#x2247;<!--neither approximately nor actually equal to--> </mo>\n"},
        {"≈", "<mo> &#x2248;<!--almost equal to--> </mo>\n"},
        {"≉", "<mo> &#x2249;<!--not almost equal to--> </mo>\n"},
        {"≊", "<mo> &#x224A;<!--almost equal or equal to--> </mo>\n"},
        {"≮", "<mo> &#x226E;<!--not less-than--> </mo>\n"},
        {"≯", "<mo> &#x226F;<!--not greater-than--> </mo>\n"},
        {"≰", "<mo> &#x2270;<!--not less-than nor equal to--> </mo>\n"},
        {"≱", "<mo> &#x2271;<!--not greater-than nor equal to--> </mo>\n"},
        {"⋉", "<mo> &#x22C9;<!--left normal factor semidirect product--> </mo>\n"},
        {"⋊", "<mo> &#x22CA;<!--right normal factor semidirect product--> </mo>\n"},
        {"⋮", "<mo> &#x22EE;<!--vertical ellipsis--> </mo>\n"},
        {"⌈", "<mo> &#x2308;<!--left ceiling--> </mo>\n"},
        {"⌉", "<mo> &#x2309;<!--right ceiling--> </mo>\n"},
        {"⌊", "<mo> &#x230A;<!--left floor--> </mo>\n"},
        {"⌋", "<mo> &#x230B;<!--right floor--> </mo>\n"},
        {"□", "<mo> &#x25A1;<!--white square--> </mo>\n"},
        {"△", "<mo> &#x25B3;<!--white up-pointing triangle--> </mo>\n"},
        {"⟦", "<mo> &#x27E6;<!--mathematical left white square bracket--> </mo>\n"},
        {"⟧", "<mo> &#x27E7;<!--mathematical right white square bracket--> </mo>\n"},
        {"⦞", "<mo> &#x299E;<!--angle with s inside--> </mo>\n"},
        {"⫻", "<mo> &#x2AFB;<!--triple solidus binary relation--> </mo>\n"},
        {"⋰", "<mo> &#x22F0;<!--up right diagonal ellipsis--> </mo>\n"},
        {"⋱", "<mo> &#x22F1;<!--down right diagonal ellipsis--> </mo>\n"},
        {"∓", "<mo> &#x2213;<!--minor-or-plus sign--> </mo>\n"},
        {"∴", "<mo> &#x2234;<!--therefore--> </mo>\n"},
        {"∵", "<mo> &#x2235;<!--because--> </mo>\n"},
        {"≦", "<mo> &#x2266;<!--less-than over equal to--> </mo>\n"},
        {"≧", "<mo> &#x2267;<!--greater-than over equal to--> </mo>\n"},
        {"⌒", "<mo> &#x2312;<!--arc--> </mo>\n"},
        {"€", "<mtext> &#x20AC;<!--euro sign--> </mtext>\n"},
        {"¥", "<mtext> &#x00A5;<!--yen sign--> </mtext>\n"},
        {"¢", "<mtext> &#x00A2;<!--cent sign--> </mtext>\n"},
        {"£", "<mtext> &#x00A3;<!--pound sign--> </mtext>\n"},
        {"₩", "<mtext> &#x20A9;<!--won sign--> </mtext>\n"},
        {"#", "<mtext> # </mtext>\n"},
        {"$", "<mtext> $ </mtext>\n"},
        {"©", "<mtext> &#x00A9;<!--copyright sign--> </mtext>\n"},
        {"ℂ", "<mtext> &#x2102;<!--double-struck capital C--> </mtext>\n"},
        {"ℕ", "<mtext> &#x2115;<!--double-struck capital N--> </mtext>\n"},
        {"ℚ", "<mtext> &#x211A;<!--double-struck capital Q--> </mtext>\n"},
        {"ℝ", "<mtext> &#x211D;<!--double-struck capital R--> </mtext>\n"},
        {"ℤ", "<mtext> &#x2124;<!--double-struck capital Z--> </mtext>\n"},
        {"𝔻", "<mtext> &#x1D53B;<!--mathematical double-struck capital d--> </mtext>\n"},
        {"ℑ", "<mtext> &#x2111;<!--black-letter capital i--> </mtext>\n"},
        {"ℜ", "<mtext> &#x211C;<!--black-letter capital r--> </mtext>\n"},
        {"ℓ", "<mtext> &#x2113;<!--script small l--> </mtext>\n"},
        {"ℱ", "<mtext> &#x2131;<!--script capital F--> </mtext>\n"},
        {"ℒ", "<mtext> &#x2112;<!--script capital L--> </mtext>\n"},
        {"∞", "<mi> &#x221E;<!--infinity--> </mi>\n"},
        {"ℏ", "<mi> &#x210F;<!--planck constant over two pi--> </mi>\n"},
        {"α", "<mi> &#x03B1;<!--greek small letter alpha--> </mi>\n"},
        {"β", "<mi> &#x03B2;<!--greek small letter beta--> </mi>\n"},
        {"γ", "<mi> &#x03B3;<!--greek small letter gamma--> </mi>\n"},
        {"δ", "<mi> &#x03B4;<!--greek small letter delta--> </mi>\n"},
        {"ε", "<mi> &#x03B5;<!--greek small letter epsilon--> </mi>\n"},
        {"η", "<mi> &#x03B7;<!--greek small letter eta--> </mi>\n"},
        {"ζ", "<mi> &#x03B6;<!--greek small letter zeta--> </mi>\n"},
        {"θ", "<mi> &#x03B8;<!--greek small letter theta--> </mi>\n"},
        {"ι", "<mi> &#x03B9;<!--greek small letter iota--> </mi>\n"},
        {"κ", "<mi> &#x03BA;<!--greek small letter kappa--> </mi>\n"},
        {"λ", "<mi> &#x03BB;<!--greek small letter lambda--> </mi>\n"},
        {"µ", "<mi> &#x00B5;<!--micro sign--> </mi>\n"},
        {"ν", "<mi> &#x03BD;<!--greek small letter nu--> </mi>\n"},
        {"ξ", "<mi> &#x03BE;<!--greek small letter xi--> </mi>\n"},
        {"π", "<mi> &#x03C0;<!--greek small letter pi--> </mi>\n"},
        {"ρ", "<mi> &#x03C1;<!--greek small letter rho--> </mi>\n"},
        {"σ", "<mi> &#x03C3;<!--greek small letter sigma--> </mi>\n"},
        {"τ", "<mi> &#x03C4;<!--greek small letter tau--> </mi>\n"},
        {"υ", "<mi> &#x03C5;<!--greek small letter upsilon--> </mi>\n"},
        {"ϕ", "<mi> &#x03D5;<!--greek phi symbol--> </mi>\n"},
        {"φ", "<mi> &#x03C6;<!--greek small letter phi--> </mi>\n"},
        {"χ", "<mi> &#x03C7;<!--greek small letter chi--> </mi>\n"},
        {"ψ", "<mi> &#x03C8;<!--greek small letter psi --> </mi>\n"},
        {"ω", "<mi> &#x03C9;<!--greek small letter omega--> </mi>\n"},
        {"Γ", "<mi> &#x0393;<!--greek capital letter gamma--> </mi>\n"},
        {"Δ", "<mi> &#x0394;<!--greek capital letter delta--> </mi>\n"},
        {"Θ", "<mi> &#x0398;<!--greek capital letter theta--> </mi>\n"},
        {"Λ", "<mi> &#x039B;<!--greek capital letter lambda--> </mi>\n"},
        {"Ξ", "<mi> &#x039E;<!--greek capital letter xi--> </mi>\n"},
        {"Π", "<mi> &#x03A0;<!--greek capital letter pi--> </mi>\n"},
        {"Σ", "<mi> &#x03A3;<!--greek capital letter sigma--> </mi>\n"},
        {"Υ", "<mi> &#x03A5;<!--greek capital letter upsilon--> </mi>\n"},
        {"Φ", "<mi> &#x03A6;<!--greek capital letter phi--> </mi>\n"},
        {"Ω", "<mi> &#x03A9;<!--greek capital letter omega--> </mi>\n"},
        {"Ψ", "<mi> &#x03A8;<!--greek capital leter psi--> </mi>\n"},
    };
    // The three counts are the rows for mo, mtext and mi, 198 together. A row lost or added by
    // accident stops the test here; whoever adds a symbol must raise the count of its group. The
    // check sees only this array, not the tables of the writer.
    ASSERT_EQ(std::size(symbols), 142u + 19u + 37u);
    // Every pass makes a field of its own, and its objects stay alive until TearDown, where the
    // 198 documents are also checked together.
    for (const auto& symbol : symbols)
        EXPECT_EQ(mathMLOf(jsonText(symbol.label)), document(symbol.element)) << symbol.label;
}

// Covers how the text of terminals is cut into runs: where a number begins and ends, what stays
// together in an identifier, and which characters are replaced on the way out.
TEST_F(MathMLWriter, LabelsBecomeNumbersIdentifiersAndEscapedSymbols)
{
    // A number is expected to run on over terminals and to take one separator, and only after a
    // digit. "1.2.3" therefore gives 1.2, a dot and a new number 3, while in "1a.5" the letter has
    // ended the number, so the dot finds no digit before it and becomes an operator. The μ in
    // "aμ1" is U+03BC, not the micro sign U+00B5 of the symbol table, which is why it stays in the
    // run with the a. U+0001 is not allowed in XML 1.0 even as a reference, so U+FFFD takes its
    // place.
    const struct {
        const char* what;
        std::string tree;
        std::string formula;
    } cases[] = {
        {"an identifier", jsonText("x"), "<mi> x </mi>\n"},
        {"letters that no entry matches", jsonText("sin"), "<mi> sin </mi>\n"},
        {"a lone right brace", jsonText("}"), "<mi> } </mi>\n"},
        {"a less-than sign", jsonText("<"), "<mo> &lt; </mo>\n"},
        {"an ampersand between letters", jsonText("a&b"), "<mi> a </mi>\n<mo> &amp; </mo>\n<mi> b </mi>\n"},
        {"digits across terminals", pairs({"1", "2", ".", "5"}), "<mn> 12.5 </mn>\n"},
        {"a comma in a number", pairs({"1", ",", "5"}), "<mn> 1,5 </mn>\n"},
        {"a second separator", jsonText("1.2.3"), "<mn> 1.2 </mn>\n<mo> . </mo>\n<mn> 3 </mn>\n"},
        {"a second comma", pairs({"1,2", ",3"}), "<mn> 1,2 </mn>\n<mo> , </mo>\n<mn> 3 </mn>\n"},
        {"a letter ends a number", jsonText("1a.5"), "<mn> 1 </mn>\n<mi> a </mi>\n<mo> . </mo>\n<mn> 5 </mn>\n"},
        {"a separator before any digit", pairs({".", "5"}), "<mo> . </mo>\n<mn> 5 </mn>\n"},
        {"a number before a tag",
         R"j({"rule": "horizontal pair", "children": ["2", {"rule": "sqrt", "children": ["√", "x"]}]})j",
         "<mn> 2 </mn>\n<msqrt>\n  <mi> x </mi>\n</msqrt>\n"},
        // A character outside the tables is one reference within its run.
        {"a letter outside the tables", jsonText("é"), "<mi> &#x00E9; </mi>\n"},
        {"a run with such letters", jsonText("aμ1"), "<mi> a&#x03BC; </mi>\n<mn> 1 </mn>\n"},
        {"a character beyond the first plane", jsonText("𝔸"), "<mi> &#x1D538; </mi>\n"},
        {"a tab", jsonText("a\tb"), "<mi> a&#x0009;b </mi>\n"},
        {"a character XML cannot hold", jsonText("\x01"), "<mi> &#xFFFD; </mi>\n"},
    };
    // A tree that the writer fails on comes back as "<failed>", which never equals a document, so
    // a failure shows up as a mismatch under the name of its case.
    for (const auto& c : cases)
        EXPECT_EQ(mathMLOf(c.tree), document(c.formula)) << c.what;
}

// Shows the markup for each kind of rule and how the children of a rule map to the arguments of
// its element, whose order and number MathML fixes.
TEST_F(MathMLWriter, RulesAreWrittenAsNestedElements)
{
    // The first child of a fraction is its bar and that of a root is its sign; neither is written.
    // A horizontal pair writes its two parts side by side without an element around them, so the
    // parts of fractions and scripts stand in an mrow: a pair as numerator would otherwise give
    // mfrac three arguments. A missing base keeps an empty mrow for the same reason. In
    // mmultiscripts the two nones before mprescripts are the empty scripts on the right, and after
    // it come the left subscript and then the left superscript.
    const Case cases[] = {
        {"identity", R"j({"rule": "identity", "children": ["x"]})j", "<mi> x </mi>\n"},
        {"horizontal pair", R"j({"rule": "horizontal pair", "children": ["x", "+"]})j", "<mi> x </mi>\n<mo> + </mo>\n"},
        {"the selected candidate", R"j({"nt": ["a", "b"], "sel": 1})j", "<mi> b </mi>\n"},
        {"fraction", R"j({"rule": "fraction", "children": ["-", "1", "x"]})j",
         "<mfrac>\n  <mrow>\n    <mn> 1 </mn>\n  </mrow>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n</mfrac>\n"},
        {"sqrt", R"j({"rule": "sqrt", "children": ["√", "2"]})j", "<msqrt>\n  <mn> 2 </mn>\n</msqrt>\n"},
        {"subscript", R"j({"rule": "subscript", "children": ["x", "i"]})j",
         "<msub>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n  <mrow>\n    <mi> i </mi>\n  </mrow>\n</msub>\n"},
        {"superscript", R"j({"rule": "superscript", "children": ["x", "2"]})j",
         "<msup>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n  <mrow>\n    <mn> 2 </mn>\n  </mrow>\n</msup>\n"},
        {"subsuperscript", R"j({"rule": "subsuperscript", "children": ["x", "i", "n"]})j",
         "<msubsup>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n  <mrow>\n    <mi> i </mi>\n  </mrow>\n"
         "  <mrow>\n    <mi> n </mi>\n  </mrow>\n</msubsup>\n"},
        {"underscript", R"j({"rule": "underscript", "children": ["lim", "x"]})j",
         "<munder>\n  <mrow>\n    <mi> lim </mi>\n  </mrow>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n</munder>\n"},
        {"underscript without base", R"j({"rule": "underscript", "children": [null, "1"]})j",
         "<munder>\n  <mrow>\n  </mrow>\n  <mrow>\n    <mn> 1 </mn>\n  </mrow>\n</munder>\n"},
        {"underoverscript", R"j({"rule": "underoverscript", "children": ["∑", "i", "n"]})j",
         "<munderover>\n  <mrow>\n    <mo> &#x2211;<!--n-ary summation--> </mo>\n  </mrow>\n"
         "  <mrow>\n    <mi> i </mi>\n  </mrow>\n  <mrow>\n    <mi> n </mi>\n  </mrow>\n</munderover>\n"},
        {"presuperscript", R"j({"rule": "presuperscript", "children": ["x", "2"]})j",
         "<mmultiscripts>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n  <none/>\n  <none/>\n  <mprescripts/>\n"
         "  <none/>\n  <mrow>\n    <mn> 2 </mn>\n  </mrow>\n</mmultiscripts>\n"},
        {"presuperscript over a root",
         R"j({"rule": "presuperscript", "children": [{"nt": [{"rule": "sqrt", "children": ["√", "x"]}]}, "3"]})j",
         "<mroot>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n  <mrow>\n    <mn> 3 </mn>\n  </mrow>\n</mroot>\n"},
        {"presubscript", R"j({"rule": "presubscript", "children": ["x", "i"]})j",
         "<mmultiscripts>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n  <none/>\n  <none/>\n  <mprescripts/>\n"
         "  <mrow>\n    <mi> i </mi>\n  </mrow>\n  <none/>\n</mmultiscripts>\n"},
        {"vertical list", R"j({"rule": "vertical list", "children": ["a", "b"]})j",
         "<mtable columnalign=\"left\">\n  <mtr>\n    <mtd>\n      <mi> a </mi>\n    </mtd>\n  </mtr>\n"
         "  <mtr>\n    <mtd>\n      <mi> b </mi>\n    </mtd>\n  </mtr>\n</mtable>\n"},
        {"vertical list without items", R"j({"rule": "vertical list", "children": []})j",
         "<mtable columnalign=\"left\">\n</mtable>\n"},
        // A cell no child fills is an empty cell: "none" is no content of one.
        {"table with cells left empty",
         R"j({"rule": "table", "grid": [2, 2], "children": [{"cell": [0, 0, 0, 0], "content": "a"},
             {"cell": [1, 1, 1, 1], "content": "d"}]})j",
         "<mtable>\n  <mtr>\n    <mtd>\n      <mi> a </mi>\n    </mtd>\n    <mtd>\n    </mtd>\n  </mtr>\n"
         "  <mtr>\n    <mtd>\n    </mtd>\n    <mtd>\n      <mi> d </mi>\n    </mtd>\n  </mtr>\n</mtable>\n"},
    };
    // The trees are independent of each other, so a case can be added or moved without touching
    // the rest.
    for (const Case& c : cases)
        EXPECT_EQ(mathMLOf(c.tree), document(c.formula)) << c.what;
}

// A fence has its content as first child and then its symbols. The cases cover which attributes
// mfenced needs and when stacked rows share a table or open a new one.
TEST_F(MathMLWriter, FencesAndTheirRows)
{
    // Two table rows, indented as they stand in an mtable at level 0. The case of a pair alone
    // uses them unchanged, the others push them deeper.
    const std::string rowsAB = "  <mtr>\n    <mtd>\n      <mi> a </mi>\n    </mtd>\n  </mtr>\n"
                               "  <mtr>\n    <mtd>\n      <mi> b </mi>\n    </mtd>\n  </mtr>\n";
    // Adds whole levels of two spaces to each line. An mtable inside mfenced and mrow is two
    // levels down, so indented(rowsAB, 2) moves an mtr from two spaces to six; inside a fraction's
    // numerator it takes four levels.
    const auto indented = [](const std::string& lines, int levels) {
        std::istringstream in(lines);
        std::string out;
        for (std::string line; std::getline(in, line);)
            out += std::string(2 * levels, ' ') + line + "\n";
        return out;
    };
    // mfenced stands for parentheses by default, so only other symbols are expected as attributes:
    // "(" with "⟩" gives just close. A left fence must say close="" because leaving it out would
    // mean ")". Symbols in attributes come as plain characters with XML's own escaped, since an
    // attribute value cannot hold the comment that the symbol tables add. A vertical pair directly
    // inside another, even through an identity, adds its rows to the same table, which gives a, b
    // and c three rows in one mtable.
    const Case cases[] = {
        {"parentheses", R"j({"rule": "fence", "children": ["x", "(", ")"]})j",
         "<mfenced>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n</mfenced>\n"},
        {"brackets", R"j({"rule": "fence", "children": ["x", "[", "]"]})j",
         "<mfenced open=\"[\" close=\"]\">\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n</mfenced>\n"},
        {"an opening parenthesis", R"j({"rule": "fence", "children": ["x", "(", "⟩"]})j",
         "<mfenced close=\"⟩\">\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n</mfenced>\n"},
        {"symbols with a meaning to XML", R"j({"rule": "fence", "children": ["x", "\"", "<&"]})j",
         "<mfenced open=\"&quot;\" close=\"&lt;&amp;\">\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n</mfenced>\n"},
        {"a left fence", R"j({"rule": "left fence", "children": ["x", "("]})j",
         "<mfenced close=\"\">\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n</mfenced>\n"},
        {"a matrix", R"j({"rule": "fence", "children": [{"nt": [{"rule": "vertical pair", "children": ["a", "b"]}]}, "(", ")"]})j",
         "<mfenced>\n  <mrow>\n    <mtable>\n" + indented(rowsAB, 2) + "    </mtable>\n  </mrow>\n</mfenced>\n"},
        {"cases", R"j({"rule": "left fence", "children": [{"rule": "vertical pair", "children": ["a", "b"]}, "{"]})j",
         "<mfenced open=\"{\" close=\"\">\n  <mrow>\n    <mtable columnalign=\"left\">\n" + indented(rowsAB, 2) +
             "    </mtable>\n  </mrow>\n</mfenced>\n"},
        {"rows of rows",
         R"j({"rule": "fence", "children": [{"rule": "vertical pair", "children": [
             {"rule": "identity", "children": [{"rule": "vertical pair", "children": ["a", "b"]}]}, "c"]}, "[", "]"]})j",
         "<mfenced open=\"[\" close=\"]\">\n  <mrow>\n    <mtable>\n" + indented(rowsAB, 2) +
             "      <mtr>\n        <mtd>\n          <mi> c </mi>\n        </mtd>\n      </mtr>\n"
             "    </mtable>\n  </mrow>\n</mfenced>\n"},
        // Rows stand in a table: a pair with none around it opens its own.
        {"a pair alone", R"j({"rule": "vertical pair", "children": ["a", "b"]})j", "<mtable>\n" + rowsAB + "</mtable>\n"},
        {"a pair in a fraction within a fence",
         R"j({"rule": "fence", "children": [{"rule": "fraction", "children": ["-",
             {"rule": "vertical pair", "children": ["a", "b"]}, "c"]}, "(", ")"]})j",
         "<mfenced>\n  <mrow>\n    <mfrac>\n      <mrow>\n        <mtable>\n" + indented(rowsAB, 4) +
             "        </mtable>\n      </mrow>\n      <mrow>\n        <mi> c </mi>\n      </mrow>\n    </mfrac>\n"
             "  </mrow>\n</mfenced>\n"},
    };
    // Fences and tables nest deeply here, so the message with the name of the case is the quickest
    // way to the tree at fault.
    for (const Case& c : cases)
        EXPECT_EQ(mathMLOf(c.tree), document(c.formula)) << c.what;
}

// In both rules the base is the first child and the mark or stroke the second. The second child
// changes its meaning by its position: a minus is an overline above x and a horizontal strike
// across it.
TEST_F(MathMLWriter, MarksAboveAndStrokesAcross)
{
    // x with the lines of a mark above it.
    const auto over = [](const std::string& mark) {
        // A mark can consist of several lines, as the long one at the end of this test does, so
        // every line is indented to its place inside mover and mrow.
        std::istringstream lines(mark);
        std::string indented;
        for (std::string line; std::getline(lines, line);)
            indented += "    " + line + "\n";
        return "<mover>\n  <mrow>\n    <mi> x </mi>\n  </mrow>\n  <mrow>\n" + indented + "  </mrow>\n</mover>\n";
    };
    // The content stands directly in menclose, without an mrow, because that element takes any
    // number of children as one row.
    const auto struck = [](const std::string& notation) {
        return "<menclose notation=\"" + notation + "\">\n  <mi> x </mi>\n</menclose>\n";
    };
    // Only the minus and the ∧ are replaced by accents, U+203E and U+005E; the arrow keeps the
    // element it has as a symbol, and a missing base leaves an empty mrow. Among the strokes, ×
    // and the letter X both mean two diagonals, given as two words in one notation attribute.
    const Case cases[] = {
        {"overline", R"j({"rule": "overscript", "children": ["x", "-"]})j",
         over("<mo> &#x203E;<!--overline--> </mo>\n")},
        {"circumflex", R"j({"rule": "overscript", "children": ["x", "∧"]})j",
         over("<mo> &#x005E;<!--circumflex accent--> </mo>\n")},
        {"any other mark", R"j({"rule": "overscript", "children": ["x", "→"]})j",
         over("<mo> &#x2192;<!--rightwards arrow--> </mo>\n")},
        {"a mark without base", R"j({"rule": "overscript", "children": [null, "1"]})j",
         "<mover>\n  <mrow>\n  </mrow>\n  <mrow>\n    <mn> 1 </mn>\n  </mrow>\n</mover>\n"},
        {"backslash", R"j({"rule": "overlap", "children": ["x", "\\"]})j", struck("downdiagonalstrike")},
        {"slash", R"j({"rule": "overlap", "children": ["x", "/"]})j", struck("updiagonalstrike")},
        {"minus", R"j({"rule": "overlap", "children": ["x", "-"]})j", struck("horizontalstrike")},
        {"times", R"j({"rule": "overlap", "children": ["x", "×"]})j", struck("updiagonalstrike downdiagonalstrike")},
        {"letter X", R"j({"rule": "overlap", "children": ["x", "X"]})j", struck("updiagonalstrike downdiagonalstrike")},
    };
    // The expected strings come from over() and struck(), so a change to the markup of mover or
    // menclose is made there once for all cases.
    for (const Case& c : cases)
        EXPECT_EQ(mathMLOf(c.tree), document(c.formula)) << c.what;

    // A mark too long for the writer's scratch output is written in full.
    std::string label, elements;
    // Each α is expected as an element of 51 bytes with its newline, so 120 of them make 6120
    // bytes before indentation. The label and the expected lines grow together, which keeps the
    // two in step if the number is changed.
    for (int i = 0; i < 120; ++i) {
        label += "α";
        // One element for each letter: a symbol with an entry in the tables does not join its
        // neighbours, unlike the letters of "sin".
        elements += "<mi> &#x03B1;<!--greek small letter alpha--> </mi>\n";
    }
    // Comparing the complete text would show a cut at the end as well as a piece lost or repeated
    // in the middle.
    EXPECT_EQ(mathMLOf(R"j({"rule": "overscript", "children": ["x", )j" + jsonText(label) + "]}"),
              document(over(elements)));
}

// Calls the entry directly and not through mathML(), so the shortened text is not recorded and
// xmllint never sees it.
TEST_F(MathMLWriter, OutputsStopAtTheirCapacity)
{
    qzObject node = tree(R"j({"rule": "sqrt", "children": ["√", "x"]})j");
    // This document has 144 bytes, well above the capacity of 20 used below, so the output has to
    // be cut.
    const std::string whole = document("<msqrt>\n  <mi> x </mi>\n</msqrt>\n");
    // Eight bytes longer than the document and filled with a character that does not occur in it,
    // so that any write beyond the capacity can be seen.
    std::string buffer(whole.size() + 8, '#');
    // With a buffer, the result is the number of bytes written, here the full capacity, and not
    // the length the whole text would have.
    EXPECT_EQ(quillane::parseTreeToMathML(e, node, buffer.data(), 20), 20);
    // The first 20 bytes are the start of the document and the rest is untouched: 144 + 8 - 20 =
    // 132 marks, which is the size less 12. No terminating zero is written either, as the byte
    // after the cut is still a mark.
    EXPECT_EQ(buffer, whole.substr(0, 20) + std::string(whole.size() - 12, '#'));
    // Without a buffer the same call only measures and returns the full length. The fixture's
    // mathML() relies on this to size the string that it fills in a second call.
    EXPECT_EQ(quillane::parseTreeToMathML(e, node, nullptr, 0), static_cast<std::int32_t>(whole.size()));
}

} // namespace
