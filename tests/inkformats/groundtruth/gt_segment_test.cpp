/*
 * Tests the parsers that turn delineations, segment lines and unit lines into GtUnit arrays, and
 * the label and kind-name helpers they rest on. Lines are parsed against a small TestInk, whose
 * stroke and point counts supply defaults. The resulting units are flattened by rangesOf into
 * Range values and, with kind and label, into result structs that gtest can compare and print.
 * Parsed units are owned by the test and released with gtFreeUnits, or with releaseUnit when the
 * unit is a local variable.
 */
#include "gt_segment.h"
#include "gt_test_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t none = gtNoStroke;
constexpr int32_t noPoint = gtNoPointIndex;

// Holds the numbers as the parser stored them. The segment syntax stores the last stroke itself,
// so "3" gives 3 to 3, while the unit line syntax stores one past it, so "4" gives 4 to 5.
// Expected values must follow the parser under test.
struct Range {
    uint32_t begin, end;
    int32_t beginPoint = noPoint, endPoint = noPoint;
    bool operator==(const Range&) const = default;
};

// Lets gtest print a failed comparison in the order stroke:point, close to the notation of the
// parsed text.
std::ostream& operator<<(std::ostream& os, const Range& r)
{
    return os << "{" << r.begin << ":" << r.beginPoint << "-" << r.end << ":" << r.endPoint << "}";
}

// Copies the parallel arrays of a unit into one value per range. The point arrays may be null, and
// the missing indices then read as -1.
std::vector<Range> rangesOf(const GtUnit& unit)
{
    std::vector<Range> ranges;
    for (uint32_t r = 0; r < unit.rangeCount; ++r)
        ranges.push_back({unit.beginStrokes[r], unit.endStrokes[r], unit.beginPoints ? unit.beginPoints[r] : -1,
                          unit.endPoints ? unit.endPoints[r] : -1});
    return ranges;
}

// Releases the arrays of a unit that is not in an array of its own.
void releaseUnit(GtContext* context, GtUnit& unit)
{
    // gtFreeUnits releases the array along with what its units own, so a local unit first has to
    // be copied into an array allocated from the same context.
    auto* array = static_cast<GtUnit*>(context->memory->allocateZeroed(context, sizeof(GtUnit), 1));
    *array = unit;
    // Clearing the local copy leaves it without pointers to the memory that is about to be
    // released.
    unit = GtUnit{};
    gtFreeUnits(context, array, 1);
}

// An ink of strokes with the given numbers of points.
struct TestInk {
    GtContext* context;
    GtFloatInk ink{};
    // Points lie at (k, k). The parsers under test draw on the number of strokes and points, so
    // the coordinates carry no meaning.
    TestInk(GtContext* c, std::initializer_list<int> strokes) : context(c)
    {
        for (int n : strokes) {
            gtInkStartStroke(context, &ink);
            for (int k = 0; k < n; ++k)
                gtFloatInkAddPoint(context, &ink, k, k);
        }
    }
    // Frees through the stored context, so a TestInk has to be declared after its context and is
    // then destroyed before it.
    ~TestInk() { gtInkFree(context, &ink); }
};

TEST(GtUnitKind, NamesBothWays)
{
    // The position in this array is the number of the kind, so the order must follow the kind
    // constants.
    const char* names[] = {"unknown", "space", "diacritic", "CHARACTER", "WORD", "SENTENCE", "LINE_SEGMENT",
                           "paragraph", "text-block", "text-erased", "text-drawing", "bullet", "sentence-body",
                           "parenthesis", "left-parenthesis", "right-parenthesis", "frame", "drawing",
                           "ELLIPTIC_ARC", "STRAIGHT_ARROW", "CURVED_ARROW", "fractional-date", "erasure",
                           "surround", "underline", "strike-out", "cross-out", "horizontal-separator", "other",
                           "patient-id", "patient-name", "symptoms", "prescription", "Equation"};
    for (int32_t kind = 0; kind < 34; ++kind) {
        EXPECT_STREQ(gtUnitKindName(kind), names[kind]);
        // The name lookup does not return the space kind for its own name. The line parsers still
        // do yield gtUnitSpace for that word, as the line tests below expect.
        const int32_t back = kind == gtUnitSpace ? gtUnitUnknown : kind;
        EXPECT_EQ(gtUnitKindFromName(names[kind]), back) << names[kind];
    }
    const std::pair<int32_t, const char*> outside[] = {{34, "unknown"}, {-1, "unknown"}, {INT32_MIN, "unknown"}};
    for (const auto& [kind, name] : outside)
        EXPECT_STREQ(gtUnitKindName(kind), name) << kind;
    // Two names have a second accepted spelling. Otherwise the match is exact, so a different case
    // or a trailing blank gives 0, and so does a null name.
    const std::pair<const char*, int32_t> extra[] = {{"Character", gtUnitCharacter}, {"Word", gtUnitWord},
                                                     {"character", 0}, {"WORD ", 0}, {"", 0}, {"?", 0}};
    for (const auto& [name, kind] : extra)
        EXPECT_EQ(gtUnitKindFromName(name), kind) << '"' << name << '"';
    EXPECT_EQ(gtUnitKindFromName(nullptr), 0);
}

TEST(GtDelineation, Forms)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<Range> ranges;
    };
    // A number after a colon is a point index: "2:4-6:9" runs from point 4 of stroke 2 to point 9
    // of stroke 6. A part without a colon leaves noPoint. A begin point needs an end stroke after
    // it, while an end point may stand without a begin point. Numbers too large for 32 signed bits
    // are held at 2147483647. The whole text must be used up, so a trailing letter or comma fails.
    const Case cases[] = {
        {"3", true, {{3, 3}}},
        {"3,5-7", true, {{3, 3}, {5, 7}}},
        {"5-7:9", true, {{5, 7, noPoint, 9}}},
        {"2:4-6", true, {{2, 6, 4, noPoint}}},
        {"2:4-6:9", true, {{2, 6, 4, 9}}},
        {"2:4-6:9,10,11-12", true, {{2, 6, 4, 9}, {10, 10}, {11, 12}}},
        {"+4-+5", true, {{4, 5}}},
        {"99999999999", true, {{2147483647, 2147483647}}},
        {"2:4", false, {}},     // no minus sign after the begin point
        {"1-2x", false, {}},
        {"3x", false, {}},
        {"", false, {}},
        {"3,", false, {}},
        {",3", false, {}},
        {"1-", false, {}},
        {"1-2:", false, {}},
        {"1:-2", false, {}},
        {"1-2:3:4", false, {}},
        {"a-b", false, {}},
    };
    IcuContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GtUnit unit{};
        EXPECT_EQ(gtParseDelineation(context, c.text, &unit), c.ok);
        if (c.ok) {
            EXPECT_EQ(rangesOf(unit), c.ranges);
        }
        // Runs after failures too, because ranges read before the faulty part may already have
        // been stored.
        releaseUnit(context, unit);
    }
}

// What one segment line leaves behind. A label of "-" stands for a unit whose label is null, which
// keeps it apart from an empty label.
struct LineResult {
    bool ok;
    std::string text;   // the sample text buffer afterwards
    int32_t kind;       // -1: no unit
    std::vector<Range> ranges;
    std::string label;
};

// A segment line of the full syntax over an ink of strokes of 2, 3 and 4
// points, with the sample text buffer holding text first.
LineResult parseSegment(GtContext* context, const char* line, const char* text = "", size_t textSize = 32)
{
    TestInk ink(context, {2, 3, 4});
    // One byte more than the parser is told about. It keeps its '#' unless something writes past
    // the stated size.
    std::vector<char> buffer(textSize + 1, '#');
    // strncpy fills the rest of the buffer with zeros, so an empty text clears all bytes except
    // the guard.
    std::strncpy(buffer.data(), text, textSize);
    uint32_t count = 0;
    GtUnit* units = nullptr;
    LineResult r{};
    r.ok = gtParseSegmentLine(context, &ink.ink, line, buffer.data(), textSize, &count, &units);
    EXPECT_EQ(buffer[textSize], '#') << "nothing is written past the buffer";
    // strnlen keeps the read inside the buffer even if the parser left it without a terminator.
    r.text = std::string(buffer.data(), strnlen(buffer.data(), textSize));
    r.kind = -1;
    EXPECT_LE(count, 1u);
    if (count == 1) {
        r.kind = units[0].kind;
        r.ranges = rangesOf(units[0]);
        r.label = units[0].label ? units[0].label : "-";
    }
    gtFreeUnits(context, units, count);
    return r;
}

TEST(GtSegmentLine, FullSyntax)
{
    struct Case {
        const char* line;
        const char* textBefore;
        LineResult expected;
    };
    // The value parseSegment sets for a line that gives no unit.
    constexpr int32_t noUnit = -1;
    // CHARACTER, WORD and "?" lines give no unit but may fill the sample text. A text that is
    // already there wins, and a CHARACTER line without a label then passes, while it fails on an
    // empty buffer. Other known kinds become units. A missing begin point becomes 0 and a missing
    // end point the point count of the end stroke: "0-1" ends at 3 because stroke 1 has 3 points.
    // Stroke 7 does not exist and leaves noPoint. Unknown kinds and a SENTENCE labelled "?" are
    // skipped without an error.
    const Case cases[] = {
        // The sample's text.
        {"CHARACTER 0 ? \"x\"\n", "", {true, "x", noUnit, {}, ""}},
        {"? ? ? \"two words\"\r\n", "", {true, "two words", noUnit, {}, ""}},
        {"WORD 0-2 ? \"w\"", "", {true, "w", noUnit, {}, ""}},
        {"CHARACTER 0 ? \"x\"\n", "kept", {true, "kept", noUnit, {}, ""}},
        {"CHARACTER 0 ? ?\n", "", {false, "", noUnit, {}, ""}},
        {"CHARACTER 0 ? ?\n", "kept", {true, "kept", noUnit, {}, ""}},
        {"? ? ? \"\n", "", {true, "", noUnit, {}, ""}},
        {"? ? ? \"\"\n", "", {true, "", noUnit, {}, ""}},
        {"? ? ? x\n", "", {true, "", noUnit, {}, ""}},
        {"?", "", {true, "", noUnit, {}, ""}},
        // Units, with default point indices from the ink.
        {"LINE_SEGMENT 0-1 ? \"ab\"\n", "", {true, "", gtUnitLineSegment, {{0, 1, 0, 3}}, "ab"}},
        {"space 2 ? \" \"\r\n", "", {true, "", gtUnitSpace, {{2, 2, 0, 4}}, " "}},
        {"Equation 0:1-2:3,1 ? \"e\"\n", "", {true, "", gtUnitEquation, {{0, 2, 1, 3}, {1, 1, 0, 3}}, "e"}},
        {"LINE_SEGMENT 0-7 ? \"x\"\n", "", {true, "", gtUnitLineSegment, {{0, 7, 0, noPoint}}, "x"}},
        {"LINE_SEGMENT 1 ? {\"Label\": \"q\", \"Score\": 1}\n", "",
         {true, "", gtUnitLineSegment, {{1, 1, 0, 3}}, "q"}},
        {"LINE_SEGMENT 1 ? \"{\\\"Label\\\": \\\"r\\\"}\"\n", "",
         {true, "", gtUnitLineSegment, {{1, 1, 0, 3}}, "r"}},
        {"LINE_SEGMENT 1 ? \"x\"", "", {true, "", gtUnitLineSegment, {{1, 1, 0, 3}}, "x"}},
        // Lines that add nothing.
        {"SENTENCE 0-1 ? ?\n", "", {true, "", noUnit, {}, ""}},
        {"SENTENCE 0-1 ? ?\r\n", "", {true, "", noUnit, {}, ""}},
        {"SENTENCE 0-1 ? ?", "", {true, "", noUnit, {}, ""}},
        {"FOO 0 ? \"x\"\n", "", {true, "", noUnit, {}, ""}},
        {"unknown 0 ? \"x\"\n", "", {true, "", noUnit, {}, ""}},
        // Malformed lines.
        {"LINE_SEGMENT 0-1 x \"x\"\n", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT 0-1x ? \"x\"\n", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT 1 ? {\"Other\": 1}\n", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT 1 ? {\"Label\": 5}\n", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT\n", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT 1", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT 1 ", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT 1 ?", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT 1 ? ", "", {false, "", noUnit, {}, ""}},
        {"LINE_SEGMENT  1 ? \"x\"\n", "", {false, "", noUnit, {}, ""}},
    };
    IcuContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LineResult r = parseSegment(context, c.line, c.textBefore);
        EXPECT_EQ(r.ok, c.expected.ok);
        EXPECT_EQ(r.text, c.expected.text);
        EXPECT_EQ(r.kind, c.expected.kind);
        EXPECT_EQ(r.ranges, c.expected.ranges);
        EXPECT_EQ(r.label, c.expected.label);
    }
}

TEST(GtSegmentLine, TextBufferAndUnitsOptional)
{
    IcuContext context;
    // Of 4 bytes, 3 go to the text and 1 to the terminator. With a size of 1 only the terminator
    // fits.
    EXPECT_EQ(parseSegment(context, "? ? ? \"abcdef\"\n", "", 4).text, "abc") << "cut to the buffer";
    EXPECT_EQ(parseSegment(context, "? ? ? \"abcdef\"\n", "", 1).text, "");
    // With an empty buffer present, this same line is an error in the table above.
    EXPECT_TRUE(gtParseSegmentLine(context, nullptr, "CHARACTER 0 ? ?\n", nullptr, 0, nullptr, nullptr))
        << "without a text buffer the sample text is not looked at";
    // The delineation is malformed, which shows that it is not even parsed when the caller asks
    // for no units.
    EXPECT_TRUE(gtParseSegmentLine(context, nullptr, "LINE_SEGMENT 0-1x ? ?\n", nullptr, 0, nullptr, nullptr))
        << "without units other levels are ignored";

    uint32_t count = 0;
    GtUnit* units = nullptr;
    ASSERT_TRUE(gtParseSegmentLine(context, nullptr, "LINE_SEGMENT 0-1 ? \"a\"\n", nullptr, 0, &count, &units));
    ASSERT_EQ(count, 1u);
    // The begin point still becomes 0, because that default needs no stroke to look at.
    EXPECT_EQ(rangesOf(units[0]), (std::vector<Range>{{0, 1, 0, noPoint}})) << "no ink: no default end point";
    gtFreeUnits(context, units, count);
}

TEST(GtSegmentLabel, Fields)
{
    struct Case {
        const char* field;
        const char* label; // null: none
    };
    // A quoted string may itself contain a quoted string or an object with a Label, which is then
    // unwrapped once more, but "123" stays text. In the fallback form the six characters before
    // the line end are dropped: after the quote in a b "xyz123456" there are ten, so four remain,
    // "xyz1". With exactly six the label is empty, and with fewer there is none.
    const Case cases[] = {
        {"\"x\"\n", "x"},
        {"\"a \\\"quoted\\\" word\"\n", "a \"quoted\" word"},
        {"\"\\\"nested\\\"\"", "nested"},
        {"{\"Label\": \"w\"}", "w"},
        {"\"{\\\"Label\\\": \\\"v\\\"}\"", "v"},
        {"\"123\"", "123"},
        {"\"\"", ""},
        {"{\"Label\": {\"x\": 1}}", nullptr},
        {"{}", nullptr},
        // Fields the value parser does not take: after two blanks, from a quote
        // up to the sixth character before the line end.
        {"a b \"xyz123456\"\n", "xyz1"},
        {"a b c \"label\" 12 3\r\n", "label"},
        {"a b \"xyz12\"\n", ""},
        {"a b \"x\"\n", nullptr},
        {"a b \"", nullptr},
        {"a b c\n", nullptr},
        {"ab\n", nullptr},
        // A field that is only the line end: nothing past it is read.
        {"\n", nullptr},
        {"\r\n", nullptr},
        {"\n a b \"xyz123456\"\n", nullptr},
        {"", nullptr},
        {"5", nullptr},
    };
    IcuContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Starts from an address that is neither null nor valid, so the check in the failing rows
        // proves that the parser itself stored the null.
        char* label = reinterpret_cast<char*>(1);
        EXPECT_EQ(gtParseSegmentLabel(context, c.field, &label), c.label != nullptr);
        if (c.label) {
            ASSERT_NE(label, nullptr);
            EXPECT_STREQ(label, c.label);
            // The label is allocated from the context and belongs to the caller.
            context.get()->memory->release(context, label);
        } else {
            EXPECT_EQ(label, nullptr);
        }
    }
}

TEST(GtSegmentLabel, LabelMember)
{
    IcuContext context;
    GtContext* ctx = context;
    GtValue* value = ctx->values->parseValue(ctx, "{\"Label\": \"m\"}", 0);
    ASSERT_NE(value, nullptr);
    // The result is a reference to the member, an object of its own that has to be released apart
    // from the value.
    GtObject* member = gtUnitGetLabelMember(ctx, value);
    ASSERT_NE(member, nullptr);
    const auto* ops = static_cast<const GtMemberClassOperations*>(ctx->objects->classOperations(ctx, gtClassMemberReference));
    size_t n = 0;
    const char* text = ctx->values->text(ctx, ops->target(ctx, member), &n);
    // The text is copied with its reported length while both the member and the value are still
    // held.
    EXPECT_EQ(std::string(text, n), "m");
    ctx->objects->releaseObject(ctx, member);
    ctx->values->releaseValue(ctx, value);

    value = ctx->values->parseValue(ctx, "{\"label\": \"m\"}", 0);
    EXPECT_EQ(gtUnitGetLabelMember(ctx, value), nullptr) << "member names are matched exactly";
    ctx->values->releaseValue(ctx, value);
    EXPECT_EQ(gtUnitGetLabelMember(ctx, nullptr), nullptr);
}

// One parsed unit in a form that can be compared whole, with "-" again standing for a null label.
struct UnitResult {
    int32_t kind;
    std::vector<Range> ranges;
    std::string label;
    bool operator==(const UnitResult&) const = default;
};

std::ostream& operator<<(std::ostream& os, const UnitResult& u)
{
    os << "{kind " << u.kind << " '" << u.label << "'";
    for (const Range& r : u.ranges)
        os << " " << r;
    return os << "}";
}

TEST(GtUnitLine, SimpleSyntax)
{
    struct Case {
        const char* line; // after the keyword ".SEGMENT"
        UnitResult unit;
    };
    // The stored end is one past the last stroke, so "4-6" gives 4 to 7, and 2147483647 gives
    // 2147483648, which fits since strokes are unsigned. This syntax is lenient where the
    // delineation parser is strict: a colon separates strokes like a minus sign, "7-" means stroke
    // 7 alone, and a part that is no number gives a range of none. An unknown kind still makes a
    // unit. Stroke numbers are not checked against the ink, which has just two strokes.
    const Case cases[] = {
        {" CHARACTER 4-6 ? \"x\"\n", {gtUnitCharacter, {{4, 7}}, "x"}},
        {" CHARACTER 4 ? \"x\"\n", {gtUnitCharacter, {{4, 5}}, "x"}},
        {"\tCharacter\t4\t\"x\"\r\n", {gtUnitCharacter, {{4, 5}}, "x"}},
        {" WORD 1,3-4 \"two\"\n", {gtUnitWord, {{1, 2}, {3, 5}}, "two"}},
        {" WORD 1:5 ?\n", {gtUnitWord, {{1, 6}}, "-"}},
        {" WORD 1-2 \n", {gtUnitWord, {{1, 3}}, "-"}},
        {" space x ? \" \"\n", {gtUnitSpace, {{none, none}}, " "}},
        {" space 7- ?\n", {gtUnitSpace, {{7, 8}}, "-"}},
        {" bullet ,2 ?\n", {gtUnitBullet, {{none, none}, {2, 3}}, "-"}},
        {" SENTENCE 2147483647 ?\n", {gtUnitSentence, {{2147483647, 2147483648u}}, "-"}},
        {" whatever 1 \"\"\n", {gtUnitUnknown, {{1, 2}}, ""}},
        {" CHARACTER 1 \"\n", {gtUnitCharacter, {{1, 2}}, "-"}},
        {" CHARACTER 1 \"x\"", {gtUnitCharacter, {{1, 2}}, "x"}},
    };
    IcuContext context;
    TestInk ink(context, {1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The parser takes both the whole line and the part after the keyword, so the line is put
        // together again here.
        const std::string line = std::string(".SEGMENT") + c.line;
        uint32_t count = 0;
        GtUnit* units = nullptr;
        uint32_t implicit = gtNoStroke;
        ASSERT_TRUE(gtParseUnitLine(context, &ink.ink, line.c_str(), c.line, &count, &units, &implicit, nullptr, 0));
        ASSERT_EQ(count, 1u);
        std::vector<Range> ranges = rangesOf(units[0]);
        for (Range& r : ranges) {
            EXPECT_EQ(r.beginPoint, noPoint);
            EXPECT_EQ(r.endPoint, noPoint);
            // The point indices were checked just above; resetting them keeps a mismatch from
            // being reported again by the comparison of whole units.
            r.beginPoint = r.endPoint = noPoint;
        }
        EXPECT_EQ((UnitResult{units[0].kind, ranges, units[0].label ? units[0].label : "-"}), c.unit);
        EXPECT_EQ(implicit, gtNoStroke) << "a delineation opens no implicit unit";
        gtFreeUnits(context, units, count);
    }
}

TEST(GtUnitLine, ImplicitUnitsFollowTheStrokes)
{
    IcuContext context;
    TestInk ink(context, {});
    uint32_t count = 0;
    GtUnit* units = nullptr;
    uint32_t implicit = gtNoStroke;
    // The array, its count and the index of the open unit persist between calls, as each line
    // appends to what the earlier ones left. A failing ASSERT leaves just this lambda, so the
    // lines after it would still run.
    auto line = [&](const char* text) {
        const std::string whole = std::string(".DIACRITIC") + text;
        ASSERT_TRUE(gtParseUnitLine(context, &ink.ink, whole.c_str(), text, &count, &units, &implicit, nullptr, 0));
    };
    // Adds a stroke between two lines. Units without a delineation take their range from the
    // number of strokes in the ink when they are opened and closed.
    auto stroke = [&] {
        gtInkStartStroke(context, &ink.ink);
        gtFloatInkAddPoint(context, &ink.ink, 0, 0);
    };
    line(" CHARACTER\n");
    line(" CHARACTER ?\n"); // nothing read in between: the first becomes a space
    stroke();
    stroke();
    // Two strokes have arrived, so the unit opened at 0 closes as 0 to 2 and this one opens at 2.
    // Its label comes from the line that opens it.
    line(" CHARACTER ? \"c\"\n");
    stroke();
    line(" WORD 0-1 ?\n"); // with delineation: the implicit unit stays open
    stroke();
    // Closes the unit "c" as 2 to 4. The stroke before the WORD line and the one after it both
    // belong to it.
    line(" CHARACTER\n");
    ASSERT_EQ(count, 5u);
    const std::vector<UnitResult> expected = {
        {gtUnitSpace, {{0, 0}}, "-"},
        {gtUnitCharacter, {{0, 2}}, "-"},
        {gtUnitCharacter, {{2, 4}}, "c"},
        {gtUnitWord, {{0, 2}}, "-"},
        {gtUnitCharacter, {{4, 4}}, "-"}, // open until something closes it
    };
    for (uint32_t u = 0; u < count; ++u) {
        std::vector<Range> ranges = rangesOf(units[u]);
        for (Range& r : ranges)
            r.beginPoint = r.endPoint = noPoint;
        EXPECT_EQ((UnitResult{units[u].kind, ranges, units[u].label ? units[u].label : "-"}), expected[u]) << u;
    }
    // The index in the array of the unit that is still open, here the last of the five.
    EXPECT_EQ(implicit, 4u);
    gtFreeUnits(context, units, count);
}

TEST(GtUnitLine, MemoryFailure)
{
    FakeContext context;
    TestInk ink(context, {1});
    // Each round allows one more allocation than the one before, so every allocation of the call
    // gets its turn to fail.
    for (long left = 0; left < 7; ++left) {
        SCOPED_TRACE(left);
        uint32_t count = 0;
        GtUnit* units = nullptr;
        uint32_t implicit = gtNoStroke;
        char message[32] = "";
        // Set after the ink has been built, so the limit is spent by the parser alone.
        context.allocationsLeft = left;
        const bool ok = gtParseUnitLine(context, &ink.ink, ".SEGMENT W 1 \"x\"\n", " W 1 \"x\"\n", &count,
                                        &units, &implicit, message, sizeof message);
        // The line takes six allocations to parse. A change in how units are stored may alter that
        // number, and this bound and the loop limit then have to follow.
        EXPECT_EQ(ok, left >= 6);
        // A failed call must not count a half-built unit, because the caller frees as many units
        // as the count says.
        EXPECT_EQ(count, ok ? 1u : 0u);
        EXPECT_STREQ(message, ok ? "" : "Out of memory\n");
        context.allocationsLeft = -1;
        gtFreeUnits(context, units, count);
    }
}

} // namespace
