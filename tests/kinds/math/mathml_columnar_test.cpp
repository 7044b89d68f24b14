// Columnar arithmetic as MathML's elementary math, over scripted layouts:
// stacks with rules, carries and columns that hold a pair, and the long
// divisions of each national style. Every document is checked by xmllint
// against the MathML 3 DTD, and the LaTeX array of the same layout is
// compiled by latex, at the end of each test.
#include "math_writer_fixture.h"

#include <sstream>

#include <gtest/gtest.h>

using qztest::MathWriterTest;

namespace {

// Runs scripted columnar layouts through the writers and compares only the lines inside the math
// and mstyle elements. formulaOf builds the tree, has the fixture write it as LaTeX and as MathML
// and strips the wrapper; the fixture keeps both texts for the checks in TearDown. In the scripts
// a cell gives its first and last row, then its first and last column. A line gives 0 for
// horizontal or 1 for vertical, the row or column it stands before, then the first and last column
// or row it spans.
class MathMLColumnar : public MathWriterTest {
protected:
    // The formula of the layout (lines from level 0, as in the document two
    // levels in); the layout's LaTeX is made too, for latex to check.
    std::string formulaOf(const std::string& treeJson, bool withLaTeX = true)
    {
        // The node stays valid through both writers because the fixture holds its document until
        // TearDown.
        qzObject node = tree(treeJson);
        // A caller turns this off for a tree with a foreign node, so that nothing is expected of
        // its LaTeX.
        if (withLaTeX) {
            EXPECT_TRUE(latex(node).has_value());
        }
        const std::optional<std::string> text = mathML(node);
        // The marker equals no expected formula, so the caller's comparison fails and no empty
        // optional is read.
        if (!text)
            return "<failed>";
        const std::string head = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n  <mstyle displaystyle=\"true\">\n";
        const std::string tail = "  </mstyle>\n</math>";
        // A text with another wrapper goes back whole, so that the failed comparison shows it.
        // Past this check the text is at least as long as head and tail together, which keeps the
        // length computed below from wrapping around.
        if (!text->starts_with(head) || !text->ends_with(tail))
            return *text;
        std::istringstream lines(text->substr(head.size(), text->size() - head.size() - tail.size()));
        std::string formula;
        // Two levels are four spaces. A line with fewer is marked with "!" and keeps its own
        // spaces, so that a wrong indentation cannot match: "  <msline/>" comes back as "!
        // <msline/>".
        for (std::string line; std::getline(lines, line);)
            formula += (line.starts_with("    ") ? line.substr(4) : "!" + line) + "\n";
        return formula;
    }
};

// An msrow as it stands directly inside an mstack, one level in. Only the first line of the
// content gets its indentation here, so rows with several elements are spelled out in the tests.
std::string row(const std::string& content)
{
    return "  <msrow>\n    " + content + "\n  </msrow>\n";
}

// The sum is 15 + 27 = 42. Neighbouring digit cells are expected as one number, and the empty
// first column of a row leaves no placeholder in front of it.
TEST_F(MathMLColumnar, StacksHoldRowsAndRules)
{
    // The list ends with a comma because a line and the cells of the sum are appended to it as
    // further children.
    const std::string cells = R"j(
        {"cell": [0, 0, 1, 1], "content": "1"}, {"cell": [0, 0, 2, 2], "content": "5"},
        {"cell": [1, 1, 0, 0], "content": "+"}, {"cell": [1, 1, 1, 1], "content": "2"},
        {"cell": [1, 1, 2, 2], "content": "7"},)j";
    // Kept apart from the other cells so that each layout can put its own rule between them in the
    // list of children.
    const std::string sum = R"j({"cell": [2, 2, 1, 1], "content": "4"}, {"cell": [2, 2, 2, 2], "content": "2"})j";
    const std::string rows = row("<mn> 15 </mn>") + "  <msrow>\n    <mo> + </mo>\n    <mn> 27 </mn>\n  </msrow>\n";

    // The rule spans columns 0 to 2, the full width, and so needs no attributes. In the next
    // layout it spans columns 0 and 1 of three: column 2 is slot 0 from the right, which gives
    // position 1 and length 2.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar addition", "grid": [3, 3], "children": [)j" + cells +
                        R"j({"line": [0, 2, 0, 2], "content": "-"}, )j" + sum + "]}"),
              "<mstack stackalign=\"right\">\n" + rows + "  <msline/>\n" + row("<mn> 42 </mn>") + "</mstack>\n");
    // A rule over some columns: its slots counted from the right.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar subtraction", "grid": [3, 3], "children": [)j" + cells +
                        R"j({"line": [0, 2, 0, 1], "content": "-"}, )j" + sum + "]}"),
              "<mstack stackalign=\"right\">\n" + rows + "  <msline position=\"1\" length=\"2\"/>\n" +
                  row("<mn> 42 </mn>") + "</mstack>\n");
    // A row without a cell ends the rows.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar addition", "grid": [3, 1], "children": [
                  {"cell": [0, 0, 0, 0], "content": "1"}, {"cell": [2, 2, 0, 0], "content": "2"}]})j"),
              "<mstack stackalign=\"right\">\n" + row("<mn> 1 </mn>") + "</mstack>\n");
}

// A carry is the script of a cell's content. It moves to an mscarries row in front of the msrow,
// while the base stays in the cell and still joins its neighbours into one number.
TEST_F(MathMLColumnar, CarriesStandInRowsAboveTheirCells)
{
    // The 2 carries a 1 and the 8 carries nothing, so the carries are 1 and none, and the row
    // below them reads 28. The none keeps the 1 over the tens; without it the carry would slide
    // over the 8. The location "ne" comes from the superscript, since the overscript in the last
    // layout gives none.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar addition", "grid": [3, 2], "children": [
                  {"cell": [0, 0, 0, 0], "content": {"rule": "superscript", "children": ["2", "1"]}},
                  {"cell": [0, 0, 1, 1], "content": "8"},
                  {"cell": [1, 1, 0, 0], "content": "1"}, {"cell": [1, 1, 1, 1], "content": "4"},
                  {"line": [0, 2, 0, 1], "content": "-"},
                  {"cell": [2, 2, 0, 0], "content": "4"}, {"cell": [2, 2, 1, 1], "content": "2"}]})j"),
              "<mstack stackalign=\"right\">\n"
              "  <mscarries location=\"ne\">\n    <mn> 1 </mn>\n    <none/>\n  </mscarries>\n" +
                  row("<mn> 28 </mn>") + row("<mn> 14 </mn>") + "  <msline/>\n" + row("<mn> 42 </mn>") +
                  "</mstack>\n");

    // Stacked carries give a row each, aligned to the bottom.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar addition", "grid": [2, 2], "children": [
                  {"cell": [0, 0, 0, 0], "content": {"rule": "superscript", "children": ["3",
                      {"rule": "vertical pair", "children": ["1", "2"]}]}},
                  {"cell": [0, 0, 1, 1], "content": {"rule": "superscript", "children": ["4", "5"]}},
                  {"cell": [1, 1, 0, 0], "content": "7"}, {"cell": [1, 1, 1, 1], "content": "8"}]})j"),
              "<mstack stackalign=\"right\">\n"
              "  <mscarries location=\"ne\">\n    <mn> 1 </mn>\n    <none/>\n  </mscarries>\n"
              "  <mscarries location=\"ne\">\n    <mn> 2 </mn>\n    <mn> 5 </mn>\n  </mscarries>\n" +
                  row("<mn> 34 </mn>") + row("<mn> 78 </mn>") + "</mstack>\n");

    // The row takes the place of its first carry; another carries its own.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar addition", "grid": [1, 2], "children": [
                  {"cell": [0, 0, 0, 0], "content": {"rule": "overscript", "children": [null, "1"]}},
                  {"cell": [0, 0, 1, 1], "content": {"rule": "superscript", "children": ["4", "5"]}}]})j"),
              "<mstack stackalign=\"right\">\n"
              "  <mscarries>\n    <mn> 1 </mn>\n    <mscarry location=\"ne\">\n      <mn> 5 </mn>\n"
              "    </mscarry>\n  </mscarries>\n"
              "  <msrow>\n    <none/>\n    <mn> 4 </mn>\n  </msrow>\n</mstack>\n");
}

// Slots are counted for the whole column, so a row with a single symbol there must fill the second
// slot with none. Otherwise its digits would no longer line up with the other rows.
TEST_F(MathMLColumnar, AColumnHoldingAPairTakesTwoSlotsInEveryRow)
{
    // Column 0 holds "3." and takes two slots, column 1 takes one. The carry over the 5 therefore
    // follows two nones, and the 1 in the second row is followed by a none, which also keeps 1 and
    // 2 from joining into 12. The rule under column 0 alone becomes position 1, length 2.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar addition", "grid": [2, 2], "children": [
                  {"cell": [0, 0, 0, 0], "content": {"rule": "horizontal pair", "children": ["3", "."]}},
                  {"cell": [0, 0, 1, 1], "content": {"rule": "superscript", "children": ["5", "1"]}},
                  {"line": [0, 1, 0, 0], "content": "-"},
                  {"cell": [1, 1, 0, 0], "content": "1"}, {"cell": [1, 1, 1, 1], "content": "2"}]})j"),
              "<mstack stackalign=\"right\">\n"
              "  <mscarries location=\"ne\">\n    <none/>\n    <none/>\n    <mn> 1 </mn>\n  </mscarries>\n" +
                  row("<mn> 3.5 </mn>") + "  <msline position=\"1\" length=\"2\"/>\n" +
                  "  <msrow>\n    <mn> 1 </mn>\n    <none/>\n    <mn> 2 </mn>\n  </msrow>\n</mstack>\n");
}

// Each layout but the second works out 12 : 3 = 4. Whatever the places in the grid, the expected
// order is divisor, quotient, dividend and then the worked rows. The separators and the lines that
// frame divisor or quotient do not appear as rows, because longdivstyle stands for them.
TEST_F(MathMLColumnar, LongDivisionsTakeTheLayoutOfTheirStyle)
{
    // Puts the rows, given from level 0, two levels deep inside the mstyle and mlongdiv elements
    // that each division is expected to have.
    const auto division = [](const char* style, const std::string& rows) {
        std::istringstream lines(rows);
        std::string indented;
        for (std::string line; std::getline(lines, line);)
            indented += "    " + line + "\n";
        return "<mstyle decimalpoint=\"\" stackalign=\"right\">\n  <mlongdiv longdivstyle=\"" + std::string(style) +
               "\">\n" + indented + "  </mlongdiv>\n</mstyle>\n";
    };
    // Unlike row(), this starts at level 0, because division() adds the indentation.
    const auto msrow = [](const std::string& content) { return "<msrow>\n  " + content + "\n</msrow>\n"; };
    // Dividend, product, rule and remainder, shared by the English and French layouts, whose
    // worked rows come out alike.
    const std::string worked = msrow("<mn> 12 </mn>") + msrow("<mn> 12 </mn>") + "<msline/>\n" + msrow("<mn> 0 </mn>");

    // The quotient is in row 0, above the rule over the dividend, yet it is expected after the
    // divisor from row 1. The second rule covers columns 2 and 3, the width of the worked part, so
    // its msline has no attributes although the grid has four columns.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar division english", "grid": [4, 4], "children": [
                  {"line": [0, 1, 2, 3], "content": "-"}, {"cell": [0, 0, 3, 3], "content": "4"},
                  {"cell": [1, 1, 0, 0], "content": "3"}, {"cell": [1, 1, 1, 1], "content": ")"},
                  {"cell": [1, 1, 2, 2], "content": "1"}, {"cell": [1, 1, 3, 3], "content": "2"},
                  {"cell": [2, 2, 2, 2], "content": "1"}, {"cell": [2, 2, 3, 3], "content": "2"},
                  {"line": [0, 3, 2, 3], "content": "-"}, {"cell": [3, 3, 3, 3], "content": "0"}]})j"),
              division("lefttop", msrow("<mn> 3 </mn>") + msrow("<mn> 4 </mn>") + worked));

    // Its first rule above the first row: no quotient row.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar division english", "grid": [3, 3], "children": [
                  {"line": [0, 0, 2, 2], "content": "-"}, {"cell": [0, 0, 0, 0], "content": "3"},
                  {"cell": [0, 0, 1, 1], "content": ")"}, {"cell": [0, 0, 2, 2], "content": "6"},
                  {"cell": [1, 1, 2, 2], "content": "6"}, {"line": [0, 2, 2, 2], "content": "-"},
                  {"cell": [2, 2, 2, 2], "content": "0"}]})j"),
              division("lefttop", msrow("<mn> 3 </mn>") + msrow("<none/>") + msrow("<mn> 6 </mn>") +
                                      msrow("<mn> 6 </mn>") + "<msline/>\n" + msrow("<mn> 0 </mn>")));

    // The vertical line before column 2 parts the dividend from the divisor, and the rule below
    // the 3 parts divisor from quotient.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar division french", "grid": [3, 3], "children": [
                  {"cell": [0, 0, 0, 0], "content": "1"}, {"cell": [0, 0, 1, 1], "content": "2"},
                  {"line": [1, 2, 0, 2], "content": "|"}, {"cell": [0, 0, 2, 2], "content": "3"},
                  {"line": [0, 1, 2, 2], "content": "-"}, {"cell": [1, 1, 0, 0], "content": "1"},
                  {"cell": [1, 1, 1, 1], "content": "2"}, {"cell": [1, 1, 2, 2], "content": "4"},
                  {"line": [0, 2, 0, 1], "content": "-"}, {"cell": [2, 2, 1, 1], "content": "0"}]})j"),
              division("stackedrightright", msrow("<mn> 3 </mn>") + msrow("<mn> 4 </mn>") + worked));

    // With the quotient to the right of the dividend, the worked rows go into an msgroup whose
    // position shifts them. Here they end in column 3 like the dividend, so the position is 0. In
    // the Indian layout below they end in column 5, two further right, which gives -2, and the
    // empty column 4 between 12 and 0 becomes a none.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar division dutch", "grid": [3, 6], "children": [
                  {"cell": [0, 0, 0, 0], "content": "3"}, {"cell": [0, 0, 1, 1], "content": "/"},
                  {"cell": [0, 0, 2, 2], "content": "1"}, {"cell": [0, 0, 3, 3], "content": "2"},
                  {"cell": [0, 0, 4, 4], "content": "\\"}, {"cell": [0, 0, 5, 5], "content": "4"},
                  {"cell": [1, 1, 2, 2], "content": "1"}, {"cell": [1, 1, 3, 3], "content": "2"},
                  {"line": [0, 2, 2, 3], "content": "-"}, {"cell": [2, 2, 3, 3], "content": "0"}]})j"),
              division("left/\\right", msrow("<mn> 3 </mn>") + msrow("<mn> 4 </mn>") + msrow("<mn> 12 </mn>") +
                                           "<msgroup position=\"0\">\n  <msrow>\n    <mn> 12 </mn>\n  </msrow>\n"
                                           "  <msline position=\"0\" length=\"2\"/>\n"
                                           "  <msrow>\n    <mn> 0 </mn>\n  </msrow>\n</msgroup>\n"));

    // The worked part reaching past the second separator shifts it left.
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar division indian", "grid": [2, 6], "children": [
                  {"cell": [0, 0, 0, 0], "content": "3"}, {"cell": [0, 0, 1, 1], "content": ")"},
                  {"cell": [0, 0, 2, 2], "content": "1"}, {"cell": [0, 0, 3, 3], "content": "2"},
                  {"cell": [0, 0, 4, 4], "content": "("}, {"cell": [0, 0, 5, 5], "content": "4"},
                  {"cell": [1, 1, 2, 2], "content": "1"}, {"cell": [1, 1, 3, 3], "content": "2"},
                  {"cell": [1, 1, 5, 5], "content": "0"}]})j"),
              division("left)(right", msrow("<mn> 3 </mn>") + msrow("<mn> 4 </mn>") + msrow("<mn> 12 </mn>") +
                                          "<msgroup position=\"-2\">\n  <msrow>\n    <mn> 12 </mn>\n    <none/>\n"
                                          "    <mn> 0 </mn>\n  </msrow>\n</msgroup>\n"));

    // The grammar compiler names its "=" "equal sign".
    EXPECT_EQ(formulaOf(R"j({"rule": "columnar division german", "grid": [3, 6], "children": [
                  {"cell": [0, 0, 0, 0], "content": "1"}, {"cell": [0, 0, 1, 1], "content": "2"},
                  {"cell": [0, 0, 2, 2], "content": ":"}, {"cell": [0, 0, 3, 3], "content": "3"},
                  {"cell": [0, 0, 4, 4], "content": {"t": ["="], "name": "equal sign"}},
                  {"cell": [0, 0, 5, 5], "content": "4"},
                  {"cell": [1, 1, 0, 0], "content": "1"}, {"cell": [1, 1, 1, 1], "content": "2"},
                  {"line": [0, 2, 0, 1], "content": "-"}, {"cell": [2, 2, 1, 1], "content": "0"}]})j"),
              division(":right=right", msrow("<mn> 3 </mn>") + msrow("<mn> 4 </mn>") + msrow("<mn> 12 </mn>") +
                                           "<msgroup position=\"0\">\n  <msrow>\n    <mn> 12 </mn>\n  </msrow>\n"
                                           "  <msline/>\n  <msrow>\n    <mn> 0 </mn>\n  </msrow>\n</msgroup>\n"));
}

TEST_F(MathMLColumnar, NodesOfNoParseTreeType)
{
    // In a chain of carries such a node only ends the chain ...
    std::string formula;
    // The message is searched for and not compared whole, because mathML() runs the writer again
    // to measure and to fill, and each run may print it.
    EXPECT_NE(qztest::errorsOf([&] {
                  formula = formulaOf(R"j({"rule": "columnar addition", "grid": [1, 1], "children": [
                      {"cell": [0, 0, 0, 0], "content": {"rule": "superscript", "children": ["2",
                          {"rule": "vertical pair", "children": ["1", {"foreign": true}]}]}}]})j",
                                      false);
              }).find("parseTreeToMathML: error: unknown node type\n"),
              std::string::npos);
    // The carry above the foreign node survives, and the layout is written as if the chain had
    // held the 1 alone.
    EXPECT_EQ(formula, "<mstack stackalign=\"right\">\n  <mscarries location=\"ne\">\n    <mn> 1 </mn>\n"
                       "  </mscarries>\n" +
                           row("<mn> 2 </mn>") + "</mstack>\n");
    // ... in a cell it fails the layout.
    qzObject node = tree(R"j({"rule": "columnar addition", "grid": [1, 1], "children": [
        {"cell": [0, 0, 0, 0], "content": {"foreign": true}}]})j");
    // Assigned inside the lambda, since errorsOf returns only the captured output. The tree is
    // built before the capture starts, so that just the writer's output is compared.
    std::optional<std::string> text;
    // An exact comparison works here: mathML() gives up after the first failed run, so the message
    // comes once.
    EXPECT_EQ(qztest::errorsOf([&] { text = mathML(node); }), "parseTreeToMathML: error: unknown node type\n");
    // No text means that the writer left the string as it was, and nothing is recorded for
    // xmllint.
    EXPECT_FALSE(text.has_value());
}

} // namespace
