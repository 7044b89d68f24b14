// The parser of the recognition kit's "ink" script: statements of tokens, a
// command table whose patterns have optional bracketed parts and whose
// signatures are typed, and the document structure (pages, fields, input
// units, strokes and the ink ranges that deliver them) reported through a
// table of callbacks with integer result codes.
#pragma once

#include "document/byte_sources.h"
#include "document/ink_script_lexer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// Results of a parse; a callback's own non-zero result ends the parse too and
// is returned as it is.
enum InkScriptResult : int {
    InkScriptSuccess = 0,
    InkScriptOutOfMemory = 1,
    InkScriptParseError = 2,
    InkScriptInvalidRange = 3,
    InkScriptNoMatch = 4,
    // Ink ranges would hand out more than inkDeliveryLimit allows.
    InkScriptTooMuchInk = 5,
};

// What the ink ranges of one script may hand out, counted as points plus one
// per stroke piece, given what it stores counted the same way: a small
// multiple of it, so that repeated references cannot make a small file cost
// without bound.
constexpr std::uint64_t inkDeliveryLimit(std::uint64_t stored)
{
    return 4 * stored + 65536;
}

// Unit type codes that startInputUnit receives.
enum InkUnitCode : std::int32_t {
    InkUnitInk = 1,
    InkUnitSpace = 2,
    InkUnitCharacter = 0x2000000,
    InkUnitWord = 0x2000001,
    InkUnitLine = 0x2000002,
    InkUnitText = 0x2000003,
};

// Each callback gets the caller's data pointer first and returns 0 to go on.
// A null callback counts as one that succeeds.
struct InkScriptCallbacks {
    int (*startPage)(void* data, const char* name) = nullptr;  // empty name: implicit
    int (*startField)(void* data, const char* name) = nullptr;
    int (*addResource)(void* data, const char* name) = nullptr;
    int (*startInputUnit)(void* data, std::int32_t type) = nullptr;
    int (*endInputUnit)(void* data, std::int32_t type) = nullptr;  // never called by the parser
    int (*addString)(void* data, const char* text) = nullptr;
    // A part of a stored stroke.
    int (*addStroke)(void* data, const float* x, const float* y, std::int32_t count) = nullptr;
    int (*setGuideBox)(void* data, float x, float y, float width, float height) = nullptr;
    int (*setGuideLines)(void* data, std::int32_t count, float baseline, float gap, float midline) = nullptr;
    // Tokens that belong to no statement (junk, stray commas, rejected escapes).
    int (*diagnostic)(void* data, int line, int code, const char* text) = nullptr;
};

// A last point of -1 means: to the end of that stroke.
struct InkScriptRange {
    std::int32_t firstStroke = 0;
    std::int32_t firstPoint = 0;
    std::int32_t lastStroke = 0;
    std::int32_t lastPoint = -1;
};

using InkStatement = std::vector<InkScriptToken>;

struct InkArgumentValue {
    std::string text;                        // keywords, strings
    std::int32_t integers[4] = {0, 0, 0, 0};  // integers, ranges, ink ranges
    float number = 0;                        // numbers
};
// One entry per type of the signature: one value, or one or more for a type
// written with "...".
using InkArguments = std::vector<std::vector<InkArgumentValue>>;

using InkCommandHandler = int (*)(void* argument, const InkArguments& arguments);

struct InkCommandEntry {
    const char* pattern;    // "[START_]INPUT[_UNIT]": bracketed parts are optional
    const char* signature;  // "CNT,NUM,NUM", "IRNG..."
    InkCommandHandler handler;
};

// The word matches exactly, with case; a bracketed part is taken when its
// whole content matches at that place and skipped otherwise, without going
// back.
bool matchInkPattern(std::string_view pattern, std::string_view word);
// True when the tokens match the types in order with none left over;
// arguments (when given) receive the values.
bool matchInkSignature(std::string_view signature, const InkStatement& statement, InkArguments* arguments);
// Runs the first row whose pattern and signature match. 2 when a pattern
// matched but no signature did, 4 when no pattern matched or every matching
// handler answered 4.
int dispatchInkCommand(std::span<const InkCommandEntry> table, void* argument, std::string_view word,
                       const InkStatement& statement);

// The application's command table; its handlers take an InkScriptParser.
std::span<const InkCommandEntry> inkCommandTable();

// A stroke of the store, valid until the next stroke is read.
struct InkStoredStroke {
    const float* x;
    const float* y;
    std::size_t count;
};

class InkScriptParser {
public:
    // Handlers of the table receive this parser as their argument.
    InkScriptParser(ByteReadFunction read, void* context, std::span<const InkCommandEntry> table,
                    const InkScriptCallbacks& callbacks, void* data);

    // The statement loop over the whole input; a result code.
    int run();

    // The value tokens of the next statement; empty only at the end of input.
    int readStatement(InkStatement& statement);

    // Strokes of the whole input, numbered in reading order.
    std::size_t strokeCount() const { return strokeEnds_.size(); }
    InkStoredStroke stroke(std::size_t index) const;

    // The commands of the table.
    int addStrokes(std::int32_t count);
    int addStroke(std::int32_t pointCount);
    int startPage(const std::string& name);
    int startField(const std::string& name);
    int startInputUnit(const std::string& keyword);
    int startRecognitionUnit(const std::string& keyword);
    int addString(const std::string& text);
    int setStrokes(const std::vector<InkArgumentValue>& ranges);
    int setGuideBox(float x, float y, float width, float height);
    int setGuideLines(bool endsUnit, std::int32_t count, float baseline, float gap, float midline);
    int addResource(const std::string& name);

private:
    int readNumber(float& value);
    int openImplicitPage();
    int openField(const std::string& name, bool fromStatement);
    int ensureField();
    void ensureFieldIgnoringResults();
    int endUnit();
    int endOpenUnit();
    // Ends an open unit, then opens a field when none is open.
    int closeUnitAndEnsureField();
    int openUnit(std::int32_t type, std::int32_t reported);
    int endField();
    int endPage();
    int deliverRanges();
    int deliverRange(InkScriptRange range);
    int deliverPart(std::size_t stroke, std::size_t first, std::size_t count);
    void appendRange(const InkScriptRange& range);

    InkScriptCallbacks callbacks_;
    void* data_;
    InkScriptLexer lexer_;
    std::span<const InkCommandEntry> table_;
    std::vector<InkScriptRange> pending_;
    // The points of all strokes one after the other; stroke s ends before
    // strokeEnds_[s]. One store keeps an empty stroke as cheap as a number.
    std::vector<float> x_;
    std::vector<float> y_;
    std::vector<std::size_t> strokeEnds_;
    std::uint64_t delivered_ = 0;  // as inkDeliveryLimit counts it
    bool pageOpen_ = false;
    bool fieldOpen_ = false;
    std::int32_t unitType_ = -1;
};

// Parses a whole input with the application's command table.
int parseInkScript(ByteReadFunction read, void* context, const InkScriptCallbacks& callbacks, void* data);

// A parser over a caller's table: set up (null when out of memory), run
// (a result code), freed.
InkScriptParser* setupInkScriptParser(ByteReadFunction read, void* context, std::span<const InkCommandEntry> table,
                                      const InkScriptCallbacks& callbacks, void* data);
int runInkScriptParser(InkScriptParser* parser);
void freeInkScriptParser(InkScriptParser* parser);

// Callbacks of readInkStrokesFromFile; a null one counts as true.
struct InkStrokeCallbacks {
    bool (*count)(void* data, std::int32_t strokeCount) = nullptr;
    bool (*stroke)(void* data, std::int32_t stroke, std::int32_t pointCount) = nullptr;
    bool (*point)(void* data, std::int32_t stroke, std::int32_t point, float x, float y) = nullptr;
};

// Reads only the strokes of the file at path ("-": standard input) and hands
// them out; 1 when the file was parsed and every callback returned true.
int readInkStrokesFromFile(const char* path, const InkStrokeCallbacks& callbacks, void* data);

} // namespace quillane
