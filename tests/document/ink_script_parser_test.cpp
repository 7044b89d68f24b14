/*
 * Checks the ink script parser from whole scripts down to its parts. Most tests parse a text with
 * InkEvents as the callbacks and compare the recorded events and the result code. Below that,
 * patterns choose a table row by its command word, signatures match the row's arguments, and
 * dispatch joins the two; each is tested alone. The last tests use the parser through a caller's
 * own table, through the stroke file reader, and against the limit on delivered ink.
 */
#include "document/ink_script_parser.h"
#include "ink_script_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace quillane;
using quillane::testing::ChunkedInput;
using quillane::testing::InkEvents;
using quillane::testing::parseText;

namespace {

// The result is 0 for a script read to its end, 2 for one that doesn't parse and 3 for an ink
// range that doesn't fit the stored strokes. Events sent before a failure are part of the
// expectation.
struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<std::string> events;
    int result;
};

// Parses each script byte by byte and again in one read, with fresh events each time, since the
// chunk size must not change what is delivered.
void checkScripts(const std::vector<ScriptCase>& cases)
{
    for (const ScriptCase& c : cases) {
        for (const std::size_t chunk : {std::size_t(1), std::size_t(4096)}) {
            InkEvents events;
            EXPECT_EQ(parseText(c.script, events, chunk), c.result) << c.name;
            EXPECT_EQ(events.events, c.events) << c.name << ", chunks of " << chunk;
        }
    }
}

// What the parser opens by itself when content, or the end of the script, comes before any page or
// field.
const std::vector<std::string> implicitPage = {"page \"\"", "field \"\""};

std::vector<std::string> implicitPageAnd(std::vector<std::string> more)
{
    more.insert(more.begin(), implicitPage.begin(), implicitPage.end());
    return more;
}

// Reads the first statement of a text that has no command word, using the normal table. Callbacks
// and user data can stay empty because reading a statement runs no command.
InkStatement statementOf(const std::string& text)
{
    ChunkedInput input{text};
    InkScriptParser parser(ChunkedInput::read, &input, inkCommandTable(), InkScriptCallbacks(), nullptr);
    InkStatement statement;
    EXPECT_EQ(parser.readStatement(statement), 0) << text;
    return statement;
}

} // namespace

// Strokes are stored first and delivered later, either as pending strokes at the end or when a
// range names them. Indices start at 0, and a field doesn't reset them, so a range after
// START_FIELD can name strokes from before it.
TEST(InkScriptParser, StrokesAndRanges)
{
    // The range 0:1-2:0 runs from point 1 of stroke 0 to point 0 of stroke 2, so it gives the end
    // of the first stroke, the whole second and the start of the third, as three pieces. A bad
    // range fails with 3 after the page and field are open. A bad argument in the first command
    // fails with 2 and no events, because nothing is opened until the arguments match.
    checkScripts({
        {"empty input", "", implicitPage, 0},
        {"only white space", " \n\t ", implicitPage, 0},
        {"strokes with a count", "STROKES 1\n2\n0\n0\n10\n10\n", implicitPageAnd({"stroke 0 0 10 10"}), 0},
        {"comma-joined coordinates", "STROKES 1 2 0,0 10,10", {}, 2},
        {"a bare stroke list", "2\n2\n0 0\n1.5 -1\n1\n5 5\n", implicitPageAnd({"stroke 0 0 1.5 -1", "stroke 5 5"}), 0},
        {"one stroke", "ADD_STROKE 2 1 2 3 4", implicitPageAnd({"stroke 1 2 3 4"}), 0},
        {"a stroke without points", "ADD_STROKE 0", implicitPage, 3},
        {"strokes before a field are dropped", "STROKES 1 2 0 0 1 1 START_FIELD \"f\"", {"page \"\"", "field \"f\""}, 0},
        {"ranges after a field", "STROKES 1 2 0 0 1 1 START_FIELD \"f\" SET_STROKES 0-0",
         {"page \"\"", "field \"f\"", "stroke 0 0 1 1"}, 0},
        {"last point before the first", "STROKES 1 2 0 0 1 1 START_FIELD \"f\" SET_STROKES 0:1-0:0",
         {"page \"\"", "field \"f\""}, 3},
        {"a range over three strokes", "STROKES 3 2 0 0 1 1 2 2 2 3 3 1 4 4 START_FIELD \"f\" SET_STROKES 0:1-2:0",
         {"page \"\"", "field \"f\"", "stroke 1 1", "stroke 2 2 3 3", "stroke 4 4"}, 0},
        {"several ranges in one statement", "STROKES 2 1 1 1 1 2 2 START_FIELD \"f\" SET_STROKES 1,0",
         {"page \"\"", "field \"f\"", "stroke 2 2", "stroke 1 1"}, 0},
        {"ranges without a command word", "STROKES 2 1 1 1 1 2 2 START_FIELD \"f\" 1-1 0:0-0",
         {"page \"\"", "field \"f\"", "stroke 2 2", "stroke 1 1"}, 0},
        {"STROKES with an integer range sets ranges", "STROKES 5-7", implicitPage, 3},
        {"STROKES with an integer adds strokes", "STROKES 2 1 1 1 1 2 2", implicitPageAnd({"stroke 1 1", "stroke 2 2"}),
         0},
        {"a range past the strokes", "SET_STROKES 0", implicitPage, 3},
        // No stroke follows the largest index, so nothing merges into it.
        {"a range after the largest stroke index", "SET_STROKES 2147483647,0", implicitPage, 3},
        {"a backward range", "STROKES 2 1 1 1 1 2 2 START_FIELD \"f\" SET_STROKES 1-0", {"page \"\"", "field \"f\""}, 3},
        {"a point past the stroke", "STROKES 1 1 1 1 START_FIELD \"f\" SET_STROKES 0:1-0", {"page \"\"", "field \"f\""},
         3},
        {"a truncated stroke", "STROKES 1 2 0 0", {}, 2},
        {"a count of the wrong kind", "STROKES 1 -2 0 0", {}, 2},
        {"a coordinate of the wrong kind", "STROKES 1 1 A 0", {}, 2},
    });
}

// Pending strokes are delivered before the next string, unit or page. At a new field it depends on
// the unit: with one open its strokes are delivered, without one they are dropped, as the test
// above shows.
TEST(InkScriptParser, DocumentStructure)
{
    // An unknown unit word fails with 2 but after the page was opened, since any keyword fits the
    // signature and the word is looked at later. Guide lines go by how many numbers there are: one
    // or two describe a single line, so 5,2 gives count 1, position 5 and midline 2, while three
    // or four start with the count. A midline also ends the unit, which moves the stroke ahead of
    // the lines.
    checkScripts({
        {"pages, fields, units and strings",
         "START_PAGE \"p1\" START_FIELD \"f1\" START_INPUT_UNIT WORD STROKES 1 1 1 1 ADD_STRING \"w\" "
         "START_PAGE \"p2\"",
         {"page \"p1\"", "field \"f1\"", "unit 2000001", "stroke 1 1", "string \"w\"", "page \"p2\"", "field \"\""},
         0},
        {"a new field delivers the strokes of the unit",
         "START_FIELD \"a\" INPUT CHAR STROKES 1 1 1 1 FIELD \"b\"",
         {"page \"\"", "field \"a\"", "unit 2000000", "stroke 1 1", "field \"b\""}, 0},
        {"a new unit delivers the strokes of the previous one",
         "INPUT_UNIT CHAR STROKE 1 1 1 START_INPUT TEXT STROKE 1 2 2",
         {"page \"\"", "field \"\"", "unit 2000000", "stroke 1 1", "unit 2000003", "stroke 2 2"}, 0},
        {"unit keywords", "INPUT CHARACTER INPUT LINE INPUT SINGLE_LINE_TEXT INPUT MULTI_LINE_TEXT",
         implicitPageAnd({"unit 2000000", "unit 2000002", "unit 2000002", "unit 2000003"}), 0},
        {"an unknown unit keyword", "INPUT GROUP", implicitPage, 2},
        {"a lower-case unit keyword", "INPUT word", implicitPage, 2},
        {"recognition units", "RECOGNITION_UNIT INK START_RECOGNITION_UNIT SPACE RECOGNITION_UNIT POSSIBLY_MISSING_SPACE",
         implicitPageAnd({"unit 1", "unit 2"}), 0},
        {"an unknown recognition unit", "RECOGNITION_UNIT CHAR", implicitPage, 2},
        {"labels are strings", "ADD_LABEL \"a\" LABEL \"b\" STRING \"c\"",
         implicitPageAnd({"string \"a\"", "string \"b\"", "string \"c\""}), 0},
        {"string escapes", "ADD_STRING \"a\\101b\\400\"", implicitPageAnd({"string \"aAb\""}), 0},
        {"guide box", "SET_GUIDE_BOX 1,2,3.5,4", implicitPageAnd({"box 1 2 3.5 4"}), 0},
        {"guide box with three numbers", "GUIDE_BOX 1,2,3", {}, 2},
        {"one guide line", "SET_GUIDE_LINES 5", implicitPageAnd({"lines 1 5 0 0"}), 0},
        {"one guide line with a midline", "SET_GUIDE_LINES 5,2", implicitPageAnd({"lines 1 5 0 2"}), 0},
        {"guide lines", "GUIDE_LINES 3,10,20", implicitPageAnd({"lines 3 10 20 0"}), 0},
        {"guide lines with a midline", "GUIDE_LINES 3,10,20,5", implicitPageAnd({"lines 3 10 20 5"}), 0},
        {"a guide line count must be a count", "GUIDE_LINES 1.5,10,20", {}, 2},
        {"guide lines with a midline end the unit", "INPUT CHAR STROKE 1 1 1 GUIDE_LINES 5,2",
         implicitPageAnd({"unit 2000000", "stroke 1 1", "lines 1 5 0 2"}), 0},
        {"guide lines without a midline keep the unit", "INPUT CHAR STROKE 1 1 1 GUIDE_LINES 5",
         implicitPageAnd({"unit 2000000", "lines 1 5 0 0", "stroke 1 1"}), 0},
        {"resources", "ADD_RESOURCE \"en.res\" RESOURCE \"x\"", implicitPageAnd({"resource \"en.res\"",
                                                                              "resource \"x\""}), 0},
    });
}

// A command word takes the next statement as its argument, whatever it is. So in START_FIELD
// START_PAGE "x" the second word is the argument of the first, doesn't fit, and ends the parse.
TEST(InkScriptParser, StatementsAndCommandWords)
{
    // An unknown word is skipped in the same way: FOO takes 1, BAR takes BAZ, and ADD_STRING is
    // the next command to run. Command words are case-sensitive, so start_page counts as unknown.
    // The large count has to fail for lack of points, without memory being set aside for two
    // billion of them.
    checkScripts({
        {"a command word at the end", "START_PAGE", {}, 2},
        {"a command word before white space only", "START_PAGE \n ", {}, 2},
        {"lower-case commands are skipped with their argument", "start_page \"x\" ADD_STRING \"s\"",
         implicitPageAnd({"string \"s\""}), 0},
        {"unknown commands are skipped with their argument", "FOO 1 BAR BAZ ADD_STRING \"s\"",
         implicitPageAnd({"string \"s\""}), 0},
        {"a command takes the next statement", "START_FIELD START_PAGE \"x\"", {}, 2},
        {"a statement that is neither count nor ranges", "\"text\"", {}, 2},
        {"a real number without a command", "1.5", {}, 2},
        {"two keywords in one statement", "A,B", {}, 2},
        {"one comma after a value is skipped", "STROKES 2 1 1 1 1 2 2 START_FIELD \"f\" SET_STROKES 1,,0",
         {"page \"\"", "field \"f\"", "stroke 2 2", "stroke 1 1"}, 0},
        {"counts beyond 32 bits", "STROKES 2147483648", {}, 2},
        {"coordinates beyond 32-bit floats", "STROKES 1 1 1e39 0", {}, 2},
        {"a large count claims no memory up front", "ADD_STROKE 2000000000 1 2", {}, 2},
        {"an unterminated string is lost", "ADD_STRING \"x\" \"abc", implicitPageAnd({"string \"x\""}), 0},
    });
}

TEST(InkScriptParser, JunkIsSkippedAndParsingGoesOn)
{
    // A # doesn't start a comment; it is junk up to the next delimiter. In the first case
    // "comment" is therefore an unknown command that takes STROKES as its argument, and the
    // remaining 1 1 3 4 is read as a bare stroke list: one stroke, one point, 3 4.
    checkScripts({
        {"a stray # before the strokes", "# comment\nSTROKES 1 1 3 4", implicitPageAnd({"stroke 3 4"}), 0},
        {"a stray # between commands", "STROKES 1 1 3 4\n#\nADD_STRING \"x\"", implicitPageAnd({"stroke 3 4",
                                                                                            "string \"x\""}), 0},
        {"junk between a command and its argument", "START_FIELD ; \"f\"", {"page \"\"", "field \"f\""}, 0},
        {"junk inside a statement", "ADD_STROKE 1 1 # 2", implicitPageAnd({"stroke 1 2"}), 0},
        {"byte-order mark", "\xEF\xBB\xBFSTART_FIELD \"f\"", {"page \"\"", "field \"f\""}, 0},
        {"a zero byte", std::string("STROKE 1 1 1 ") + '\0' + " ADD_STRING \"x\"",
         implicitPageAnd({"stroke 1 1", "string \"x\""}), 0},
        {"only junk", "# ; ( )", implicitPage, 0},
    });
}

TEST(InkScriptParser, CallbackResults)
{
    struct Case {
        const char* name;
        std::string script;
        // Names the callback that answers with the failure value below; the others succeed.
        std::string failing;
        int failure;
        std::vector<std::string> events;
        int result;
    };
    // A nonzero answer normally ends the parse and becomes its result. Guides and resources are
    // the exception for the page and field opened on their behalf: after the failed page the box
    // is still delivered, and the field is opened only at the end. An answer of 4 means no match,
    // so the command passes like an unknown one and parsing goes on.
    const std::vector<Case> cases = {
        {"a failing callback ends the parse", "ADD_STRING \"a\" ADD_STRING \"b\"", "string", 20,
         implicitPageAnd({"string \"a\""}), 20},
        {"a failing stroke delivery", "STROKES 2 1 1 1 1 2 2", "stroke", 7, implicitPageAnd({"stroke 1 1"}), 7},
        {"guides ignore a failing implicit page", "SET_GUIDE_BOX 1,2,3,4", "page", 7,
         {"page \"\"", "box 1 2 3 4", "field \"\""}, 0},
        {"resources ignore a failing implicit field", "ADD_RESOURCE \"r\"", "field", 7,
         {"page \"\"", "field \"\"", "resource \"r\""}, 0},
        {"fields report a failing implicit page", "START_FIELD \"f\"", "page", 7, {"page \"\""}, 7},
        {"ranges report a failing implicit field", "SET_STROKES 0", "field", 7, implicitPage, 7},
        {"a handler answering no match lets the command pass", "ADD_STRING \"a\" ADD_STRING \"b\"", "string", 4,
         implicitPageAnd({"string \"a\"", "string \"b\""}), 0},
    };
    for (const Case& c : cases) {
        InkEvents events;
        events.failing = c.failing;
        events.failure = c.failure;
        EXPECT_EQ(parseText(c.script, events), c.result) << c.name;
        EXPECT_EQ(events.events, c.events) << c.name;
    }
}

TEST(InkScriptParser, Diagnostics)
{
    // A takes 1,2 as its argument and is skipped.
    InkEvents events;
    EXPECT_EQ(parseText("A\n\r\n\r# 1,,2 ADD_STRING \"s\\400\"", events, 4096, true), 0);
    EXPECT_EQ(events.events, (std::vector<std::string>{"diagnostic 4 2048 #", "diagnostic 4 256 ,",
                                                       "diagnostic 4 16384 \\400", "page \"\"", "field \"\"",
                                                       "string \"s\""}));
}

TEST(InkScriptParser, DiagnosticResultEndsTheParse)
{
    InkEvents events;
    events.failing = "diagnostic";
    events.failure = 9;
    // The first string was delivered before the # was read, so it stays in the list; the second is
    // never reached.
    EXPECT_EQ(parseText("ADD_STRING \"a\" # ADD_STRING \"b\"", events, 4096, true), 9);
    EXPECT_EQ(events.events, implicitPageAnd({"string \"a\"", "diagnostic 1 2048 #"}));
}

TEST(InkScriptParser, Patterns)
{
    struct Case {
        const char* pattern;
        const char* word;
        bool matches;
    };
    // Brackets mark optional parts and may be nested. A pattern that is optional as a whole
    // matches the empty word, which suits a statement without a command word. Parts are taken
    // greedily: for ABC the pattern [AB]ABC uses up AB, and the C left over can't match ABC.
    const std::vector<Case> cases = {
        {"[ADD_]STROKE", "STROKE", true},
        {"[ADD_]STROKE", "ADD_STROKE", true},
        {"[ADD_]STROKE", "ADD_", false},
        {"[ADD_]STROKE", "STROKES", false},
        {"[ADD_]STROKE", "stroke", false},
        {"[START_]INPUT[_UNIT]", "INPUT", true},
        {"[START_]INPUT[_UNIT]", "START_INPUT", true},
        {"[START_]INPUT[_UNIT]", "INPUT_UNIT", true},
        {"[START_]INPUT[_UNIT]", "START_INPUT_UNIT", true},
        {"[START_]INPUT[_UNIT]", "INPUT_", false},
        {"[[ADD_]STROKES]", "", true},
        {"[[ADD_]STROKES]", "STROKES", true},
        {"[[ADD_]STROKES]", "ADD_STROKES", true},
        {"[[ADD_]STROKES]", "ADD_", false},
        {"[ADD_]STROKE", "", false},
        // A part taken is never given back.
        {"[AB]ABC", "ABC", false},
        {"[AB]ABC", "ABABC", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchInkPattern(c.pattern, c.word), c.matches) << c.pattern << " / " << c.word;
}

TEST(InkScriptParser, Signatures)
{
    // kinds: one letter per argument saying which value to show: t text,
    // i integer, r range, k ink range, n number.
    struct Case {
        const char* signature;
        std::string statement;
        bool matches;
        const char* kinds;
        std::string values;
    };
    // The kinds accept each other in one direction only. A number takes an integer but a count
    // refuses -5 and 5.0, and a range takes 3 as 3 to 3 but refuses points. Ink ranges fill in
    // what is missing, so 2-3 becomes 2 0 3 -1. The dots allow a list of values in one argument;
    // without them 1,2 is one value too many.
    const std::vector<Case> cases = {
        {"CNT", "5", true, "i", "[5]"},
        {"COUNT", "-5", false, "", ""},
        {"IDX", "5.0", false, "", ""},
        {"INT", "-5", true, "i", "[-5]"},
        {"I", "5", true, "i", "[5]"},
        {"NUM", "5", true, "n", "[5]"},
        {"N", "-2.5", true, "n", "[-2.5]"},
        {"NUMBER", "\"5\"", false, "", ""},
        {"RNG", "3", true, "r", "[3 3]"},
        {"RANGE", "3-4", true, "r", "[3 4]"},
        {"R", "1:2-3", false, "", ""},
        {"IRNG...", "1,2-3,4:1-5:2", true, "k", "[1 0 1 -1, 2 0 3 -1, 4 1 5 2]"},
        {"IR", "1,2", false, "", ""},
        {"INK_RANGE", "7-8:2", true, "k", "[7 0 8 2]"},
        {"NUM,NUM", "1", false, "", ""},
        {"NUM,NUM", "1,2,3", false, "", ""},
        {"CNT,NUM,NUM", "3,1.5,2", true, "inn", "[3][1.5][2]"},
        {"KWD", "ABC", true, "t", "[ABC]"},
        {"KEYWORD", "\"ABC\"", false, "", ""},
        {"STR", "\"x y\"", true, "t", "[x y]"},
        {"S,STRING", "\"a\",\"b\"", true, "tt", "[a][b]"},
        {"FOO", "1", false, "", ""},
    };
    const auto show = [](char kind, const InkArgumentValue& v) {
        const auto integers = [&](int n) {
            std::string text;
            for (int i = 0; i < n; ++i)
                text += (i > 0 ? " " : "") + std::to_string(v.integers[i]);
            return text;
        };
        switch (kind) {
        case 't': return v.text;
        case 'n': return quillane::testing::shortNumber(v.number);
        case 'r': return integers(2);
        case 'k': return integers(4);
        default: return integers(1);
        }
    };
    for (const Case& c : cases) {
        InkArguments arguments;
        const InkStatement statement = statementOf(c.statement);
        EXPECT_EQ(matchInkSignature(c.signature, statement, &arguments), c.matches) << c.signature << " / " << c.statement;
        // Passing null only asks whether the statement fits, and must give the same answer as the
        // call that collects the arguments.
        EXPECT_EQ(matchInkSignature(c.signature, statement, nullptr), c.matches) << c.signature;
        if (!c.matches)
            continue;
        // Stops the test before a surplus argument would index past the end of kinds.
        ASSERT_EQ(arguments.size(), std::strlen(c.kinds)) << c.signature;
        std::string values;
        for (std::size_t a = 0; a < arguments.size(); ++a) {
            values += "[";
            for (std::size_t i = 0; i < arguments[a].size(); ++i)
                values += (i > 0 ? ", " : "") + show(c.kinds[a], arguments[a][i]);
            values += "]";
        }
        EXPECT_EQ(values, c.values) << c.signature << " / " << c.statement;
    }
}

TEST(InkScriptParser, DispatchTriesRowsInOrder)
{
    // Static because the table holds plain function pointers, and lambdas without captures can
    // reach only such variables.
    static std::vector<std::string> ran;
    static int answer = 0;
    const InkCommandEntry table[] = {
        {"[SET_]A", "CNT", [](void*, const InkArguments&) { ran.push_back("count"); return answer; }},
        {"[SET_]A", "NUM", [](void*, const InkArguments&) { ran.push_back("number"); return 0; }},
        {"B", "STR", [](void*, const InkArguments&) { ran.push_back("string"); return answer; }},
    };
    struct Case {
        const char* word;
        std::string statement;
        int answer;
        int result;
        std::vector<std::string> ran;
    };
    // A row runs when both its pattern and its signature fit, so 1.5 passes over the count row and
    // reaches the number row. An answer of 4 sends the search on to later rows, while 0 or 6 ends
    // it. If the word fits some row but the argument fits none, the result is 2; for an unknown
    // word it is 4, as it is when the last matching row answers 4.
    const std::vector<Case> cases = {
        {"SET_A", "5", 0, 0, {"count"}},
        {"A", "1.5", 0, 0, {"number"}},
        {"A", "5", 4, 0, {"count", "number"}},
        {"A", "5", 6, 6, {"count"}},
        {"A", "\"s\"", 0, 2, {}},
        {"B", "\"s\"", 4, 4, {"string"}},
        {"C", "5", 0, 4, {}},
    };
    for (const Case& c : cases) {
        ran.clear();
        answer = c.answer;
        EXPECT_EQ(dispatchInkCommand(table, nullptr, c.word, statementOf(c.statement)), c.result) << c.word;
        EXPECT_EQ(ran, c.ran) << c.word << " " << c.statement;
    }
}

TEST(InkScriptParser, ParserOverACallersTable)
{
    static std::vector<std::string> seen;
    // The list is static, so it would still hold the names of an earlier run when the tests are
    // repeated in one process.
    seen.clear();
    const InkCommandEntry table[] = {
        {"NAME", "STR", [](void*, const InkArguments& a) { seen.push_back(a[0][0].text); return 0; }},
    };
    ChunkedInput input{"NAME \"a\" OTHER 1 NAME \"b\""};
    // With its own table and no callbacks the parser still skips OTHER together with its 1. The
    // caller gives the parser back with freeInkScriptParser after the run.
    InkScriptParser* parser = setupInkScriptParser(ChunkedInput::read, &input, table, InkScriptCallbacks(), nullptr);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(runInkScriptParser(parser), 0);
    freeInkScriptParser(parser);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(InkScriptParser, ReadsStrokesFromAFile)
{
    struct Collected {
        std::vector<std::string> calls;
        int stopAfter = -1;
        bool answer()
        {
            // Called after the current call was added, so with stopAfter 2 the first call answers
            // true (1 < 2) and the second false. A negative value never stops. Here true means go
            // on, unlike the script callbacks, where 0 does.
            return stopAfter < 0 || static_cast<int>(calls.size()) < stopAfter;
        }
    };
    InkStrokeCallbacks callbacks;
    callbacks.count = [](void* d, std::int32_t n) {
        auto& c = *static_cast<Collected*>(d);
        c.calls.push_back("count " + std::to_string(n));
        return c.answer();
    };
    callbacks.stroke = [](void* d, std::int32_t s, std::int32_t n) {
        auto& c = *static_cast<Collected*>(d);
        c.calls.push_back("stroke " + std::to_string(s) + " " + std::to_string(n));
        return c.answer();
    };
    callbacks.point = [](void* d, std::int32_t s, std::int32_t p, float x, float y) {
        auto& c = *static_cast<Collected*>(d);
        c.calls.push_back("point " + std::to_string(s) + " " + std::to_string(p) + " "
                          + quillane::testing::shortNumber(x) + " " + quillane::testing::shortNumber(y));
        return c.answer();
    };
    qztest::TempFolder folder;
    const std::string good = (folder.path() / "good.ink").string();
    const std::string bad = (folder.path() / "bad.ink").string();
    // Other commands are parsed but do nothing, so an odd unit keyword passes.
    std::ofstream(good) << "START_FIELD \"f\" STROKES 2 2 0 0 1 1 1 5 5 START_INPUT_UNIT BOGUS";
    // Announces two points but gives one. The temporary stream closes at the end of the statement,
    // so the file is complete before it is read.
    std::ofstream(bad) << "STROKES 1 2 0 0";

    Collected all;
    // The result is 1 when all strokes were handed over and 0 on a failure or a stop. The calls go
    // count first, then each stroke with its number of points, followed by those points.
    EXPECT_EQ(readInkStrokesFromFile(good.c_str(), callbacks, &all), 1);
    EXPECT_EQ(all.calls, (std::vector<std::string>{"count 2", "stroke 0 2", "point 0 0 0 0", "point 0 1 1 1",
                                                   "stroke 1 1", "point 1 0 5 5"}));
    Collected stopped;
    stopped.stopAfter = 2;
    EXPECT_EQ(readInkStrokesFromFile(good.c_str(), callbacks, &stopped), 0);
    EXPECT_EQ(stopped.calls, (std::vector<std::string>{"count 2", "stroke 0 2"}));
    Collected none;
    EXPECT_EQ(readInkStrokesFromFile(bad.c_str(), callbacks, &none), 0);
    EXPECT_EQ(readInkStrokesFromFile((folder.path() / "missing.ink").string().c_str(), callbacks, &none), 0);
    // The truncated file had already given its stroke count, yet nothing was reported: the
    // callbacks wait until the whole script has parsed.
    EXPECT_TRUE(none.calls.empty());
}

// Ranges may name the same strokes again and again; what they hand out, as
// points plus one per piece, stays within inkDeliveryLimit of what is stored,
// and a script that asks for more is refused.
TEST(InkScriptParser, DeliveriesAreBoundedByWhatIsStored)
{
    struct Delivered {
        std::uint64_t pieces = 0;
        std::uint64_t cost = 0;
    };
    InkScriptCallbacks callbacks;
    callbacks.addStroke = [](void* d, const float*, const float*, std::int32_t n) {
        auto& delivered = *static_cast<Delivered*>(d);
        ++delivered.pieces;
        // The extra one per piece gives empty strokes a cost too; otherwise a range over them
        // could be repeated without end.
        delivered.cost += static_cast<std::uint64_t>(n) + 1;
        return 0;
    };
    const auto repeated = [](const std::string& range, int times) {
        std::string list = range;
        for (int k = 1; k < times; ++k)
            list += "," + range;
        return list;
    };
    // One stroke of 1000 points, so 1001 stored. START_FIELD drops it from the pending strokes,
    // which leaves the ranges as the only source of deliveries.
    std::string bigStroke = "ADD_STROKE 1000";
    for (int k = 0; k < 1000; ++k)
        bigStroke += " " + std::to_string(k) + " 1";
    bigStroke += " START_FIELD \"f\" SET_STROKES ";
    // Two points with 100,000 empty strokes between them, all in one range.
    std::string emptyStrokes = "STROKES 100002 1 0 0 ";
    for (int k = 0; k < 100000; ++k)
        emptyStrokes += "0 ";
    // The first and last stroke hold a point, so both ends of 0-100001 name one that exists.
    // Stored are 2 points and 100,002 strokes, together 100,004.
    emptyStrokes += "1 5 5 START_FIELD \"f\" SET_STROKES ";
    struct Case {
        const char* name;
        std::string script;
        std::uint64_t stored;  // points plus strokes
        int result;
        std::uint64_t pieces;
    };
    // Naming the big stroke once costs 1001, so the number of whole pieces delivered is the limit
    // divided by 1001, rounded down. One pass over the empty strokes costs 100,004. Four passes
    // make 400,016; the first point of the fifth adds 2 and the 65,534 empty strokes 1 each, which
    // stops the delivery at 465,552.
    const Case cases[] = {
        {"a stroke named four times", bigStroke + repeated("0", 4), 1001, 0, 4},
        {"a stroke named a hundred times", bigStroke + repeated("0", 100), 1001, InkScriptTooMuchInk,
         inkDeliveryLimit(1001) / 1001},
        {"empty strokes named four times", emptyStrokes + repeated("0-100001", 4), 100004, 0, 4 * 100002},
        // The fifth time, the limit falls after the first point and 65,534 empty strokes.
        {"empty strokes named ten times", emptyStrokes + repeated("0-100001", 10), 100004, InkScriptTooMuchInk,
         4 * 100002 + 1 + 65534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkedInput input{c.script};
        Delivered delivered;
        EXPECT_EQ(parseInkScript(ChunkedInput::read, &input, callbacks, &delivered), c.result);
        EXPECT_EQ(delivered.pieces, c.pieces);
        // Holds for refused scripts too: the piece that would pass the limit must not reach the
        // callback.
        EXPECT_LE(delivered.cost, inkDeliveryLimit(c.stored));
    }
}
