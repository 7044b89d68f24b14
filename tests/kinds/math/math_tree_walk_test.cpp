// The math result tree's items, written through a recording sink from math
// results that the recognizer made from scripted parse trees of the
// substitute engine, loaded as the program loads it.
#include "kinds/math/math_tree_walk.h"

#include "kinds/math/math_recognizer.h"
#include "kinds/math/math_result.h"
#include "recognition/engine_support.h"

#include "document/script.h"
#include "document/utf8_text.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace quillane;

namespace {

// The items as indented lines "text [image]".
class RecordingSink : public MathTreeSink {
public:
    Item append(Item parent, const std::wstring& text, const std::string& image) override
    {
        // Each node is allocated on its own because its address is handed out as the item; it has
        // to stay valid while the vector grows.
        nodes_.push_back(std::make_unique<Node>(Node{static_cast<Node*>(parent), text, image, {}}));
        Node* node = nodes_.back().get();
        (parent == nullptr ? roots_ : static_cast<Node*>(parent)->children).push_back(node);
        return node;
    }
    // Expanding is recorded apart from the items and does not show in the dump.
    void expand(Item item) override { expanded.push_back(static_cast<Node*>(item)->text); }

    std::string dump() const
    {
        std::string text;
        // Roots and children come out in the order they were appended, so the dump also checks the
        // order of the walk.
        for (const Node* node : roots_)
            dump(*node, 0, text);
        return text;
    }
    std::vector<std::wstring> expanded;

private:
    struct Node {
        Node* parent;
        std::wstring text;
        std::string image;
        std::vector<Node*> children;
    };
    static void dump(const Node& node, int depth, std::string& text)
    {
        // Two blanks for each level: an item at depth 4, such as "Numerator" under a fraction, is
        // indented by 8.
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + narrowToUtf8(node.text) + " [" + node.image +
                "]\n";
        for (const Node* child : node.children)
            dump(*child, depth + 1, text);
    }
    // This list owns the nodes; the roots, the children and the items given to the walk are plain
    // pointers into it, valid as long as the sink.
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<Node*> roots_;
};

class MathTree : public ::testing::Test {
protected:
    // The tree of the result of a field whose resource answers the scripted
    // tree (JSON) with the corrections (JSON list).
    std::string treeOf(const std::string& tree, const std::string& corrections = "[]",
                       MathTreeOptions options = {}, const std::wstring& ink = L"AddStroke 0 0 1 0 2 0\n")
    {
        // Both arguments are pasted in as raw JSON, so a plain label needs its own quotes and
        // "null" means no tree.
        temp.write("answer.res", R"({"qzres": 1, "type": "math", "answer": {"kind": "math", "tree": )" + tree +
                                     R"(, "corrections": )" + corrections + "}}");
        // The new recognizer replaces that of an earlier call in the same test.
        recognizer = std::make_unique<MathRecognizer>(context);
        const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
        context.runScript(recognizer.get(), prologue, Script::parse(L"AddResource answer.res\n" + ink),
                          [](RecognitionResult*) {});
        // An EXPECT, since the ASSERT macros can only be used in functions that return void.
        EXPECT_EQ(context.resultCount(), 1u);
        RecordingSink sink;
        // A null parent makes the walk's first items roots of the sink. An exception from the walk
        // passes through to the caller, which is what failureOf() waits for.
        writeMathResultTree(sink, nullptr, dynamic_cast<const MathRecognitionResult&>(*context.result(0)), options);
        return sink.dump();
    }
    // The text of the exception that ended the walk.
    std::string failureOf(const std::string& tree)
    {
        try {
            treeOf(tree);
        } catch (const QuillaneException& e) {
            return e.what();
        }
        // A walk that ends normally gives this text, so a test that expects a failure shows
        // plainly that there was none.
        return "no failure";
    }
    // Releases the recognizer and then the results while the context and its engine are still
    // there. A test may also call it between cases: with nothing left to release, a second call
    // does no harm.
    void TearDown() override
    {
        recognizer.reset();
        RecognitionContext dropped;
        context.swapResults(dropped);
    }

    // The declaration order matters: the context is destroyed before the folder and the engine
    // configuration it was used with.
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder temp;
    RecognitionContext context;
    std::unique_ptr<MathRecognizer> recognizer;
};

} // namespace

TEST_F(MathTree, AFractionShowsItsRolesCandidatesScoresLabelsAndInk)
{
    EXPECT_EQ(treeOf(R"({"nt": [{"rule": "fraction", "children": [
                          {"t": ["-"], "ranges": [[0, 0, -1]]},
                          {"t": ["1", "l"], "sel": 1, "scores": [0.5, 0.25], "ranges": [[0, 0.5, 1.25]]},
                          {"t": ["\u03b1"], "scores": [1]}]}]})"),
              "Candidates [Candidates]\n"
              "  MathDocument [ItemInfo]\n"
              "    Label: \"\\dfrac {l} {\\alpha }\" [ItemInfo]\n"
              "    Input range: 0:0 - 0:2, 0:0.50 - 0:1.25 [ItemInfo]\n"
              "    Selected candidate index: 0 [ItemInfo]\n"
              "    Candidates [Candidates]\n"
              "      Fraction [ItemInfo]\n"
              "        Numerator [Numerator]\n"
              "          Input range: 0:0.50 - 0:1.25 [ItemInfo]\n"
              "          Selected candidate index: 1 [ItemInfo]\n"
              "          Candidates [Candidates]\n"
              "            \"1\"    (nrs: 0.50) [Candidate]\n"
              "              Label: \"1\" (U+0031) [ItemInfo]\n"
              "              Normalized recognition score: 0.5000 [ItemInfo]\n"
              "            * \"l\"    (nrs: 0.25) [Candidate]\n"
              "              Label: \"l\" (U+006C) [ItemInfo]\n"
              "              Normalized recognition score: 0.2500 [ItemInfo]\n"
              "        Fraction Bar [FractionBar]\n"
              "          Input range: 0:0 - 0:2 [ItemInfo]\n"
              "          Selected candidate index: 0 [ItemInfo]\n"
              "          Candidates [Candidates]\n"
              "            * \"-\"    (nrs: 0.90) [Candidate]\n"
              "              Label: \"-\" (U+002D) [ItemInfo]\n"
              "              Normalized recognition score: 0.9000 [ItemInfo]\n"
              "        Denominator [Denominator]\n"
              "          Input range: [ItemInfo]\n"
              "          Selected candidate index: 0 [ItemInfo]\n"
              "          Candidates [Candidates]\n"
              "            * \"\xCE\xB1\"    (nrs: 1.00) [Candidate]\n"
              "              Label: \"\xCE\xB1\" (U+03B1) [ItemInfo]\n"
              "              Normalized recognition score: 1.0000 [ItemInfo]\n");
}

// The items under "MathDocument", one level less indented.
std::string underDocument(const std::string& dump)
{
    // The document item has to be there even when nothing is under it, so an empty return means a
    // document without items, not a missing tree.
    const std::string head = "Candidates [Candidates]\n  MathDocument [ItemInfo]\n";
    // Any other start gives the whole dump back behind a prefix, so that the failed comparison
    // shows what came instead.
    if (dump.rfind(head, 0) != 0)
        return "no document: " + dump;
    std::string items;
    std::size_t at = head.size();
    while (at < dump.size()) {
        const std::size_t end = dump.find('\n', at);
        // Items below the document start at depth 2, so four blanks are cut from each line: "
        // Identity" becomes "Identity".
        items += dump.substr(at + 4, end - at - 4) + "\n";
        at = end + 1;
    }
    return items;
}

TEST_F(MathTree, RolesOfEachRuleAndTheSettingsThatHideItems)
{
    // Without the index and score items; the mark and the score in the
    // candidate's text stay.
    const MathTreeOptions none{false, false};
    // A tree in JSON and the items expected below the document.
    struct Case {
        const char* tree;
        const char* items;
    };
    // These rules are the root themselves, not a candidate of a choice, so their item follows the
    // document directly, with no label or range in between. A selection of -1 leaves every
    // candidate without the "*" mark, and a label of two characters such as "ab" gets no code
    // point.
    const Case cases[] = {
        // "identity" has no role item.
        {R"({"rule": "identity", "children": ["x"]})",
         "Identity [ItemInfo]\n"
         "  Input range: [ItemInfo]\n"
         "  Candidates [Candidates]\n"
         "    * \"x\"    (nrs: 0.90) [Candidate]\n"
         "      Label: \"x\" (U+0078) [ItemInfo]\n"},
        // A left fence shows its second child first.
        {R"({"rule": "left fence", "children": [{"t": ["ab"], "sel": -1}, "("]})",
         "LeftFence [ItemInfo]\n"
         "  Left [Left]\n"
         "    Input range: [ItemInfo]\n"
         "    Candidates [Candidates]\n"
         "      * \"(\"    (nrs: 0.90) [Candidate]\n"
         "        Label: \"(\" (U+0028) [ItemInfo]\n"
         "  Right [Right]\n"
         "    Input range: [ItemInfo]\n"
         "    Candidates [Candidates]\n"
         "      \"ab\"    (nrs: 0.90) [Candidate]\n"
         "        Label: \"ab\" [ItemInfo]\n"},
        // An absent base is a role item with nothing under it; the base of
        // an underoverscript has its own image.
        {R"({"rule": "underoverscript", "children": [null, "a", "b"]})",
         "Underoverscript [ItemInfo]\n"
         "  Base [BaseUnderOver]\n"
         "  Bottom [Bottom]\n"
         "    Input range: [ItemInfo]\n"
         "    Candidates [Candidates]\n"
         "      * \"a\"    (nrs: 0.90) [Candidate]\n"
         "        Label: \"a\" (U+0061) [ItemInfo]\n"
         "  Top [Top]\n"
         "    Input range: [ItemInfo]\n"
         "    Candidates [Candidates]\n"
         "      * \"b\"    (nrs: 0.90) [Candidate]\n"
         "        Label: \"b\" (U+0062) [ItemInfo]\n"},
        // A name not in the table, or in another case, and a node of no
        // parse-tree type add nothing.
        {R"({"rule": "Fraction", "children": ["1", "-", "2"]})", ""},
        {R"({"rule": "vector2", "children": []})", ""},
        {R"({"foreign": true})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        // The list of corrections is empty, so no items for them follow the candidates.
        EXPECT_EQ(underDocument(treeOf(c.tree, "[]", none)), c.items);
        // Lets go of this case's recognizer and results before the next case makes its own.
        TearDown();
    }
}

TEST_F(MathTree, ColumnarLayoutsShowTheirGridCellsAndBordersInColumnarLaTeX)
{
    // A cell's four numbers are its first and last row and its first and last column; a line's are
    // type, position, start and stop. Type 0 shows as horizontal, type 2 gets no type item. The
    // two range items are no repetition: the first belongs to the cell or border, the second to
    // its content, which has no ranges here. Only the content's label carries a code point.
    EXPECT_EQ(underDocument(treeOf(R"({"rule": "columnar addition", "grid": [2, 1], "children": [
                  {"cell": [0, 0, 0, 0], "content": "1", "ranges": [[0, 0, 1]]},
                  {"line": [0, 1, 0, 0], "content": "-"},
                  {"line": [2, 1, 0, 0], "content": "-"}]})",
                                   "[]", {false, false})),
              "Columnar Addition [ItemInfo]\n"
              "  rowCount: 2 [ItemInfo]\n"
              "  columnCount: 1 [ItemInfo]\n"
              "  Cell [ItemInfo]\n"
              "    rowStart: 0 [ItemInfo]\n"
              "    rowStop: 0 [ItemInfo]\n"
              "    columnStart: 0 [ItemInfo]\n"
              "    columnStop: 0 [ItemInfo]\n"
              "    Label: \"1\" [ItemInfo]\n"
              "    Input range: 0:0 - 0:1 [ItemInfo]\n"
              "    Input range: [ItemInfo]\n"
              "    Candidates [Candidates]\n"
              "      * \"1\"    (nrs: 0.90) [Candidate]\n"
              "        Label: \"1\" (U+0031) [ItemInfo]\n"
              "  Border [ItemInfo]\n"
              "    type: horizontal [ItemInfo]\n"
              "    position: 1 [ItemInfo]\n"
              "    start: 0 [ItemInfo]\n"
              "    stop: 0 [ItemInfo]\n"
              "    Label: \"-\" [ItemInfo]\n"
              "    Input range: [ItemInfo]\n"
              "    Input range: [ItemInfo]\n"
              "    Candidates [Candidates]\n"
              "      * \"-\"    (nrs: 0.90) [Candidate]\n"
              "        Label: \"-\" (U+002D) [ItemInfo]\n"
              // A border of another type shows no type item.
              "  Border [ItemInfo]\n"
              "    position: 1 [ItemInfo]\n"
              "    start: 0 [ItemInfo]\n"
              "    stop: 0 [ItemInfo]\n"
              "    Label: \"-\" [ItemInfo]\n"
              "    Input range: [ItemInfo]\n"
              "    Input range: [ItemInfo]\n"
              "    Candidates [Candidates]\n"
              "      * \"-\"    (nrs: 0.90) [Candidate]\n"
              "        Label: \"-\" (U+002D) [ItemInfo]\n");
}

TEST_F(MathTree, ScratchOutsComeAfterTheCandidatesWithTheInkTheyErased)
{
    // The first correction covers the whole stroke, points 0 to 2, and erased a range of unit 1.
    // The field has only unit 0, yet the range is shown as the engine gives it. The second
    // correction has no erased ink and so no "Erased" item, but keeps its empty range.
    const std::string tree = treeOf(R"("x")", R"([{"scratch": [[0, 0, -1]], "erased": [[1, 0, 2]]}, {"scratch": []}])");
    EXPECT_NE(tree.find("Corrections [ItemInfo]\n"
                        "  Scratch out [ScratchOut]\n"
                        "    Input range: 0:0 - 0:2 [ItemInfo]\n"
                        "    Erased [Erased]\n"
                        "      Input range: 1:0 - 1:2 [ItemInfo]\n"
                        "  Scratch out [ScratchOut]\n"
                        "    Input range: [ItemInfo]\n"),
              std::string::npos)
        << tree;
    // Searching backwards from position 0 only finds a match at the very start, so the candidates
    // come first.
    EXPECT_EQ(tree.rfind("Candidates [Candidates]\n", 0), 0u);
}

TEST_F(MathTree, AResultWithoutTreeHasNoItems)
{
    // Without a tree even the outer "Candidates" item is missing, unlike a tree whose root adds
    // nothing under its document.
    EXPECT_EQ(treeOf("null"), "");
    EXPECT_EQ(mathSummaryText(L""), L"  <No recognition result>");
    EXPECT_EQ(mathSummaryText(L"x^{2}"), L"\"x^{2}\"");
}

TEST_F(MathTree, FailedEngineAnswersEndTheWalkWithTheirPrefix)
{
    // Trees the substitute accepts but the tree's rules refuse; the engine
    // itself reports no error for them.
    EXPECT_EQ(failureOf(R"({"rule": "fraction", "children": ["1", "2"]})"), "incorrect child count: NO_ERROR");
    EXPECT_EQ(failureOf(R"({"rule": "columnar addition", "grid": [1, 1], "children": []})"),
              "incorrect child count: NO_ERROR");
}

TEST(MathTreeTexts, SingleCodePoints)
{
    // The bytes of a label, whether they hold exactly one character, and which; the code point is
    // compared only when they do.
    struct Case {
        std::string bytes;
        bool single;
        char32_t codePoint;
    };
    // The replacement character written out as valid UTF-8 is a character like others and must not
    // be taken for a failed decoding. The refused bytes are a continuation byte alone, a lead byte
    // without its continuation, and an encoded surrogate.
    const Case cases[] = {
        {"A", true, U'A'},
        {"\xCE\xB1", true, U'\u03b1'},
        {"\xF0\x9D\x94\xBB", true, U'\U0001D53B'},
        {"\xEF\xBF\xBD", true, U'\uFFFD'},
        {"ab", false, 0},
        {"", false, 0},
        // Not UTF-8: no suffix rather than an end of the walk.
        {"\x80", false, 0},
        {"\xCE", false, 0},
        {"\xED\xA0\x80", false, 0},
    };
    for (const Case& c : cases) {
        char32_t codePoint = 0;
        EXPECT_EQ(decodeSingleCodePoint(c.bytes, codePoint), c.single) << c.bytes;
        if (c.single)
            EXPECT_EQ(codePoint, c.codePoint);
    }
    EXPECT_EQ(mathLabelText("\xCE\xB1"), L"\"\u03b1\" (U+03B1)");
    // The bad byte is shown as one replacement character but gets no code point: the suffix
    // depends on the label's bytes, not on the text shown.
    EXPECT_EQ(mathLabelText("\x80"), L"\"\uFFFD\"");
    // The flag puts the "*" mark in front. Scores are rounded to two decimals, 0.123 to 0.12, and
    // are not held to a maximum of 1.
    EXPECT_EQ(mathCandidateText(L"x", 0.123f, true), L"* \"x\"    (nrs: 0.12)");
    EXPECT_EQ(mathCandidateText(L"x", 12.5f, false), L"\"x\"    (nrs: 12.50)");
}
