// The columnar environments ("vopadd", "vopsub", "vopmul", "vopdiv") and
// the elements that only matter inside them: "\shift", "\none", "\hline",
// "\cline" and the carries "\c". The elements set the flags of the options
// record wherever they stand; outside an environment nothing reads them.
#include "kinds/math/columnar_grammar.h"
#include "kinds/math/grammar_parser.h"

#include <algorithm>
#include <stdexcept>

namespace quillane {

namespace {

// A carries construct's location: the flag it sets standing alone, and the
// script it makes of a symbol before it.
struct CarryPlace {
    std::string_view location;
    // Decides between carryUp and carryDown when the carries stand alone; with a symbol before
    // them it is not used.
    bool above;
    const char* script;
    // Points to an entry of the engine's function table, so that carries can choose the engine
    // call by location without a switch.
    qzBool (*qzMathColumnarGrammarTable::*rule)(qzEngine, qzObject, int32_t, int32_t, int32_t);
    const char* failure;
};

// A location that is not listed, such as "e" or "w", ends in the error "invalid carry option".
constexpr CarryPlace kCarryPlaces[] = {
    {"n", true, "overscript", &qzMathColumnarGrammarTable::overscriptCarries, "failed to add overscript rule"},
    {"ne", true, "superscript", &qzMathColumnarGrammarTable::superscriptCarries, "failed to add superscript rule"},
    {"se", false, "subscript", &qzMathColumnarGrammarTable::subscriptCarries, "failed to add subscript rule"},
    {"s", false, "underscript", &qzMathColumnarGrammarTable::underscriptCarries, "failed to add underscript rule"},
    {"sw", false, "presubscript", &qzMathColumnarGrammarTable::presubscriptCarries,
     "failed to add presubscript rule"},
    {"nw", true, "presuperscript", &qzMathColumnarGrammarTable::presuperscriptCarries,
     "failed to add presuperscript rule"},
};

// A "\cline" column: spaces, a sign and digits, as far as they go; no
// digits read as 0. Kept within reach of the largest allowed column.
int64_t clineColumn(std::string_view text)
{
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return 0;
    // The index steps over either sign, and only a minus negates. The first column never has a
    // minus, because clineElement splits at the first dash; in "2--5" the second column reads as
    // -5 and is refused there.
    bool negative = false;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    // The cap applies at each digit, so no run of digits can overflow: "99999" goes 9, 99, 999,
    // 1000, 1000. As 1000 lies above the limit of 100, a capped value is still refused.
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), 1000);
    return negative ? -value : value;
}

// Every name but the first two gives the multiplication sign. The caller asks only for
// environments other than "vopdiv", whose sign it makes itself.
const char* operatorSignOf(const std::string& name)
{
    if (name == "vopadd")
        return "+";
    if (name == "vopsub")
        return "-";
    return "×";
}

} // namespace

// The text must begin with one of the four elements, as whatever is not one of the first three is
// taken for "\cline". A left of -1 means that no symbol precedes. Shifts and lines make no symbol:
// they hand left back unchanged and speak to readColumnarElements through the option flags.
int32_t GrammarParser::columnarElement(LatexText& text, int32_t left, uint8_t& stacking)
{
    if (text.startsWith("\\shift")) {
        text.erase(6);
        options_.shiftElement = true;
        return left;
    }
    if (text.startsWith("\\none")) {
        text.erase(5);
        // Reads on after "\none" with no left symbol and a fresh stacking flag. If nothing comes
        // of it, left is returned; if there is no left, the new symbol stands alone; otherwise the
        // two are joined as a horizontal pair.
        stacking = 0;
        const int32_t carriesOnly = parse(text, -1, true, stacking);
        if (carriesOnly == -1)
            return left;
        return left == -1 ? carriesOnly : calls_.horizontalPair(left, carriesOnly);
    }
    if (text.startsWith("\\hline")) {
        text.erase(6);
        // lineElement makes readColumnarElements store a line in the row instead of a cell. The
        // column limits are not set here, unlike in clineElement.
        options_.carryLine = options_.lineElement = true;
        return left;
    }
    return clineElement(text, left);
}

// "\cline{a-b}": a line from column a to column b of its row.
int32_t GrammarParser::clineElement(LatexText& text, int32_t left)
{
    text.erase(6);
    // Positions count from just behind "\cline". For "{2-5}" the braces are at 0 and 4, the range
    // is "2-5" and the columns are 2 and 5.
    const std::string_view rest = text.rest();
    const std::size_t open = rest.find('{'), close = rest.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || open + 1 >= rest.size() || close < open)
        throw std::runtime_error("failed to retrieve cline arguments");
    const std::string_view range = rest.substr(open + 1, close - open - 1);
    const std::size_t dash = range.find('-');
    // The shortest range is a digit, a dash and a digit. "25-" is refused for its missing end,
    // while an empty first column, as in "-12", reads as 0.
    if (range.size() < 3 || dash == std::string_view::npos || dash + 1 == range.size())
        throw std::runtime_error("failed to retrieve cline arguments");
    const int64_t first = clineColumn(range.substr(0, dash)), last = clineColumn(range.substr(dash + 1));
    // Both limits are included, and equal columns are allowed, which gives a line over one column.
    if (first < 0 || first > 100 || last < 0 || last > 100 || last < first)
        throw std::runtime_error("invalid cline arguments");
    options_.carryLine = options_.lineElement = true;
    options_.lineFirstColumn = static_cast<int32_t>(first);
    options_.lineLastColumn = static_cast<int32_t>(last);
    // Drops the argument up to and including the closing brace. It comes after the columns are
    // read, since rest and range are views of this text.
    text.erase(close + 1);
    return left;
}

// "\c[location]{carries}" or "\c{carries}": carries above or below a digit,
// or standing alone in their own cell.
int32_t GrammarParser::carries(LatexText& text, int32_t left)
{
    text.erase(2);
    text.skipSpaces();
    if (text.empty() || (text.front() != '[' && text.front() != '{'))
        throw std::runtime_error("invalid carries arguments");
    const std::string_view rest = text.rest();
    // Carried on from the optional location to the braces, so that one erase afterwards removes
    // both groups.
    std::size_t position = 0;
    std::string location, carriesText;
    if (text.front() == '[' && !readDelimitedGroup(rest, '[', ']', position, location))
        throw std::runtime_error("invalid carries option");
    if (!readDelimitedGroup(rest, '{', '}', position, carriesText))
        throw std::runtime_error("invalid carries");
    text.erase(position);
    // Without a location in brackets, the options of the environment decide.
    if (location.empty())
        location = defaultCarryLocation(options_);

    // Built before the location is looked up, so an error inside the carries is reported ahead of
    // an unknown location.
    const int32_t carried = buildCarries(carriesText);
    const auto place = std::find_if(std::begin(kCarryPlaces), std::end(kCarryPlaces),
                                    [&](const CarryPlace& p) { return p.location == location; });
    if (place == std::end(kCarryPlaces))
        throw std::runtime_error("invalid carry option");
    // Alone, the carries become the element itself, and the flag tells readColumnarElements on
    // which side they belong. After a symbol no flag is set: "\c[ne]{1}" behind a 7 makes a new
    // "superscript" symbol from the 7 and the 1, which takes the place of the 7.
    if (left == -1) {
        (place->above ? options_.carryUp : options_.carryDown) = true;
        return carried;
    }
    const int32_t script = calls_.nonTerminal(place->script);
    calls_.rule(place->rule, place->failure, script, left, carried);
    return script;
}

// The carries separated by "," stacked top to bottom, each a chain of its
// own with a stacking flag of its own.
int32_t GrammarParser::buildCarries(const std::string& carriesText)
{
    int32_t stacked = -1;
    std::size_t start = 0;
    bool first = true;
    // For "1,2" the items start at 0 and 2, and the next start, 4, exceeds the size 3 and ends the
    // loop. The "<=" gives empty text one pass and also reads the empty item after a trailing
    // comma.
    while (start <= carriesText.size()) {
        // A search that finds no comma returns npos, which the minimum turns into the end of the
        // text.
        const std::size_t comma = std::min(carriesText.find(',', start), carriesText.size());
        LatexText item(carriesText.substr(start, comma - start));
        uint8_t stacking = 0;
        const int32_t chain = parseChain(item, stacking);
        // A single item stays as it is. "1,2,3" becomes the pair of 1 and 2, and then the pair of
        // that one and 3.
        if (first) {
            stacked = chain;
        } else {
            const int32_t pair = calls_.nonTerminal("vertical pair");
            calls_.rule(&qzMathColumnarGrammarTable::carryVerticalPair, "failed to add vertical pair rule", pair,
                        stacked, chain);
            stacked = pair;
        }
        first = false;
        start = comma + 1;
    }
    if (stacked == -1)
        throw std::runtime_error("failed to create carries symbol");
    return stacked;
}

// Works in a fixed order: the defaults of the environment come first, so that the options written
// in the header can override them; then the body is read into the table; then rows are aligned and
// columns assigned; then operator signs go in. The grammar is built last, from the finished table.
int32_t GrammarParser::columnarEnvironment(LatexText& text, const std::string& name, const std::string& optionsText,
                                           std::size_t headerLength, uint8_t& stacking)
{
    ColumnarTable table;
    if (!setDefaultOpOptions(options_, name))
        throw std::runtime_error("failed to set default opOption");
    if (!parseOpOptions(optionsText, options_))
        throw std::runtime_error("failed to set opOption");
    text.erase(headerLength);
    readColumnarElements(text, name, table, stacking);

    const bool division = name == "vopdiv";
    // A division's first three rows are placed by its layout.
    table.alignRows(division ? 3 : 0, options_.hfactor);
    table.assignColumns();

    if (options_.voperator != "none") {
        if (options_.voperator == "center")
            throw std::runtime_error("not yet supported option");
        const bool bottom = options_.voperator == "bottom";
        const auto count = static_cast<int64_t>(table.rows.size());
        if (!division) {
            const int64_t lineRow = table.operatorRow == -1 ? count : table.operatorRow;
            const int32_t sign = calls_.terminal(operatorSignOf(name));
            // In the same example the bound is 3, the row count; a "vopmul" stops at the line's
            // row, 2.
            const int64_t to = name == "vopmul" ? lineRow : count;
            // The maximum keeps a line in row 0 from giving -1, which the cast would turn into a
            // huge index.
            const auto target = static_cast<std::size_t>(bottom ? std::max<int64_t>(lineRow - 1, 0) : 0);
            if (!table.addOperatorSign(sign, 0, to, 0, 0, target))
                throw std::runtime_error("failed to add operator sign");
            if (!table.normalizeColumns(0, -1))
                throw std::runtime_error("failed to set columnar index");
        } else {
            // Each subtraction under a line: rows 0 to 2 stand for the dividend.
            for (int64_t i = 0; i < count; ++i) {
                if (table.rows[static_cast<std::size_t>(i)].lines.empty())
                    continue;
                const int32_t sign = calls_.terminal("-");
                // For a line in row 5 the sign goes to row 4 with "bottom" and to row 3 otherwise.
                // The minimum of 3 keeps signs out of the dividend's rows.
                const auto target = static_cast<std::size_t>(std::max<int64_t>(i - (bottom ? 1 : 2), 3));
                if (!table.addOperatorSign(sign, i - 2, i, 3, 1, target))
                    throw std::runtime_error("failed to add operator sign");
            }
            if (!table.normalizeColumns(3, 1))
                throw std::runtime_error("failed to set columnar index");
        }
    }

    ColumnarGrammar grammar(calls_, table);
    if (division)
        return grammar.longDivision(options_.longdiv);
    const int32_t rows = grammar.rows(0, 0, 0, -1, -1);
    // A division has already returned, so the last name is left for "vopmul" alone.
    const char* named = name == "vopadd"   ? "columnar addition"
                        : name == "vopsub" ? "columnar subtraction"
                                           : "columnar multiplication";
    return calls_.named(rows, named);
}

void GrammarParser::readColumnarElements(LatexText& text, const std::string& name, ColumnarTable& table,
                                         uint8_t& stacking)
{
    // Runs on across rows without a reset: one "\shift" in row 1 and another in row 2 give row 2 a
    // start of 2.
    int64_t shifts = 0;
    // The first row is opened here so that rows.back() is valid before any "\\". A "\\" just
    // before the end leaves an empty last row, which counts as a row.
    table.rows.emplace_back();
    for (;;) {
        // Cleared on each pass, so that the flags tested below describe only the element read in
        // this one.
        options_.clearElementFlags();
        if (text.empty())
            throw std::runtime_error("environment not closed");
        if (text.front() == ' ') {
            text.erase(1);
            continue;
        }
        if (text.startsWith("\\\\")) {
            text.erase(2);
            table.rows.emplace_back();
            continue;
        }
        if (text.startsWith("\\end")) {
            std::string endName, endOptions;
            std::size_t length = 0;
            bool isEnd = false;
            if (!readEnvironmentHeader(text.rest(), endName, endOptions, length, isEnd))
                throw std::runtime_error("failed to read environment rule");
            if (isEnd && endName == name) {
                text.erase(length);
                return;
            }
            // The end of another environment is read as an element, which
            // no command table knows.
        }
        // The second call gets the first one's result as its left symbol, so carries written after
        // a digit can join it in the same cell. Flags set by either call count for the element.
        int32_t element = parse(text, -1, false, stacking);
        element = parse(text, element, true, stacking);

        ColumnarRow& row = table.rows.back();
        // Only the first line in the table sets the operator row; later lines leave it alone.
        if (table.operatorRow == -1 && options_.lineElement)
            table.operatorRow = static_cast<int64_t>(table.rows.size()) - 1;
        // Starts with the separator and then grows with each element of the row. From -1, the
        // elements of "1.25" give -1, 0, 1 and 2, so the result is the number of decimals.
        if (row.decimalCount >= 0 || options_.decimalSeparator)
            ++row.decimalCount;
        // A line is stored with its columns and a shift is only counted; neither takes up a cell.
        // The line is tested first, so it wins if both flags are set.
        if (options_.lineElement)
            row.lines.emplace_back(options_.lineFirstColumn, options_.lineLastColumn);
        else if (options_.shiftElement)
            ++shifts;
        else
            row.cells.push_back({options_.carryUp, options_.carryDown, options_.decimalSeparator, false, -1, element});
        // A shift moves its row and every row after it.
        row.start = shifts;
    }
}

} // namespace quillane
