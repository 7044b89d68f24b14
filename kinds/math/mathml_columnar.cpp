/*
 * Turns the grid the engine recognized for column arithmetic into MathML: a plain stack becomes an
 * mstack, and five notations of long division become an mlongdiv. writeMathMLColumnar reads the
 * grid size and the ruled lines, then classifies the cells to find the separators, the columns of
 * the worked part and the columns that hold two digits. Only then can rows be written, since every
 * gap and line length is counted in those columns. A Layout carries this state through all steps;
 * its cells and carries belong to one row at a time and are cleared before the next. A failure
 * ends the walk with false, possibly after some tags have been written.
 */
#include "kinds/math/mathml_columnar.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

namespace quillane {

namespace {

constexpr const char* kWriter = "parseTreeToMathML";
constexpr std::int32_t kNameCapacity = 1024;
// Fixed tables of one layout, as large as the engine's layouts can be.
constexpr int kMaxLines = 64;
// Also the size of Layout::flags, which is indexed by column: a wider grid is refused at the
// start, and a cell that reaches column 64 or beyond fails the layout.
constexpr std::int32_t kMaxColumns = 64;
constexpr int kMaxCells = 64;
constexpr int kMaxCarries = 64;

// None marks a cell whose content is not a script rule; such a cell has no carries.
enum class Location { None, NorthWest, North, NorthEast, SouthEast, South, SouthWest };

// A nonzero orientation means a vertical line. The position is then the column the line stands
// before, and for a horizontal line the row it stands above; first and last are the inclusive ends
// of its extent.
struct LineRecord {
    std::int32_t orientation, position, first, last;
};
struct LineList {
    LineRecord lines[kMaxLines];
    int count = 0;
};

// One cell of the row being written: the cell, its record, what stands in
// it, and its carries (a run of the row's carry list).
struct RowCell {
    EngineObjectRef cell;
    std::int32_t record[4] = {};
    EngineObjectRef base;
    EngineObjectRef follower;
    Location location = Location::None;
    int firstCarry = 0;
    int carryCount = 0;
};

// The state of one layout. It lives on the heap: layouts may stand within
// the cells of layouts, and the stack holds only the walk.
struct Layout {
    qzEngine engine = nullptr;
    qzObject node = nullptr;
    std::int32_t rows = 0, columns = 0, childCount = 0;
    LineList vertical, horizontal;
    bool flags[kMaxColumns] = {};  // the column holds the two members of a horizontal pair
    RowCell cells[kMaxCells];
    int cellCount = 0;
    EngineObjectRef carries[kMaxCarries];
    int carryCount = 0;

    // Only the used entries are reset. It has to run between rows, because writeStackRows takes a
    // nonzero cellCount as the sign that a row has begun, and the limits on cells and carries hold
    // for one row.
    void clearRow()
    {
        for (int i = 0; i < cellCount; ++i)
            cells[i] = RowCell{};
        for (int i = 0; i < carryCount; ++i)
            carries[i].release();
        cellCount = carryCount = 0;
    }
};

using Flags = const bool*;  // null: no column holds two slots

// How many MathML positions a grid column takes: two when some worked cell in it is a horizontal
// pair, otherwise one. A column outside the table counts as one.
int slots(Flags flags, std::int32_t column)
{
    return 1 + (flags != nullptr && column >= 0 && column < kMaxColumns && flags[column] ? 1 : 0);
}
// Both ends are included, and a range whose last column lies before its first gives 0. With column
// 2 flagged, columns 1 to 3 give 1 + 2 + 1 = 4.
int slotsOf(Flags flags, std::int32_t first, std::int32_t last)
{
    int total = 0;
    for (std::int32_t column = first; column <= last; ++column)
        total += slots(flags, column);
    return total;
}

void writeNones(MathMLSink& sink, int count)
{
    for (int i = 0; i < count; ++i)
        writeMathMLEmptyElement(sink, "<none/>\n");
}

// A row of one empty slot. The children of mlongdiv are told apart by their order (divisor,
// result, dividend), so an absent part still needs a row in its place.
void writeEmptyRow(MathMLSink& sink)
{
    openMathMLElement(sink, "<msrow>\n");
    writeMathMLEmptyElement(sink, "<none/>\n");
    closeMathMLElement(sink, "</msrow>\n");
}

// Writes straight to the text sink, so callers first close a pending number themselves. A format
// with a single %d ignores the second value. The formats used here stay far below the buffer size
// even with the longest integers.
void writeFormatted(MathMLSink& sink, const char* format, int first, int second = 0)
{
    char text[128];
    const int length = std::snprintf(text, sizeof text, format, first, second);
    textSinkWrite(sink.text, text, length);
}

// --- symbol names ---

// The index of the name that the terminal below the node is called by (the
// node followed through choices and identities): -1 for none, -2 on failure.
int namedAs(qzEngine engine, qzObject node, std::span<const std::string_view> names)
{
    // Keeps the node that current points to alive. The next node is fetched from current before
    // held is overwritten, so the old node is let go only once it is no longer needed.
    EngineObjectRef held;
    qzObject current = node;
    for (std::int32_t depth = 0; depth < kMaxMathTreeDepth; ++depth) {
        switch (mathNodeKind(engine, current)) {
        case MathNodeKind::Terminal: {
            char name[kNameCapacity];
            const std::int32_t length = readSymbolName(engine, current, name, kNameCapacity);
            if (length < 0)
                return -2;
            const std::string_view text(name, static_cast<std::size_t>(length));
            int index = 0;
            for (std::string_view wanted : names) {
                if (text == wanted)
                    return index;
                ++index;
            }
            return -1;
        }
        case MathNodeKind::NonTerminal: {
            EngineObjectRef candidate = selectedCandidate(engine, current);
            if (candidate.object() == nullptr)
                return -2;
            held = std::move(candidate);
            break;
        }
        case MathNodeKind::Rule: {
            const MathRuleName rule = readMathRule(engine, current, kNameCapacity);
            if (!rule.read)
                return -2;
            // Only identity is transparent here. A cell that holds any other rule, such as a
            // script or a fraction, is not a separator, even when a separator symbol stands
            // somewhere inside it.
            if (rule.rule != MathRule::Identity)
                return -1;
            EngineObjectRef child = ruleChild(engine, current, 0);
            if (child.object() == nullptr)
                return -2;
            held = std::move(child);
            break;
        }
        case MathNodeKind::Other:
            reportMathWriterError(kWriter, "unknown node type");
            return -2;
        }
        current = held.object();
    }
    // The depth limit ran out before a terminal was reached, which counts as a failure and not as
    // "no such name".
    return -2;
}

// --- classifying the children ---

bool readLayoutCell(qzEngine engine, qzObject cell, std::int32_t record[4])
{
    // The record holds the first row, last row, first column and last column. The column test
    // keeps later lookups in flags within the table.
    return readCellRecord(engine, cell, record) && record[2] < kMaxColumns && record[3] < kMaxColumns;
}

// Sorts the lines by orientation and keeps the order of the children within each list. That order
// matters later: entry 0 is taken for the line of the division itself, and writeStackRows takes
// the horizontal lines one after another.
bool collectLines(Layout& layout)
{
    for (std::int32_t i = 0; i < layout.childCount; ++i) {
        const EngineObjectRef child = ruleChild(layout.engine, layout.node, i);
        if (child.object() == nullptr)
            return false;
        if (mathNodeType(layout.engine, child.object()) != QZ_T_MATH_LINE)
            continue;
        std::int32_t record[4];
        if (!readLineRecord(layout.engine, child.object(), record))
            return false;
        LineList& list = record[0] != 0 ? layout.vertical : layout.horizontal;
        // A full list fails the whole layout, so that no line is dropped silently.
        if (list.count == kMaxLines)
            return false;
        list.lines[list.count++] = {record[0], record[1], record[2], record[3]};
    }
    return true;
}

// The columns of the two separator symbols. The number of columns serves as "not found" because it
// is one past the last valid column, so comparisons such as "left of b" hold for every cell until
// b is known.
struct Separators {
    std::int32_t a, b;  // equal to the number of columns while not found
    std::int32_t worked = 0;  // the right end of the worked part
};

// The separator symbols of the divisions that have two; the compiler of
// grammars names "=" "equal sign", the recognizer "equals sign".
struct SeparatorNames {
    std::span<const std::string_view> first, second;
};
// The returned spans point into the arrays below, which are static so that they outlive the call.
// German division takes the default branch.
SeparatorNames separatorNames(ColumnarLayout layout)
{
    static constexpr std::string_view kSolidus[] = {"solidus"}, kReverseSolidus[] = {"reverse solidus"},
                                      kRight[] = {"right parenthesis"}, kLeft[] = {"left parenthesis"},
                                      kColon[] = {"colon"}, kEquals[] = {"equals sign", "equal sign"};
    switch (layout) {
    case ColumnarLayout::Dutch:
        return {kSolidus, kReverseSolidus};
    case ColumnarLayout::Indian:
        return {kRight, kLeft};
    default:
        return {kColon, kEquals};
    }
}

// Whether the cell belongs to the worked part of the layout; -1 on failure.
int classifyCell(const Layout& layout, ColumnarLayout kind, qzObject cell, const std::int32_t record[4],
                 std::int32_t bar, Separators& separators)
{
    const std::int32_t firstRow = record[0], lastRow = record[1], firstColumn = record[2], lastColumn = record[3];
    switch (kind) {
    case ColumnarLayout::Stack:
        return 1;
    case ColumnarLayout::English:
        // The first one-row cell that is a right parenthesis ends the divisor; later ones are not
        // looked at. All cells count as worked in this notation, whichever side of the parenthesis
        // they are on.
        if (separators.a == layout.columns && firstRow == lastRow) {
            static constexpr std::string_view kClosing[] = {"right parenthesis"};
            const int named = namedAs(layout.engine, cell, kClosing);
            if (named == -2)
                return -1;
            if (named == 0)
                separators.a = lastColumn;
        }
        return 1;
    case ColumnarLayout::French:
        // Without a vertical line the bar equals the number of columns, so this holds for every
        // cell.
        return lastColumn < bar ? 1 : 0;
    case ColumnarLayout::Dutch:
    case ColumnarLayout::Indian:
    case ColumnarLayout::German: {
        // Below the top row there is only working, so just the cells confined to row 0 are tested
        // for separators and sides.
        if (firstRow != 0 || lastRow != 0)
            return 1;
        const SeparatorNames names = separatorNames(kind);
        if (separators.a == layout.columns) {
            const int named = namedAs(layout.engine, cell, names.first);
            if (named == -2)
                return -1;
            if (named >= 0)
                separators.a = lastColumn;
        }
        if (separators.b == layout.columns) {
            const int named = namedAs(layout.engine, cell, names.second);
            if (named == -2)
                return -1;
            if (named >= 0)
                separators.b = lastColumn;
        }
        if (kind == ColumnarLayout::German)
            return lastColumn < separators.a ? 1 : 0;
        // This works with the separators found so far and so relies on the top row coming from
        // left to right. For 3/12\4 the solidus sets a = 1 and the reverse solidus b = 4: the cell
        // at column 0 is refused while a is still the column count, columns 2 and 3 are accepted,
        // and column 5 fails against b.
        return firstColumn > separators.a && lastColumn < separators.b ? 1 : 0;
    }
    }
    return 1;
}

// Fills the separators, the right end of the worked part and the flags in one pass over the
// children. It must finish before any output, since one pair in a lower row widens its column for
// the rows above it too.
bool classifyCells(Layout& layout, ColumnarLayout kind, std::int32_t bar, Separators& separators)
{
    for (std::int32_t i = 0; i < layout.childCount; ++i) {
        const EngineObjectRef child = ruleChild(layout.engine, layout.node, i);
        if (child.object() == nullptr)
            return false;
        if (mathNodeType(layout.engine, child.object()) != QZ_T_MATH_CELL)
            continue;
        std::int32_t record[4];
        if (!readLayoutCell(layout.engine, child.object(), record))
            return false;
        const int worked = classifyCell(layout, kind, child.object(), record, bar, separators);
        if (worked < 0)
            return false;
        if (worked == 0)
            continue;
        separators.worked = std::max(separators.worked, record[3]);
        // The call succeeds with an empty rule when the cell is no horizontal pair; only a failed
        // lookup ends the classification.
        const ResolvedRule pair =
            resolveRule(layout.engine, child.object(), {MathRule::HorizontalPair}, kNameCapacity, kWriter);
        if (!pair.ok)
            return false;
        if (pair.rule.object() != nullptr)
            layout.flags[record[3]] = true;
    }
    return true;
}

// --- carries ---

Location locationOf(MathRule rule)
{
    switch (rule) {
    case MathRule::Presuperscript:
        return Location::NorthWest;
    case MathRule::Overscript:
        return Location::North;
    case MathRule::Superscript:
        return Location::NorthEast;
    case MathRule::Subscript:
        return Location::SouthEast;
    case MathRule::Underscript:
        return Location::South;
    case MathRule::Presubscript:
        return Location::SouthWest;
    default:
        return Location::None;
    }
}

// North needs no attribute because it is the default of mscarries. None does not get here: a level
// of carries exists only if some cell has a location.
std::string_view carriesTag(Location location)
{
    switch (location) {
    case Location::NorthWest:
        return "<mscarries location=\"nw\">\n";
    case Location::NorthEast:
        return "<mscarries location=\"ne\">\n";
    case Location::SouthEast:
        return "<mscarries location=\"se\">\n";
    case Location::South:
        return "<mscarries location=\"s\">\n";
    case Location::SouthWest:
        return "<mscarries location=\"sw\">\n";
    default:
        return "<mscarries>\n";
    }
}

// The default stands for SouthWest alone. A cell with location None has no carries, so
// writeStackCarries writes an empty slot for it and does not ask for a tag.
std::string_view carryTag(Location location)
{
    switch (location) {
    case Location::NorthWest:
        return "<mscarry location=\"nw\">\n";
    case Location::North:
        return "<mscarry location=\"n\">\n";
    case Location::NorthEast:
        return "<mscarry location=\"ne\">\n";
    case Location::SouthEast:
        return "<mscarry location=\"se\">\n";
    case Location::South:
        return "<mscarry location=\"s\">\n";
    default:
        return "<mscarry location=\"sw\">\n";
    }
}

// The carries of a chain, top first: "vertical pair" stacks two chains,
// "identity" and choices lead on, anything else is one carry. A node of no
// parse-tree type ends its chain.
bool collectCarryChain(Layout& layout, qzObject node, std::int32_t depth)
{
    // The count goes on from the depth readRowCell had reached, so cell and chain share one limit.
    if (depth >= kMaxMathTreeDepth)
        return false;
    const qzEngine engine = layout.engine;
    switch (mathNodeKind(engine, node)) {
    case MathNodeKind::Terminal:
        break;
    case MathNodeKind::NonTerminal: {
        const EngineObjectRef candidate = selectedCandidate(engine, node);
        return candidate.object() != nullptr && collectCarryChain(layout, candidate.object(), depth + 1);
    }
    case MathNodeKind::Rule: {
        const MathRuleName name = readMathRule(engine, node, kNameCapacity);
        if (!name.read)
            return false;
        if (name.rule == MathRule::Identity || name.rule == MathRule::VerticalPair) {
            // Child 0 goes first, which gives the order from top to bottom. An identity has only
            // its first child followed.
            for (std::int32_t index : {0, 1}) {
                const EngineObjectRef part = ruleChild(engine, node, index);
                if (part.object() == nullptr || !collectCarryChain(layout, part.object(), depth + 1))
                    return false;
                if (name.rule == MathRule::Identity)
                    break;
            }
            return true;
        }
        break;
    }
    case MathNodeKind::Other:
        reportMathWriterError(kWriter, "unknown node type");
        return true;
    }
    if (layout.carryCount == kMaxCarries)
        return false;
    // The entry holds its own reference, because the candidate and part references of the
    // recursion end when it returns, while the carries are needed until the row is written.
    layout.carries[layout.carryCount++] = acquireEngineObject(borrowedEngine(engine), node);
    return true;
}

// What stands in the cell: followed down through choices and identities; a
// horizontal pair gives the follower (its second member) and leads on with
// its first; a script rule gives the base and the carries at its location;
// anything else is the base.
bool readRowCell(Layout& layout, RowCell& cell)
{
    const qzEngine engine = layout.engine;
    EngineObjectRef held;
    qzObject current = cell.cell.object();
    for (std::int32_t depth = 0; depth < kMaxMathTreeDepth; ++depth) {
        switch (mathNodeKind(engine, current)) {
        case MathNodeKind::Terminal:
            cell.base = acquireEngineObject(borrowedEngine(engine), current);
            return true;
        case MathNodeKind::NonTerminal: {
            EngineObjectRef candidate = selectedCandidate(engine, current);
            if (candidate.object() == nullptr)
                return false;
            held = std::move(candidate);
            break;
        }
        case MathNodeKind::Rule: {
            const MathRuleName name = readMathRule(engine, current, kNameCapacity);
            if (!name.read)
                return false;
            if (name.rule == MathRule::Identity || name.rule == MathRule::HorizontalPair) {
                if (name.rule == MathRule::HorizontalPair) {
                    // The follower is set aside and the walk goes on with the first member, so a
                    // script on that member still yields its base and carries.
                    cell.follower = ruleChild(engine, current, 1);
                    if (cell.follower.object() == nullptr)
                        return false;
                }
                EngineObjectRef first = ruleChild(engine, current, 0);
                if (first.object() == nullptr)
                    return false;
                held = std::move(first);
                break;
            }
            cell.location = locationOf(name.rule);
            if (cell.location == Location::None) {
                cell.base = acquireEngineObject(borrowedEngine(engine), current);
                return true;
            }
            cell.base = ruleChild(engine, current, 0);
            // An empty base is accepted unless the engine reports an error: the carries are still
            // written, and the row gets an empty slot beneath them.
            if (cell.base.object() == nullptr && engineReportsError(engine))
                return false;
            const EngineObjectRef chain = ruleChild(engine, current, 1);
            if (chain.object() == nullptr)
                return false;
            // The carries of all cells of a row share one list, so a cell keeps just its start and
            // length. If the list holds 2 entries and the chain adds 3, firstCarry is 2 and
            // carryCount is 3.
            cell.firstCarry = layout.carryCount;
            if (!collectCarryChain(layout, chain.object(), depth))
                return false;
            cell.carryCount = layout.carryCount - cell.firstCarry;
            return true;
        }
        case MathNodeKind::Other:
            reportMathWriterError(kWriter, "unknown node type");
            return false;
        }
        current = held.object();
    }
    return false;
}

// <none/> for the slots of the columns from first to last.
void writeGap(MathMLSink& sink, Flags flags, std::int32_t first, std::int32_t last)
{
    writeNones(sink, slotsOf(flags, first, last));
}

// An absent node is replaced by an empty slot only on request. A follower asks for one only where
// its column has two slots; in a single column it leaves no trace.
bool writeNodeOrNone(qzEngine engine, const EngineObjectRef& node, bool none, MathMLSink& sink)
{
    if (node.object() != nullptr)
        return writeMathMLNode(engine, node.object(), sink);
    if (none)
        writeMathMLEmptyElement(sink, "<none/>\n");
    return true;
}

bool writeStackCarries(Layout& layout, std::int32_t lastColumn, Flags flags, MathMLSink& sink)
{
    // All cells are read before anything is written, because the carry rows come before the digits
    // and their number is that of the tallest chain. The row must have at least one cell, as the
    // trailing gaps start from the last one.
    int depth = 0;
    for (int i = 0; i < layout.cellCount; ++i) {
        if (!readRowCell(layout, layout.cells[i]))
            return false;
        depth = std::max(depth, layout.cells[i].carryCount);
    }
    // The first cell with a script sets the location for the whole carry row; carries placed
    // elsewhere get an mscarry of their own.
    Location rowLocation = Location::None;
    for (int i = 0; i < layout.cellCount && rowLocation == Location::None; ++i)
        rowLocation = layout.cells[i].location;

    for (int level = 0; level < depth; ++level) {
        openMathMLElement(sink, carriesTag(rowLocation));
        for (int i = 0; i < layout.cellCount; ++i) {
            const RowCell& cell = layout.cells[i];
            if (i > 0)
                writeGap(sink, flags, layout.cells[i - 1].record[3] + 1, cell.record[2] - 1);
            // Shorter chains are aligned at the bottom, next to the digits. With depth 3 and a
            // cell of one carry, above is 2: levels 0 and 1 get empty slots, and level 2 writes
            // the carry at firstCarry + 2 - 2.
            const int above = depth - cell.carryCount;
            if (level < above) {
                writeMathMLEmptyElement(sink, "<none/>\n");
            } else {
                const bool own = cell.location != rowLocation;
                if (own)
                    openMathMLElement(sink, carryTag(cell.location));
                if (!writeMathMLNode(layout.engine, layout.carries[cell.firstCarry + level - above].object(), sink))
                    return false;
                // Each carry belongs to a column of its own, so the number is closed after every
                // one. In the digit row below, nothing closes it between neighbouring cells.
                closeMathMLNumber(sink);
                if (own)
                    closeMathMLElement(sink, "</mscarry>\n");
            }
            if (slots(flags, cell.record[3]) == 2)
                writeMathMLEmptyElement(sink, "<none/>\n");
        }
        // The stack is aligned on the right, so missing columns at the right end must be filled to
        // keep the digits in place. Missing columns at the left need nothing.
        writeGap(sink, flags, layout.cells[layout.cellCount - 1].record[3] + 1, lastColumn);
        closeMathMLElement(sink, "</mscarries>\n");
    }

    openMathMLElement(sink, "<msrow>\n");
    for (int i = 0; i < layout.cellCount; ++i) {
        const RowCell& cell = layout.cells[i];
        if (i > 0)
            writeGap(sink, flags, layout.cells[i - 1].record[3] + 1, cell.record[2] - 1);
        if (!writeNodeOrNone(layout.engine, cell.base, true, sink) ||
            !writeNodeOrNone(layout.engine, cell.follower, slots(flags, cell.record[3]) == 2, sink))
            return false;
    }
    writeGap(sink, flags, layout.cells[layout.cellCount - 1].record[3] + 1, lastColumn);
    closeMathMLElement(sink, "</msrow>\n");
    return true;
}

// --- rows ---

void writeStackLine(const LineRecord& line, std::int32_t firstColumn, std::int32_t lastColumn, Flags flags,
                    MathMLSink& sink)
{
    // The line goes straight to the text sink, so a number still open has to end first.
    closeMathMLNumber(sink);
    if (line.first == firstColumn && line.last == lastColumn) {
        textSinkWrite(sink.text, "<msline/>\n");
        return;
    }
    // The position counts the slots to the right of the line, the length those it covers. In
    // columns 0 to 4 without pairs, a line from 1 to 3 gets position 1 and length 3; if column 3
    // holds a pair, the length becomes 4.
    writeFormatted(sink, "<msline position=\"%d\" length=\"%d\"/>\n", slotsOf(flags, line.last + 1, lastColumn),
                   slotsOf(flags, line.first, line.last));
}

// A block of the grid written as consecutive rows, with all bounds inclusive. A last column before
// the first one makes a group without cells. firstLine skips leading horizontal lines that the
// division style already stands for.
struct RowGroup {
    std::int32_t firstRow, lastRow, firstColumn, lastColumn;
    Flags flags = nullptr;
    const LineList* lines = nullptr;
    int firstLine = 0;
    // WhenNoCell puts an empty row where a row has no cells; WhenNothing does so only if the group
    // wrote neither a row nor a line.
    enum EmptyRow { Never, WhenNoCell, WhenNothing } emptyRow = Never;
};

// The rows of a group, reading the children once, in order, across them:
// a row takes the cells of the group's columns that begin on it; a row
// without such a cell ends the group.
bool writeStackRows(Layout& layout, const RowGroup& group, MathMLSink& sink)
{
    const qzEngine engine = layout.engine;
    // Kept across the rows, so the children are expected in row order and none is read again for a
    // later row.
    std::int32_t next = 0;
    int nextLine = group.firstLine;
    bool wrote = false;
    for (std::int32_t row = group.firstRow; row <= group.lastRow; ++row) {
        while (next < layout.childCount) {
            EngineObjectRef child = ruleChild(engine, layout.node, next);
            if (child.object() == nullptr)
                return false;
            if (mathNodeType(engine, child.object()) != QZ_T_MATH_CELL) {
                ++next;
                continue;
            }
            std::int32_t record[4];
            if (!readLayoutCell(engine, child.object(), record))
                return false;
            if (record[2] < group.firstColumn || record[3] > group.lastColumn) {
                ++next;
                continue;
            }
            if (record[0] != row) {
                // Once the row has cells, a cell of another row ends it and stays unread for the
                // next round. Before that, such cells are passed over, which is how a group
                // starting at row 1 gets past the cells of row 0.
                if (layout.cellCount > 0)
                    break;
                ++next;
                continue;
            }
            if (layout.cellCount == kMaxCells)
                return false;
            RowCell& cell = layout.cells[layout.cellCount++];
            cell.cell = std::move(child);
            std::copy(record, record + 4, cell.record);
            ++next;
        }
        if (layout.cellCount == 0) {
            if (group.emptyRow == RowGroup::WhenNoCell) {
                writeEmptyRow(sink);
                wrote = true;
            }
            break;
        }
        // A line is written above the row whose number is its position. At most one is taken per
        // row, and a line that does not match yet holds back those after it.
        if (group.lines != nullptr && nextLine < group.lines->count &&
            group.lines->lines[nextLine].position == row) {
            writeStackLine(group.lines->lines[nextLine++], group.firstColumn, group.lastColumn, group.flags, sink);
        }
        const bool written = writeStackCarries(layout, group.lastColumn, group.flags, sink);
        // Cleared before the result is tested, so the references of the row are released on
        // failure too.
        layout.clearRow();
        if (!written || mathMLTooLong(sink))
            return false;
        wrote = true;
    }
    // Lines not yet placed, such as one under the last row, follow at the end. They count as
    // output, so no empty row is added after them.
    if (group.lines != nullptr)
        for (; nextLine < group.lines->count; ++nextLine, wrote = true)
            writeStackLine(group.lines->lines[nextLine], group.firstColumn, group.lastColumn, group.flags, sink);
    // A long division needs a third part after its divisor and result.
    if (!wrote && group.emptyRow == RowGroup::WhenNothing)
        writeEmptyRow(sink);
    return true;
}

// --- layouts ---

bool writeDivision(Layout& layout, ColumnarLayout kind, const Separators& separators, std::int32_t bar,
                   MathMLSink& sink)
{
    const std::int32_t last = layout.columns - 1;
    const std::int32_t lastRow = layout.rows - 1;
    const std::int32_t a = separators.a, b = separators.b, worked = separators.worked;
    const Flags flags = layout.flags;
    const auto rows = [&](RowGroup group) { return writeStackRows(layout, group, sink); };
    switch (kind) {
    case ColumnarLayout::English: {
        // A first horizontal line at row 0 has nothing above it, so the dividend is on row 0 and
        // the result is written empty. Otherwise the result takes row 0 and the dividend row 1.
        const bool quotient = layout.horizontal.count == 0 || layout.horizontal.lines[0].position != 0;
        const std::int32_t dividendRow = quotient ? 1 : 0;
        openMathMLElement(sink, "<mlongdiv longdivstyle=\"lefttop\">\n");
        if (a >= 1) {
            if (!rows({dividendRow, dividendRow, 0, a - 1, nullptr, nullptr, 0, RowGroup::WhenNoCell}))
                return false;
        } else {
            writeEmptyRow(sink);
        }
        if (quotient) {
            if (!rows({0, 0, 0, last, nullptr, nullptr, 0, RowGroup::WhenNoCell}))
                return false;
        } else {
            writeEmptyRow(sink);
        }
        if (!rows({dividendRow, lastRow, a + 1, worked, flags, &layout.horizontal, 1, RowGroup::WhenNothing}))
            return false;
        break;
    }
    case ColumnarLayout::French: {
        // A bar before column 0 leaves nothing on its left. The last group then ends at column -1,
        // takes no cell, and still supplies the third part as an empty row or through its lines.
        bool barFirst = false;
        for (int i = 0; i < layout.vertical.count; ++i)
            barFirst = barFirst || layout.vertical.lines[i].position == 0;
        openMathMLElement(sink, "<mlongdiv longdivstyle=\"stackedrightright\">\n");
        // To the right of the bar, row 0 holds the divisor and row 1 the result; the dividend with
        // its working is on the left.
        if (!rows({0, 0, bar, last, nullptr, nullptr, 0, RowGroup::WhenNoCell}) ||
            !rows({1, 1, bar, last, nullptr, nullptr, 0, RowGroup::WhenNoCell}) ||
            !rows({0, lastRow, 0, barFirst ? -1 : worked, flags, &layout.horizontal, 1, RowGroup::WhenNothing}))
            return false;
        break;
    }
    case ColumnarLayout::Dutch:
    case ColumnarLayout::Indian:
    case ColumnarLayout::German: {
        const bool german = kind == ColumnarLayout::German;
        openMathMLElement(sink, kind == ColumnarLayout::Dutch    ? "<mlongdiv longdivstyle=\"left/\\right\">\n"
                                : kind == ColumnarLayout::Indian ? "<mlongdiv longdivstyle=\"left)(right\">\n"
                                                                 : "<mlongdiv longdivstyle=\":right=right\">\n");
        const RowGroup divisor = german ? RowGroup{0, 0, a + 1, b - 1} : RowGroup{0, 0, 0, a - 1};
        const RowGroup dividend = german ? RowGroup{0, 0, 0, a - 1, flags} : RowGroup{0, 0, a + 1, b - 1, flags};
        // The order is divisor, result, dividend in every notation, whatever the order on the
        // page. For a german 12:4=3, a is 2 and b is 4, so the groups take column 3, then column
        // 5, then columns 0 to 1.
        for (RowGroup group : {divisor, RowGroup{0, 0, b + 1, last}, dividend}) {
            group.emptyRow = RowGroup::WhenNoCell;
            if (!rows(group))
                return false;
        }
        closeMathMLNumber(sink);
        // A negative position moves the working to the right, past the end of the dividend. With b
        // = 4 and working as far as column 5, the two slots of columns 4 and 5 give -2; working
        // that ends before the separator gives 0.
        writeFormatted(sink, "<msgroup position=\"%d\">\n", -slotsOf(flags, german ? a : b, worked));
        // The opening tag went through writeFormatted, which leaves the indent alone, so it is
        // raised here for the rows inside.
        ++sink.text.indent;
        // All horizontal lines belong to the working here, so none is skipped. Without rows below
        // the first, the group stays empty.
        if (!rows({1, lastRow, 0, worked, flags, &layout.horizontal, 0}))
            return false;
        closeMathMLElement(sink, "</msgroup>\n");
        break;
    }
    // Not reached from writeMathMLColumnar, which writes a stack itself before it gets here.
    case ColumnarLayout::Stack:
        return false;
    }
    closeMathMLElement(sink, "</mlongdiv>\n");
    return true;
}

} // namespace

// On false the sink may already hold opened elements without their ends, so its text is complete
// only when true is returned.
bool writeMathMLColumnar(qzEngine engine, qzObject node, ColumnarLayout kind, MathMLSink& sink)
{
    const auto layout = std::make_unique<Layout>();
    layout->engine = engine;
    layout->node = node;
    std::int32_t grid[2];
    if (!readGridRecord(engine, node, grid) || grid[1] > kMaxColumns)
        return false;
    layout->rows = grid[0];
    layout->columns = grid[1];
    layout->childCount = ruleChildCount(engine, node);
    // The lines come before the cells, because the bar found among them decides which cells of a
    // french division are worked.
    if (layout->childCount < 0 || !collectLines(*layout))
        return false;
    // The bar of a french division is its first vertical line wherever that
    // stands among the children; without one, everything is worked.
    const std::int32_t bar = layout->vertical.count > 0 ? layout->vertical.lines[0].position : layout->columns;
    Separators separators{layout->columns, layout->columns};
    if (!classifyCells(*layout, kind, bar, separators))
        return false;

    if (kind == ColumnarLayout::Stack) {
        openMathMLElement(sink, "<mstack stackalign=\"right\">\n");
        // The whole grid is one group with all its lines, and the first row without cells ends it.
        if (!writeStackRows(*layout, {0, layout->rows - 1, 0, layout->columns - 1, layout->flags, &layout->horizontal},
                            sink))
            return false;
        closeMathMLElement(sink, "</mstack>\n");
        return true;
    }
    // The alignment stands on the style around the division: a long
    // division takes none of its own.
    openMathMLElement(sink, "<mstyle decimalpoint=\"\" stackalign=\"right\">\n");
    if (!writeDivision(*layout, kind, separators, bar, sink))
        return false;
    closeMathMLElement(sink, "</mstyle>\n");
    return true;
}

} // namespace quillane
