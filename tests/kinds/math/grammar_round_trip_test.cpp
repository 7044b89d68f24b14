// The compiler and the LaTeX writer against each other: a formula compiled to
// a grammar, the grammar attached to the substitute's math recognizer, whose
// one derivation is the parse tree it recognizes, and that tree written back
// as LaTeX. The writer has its own spelling (blanks, braces, "\dfrac",
// "\widehat", "align*"), so a formula and its written form are compared as
// the compiler reads them: the same grammar, symbol for symbol and rule for
// rule. Columnar layouts come back as arrays, which the compiler reads as
// plain tables; they are compared by their rows. Every text written back must
// compile with latex.
#include "grammar_fixture.h"
#include "math_checks.h"

#include "kinds/math/math_texts.h"
#include "recognition/engine_calls.h"

#include <regex>
#include <vector>

namespace {

class GrammarRoundTrip : public qztest::GrammarTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(qztest::latexProblems(written_), "");
        EXPECT_EQ(qztest::mathMLProblems(mathML_), "");
        GrammarTest::TearDown();
    }

    // The LaTeX the writer makes of the tree recognized with the formula's
    // grammar, or what went wrong.
    std::string writtenBack(const std::string& formula)
    {
        const quillane::EngineObjectRef grammar = quillane::latexToGrammar(engine, "$" + formula + "$");
        const qzEngine e = engine.get();
        const quillane::EngineObjectRef recognizer = quillane::createCheckedEngineObject(engine, QZ_T_MATH_RECOGNIZER);
        const quillane::EngineObjectRef document = quillane::createCheckedEngineObject(engine, QZ_T_MATH_DOCUMENT);
        if (!quillane::requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS)
                 .attach(e, recognizer.object(), grammar.object()))
            return "<not attached>";
        if (!quillane::requireEngineInterface<qzMathRecognitionTable>(e, QZ_IF_MATH_RECOGNITION)
                 .recognize(e, recognizer.object(), document.object(), nullptr, nullptr))
            return "<not recognized>";
        const auto& documents = quillane::requireEngineInterface<qzMathDocumentTable>(e, QZ_IF_MATH_DOCUMENT);
        const quillane::EngineObjectRef root =
            quillane::optionalEngineObject(engine, documents.parseTree(e, document.object()));
        if (root.object() == nullptr)
            return "<no tree>";
        std::string text = "<not written>";
        quillane::parseTreeToLaTeX(e, root.object(), text, false);
        if (text != "<not written>")
            written_.push_back(text);
        std::string mathML;
        quillane::mathMLString(e, root.object(), mathML);
        EXPECT_FALSE(mathML.empty()) << formula;
        mathML_.push_back(mathML);
        lastMathML = mathML;
        return text;
    }

    std::string lastMathML;

private:
    std::vector<std::string> written_;
    std::vector<std::string> mathML_;
};

TEST_F(GrammarRoundTrip, FormulasComeBackAsTheyWereWritten)
{
    for (const char* formula : {
             "x", "xy", "x y", "\\alpha x", "sin", "\\mu", "\\{", "\\backslash", "\\ddots", "\\llbracket",
             "x^2_3", "x_3^2", "\\sum_{i}^{n}", "a_{i}^{n}", "\\inf_{x}", "\\int_0^1",
             "\\frac12", "\\frac{a+b}{c}", "x{ab}", "\\sqrt{ab}", "\\sqrt[3]{x}",
             "\\left(x\\right.", "\\left[x\\right)", "\\left(\\frac{1}{2}\\right)",
             "\\hat{x}", "\\overleftrightarrow{x}", "\\bar{y}", "\\cancel{x}", "\\xcancel{x}",
             "\\begin{matrix} a & b \\\\ c & d \\end{matrix}",
             "\\begin{cases} a & b \\\\ c & d \\end{cases}",
             // The writer sets each row of an alignment in one cell after an
             // empty one, which chains it otherwise than cells split at "=".
             "\\begin{align} & a = b \\\\ & c = d \\end{align}",
         }) {
        const std::string written = writtenBack(formula);
        EXPECT_EQ(compiled("$" + written + "$"), dumpOf(formula)) << formula << " written back as " << written;
    }
}

// The rows of an array as the writer writes a columnar layout: the cells'
// texts without blanks, "|" between rows; lines and empty cells leave no
// trace.
std::string arrayRows(const std::string& latex)
{
    static const std::regex array(R"(^\\begin\{array\}\{[^]*?\}\}(.*)\\end\{array\}$)");
    std::smatch parts;
    if (!std::regex_match(latex, parts, array))
        return "<not an array: " + latex + ">";
    std::string body = std::regex_replace(parts[1].str(), std::regex(R"(\\hline|\\cline\{[0-9-]*\}|&| )"), "");
    return std::regex_replace(body, std::regex(R"(\\\\)"), "|");
}

TEST_F(GrammarRoundTrip, ColumnarLayoutsComeBackAsArraysOfTheirRows)
{
    const struct {
        const char* formula;
        // With the operator's sign where the compiler sets it; a division's
        // vertical bar stands in the column specification.
        const char* rows;
    } cases[] = {
        {"\\begin{vopadd} 1 2 \\\\ 3 4 \\\\ \\hline 4 6 \\end{vopadd}", "12|+34|46"},
        {"\\begin{vopadd} 1 . 5 \\\\ 2 2 . 2 5 \\end{vopadd}", "1.5|+22.25"},
        {"\\begin{vopadd} 1 2 \\\\ \\shift 3 4 \\end{vopadd}", "12|+34"},
        {"\\begin{vopsub} 5 6 \\\\ 2 3 \\\\ \\cline{1-2} 3 3 \\end{vopsub}", "56|-23|33"},
        {"\\begin{vopmul} 1 2 \\\\ 3 \\\\ \\hline 3 6 \\end{vopmul}", "12|\\times3|36"},
        {"\\begin{vopadd} 1 \\c[n]{1} 2 \\\\ 3 4 \\end{vopadd}", "\\overset{1}{1}2|+34"},
        {"\\begin{vopdiv} 4 2 \\\\ 8 4 \\\\ 2 \\end{vopdiv}", "42|2)84"},
        {"\\begin[longdiv=srr]{vopdiv} 4 2 \\\\ 8 4 \\\\ 2 \\end{vopdiv}", "842|42"},
        {"\\begin[longdiv=l/\\r]{vopdiv} 4 2 \\\\ 8 4 \\\\ 2 \\end{vopdiv}", "2/84\\backslash42"},
        {"\\begin[longdiv=l)(r]{vopdiv} 4 2 \\\\ 8 4 \\\\ 2 \\end{vopdiv}", "2)84(42"},
        {"\\begin[longdiv=:rr]{vopdiv} 4 2 \\\\ 8 4 \\\\ 2 \\end{vopdiv}", "84:2=42"},
        {"\\begin{vopdiv} 1 2 \\\\ 3 6 \\\\ 3 \\\\ 3 \\\\ \\hline 0 6 \\\\ 6 \\\\ \\hline 0 \\end{vopdiv}",
         "12|3)36|3|06|6|0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arrayRows(writtenBack(c.formula)), c.rows) << c.formula;
}

// A long division compiled from LaTeX reaches the MathML writer in the layout
// of its style, its parts found by the names the compiler gave its symbols.
TEST_F(GrammarRoundTrip, LongDivisionsComeBackInTheirMathMLStyle)
{
    const std::pair<const char*, const char*> styles[] = {
        {"", "lefttop"},          {"[longdiv=srr]", "stackedrightright"}, {"[longdiv=l/\\r]", "left/\\right"},
        {"[longdiv=l)(r]", "left)(right"}, {"[longdiv=:rr]", ":right=right"},
    };
    for (const auto& [option, style] : styles) {
        writtenBack(std::string("\\begin") + option + "{vopdiv} 4 2 \\\\ 8 4 \\\\ 2 \\end{vopdiv}");
        static const std::regex division(R"re(<mlongdiv longdivstyle="([^"]*)">)re");
        std::smatch found;
        ASSERT_TRUE(std::regex_search(lastMathML, found, division)) << option << "\n" << lastMathML;
        // The divisor, the result, then the dividend.
        static const std::regex number("<mn> ([0-9]+) </mn>");
        std::string numbers;
        for (auto it = std::sregex_iterator(lastMathML.begin(), lastMathML.end(), number); it != std::sregex_iterator();
             ++it)
            numbers += (numbers.empty() ? "" : " ") + (*it)[1].str();
        EXPECT_EQ(numbers, "2 42 84") << option;
        EXPECT_EQ(found[1].str(), style);
    }
}

} // namespace
