/*
 * Covers the line and list operations of the segmentation script. A ScriptLine is divided into
 * command and arguments at its first blank, but equality goes by the joined text, and searching,
 * removing and replacing in a Script rest on that equality. Some lines also carry a stroke, whose
 * text is made only when asked for and must look the same to every reader. The Script tests cover
 * parsing and writing, edits by position and by content, and appending a script to itself.
 */
#include "document/script.h"
#include "carried_line.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quillane;
using quillane::testing::lineTexts;

// Only a space divides the line. Any further ones belong to the arguments, so the text can be put
// together again.
TEST(ScriptLine, SplitsAtTheFirstBlankOnly)
{
    struct Case {
        // The last field is what toText should return, which differs from the input only where a
        // lone trailing blank is lost.
        std::wstring text, command, arguments, textForm;
    };
    // Empty arguments are written without a separator, so "Trailing " comes back without its
    // blank. A leading blank survives because the arguments after it aren't empty: the command is
    // empty and the blank is the separator.
    const std::vector<Case> cases = {
        {L"EndField", L"EndField", L"", L"EndField"},
        {L" leading", L"", L"leading", L" leading"},
        {L"Word  second", L"Word", L" second", L"Word  second"},
        {L"AddStroke 1 2 3 4", L"AddStroke", L"1 2 3 4", L"AddStroke 1 2 3 4"},
        {L"Tab\tis\tno\tblank", L"Tab\tis\tno\tblank", L"", L"Tab\tis\tno\tblank"},
        {L"Trailing ", L"Trailing", L"", L"Trailing"},          // the only blank is lost
        {L"A B ", L"A", L"B ", L"A B "},                        // later trailing blanks stay
        {L"Cr 1 2\r", L"Cr", L"1 2\r", L"Cr 1 2\r"},
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        const ScriptLine line = ScriptLine::fromText(c.text);
        EXPECT_EQ(line.command, c.command) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(line.arguments(), c.arguments) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(line.toText(), c.textForm) << std::string(c.text.begin(), c.text.end());
    }
}

// Both sides of the first pair join to "A b c", so they are equal although they are divided
// differently. Case and trailing blanks do count.
TEST(ScriptLine, EqualityIsOfTextForms)
{
    EXPECT_EQ(ScriptLine(L"A", L"b c"), ScriptLine(L"A b", L"c"));
    EXPECT_NE(ScriptLine(L"A", L"b"), ScriptLine(L"A", L"b "));
    EXPECT_NE(ScriptLine(L"a", L"b"), ScriptLine(L"A", L"b"));
    EXPECT_EQ(ScriptLine(L"A", L""), ScriptLine::fromText(L"A"));
}

// A line may carry the stroke its text stands for: the text is written on
// first need, once for every copy, and every reader sees it; the stroke is
// dropped when the text changes and set aside while the command is another.
TEST(ScriptLine, CarriedStrokeBesideItsText)
{
    // Counts how often the text is made, to show both that it is put off and that copies share it.
    int writes = 0;
    const ScriptLine line = quillane::testing::carryingLine(7, Stroke{{1, 2}}, L"7 1 2", &writes);
    const ScriptLine copy = line;
    ASSERT_NE(copy.carriedStroke(), nullptr);
    EXPECT_EQ(copy.carriedStroke()->number(), 7);
    EXPECT_EQ(copy.carriedStroke()->points(), (Stroke{{1, 2}}));
    // Asking for the stroke, its number and its points needs no text, so nothing has been written
    // yet.
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(line.command, L"AddStroke2");
    EXPECT_EQ(line.arguments(), L"7 1 2");
    EXPECT_EQ(copy.toText(), L"AddStroke2 7 1 2");
    EXPECT_EQ(copy.argumentText(), L"7 1 2");
    // Comparing a carrying line with a plain one goes by text alone; the carried stroke plays no
    // part.
    EXPECT_EQ(copy, ScriptLine::fromText(L"AddStroke2 7 1 2"));
    EXPECT_NE(copy, ScriptLine::fromText(L"AddStroke2 7 1 3"));
    // One writing served all the text requests above, on the original and the copy alike.
    EXPECT_EQ(writes, 1);

    ScriptLine renamed = line;
    // The command is a plain field, so the line can't notice the assignment. Whether the stroke
    // counts is decided when it is asked for.
    renamed.command = L"AddStroke";
    EXPECT_EQ(renamed.carriedStroke(), nullptr);
    EXPECT_EQ(renamed.toText(), L"AddStroke 7 1 2");
    // The stroke was only set aside: a stroke command in any letter case brings it back.
    renamed.command = L"ADDSTROKE2";
    EXPECT_NE(renamed.carriedStroke(), nullptr);

    ScriptLine changed = line;
    // New arguments no longer describe the stroke, so it is dropped at once.
    changed.setArguments(L"8 3 4");
    EXPECT_EQ(changed.carriedStroke(), nullptr);
    EXPECT_EQ(changed.toText(), L"AddStroke2 8 3 4");

    Script script;
    script.append(line);
    // The carrying line is found by its text. It keeps its own command AddStroke2 and takes only
    // the trimmed arguments, so the X has no effect.
    EXPECT_TRUE(script.replaceLine(ScriptLine::fromText(L"AddStroke2 7 1 2"), ScriptLine(L"X", L" 9 5 6 ")));
    EXPECT_EQ(script.begin()->carriedStroke(), nullptr);
    EXPECT_EQ(lineTexts(script), (std::vector<std::wstring>{L"AddStroke2 9 5 6"}));
    // The script changed its own copy; the original still gives the old text without writing it a
    // second time.
    EXPECT_EQ(line.toText(), L"AddStroke2 7 1 2");
    EXPECT_EQ(writes, 1);
}

// AddString is the exception because blanks at the ends of its text are content, not padding.
TEST(ScriptLine, ArgumentTextTrimsAsciiSpaceExceptForAddString)
{
    struct Case {
        std::wstring command, arguments, expected;
    };
    // Space, tab, carriage return, line feed, vertical tab and form feed are trimmed. The
    // exception is recognised in any letter case, but not with an underscore in the command.
    const std::vector<Case> cases = {
        {L"SetGuideBox", L" 1 2 3 4 ", L"1 2 3 4"},
        {L"SetGuideBox", L"\t\r\n\v\f1 2\r\n", L"1 2"},
        {L"AddString", L"  two blanks  ", L"  two blanks  "},
        {L"ADDSTRING", L" kept ", L" kept "},
        {L"Add_String", L" trimmed ", L"trimmed"},  // underscores count here
        {L"X", L"\u00a0nbsp\u3000", L"\u00a0nbsp\u3000"},  // nothing above 126 is trimmed
        {L"X", L"   ", L""},
        {L"X", L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptLine(c.command, c.arguments).argumentText(), c.expected);
}

// The rules apply to the command only. The word is compared as given, so it has to come in lower
// case and without underscores.
TEST(ScriptLine, IsCommandIgnoresCaseAndUnderscores)
{
    struct Case {
        std::wstring command, word;
        bool expected;
    };
    // A command of underscores alone equals the empty word. A longer or shorter command doesn't
    // match, so "AddStroke2" is not "addstroke".
    const std::vector<Case> cases = {
        {L"AddStroke", L"addstroke", true},
        {L"ADD_STROKE", L"addstroke", true},
        {L"_add__stroke_", L"addstroke", true},
        {L"addstroke", L"addstroke", true},
        {L"AddStroke2", L"addstroke", false},
        {L"AddStrok", L"addstroke", false},
        {L"", L"", true},
        {L"___", L"", true},
        {L"", L"addstroke", false},
        {L"AddStroke", L"AddStroke", false},  // the word is given in lower case
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptLine(c.command, L"").isCommand(c.word), c.expected)
            << std::string(c.command.begin(), c.command.end());
}

// Only the ASCII letters A to Z are lowered: characters one bit apart that
// are not such a letter pair differ.
TEST(ScriptLine, CommandWordsCompareIgnoringTheCaseOfAsciiLetters)
{
    // In ASCII, "@" and "`" differ by the same single bit as "A" and "a", so lowering by setting
    // that bit without checking for a letter would make them equal.
    const struct {
        std::wstring a, b;
        bool equal;
    } cases[] = {
        {L"AddStroke2", L"addstroke2", true}, {L"aZ", L"Az", true}, {L"@", L"`", false}, {L"[", L"{", false},
        {L"^", L"~", false}, {L"\u00C0", L"\u00E0", false}, {L"add", L"adds", false}, {L"1", L"1", true},
        {L"\u00C0", L"\u00C0", true},
    };
    // Both orders are tried, since a comparison that lowers just one side could pass in one of
    // them.
    for (const auto& c : cases) {
        EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal) << std::string(c.a.begin(), c.a.end());
        EXPECT_EQ(equalsIgnoringCase(c.b, c.a), c.equal) << std::string(c.a.begin(), c.a.end());
    }
}


// A line feed ends a line and doesn't start another: "one\ntwo\n" has two lines, and a last line
// without one still counts. Carriage returns stay as part of the line.
TEST(Script, ParseSplitsAtEveryLineFeed)
{
    struct Case {
        std::wstring text;
        std::vector<std::wstring> lines;
    };
    const std::vector<Case> cases = {
        {L"", {}},
        {L"\n", {L""}},
        {L"one\n\ntwo", {L"one", L"", L"two"}},
        {L"one\ntwo\n", {L"one", L"two"}},
        {L"a 1\r\nb 2\r\n", {L"a 1\r", L"b 2\r"}},
        {L"\n\n", {L"", L""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineTexts(Script::parse(c.text)), c.lines);
}

// The text comes back exactly because it ends with a line feed, which toText writes after each
// line. The blank line in the middle is kept.
TEST(Script, TextRoundTrip)
{
    const std::wstring text = L"StartField f\nAddActiveBox 0 0 10 10\n\nEndField\n";
    const Script script = Script::parse(text);
    EXPECT_EQ(script.toText(), text);
    EXPECT_EQ(Script::parse(script.toText()), script);
    EXPECT_EQ(Script().toText(), L"");
}

TEST(Script, Edits)
{
    Script script = Script::parse(L"A 1\nB 2\nA 1\n");

    // Only the first of two equal lines goes; the second "A 1" remains.
    EXPECT_TRUE(script.remove(ScriptLine::fromText(L"A 1")));
    EXPECT_EQ(lineTexts(script), (std::vector<std::wstring>{L"B 2", L"A 1"}));
    EXPECT_FALSE(script.remove(ScriptLine::fromText(L"C")));

    script.insertAt(ScriptLine::fromText(L"front"), 0);
    script.insertAt(ScriptLine::fromText(L"back"), script.size());
    // A position beyond the end appends and isn't an error; insertLine treats -1 the same way.
    script.insertAt(ScriptLine::fromText(L"past"), 99);
    script.insertLine(L"second x", 1);
    script.insertLine(L"appended", -1);
    EXPECT_EQ(lineTexts(script),
              (std::vector<std::wstring>{L"front", L"second x", L"B 2", L"A 1", L"back", L"past", L"appended"}));

    const auto b = script.findLine(ScriptLine::fromText(L"B 2"));
    ASSERT_NE(b, script.end());
    const auto inserted = script.insertBefore(b, ScriptLine::fromText(L"before B"));
    EXPECT_EQ(inserted->toText(), L"before B");
    // The iterator found before the insertion still points at "B 2", so callers may hold on to
    // positions while they edit.
    EXPECT_EQ(std::next(inserted), b);  // positions stay valid

    // The line is removed only if it equals the one given, which guards against a position that
    // has come to mean another line. The end position is refused as well.
    EXPECT_FALSE(script.removeAt(b, ScriptLine::fromText(L"A 1")));
    EXPECT_FALSE(script.removeAt(script.end(), ScriptLine::fromText(L"A 1")));
    EXPECT_TRUE(script.removeAt(b, ScriptLine::fromText(L"B 2")));
    EXPECT_EQ(script.findLine(ScriptLine::fromText(L"B 2")), script.end());
}

// A search that fails returns the end of the range it was given, which need not be the end of the
// script.
TEST(Script, FindSearchesHalfOpenRange)
{
    Script script = Script::parse(L"x\ny\nx\n");
    const auto first = script.begin();
    const auto second = std::next(first);
    EXPECT_EQ(script.find(first, script.end(), ScriptLine::fromText(L"x")), first);
    EXPECT_EQ(script.find(second, script.end(), ScriptLine::fromText(L"x")), std::next(second));
    // The range holds only "y", so the result is the range's end. That is the position of the last
    // "x", but not a match.
    EXPECT_EQ(script.find(second, std::next(second), ScriptLine::fromText(L"x")), std::next(second));
}

// The line found keeps its own spelling of the command, and just the first of the two equal lines
// is changed.
TEST(Script, ReplaceLineKeepsCommandAndTakesTrimmedArguments)
{
    Script script = Script::parse(L"AddActiveBox 0 0 1 1\nAddActiveBox 0 0 1 1\n");
    EXPECT_TRUE(script.replaceLine(ScriptLine::fromText(L"AddActiveBox 0 0 1 1"),
                                   ScriptLine::fromText(L"addactivebox  5 6 7 8 ")));
    EXPECT_EQ(lineTexts(script), (std::vector<std::wstring>{L"AddActiveBox 5 6 7 8", L"AddActiveBox 0 0 1 1"}));

    const Script before = script;
    // Without a match nothing is altered, and the result says so.
    EXPECT_FALSE(script.replaceLine(ScriptLine::fromText(L"Missing"), ScriptLine::fromText(L"X 1")));
    EXPECT_EQ(script, before);
}

TEST(Script, AppendCopiesLinesAlsoFromItself)
{
    Script a = Script::parse(L"1\n2\n");
    const Script b = Script::parse(L"3\n");
    a.append(b);
    // The source grows while it is copied, so the copying has to stop at the three lines present
    // at the start.
    a.append(a);
    EXPECT_EQ(lineTexts(a), (std::vector<std::wstring>{L"1", L"2", L"3", L"1", L"2", L"3"}));
}

TEST(Script, InequalityComparesCountsAndLines)
{
    // A missing last line feed makes no difference, since both texts parse to the same two lines.
    EXPECT_FALSE(Script::parse(L"a\nb") != Script::parse(L"a\nb\n"));
    EXPECT_TRUE(Script::parse(L"a\nb") != Script::parse(L"a\n"));
    // The counts match here, so the result depends on comparing the lines, with regard to case.
    EXPECT_TRUE(Script::parse(L"a\nb") != Script::parse(L"a\nB"));
}
