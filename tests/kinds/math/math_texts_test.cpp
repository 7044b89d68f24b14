// The two entries that turn the writers into texts: a tree that cannot be
// written leaves the caller's text as it was, with the writer's message on
// standard error when it has one, and releases all it fetched; the deepest
// trees the engine gives are written.
#include "math_writer_fixture.h"

#include <gtest/gtest.h>

using qztest::errorsOf;
using qztest::MathWriterTest;

namespace {

class MathTexts : public MathWriterTest {};

TEST_F(MathTexts, TreesThatCannotBeWrittenLeaveTheTextsAsTheyWere)
{
    const struct {
        const char* what;
        std::string tree;
        const char* message;  // of both writers, after their name
    } cases[] = {
        {"a rule of no keyword", R"j({"rule": "vector", "children": ["a", "b"]})j", "unknown rule"},
        {"a node of no parse-tree type", R"j({"rule": "horizontal pair", "children": [{"foreign": true}, "x"]})j",
         "unknown node type"},
        {"one below a fence", R"j({"rule": "fence", "children": [{"rule": "identity", "children": [{"foreign": true}]}, "(", ")"]})j",
         "unknown node type"},
        {"a terminal without selection", R"j({"t": ["a"], "sel": -1})j", nullptr},
        {"a choice without selection", R"j({"nt": ["a"], "sel": -1})j", nullptr},
        {"a selection beyond the candidates", R"j({"nt": ["a"], "sel": 3})j", nullptr},
        {"an absent child", R"j({"rule": "fraction", "children": ["-", null, "2"]})j", nullptr},
        {"a child too few", R"j({"rule": "subsuperscript", "children": ["x", "i"]})j", nullptr},
        {"a delimiter without selection", R"j({"rule": "fence", "children": ["x", {"t": ["("], "sel": -1}, ")"]})j",
         nullptr},
        {"a fence around a choice without selection", R"j({"rule": "fence", "children": [{"nt": ["a"], "sel": -1}, "(", ")"]})j",
         nullptr},
        {"a table without cells", R"j({"rule": "table", "grid": [1, 1], "children": ["x"]})j", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qzObject node = tree(c.tree);
        std::optional<std::string> latexText, mathMLText;
        const std::string latexErrors = errorsOf([&] { latexText = latex(node); });
        const std::string mathMLErrors = errorsOf([&] { mathMLText = mathML(node); });
        EXPECT_FALSE(latexText.has_value()) << *latexText;
        EXPECT_FALSE(mathMLText.has_value()) << *mathMLText;
        EXPECT_EQ(latexErrors, c.message ? "parseTreeToLaTeX: error: " + std::string(c.message) + "\n" : "");
        EXPECT_EQ(mathMLErrors, c.message ? "parseTreeToMathML: error: " + std::string(c.message) + "\n" : "");
    }

    // A stroke across outside the list: the MathML has no notation for it.
    qzObject node = tree(R"j({"rule": "overlap", "children": ["x", "+"]})j");
    std::optional<std::string> text;
    EXPECT_EQ(errorsOf([&] { text = mathML(node); }), "parseTreeToMathML: error: unknown symbol\n");
    EXPECT_FALSE(text.has_value());
    EXPECT_EQ(latex(node), "x+");

    // No tree at all.
    EXPECT_FALSE(latex(nullptr).has_value());
    EXPECT_FALSE(mathML(nullptr).has_value());
}

TEST_F(MathTexts, TheDeepestTreesOfTheEngineAreWritten)
{
    // 1022 units, as many as a chain of the engine holds.
    qzObject node = defaultTree(1022, "x");
    EXPECT_EQ(latex(node), std::string(1022, 'x'));
    std::string formula;
    for (int i = 0; i < 1022; ++i)
        formula += "    <mi> x </mi>\n";
    EXPECT_EQ(mathML(node), "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n  <mstyle displaystyle=\"true\">\n" +
                                formula + "  </mstyle>\n</math>");
}

} // namespace
