/*
 * Runs the script editor's text operations on a MemoryTextBuffer, so no window is needed. Most
 * tests set a text and a cursor or selection, call one operation and compare the resulting text.
 * The operations work through the buffer's cursor and selection, so the tests that make several
 * calls on one buffer depend on the state the previous call left.
 */
#include "dialogs/script_editor/script_text_operations.h"
#include "memory_text_buffer.h"

#include <gtest/gtest.h>

using namespace quillane;
using qztest::MemoryTextBuffer;

namespace {

// One row of a table test. Tables whose loop does not look at the cursor put -1 in expectedCursor.
struct CommandCase {
    const char* name;
    std::wstring text;
    long cursor;
    std::wstring expected;
    long expectedCursor;
};

} // namespace

TEST(CommandLines, InsertCommandLineOpensALineBeforeOrAfterTheCursorLine)
{
    // The cursor ends behind the blank after the word, ready for an argument. In the second row
    // the first line with its break takes 13 characters and "AddResource " 12, which gives 25.
    const CommandCase cases[] = {
        {"column 0 opens a line before", L"StartField", 0, L"AddResource \nStartField", 12},
        {"inside a line goes below it", L"StartField a\nEnd", 3, L"StartField a\nAddResource \nEnd", 25},
        {"end of the last line", L"StartField", 10, L"StartField\nAddResource ", 23},
        {"empty text", L"", 0, L"AddResource \n", 12},
        {"empty line", L"a\n\nb", 2, L"a\nAddResource \n\nb", 14},
    };
    for (const auto& c : cases) {
        MemoryTextBuffer buffer(c.text, c.cursor);
        insertCommandLine(buffer, L"AddResource", true);
        EXPECT_EQ(buffer.text(), c.expected) << c.name;
        EXPECT_EQ(buffer.insertionPoint(), c.expectedCursor) << c.name;
        EXPECT_EQ(buffer.focused, 1) << c.name;
    }
}

TEST(CommandLines, CommandWithoutArgumentsGetsNoBlank)
{
    MemoryTextBuffer buffer(L"a", 1);
    // The last argument says whether the command takes arguments; without them no blank follows
    // the word.
    insertCommandLine(buffer, L"EndField", false);
    EXPECT_EQ(buffer.text(), L"a\nEndField");
}

TEST(CommandLines, SetCommandValueRewritesTheLineThatBeginsWithTheWord)
{
    // A line that begins with the word is replaced whole, so "AddActiveBoxes 5" is rewritten too.
    // In other cases a new line is opened, and it keeps the blank behind the value that a
    // rewritten line lacks.
    const CommandCase cases[] = {
        {"line of the command", L"x\nAddActiveBox 0 0 10 10\ny", 8, L"x\nAddActiveBox 1 2 3 4\ny", -1},
        {"word alone", L"AddActiveBox", 12, L"AddActiveBox 1 2 3 4", -1},
        {"prefix test only", L"AddActiveBoxes 5", 3, L"AddActiveBox 1 2 3 4", -1},
        {"empty line", L"\nStartField", 0, L"AddActiveBox 1 2 3 4 \n\nStartField", -1},
        {"letter case counts", L"addactivebox 0", 2, L"addactivebox 0\nAddActiveBox 1 2 3 4 ", -1},
    };
    for (const auto& c : cases) {
        MemoryTextBuffer buffer(c.text, c.cursor);
        setCommandValue(buffer, L"AddActiveBox", L"1 2 3 4");
        EXPECT_EQ(buffer.text(), c.expected) << c.name;
    }
}

TEST(CommandLines, CheckBoxClickedTwiceRewritesTheSameLine)
{
    MemoryTextBuffer buffer(L"SetFlag", 7);
    // The first call must leave the cursor on the rewritten line, or the second would open another
    // line instead of changing "true" to "false".
    setCommandValue(buffer, L"SetFlag", L"true");
    EXPECT_EQ(buffer.text(), L"SetFlag true");
    setCommandValue(buffer, L"SetFlag", L"false");
    EXPECT_EQ(buffer.text(), L"SetFlag false");
}

TEST(CommandLines, AppendCompletesALineHoldingOnlyTheWordAtTheSavedCursor)
{
    // The link writes "AddResDir " and the chooser remembers the cursor.
    MemoryTextBuffer buffer(L"StartField", 10);
    insertCommandLine(buffer, L"AddResDir", true);
    // The saved position is 21: 11 characters for "StartField" and its break, 10 for "AddResDir ".
    // It still lies on the command's line after the live cursor moves to 0, and that is the
    // position the append goes by.
    const long saved = buffer.insertionPoint();
    buffer.setInsertionPoint(0);  // the dialog moved the live cursor
    appendCommandValue(buffer, saved, L"AddResDir", L"/res/a");
    EXPECT_EQ(buffer.text(), L"StartField\nAddResDir /res/a");
    // A second directory no longer matches and opens a line at the same place.
    appendCommandValue(buffer, saved, L"AddResDir", L"/res/b");
    EXPECT_EQ(buffer.text(), L"StartField\nAddResDir /res/a\nAddResDir /res/b ");
}

TEST(CommandLines, ThreeFilesEndUpFirstThenThirdThenSecond)
{
    MemoryTextBuffer buffer(L"AddResource ", 12);
    // The position stays 12, on the first line, for all three files. "a" completes that line; "b"
    // opens a line below it; "c" does the same and so pushes "b" further down.
    const long saved = buffer.insertionPoint();
    for (const wchar_t* file : {L"a", L"b", L"c"})
        appendCommandValue(buffer, saved, L"AddResource", file);
    EXPECT_EQ(buffer.text(), L"AddResource a\nAddResource c \nAddResource b ");
}

TEST(CommandLines, AppendWithoutCommandWordWritesWholeLinesWithNothingInFront)
{
    // The block brings its own line breaks, the last one included. Placed below "StartField f", it
    // is therefore followed by an empty line before "End".
    const std::wstring lines = L"AddKey 1 2 3 4 0 a 0\nAddKey 5 6 7 8 0 b 0\n";
    const CommandCase cases[] = {
        {"empty text", L"", 0, lines, -1},
        {"after a line", L"StartField f", 12, L"StartField f\n" + lines, -1},
        {"inside a line", L"StartField f\nEnd", 3, L"StartField f\n" + lines + L"\nEnd", -1},
        {"empty line", L"a\n\nb", 2, L"a\n" + lines + L"\nb", -1},
    };
    for (const auto& c : cases) {
        MemoryTextBuffer buffer(c.text, c.cursor);
        appendCommandValue(buffer, c.cursor, L"", lines);
        EXPECT_EQ(buffer.text(), c.expected) << c.name;
    }
}

TEST(CommandLines, PositionsOutsideTheTextWriteNothing)
{
    MemoryTextBuffer buffer(L"abc", 1);
    // The text has three characters, so 99 and -1 both lie outside it. The change count shows that
    // the buffer was not even rewritten with the same text.
    appendCommandValue(buffer, 99, L"AddResource", L"x");
    appendCommandValue(buffer, -1, L"AddResource", L"x");
    EXPECT_EQ(buffer.text(), L"abc");
    EXPECT_EQ(buffer.changes, 0);
}

TEST(ToggleComment, EachLineIsToggledByItselfAndLosesItsLeadingSpace)
{
    struct Case {
        const char* name;
        std::wstring text;
        long from;
        long to;
        std::wstring expected;
    };
    // A line with a comment sign loses it and the space before it, so "  # AddResDir x" becomes "
    // AddResDir x". In "a\nb\nc" position 4 is the start of the third line, so a selection ending
    // there leaves that line alone.
    const Case cases[] = {
        {"comment goes, blank after it stays", L"  # AddResDir x", 3, 3, L" AddResDir x"},
        {"plain line", L" AddResDir x", 0, 0, L"#AddResDir x"},
        {"only the cursor line", L"a\nb\nc", 2, 2, L"a\n#b\nc"},
        {"mixed range swaps both", L"#a\nb\nc", 0, 4, L"a\n#b\nc"},
        {"end at column 0 excludes that line", L"a\nb\nc", 0, 4, L"#a\n#b\nc"},
        {"tab before the comment", L"\t#x", 0, 0, L"x"},
        {"empty text", L"", 0, 0, L"#"},
    };
    for (const auto& c : cases) {
        MemoryTextBuffer buffer(c.text);
        buffer.setSelection(c.from, c.to);
        toggleComment(buffer);
        EXPECT_EQ(buffer.text(), c.expected) << c.name;
    }
}

TEST(ToggleComment, SelectsTheToggledLinesAndTogglesBack)
{
    MemoryTextBuffer buffer(L"x\na\nb\ny");
    // The range 2 to 5 covers "a\nb". After the toggle it has to grow by the two added signs, so
    // that the second call meets the same lines and restores the text.
    buffer.setSelection(2, 5);
    toggleComment(buffer);
    EXPECT_EQ(buffer.text(), L"x\n#a\n#b\ny");
    EXPECT_EQ(buffer.selectedText(), L"#a\n#b");
    toggleComment(buffer);
    EXPECT_EQ(buffer.text(), L"x\na\nb\ny");
}

TEST(Find, WholeWordNeedsABlankOrTheTextEdgeOnBothSides)
{
    struct Case {
        std::wstring text;
        bool found;
    };
    // Only a space or the edge of the text ends a word; a tab, a line break or a bracket does not.
    const Case cases[] = {
        {L"xabc", false}, {L"abcx", false}, {L"abc\n", false}, {L"\nabc", false}, {L"x\tabc", false},
        {L"(abc)", false}, {L"a abc b", true}, {L"abc", true},   {L" abc", true},
    };
    for (const auto& c : cases) {
        MemoryTextBuffer buffer(c.text);
        EXPECT_EQ(findText(buffer, L"abc", {false, true}), c.found) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(Find, WholeWordPassesOverManyPartialMatches)
{
    // Each passed-over match is one step of a loop, not a nested call.
    std::wstring text;
    // Puts 200000 matches inside longer words, 800000 characters, before the one that counts. A
    // nested call for each would use up the stack.
    for (int i = 0; i < 200000; ++i)
        text += L"xabc";
    text += L" abc";
    MemoryTextBuffer buffer(text);
    ASSERT_TRUE(findText(buffer, L"abc", {false, true}));
    EXPECT_EQ(buffer.insertionPoint(), static_cast<long>(text.size()));
}

TEST(Find, SearchesForwardAndStartsAtTheTopAfterTheLastMatch)
{
    // Matches end at 3, 7 and 11. The fourth search fails and puts the cursor back to 0, which
    // lets the next one begin at the top. With no options letter case is ignored; the first option
    // makes it count, so "ABC" is found only at the end.
    MemoryTextBuffer buffer(L"Abc abc ABC", 0);
    EXPECT_TRUE(findText(buffer, L"abc", {}));
    EXPECT_EQ(buffer.insertionPoint(), 3);
    EXPECT_TRUE(findText(buffer, L"abc", {}));
    EXPECT_EQ(buffer.insertionPoint(), 7);
    EXPECT_TRUE(findText(buffer, L"abc", {}));
    EXPECT_FALSE(findText(buffer, L"abc", {}));
    EXPECT_EQ(buffer.insertionPoint(), 0);
    EXPECT_TRUE(findText(buffer, L"ABC", {true, false}));
    EXPECT_EQ(buffer.selectedText(), L"ABC");
}

TEST(Find, EmptySearchTextFindsNothingAndReplaceAllEnds)
{
    MemoryTextBuffer buffer(L"abc", 2);
    EXPECT_FALSE(findText(buffer, L"", {}));
    // An empty text would match at every position without moving on, so it is refused and counts
    // as 0 replacements.
    EXPECT_EQ(replaceAll(buffer, L"", L"x", {}), 0);
    EXPECT_FALSE(replaceNext(buffer, L"", L"x", {}));
    EXPECT_EQ(buffer.text(), L"abc");
}

TEST(Replace, ReplaceAllCountsAndEndsWhenTheReplacementHoldsTheSearch)
{
    struct Case {
        std::wstring text;
        std::wstring search;
        std::wstring replacement;
        FindOptions options;
        std::wstring expected;
        int count;
    };
    // Replaced text is not searched again, so "a" to "aa" ends after two. For whole words the text
    // before a match is the text already replaced: in " a a", a "Q" put in place of the first " a"
    // stands directly before the second, which then fails, while an empty replacement leaves it at
    // the text's edge, where it matches.
    const Case cases[] = {
        {L"a b a", L"a", L"aa", {}, L"aa b aa", 2},
        {L"one", L"one", L"two", {}, L"two", 1},
        {L"x", L"y", L"z", {}, L"x", 0},
        {L"aaa", L"a", L"", {}, L"", 3},
        {L"ab ab xab", L"ab", L"c", {false, true}, L"c c xab", 2},
        {L"AB ab", L"ab", L"c", {true, false}, L"AB c", 1},
        // The blank that ends one match is gone before the next one.
        {L" a a", L" a", L"Q", {false, true}, L"Q a", 1},
        {L" a a", L" a", L"", {false, true}, L"", 2},
        {L"A a", L"a", L"b", {false, true}, L"b b", 2},
    };
    for (const auto& c : cases) {
        // The cursor starts at the end, so the counts also show that the operation begins at the
        // top and not at the cursor.
        MemoryTextBuffer buffer(c.text, static_cast<long>(c.text.size()));
        EXPECT_EQ(replaceAll(buffer, c.search, c.replacement, c.options), c.count) << c.expected;
        EXPECT_EQ(buffer.text(), c.expected);
    }
    EXPECT_EQ(replaceAllReport(0), L"No replacements made.");
    EXPECT_EQ(replaceAllReport(1), L"1 replacements made.");
}

TEST(Replace, ReplaceTakesTheSelectedMatchAndSelectsTheNext)
{
    MemoryTextBuffer buffer(L"cat cat cat");
    ASSERT_TRUE(findText(buffer, L"cat", {}));
    // The search selected the first "cat", so this call replaces it and moves the selection to the
    // next one, at 4 to 7. Nothing else is changed until the following call.
    ASSERT_TRUE(replaceNext(buffer, L"cat", L"dog", {}));
    EXPECT_EQ(buffer.text(), L"dog cat cat");
    EXPECT_EQ(buffer.selectedText(), L"cat");
    long from = 0;
    long to = 0;
    buffer.selection(from, to);
    EXPECT_EQ(from, 4);
}

TEST(Replace, ReplaceAllMatchesReplacingOneMatchAtATime)
{
    // The one-pass replacement against the match-by-match loop over findText.
    const auto oneAtATime = [](MemoryTextBuffer& buffer, const std::wstring& search, const std::wstring& replacement,
                               FindOptions options) {
        // Each replacement leaves the cursor behind the inserted text, so the loop only moves
        // forward and ends when findText reports no further match, even if the replacement holds
        // the search text.
        buffer.setInsertionPoint(0);
        int count = 0;
        while (findText(buffer, search, options)) {
            long from = 0;
            long to = 0;
            buffer.selection(from, to);
            buffer.replace(from, to, replacement);
            ++count;
        }
        return count;
    };
    // The texts mix doubled blanks, line breaks and letter case, and some replacements bring in
    // blanks or the search text itself, since these decide whether the next match is still a whole
    // word. All combinations together make 5 * 5 * 4 * 4 = 400 runs.
    const std::wstring texts[] = {L"a a  a\na", L" aa a A", L"ab ba ab\n ab", L"  ", L"a"};
    const std::wstring searches[] = {L"a", L" a", L"a ", L"ab", L"A A"};
    const std::wstring replacements[] = {L"", L" ", L"a a", L"x"};
    for (const auto& text : texts)
        for (const auto& search : searches)
            for (const auto& replacement : replacements)
                for (const FindOptions options : {FindOptions{false, false}, FindOptions{true, false},
                                                  FindOptions{false, true}, FindOptions{true, true}}) {
                    // Both ways start from their own copy of the text, and count and result must
                    // agree.
                    MemoryTextBuffer pass(text);
                    MemoryTextBuffer loop(text);
                    const int count = replaceAll(pass, search, replacement, options);
                    EXPECT_EQ(count, oneAtATime(loop, search, replacement, options));
                    EXPECT_EQ(pass.text(), loop.text());
                }
}
