// The compiler's small text routines and the options of the columnar
// environments, each over a table of the texts that decide them.
#include "kinds/math/columnar_options.h"
#include "kinds/math/grammar_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillane;

namespace {

// Follows an option list through its stages: trimming a text, cutting the list into items, then
// splitting an item into key and value.
TEST(GrammarText, TrimmingAndListItems)
{
    // Text made of spaces alone is the one refused case and is left as it was, while an empty text
    // is accepted.
    const struct {
        std::string text;
        bool answer;
        std::string trimmed;
    } trims[] = {
        {"", true, ""},
        {"   ", false, "   "},
        {"  a b ", true, "a b"},
        {"\ta\t", true, "\ta\t"}, // a space is " " only
    };
    for (const auto& t : trims) {
        // trimSpaces works in place and the row is const, so it gets a copy.
        std::string text = t.text;
        EXPECT_EQ(trimSpaces(text), t.answer) << '"' << t.text << '"';
        EXPECT_EQ(text, t.trimmed);
    }

    const std::string list = " a = 1 ,b=2,, c";
    // nextListItem moves this forward, so the calls below depend on each other. The third one
    // meets the empty item between the two commas, and the "c" behind it is not reached.
    std::size_t position = 0;
    std::string item;
    ASSERT_TRUE(nextListItem(list, item, position));
    EXPECT_EQ(item, "a = 1");
    ASSERT_TRUE(nextListItem(list, item, position));
    EXPECT_EQ(item, "b=2");
    EXPECT_FALSE(nextListItem(list, item, position)) << "an empty item ends the list";
    // The assignment yields position itself, so the call starts at 2, just behind the comma. The
    // next line starts in the same way at 1, the length of "a".
    EXPECT_FALSE(nextListItem("a,   ", item, position = 2)) << "so does one of spaces";
    EXPECT_FALSE(nextListItem("a", item, position = 1)) << "and the end";

    // The split is at the first "=", so "k=a=b" has the value "a=b". An item without "=" still
    // succeeds with an empty value, but a key or value made of spaces fails and hands back those
    // spaces untrimmed.
    const struct {
        std::string item;
        bool keyRead;
        std::string key;
        bool valueRead;
        std::string value;
    } options[] = {
        {"k = v", true, "k", true, "v"},
        {"k", true, "k", true, ""},
        {"k=a=b", true, "k", true, "a=b"},
        {"  =v", false, "  ", true, "v"},
        {"k=  ", true, "k", false, "  "},
    };
    for (const auto& o : options) {
        std::string key, value;
        EXPECT_EQ(optionKey(o.item, key), o.keyRead) << o.item;
        EXPECT_EQ(key, o.key) << o.item;
        EXPECT_EQ(optionValue(o.item, value), o.valueRead) << o.item;
        EXPECT_EQ(value, o.value) << o.item;
    }
}

// A group that is read gives its trimmed contents and the position just behind its closing
// character. In "{a{b}c}x" the brace at 4 closes the inner group, so the outer one ends at 6 and
// the position becomes 7.
TEST(GrammarText, DelimitedGroups)
{
    const struct {
        std::string text;
        std::size_t from;
        bool read;
        std::string contents;
        std::size_t position; // after a read; unchanged otherwise
    } cases[] = {
        {"  { ab }x", 0, true, "ab", 8},
        {"{a{b}c}x", 0, true, "a{b}c", 7},
        {"x{ab}y", 1, true, "ab", 5},
        {"x{ab}y", 0, false, "", 0},     // no opening character
        {"{}x", 0, false, "", 0},        // empty
        {"{   }x", 0, false, "", 0},     // spaces only
        {"{ab}", 0, false, "", 0},       // closing at the end of the text
        {"{a{b}", 0, false, "", 0},      // never closed
        {"   ", 0, false, "", 0},
    };
    for (const auto& c : cases) {
        // Starting from the row's own offset lets "x{ab}y" succeed from 1 and fail from 0, where a
        // letter stands in place of the brace.
        std::size_t position = c.from;
        std::string contents;
        EXPECT_EQ(readDelimitedGroup(c.text, '{', '}', position, contents), c.read) << c.text;
        EXPECT_EQ(contents, c.contents) << c.text;
        // A refused group must leave the position where it was, even after blanks or an unclosed
        // brace.
        EXPECT_EQ(position, c.read ? c.position : c.from) << c.text;
    }
}

// Blanks are allowed before the command and between its parts. In the second row the options close
// at 12 and the name at 18, which makes the position 19. A header with nothing behind it is
// refused, as are empty options or an empty name.
TEST(GrammarText, EnvironmentHeaders)
{
    const struct {
        std::string text;
        bool read;
        bool isEnd;
        std::string name, options;
        std::size_t position;
    } cases[] = {
        {"\\begin{matrix}x", true, false, "matrix", "", 14},
        {" \\begin [o=1] { n } x", true, false, "n", "o=1", 19},
        {"\\end{n}$", true, true, "n", "", 7},
        {"\\begin[o]x", true, false, "unchanged", "o", 9}, // options alone keep the name
        {"\\beginx", false, false, "unchanged", "", 0},
        {"\\begin{}x", false, false, "unchanged", "", 0},
        {"\\begin[]{n}x", false, false, "unchanged", "", 0},
        {"\\begin{n}", false, false, "unchanged", "", 0},
        {"\\bigin{n}x", false, false, "unchanged", "", 0},
    };
    for (const auto& c : cases) {
        // The marker text shows whether the name was written at all; an empty string could not
        // tell an untouched name from a cleared one.
        std::string name = "unchanged", options;
        std::size_t position = 0;
        bool isEnd = false;
        EXPECT_EQ(readEnvironmentHeader(c.text, name, options, position, isEnd), c.read) << c.text;
        EXPECT_EQ(isEnd, c.isEnd) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(options, c.options) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
    }
}

TEST(GrammarText, CharacterLengths)
{
    // The length is that of the first character alone, with -1 for an empty text. Malformed bytes
    // count as 1: a lead byte C3 with nothing after it, a stray continuation byte 80, and FF,
    // which UTF-8 does not use.
    const std::pair<std::string, int> cases[] = {
        {"", -1},      {"ab", 1},         {"é!", 2},         {"€", 3},
        {"𝔻x", 4},     {"\xC3", 1},       {"\xFF\xFF", 1},   {"\x80", 1},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(utf8CharLength(text), length) << text;
}

TEST(ColumnarOptions, DefaultsOfEachEnvironment)
{
    // The fields start with values that differ from the defaults, so that the checks can tell a
    // field that is reset from one that is kept.
    OpOption options;
    options.longdiv = "righttop";
    options.intermediarycarry = "s";
    options.carryUp = options.lineElement = true;
    options.lineFirstColumn = 4;

    ASSERT_TRUE(setDefaultOpOptions(options, "vopadd"));
    EXPECT_EQ(options.operation, "vopadd");
    EXPECT_EQ(options.carrylocation, "n");
    EXPECT_EQ(options.voperator, "bottom");
    EXPECT_EQ(options.hfactor, "decimal");
    EXPECT_EQ(options.intermediarycarry, "s") << "kept";
    EXPECT_EQ(options.longdiv, "righttop") << "kept";
    EXPECT_FALSE(options.carryUp || options.lineElement);
    EXPECT_EQ(options.lineFirstColumn, -1);

    // The same object goes through the operations in turn, so what one call keeps is still there
    // for the next. That is how "righttop" lasts until "vopdiv" replaces it with "lefttop".
    ASSERT_TRUE(setDefaultOpOptions(options, "vopsub"));
    EXPECT_EQ(options.carrylocation + " " + options.voperator + " " + options.hfactor, "sw bottom decimal");
    ASSERT_TRUE(setDefaultOpOptions(options, "vopmul"));
    EXPECT_EQ(options.carrylocation + " " + options.voperator + " " + options.hfactor, "n bottom right");
    EXPECT_EQ(options.intermediarycarry, "");
    EXPECT_EQ(options.longdiv, "righttop");
    ASSERT_TRUE(setDefaultOpOptions(options, "vopdiv"));
    EXPECT_EQ(options.carrylocation + " " + options.voperator + " " + options.hfactor, "sw none right");
    EXPECT_EQ(options.longdiv, "lefttop");

    // An unknown operation is refused and the name of the previous one stays.
    EXPECT_FALSE(setDefaultOpOptions(options, "vopexp"));
    EXPECT_EQ(options.operation, "vopdiv");
}

TEST(ColumnarOptions, OptionLists)
{
    // Two spaces in a row in a settled text stand for an empty intermediarycarry. In longdiv the
    // short letters are spelled out, so "sll" becomes "stackedleftleft", while "ltop" is refused.
    // "hfactor=left" is refused too, but goes unnoticed behind a blank item because the list has
    // already ended there.
    const struct {
        std::string text;
        bool read;
        std::string settled; // carrylocation voperator hfactor intermediarycarry longdiv, after "vopadd"
    } cases[] = {
        {"", true, "n bottom decimal  lefttop"},
        {"carrylocation=ne, voperator = top , hfactor=right", true, "ne top right  lefttop"},
        {"carrylocation=none,voperator=center,intermediarycarry=nw", true, "none center decimal nw lefttop"},
        {"intermediarycarry=", true, "n bottom decimal  lefttop"},
        {"longdiv=l/\\r", true, "n bottom decimal  left/\\right"},
        {"longdiv=sll", true, "n bottom decimal  stackedleftleft"},
        {"longdiv=:rightright", true, "n bottom decimal  :rightright"},
        {"voperator=top,   , hfactor=left", true, "n top decimal  lefttop"}, // the list ends at the blank item
        {"hfactor=left", false, ""},
        {"carrylocation=north", false, ""},
        {"intermediarycarry=x", false, ""},
        {"longdiv=ltop", false, ""},
        {"hfactor", false, ""},
        {"hfactor=  ", false, ""},
        {"  =right", false, ""},
        {"colour=red", false, ""},
    };
    for (const auto& c : cases) {
        OpOption options;
        // "vopadd" keeps longdiv as it finds it, so the value has to be set beforehand for the
        // settled texts to end in "lefttop".
        options.longdiv = "lefttop";
        ASSERT_TRUE(setDefaultOpOptions(options, "vopadd"));
        ASSERT_EQ(parseOpOptions(c.text, options), c.read) << c.text;
        // Just the accepted lists are compared; what a refused list leaves in the options is not
        // laid down here.
        if (c.read) {
            EXPECT_EQ(options.carrylocation + " " + options.voperator + " " + options.hfactor + " " +
                          options.intermediarycarry + " " + options.longdiv,
                      c.settled)
                << c.text;
        }
    }
}

} // namespace
