/*
 * Turns a math result into tree items by walking the engine's parse tree, and makes the texts
 * these items carry. The entry function appends an outer frame of items and gives the parse tree
 * to the sink as a deferred writer; corrections are written directly. Inside the walk a
 * non-terminal leads to its candidates, a rule to its children, and a terminal ends in its labels.
 * A charset must be set on the walk before it reads names or labels. The text tests at the end
 * have to agree with the texts written here, since the ink lookup relies on them.
 */
#include "kinds/math/math_tree_walk.h"

#include "settings/settings.h"
#include "document/number_text.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_math.h"
#include "kinds/math/math_parse_tree.h"
#include "kinds/math/math_result.h"
#include "kinds/math/math_texts.h"
#include "recognition/engine_calls.h"
#include "recognition/engine_errors.h"
#include "recognition/engine_library.h"
#include "recognition/input_range.h"
#include "document/quillane_exception.h"
#include "recognition/tree_texts.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace quillane {

namespace {

using Item = MathTreeSink::Item;

// How writeRule treats the children. Fixed demands an exact count and gives the children roles;
// Columnar needs at least one child and a grid record; List takes any count, including none. The
// last two switch everything below them to the compact LaTeX form.
enum class Reader { Fixed, Columnar, List };

// Ties a displayed role to the engine's index of the child that fills it. The order of the roles
// is the order on screen, which may differ from the engine's.
struct Role {
    const wchar_t* text;  // null: the child goes under the rule item itself
    const char* image;
    int child;
};

// One engine rule and how it is shown. For Fixed rows childCount is both the required count and
// the number of roles read, so it may not exceed the three the array holds; the other readers
// ignore it and the roles.
struct RuleRow {
    std::string_view engineName;
    const wchar_t* itemText;
    Reader reader;
    int childCount;
    std::array<Role, 3> roles;
};

// Puts the child's items straight under the rule item, without a role item between them.
constexpr Role kDirect{nullptr, nullptr, 0};

// In the engine's names, exactly and with regard to case.
constexpr RuleRow kRules[] = {
    {"identity", L"Identity", Reader::Fixed, 1, {kDirect}},
    {"horizontal pair", L"Horizontal Pair", Reader::Fixed, 2, {{{L"Left", "Left", 0}, {L"Right", "Right", 1}}}},
    {"fence",
     L"Fence",
     Reader::Fixed,
     3,
     {{{L"Base", "Base", 0}, {L"Left", "Left", 1}, {L"Right", "Right", 2}}}},
    {"left fence", L"LeftFence", Reader::Fixed, 2, {{{L"Left", "Left", 1}, {L"Right", "Right", 0}}}},
    {"fraction",
     L"Fraction",
     Reader::Fixed,
     3,
     {{{L"Numerator", "Numerator", 1}, {L"Fraction Bar", "FractionBar", 0}, {L"Denominator", "Denominator", 2}}}},
    {"sqrt", L"Sqrt", Reader::Fixed, 2, {{{L"Sqrt Sign", "SqrtSign", 0}, {L"Radicand", "Radicand", 1}}}},
    {"superscript", L"Superscript", Reader::Fixed, 2, {{{L"Base", "Base", 0}, {L"Exponent", "Exponent", 1}}}},
    {"subscript", L"Subscript", Reader::Fixed, 2, {{{L"Base", "Base", 0}, {L"Index", "Index", 1}}}},
    {"overscript", L"Overscript", Reader::Fixed, 2, {{{L"Base", "Base", 0}, {L"Top", "Top", 1}}}},
    {"subsuperscript",
     L"Subsuperscript",
     Reader::Fixed,
     3,
     {{{L"Base", "Base", 0}, {L"Index", "Index", 1}, {L"Exponent", "Exponent", 2}}}},
    {"underscript", L"Underscript", Reader::Fixed, 2, {{{L"Base", "Base", 0}, {L"Bottom", "Bottom", 1}}}},
    {"underoverscript",
     L"Underoverscript",
     Reader::Fixed,
     3,
     {{{L"Base", "BaseUnderOver", 0}, {L"Bottom", "Bottom", 1}, {L"Top", "Top", 2}}}},
    {"presuperscript", L"Presuperscript", Reader::Fixed, 2, {{{L"Base", "Base", 0}, {L"Exponent", "Exponent", 1}}}},
    {"vertical pair", L"Vertical Pair", Reader::Fixed, 2, {{{L"Top", "Top", 0}, {L"Bottom", "Bottom", 1}}}},
    {"presubscript", L"Presubscript", Reader::Fixed, 2, {{{L"Base", "Base", 0}, {L"Index", "Index", 1}}}},
    {"overlap", L"Overlap", Reader::Fixed, 2, {{{L"Base", "Base", 0}, {L"Top", "Top", 1}}}},
    {"columnar addition", L"Columnar Addition", Reader::Columnar, 0, {}},
    {"columnar subtraction", L"Columnar Subtraction", Reader::Columnar, 0, {}},
    {"columnar multiplication", L"Columnar Multiplication", Reader::Columnar, 0, {}},
    {"columnar division english", L"Columnar Division English", Reader::Columnar, 0, {}},
    {"columnar division french", L"Columnar Division French", Reader::Columnar, 0, {}},
    {"columnar division dutch", L"Columnar Division Dutch", Reader::Columnar, 0, {}},
    {"columnar division indian", L"Columnar Division Indian", Reader::Columnar, 0, {}},
    {"columnar division german", L"Columnar Division German", Reader::Columnar, 0, {}},
    {"vertical list", L"VList", Reader::List, 0, {}},
    {"table", L"Table", Reader::List, 0, {}},
    {"vector", L"Vector", Reader::List, 0, {}},
};

// Gives a pointer into the constant table, or null for a name it lacks. writeRule then writes
// nothing for that rule, not even its children.
const RuleRow* ruleRow(std::string_view name)
{
    for (const RuleRow& row : kRules)
        if (row.engineName == name)
            return &row;
    return nullptr;
}

std::wstring quoted(std::wstring_view text)
{
    return L"\"" + std::wstring(text) + L"\"";
}

// Writes one tree into one sink. The engine, the sink and the charset must outlive its use, as it
// holds them without owning them. Failed engine calls end the walk by an exception, and items
// appended up to then stay in the sink.
class MathTreeWalk {
public:
    MathTreeWalk(MathTreeSink& sink, qzEngine engine, const MathTreeOptions& options)
        : sink_(sink), e_(engine), options_(options),
          terminals_(requireEngineInterface<qzMathTerminalTable>(engine, QZ_IF_MATH_TERMINAL)),
          nonTerminals_(requireEngineInterface<qzMathNonTerminalTable>(engine, QZ_IF_MATH_NONTERMINAL)),
          rules_(requireEngineInterface<qzMathRuleTable>(engine, QZ_IF_MATH_RULE))
    {
    }

    void setCharset(qzObject charset) { charset_ = charset; }

    // The one entry to the recursion: the writers below come back here for each candidate or
    // child. The columnar flag is passed down unchanged until a grid or list rule sets it, and
    // nothing beneath resets it.
    void writeNode(Item parent, qzObject node, bool columnar)
    {
        // The engine's trees are shallower; a deeper one would only exhaust
        // the stack.
        if (depth_ >= kMaxMathTreeDepth)
            return;
        ++depth_;
        switch (mathNodeKind(e_, node)) {
        case MathNodeKind::Terminal:
            writeTerminal(parent, node);
            break;
        case MathNodeKind::NonTerminal:
            writeNonTerminal(parent, node, columnar);
            break;
        case MathNodeKind::Rule:
            writeRule(parent, node, columnar);
            break;
        case MathNodeKind::Other:
            break;
        }
        // An exception skips this and leaves the depth raised. Both walks made in
        // writeMathResultTree are locals, so they end with the exception and the stale count is
        // not used again.
        --depth_;
    }

    // Whether writeNode adds an item for the node. A rule whose name cannot
    // be read counts, so that its failure is reported where it is written.
    bool writesItem(qzObject node)
    {
        switch (mathNodeKind(e_, node)) {
        case MathNodeKind::Terminal:
        case MathNodeKind::NonTerminal:
            return true;
        case MathNodeKind::Rule: {
            std::string name;
            return !readRuleName(node, name) || ruleRow(name) != nullptr;
        }
        case MathNodeKind::Other:
            break;
        }
        return false;
    }

    // The prefix must end with its own colon and space, since the engine's error name follows
    // directly. It also serves for counts that do not fit, where the name is whatever error the
    // engine holds at that moment.
    [[noreturn]] void fail(const char* prefix) const
    {
        throw QuillaneException(std::string(prefix) + engineErrorName(engineApi().qzGetError(e_)));
    }

    // Shared by terminals, non-terminals, scratch-outs and erased ink, which differ just in the
    // two calls passed in. The ranges are gathered before anything is appended, so a failure
    // halfway leaves no partial range item.
    template <class Count, class At>
    void writeRanges(Item parent, Count count, At at) const
    {
        const std::int32_t n = count();
        if (n < 0)
            fail("failed to retrieve the inkRange count: ");
        std::vector<InputRange> ranges;
        for (std::int32_t k = 0; k < n; ++k) {
            qzInkRangeF range{};
            if (!at(k, &range))
                fail("failed to retrieve the inkRange: ");
            ranges.push_back({range.stroke, range.firstPoint, range.lastPoint});
        }
        // Appended for a count of zero too, so the item is present even where the node covers no
        // ink.
        sink_.append(parent, inputRangeText(ranges), "ItemInfo");
    }

private:
    Item info(Item parent, const std::wstring& text) { return sink_.append(parent, text, "ItemInfo"); }

    // Writes the range item first, directly under the parent. The ink lookup depends on it being a
    // sibling of "Candidates", where climbing from a candidate or its label ends.
    void writeTerminal(Item parent, qzObject node)
    {
        writeRanges(
            parent, [&] { return terminals_.inkRangeCount(e_, node); },
            [&](std::int32_t k, qzInkRangeF* range) { return terminals_.inkRangeAt(e_, node, k, range) != 0; });
        const std::int32_t selected = terminals_.selectedCandidate(e_, node);
        // A negative index alone is no failure; the engine must also report an error. Without one
        // the walk goes on, and no candidate gets the asterisk because k never equals a negative
        // number.
        if (selected < 0 && engineReportsError(e_))
            fail("failed to retrieve the candidate index: ");
        if (options_.showSelectedCandidateIndex)
            info(parent, selectedCandidateIndexText(selected));
        const std::int32_t count = terminals_.candidateCount(e_, node);
        if (count < 0)
            fail("failed to retrieve the candidate count: ");
        const Item candidates = sink_.append(parent, std::wstring(kCandidatesText), "Candidates");
        for (std::int32_t k = 0; k < count; ++k) {
            const float score = terminals_.candidateScore(e_, node, k);
            // The exact comparison is meant for a failure value, not a computed one: only -1
            // itself ends the walk, and any other score is shown.
            if (score == -1.0f)
                fail("failed to retrieve the normalized recognition score: ");
            std::string label;
            if (!readEngineText(
                    [&](qzTextBuffer* text) { return terminals_.candidateLabel(e_, node, k, charset_, text) != 0; },
                    label))
                fail("failed to retrieve the label: ");
            const Item candidate =
                sink_.append(candidates, mathCandidateText(widenUtf8(label), score, k == selected), "Candidate");
            // Takes the UTF-8 label, not the widened one, because the code point test compares the
            // length of the first sequence with the number of bytes.
            info(candidate, labelInfoText(mathLabelText(label)));
            if (options_.showNormalizedScores)
                info(candidate, normalizedScoreText(score));
        }
    }

    void writeLaTeXLabel(Item parent, qzObject node, bool columnar)
    {
        std::string latex;
        // On failure the string stays empty, so the item shows a pair of quotes with nothing
        // between them and the walk goes on.
        parseTreeToLaTeX(e_, node, latex, columnar);
        info(parent, labelInfoText(quoted(widenUtf8(latex))));
    }

    void writeNonTerminalRanges(Item parent, qzObject node)
    {
        writeRanges(
            parent, [&] { return nonTerminals_.inkRangeCount(e_, node); },
            [&](std::int32_t k, qzInkRangeF* range) { return nonTerminals_.inkRangeAt(e_, node, k, range) != 0; });
    }

    // Cells and borders get an item of their own and leave early. Other non-terminals put their
    // label, ranges and candidates straight under the parent, which is a role, a rule or the
    // document item.
    void writeNonTerminal(Item parent, qzObject node, bool columnar)
    {
        const qzTypeId type = mathNodeType(e_, node);
        if (type == QZ_T_MATH_CELL || type == QZ_T_MATH_LINE) {
            writeGridItem(info(parent, type == QZ_T_MATH_CELL ? L"Cell" : L"Border"), node, type, columnar);
            return;
        }
        writeLaTeXLabel(parent, node, columnar);
        writeNonTerminalRanges(parent, node);
        const std::int32_t selected = nonTerminals_.selectedCandidate(e_, node);
        if (selected < 0 && engineReportsError(e_))
            fail("failed to retrieve the candidate index: ");
        if (options_.showSelectedCandidateIndex)
            info(parent, selectedCandidateIndexText(selected));
        const std::int32_t count = nonTerminals_.candidateCount(e_, node);
        if (count < 0)
            fail("failed to retrieve the candidate count: ");
        const Item candidates = sink_.append(parent, std::wstring(kCandidatesText), "Candidates");
        for (std::int32_t k = 0; k < count; ++k) {
            // Each candidate is written, not just the selected one, and the reference holds it
            // until its whole subtree is done.
            const EngineObjectRef candidate = heldMathObject(e_, nonTerminals_.candidateAt(e_, node, k));
            if (candidate.object() == nullptr)
                fail("failed to retrieve the selected candidate: ");
            writeNode(candidates, candidate.object(), columnar);
        }
    }

    // A cell or a border: its record, its LaTeX and ink, then its one
    // candidate without a "Candidates" item.
    void writeGridItem(Item item, qzObject node, qzTypeId type, bool columnar)
    {
        // One candidate is required because it is written right under the item, with nothing there
        // to tell alternatives apart.
        if (nonTerminals_.candidateCount(e_, node) != 1)
            fail("incorrect candidate count: ");
        // Both kinds of record fill the same four numbers with different meanings: row start and
        // stop, then column start and stop for a cell; type, position, start and stop for a
        // border.
        std::int32_t record[4] = {};
        if (type == QZ_T_MATH_CELL) {
            if (!readCellRecord(e_, node, record))
                fail("failed to retrieve cellData: ");
            info(item, L"rowStart: " + std::to_wstring(record[0]));
            info(item, L"rowStop: " + std::to_wstring(record[1]));
            info(item, L"columnStart: " + std::to_wstring(record[2]));
            info(item, L"columnStop: " + std::to_wstring(record[3]));
        } else {
            if (!readLineRecord(e_, node, record))
                fail("failed to retrieve borderData: ");
            // A type other than 0 or 1 gets no item, while the three numbers after it are still
            // shown.
            if (record[0] == 0 || record[0] == 1)
                info(item, std::wstring(L"type: ") + (record[0] == 0 ? L"horizontal" : L"vertical"));
            info(item, L"position: " + std::to_wstring(record[1]));
            info(item, L"start: " + std::to_wstring(record[2]));
            info(item, L"stop: " + std::to_wstring(record[3]));
        }
        writeLaTeXLabel(item, node, columnar);
        writeNonTerminalRanges(item, node);
        const std::int32_t selected = nonTerminals_.selectedCandidate(e_, node);
        const EngineObjectRef candidate = heldMathObject(e_, nonTerminals_.candidateAt(e_, node, selected));
        if (candidate.object() == nullptr)
            fail("failed to retrieve the candidate: ");
        writeNode(item, candidate.object(), columnar);
    }

    bool readRuleName(qzObject node, std::string& name)
    {
        return readEngineText([&](qzTextBuffer* text) { return rules_.name(e_, node, charset_, text) != 0; }, name);
    }

    // Appends the rule item before checking the children, so after a wrong count the item stands
    // in the tree without them. An unreadable name is an error, an unknown one is not.
    void writeRule(Item parent, qzObject node, bool columnar)
    {
        std::string name;
        if (!readRuleName(node, name))
            fail("failed to retrieve the name: ");
        const RuleRow* row = ruleRow(name);
        if (row == nullptr)
            return;
        const Item item = info(parent, row->itemText);
        const std::int32_t count = rules_.childCount(e_, node);
        if (count < 0)
            fail("failed to retrieve the child count: ");
        switch (row->reader) {
        case Reader::Fixed:
            // Checked first because the roles address children by fixed index; a "fraction" with
            // two children would have none at index 2 for its denominator.
            if (count != row->childCount)
                fail("incorrect child count: ");
            for (int k = 0; k < row->childCount; ++k) {
                const Role& role = row->roles[static_cast<std::size_t>(k)];
                // For "fraction" the first pass makes "Numerator" from child 1, the second
                // "Fraction Bar" from child 0 and the third "Denominator" from child 2. A role
                // item is made even if its child turns out to be missing.
                const Item under = role.text == nullptr ? item : sink_.append(item, role.text, role.image);
                writeChild(under, node, role.child, columnar);
            }
            break;
        case Reader::Columnar: {
            // A grid without children is refused, whereas an empty list further down just leaves
            // its rule item bare.
            if (count == 0)
                fail("incorrect child count: ");
            std::int32_t grid[2] = {};
            if (!readGridRecord(e_, node, grid))
                fail("failed to retrieve tableData: ");
            info(item, L"rowCount: " + std::to_wstring(grid[0]));
            info(item, L"columnCount: " + std::to_wstring(grid[1]));
            // Passes true whatever the flag was on entry, so a fraction inside a cell gets the
            // compact LaTeX as well.
            for (std::int32_t k = 0; k < count; ++k)
                writeChild(item, node, k, true);
            break;
        }
        case Reader::List:
            for (std::int32_t k = 0; k < count; ++k)
                writeChild(item, node, k, true);
            break;
        }
    }

    void writeChild(Item parent, qzObject rule, std::int32_t index, bool columnar)
    {
        // The reference lives until the child's subtree is written, so nested children hold one
        // reference per level at the same time.
        const EngineObjectRef child = heldMathObject(e_, rules_.childAt(e_, rule, index));
        if (child.object() == nullptr) {
            // Some rules leave a child out (an overscript's base); only a
            // failed call is an error.
            if (engineReportsError(e_))
                fail("failed to retrieve the child: ");
            return;
        }
        writeNode(parent, child.object(), columnar);
    }

    MathTreeSink& sink_;
    qzEngine e_;
    MathTreeOptions options_;
    const qzMathTerminalTable& terminals_;
    const qzMathNonTerminalTable& nonTerminals_;
    const qzMathRuleTable& rules_;
    // Null outside the scope of a WalkCharset, which owns the object this points to; names and
    // labels are read through it.
    qzObject charset_ = nullptr;
    // Levels of writeNode now active, compared with kMaxMathTreeDepth before each descent.
    int depth_ = 0;
};

// The engine's UTF-8 charset the walk reads texts in, for as long as it is
// in scope.
class WalkCharset {
public:
    // Declare it after the walk and in the same or an inner scope: its destructor still writes to
    // the walk, so the walk has to be destroyed later.
    WalkCharset(MathTreeWalk& walk, qzEngine e) : walk_(walk), charset_(heldMathObject(e, createUtf8Charset(e)))
    {
        walk_.setCharset(charset_.object());
    }
    // The destructor's body runs before the members are released, so the walk drops the pointer
    // while the charset still exists.
    ~WalkCharset() { walk_.setCharset(nullptr); }

private:
    MathTreeWalk& walk_;
    const EngineObjectRef charset_;
};

// What the parse tree's writer reads, each with a share of the engine: the
// items may be made after the result is gone.
struct HeldParseTree {
    // Members are destroyed in reverse order, so the root is given up before the document it was
    // taken from. Keep the document first.
    EngineObjectRef document;
    EngineObjectRef root;
};

} // namespace

MathTreeOptions mathTreeOptionsFromSettings()
{
    return {getShowSelectedCandidateIndex(), getShowNormalizedRecognitionScores()};
}

// Adds nothing for a result without a document or one whose document holds no result. Otherwise
// "Candidates" with its "MathDocument" comes first, then the corrections if there are some.
void writeMathResultTree(MathTreeSink& sink, Item resultItem, const MathRecognitionResult& result,
                         const MathTreeOptions& options)
{
    const EngineObjectRef document = result.engineResult();
    if (document.object() == nullptr)
        return;
    const qzEngine e = document.engine();
    const auto& documents = requireEngineInterface<qzMathDocumentTable>(e, QZ_IF_MATH_DOCUMENT);
    if (documents.hasResult(e, document.object()) == 0)
        return;
    MathTreeWalk walk(sink, e, options);
    {
        // Needed already here because writesItem may read a rule's name. The block ends before the
        // corrections, which consist of ranges and read no engine text.
        const WalkCharset charset(walk, e);
        const Item candidates = sink.append(resultItem, std::wstring(kCandidatesText), "Candidates");
        const Item mathDocument = sink.append(candidates, L"MathDocument", "ItemInfo");
        auto parse = std::make_shared<HeldParseTree>();
        parse->root = EngineObjectRef(document.sharedEngine(), documents.parseTree(e, document.object()));
        // Deferring only what will write something keeps "MathDocument" from promising children
        // that never come, as for a root of an unknown rule.
        if (parse->root.object() != nullptr && walk.writesItem(parse->root.object())) {
            parse->document = result.engineResult();
            // The options are captured by value and the tree by a shared pointer, because the
            // parameters and locals of this function may be gone when the writer runs.
            sink.defer(mathDocument, [parse = std::shared_ptr<const HeldParseTree>(std::move(parse)),
                                      options](MathTreeSink& at, Item item) {
                // A second walk with its own charset and a depth count from zero, writing to the
                // sink it is handed. Its exceptions reach whoever runs the writer.
                MathTreeWalk nodes(at, parse->root.engine(), options);
                const WalkCharset nodesCharset(nodes, parse->root.engine());
                nodes.writeNode(item, parse->root.object(), false);
            });
        }
        // Comes after the append of "MathDocument", since an item without children has nothing to
        // expand.
        sink.expand(candidates);
    }
    const std::int32_t count = documents.correctionCount(e, document.object());
    // A negative count is treated like zero here and ends quietly, unlike the counts inside the
    // walk.
    if (count <= 0)
        return;
    const auto& corrections = requireEngineInterface<qzMathCorrectionTable>(e, QZ_IF_MATH_CORRECTION);
    const Item correctionsItem = sink.append(resultItem, std::wstring(kCorrectionsText), "ItemInfo");
    for (std::int32_t k = 0; k < count; ++k) {
        // Appended before the correction is fetched, so one that comes back null still shows as a
        // bare item and the loop moves on to the next.
        const Item scratchOut = sink.append(correctionsItem, std::wstring(kScratchOutText), "ScratchOut");
        const EngineObjectRef correction = heldMathObject(e, documents.correctionAt(e, document.object(), k));
        if (correction.object() == nullptr)
            continue;
        const qzObject c = correction.object();
        walk.writeRanges(
            scratchOut, [&] { return corrections.scratchRangeCount(e, c); },
            [&](std::int32_t j, qzInkRangeF* range) { return corrections.scratchRangeAt(e, c, j, range) != 0; });
        // Asked for separately so that "Erased" appears only when there is ink to list under it.
        // The count is then passed on through a lambda instead of being asked for again.
        const std::int32_t erased = corrections.erasedRangeCount(e, c);
        if (erased < 0)
            walk.fail("failed to retrieve the inkRange count: ");
        if (erased == 0)
            continue;
        const Item erasedItem = sink.append(scratchOut, std::wstring(kErasedText), "Erased");
        walk.writeRanges(
            erasedItem, [&] { return erased; },
            [&](std::int32_t j, qzInkRangeF* range) { return corrections.erasedRangeAt(e, c, j, range) != 0; });
    }
}

// True only if the bytes are exactly one UTF-8 sequence. C3 A9 is one sequence of length 2 and
// gives U+00E9; "ab" fails since the first sequence has length 1 of 2, yet codePoint is already
// set, so use it only after true.
bool decodeSingleCodePoint(std::string_view bytes, char32_t& codePoint)
{
    if (bytes.empty())
        return false;
    const Utf8Sequence first = decodeUtf8(bytes);
    // A lone byte that decodes as U+FFFD is no sequence; the character
    // itself is three bytes.
    if (first.length == 0 || (first.value == replacementCharacter && first.length == 1))
        return false;
    codePoint = first.value;
    return first.length == bytes.size();
}

std::wstring mathCandidateText(std::wstring_view label, float score, bool selected)
{
    std::wstring number = formatFixed(score, 2);
    // The test also guards the subtraction, which is unsigned: with five characters, 4 - 5 would
    // wrap to a huge count. Longer numbers are kept whole.
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), L' ');
    return (selected ? L"* " : L"") + quoted(label) + L"    (nrs: " + number + L")";
}

// A label of one character gets its code point, so "A" is followed by (U+0041); a longer one such
// as "sin" stays plain.
std::wstring mathLabelText(std::string_view utf8Label)
{
    std::wstring text = quoted(widenUtf8(utf8Label));
    char32_t codePoint = 0;
    if (decodeSingleCodePoint(utf8Label, codePoint)) {
        // Large enough for whatever 32-bit value comes: 4 characters before the number, at most 8
        // hex digits, the bracket and the final null make 14.
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, " (U+%04X)", static_cast<unsigned>(codePoint));
        text += widenUtf8(suffix);
    }
    return text;
}

std::wstring mathSummaryText(std::wstring_view label)
{
    return label.empty() ? L"  <No recognition result>" : quoted(label);
}

// Compares the whole text with regard to case. These are item texts, not image names: "Fraction
// Bar" has a blank here and none as an image. "Cell" and "Border" come from writeNonTerminal, not
// from the rule table.
bool isMathRoleItemText(std::wstring_view text)
{
    static constexpr std::wstring_view kRoles[] = {
        L"Left", L"Right", L"Top", L"Bottom", L"Numerator", L"Fraction Bar", L"Denominator", L"Sqrt Sign",
        L"Radicand", L"Base", L"Index", L"Exponent", L"BaseOver", L"BaseUnderOver", L"Cell", L"Border"};
    for (std::wstring_view role : kRoles)
        if (role == text)
            return true;
    return false;
}

// Decides whether an item's ink is gathered from its children. A new row in the rule table needs
// its item text here as well if it should behave so; "MathDocument" is listed although it is no
// rule.
bool isMathRuleItemText(std::wstring_view text)
{
    // "Fraction", "Presubscript", "Columnar Division Dutch", "Table" and
    // "Vector" are not among them: their ink is that of the nearest
    // "Input range:" item beside them.
    static constexpr std::wstring_view kRuleItems[] = {L"MathDocument",
                                                       L"Identity",
                                                       L"Horizontal Pair",
                                                       L"Fence",
                                                       L"LeftFence",
                                                       L"Sqrt",
                                                       L"Superscript",
                                                       L"Subscript",
                                                       L"Overscript",
                                                       L"Subsuperscript",
                                                       L"Underscript",
                                                       L"Underoverscript",
                                                       L"Presuperscript",
                                                       L"Vertical Pair",
                                                       L"Columnar Addition",
                                                       L"Columnar Subtraction",
                                                       L"Columnar Multiplication",
                                                       L"Columnar Division English",
                                                       L"Columnar Division French",
                                                       L"Columnar Division Indian",
                                                       L"Columnar Division German",
                                                       L"Overlap",
                                                       L"VList"};
    for (std::wstring_view rule : kRuleItems)
        if (rule == text)
            return true;
    return false;
}

} // namespace quillane
