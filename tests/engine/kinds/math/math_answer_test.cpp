// Scripted parse trees: an answer file attached to the recognizer gives the
// run exactly the tree it describes, built from every rule the writers know
// (and names and shapes they refuse), with ranges resolved against the field's
// input and corrections beside the tree. Answers the application could not
// hold are refused when the file loads.
#include "math_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using qztest::MathTest;

namespace {

// Adds nothing to MathTest beyond a suite name of its own. GoogleTest builds a new fixture object
// for each test, so the document and recognizer of one test are never seen by the next.
class MathAnswerTest : public MathTest {};

// Each case loads a one-answer resource, runs it on an empty document and compares the walked tree
// with the expected text. The short form "x" in an expectation also checks the default symbol
// name: "x" and "]" are named after themselves, while "-" comes back as "horizontal line" and so
// prints in the long t(...) form.
TEST_F(MathAnswerTest, TreesAreReturnedAsScripted)
{
    const struct {
        const char* what;
        // JSON of the tree alone; answerFile() wraps it into a whole resource. A bare string
        // stands for a terminal with that one candidate.
        std::string tree;
        // The tree as nodeText() writes it, in the notation described in the fixture header.
        std::string text;
    } cases[] = {
        {"a terminal", R"("x")", R"("x")"},
        {"a terminal in full", R"({"t": ["x", "×"], "sel": 1, "scores": [0.9, 0.1], "name": "times"})",
         R"(t("x"|"×" sel=1 name="times"))"},
        {"a choice", R"({"nt": ["a", "b"], "sel": 1})", R"(nt[1]("a" "b"))"},
        {"a fraction with its bar", R"({"rule": "fraction", "children": ["-", "1", "2"]})",
         R"(fraction(t("-" sel=0 name="horizontal line") "1" "2"))"},
        {"a fence of two terminals", R"({"rule": "fence", "children": [{"rule": "vertical pair", "children": ["a", "b"]}, "(", "]"]})",
         R"(fence(vertical pair("a" "b") t("(" sel=0 name="left parenthesis") "]"))"},
        {"scripts",
         R"({"rule": "subsuperscript", "children": [{"rule": "superscript", "children": ["x", "2"]}, "i", "n"]})",
         R"(subsuperscript(superscript("x" "2") "i" "n"))"},
        {"an overscript without base", R"({"rule": "overscript", "children": [null, "→"]})",
         R"(overscript(_ "→"))"},
        {"a root with an index",
         R"({"rule": "presuperscript", "children": [{"nt": [{"rule": "sqrt", "children": ["√", "x"]}]}, "3"]})",
         R"(presuperscript(nt(sqrt("√" "x")) "3"))"},
        {"cases",
         R"({"rule": "left fence", "children": [{"rule": "vertical list", "children": ["a", "b", "c"]}, "{"]})",
         R"(left fence(vertical list("a" "b" "c") "{"))"},
        {"a table",
         R"({"rule": "table", "grid": [2, 2], "children": [{"cell": [0, 0, 0, 0], "content": "a"},
             {"cell": [0, 0, 1, 1], "content": "b"}, {"cell": [1, 1, 1, 1], "content": "d"}]})",
         R"(table{2x2}(cell[0 0 0 0]("a") cell[0 0 1 1]("b") cell[1 1 1 1]("d")))"},
        {"a columnar addition with a carry and a line",
         R"({"rule": "columnar addition", "grid": [3, 3], "children": [
             {"cell": [0, 0, 1, 1], "content": {"rule": "superscript", "children": [null, "1"]}},
             {"cell": [0, 0, 2, 2], "content": "5"}, {"cell": [1, 1, 0, 0], "content": "+"},
             {"cell": [1, 1, 2, 2], "content": {"rule": "horizontal pair", "children": ["7", "."]}},
             {"line": [0, 2, 0, 2], "content": "-"}, {"cell": [2, 2, 1, 2], "content": "12"}]})",
         R"(columnar addition{3x3}(cell[0 0 1 1](superscript(_ "1")) cell[0 0 2 2]("5") cell[1 1 0 0]("+") )"
         R"(cell[1 1 2 2](horizontal pair("7" ".")) line[0 2 0 2](t("-" sel=0 name="horizontal line")) )"
         R"(cell[2 2 1 2]("12")))"},
        {"a division with named delimiters",
         R"({"rule": "columnar division german", "grid": [1, 5], "children": [
             {"cell": [0, 0, 0, 0], "content": "6"}, {"cell": [0, 0, 1, 1], "content": ":"},
             {"cell": [0, 0, 2, 2], "content": "2"}, {"cell": [0, 0, 3, 3], "content": {"t": ["="], "name": "equal sign"}},
             {"cell": [0, 0, 4, 4], "content": "3"}, {"line": [1, 5, 4, 4], "content": "|"}]})",
         R"(columnar division german{1x5}(cell[0 0 0 0]("6") cell[0 0 1 1](t(":" sel=0 name="colon")) )"
         R"(cell[0 0 2 2]("2") cell[0 0 3 3](t("=" sel=0 name="equal sign")) cell[0 0 4 4]("3") )"
         R"(line[1 5 4 4](t("|" sel=0 name="vertical line"))))"},
        {"an overlap", R"({"rule": "overlap", "children": ["x", "/"]})",
         R"(overlap("x" t("/" sel=0 name="solidus")))"},
        {"rules the writers do not know pass as scripted",
         R"({"rule": "vertical list", "children": [{"rule": "vector", "children": ["a"]}, {"rule": "Fraction"}]})",
         R"(vertical list(vector("a") Fraction()))"},
        {"a rule with a child too many", R"({"rule": "sqrt", "children": ["√", "x", "y"]})",
         R"(sqrt("√" "x" "y"))"},
        {"a node of no parse-tree type", R"({"rule": "horizontal pair", "children": [{"foreign": true}, "x"]})",
         R"(horizontal pair(? "x"))"},
        {"selections without a candidate", R"({"nt": [{"t": ["a"], "sel": -1}, {"t": ["b"], "sel": 7}], "sel": -1})",
         R"(nt[-1](t("a" sel=-1 name="a") t("b" sel=7 name="b")))"},
        {"a choice without candidates", R"({"nt": [], "sel": -1})", "nt[-1]()"},
    };
    // The checks are EXPECTs, so one failing case is reported by its description and the rest
    // still run.
    for (const auto& c : cases) {
        EXPECT_EQ(recognizedTree(answerFile(c.tree)), c.text) << c.what;
        // Drops the recognizer together with its attached answer. Without this the next case would
        // attach a second answer to the same recognizer, and the first one attached would go on
        // being returned.
        endField();
    }
}

// These lengths are the largest accepted; the refusal test uses the same texts one byte longer.
TEST_F(MathAnswerTest, TextsAtTheirLimitsAreKept)
{
    const std::string label(255, 'l');
    const std::string rule(255, 'r');
    const std::string name(1023, 'n');
    // A raw string ends at the first parenthesis followed by a quote, so each piece stops just
    // after an opening JSON quote and the next begins with the closing one. The long text lands
    // between them.
    const std::string tree =
        R"({"rule": ")" + rule + R"(", "children": [{"t": [")" + label + R"("], "name": ")" + name + R"("}]})";
    // The symbol name differs from the label, so the terminal is written in the long form and both
    // texts are compared at full length.
    EXPECT_EQ(recognizedTree(answerFile(tree)), rule + "(t(\"" + label + "\" sel=0 name=\"" + name + "\"))");
}

// A columnar rule's children, to the limits of the writers' tables and one beyond.
std::string columnar(const std::string& children)
{
    // The stated grid stays 2 by 2 whatever the children are. The columnar limits are therefore
    // tested through the children's own numbers and counts, such as a line at column 64, and not
    // through the grid.
    return R"({"rule": "columnar subtraction", "grid": [2, 2], "children": [)" + children + "]}";
}
// Puts n cells at the same place, row 0 and column 1, so that only their number in the row can
// cross a limit and no column number does.
std::string cellsInARow(int n)
{
    std::string out;
    // The comma goes before each item but the first: two cells give "A,A", and n = 0 gives an
    // empty text.
    for (int c = 0; c < n; ++c)
        out += (c ? "," : "") + std::string(R"({"cell": [0, 0, 1, 1], "content": "1"})");
    return out;
}
// Same scheme as cellsInARow(), for lines. The first number of a line is 0 for the horizontal ones
// here and 1 for the vertical ones used further down.
std::string horizontalLines(int n)
{
    std::string out;
    for (int c = 0; c < n; ++c)
        out += (c ? "," : "") + std::string(R"({"line": [0, 1, 0, 0], "content": "-"})");
    return out;
}
// A chain of n carries stacked in pairs, shallow enough for any JSON limit.
std::string carryChain(int n)
{
    // The recursion ends only at one carry, so n must be at least 1: halving 0 gives 0 again and
    // would never stop.
    if (n == 1)
        return R"("1")";
    // The two halves add up to n, also when n is odd: 5 splits into 2 and 3. Depth grows with the
    // logarithm, so 65 carries nest only 7 pairs deep.
    return R"({"rule": "vertical pair", "children": [)" + carryChain(n / 2) + ", " + carryChain(n - n / 2) + "]}";
}
// One cell whose content is a "5" with the n carries as its overscript. The cell stays in row 0,
// so several such cells add their carries to the same row.
std::string cellWithCarries(int n)
{
    return R"({"cell": [0, 0, 0, 0], "content": {"rule": "overscript", "children": ["5", )" + carryChain(n) + "]}}";
}

// Refusal has to come from load() itself, with the invalid configuration error; nothing is
// attached or run here. Cases that concern a limit sit one step beyond it, and the accepted
// neighbours follow at the end.
TEST_F(MathAnswerTest, WhatTheApplicationCouldNotHoldIsRefusedAtLoad)
{
    // Some values are picked for their numeric type: 1e39 is above the largest float (about
    // 3.4e38), 2147483648 is one more than a signed 32-bit integer holds, and 4294967296 does not
    // fit in 32 bits at all. The case of two cells uses 40 + 25 = 65 carries, which shows that
    // carries are counted over the row and not per cell.
    const struct {
        const char* what;
        // The whole resource and not just the tree, because the last cases put the mistake into
        // the corrections or the answer object around the tree.
        std::string answer;
    } cases[] = {
        {"a label beyond 255 bytes", answerFile(R"({"t": [")" + std::string(256, 'l') + R"("]})")},
        {"a rule name beyond 255 bytes", answerFile(R"({"rule": ")" + std::string(256, 'r') + R"("})")},
        {"a symbol name beyond 1023 bytes", answerFile(R"({"t": ["x"], "name": ")" + std::string(1024, 'n') + R"("})")},
        {"a terminal without candidates", answerFile(R"({"t": []})")},
        {"scores that do not match the labels", answerFile(R"({"t": ["a", "b"], "scores": [0.5]})")},
        {"a score no float holds", answerFile(R"({"t": ["a"], "scores": [1e39]})")},
        {"a selection beyond 32 bits", answerFile(R"({"t": ["a"], "sel": 2147483648})")},
        {"an unknown member", answerFile(R"({"t": ["a"], "label": "b"})")},
        {"two kinds of node", answerFile(R"({"t": ["a"], "rule": "identity"})")},
        {"a node of no kind", answerFile(R"({"sel": 0})")},
        {"a number for a node", answerFile("7")},
        {"an absent candidate", answerFile(R"({"nt": [null]})")},
        {"a cell without content", answerFile(R"({"cell": [0, 0, 0, 0]})")},
        {"a cell with absent content", answerFile(R"({"cell": [0, 0, 0, 0], "content": null})")},
        {"a cell of three numbers", answerFile(R"({"cell": [0, 0, 0], "content": "a"})")},
        {"a cell before the first row", answerFile(R"({"cell": [-1, 0, 0, 0], "content": "a"})")},
        {"a cell far beyond any grid", answerFile(R"({"cell": [0, 0, 0, 1024], "content": "a"})")},
        {"a line far below any grid", answerFile(R"({"line": [0, 1024, 0, 0], "content": "-"})")},
        {"a grid too large to walk", answerFile(R"({"rule": "table", "grid": [1025, 1]})")},
        {"a grid of one number", answerFile(R"({"rule": "table", "grid": [1]})")},
        {"a foreign node that is not", answerFile(R"({"foreign": false})")},
        {"a range of two numbers", answerFile(R"({"t": ["a"], "ranges": [[0, 1]]})")},
        {"a range of a stroke beyond 32 bits", answerFile(R"({"t": ["a"], "ranges": [[4294967296, 0, 1]]})")},
        {"columnar: a column beyond 63", answerFile(columnar(R"({"cell": [0, 0, 64, 64], "content": "1"})"))},
        {"columnar: a grid of 65 columns", answerFile(R"({"rule": "columnar addition", "grid": [1, 65]})")},
        {"columnar: a vertical line beyond the last column",
         answerFile(columnar(R"({"line": [1, 65, 0, 0], "content": "|"})"))},
        {"columnar: 33 horizontal lines", answerFile(columnar(horizontalLines(33)))},
        {"columnar: 65 cells in a row", answerFile(columnar(cellsInARow(65)))},
        {"columnar: 65 carries in a row", answerFile(columnar(cellWithCarries(65)))},
        {"columnar: 65 carries of two cells",
         answerFile(columnar(cellWithCarries(40) + "," + cellWithCarries(25)))},
        {"corrections that are no list", answerFile(R"("x")", "{}")},
        {"a correction with an unknown member", answerFile(R"("x")", R"([{"scratched": []}])")},
        {"an answer with an unknown member",
         R"({"qzres": 1, "type": "math", "answer": {"kind": "math", "tree": null, "tres": 1}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(c.answer), nullptr) << c.what;
        // Read straight after the load, before another engine call can replace the code.
        EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION) << c.what;
    }
    // The same builders at the last accepted value: 32 lines against 33, 64 cells or carries
    // against 65, a vertical line at 64 against 65. If these failed too, the refusals above would
    // prove nothing about the limits.
    const std::string withinLimits[] = {horizontalLines(32), cellsInARow(64), cellWithCarries(64),
                                        R"({"line": [1, 64, 63, 63], "content": "|"})"};
    for (const std::string& children : withinLimits) {
        qzObject loaded = load(answerFile(columnar(children)));
        // Some of these texts hold dozens of cells, so the failure message shows only the first 80
        // characters. That is enough to tell the builders apart.
        EXPECT_NE(loaded, nullptr) << children.substr(0, 80);
        // EXPECT_NE carries on after a failure, so a null handle can get here and must not be
        // released.
        if (loaded)
            release(loaded);
    }
}

// A range is stroke, first point, last point, and a last point of -1 means the end of that input.
// The test follows such ranges through terminals, a choice and the corrections.
TEST_F(MathAnswerTest, RangesAreResolvedAgainstTheFieldsInput)
{
    // Strokes and characters share one numbering in the order they are added: this stroke of three
    // points is 0, the character is 1, and the stroke of five points is 2. Changing the order
    // changes the expected texts.
    addStroke({0, 0, 1, 1, 2, 2});
    addCharacter({{"a", 1.0f}});
    addStroke({0, 0, 1, 1, 2, 2, 3, 3, 4, 4});
    // The second terminal repeats the range of stroke 0 and names inputs 9 and -1, which do not
    // exist. The repeat must vanish from the union, and the unknown inputs must stay in it with
    // their open end given as 0.
    const std::string tree = R"({"nt": [{"rule": "horizontal pair", "children": [
        {"t": ["a"], "ranges": [[0, 0, -1], [1, 0, -1]]},
        {"nt": [{"t": ["b"], "ranges": [[2, 1.5, 3], [0, 0, -1], [9, 0, -1], [-1, 0, -1]]}], "ranges": [[2, 0, 0.5]]}]}]})";
    // Three corrections: one with both lists, one with neither, and one with only an erased range.
    // The last names an unknown stroke 7 and ends before it starts, and is expected back
    // unchanged.
    const std::string scratchOuts =
        R"([{"scratch": [[2, 0, -1]], "erased": [[0, 0, -1], [1, 0, -1]]}, {}, {"erased": [[7, 2, 1]]}])";
    // ASSERT, because run() uses the recognizer that addResource() creates, and the reads below
    // need a finished run.
    ASSERT_TRUE(addResource(answerFile(tree, scratchOuts)));
    ASSERT_TRUE(run());

    qzObject root = documents->parseTree(engine, doc);
    // Stroke 0 has points 0 to 2, so its -1 becomes 2; the character's becomes 0. The range
    // scripted on the inner choice, 2:0-0.5, is absent because the root gathers from terminals
    // only.
    EXPECT_EQ(rangesText(root), "0:0-2 1:0-0 2:1.5-3 9:0-0 -1:0-0")
        << "the union of the terminals' ranges below, each once; ranges the input lacks pass through";
    qzObject pair = choices->candidateAt(engine, root, 0);
    qzObject inner = rules->childAt(engine, pair, 1);
    EXPECT_EQ(rangesText(inner), "2:0-0.5") << "scripted ranges of a choice replace the union";
    // Each of these came from a fetching call that hands over a reference, so each is released
    // once.
    for (qzObject o : {inner, pair, root})
        release(o);

    // ASSERT, since the loop below fetches exactly three corrections and indexes the expectations
    // with the same number.
    ASSERT_EQ(documents->correctionCount(engine, doc), 3);
    // Scratch ranges first, erased ranges second. Stroke 2 has five points, so its open end
    // becomes 4.
    const std::pair<std::string, std::string> expected[] = {{"2:0-4", "0:0-2 1:0-0"}, {"", ""}, {"", "7:2-1"}};
    for (int32_t i = 0; i < 3; ++i) {
        qzObject correction = documents->correctionAt(engine, doc, i);
        EXPECT_EQ(api.GetType(engine, correction), QZ_T_MATH_CORRECTION);
        std::string scratch, erased;
        // Pass 0 reads the scratch ranges and pass 1 the erased ones, so both lists go through the
        // same formatting.
        for (int pass = 0; pass < 2; ++pass) {
            const int32_t n = pass == 0 ? corrections->scratchRangeCount(engine, correction)
                                        : corrections->erasedRangeCount(engine, correction);
            for (int32_t j = 0; j < n; ++j) {
                qzInkRangeF range{};
                EXPECT_EQ(pass == 0 ? corrections->scratchRangeAt(engine, correction, j, &range)
                                    : corrections->erasedRangeAt(engine, correction, j, &range),
                          1);
                char item[48];
                // %g drops trailing zeros, so a last point of 2.0 is written as 2 and a fractional
                // one such as 1.5 stays readable.
                std::snprintf(item, sizeof item, "%s%d:%g-%g", j ? " " : "", range.stroke, range.firstPoint,
                              range.lastPoint);
                (pass == 0 ? scratch : erased) += item;
            }
        }
        EXPECT_EQ(scratch, expected[i].first) << i;
        EXPECT_EQ(erased, expected[i].second) << i;
        release(correction);
    }
    // The count itself is the first index out of range.
    EXPECT_EQ(documents->correctionAt(engine, doc, 3), nullptr);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
}

// A null tree is a valid answer: the run succeeds and the document reports no result, yet the
// corrections stay available.
TEST_F(MathAnswerTest, NoTreeStillGivesItsCorrections)
{
    ASSERT_TRUE(addResource(answerFile("null", R"([{"scratch": [[0, 0, 1]]}])")));
    addStroke({0, 0, 1, 1});
    ASSERT_TRUE(run());
    EXPECT_EQ(documents->hasResult(engine, doc), 0);
    // treeText() also checks that fetching the missing tree leaves no error, so absence and
    // failure stay distinct.
    EXPECT_EQ(treeText(), "");
    EXPECT_EQ(documents->correctionCount(engine, doc), 1);
}

// Four attachments: a math resource without an answer, a text resource with one, a second answer,
// and a grammar. The first must be passed over rather than end the search, and the later answer
// must not replace the one found.
TEST_F(MathAnswerTest, TheFirstMathAnswerInAttachOrderIsTheOneReturned)
{
    ASSERT_TRUE(addResource(R"({"qzres": 1, "type": "math", "name": "plain"})"));
    ASSERT_TRUE(addResource(R"({"qzres": 1, "type": "text", "answer": {"kind": "math", "tree": "t"}})"));
    ASSERT_TRUE(addResource(answerFile(R"("second")")));
    // An object created directly, not loaded from a resource, can be attached to the same
    // recognizer. The recognizer already exists here because addResource() created it.
    qzObject grammar = api.CreateObject(engine, QZ_T_MATH_GRAMMAR);
    EXPECT_EQ(attachments->attach(engine, rec, grammar), 1);
    release(grammar);
    addStroke({0, 0, 1, 0});
    ASSERT_TRUE(run());
    EXPECT_EQ(treeText(), R"("t")") << "any resource type carries a math answer";
}

// Text calls take a buffer with its size, and set the length to the bytes of the text. The test
// covers measuring, an exact fit, a buffer that is too small, and then calls with wrong indexes or
// objects.
TEST_F(MathAnswerTest, LabelsAndNamesFollowTheOutputProtocol)
{
    ASSERT_TRUE(addResource(answerFile(R"({"rule": "identity", "children": [{"t": ["αx", "b"]}]})")));
    // run() passes the document as it is and does not create it, so a test without ink has to
    // create it first.
    document();
    ASSERT_TRUE(run());
    qzObject rule = documents->parseTree(engine, doc);
    qzObject terminal = rules->childAt(engine, rule, 0);

    const qzCharsetName utf32Name{"UTF-32"};
    qzObject utf32 = api.CreateObjectEx(engine, QZ_T_CHARSET, &utf32Name, sizeof utf32Name);
    // No memory and a size of 0 turn the call into a question about the length, and that counts as
    // success.
    qzTextBuffer measure{nullptr, 0};
    ASSERT_EQ(terminals->candidateLabel(engine, terminal, 0, utf32, &measure), 1);
    // Three units of four bytes: the mark, α and x.
    EXPECT_EQ(measure.length, 12u) << "the byte-order mark, then one unit per code point";
    // The fourth unit holds a marker value and lies outside the 12 bytes offered, so a write past
    // the end would show.
    char32_t units[4] = {0, 0, 0, 0x7777};
    qzTextBuffer fill{reinterpret_cast<char*>(units), 12};
    ASSERT_EQ(terminals->candidateLabel(engine, terminal, 0, utf32, &fill), 1);
    EXPECT_EQ(units[0], U'\xFEFF');
    EXPECT_EQ(units[1], U'α');
    EXPECT_EQ(units[2], U'x');
    EXPECT_EQ(units[3], U'\x7777') << "nothing written past the text";

    char small[4] = {'#', '#', '#', '#'};
    // The label takes 3 bytes in UTF-8, two for α and one for x, so 2 bytes cannot hold it. The
    // array is larger than the size passed, which lets the test see that no byte was touched, not
    // even a partial text.
    qzTextBuffer tooSmall{small, 2};
    EXPECT_EQ(terminals->candidateLabel(engine, terminal, 0, nullptr, &tooSmall), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(tooSmall.length, 3u) << "the length needed";
    EXPECT_EQ(std::string(small, 4), "####");
    // A missing buffer structure is an error, unlike a structure without memory, which only
    // measures.
    EXPECT_EQ(terminals->symbolName(engine, terminal, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    char name[64];
    qzTextBuffer nameBuffer{name, sizeof name};
    EXPECT_EQ(rules->name(engine, rule, utf32, &nameBuffer), 1);
    // "identity" has 8 letters; with the byte-order mark that makes 9 units of 4 bytes, 36 in all,
    // which fits the 64 offered.
    EXPECT_EQ(nameBuffer.length, 4u * 9) << "a rule name in the charset asked for";
    release(utf32);

    const struct {
        const char* what;
        // The calls signal failure with different values (0, -1, -1.0f or null), so each lambda
        // compares with its own. They capture by reference, so the terminal and rule must stay
        // unreleased until the loop is done.
        std::function<bool()> failed;
        qzErrorCode error;
    } cases[] = {
        {"label of no candidate", [&] { return terminals->candidateLabel(engine, terminal, 2, nullptr, &measure) == 0; },
         QZ_E_INDEX_OUT_OF_BOUNDS},
        {"label of a negative candidate",
         [&] { return terminals->candidateLabel(engine, terminal, -1, nullptr, &measure) == 0; },
         QZ_E_INDEX_OUT_OF_BOUNDS},
        {"score of no candidate", [&] { return terminals->candidateScore(engine, terminal, 2) == -1.0f; },
         QZ_E_INDEX_OUT_OF_BOUNDS},
        {"range of a terminal without ranges",
         [&] {
             // The terminal was scripted without ranges and there is no ink, so even index 0 is
             // out of range.
             qzInkRangeF range;
             return terminals->inkRangeAt(engine, terminal, 0, &range) == 0;
         },
         QZ_E_INDEX_OUT_OF_BOUNDS},
        {"child beyond the rule's", [&] { return rules->childAt(engine, rule, 1) == nullptr; },
         QZ_E_INDEX_OUT_OF_BOUNDS},
        {"a grid of a rule without one",
         [&] {
             // The identity rule was scripted without a grid, so the grid table refuses it as an
             // object of the wrong kind.
             int32_t grid[2];
             return table<qzMathGridTable>(QZ_IF_MATH_GRID).grid(engine, rule, grid) == 0;
         },
         QZ_E_INVALID_OBJECT},
        {"a rule's name of a terminal", [&] { return rules->name(engine, terminal, nullptr, &measure) == 0; },
         QZ_E_INVALID_OBJECT},
        {"candidates of a terminal", [&] { return choices->candidateCount(engine, terminal) == -1; },
         QZ_E_INVALID_OBJECT},
        {"a charset that is none",
         [&] { return terminals->candidateLabel(engine, terminal, 0, rule, &measure) == 0; }, QZ_E_INVALID_OBJECT},
    };
    for (const auto& c : cases) {
        // Several cases in a row expect the same code. Clearing it first makes sure that the code
        // was set by this call and not left from the one before.
        api.SetError(engine, 0);
        EXPECT_TRUE(c.failed()) << c.what;
        EXPECT_EQ(error(), c.error) << c.what;
    }
    release(terminal);
    release(rule);
}

TEST_F(MathAnswerTest, RecordsOfGridsCellsAndLines)
{
    // The raw string needs the json delimiter because the content is a closing parenthesis
    // followed by a quote, which would end a plain raw string in the middle of the tree.
    ASSERT_TRUE(addResource(answerFile(R"json({"rule": "columnar division english", "grid": [2, 3], "children": [
        {"cell": [0, 1, 2, 2], "content": ")", "ranges": [[0, 0, 1]]}, {"line": [0, 1, 0, 2], "content": "-"}]})json")));
    document();
    ASSERT_TRUE(run());
    qzObject rule = documents->parseTree(engine, doc);
    qzObject cell = rules->childAt(engine, rule, 0);
    qzObject line = rules->childAt(engine, rule, 1);
    const auto& cells = table<qzMathCellTable>(QZ_IF_MATH_CELL);
    const auto& lines = table<qzMathLineTable>(QZ_IF_MATH_LINE);
    const auto& grids = table<qzMathGridTable>(QZ_IF_MATH_GRID);
    // Shared by the reads below; cells and lines fill four numbers, the grid only the first two,
    // which is why only two are compared there.
    int32_t record[4] = {};
    EXPECT_EQ(cells.cell(engine, cell, record), 1);
    EXPECT_EQ(std::vector<int32_t>(record, record + 4), (std::vector<int32_t>{0, 1, 2, 2}));
    EXPECT_EQ(lines.line(engine, line, record), 1);
    EXPECT_EQ(std::vector<int32_t>(record, record + 4), (std::vector<int32_t>{0, 1, 0, 2}));
    EXPECT_EQ(grids.grid(engine, rule, record), 1);
    EXPECT_EQ(std::vector<int32_t>(record, record + 2), (std::vector<int32_t>{2, 3}));
    // A cell also answers the non-terminal table: its content is its single candidate, and that
    // candidate is selected.
    EXPECT_EQ(choices->candidateCount(engine, cell), 1);
    EXPECT_EQ(choices->selectedCandidate(engine, cell), 0);
    // The range is scripted on the cell itself, and the document has no stroke 0, so it comes back
    // as written.
    EXPECT_EQ(rangesText(cell), "0:0-1");

    // Cells and lines hold records of the same size, so the refusal must rest on the node's type.
    EXPECT_EQ(cells.cell(engine, line, record), 0) << "a line is no cell";
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(lines.line(engine, cell, record), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    // The object and index are valid in these last calls, so the missing output is the only thing
    // left to refuse.
    EXPECT_EQ(cells.cell(engine, cell, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(grids.grid(engine, rule, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(choices->inkRangeAt(engine, cell, 0, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    for (qzObject o : {line, cell, rule})
        release(o);
}

// Here the tree comes from the document's own input: the added character has to reappear as a
// choice with one terminal.
TEST_F(MathAnswerTest, TheSampleResourceRecognizesByDefault)
{
    // Four parent_path() calls drop the library's file name and then three directories. The
    // resources folder is looked up from there, so a change in the build layout needs a change
    // here.
    std::ifstream in(std::filesystem::path(qztest::engineLibraryPath()).parent_path().parent_path().parent_path()
                         .parent_path() / "resources/math.res");
    ASSERT_TRUE(in) << "the build installs the sample";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Added before recognizedTree(), which loads, runs and reads in one go and leaves no later
    // moment to add input.
    addCharacter({{"x", 0.5f}});
    EXPECT_EQ(recognizedTree(sample), R"(nt("x"))");
}

} // namespace
