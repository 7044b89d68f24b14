// The math kind through the loaded engine. MathTest runs a field with the
// calls the application's math recognizer makes (document, recognizer,
// resources, run, parse tree) and writes a parse tree as a short text by
// walking it the way the application's writers do: the node's type first,
// then the selected candidate of a non-terminal, a rule's children in order,
// every fetched object released once.
//
//   terminal            "x"   (one candidate, selected, named after itself)
//                       t("x"|"×" sel=1 name="times")  otherwise
//   non-terminal        nt(c0 c1)  or nt[sel](...) when sel is not 0
//   rule                fraction("-" "1" "2"), an absent child written _
//   rule with a grid    table{2x2}(...)
//   cell, line          cell[0 0 1 1](content), line[0 2 0 2](content)
//   other node          ?
#pragma once

#include "engine/engine_fixture.h"
#include "engine/include/qz_engine_math.h"

#include <string>
#include <string_view>
#include <vector>

namespace qztest {

// Compares the code with the entries of the engine's error list in turn and returns the name of
// the first match. A code that is not in the list gives the fallback text.
inline std::string errorName(qzErrorCode code)
{
// The list macro applies this to its entries, so a new entry gets its name here without another
// edit. The macro is undefined after use to stay out of the files that include this header.
#define QZ_MATH_TEST_ERROR_NAME(name, value) \
    if (code == static_cast<qzErrorCode>(value)) \
        return #name;
    QZ_ENGINE_ERRORS(QZ_MATH_TEST_ERROR_NAME)
#undef QZ_MATH_TEST_ERROR_NAME
    return "<<UNKNOWN>>";
}

// Owns at most one document and one recognizer, made on first use and released by endField(). The
// table pointers belong to the engine and are never released.
class MathTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Must come first: the table lookups below need the engine that the base class sets up.
        EngineTest::SetUp();
        documents = &table<qzMathDocumentTable>(QZ_IF_MATH_DOCUMENT);
        runs = &table<qzMathRecognitionTable>(QZ_IF_MATH_RECOGNITION);
        terminals = &table<qzMathTerminalTable>(QZ_IF_MATH_TERMINAL);
        choices = &table<qzMathNonTerminalTable>(QZ_IF_MATH_NONTERMINAL);
        rules = &table<qzMathRuleTable>(QZ_IF_MATH_RULE);
        corrections = &table<qzMathCorrectionTable>(QZ_IF_MATH_CORRECTION);
        attachments = &table<qzAttachmentsTable>(QZ_IF_ATTACHMENTS);
    }

    // --- a field, as the recognizer runs it ---

    qzObject document()
    {
        // Created on the first call and shared by later ones, so strokes and characters gather in
        // one document until endField() clears it.
        if (doc == nullptr)
            doc = api.CreateObject(engine, QZ_T_MATH_DOCUMENT);
        // run() and treeText() read the member directly, so a test that adds no ink must call this
        // function before them.
        return doc;
    }
    qzObject recognizer()
    {
        // Also created on demand, in practice by the first addResource(). The attached resources
        // live and die with this recognizer.
        if (rec == nullptr)
            rec = api.CreateObject(engine, QZ_T_MATH_RECOGNIZER);
        return rec;
    }
    // x, y pairs.
    void addStroke(const std::vector<float>& xy)
    {
        // x and y are interleaved, so both pointers step by 8 bytes, two floats, from one array.
        // Six values give three points. The list must hold at least one pair, since the addresses
        // of its first two elements are taken.
        ASSERT_EQ(documents->addStroke(engine, document(), &xy[0], 8, &xy[1], 8, static_cast<int32_t>(xy.size() / 2)),
                  1)
            << std::hex << error();
    }
    // Builds a list of label and probability pairs and adds it as one input, which takes the next
    // index in the same numbering as strokes.
    void addCharacter(const std::vector<std::pair<std::string, float>>& candidates, float x = 0, float y = 0,
                      float w = 5, float h = 5)
    {
        qzObject list = api.CreateObject(engine, QZ_T_CHARACTER_CANDIDATES);
        const auto& lists = table<qzCharacterCandidatesTable>(QZ_IF_CHARACTER_CANDIDATES);
        for (const auto& [label, probability] : candidates) {
            const qzCharsetName name{"UTF-8"};
            // Labels are given in UTF-8, and each call names that charset by an object that is
            // released right after use.
            qzObject charset = api.CreateObjectEx(engine, QZ_T_CHARSET, &name, sizeof name);
            const qzText text = engineText(label);
            EXPECT_EQ(lists.addCandidate(engine, list, charset, &text, probability), 1);
            release(charset);
        }
        EXPECT_EQ(documents->addCharacter(engine, document(), list, x, y, w, h), 1) << std::hex << error();
        // The document has had the list by now; this gives up only the reference made here.
        release(list);
    }
    // Loads the resource and attaches it; false when either fails.
    bool addResource(std::string_view resource)
    {
        // On a refused resource error() still holds the reason, which recognizedTree() prints.
        qzObject loaded = load(resource);
        if (loaded == nullptr)
            return false;
        const bool attached = attachments->attach(engine, recognizer(), loaded) == 1;
        // Released whether or not attaching worked. The later run relies on the recognizer's hold
        // on the resource, not on this handle.
        release(loaded);
        return attached;
    }
    // A resource whose answer holds the tree (JSON) and the corrections.
    static std::string answerFile(std::string_view tree, std::string_view correctionsJson = "[]")
    {
        // Both texts are pasted in without escaping, so each must be a JSON value by itself. That
        // also lets tests insert a wrong kind of value, such as 7 for the tree.
        return R"({"qzres": 1, "type": "math", "answer": {"kind": "math", "tree": )" + std::string(tree) +
               R"(, "corrections": )" + std::string(correctionsJson) + "}}";
    }
    // Runs the field; the document keeps the result.
    bool run() { return runs->recognize(engine, rec, doc, nullptr, nullptr) == 1; }
    // Ends the field: everything released, as the recognizer does.
    void endField()
    {
        // Goes through the addresses so that the members can be set to null after release. A
        // second call then does nothing, and the next document() or recognizer() call starts a new
        // field.
        for (qzObject* object : {&doc, &rec})
            if (*object != nullptr) {
                release(*object);
                *object = nullptr;
            }
    }
    void TearDown() override
    {
        // Before the base class, because releasing objects needs the engine still loaded.
        endField();
        EngineTest::TearDown();
    }
    // The parse tree written as text; "" when the document holds none.
    std::string treeText()
    {
        qzObject root = documents->parseTree(engine, doc);
        // A document without a tree gives null with no error, so a null that comes with an error
        // fails here instead of passing as an empty text.
        EXPECT_EQ(error(), 0);
        if (root == nullptr)
            return "";
        std::string text = nodeText(root);
        release(root);
        return text;
    }
    // A field with the one resource, run; the tree's text or "" without one.
    std::string recognizedTree(std::string_view resource)
    {
        // EXPECT lets the function go on to its return after a failure; ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(addResource(resource)) << std::hex << error();
        document();
        EXPECT_TRUE(run()) << std::hex << error();
        return treeText();
    }

    // --- reading nodes ---

    std::string text(bool (*read)(const MathTest&, qzObject, qzTextBuffer*), qzObject node) const
    {
        // Two calls: the first has no memory and only learns the length, the second fills a string
        // of exactly that size. The reader is a plain function pointer, so it cannot capture and
        // gets the fixture as an argument.
        qzTextBuffer measure{nullptr, 0};
        if (!read(*this, node, &measure))
            return "<unreadable>";
        // Sized from the measured length, so the second call must report the same length again, as
        // checked below.
        std::string out(measure.length, '\0');
        qzTextBuffer fill{out.data(), out.size()};
        EXPECT_TRUE(read(*this, node, &fill));
        EXPECT_EQ(fill.length, out.size());
        return out;
    }
    // Repeats the two calls of text() because it also needs the candidate index, which a lambda
    // without captures could not carry.
    std::string label(qzObject terminal, int32_t candidate) const
    {
        qzTextBuffer measure{nullptr, 0};
        // A failed read becomes a visible text, so it shows up in the compared tree.
        if (terminals->candidateLabel(engine, terminal, candidate, nullptr, &measure) != 1)
            return "<unreadable>";
        std::string out(measure.length, '\0');
        qzTextBuffer fill{out.data(), out.size()};
        EXPECT_EQ(terminals->candidateLabel(engine, terminal, candidate, nullptr, &fill), 1);
        return out;
    }
    std::string symbolName(qzObject terminal) const
    {
        return text([](const MathTest& t, qzObject n, qzTextBuffer* b) {
            return t.terminals->symbolName(t.engine, n, nullptr, b) == 1;
        }, terminal);
    }
    std::string ruleName(qzObject rule) const
    {
        return text([](const MathTest& t, qzObject n, qzTextBuffer* b) {
            return t.rules->name(t.engine, n, nullptr, b) == 1;
        }, rule);
    }

    // Chooses the writer by type; choiceText() and ruleText() call back here for their children.
    // The node is only borrowed: whoever fetched it releases it.
    std::string nodeText(qzObject node) const
    {
        const qzTypeId type = api.GetType(engine, node);
        if (type == QZ_T_MATH_TERMINAL)
            return terminalText(node);
        // Asks for compatibility rather than equality, so cells and lines are also written as
        // choices, and rules with a grid as rules.
        if (api.IsCompatible(engine, type, QZ_T_MATH_NONTERMINAL) == 1)
            return choiceText(node, type);
        if (api.IsCompatible(engine, type, QZ_T_MATH_RULE) == 1)
            return ruleText(node, type);
        return "?";
    }
    std::string terminalText(qzObject node) const
    {
        const int32_t count = terminals->candidateCount(engine, node);
        const int32_t selected = terminals->selectedCandidate(engine, node);
        std::vector<std::string> labels;
        for (int32_t i = 0; i < count; ++i)
            labels.push_back(label(node, i));
        const std::string name = symbolName(node);
        // The count is tested first, which keeps labels[0] from being read when there are no
        // candidates.
        if (count == 1 && selected == 0 && name == labels[0])
            return '"' + labels[0] + '"';
        std::string out = "t(";
        for (size_t i = 0; i < labels.size(); ++i)
            out += (i ? "|\"" : "\"") + labels[i] + '"';
        // The selection is written as reported, even when it points at no candidate, such as -1 or
        // 7.
        return out + " sel=" + std::to_string(selected) + " name=\"" + name + "\")";
    }
    std::string choiceText(qzObject node, qzTypeId type) const
    {
        std::string out;
        if (type == QZ_T_MATH_CELL || type == QZ_T_MATH_LINE) {
            // Starting values that no test expects, so a number the engine leaves unwritten stands
            // out in the text.
            int32_t record[4] = {-9, -9, -9, -9};
            const bool read = type == QZ_T_MATH_CELL
                                  ? table<qzMathCellTable>(QZ_IF_MATH_CELL).cell(engine, node, record) == 1
                                  : table<qzMathLineTable>(QZ_IF_MATH_LINE).line(engine, node, record) == 1;
            EXPECT_TRUE(read);
            out = (type == QZ_T_MATH_CELL ? "cell[" : "line[") + std::to_string(record[0]) + " " +
                  std::to_string(record[1]) + " " + std::to_string(record[2]) + " " + std::to_string(record[3]) + "]";
        } else {
            out = "nt";
            // Written only when not 0, so nt("a") means the first candidate is selected. For cells
            // and lines the selection is not written at all.
            const int32_t selected = choices->selectedCandidate(engine, node);
            if (selected != 0)
                out += "[" + std::to_string(selected) + "]";
        }
        out += "(";
        const int32_t count = choices->candidateCount(engine, node);
        // Writes every candidate and not just the selected one, so nt[1]("a" "b") still shows the
        // first.
        for (int32_t i = 0; i < count; ++i) {
            qzObject candidate = choices->candidateAt(engine, node, i);
            out += (i ? " " : "") + nodeText(candidate);
            release(candidate);
        }
        return out + ")";
    }
    std::string ruleText(qzObject node, qzTypeId type) const
    {
        std::string out = ruleName(node);
        // Only this exact type has a grid to read; other rules would be refused by the grid table.
        if (type == QZ_T_MATH_GRID_RULE) {
            int32_t grid[2] = {-9, -9};
            EXPECT_EQ(table<qzMathGridTable>(QZ_IF_MATH_GRID).grid(engine, node, grid), 1);
            out += "{" + std::to_string(grid[0]) + "x" + std::to_string(grid[1]) + "}";
        }
        out += "(";
        const int32_t count = rules->childCount(engine, node);
        for (int32_t i = 0; i < count; ++i) {
            qzObject child = rules->childAt(engine, node, i);
            // A null child is allowed and is written as _, but only without an error. This check
            // separates an absent child from a failed fetch.
            EXPECT_EQ(error(), 0) << "child " << i << " of " << out;
            out += i ? " " : "";
            out += child ? nodeText(child) : "_";
            if (child)
                release(child);
        }
        return out + ")";
    }

    // The ink ranges of a terminal or non-terminal as "stroke:first-last" items.
    std::string rangesText(qzObject node) const
    {
        // Terminals and non-terminals have their ranges in different tables, so the type decides
        // which one to ask. Cells and lines go through the non-terminal table.
        const bool terminal = api.GetType(engine, node) == QZ_T_MATH_TERMINAL;
        const int32_t count = terminal ? terminals->inkRangeCount(engine, node) : choices->inkRangeCount(engine, node);
        std::string out;
        for (int32_t i = 0; i < count; ++i) {
            qzInkRangeF range{};
            EXPECT_EQ(terminal ? terminals->inkRangeAt(engine, node, i, &range)
                               : choices->inkRangeAt(engine, node, i, &range),
                      1);
            char item[64];
            // The separator goes before each item but the first, so a node without ranges gives an
            // empty text.
            std::snprintf(item, sizeof item, "%s%d:%g-%g", i ? " " : "", range.stroke, range.firstPoint,
                          range.lastPoint);
            out += item;
        }
        return out;
    }

    // Owned by the fixture. Null means that no field is open, which document() and endField() rely
    // on.
    qzObject doc = nullptr;
    qzObject rec = nullptr;
    // This and the table pointers below are set in SetUp() and stay valid only while the engine is
    // loaded.
    const qzMathDocumentTable* documents = nullptr;
    const qzMathRecognitionTable* runs = nullptr;
    const qzMathTerminalTable* terminals = nullptr;
    const qzMathNonTerminalTable* choices = nullptr;
    const qzMathRuleTable* rules = nullptr;
    const qzMathCorrectionTable* corrections = nullptr;
    const qzAttachmentsTable* attachments = nullptr;
};

} // namespace qztest
