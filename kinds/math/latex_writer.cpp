/*
 * Walks an engine parse tree and writes it as LaTeX into a sink. writeLaTeXNode hands a node,
 * through the shared writeMathNode, to writeLaTeXTerminal or writeLaTeXRule, and the rule writers
 * call writeLaTeXNode again for the children. Beside the text, the sink carries state down the
 * walk: columnar, topLevel and inCases change how the same rule is written. False means failure
 * and is passed up, while the text written so far stays in the sink, so the text counts only after
 * true.
 */
#include "kinds/math/latex_writer.h"

#include "kinds/math/latex_symbols.h"
#include "kinds/math/math_parse_tree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>
#include <utility>

namespace quillane {

namespace {

constexpr const char* kWriter = "parseTreeToLaTeX";
constexpr std::int32_t kNameCapacity = 256;
constexpr std::int32_t kLabelCapacity = 256;
constexpr std::int32_t kScratchCapacity = 256;
// The most lines of one direction that a columnar layout may hold; one more and the layout is
// refused.
constexpr int kMaxLines = 32;

// latexAppend stops the length at the limit, so reaching it means that text may have been cut. A
// text of exactly the limit counts as too long too.
bool tooLong(const LaTeXSink& sink)
{
    return sink.length >= sink.limit;
}

// --- labels ---

// Characters that the symbol table leaves alone but TeX reads as commands:
// "^" makes superscripts and, doubled, any character at all ("^^5c" is a
// backslash); "~" is active.
std::string_view texEscape(unsigned char c)
{
    switch (c) {
    case '^':
        return "\\text{\\textasciicircum} ";
    case '~':
        return "\\text{\\textasciitilde} ";
    default:
        return {};
    }
}

// Control characters end lines, end paragraphs or are invalid to TeX, and no
// symbol is written with one: a label holding one is refused.
bool isControlCharacter(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Copies plain characters in runs: pending is where the unwritten run begins, at is the place
// under test. For "a^b", the "^" at index 1 writes "a" and the replacement and sets pending to 2;
// the "b" is written after the loop.
bool writeLaTeXSymbols(std::string_view label, LaTeXSink& sink)
{
    std::size_t pending = 0;
    std::size_t at = 0;
    while (at < label.size()) {
        const std::string_view rest = label.substr(at);
        std::string_view replacement;
        std::size_t matched = 0;
        if (const LaTeXSymbol* symbol = latexSymbolAt(rest)) {
            replacement = symbol->latex;
            matched = symbol->label.size();
        }
        if (matched == 0) {
            const auto c = static_cast<unsigned char>(rest.front());
            if (isControlCharacter(c)) {
                reportMathWriterError(kWriter, "control character in a label");
                return false;
            }
            replacement = texEscape(c);
            matched = replacement.empty() ? 0 : 1;
        }
        if (matched == 0) {
            // One byte may be a part of a UTF-8 character. Its later bytes are 0x80 or more, which
            // neither the control test nor the escapes match, so they are copied with the run.
            ++at;
            continue;
        }
        latexAppend(sink, label.substr(pending, at - pending));
        latexAppend(sink, replacement);
        at += matched;
        pending = at;
    }
    latexAppend(sink, label.substr(pending));
    return true;
}

// Kept out of line, so that the label buffer takes stack only while a leaf is written and not in
// the frames of the recursive walk.
[[gnu::noinline]] bool writeLaTeXTerminal(qzEngine engine, qzObject node, LaTeXSink& sink)
{
    char label[kLabelCapacity];
    const std::int32_t length = readTerminalLabel(engine, node, MathCharset::Utf8, label, kLabelCapacity);
    // A negative length means that the label could not be read. It must not reach the cast below,
    // which would make a huge size of it.
    if (length < 0)
        return false;
    return writeLaTeXSymbols(std::string_view(label, static_cast<std::size_t>(length)), sink);
}

// --- children ---

bool writeChild(qzEngine engine, qzObject rule, std::int32_t index, LaTeXSink& sink)
{
    // The reference is held while the child and all below it are written, and released on return.
    const EngineObjectRef child = ruleChild(engine, rule, index);
    return child.object() != nullptr && writeLaTeXNode(engine, child.object(), sink);
}

RuleFound standsFor(qzEngine engine, qzObject node, std::initializer_list<MathRule> names)
{
    // Qualified to reach the function of the enclosing namespace, which this one of the same name
    // hides from ordinary lookup.
    return quillane::standsFor(engine, node, names, kNameCapacity, kWriter);
}

// Child k, between the texts when it stands for one of the rules.
bool writeWrapped(qzEngine engine, qzObject rule, std::int32_t index, LaTeXSink& sink,
                  std::initializer_list<MathRule> names, std::string_view open, std::string_view close)
{
    const EngineObjectRef child = ruleChild(engine, rule, index);
    if (child.object() == nullptr)
        return false;
    // Tested before the child is written, since the opening text must come first. Failed is kept
    // apart from No: it stops the writing, while No writes the child bare.
    const RuleFound found = standsFor(engine, child.object(), names);
    if (found == RuleFound::Failed)
        return false;
    if (found == RuleFound::Yes)
        latexAppend(sink, open);
    if (!writeLaTeXNode(engine, child.object(), sink))
        return false;
    if (found == RuleFound::Yes)
        latexAppend(sink, close);
    return true;
}

// Child k, as one "\substack" when it stands for stacked carries (a
// vertical pair): in a cell of an array a bare "\\ " would end the row.
bool writeStacked(qzEngine engine, qzObject rule, std::int32_t index, LaTeXSink& sink)
{
    return writeWrapped(engine, rule, index, sink, {MathRule::VerticalPair}, "\\substack{", "}");
}

// The base of a script (child 0), braced when its text may end with a
// script of its own: TeX refuses "x_{i}_{j}" as a double subscript.
bool writeBase(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    // Pairs are listed because their last part may carry a script: "ab_{i}" as the base of a
    // further "j" gives "{ab_{i}}_{j}".
    return writeWrapped(engine, rule, 0, sink,
                        {MathRule::Subscript, MathRule::Superscript, MathRule::Subsuperscript, MathRule::Underscript,
                         MathRule::Underoverscript, MathRule::Overscript, MathRule::HorizontalPair,
                         MathRule::VerticalPair, MathRule::Overlap},
                        "{", "}");
}

// A script: stacked within a columnar layout.
bool writeScript(qzEngine engine, qzObject rule, std::int32_t index, LaTeXSink& sink)
{
    return sink.columnar ? writeStacked(engine, rule, index, sink) : writeChild(engine, rule, index, sink);
}

// A rule's text as texts and children in order, each child fetched, written
// and released where it stands.
struct Piece {
    // A Text piece uses the text alone, a Child or Script piece the index alone, and Base stands
    // for child 0. The text is a view, so what it points to must outlive the piece.
    enum Kind { Text, Child, Script, Base } kind;
    std::string_view text;
    std::int32_t child;
};
// This helper and the three after it work at compile time, which lets writeLaTeXRule keep its
// pieces in static constant arrays.
constexpr Piece text(std::string_view t)
{
    return {Piece::Text, t, -1};
}
constexpr Piece child(std::int32_t index)
{
    return {Piece::Child, {}, index};
}
constexpr Piece script(std::int32_t index)
{
    return {Piece::Script, {}, index};
}
constexpr Piece base()
{
    return {Piece::Base, {}, 0};
}

// Stops at the first child that fails, leaving the earlier pieces in the sink. A child named
// twice, as the base of a presuperscript is, gets fetched and written twice.
bool writePieces(qzEngine engine, qzObject rule, LaTeXSink& sink, std::span<const Piece> pieces)
{
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case Piece::Text:
            latexAppend(sink, piece.text);
            break;
        case Piece::Child:
            if (!writeChild(engine, rule, piece.child, sink))
                return false;
            break;
        case Piece::Script:
            if (!writeScript(engine, rule, piece.child, sink))
                return false;
            break;
        case Piece::Base:
            if (!writeBase(engine, rule, sink))
                return false;
            break;
        }
    }
    return true;
}

// For pieces put together at the call, such as those with an accent chosen from a table. The
// braced list lives until the call returns, which is as long as the span over it is used.
bool writePieces(qzEngine engine, qzObject rule, LaTeXSink& sink, std::initializer_list<Piece> pieces)
{
    return writePieces(engine, rule, sink, std::span<const Piece>(pieces.begin(), pieces.size()));
}

// --- fences ---

struct Delimiter {
    // Compared for equality with a whole label or, in the accent and strike tables, with the whole
    // LaTeX text of a mark.
    std::string_view label;
    std::string_view latex;
};
// "]" opens only a fence with both sides.
constexpr Delimiter kOpenings[] = {
    {"(", "\\left( "},         {"[", "\\left[ "},          {"{", "\\left\\{ "},
    {"|", "\\left| "},         {"∥", "\\left\\| "},        {"⟨", "\\left\\langle "},
    {"⟦", "\\left\\llbracket "}, {"⌈", "\\left\\lceil "}, {"⌊", "\\left\\lfloor "},
    {"]", "\\left] "},
};
// Leaves out "]" by dropping the last entry, so "]" must stay last in the table above. A left
// fence labelled "]" then gets the invisible delimiter.
constexpr std::span<const Delimiter> kLeftFenceOpenings(kOpenings, std::size(kOpenings) - 1);
constexpr Delimiter kClosings[] = {
    {")", "\\right) "},         {"]", "\\right] "},          {"}", "\\right\\} "},
    {"|", "\\right| "},         {"∥", "\\right\\| "},        {"⟩", "\\right\\rangle "},
    {"⟧", "\\right\\rrbracket "}, {"⌉", "\\right\\rceil "}, {"⌋", "\\right\\rfloor "},
    {"[", "\\right[ "},
};
// A symbol outside the lists shows nothing, yet TeX needs every "\right" to
// have its "\left": the invisible delimiter stands in for it.
constexpr Delimiter kUnknownOpening{{}, "\\left. "};
constexpr Delimiter kUnknownClosing{{}, "\\right. "};

// The delimiter of child k's label; null when the label cannot be read.
const Delimiter* readDelimiter(qzEngine engine, qzObject rule, std::int32_t index, std::span<const Delimiter> list,
                               const Delimiter& unknown)
{
    const EngineObjectRef symbol = ruleChild(engine, rule, index);
    if (symbol.object() == nullptr)
        return nullptr;
    char label[kLabelCapacity];
    const std::int32_t length = readTerminalLabel(engine, symbol.object(), MathCharset::Utf8, label, kLabelCapacity);
    if (length < 0)
        return nullptr;
    const std::string_view text(label, static_cast<std::size_t>(length));
    // The entries and the unknown delimiter are constants of the program, so the returned pointer
    // stays valid after the label buffer is gone.
    for (const Delimiter& delimiter : list)
        if (delimiter.label == text)
            return &delimiter;
    return &unknown;
}

// The content is child 0, the opening symbol child 1 and the closing one child 2, but TeX needs
// the content in the middle; hence the order 1, 0, 2.
[[gnu::noinline]] bool writeFence(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    const Delimiter* opening = readDelimiter(engine, rule, 1, kOpenings, kUnknownOpening);
    if (opening == nullptr)
        return false;
    latexAppend(sink, opening->latex);
    const EngineObjectRef content = ruleChild(engine, rule, 0);
    if (content.object() == nullptr)
        return false;
    const RuleFound rows = standsFor(engine, content.object(), {MathRule::VerticalPair});
    if (rows == RuleFound::Failed)
        return false;
    if (rows == RuleFound::Yes)
        latexAppend(sink, "\\begin{matrix} ");
    if (!writeLaTeXNode(engine, content.object(), sink))
        return false;
    if (rows == RuleFound::Yes)
        latexAppend(sink, "\\end{matrix} ");
    // Chosen apart from the opening, so mixed fences work: "[" with ")" gives "\left[ " and
    // "\right) ".
    const Delimiter* closing = readDelimiter(engine, rule, 2, kClosings, kUnknownClosing);
    if (closing == nullptr)
        return false;
    latexAppend(sink, closing->latex);
    return true;
}

// A "{" before rows becomes a cases block unless a grid has more than two columns. Other signs,
// other content and wider grids get the sign itself, closed by the invisible "\right. " that TeX
// needs for the pair.
[[gnu::noinline]] bool writeLeftFence(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    const Delimiter* opening = readDelimiter(engine, rule, 1, kLeftFenceOpenings, kUnknownOpening);
    if (opening == nullptr)
        return false;
    const EngineObjectRef content = ruleChild(engine, rule, 0);
    if (content.object() == nullptr)
        return false;
    const ResolvedRule rows = resolveRule(engine, content.object(),
                                          {MathRule::Table, MathRule::VerticalPair, MathRule::VerticalList},
                                          kNameCapacity, kWriter);
    // Two answers to keep apart: not ok is an error, while an empty rule means that the content is
    // none of the three kinds.
    if (!rows.ok)
        return false;
    if (opening->label != "{" || rows.rule.object() == nullptr) {
        latexAppend(sink, opening->latex);
        const bool written = writeLaTeXNode(engine, content.object(), sink);
        latexAppend(sink, "\\right. ");
        return written;
    }
    // Only a grid rule has its record read. Content of another type keeps the zeros and so passes
    // the width test below.
    std::int32_t grid[2] = {0, 0};
    if (mathNodeType(engine, rows.rule.object()) == QZ_T_MATH_GRID_RULE &&
        !readGridRecord(engine, rows.rule.object(), grid))
        return false;
    // A cases block has two columns, so a grid of three or more keeps its own matrix behind a
    // plain brace.
    if (grid[1] > 2) {
        latexAppend(sink, "\\left\\{ ");
        const bool written = writeLaTeXNode(engine, content.object(), sink);
        latexAppend(sink, "\\right. ");
        return written;
    }
    latexAppend(sink, "\\begin{cases} ");
    // Tells the content to leave out its own matrix or array, as the cases block lays out the rows
    // already. writeLaTeXRule clears the flag at the first rule that is no identity, so a table
    // deeper inside keeps its environment.
    sink.inCases = true;
    const bool written = writeLaTeXNode(engine, content.object(), sink);
    sink.inCases = false;
    latexAppend(sink, "\\end{cases} ");
    return written;
}

// --- marks above and across ---

// Child k written into a scratch output of its own; the text is empty when
// it did not fit, so that only complete texts are compared.
struct Mark {
    char buffer[kScratchCapacity];
    LaTeXSink sink;
    std::string_view text() const
    {
        // latexAppend goes on counting past the end of the buffer, which is how a cut text shows.
        // Exactly 256 bytes are still complete, since no terminating null is stored.
        return sink.length <= sink.capacity ? std::string_view(buffer, static_cast<std::size_t>(sink.length))
                                            : std::string_view();
    }
    bool complete() const { return sink.length <= sink.capacity; }
};
bool writeMark(qzEngine engine, qzObject rule, std::int32_t index, const LaTeXSink& real, Mark& mark)
{
    mark.sink = LaTeXSink{};
    // The sink points into the mark itself, so a mark must stay where it is: the sink of a copy
    // would still write into the first buffer.
    mark.sink.data = mark.buffer;
    mark.sink.capacity = kScratchCapacity;
    // The mark stands as deep in the tree as the text around it, so its sink goes on from that
    // depth instead of starting afresh.
    mark.sink.depth = real.depth;
    return writeChild(engine, rule, index, mark.sink);
}

// The mark, child 1, is written first and apart, because its text decides what comes before the
// base. Over "x", a mark that reads "-" gives "\overline {x}", while "n" gives the plain
// superscript "x^{n}".
[[gnu::noinline]] bool writeOverscript(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    // Matched against the LaTeX already written for the mark, not the engine's label, so the
    // trailing spaces count. The opening brace in the second text is closed by the caller of the
    // table.
    static constexpr Delimiter kAccents[] = {
        {"-", "\\overline {"},
        {"\\wedge ", "\\widehat {"},
        {"\\leftarrow ", "\\overleftarrow {"},
        {"\\rightarrow ", "\\overrightarrow {"},
        {"\\leftrightarrow ", "\\overleftrightarrow {"},
        {"\\frown ", "\\widearc {"},
    };
    Mark mark;
    if (!writeMark(engine, rule, 1, sink, mark))
        return false;
    if (mark.complete())
        for (const Delimiter& accent : kAccents)
            if (mark.text() == accent.label)
                return writePieces(engine, rule, sink, {text(accent.latex), child(0), text("}")});
    if (!writePieces(engine, rule, sink, {base(), text("^{")}))
        return false;
    // A mark too long for the scratch output is written again in full.
    if (mark.complete())
        latexAppend(sink, mark.text());
    else if (!writeChild(engine, rule, 1, sink))
        return false;
    latexAppend(sink, "}");
    return true;
}

// Works like writeOverscript: the LaTeX text of child 1 picks a command around child 0, so "X"
// over "a" gives "\xcancel{a}". With an unlisted mark, or one too long to compare, both children
// are written one after the other.
[[gnu::noinline]] bool writeOverlap(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    static constexpr Delimiter kStrikes[] = {
        {"\\backslash ", "\\bcancel{"},
        {" / ", "\\cancel{"},
        {"\\times ", "\\xcancel{"},
        {"X", "\\xcancel{"},
    };
    Mark mark;
    if (!writeMark(engine, rule, 1, sink, mark))
        return false;
    if (mark.complete()) {
        for (const Delimiter& strike : kStrikes)
            if (mark.text() == strike.label)
                return writePieces(engine, rule, sink, {text(strike.latex), child(0), text("}")});
        // The strike-out stands in text mode: the expression goes back into
        // math mode within it.
        if (mark.text() == "-")
            return writePieces(engine, rule, sink, {text("\\text{\\sout{$"), child(0), text("$}}")});
    }
    return writePieces(engine, rule, sink, {child(0), child(1)});
}

// --- scripts ---

[[gnu::noinline]] bool writePresuperscript(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    {
        // The inner block ends before the general forms below, so these references are released by
        // the time the base is fetched again.
        const EngineObjectRef base = ruleChild(engine, rule, 0);
        if (base.object() == nullptr)
            return false;
        if (mathNodeKind(engine, base.object()) != MathNodeKind::Terminal) {
            // A presuperscript before a root is the root's index: "3" before the root of "x" gives
            // "\sqrt [3] {x}". The radicand is taken from the resolved rule, because the base may
            // be another node that merely stands for the root.
            const ResolvedRule root = resolveRule(engine, base.object(), {MathRule::Sqrt}, kNameCapacity, kWriter);
            if (!root.ok)
                return false;
            if (root.rule.object() != nullptr) {
                if (!writePieces(engine, rule, sink, {text("\\sqrt ["), child(1), text("] {")}) ||
                    !writeChild(engine, root.rule.object(), 1, sink))
                    return false;
                latexAppend(sink, "}");
                return true;
            }
        }
    }
    // The phantom has the height of the base but no width, so the script in front stands where one
    // behind it would: "2" before "x" gives "\vphantom {x}^{2} {x}". The columnar form also draws
    // the parts together with "\!" and lets the script be stacked.
    if (sink.columnar)
        return writePieces(engine, rule, sink,
                           {text("\\!"), text("\\vphantom {"), child(0), text("}^{"), script(1), text("} {"),
                            text("\\!"), child(0), text("}")});
    return writePieces(engine, rule, sink,
                       {text("\\vphantom {"), child(0), text("}^{"), child(1), text("} {"), child(0), text("}")});
}

// Spaces a pair for the narrow columns: "3" and "4" give "3\,4", but after a superscript or
// subscript the negative "\!" takes the place of "\,". A left part with a script in front is
// itself drawn back by "\!".
[[gnu::noinline]] bool writeColumnarPair(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    const EngineObjectRef left = ruleChild(engine, rule, 0);
    if (left.object() == nullptr)
        return false;
    bool scriptLike = false;
    bool prescripted = false;
    if (mathNodeKind(engine, left.object()) != MathNodeKind::Terminal) {
        // Two rules share a flag, so once a superscript is found the test for a subscript is
        // skipped.
        const std::pair<MathRule, bool*> tests[] = {{MathRule::Superscript, &scriptLike},
                                                    {MathRule::Subscript, &scriptLike},
                                                    {MathRule::Presuperscript, &prescripted},
                                                    {MathRule::Presubscript, &prescripted}};
        for (const auto& [name, flag] : tests) {
            if (*flag)
                continue;
            const RuleFound found = standsFor(engine, left.object(), {name});
            if (found == RuleFound::Failed)
                return false;
            *flag = found == RuleFound::Yes;
        }
    }
    if (prescripted)
        latexAppend(sink, "\\!");
    if (!writeLaTeXNode(engine, left.object(), sink))
        return false;
    latexAppend(sink, scriptLike ? "\\!" : "\\,");
    return writeChild(engine, rule, 1, sink);
}

[[gnu::noinline]] bool writeColumnarOverscript(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    latexAppend(sink, "\\overset{");
    if (!writeStacked(engine, rule, 1, sink))
        return false;
    latexAppend(sink, "}{");
    const EngineObjectRef base = ruleChild(engine, rule, 0);
    if (base.object() == nullptr && engineReportsError(engine))
        return false;
    if (base.object() != nullptr) {
        if (!writeLaTeXNode(engine, base.object(), sink))
            return false;
    } else {
        // Closes the empty base and opens a group that the brace below ends: the mark "1" gives
        // "\overset{1}{}{\vphantom{x}}", so the place keeps the height of a letter.
        latexAppend(sink, "}{\\vphantom{x}");
    }
    latexAppend(sink, "}");
    return true;
}

[[gnu::noinline]] bool writeColumnarUnderscript(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    const EngineObjectRef base = ruleChild(engine, rule, 0);
    if (base.object() == nullptr && engineReportsError(engine))
        return false;
    if (base.object() == nullptr)
        return writePieces(engine, rule, sink, {text("{\\vphantom{x}}_{"), script(1), text("}")});
    if (!writePieces(engine, rule, sink, {text("\\underset{"), script(1), text("}{")}) ||
        !writeLaTeXNode(engine, base.object(), sink))
        return false;
    latexAppend(sink, "}");
    return true;
}

// --- lists, tables and columnar layouts ---

// The whole text as "align*", which makes a display of its own; within a
// construct, which stands in math already, a one-column array; as the
// content of cases, bare rows.
[[gnu::noinline]] bool writeVerticalList(qzEngine engine, qzObject rule, LaTeXSink& sink, bool topLevel,
                                         bool inCases)
{
    const std::int32_t count = ruleChildCount(engine, rule);
    if (count < 0)
        return false;
    // texPage looks for this environment and then leaves out the display brackets, so a list
    // inside another construct must not use it.
    const bool aligned = topLevel && !inCases;
    if (aligned)
        latexAppend(sink, "\\begin{align*} & ");
    else if (!inCases)
        latexAppend(sink, "\\begin{array}{l} ");
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            latexAppend(sink, "\\\\ ");
            if (aligned)
                latexAppend(sink, "& ");
        }
        if (!writeChild(engine, rule, i, sink))
            return false;
    }
    if (aligned)
        latexAppend(sink, "\\end{align*} ");
    else if (!inCases)
        latexAppend(sink, "\\end{array} ");
    return true;
}

[[gnu::noinline]] bool writeTable(qzEngine engine, qzObject rule, LaTeXSink& sink, bool inCases)
{
    if (!inCases)
        latexAppend(sink, "\\begin{matrix} ");
    std::int32_t grid[2];
    if (!readGridRecord(engine, rule, grid))
        return false;
    const std::int32_t count = ruleChildCount(engine, rule);
    if (count < 0)
        return false;
    std::int32_t next = 0;
    for (std::int32_t row = 0; row < grid[0]; ++row) {
        for (std::int32_t column = 0; column < grid[1]; ++column) {
            if (next < count) {
                const EngineObjectRef cell = ruleChild(engine, rule, next);
                std::int32_t place[4];
                if (cell.object() == nullptr || !readCellRecord(engine, cell.object(), place))
                    return false;
                if (place[0] == row && place[2] == column) {
                    if (!writeLaTeXNode(engine, cell.object(), sink))
                        return false;
                    ++next;
                }
            }
            if (column < grid[1] - 1)
                latexAppend(sink, "& ");
        }
        if (row < grid[0] - 1)
            latexAppend(sink, "\\\\ ");
        // Rows add separators even without cells, so a huge grid stops here once the limit is
        // reached instead of running through all its rows.
        if (tooLong(sink))
            return false;
    }
    if (!inCases)
        latexAppend(sink, "\\end{matrix} ");
    return true;
}

// Orientation is nonzero for a vertical line. A line stands before the column or row at its
// position, counted from 0; for a horizontal one, first and last are the columns it spans, both
// included.
struct LineRecord {
    std::int32_t orientation, position, first, last;
};
struct LineList {
    LineRecord lines[kMaxLines];
    int count = 0;
};

// "\cline" counts columns from 1, the record from 0: a line from 1 to 2 in a layout of four
// columns gives "\cline{2-3}", one from 0 to 3 gives "\hline ".
void writeRowRule(const LineRecord& line, std::int32_t columns, LaTeXSink& sink)
{
    if (line.first == 0 && line.last == columns - 1) {
        latexAppend(sink, "\\hline ");
        return;
    }
    char text[64];
    // Two numbers of at most 11 characters and the fixed text fit into 64 bytes, so the length
    // returned is that of the text stored.
    const int length = std::snprintf(text, sizeof text, "\\cline{%d-%d}", line.first + 1, line.last + 1);
    latexAppend(sink, std::string_view(text, static_cast<std::size_t>(length)));
}

void writeColumnSpecification(const LineList& vertical, std::int32_t columns, LaTeXSink& sink)
{
    // A "p" column is a paragraph of fixed width, hence text; the "$" signs put before and after a
    // cell bring it back into math. "@{}" takes away the gaps between columns. The ">" and "<"
    // parts need the array package, which the preamble loads.
    static constexpr std::string_view kColumn = "@{}>{$}p{0.35cm}<{$}@{}";
    static constexpr std::string_view kBarredColumn = "|@{}>{$\\:}p{0.35cm}<{$}@{}";
    latexAppend(sink, "\\begin{array}{");
    // The first column not yet described. A line before column 1 of three gives a plain, a barred
    // and a plain column; a line at position 3 is counted apart and adds a "|" at the end.
    std::int32_t next = 0;
    int barsAfterLast = 0;
    for (int i = 0; i < vertical.count; ++i) {
        const std::int32_t position = vertical.lines[i].position;
        if (position < columns) {
            for (std::int32_t column = next; column < position; ++column)
                latexAppend(sink, kColumn);
            latexAppend(sink, kBarredColumn);
            next = std::max(next, position) + 1;
        } else {
            ++barsAfterLast;
        }
    }
    for (std::int32_t column = next; column < columns; ++column)
        latexAppend(sink, kColumn);
    // A line beyond the last column stands to the right of all of them.
    for (int i = 0; i < barsAfterLast; ++i)
        latexAppend(sink, columns == 0 ? "|c" : "|");
    latexAppend(sink, "}");
}

// Goes over the children twice: the first pass collects the lines, because the column
// specification stands before any cell; the second writes the cells row by row and puts each
// horizontal line before its row.
[[gnu::noinline]] bool writeLaTeXColumnar(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    // Makes the pairs and scripts written below take their tight forms and lets stacked carries go
    // into a "\substack".
    sink.columnar = true;
    std::int32_t grid[2];
    if (!readGridRecord(engine, rule, grid))
        return false;
    const std::int32_t columns = grid[1];
    const std::int32_t count = ruleChildCount(engine, rule);
    if (count < 0)
        return false;

    LineList vertical;
    LineList horizontal;
    for (std::int32_t i = 0; i < count; ++i) {
        const EngineObjectRef child = ruleChild(engine, rule, i);
        if (child.object() == nullptr)
            return false;
        if (mathNodeType(engine, child.object()) != QZ_T_MATH_LINE)
            continue;
        std::int32_t record[4];
        if (!readLineRecord(engine, child.object(), record))
            return false;
        LineList& list = record[0] != 0 ? vertical : horizontal;
        // Tested before the line is stored, which would otherwise go past the end of the array.
        if (list.count == kMaxLines)
            return false;
        list.lines[list.count++] = {record[0], record[1], record[2], record[3]};
    }
    writeColumnSpecification(vertical, columns, sink);

    std::int32_t row = 0;
    std::int32_t column = 0;
    int nextLine = 0;
    // Writes separators until the given column is reached, and nothing when it has been. Padding
    // to columns - 1 completes a row, since four columns have three separators.
    const auto pad = [&](std::int32_t until) {
        for (; column < until; ++column)
            latexAppend(sink, "& ");
    };
    for (std::int32_t i = 0; i < count; ++i) {
        const EngineObjectRef child = ruleChild(engine, rule, i);
        if (child.object() == nullptr)
            return false;
        if (mathNodeType(engine, child.object()) != QZ_T_MATH_CELL)
            continue;
        std::int32_t cell[4];
        if (!readCellRecord(engine, child.object(), cell))
            return false;
        // A finished row cannot be reopened, so a cell above the current row is left out.
        if (cell[0] < row)
            continue;
        // Takes one step per turn: a line due at this row, else the cell if its row is reached,
        // else the end of the row. From row 0 to a cell in row 2 with a line at 1: end row 0,
        // write the line, end row 1, write the cell. The horizontal lines must come in order of
        // position, as they are taken one after another.
        for (;;) {
            if (nextLine < horizontal.count && horizontal.lines[nextLine].position == row) {
                writeRowRule(horizontal.lines[nextLine++], columns, sink);
                continue;
            }
            if (row >= cell[0]) {
                pad(cell[2]);
                if (!writeLaTeXNode(engine, child.object(), sink))
                    return false;
                break;
            }
            pad(columns - 1);
            latexAppend(sink, "\\\\ ");
            ++row;
            column = 0;
        }
        if (tooLong(sink))
            return false;
    }
    pad(columns - 1);
    for (; nextLine < horizontal.count; ++nextLine) {
        // TeX accepts a rule only at the start of a row, so the row before it is ended first.
        latexAppend(sink, "\\\\ ");
        writeRowRule(horizontal.lines[nextLine], columns, sink);
    }
    latexAppend(sink, "\\end{array}");
    sink.columnar = false;
    return true;
}

// --- rules ---

bool writeLaTeXRule(qzEngine engine, qzObject rule, LaTeXSink& sink)
{
    // The pieces are static: a walk nests one frame of this per level.
    static constexpr Piece kIdentity[] = {child(0)};
    static constexpr Piece kPair[] = {child(0), child(1)};
    // Child 0 is passed over: the operands are children 1 and 2, and the command draws the bar. A
    // root likewise writes child 1 alone.
    static constexpr Piece kFraction[] = {text("\\dfrac {"), child(1), text("} {"), child(2), text("}")};
    static constexpr Piece kSqrt[] = {text("\\sqrt {"), child(1), text("}")};
    static constexpr Piece kSubscript[] = {base(), text("_{"), child(1), text("}")};
    // The tight forms serve the columnar layout: "\!" draws the script closer, and script lets it
    // be stacked.
    static constexpr Piece kTightSubscript[] = {base(), text("_{"), text("\\!"), script(1), text("}")};
    static constexpr Piece kSuperscript[] = {base(), text("^{"), child(1), text("}")};
    static constexpr Piece kTightSuperscript[] = {base(), text("^{"), text("\\!"), script(1), text("}")};
    static constexpr Piece kSubsuperscript[] = {base(), text("_{"), child(1), text("}^{"), child(2), text("}")};
    static constexpr Piece kVerticalPair[] = {child(0), text("\\\\ "), child(1)};
    static constexpr Piece kPresubscript[] = {text("\\vphantom {"), child(0), text("}_{"), child(1), text("} {"),
                                              child(0), text("}")};
    static constexpr Piece kTightPresubscript[] = {text("\\!"), text("\\vphantom {"), child(0), text("}_{"),
                                                   text("\\!"), script(1), text("} {"), child(0), text("}")};

    const MathRuleName name = readMathRule(engine, rule, kNameCapacity);
    if (!name.read)
        return false;
    const bool columnar = sink.columnar;
    // Whether this rule's text is the whole text, or the content of a cases
    // block, is known here; its children's never are. An identity is its child.
    const bool topLevel = sink.topLevel;
    const bool inCases = sink.inCases;
    // Not restored afterwards, because the first rule that is no identity is the one the flags
    // were meant for; its children and their siblings must find them cleared.
    if (name.rule != MathRule::Identity) {
        sink.topLevel = false;
        sink.inCases = false;
    }
    switch (name.rule) {
    case MathRule::Identity:
        return writePieces(engine, rule, sink, kIdentity);
    case MathRule::HorizontalPair:
        return columnar ? writeColumnarPair(engine, rule, sink) : writePieces(engine, rule, sink, kPair);
    case MathRule::Fence:
        return writeFence(engine, rule, sink);
    case MathRule::Fraction:
        return writePieces(engine, rule, sink, kFraction);
    case MathRule::Sqrt:
        return writePieces(engine, rule, sink, kSqrt);
    case MathRule::Subscript:
        // The two arrays differ in length and so in type; naming the span for one branch gives the
        // conditional a common type.
        return writePieces(engine, rule, sink, columnar ? std::span<const Piece>(kTightSubscript) : kSubscript);
    case MathRule::Superscript:
        return writePieces(engine, rule, sink, columnar ? std::span<const Piece>(kTightSuperscript) : kSuperscript);
    case MathRule::Subsuperscript:
    case MathRule::Underoverscript:
        // Limits are written like scripts: "x" with "i" below and "n" above gives "x_{i}^{n}". TeX
        // itself sets them below and above a large operator such as a sum in display.
        return writePieces(engine, rule, sink, kSubsuperscript);
    case MathRule::Underscript:
        return columnar ? writeColumnarUnderscript(engine, rule, sink) : writePieces(engine, rule, sink, kSubscript);
    case MathRule::Overscript:
        return columnar ? writeColumnarOverscript(engine, rule, sink) : writeOverscript(engine, rule, sink);
    case MathRule::Presuperscript:
        return writePresuperscript(engine, rule, sink);
    case MathRule::VerticalPair:
        // Writes bare rows; the environment around them is left to the caller, as in writeFence,
        // writeLeftFence and writeStacked.
        return writePieces(engine, rule, sink, kVerticalPair);
    case MathRule::LeftFence:
        return writeLeftFence(engine, rule, sink);
    case MathRule::Presubscript:
        return writePieces(engine, rule, sink, columnar ? std::span<const Piece>(kTightPresubscript) : kPresubscript);
    case MathRule::Overlap:
        return writeOverlap(engine, rule, sink);
    case MathRule::Columnar:
        return writeLaTeXColumnar(engine, rule, sink);
    case MathRule::VerticalList:
        return writeVerticalList(engine, rule, sink, topLevel, inCases);
    case MathRule::Table:
        return writeTable(engine, rule, sink, inCases);
    case MathRule::Unknown:
        break;
    }
    reportMathWriterError(kWriter, "unknown rule");
    return false;
}

} // namespace

// Writes into a growing string, cut at the limit, or into a fixed buffer, which takes what fits
// while the length counts on. No terminating null is added.
void latexAppend(LaTeXSink& sink, std::string_view text)
{
    if (sink.grown != nullptr) {
        // Worked out in signed 64 bits and held at 0 or more, so a full string gives no room
        // instead of a huge unsigned number. A limit of 10 with 8 bytes held leaves 2.
        const auto room = static_cast<std::size_t>(std::max<std::int64_t>(
            std::int64_t{sink.limit} - static_cast<std::int64_t>(sink.grown->size()), 0));
        sink.grown->append(text.substr(0, std::min(room, text.size())));
        sink.length = static_cast<std::int32_t>(sink.grown->size());
        return;
    }
    // Without a buffer the text is measured only. With a capacity of 10, a length of 8 and five
    // more bytes, two are copied and the length becomes 13 if the limit allows, which shows the
    // cut.
    if (sink.data != nullptr && sink.length >= 0 && sink.capacity - sink.length > 0) {
        const std::size_t room = static_cast<std::size_t>(sink.capacity - sink.length);
        std::memcpy(sink.data + sink.length, text.data(), std::min(room, text.size()));
    }
    // Added in 64 bits and held at the limit, so the 32-bit length cannot overflow and tooLong
    // sees that the limit was reached.
    const std::int64_t total = static_cast<std::int64_t>(sink.length) + static_cast<std::int64_t>(text.size());
    sink.length = static_cast<std::int32_t>(std::min<std::int64_t>(total, sink.limit));
}

bool writeLaTeXNode(qzEngine engine, qzObject node, LaTeXSink& sink)
{
    // Binds the shared walker to this writer. The recursion runs from writeLaTeXNode through
    // writeMathNode to writeLaTeXRule and, by way of writeChild and its like, back to
    // writeLaTeXNode.
    static constexpr MathNodeWriter<LaTeXSink> kWriting{kWriter, writeLaTeXTerminal, writeLaTeXRule, writeLaTeXNode,
                                                        tooLong};
    return writeMathNode(engine, node, sink, kWriting);
}

} // namespace quillane
