/*
 * Walks a math parse tree from its root and appends the markup to one MathMLSink. writeMathMLNode
 * hands a node to the terminal or the rule writer, and the rule writers return to writeMathMLNode
 * for their children. The sink carries the state that crosses nodes: an open number that later
 * digits may join, and whether a vertical pair already stands in a table. Tags go through the open
 * and close helpers because these end the number first; code that writes an element with write()
 * has to do that itself. A failure returns false up the walk and leaves the markup unfinished, so
 * the document's result is then -1.
 */
#include "kinds/math/mathml_writer.h"

#include "kinds/math/math_parse_tree.h"
#include "kinds/math/mathml_columnar.h"
#include "kinds/math/mathml_symbols.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <span>

namespace quillane {

namespace {

constexpr const char* kWriter = "parseTreeToMathML";
constexpr std::int32_t kNameCapacity = 1024;
// In bytes: 4096 give room for 1024 UTF-32 units, one of them the byte-order mark.
constexpr std::int32_t kLabelCapacity = 4096;
constexpr std::int32_t kScratchCapacity = 1024;
// The longest reference a code point becomes: "&#x10FFFF;".
constexpr std::size_t kLongestEscape = 10;

void write(MathMLSink& sink, std::string_view text)
{
    textSinkWrite(sink.text, text.data(), static_cast<std::ptrdiff_t>(text.size()));
}

// --- labels ---

bool isXmlCharacter(char32_t c)
{
    // The characters XML 1.0 allows: surrogates, U+FFFE, U+FFFF and the controls other than tab,
    // line feed and carriage return fall outside.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A code point as it stands in the text that is matched against the tables;
// one that XML cannot hold becomes the replacement character.
std::size_t escapeCodePoint(char32_t c, char* out)
{
    switch (c) {
    case '&':
        std::memcpy(out, "&amp;", 5);
        return 5;
    case '<':
        std::memcpy(out, "&lt;", 4);
        return 4;
    case '>':
        std::memcpy(out, "&gt;", 4);
        return 4;
    default:
        break;
    }
    // Quotation marks pass unchanged, which element content allows but an attribute value would
    // not; attributes are written with textSinkWriteXmlAttribute instead.
    if (c >= 0x20 && c <= 0x7E) {
        *out = static_cast<char>(c);
        return 1;
    }
    char reference[kLongestEscape + 1];
    // At least four upper-case digits: U+00D7 becomes "&#x00D7;", and a table text has to be
    // spelled the same way to match. The extra byte of the array holds snprintf's terminator,
    // which is not copied.
    const int length =
        std::snprintf(reference, sizeof reference, "&#x%04X;", static_cast<unsigned>(isXmlCharacter(c) ? c : 0xFFFD));
    std::memcpy(out, reference, static_cast<std::size_t>(length));
    return static_cast<std::size_t>(length);
}

// A null symbol means that no table matched; otherwise open and close are the tags of the table
// the symbol came from.
struct TableMatch {
    const MathMLSymbol* symbol = nullptr;
    std::string_view open, close;
};
// The first hit wins, not the longest, so within a table a longer text has to stand before one
// that is its prefix. A table text must not be empty: it would match everything and the caller
// would advance by zero.
TableMatch matchSymbol(std::string_view rest)
{
    static constexpr struct {
        std::span<const MathMLSymbol> (*table)();
        std::string_view open, close;
    } kTables[] = {
        {mathMLOperatorTable, "<mo> ", " </mo>\n"},
        {mathMLTextTable, "<mtext> ", " </mtext>\n"},
        {mathMLIdentifierTable, "<mi> ", " </mi>\n"},
    };
    for (const auto& table : kTables)
        for (const MathMLSymbol& symbol : table.table())
            if (rest.starts_with(symbol.text))
                return {&symbol, table.open, table.close};
    return {};
}

// A run of text that matched no symbol, as one identifier.
void writeIdentifier(MathMLSink& sink, std::string_view run)
{
    // Returning before the number is closed is what lets digits join: the flush between the "1"
    // and the "2" of "12" has an empty run and leaves the number open.
    if (run.empty())
        return;
    closeMathMLNumber(sink);
    write(sink, "<mi> ");
    ++sink.text.indent;
    write(sink, run);
    --sink.text.indent;
    write(sink, " </mi>\n");
}

// Splits escaped text into numbers, table symbols and identifiers. The range from pending to at
// holds what has been passed over without a match; flush writes it as one identifier before
// anything else is written. A number at the end of the text stays open, so terminals "1" and "2"
// side by side become one number 12.
void writeMathMLSymbols(std::string_view text, MathMLSink& sink)
{
    std::size_t pending = 0;
    std::size_t at = 0;
    const auto flush = [&] {
        writeIdentifier(sink, text.substr(pending, at - pending));
        pending = at;
    };
    while (at < text.size()) {
        const char c = text[at];
        // Digits are taken before the tables are asked, so a table text that begins with a digit
        // would not be found.
        if (c >= '0' && c <= '9') {
            flush();
            if (!sink.numberOpen) {
                write(sink, "<mn> ");
                ++sink.text.indent;
                sink.numberOpen = true;
            }
            write(sink, text.substr(at, 1));
            pending = ++at;
            continue;
        }
        // In "3.14" the point joins the open number. In "1.2.3" the second point does not, as
        // separatorSeen is set, and is looked up as a symbol. In "2x," the unmatched x lies
        // between the number and the comma, so the number has ended and the comma stands apart.
        if ((c == ',' || c == '.') && sink.numberOpen && !sink.separatorSeen) {
            if (at > pending) {
                flush();  // closes the number: the separator is a symbol of its own
            } else {
                write(sink, text.substr(at, 1));
                sink.separatorSeen = true;
                pending = ++at;
                continue;
            }
        }
        const TableMatch match = matchSymbol(text.substr(at));
        if (match.symbol != nullptr) {
            // The pending identifier comes first in the text, so it is written first. The number
            // is closed separately because an empty run leaves it open.
            flush();
            closeMathMLNumber(sink);
            write(sink, match.open);
            ++sink.text.indent;
            write(sink, match.symbol->text);
            if (!match.symbol->comment.empty()) {
                write(sink, "<!--");
                write(sink, match.symbol->comment);
                write(sink, "-->");
            }
            --sink.text.indent;
            write(sink, match.close);
            at += match.symbol->text.size();
            pending = at;
            continue;
        }
        // The reference of a character that no table holds stays whole: its
        // "#" and digits are no symbols of the formula.
        if (c == '&') {
            // Jumping past the semicolon keeps the digits of a reference such as "&#x0416;" from
            // being taken as a number. With no semicolon the rest of the text joins the run, which
            // keeps the loop moving.
            const std::size_t end = text.find(';', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            ++at;
        }
    }
    flush();
}

// Reads the label as UTF-32, escapes it unit by unit and splits the result into symbols. Not being
// inlined keeps its 14 KB of buffers (4096 and 10240 bytes) out of the frames that the recursive
// walk stacks up.
[[gnu::noinline]] bool writeMathMLTerminal(qzEngine engine, qzObject node, MathMLSink& sink)
{
    alignas(char32_t) char label[kLabelCapacity];
    const std::int32_t length = readTerminalLabel(engine, node, MathCharset::Utf32, label, kLabelCapacity);
    if (length < 0)
        return false;
    const std::size_t units = static_cast<std::size_t>(length) / 4;
    // A label that is empty or holds only the byte-order mark writes nothing and counts as
    // success.
    if (units < 2)
        return true;
    // Sized for the worst case of 1024 units at 10 bytes each, so the loop needs no bounds check;
    // raising kLongestEscape or the label capacity enlarges it too.
    char text[(kLabelCapacity / 4) * kLongestEscape];
    std::size_t size = 0;
    for (std::size_t i = 1; i < units; ++i) {  // the first unit is the byte-order mark
        char32_t c;
        // Copied rather than read through a cast pointer, which would break the aliasing rules for
        // a char buffer.
        std::memcpy(&c, label + 4 * i, 4);
        size += escapeCodePoint(c, text + size);
    }
    writeMathMLSymbols(std::string_view(text, size), sink);
    return true;
}

// --- children ---

bool writeChild(qzEngine engine, qzObject rule, std::int32_t index, MathMLSink& sink)
{
    const EngineObjectRef child = ruleChild(engine, rule, index);
    return child.object() != nullptr && writeMathMLNode(engine, child.object(), sink);
}

// Fixes the capacity and the writer's name for the shared function. Callers have to test for
// Failed apart from Yes, as a failure must end the walk and not pass for "another rule".
RuleFound standsFor(qzEngine engine, qzObject node, MathRule name)
{
    return quillane::standsFor(engine, node, {name}, kNameCapacity, kWriter);
}

// Child 0 of an underscript or overscript may be absent (a mark with no
// base); a failed fetch is told apart by the engine's error.
bool writeOptionalBase(qzEngine engine, qzObject rule, MathMLSink& sink)
{
    const EngineObjectRef base = ruleChild(engine, rule, 0);
    // An absent base leaves the caller's row empty, which keeps the element's count of children
    // right.
    if (base.object() == nullptr)
        return !engineReportsError(engine);
    return writeMathMLNode(engine, base.object(), sink);
}

// A rule's markup as tags and children in order.
struct Piece {
    // Open, Close and Empty use the tag and hold -1 as child; Child and Row use the index.
    // OptionalRow reads child 0 whatever its index says.
    enum Kind { Open, Close, Empty, Child, Row, OptionalRow } kind;
    std::string_view tag;
    std::int32_t child;
};
constexpr Piece open(std::string_view tag)
{
    return {Piece::Open, tag, -1};
}
constexpr Piece close(std::string_view tag)
{
    return {Piece::Close, tag, -1};
}
constexpr Piece empty(std::string_view tag)
{
    return {Piece::Empty, tag, -1};
}
constexpr Piece child(std::int32_t index)
{
    return {Piece::Child, {}, index};
}
// A child between "<mrow>" and "</mrow>".
constexpr Piece row(std::int32_t index)
{
    return {Piece::Row, {}, index};
}
// The same for a base that may be absent (an empty row).
constexpr Piece optionalRow(std::int32_t index)
{
    return {Piece::OptionalRow, {}, index};
}

// Runs the pieces in order, so the order of a list is the order of the markup and every Open needs
// its Close in the same list or in the code around the call. The first child that fails ends the
// run with its tags still open.
bool writePieces(qzEngine engine, qzObject rule, MathMLSink& sink, std::span<const Piece> pieces)
{
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case Piece::Open:
            openMathMLElement(sink, piece.tag);
            break;
        case Piece::Close:
            closeMathMLElement(sink, piece.tag);
            break;
        case Piece::Empty:
            writeMathMLEmptyElement(sink, piece.tag);
            break;
        case Piece::Child:
            if (!writeChild(engine, rule, piece.child, sink))
                return false;
            break;
        case Piece::Row:
        case Piece::OptionalRow: {
            openMathMLElement(sink, "<mrow>\n");
            const bool written = piece.kind == Piece::Row ? writeChild(engine, rule, piece.child, sink)
                                                          : writeOptionalBase(engine, rule, sink);
            if (!written)
                return false;
            closeMathMLElement(sink, "</mrow>\n");
            break;
        }
        }
    }
    return true;
}

// Lets callers pass a braced list. The list lives until the end of the call, which is as long as
// the span over it is used.
bool writePieces(qzEngine engine, qzObject rule, MathMLSink& sink, std::initializer_list<Piece> pieces)
{
    return writePieces(engine, rule, sink, std::span<const Piece>(pieces.begin(), pieces.size()));
}

// --- fences ---

// The label of child k, read as a terminal's; -1 on failure.
std::int32_t readDelimiterLabel(qzEngine engine, qzObject rule, std::int32_t index, char* label)
{
    const EngineObjectRef symbol = ruleChild(engine, rule, index);
    if (symbol.object() == nullptr)
        return -1;
    return readTerminalLabel(engine, symbol.object(), MathCharset::Utf8, label, kNameCapacity);
}

// Writes the opening tag with child 1 as left delimiter and, for a fence with both sides, child 2
// as right one. Parentheses are the defaults of mfenced and are left out: "(" and "]" give only a
// close attribute.
bool writeFencedTag(qzEngine engine, qzObject rule, bool bothSides, MathMLSink& sink)
{
    char label[kNameCapacity];
    std::int32_t length = readDelimiterLabel(engine, rule, 1, label);
    if (length < 0)
        return false;
    // The tag is written in parts, not by openMathMLElement, so closing the number and raising the
    // indentation at the end are done by hand.
    closeMathMLNumber(sink);
    std::string_view text(label, static_cast<std::size_t>(length));
    if (text == "(") {
        write(sink, "<mfenced");
    } else {
        write(sink, "<mfenced open=\"");
        textSinkWriteXmlAttribute(sink.text, text);
        write(sink, "\"");
    }
    if (bothSides) {
        // This read overwrites the buffer that text points into; the left delimiter has to be
        // written by now.
        length = readDelimiterLabel(engine, rule, 2, label);
        if (length < 0)
            return false;
        text = std::string_view(label, static_cast<std::size_t>(length));
        if (text == ")") {
            write(sink, ">\n");
        } else {
            write(sink, " close=\"");
            textSinkWriteXmlAttribute(sink.text, text);
            write(sink, "\">\n");
        }
    } else {
        // The empty attribute is needed: without it mfenced would supply its default ")".
        write(sink, " close=\"\">\n");
    }
    ++sink.text.indent;
    return true;
}

// Writes child 0 between the delimiters. When it stands for a vertical pair, the table is opened
// here, left-aligned for a fence with only a left side, and rowsExpected tells the pair to write
// bare rows into it.
[[gnu::noinline]] bool writeFence(qzEngine engine, qzObject rule, bool bothSides, MathMLSink& sink)
{
    if (!writeFencedTag(engine, rule, bothSides, sink))
        return false;
    openMathMLElement(sink, "<mrow>\n");
    const EngineObjectRef content = ruleChild(engine, rule, 0);
    if (content.object() == nullptr)
        return false;
    const RuleFound rows = standsFor(engine, content.object(), MathRule::VerticalPair);
    if (rows == RuleFound::Failed)
        return false;
    if (rows == RuleFound::Yes) {
        openMathMLElement(sink, bothSides ? "<mtable>\n" : "<mtable columnalign=\"left\">\n");
        sink.rowsExpected = true;
    }
    const bool written = writeMathMLNode(engine, content.object(), sink);
    // Cleared on success and failure alike, so that the permission to write bare rows does not
    // outlive the content it was given for.
    sink.rowsExpected = false;
    if (!written)
        return false;
    if (rows == RuleFound::Yes)
        closeMathMLElement(sink, "</mtable>\n");
    closeMathMLElement(sink, "</mrow>\n");
    closeMathMLElement(sink, "</mfenced>\n");
    return true;
}

// --- rows of tables ---

// The rows of a table that a fence opened around the pair; a pair anywhere
// else has no table to stand in and opens its own, as rows must stand in one.
[[gnu::noinline]] bool writeVerticalPair(qzEngine engine, qzObject rule, bool rowsExpected, MathMLSink& sink)
{
    if (!rowsExpected)
        openMathMLElement(sink, "<mtable>\n");
    // An item that is itself a pair is flattened into the same table: a pair of a and a pair of b
    // and c gives three rows, not a table within a cell. Other items get a row and a cell of their
    // own.
    for (std::int32_t index : {0, 1}) {
        const EngineObjectRef item = ruleChild(engine, rule, index);
        if (item.object() == nullptr)
            return false;
        const RuleFound rows = standsFor(engine, item.object(), MathRule::VerticalPair);
        if (rows == RuleFound::Failed)
            return false;
        if (rows == RuleFound::Yes) {
            sink.rowsExpected = true;
            const bool written = writeMathMLNode(engine, item.object(), sink);
            sink.rowsExpected = false;
            if (!written)
                return false;
            continue;
        }
        openMathMLElement(sink, "<mtr>\n");
        openMathMLElement(sink, "<mtd>\n");
        if (!writeMathMLNode(engine, item.object(), sink))
            return false;
        closeMathMLElement(sink, "</mtd>\n");
        closeMathMLElement(sink, "</mtr>\n");
    }
    if (!rowsExpected)
        closeMathMLElement(sink, "</mtable>\n");
    return true;
}

// One row with one cell for each child. A vertical pair among the children opens a table inside
// its cell, as rowsExpected is already cleared here.
[[gnu::noinline]] bool writeVerticalList(qzEngine engine, qzObject rule, MathMLSink& sink)
{
    const std::int32_t count = ruleChildCount(engine, rule);
    if (count < 0)
        return false;
    openMathMLElement(sink, "<mtable columnalign=\"left\">\n");
    for (std::int32_t i = 0; i < count; ++i) {
        openMathMLElement(sink, "<mtr>\n");
        openMathMLElement(sink, "<mtd>\n");
        if (!writeChild(engine, rule, i, sink))
            return false;
        closeMathMLElement(sink, "</mtd>\n");
        closeMathMLElement(sink, "</mtr>\n");
    }
    closeMathMLElement(sink, "</mtable>\n");
    return true;
}

// Fills a grid of grid[0] rows and grid[1] columns from children that have to come in row order,
// then column order. next moves on only when its child's place is reached: in a 2 by 2 grid with
// children at (0,0) and (1,1), next stays 1 through (0,1) and (1,0), which remain empty.
[[gnu::noinline]] bool writeTable(qzEngine engine, qzObject rule, MathMLSink& sink)
{
    openMathMLElement(sink, "<mtable>\n");
    std::int32_t grid[2];
    if (!readGridRecord(engine, rule, grid))
        return false;
    const std::int32_t count = ruleChildCount(engine, rule);
    if (count < 0)
        return false;
    std::int32_t next = 0;
    for (std::int32_t row = 0; row < grid[0]; ++row) {
        openMathMLElement(sink, "<mtr>\n");
        for (std::int32_t column = 0; column < grid[1]; ++column) {
            openMathMLElement(sink, "<mtd>\n");
            // A cell that no child fills stays empty: "none" is no content
            // of a table cell.
            if (next < count) {
                const EngineObjectRef cell = ruleChild(engine, rule, next);
                std::int32_t place[4];
                if (cell.object() == nullptr || !readCellRecord(engine, cell.object(), place))
                    return false;
                if (place[0] == row && place[2] == column) {
                    if (!writeMathMLNode(engine, cell.object(), sink))
                        return false;
                    ++next;
                }
            }
            closeMathMLElement(sink, "</mtd>\n");
        }
        closeMathMLElement(sink, "</mtr>\n");
        // The grid's size comes from the record and not from the number of children, so the length
        // is tested after each row to end a huge, mostly empty table early.
        if (mathMLTooLong(sink))
            return false;
    }
    closeMathMLElement(sink, "</mtable>\n");
    return true;
}

// --- marks above and across ---

// Child k written into a scratch sink of its own; the text is empty when it
// did not fit, so that only complete texts are compared.
struct Mark {
    // The sink points into this buffer, so a Mark must not be copied or moved once it has been
    // written.
    char buffer[kScratchCapacity];
    MathMLSink sink;
    std::string_view text() const
    {
        return sink.text.length <= sink.text.capacity
                   ? std::string_view(buffer, static_cast<std::size_t>(sink.text.length))
                   : std::string_view();
    }
};
// A fresh sink keeps the real one's indentation and open number out of the text to compare. The
// depth is carried over so that nesting is still counted from the root and not from the mark.
bool writeMark(qzEngine engine, qzObject rule, std::int32_t index, const MathMLSink& real, Mark& mark)
{
    mark.sink = MathMLSink{};
    mark.sink.text.data = mark.buffer;
    mark.sink.text.capacity = kScratchCapacity;
    mark.sink.depth = real.depth;
    return writeChild(engine, rule, index, mark.sink);
}

// Writes the base, then the mark in a row. The mark is first written to scratch to see whether it
// is a plain minus or a logical and, which become an overline and a circumflex; other marks are
// walked again into the real sink.
[[gnu::noinline]] bool writeOverscript(qzEngine engine, qzObject rule, MathMLSink& sink)
{
    if (!writePieces(engine, rule, sink, {open("<mover>\n"), optionalRow(0), open("<mrow>\n")}))
        return false;
    Mark mark;
    if (!writeMark(engine, rule, 1, sink, mark))
        return false;
    // The comparison covers the whole markup, comment included, so a changed comment in the symbol
    // tables has to be changed in these literals as well.
    const std::string_view accent = mark.text() == "<mo> - </mo>\n" ? "<mo> &#x203E;<!--overline--> </mo>\n"
                                    : mark.text() == "<mo> &#x2227;<!--logical and--> </mo>\n"
                                        ? "<mo> &#x005E;<!--circumflex accent--> </mo>\n"
                                        : std::string_view();
    if (!accent.empty()) {
        closeMathMLNumber(sink);
        write(sink, accent);
    } else if (!writeChild(engine, rule, 1, sink)) {
        return false;
    }
    closeMathMLElement(sink, "</mrow>\n");
    closeMathMLElement(sink, "</mover>\n");
    return true;
}

// Child 1 is the stroke drawn over child 0 and is not written itself: its scratch markup selects
// the notation, and "/" gives "updiagonalstrike". A multiplication sign and a capital X both mean
// the two diagonals. The literals have to agree with the symbol tables to the letter.
[[gnu::noinline]] bool writeOverlap(qzEngine engine, qzObject rule, MathMLSink& sink)
{
    static constexpr struct {
        std::string_view stroke, tag;
    } kStrikes[] = {
        {"<mo> \\ </mo>\n", "<menclose notation=\"downdiagonalstrike\">\n"},
        {"<mo> / </mo>\n", "<menclose notation=\"updiagonalstrike\">\n"},
        {"<mo> - </mo>\n", "<menclose notation=\"horizontalstrike\">\n"},
        {"<mo> &#x00D7;<!--multiplication sign--> </mo>\n",
         "<menclose notation=\"updiagonalstrike downdiagonalstrike\">\n"},
        {"<mi> X </mi>\n", "<menclose notation=\"updiagonalstrike downdiagonalstrike\">\n"},
    };
    Mark mark;
    if (!writeMark(engine, rule, 1, sink, mark))
        return false;
    for (const auto& strike : kStrikes)
        if (mark.text() == strike.stroke)
            return writePieces(engine, rule, sink, {open(strike.tag), child(0), close("</menclose>\n")});
    // Reached by any stroke outside the list, also by one too long for the scratch buffer, whose
    // text is empty.
    reportMathWriterError(kWriter, "unknown symbol");
    return false;
}

// A raised mark before a base is usually a prescript, but before a square root it is the root's
// index: a 3 before the root of x becomes an mroot of x and 3. Terminals skip the test, having no
// rule to resolve.
[[gnu::noinline]] bool writePresuperscript(qzEngine engine, qzObject rule, MathMLSink& sink)
{
    {
        const EngineObjectRef base = ruleChild(engine, rule, 0);
        if (base.object() == nullptr)
            return false;
        if (mathNodeKind(engine, base.object()) != MathNodeKind::Terminal) {
            const ResolvedRule root = resolveRule(engine, base.object(), {MathRule::Sqrt}, kNameCapacity, kWriter);
            if (!root.ok)
                return false;
            if (root.rule.object() != nullptr) {
                openMathMLElement(sink, "<mroot>\n");
                openMathMLElement(sink, "<mrow>\n");
                // Child 1 of the square root is its radicand, the same child that the plain square
                // root writes. mroot takes the radicand first and the index second.
                if (!writeChild(engine, root.rule.object(), 1, sink))
                    return false;
                closeMathMLElement(sink, "</mrow>\n");
                return writePieces(engine, rule, sink, {row(1), close("</mroot>\n")});
            }
        }
    }
    // After the base come the scripts on the right, lower then upper, and after mprescripts those
    // on the left in the same order. Both right slots and the lower left one are filled with none,
    // so that child 1 lands at the upper left.
    return writePieces(engine, rule, sink,
                       {open("<mmultiscripts>\n"), row(0), empty("<none/>\n"), empty("<none/>\n"),
                        empty("<mprescripts/>\n"), empty("<none/>\n"), row(1), close("</mmultiscripts>\n")});
}

// --- rules ---

bool writeMathMLRule(qzEngine engine, qzObject rule, MathMLSink& sink)
{
    // The pieces are static: a walk nests one frame of this per level.
    static constexpr Piece kPair[] = {child(0), child(1)};
    // The numerator and denominator are children 1 and 2; child 0 is not written.
    static constexpr Piece kFraction[] = {open("<mfrac>\n"), row(1), row(2), close("</mfrac>\n")};
    static constexpr Piece kSqrt[] = {open("<msqrt>\n"), child(1), close("</msqrt>\n")};
    static constexpr Piece kSubscript[] = {open("<msub>\n"), row(0), row(1), close("</msub>\n")};
    static constexpr Piece kSuperscript[] = {open("<msup>\n"), row(0), row(1), close("</msup>\n")};
    static constexpr Piece kSubsuperscript[] = {open("<msubsup>\n"), row(0), row(1), row(2), close("</msubsup>\n")};
    static constexpr Piece kUnderscript[] = {open("<munder>\n"), optionalRow(0), row(1), close("</munder>\n")};
    static constexpr Piece kUnderoverscript[] = {open("<munderover>\n"), row(0), row(1), row(2),
                                                 close("</munderover>\n")};
    // The mirror of the presuperscript: child 1 takes the lower left slot and none the upper one.
    static constexpr Piece kPresubscript[] = {open("<mmultiscripts>\n"), row(0),  empty("<none/>\n"),
                                              empty("<none/>\n"),       empty("<mprescripts/>\n"), row(1),
                                              empty("<none/>\n"),       close("</mmultiscripts>\n")};

    const MathRuleName name = readMathRule(engine, rule, kNameCapacity);
    if (!name.read)
        return false;
    // Only choices and identities stand between a table and its rows.
    const bool rowsExpected = sink.rowsExpected;
    // The flag is cleared before any child is walked, so that a pair deeper down, say in a
    // fraction within a row, opens its own table. The vertical pair gets the value saved above; an
    // identity leaves the flag for its child.
    if (name.rule != MathRule::Identity)
        sink.rowsExpected = false;
    switch (name.rule) {
    case MathRule::Identity:
        return writeChild(engine, rule, 0, sink);
    case MathRule::HorizontalPair:
        return writePieces(engine, rule, sink, kPair);
    case MathRule::Fence:
        return writeFence(engine, rule, true, sink);
    case MathRule::Fraction:
        return writePieces(engine, rule, sink, kFraction);
    case MathRule::Sqrt:
        return writePieces(engine, rule, sink, kSqrt);
    case MathRule::Subscript:
        return writePieces(engine, rule, sink, kSubscript);
    case MathRule::Superscript:
        return writePieces(engine, rule, sink, kSuperscript);
    case MathRule::Subsuperscript:
        return writePieces(engine, rule, sink, kSubsuperscript);
    case MathRule::Underscript:
        return writePieces(engine, rule, sink, kUnderscript);
    case MathRule::Overscript:
        return writeOverscript(engine, rule, sink);
    case MathRule::Underoverscript:
        return writePieces(engine, rule, sink, kUnderoverscript);
    case MathRule::Presuperscript:
        return writePresuperscript(engine, rule, sink);
    case MathRule::VerticalPair:
        return writeVerticalPair(engine, rule, rowsExpected, sink);
    case MathRule::LeftFence:
        return writeFence(engine, rule, false, sink);
    case MathRule::Presubscript:
        return writePieces(engine, rule, sink, kPresubscript);
    case MathRule::Overlap:
        return writeOverlap(engine, rule, sink);
    case MathRule::Columnar:
        return writeMathMLColumnar(engine, rule, name.layout, sink);
    case MathRule::VerticalList:
        return writeVerticalList(engine, rule, sink);
    case MathRule::Table:
        return writeTable(engine, rule, sink);
    case MathRule::Unknown:
        break;
    }
    reportMathWriterError(kWriter, "unknown rule");
    return false;
}

} // namespace

// Does nothing when no number is open, so the tag helpers can call it freely. Resetting
// separatorSeen gives the next number a decimal separator of its own.
void closeMathMLNumber(MathMLSink& sink)
{
    if (!sink.numberOpen)
        return;
    write(sink, " </mn>\n");
    --sink.text.indent;
    sink.numberOpen = false;
    sink.separatorSeen = false;
}

void openMathMLElement(MathMLSink& sink, std::string_view tag)
{
    closeMathMLNumber(sink);
    write(sink, tag);
    ++sink.text.indent;
}

void closeMathMLElement(MathMLSink& sink, std::string_view tag)
{
    closeMathMLNumber(sink);
    // Lowered before writing, the reverse of openMathMLElement, so that both tags of an element
    // stand at the same level.
    --sink.text.indent;
    write(sink, tag);
}

void writeMathMLEmptyElement(MathMLSink& sink, std::string_view tag)
{
    closeMathMLNumber(sink);
    write(sink, tag);
}

// The table names the functions that the shared walker calls back; as this function is among them,
// it closes the recursion.
bool writeMathMLNode(qzEngine engine, qzObject node, MathMLSink& sink)
{
    static constexpr MathNodeWriter<MathMLSink> kWriting{kWriter, writeMathMLTerminal, writeMathMLRule, writeMathMLNode,
                                                         mathMLTooLong};
    return writeMathNode(engine, node, sink, kWriting);
}

namespace {

// Wraps the root in math and mstyle and returns the length. Closing mstyle also ends a number left
// open by the last terminal.
std::int32_t writeMathMLDocument(qzEngine engine, qzObject tree, MathMLSink& sink)
{
    openMathMLElement(sink, "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n");
    openMathMLElement(sink, "<mstyle displaystyle=\"true\">\n");
    {
        const EngineObjectRef root = acquireEngineObject(borrowedEngine(engine), tree);
        if (root.object() == nullptr || !writeMathMLNode(engine, root.object(), sink))
            return -1;
    }
    closeMathMLElement(sink, "</mstyle>\n");
    closeMathMLElement(sink, "</math>");
    // Tested once more at the end, because the closing tags may have been what reached the limit.
    return mathMLTooLong(sink) ? -1 : sink.text.length;
}

} // namespace

// A null buffer or a negative capacity becomes capacity 0, which measures without storing. A
// result larger than the capacity means that the stored text is cut off.
std::int32_t parseTreeToMathML(qzEngine engine, qzObject tree, char* buffer, std::int32_t capacity)
{
    MathMLSink sink;
    sink.text.data = buffer;
    sink.text.capacity = buffer != nullptr ? std::max<std::int32_t>(capacity, 0) : 0;
    return writeMathMLDocument(engine, tree, sink);
}

bool parseTreeToMathML(qzEngine engine, qzObject tree, std::string& text)
{
    text.clear();
    MathMLSink sink;
    sink.text.grown = &text;
    return writeMathMLDocument(engine, tree, sink) >= 0;
}

} // namespace quillane
