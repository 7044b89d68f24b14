/*
 * Runs an ink script: tokens are gathered into statements, and each statement is sent to the first
 * table row whose word pattern and argument signature both fit. The row's handler calls back into
 * the parser, which may read further statements from the same lexer. Points collect in x_ and y_,
 * strokeEnds_ marks where each stroke stops, and ranges of strokes still to be reported wait in
 * pending_. Closing a unit, field or page, or adding a string, passes those ranges to the
 * addStroke callback. Missing pages and fields are opened with empty names on the way. A nonzero
 * callback result normally travels up and ends the run.
 */
#include "document/ink_script_parser.h"

#include "document/path_functions.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

namespace quillane {

namespace {

// Tested as a bit mask: InkTokenEndInString and InkTokenEndInEscape both contain the 1024 bit of
// InkTokenEnd, so input that stops inside a string ends the statement too.
constexpr int endsStatement = InkTokenSpace | InkTokenEnd;

// Position after the bracket that closes the one at open.
std::size_t afterClosingBracket(std::string_view pattern, std::size_t open)
{
    // Depth makes nested groups count as one: in "[[ADD_]STROKES]" opened at 0, the bracket at 6
    // brings depth from 2 to 1, the one at 14 brings it to 0, and the result is 15.
    int depth = 0;
    for (std::size_t i = open; i < pattern.size(); ++i) {
        if (pattern[i] == '[')
            ++depth;
        else if (pattern[i] == ']' && --depth == 0)
            return i + 1;
    }
    return pattern.size();
}

// Matches the pattern at word[at]; the position after it, or npos.
std::size_t matchAt(std::string_view pattern, std::string_view word, std::size_t at)
{
    // A bracketed group is optional: it is taken when it matches and passed over when it does not.
    // "[ADD_]STROKE" on "STROKE" skips the group with at still 0, then matches the letters and
    // returns 6. There is no going back to try without a group that matched, so "[A]AB" does not
    // match "AB"; table patterns must not depend on that.
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '[') {
            const std::size_t after = afterClosingBracket(pattern, i);
            // When "[" is the last character, after is i + 1, and the subtraction would wrap
            // around to a huge unsigned length.
            const std::size_t inner = after > i + 1 ? after - i - 2 : 0;
            const std::size_t matched = matchAt(pattern.substr(i + 1, inner), word, at);
            if (matched != std::string_view::npos)
                at = matched;
            i = after;
            continue;
        }
        if (at >= word.size() || word[at] != pattern[i])
            return std::string_view::npos;
        ++at;
        ++i;
    }
    return at;
}

// Kinds of argument a signature can ask for. Unknown accepts no token, so a signature with a name
// missing from the list below cannot match.
enum class ArgumentType { Keyword, Count, Integer, Number, Range, InkRange, String, Unknown };

ArgumentType argumentType(std::string_view name)
{
    struct Name {
        std::string_view text;
        ArgumentType type;
    };
    static constexpr Name names[] = {
        {"KEYWORD", ArgumentType::Keyword}, {"KWD", ArgumentType::Keyword},
        {"INDEX", ArgumentType::Count},     {"IDX", ArgumentType::Count},
        {"COUNT", ArgumentType::Count},     {"CNT", ArgumentType::Count},
        {"INTEGER", ArgumentType::Integer}, {"INT", ArgumentType::Integer},
        {"I", ArgumentType::Integer},       {"NUMBER", ArgumentType::Number},
        {"NUM", ArgumentType::Number},      {"N", ArgumentType::Number},
        {"RANGE", ArgumentType::Range},     {"RNG", ArgumentType::Range},
        {"R", ArgumentType::Range},         {"INK_RANGE", ArgumentType::InkRange},
        {"IRNG", ArgumentType::InkRange},   {"IR", ArgumentType::InkRange},
        {"STRING", ArgumentType::String},   {"STR", ArgumentType::String},
        {"S", ArgumentType::String},
    };
    for (const Name& n : names) {
        if (n.text == name)
            return n.type;
    }
    return ArgumentType::Unknown;
}

// An unsigned integer is the most adaptable token: it serves as a count, integer, number, range or
// ink range. A signed integer is refused as a count, and a real fits Number alone.
bool accepts(ArgumentType type, int code)
{
    switch (type) {
    case ArgumentType::Keyword: return code == InkTokenKeyword;
    case ArgumentType::Count: return code == InkTokenUnsignedInteger;
    case ArgumentType::Integer: return code == InkTokenSignedInteger || code == InkTokenUnsignedInteger;
    case ArgumentType::Number:
        return code == InkTokenReal || code == InkTokenSignedInteger || code == InkTokenUnsignedInteger;
    case ArgumentType::Range: return code == InkTokenIntegerRange || code == InkTokenUnsignedInteger;
    case ArgumentType::InkRange:
        return code == InkTokenInkRange || code == InkTokenIntegerRange || code == InkTokenUnsignedInteger;
    case ArgumentType::String: return code == InkTokenString;
    case ArgumentType::Unknown: break;
    }
    return false;
}

// Expects a token that accepts() has passed for this type; the code is then looked at again just
// to choose between the forms a type allows.
InkArgumentValue valueOf(ArgumentType type, const InkScriptToken& token)
{
    InkArgumentValue value;
    const std::int32_t* in = token.integers;
    std::int32_t* out = value.integers;
    switch (type) {
    case ArgumentType::Keyword:
    case ArgumentType::String: value.text = token.text; break;
    case ArgumentType::Count:
    case ArgumentType::Integer: out[0] = in[0]; break;
    case ArgumentType::Number:
        // An integer given as a number goes through float, which is exact up to 16777216; 16777217
        // would become 16777216.
        value.number = token.code == InkTokenReal ? token.number : static_cast<float>(in[0]);
        break;
    case ArgumentType::Range:
        out[0] = in[0];
        // A single integer stands for a range of one: 7 becomes 7 to 7.
        out[1] = token.code == InkTokenIntegerRange ? in[1] : in[0];
        break;
    case ArgumentType::InkRange:
        if (token.code == InkTokenInkRange) {
            std::copy(in, in + 4, out);
        } else {
            // Plain integers name whole strokes: 2 to 4 gives first stroke 2, last stroke 4 and
            // last point -1, the mark for the end of that stroke. out[1], the first point, keeps
            // the value InkArgumentValue starts with.
            out[0] = in[0];
            out[2] = token.code == InkTokenIntegerRange ? in[1] : in[0];
            out[3] = -1;
        }
        break;
    case ArgumentType::Unknown: break;
    }
    return value;
}

// The cast relies on run() passing this as the argument of the dispatch; the handlers below must
// not be dispatched with any other kind of pointer.
InkScriptParser& parserOf(void* argument)
{
    return *static_cast<InkScriptParser*>(argument);
}

// A successful signature match leaves at least one value for each name, so front() is valid as
// long as index is below the number of names in the row's signature.
const InkArgumentValue& only(const InkArguments& arguments, std::size_t index)
{
    return arguments[index].front();
}

int addStrokesCommand(void* p, const InkArguments& a)
{
    return parserOf(p).addStrokes(only(a, 0).integers[0]);
}
int addStrokeCommand(void* p, const InkArguments& a)
{
    return parserOf(p).addStroke(only(a, 0).integers[0]);
}
int startPageCommand(void* p, const InkArguments& a)
{
    return parserOf(p).startPage(only(a, 0).text);
}
int startFieldCommand(void* p, const InkArguments& a)
{
    return parserOf(p).startField(only(a, 0).text);
}
int startInputUnitCommand(void* p, const InkArguments& a)
{
    return parserOf(p).startInputUnit(only(a, 0).text);
}
int addStringCommand(void* p, const InkArguments& a)
{
    return parserOf(p).addString(only(a, 0).text);
}
int startRecognitionUnitCommand(void* p, const InkArguments& a)
{
    return parserOf(p).startRecognitionUnit(only(a, 0).text);
}
// The repeated "IRNG..." gathers all its values under index 0, so the whole list is handed on
// instead of one value.
int setStrokesCommand(void* p, const InkArguments& a)
{
    return parserOf(p).setStrokes(a[0]);
}
int guideBoxCommand(void* p, const InkArguments& a)
{
    return parserOf(p).setGuideBox(only(a, 0).number, only(a, 1).number, only(a, 2).number, only(a, 3).number);
}
int oneGuideLineCommand(void* p, const InkArguments& a)
{
    return parserOf(p).setGuideLines(false, 1, only(a, 0).number, 0, 0);
}
// The second argument is the midline, not the gap; with one line the gap is passed as 0. The forms
// with a midline also close the open unit first.
int oneGuideLineWithMidlineCommand(void* p, const InkArguments& a)
{
    return parserOf(p).setGuideLines(true, 1, only(a, 0).number, 0, only(a, 1).number);
}
int guideLinesCommand(void* p, const InkArguments& a)
{
    return parserOf(p).setGuideLines(false, only(a, 0).integers[0], only(a, 1).number, only(a, 2).number, 0);
}
int guideLinesWithMidlineCommand(void* p, const InkArguments& a)
{
    return parserOf(p).setGuideLines(true, only(a, 0).integers[0], only(a, 1).number, only(a, 2).number,
                                     only(a, 3).number);
}
int addResourceCommand(void* p, const InkArguments& a)
{
    return parserOf(p).addResource(only(a, 0).text);
}

// Row order decides between rows that fit alike. The two patterns bracketed as a whole also match
// the empty word, which stands for a statement without a command. A lone 5 there, or after
// STROKES, fits CNT first and reads five strokes; 0,5 fails CNT and falls to "IRNG...", which
// selects strokes. SET_STROKES 5 reaches the second form directly and selects stroke 5. The
// GUIDE_LINES rows differ by number of arguments, and those with three or four need an unsigned
// integer first.
constexpr InkCommandEntry commandTable[] = {
    {"[[ADD_]STROKES]", "CNT", addStrokesCommand},
    {"[ADD_]STROKE", "CNT", addStrokeCommand},
    {"[START_]PAGE", "STR", startPageCommand},
    {"[START_]FIELD", "STR", startFieldCommand},
    {"[START_]INPUT[_UNIT]", "KWD", startInputUnitCommand},
    {"[ADD_]STRING", "STR", addStringCommand},
    {"[START_]RECOGNITION_UNIT", "KWD", startRecognitionUnitCommand},
    {"[ADD_]LABEL", "STR", addStringCommand},
    {"[[SET_]STROKES]", "IRNG...", setStrokesCommand},
    {"[SET_]GUIDE_BOX", "NUM,NUM,NUM,NUM", guideBoxCommand},
    {"[SET_]GUIDE_LINES", "NUM", oneGuideLineCommand},
    {"[SET_]GUIDE_LINES", "NUM,NUM", oneGuideLineWithMidlineCommand},
    {"[SET_]GUIDE_LINES", "CNT,NUM,NUM", guideLinesCommand},
    {"[SET_]GUIDE_LINES", "CNT,NUM,NUM,NUM", guideLinesWithMidlineCommand},
    {"[ADD_]RESOURCE", "STR", addResourceCommand},
};

// An absent callback counts as success. The text pointer belongs to the string passed in, so a
// callback that wants to keep it must copy it.
int call(int (*callback)(void*, const char*), void* data, const std::string& text)
{
    return callback != nullptr ? callback(data, text.c_str()) : 0;
}

} // namespace

// The pattern has to use up the whole word: "[ADD_]STROKE" on "STROKES" stops at 6 of 7 and fails.
// A failed match gives npos, which no word size equals.
bool matchInkPattern(std::string_view pattern, std::string_view word)
{
    return matchAt(pattern, word, 0) == word.size();
}

// Fills arguments with one list per signature name. Each name needs at least one token, a repeated
// name takes as many as fit without giving any back, and tokens left over make the match fail.
// After a failure arguments may hold the lists of the names that did match.
bool matchInkSignature(std::string_view signature, const InkStatement& statement, InkArguments* arguments)
{
    if (arguments != nullptr)
        arguments->clear();
    std::size_t next = 0;
    while (!signature.empty()) {
        const std::size_t comma = signature.find(',');
        std::string_view name = signature.substr(0, comma);
        signature = comma == std::string_view::npos ? std::string_view() : signature.substr(comma + 1);
        const bool repeated = name.ends_with("...");
        if (repeated)
            name.remove_suffix(3);
        const ArgumentType type = argumentType(name);
        std::vector<InkArgumentValue> values;
        std::size_t taken = 0;
        while (next < statement.size() && accepts(type, statement[next].code) && (repeated || taken == 0)) {
            if (arguments != nullptr)
                values.push_back(valueOf(type, statement[next]));
            ++next;
            ++taken;
        }
        if (taken == 0)
            return false;
        if (arguments != nullptr)
            arguments->push_back(std::move(values));
    }
    return next == statement.size();
}

// Tells three outcomes apart when no handler settles the command. A word no row knows gives
// InkScriptNoMatch; a known word whose arguments fit no row gives InkScriptParseError; and if a
// handler itself answers InkScriptNoMatch, later rows are still tried and the final answer stays
// InkScriptNoMatch. A row without a handler succeeds and does nothing.
int dispatchInkCommand(std::span<const InkCommandEntry> table, void* argument, std::string_view word,
                       const InkStatement& statement)
{
    bool patternMatched = false;
    bool declined = false;
    InkArguments arguments;
    for (const InkCommandEntry& row : table) {
        if (!matchInkPattern(row.pattern, word))
            continue;
        patternMatched = true;
        if (!matchInkSignature(row.signature, statement, &arguments))
            continue;
        const int result = row.handler != nullptr ? row.handler(argument, arguments) : InkScriptSuccess;
        if (result != InkScriptNoMatch)
            return result;
        declined = true;
    }
    return patternMatched && !declined ? InkScriptParseError : InkScriptNoMatch;
}

std::span<const InkCommandEntry> inkCommandTable()
{
    return commandTable;
}

InkScriptParser::InkScriptParser(ByteReadFunction read, void* context, std::span<const InkCommandEntry> table,
                                 const InkScriptCallbacks& callbacks, void* data)
    : callbacks_(callbacks), data_(data), lexer_(read, context), table_(table)
{
}

// Loops until the input ends or a step returns nonzero. On an error the page is not closed, so
// ranges still pending are not reported.
int InkScriptParser::run()
{
    try {
        for (;;) {
            InkStatement statement;
            if (const int result = readStatement(statement))
                return result;
            // An empty statement means the end of input; closing the page here delivers the ranges
            // still waiting.
            if (statement.empty())
                return endPage();
            int result = 0;
            if (statement.size() == 1 && statement.front().code == InkTokenKeyword) {
                // A command word always takes the next statement as its arguments.
                InkStatement arguments;
                if ((result = readStatement(arguments)) != 0)
                    return result;
                if (arguments.empty())
                    return InkScriptParseError;
                result = dispatchInkCommand(table_, this, statement.front().text, arguments);
                // The arguments have been read already, so skipping drops the word and that one
                // statement together.
                if (result == InkScriptNoMatch)
                    continue;  // commands outside the table are skipped
            } else {
                // Values without a command word can reach just the rows whose pattern matches an
                // empty word. Nothing identifies such data as an unknown command, so here a
                // missing match is an error and not a skip.
                result = dispatchInkCommand(table_, this, "", statement);
                if (result == InkScriptNoMatch)
                    result = InkScriptParseError;
            }
            if (result != 0)
                return result;
        }
    } catch (const std::bad_alloc&) {
        return InkScriptOutOfMemory;
    }
}

// Collects value tokens up to the next InkTokenSpace or the end of input. Returns 0 with an empty
// statement at the end, and nonzero for an overflowing number or when the diagnostic callback asks
// to stop.
int InkScriptParser::readStatement(InkStatement& statement)
{
    statement.clear();
    for (;;) {
        if (lexer_.endOfInput())
            return 0;
        InkScriptToken token;
        int code = lexer_.next(token);
        // A separator left in front of the statement would otherwise end it before its first
        // value.
        if (code == InkTokenSpace)
            code = lexer_.next(token);
        // One comma is allowed after a value. A comma at the start, or the second of two in a row,
        // goes to the diagnostic callback like junk and is dropped, while the values around it are
        // kept.
        bool afterValue = false;
        while ((code & endsStatement) == 0) {
            if (code < InkTokenComma) {
                // Out-of-range numbers are errors: reading them as wrapped or
                // infinite values would corrupt the ink silently.
                if (token.overflow)
                    return InkScriptParseError;
                statement.push_back(std::move(token));
                afterValue = true;
            } else if (code == InkTokenComma && afterValue) {
                afterValue = false;
            } else {
                afterValue = false;
                if (callbacks_.diagnostic != nullptr) {
                    const int result = callbacks_.diagnostic(data_, lexer_.lineNumber(), code & ~InkTokenEnd,
                                                             lexer_.tokenText().c_str());
                    if (result != 0)
                        return result;
                }
            }
            code = lexer_.next(token);
        }
        // Only the real end of input makes an empty statement: a statement of
        // nothing but junk is skipped, so a stray byte cannot cut the file short.
        if (!statement.empty() || (code & InkTokenEnd) != 0)
            return 0;
    }
}

// Takes a statement of exactly one number, so x and y must be separate statements and not joined
// by a comma. At the end of input the empty statement fails the signature, which makes a stroke
// cut short a parse error; value is then left alone.
int InkScriptParser::readNumber(float& value)
{
    InkStatement statement;
    if (const int result = readStatement(statement))
        return result;
    InkArguments arguments;
    if (!matchInkSignature("NUM", statement, &arguments))
        return InkScriptParseError;
    value = only(arguments, 0).number;
    return 0;
}

// Reads count strokes, each a statement with its point count followed by that many x and y
// statements. For a count of 2 the input may run 1, x, y, 2, x, y, x, y. A count of zero reads
// nothing.
int InkScriptParser::addStrokes(std::int32_t count)
{
    for (std::int32_t k = 0; k < count; ++k) {
        InkStatement statement;
        if (const int result = readStatement(statement))
            return result;
        if (statement.size() != 1 || statement.front().code != InkTokenUnsignedInteger)
            return InkScriptParseError;
        if (const int result = addStroke(statement.front().integers[0]))
            return result;
    }
    return 0;
}

int InkScriptParser::addStroke(std::int32_t pointCount)
{
    // Keeps every stroke index within 32 bits, as ranges store them so.
    if (strokeEnds_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return InkScriptOutOfMemory;
    const auto index = static_cast<std::int32_t>(strokeEnds_.size());
    // The new stroke starts out empty, ending where the stored points end. Its end moves with each
    // complete point, so stroke() gives a consistent view even if reading breaks off halfway; the
    // range is appended only after the last point.
    strokeEnds_.push_back(x_.size());
    // The count is not trusted for memory: the points are stored as they
    // arrive, and a short file fails before it could claim much.
    for (std::int32_t k = 0; k < pointCount; ++k) {
        float x = 0, y = 0;
        if (const int result = readNumber(x))
            return result;
        if (const int result = readNumber(y))
            return result;
        x_.push_back(x);
        y_.push_back(y);
        strokeEnds_.back() = x_.size();
    }
    appendRange({index, 0, index, -1});
    return 0;
}

// Each stroke begins where the one before it ends: with ends 3 and 5, stroke 1 starts at point 3
// and has 2 points. The index must be below the number of strokes, and the pointers hold only
// until more points are added, since the vectors may move.
InkStoredStroke InkScriptParser::stroke(std::size_t index) const
{
    const std::size_t begin = index == 0 ? 0 : strokeEnds_[index - 1];
    return {x_.data() + begin, y_.data() + begin, strokeEnds_[index] - begin};
}

void InkScriptParser::appendRange(const InkScriptRange& range)
{
    // A range that goes on where a whole-stroke range ends joins it.
    if (!pending_.empty() && range.firstPoint == 0) {
        InkScriptRange& last = pending_.back();
        // Ranges {0,0,0,-1} and {1,0,1,-1} become {0,0,1,-1}, so a run of strokes read in order
        // needs one entry. Adding {2,0,2,4} gives {0,0,2,4}, which stops inside a stroke and takes
        // no further range. The sum is done in 64 bits because lastStroke may be the largest
        // 32-bit value.
        if (last.lastPoint == -1 && std::int64_t{last.lastStroke} + 1 == range.firstStroke) {
            last.lastStroke = range.lastStroke;
            last.lastPoint = range.lastPoint;
            return;
        }
    }
    pending_.push_back(range);
}

// An open page is ended first, which delivers its ranges. With no page open, ranges of strokes
// read so far are dropped here; the strokes stay stored and a later setStrokes can still name
// them.
int InkScriptParser::startPage(const std::string& name)
{
    if (pageOpen_) {
        if (const int result = endPage())
            return result;
    }
    pageOpen_ = true;
    pending_.clear();
    return call(callbacks_.startPage, data_, name);
}

int InkScriptParser::startField(const std::string& name)
{
    return openField(name, true);
}

// The previous unit is closed, and its ranges delivered, before the keyword is looked at, so this
// happens even when the keyword turns out to be unknown.
int InkScriptParser::startInputUnit(const std::string& keyword)
{
    if (const int result = closeUnitAndEnsureField())
        return result;
    if (keyword == "CHAR" || keyword == "CHARACTER")
        return openUnit(InkUnitCharacter, InkUnitCharacter);
    if (keyword == "WORD")
        return openUnit(InkUnitWord, InkUnitWord);
    if (keyword == "SINGLE_LINE_TEXT" || keyword == "LINE")
        return openUnit(InkUnitLine, InkUnitLine);
    if (keyword == "MULTI_LINE_TEXT" || keyword == "TEXT")
        return openUnit(InkUnitText, InkUnitText);
    return InkScriptParseError;
}

// INK and SPACE both open a unit of character type and differ in what the callback is told.
// POSSIBLY_MISSING_SPACE opens no unit and makes no callback of its own; it closes the previous
// unit and drops the ranges left pending.
int InkScriptParser::startRecognitionUnit(const std::string& keyword)
{
    if (const int result = closeUnitAndEnsureField())
        return result;
    if (keyword == "INK")
        return openUnit(InkUnitCharacter, InkUnitInk);
    if (keyword == "SPACE")
        return openUnit(InkUnitCharacter, InkUnitSpace);
    if (keyword == "POSSIBLY_MISSING_SPACE") {
        pending_.clear();
        return 0;
    }
    return InkScriptParseError;
}

int InkScriptParser::openUnit(std::int32_t type, std::int32_t reported)
{
    unitType_ = type;
    // A unit starts with no ink of its own. Ranges gathered while no unit was open have not been
    // delivered by the closing step, and are discarded here.
    pending_.clear();
    return callbacks_.startInputUnit != nullptr ? callbacks_.startInputUnit(data_, reported) : 0;
}

int InkScriptParser::addString(const std::string& text)
{
    if (const int result = closeUnitAndEnsureField())
        return result;
    // Needed when no unit was open, as closing delivers nothing then. The strokes thus reach the
    // callbacks before the string that follows them.
    if (const int result = deliverRanges())
        return result;
    return call(callbacks_.addString, data_, text);
}

// Adds to the pending ranges and does not replace them. Stroke and point numbers are checked at
// delivery, so a range may name strokes that are read later in the script.
int InkScriptParser::setStrokes(const std::vector<InkArgumentValue>& ranges)
{
    if (const int result = ensureField())
        return result;
    for (const InkArgumentValue& r : ranges)
        appendRange({r.integers[0], r.integers[1], r.integers[2], r.integers[3]});
    return 0;
}

// A nonzero result from opening the page or field is ignored here; the guide callback alone
// decides the result.
int InkScriptParser::setGuideBox(float x, float y, float width, float height)
{
    ensureFieldIgnoringResults();
    return callbacks_.setGuideBox != nullptr ? callbacks_.setGuideBox(data_, x, y, width, height) : 0;
}

int InkScriptParser::setGuideLines(bool endsUnit, std::int32_t count, float baseline, float gap, float midline)
{
    // Ending the unit delivers its strokes before the callback receives the new guide.
    if (endsUnit) {
        if (const int result = endOpenUnit())
            return result;
    }
    ensureFieldIgnoringResults();
    return callbacks_.setGuideLines != nullptr ? callbacks_.setGuideLines(data_, count, baseline, gap, midline) : 0;
}

int InkScriptParser::addResource(const std::string& name)
{
    ensureFieldIgnoringResults();
    return call(callbacks_.addResource, data_, name);
}

// Unlike startPage, this leaves pending_ alone, so strokes read before any page belong to the page
// opened here.
int InkScriptParser::openImplicitPage()
{
    if (pageOpen_)
        return 0;
    pageOpen_ = true;
    return call(callbacks_.startPage, data_, std::string());
}

// Ends the old field before the new one is reported, and makes sure a page exists around it. An
// explicit field statement discards ranges not yet delivered; a field opened because something
// needed one keeps them.
int InkScriptParser::openField(const std::string& name, bool fromStatement)
{
    if (fieldOpen_) {
        if (const int result = endField())
            return result;
    }
    if (const int result = openImplicitPage())
        return result;
    fieldOpen_ = true;
    if (fromStatement)
        pending_.clear();
    return call(callbacks_.startField, data_, name);
}

int InkScriptParser::ensureField()
{
    return fieldOpen_ ? 0 : openField(std::string(), false);
}

void InkScriptParser::ensureFieldIgnoringResults()
{
    if (fieldOpen_)
        return;
    if (!pageOpen_) {
        pageOpen_ = true;
        // When the page callback refuses, the page still counts as open but the field does not, so
        // a later command will open the field.
        if (call(callbacks_.startPage, data_, std::string()) != 0)
            return;
    }
    fieldOpen_ = true;
    call(callbacks_.startField, data_, std::string());
}

int InkScriptParser::endUnit()
{
    // Cleared first, so the unit counts as closed even when a callback below returns nonzero.
    unitType_ = -1;
    if (const int result = ensureField())
        return result;
    return deliverRanges();
}

int InkScriptParser::endOpenUnit()
{
    return unitType_ != -1 ? endUnit() : 0;
}

int InkScriptParser::closeUnitAndEnsureField()
{
    if (const int result = endOpenUnit())
        return result;
    return ensureField();
}

int InkScriptParser::endField()
{
    if (const int result = closeUnitAndEnsureField())
        return result;
    const int result = deliverRanges();
    fieldOpen_ = false;
    return result;
}

// Opens a field, and a page if needed, when none is open: an empty script still reports one page
// and one field with empty names. Once the unit is closed, the flags are cleared whatever the
// delivery returned.
int InkScriptParser::endPage()
{
    if (const int result = closeUnitAndEnsureField())
        return result;
    const int result = deliverRanges();
    pageOpen_ = false;
    fieldOpen_ = false;
    return result;
}

int InkScriptParser::deliverRanges()
{
    // Without an addStroke callback the ranges stay pending and are not checked.
    if (pending_.empty() || callbacks_.addStroke == nullptr)
        return 0;
    std::vector<InkScriptRange> ranges;
    // pending_ is emptied before the first callback, so no entry is delivered twice; if one fails,
    // those after it are dropped.
    ranges.swap(pending_);
    for (const InkScriptRange& range : ranges) {
        if (const int result = deliverRange(range))
            return result;
    }
    return 0;
}

// Splits a range with inclusive ends into one piece per stroke. With strokes of 4, 3 and 5 points,
// {0,2,2,1} delivers 2 points of stroke 0 from point 2, all 3 of stroke 1, and the first 2 of
// stroke 2.
int InkScriptParser::deliverRange(InkScriptRange range)
{
    const auto strokeCount = static_cast<std::int64_t>(strokeEnds_.size());
    const auto pointCount = [&](std::int32_t s) {
        return static_cast<std::int64_t>(stroke(static_cast<std::size_t>(s)).count);
    };
    // Must come before pointCount, which indexes strokeEnds_ unchecked. Together the three tests
    // bound both stroke numbers.
    if (range.firstStroke < 0 || range.lastStroke >= strokeCount || range.firstStroke > range.lastStroke)
        return InkScriptInvalidRange;
    // For a stroke without points -1 resolves to -1 again, and the next test refuses it.
    std::int64_t lastPoint = range.lastPoint == -1 ? pointCount(range.lastStroke) - 1 : range.lastPoint;
    const std::int64_t firstPoint = range.firstPoint;
    if (firstPoint < 0 || firstPoint >= pointCount(range.firstStroke) || lastPoint < 0
        || lastPoint >= pointCount(range.lastStroke))
        return InkScriptInvalidRange;
    const auto s0 = static_cast<std::size_t>(range.firstStroke);
    const auto s1 = static_cast<std::size_t>(range.lastStroke);
    const auto p0 = static_cast<std::size_t>(firstPoint);
    const auto p1 = static_cast<std::size_t>(lastPoint);
    if (s0 == s1) {
        if (p1 < p0)
            return InkScriptInvalidRange;
        return deliverPart(s0, p0, p1 - p0 + 1);
    }
    if (const int result = deliverPart(s0, p0, stroke(s0).count - p0))
        return result;
    for (std::size_t s = s0 + 1; s < s1; ++s) {
        if (const int result = deliverPart(s, 0, stroke(s).count))
            return result;
    }
    return deliverPart(s1, 0, p1 + 1);
}

// delivered_ adds up over the whole parse, so naming the same strokes again and again counts each
// time. The extra 1 makes empty pieces count too: 3 points add 4. The limit is worked out from the
// points and strokes stored so far.
int InkScriptParser::deliverPart(std::size_t index, std::size_t first, std::size_t count)
{
    // Checked before each piece, so that a refused script has cost no more.
    delivered_ += count + 1;
    if (delivered_ > inkDeliveryLimit(x_.size() + strokeEnds_.size()))
        return InkScriptTooMuchInk;
    const InkStoredStroke s = stroke(index);
    return callbacks_.addStroke(data_, s.x + first, s.y + first, static_cast<std::int32_t>(count));
}

// run() handles its own allocation failures; the outer catch is for constructing the parser, whose
// lexer allocates a buffer.
int parseInkScript(ByteReadFunction read, void* context, const InkScriptCallbacks& callbacks, void* data)
{
    try {
        InkScriptParser parser(read, context, inkCommandTable(), callbacks, data);
        return parser.run();
    } catch (const std::bad_alloc&) {
        return InkScriptOutOfMemory;
    }
}

// Returns null when memory runs out. The caller owns the parser and releases it with
// freeInkScriptParser.
InkScriptParser* setupInkScriptParser(ByteReadFunction read, void* context, std::span<const InkCommandEntry> table,
                                      const InkScriptCallbacks& callbacks, void* data)
{
    try {
        return new InkScriptParser(read, context, table, callbacks, data);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The parser is used without a null check, so the result of setupInkScriptParser must be tested
// first.
int runInkScriptParser(InkScriptParser* parser)
{
    return parser->run();
}

void freeInkScriptParser(InkScriptParser* parser)
{
    delete parser;
}

namespace {

// Returning zero marks the command as handled. Its arguments have still been matched against the
// signature, so malformed ones remain errors.
int skipCommand(void*, const InkArguments&)
{
    return 0;
}

} // namespace

// Parses the whole file before the first callback, then reports the stroke count, each stroke and
// its points. Callbacks here return true to go on, the reverse of InkScriptCallbacks, where zero
// goes on. The result is 1 on full success and 0 if opening, parsing, memory or a callback failed.
int readInkStrokesFromFile(const char* path, const InkStrokeCallbacks& callbacks, void* data)
{
    std::FILE* file = openForReading(path);
    if (file == nullptr)
        return 0;
    // The same commands, of which only the strokes are kept.
    std::array<InkCommandEntry, std::size(commandTable)> table;
    std::copy(std::begin(commandTable), std::end(commandTable), table.begin());
    for (InkCommandEntry& row : table) {
        // The other rows are kept with a handler that does nothing, because a list of ranges
        // without a command word would be a parse error if no row took it.
        if (row.handler != addStrokesCommand && row.handler != addStrokeCommand)
            row.handler = skipCommand;
    }
    FileByteSource source(file);
    bool done = false;
    try {
        InkScriptParser parser(source.read, &source, table, InkScriptCallbacks(), nullptr);
        done = parser.run() == InkScriptSuccess;
        const auto count = static_cast<std::int32_t>(parser.strokeCount());
        done = done && (callbacks.count == nullptr || callbacks.count(data, count));
        for (std::int32_t s = 0; done && s < count; ++s) {
            const InkStoredStroke stroke = parser.stroke(static_cast<std::size_t>(s));
            const auto points = static_cast<std::int32_t>(stroke.count);
            done = callbacks.stroke == nullptr || callbacks.stroke(data, s, points);
            for (std::int32_t p = 0; done && p < points; ++p) {
                const auto i = static_cast<std::size_t>(p);
                done = callbacks.point == nullptr || callbacks.point(data, s, p, stroke.x[i], stroke.y[i]);
            }
        }
    } catch (const std::bad_alloc&) {
        done = false;
    }
    // Standard input is not this function's to close; other files are closed here on success and
    // failure alike.
    if (file != stdin)
        std::fclose(file);
    return done ? 1 : 0;
}

} // namespace quillane
