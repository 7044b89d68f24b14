/*
 * Checks byte sources, line and word splitting, range comparisons, a growable byte buffer and the
 * conversion between UTF-8 and wide text. Sources and buffers carry a position or contents from
 * call to call, so within a test each step builds on the one before and the order matters. Lines
 * are read at two levels: readLine fills a buffer of fixed size and tells whether the line was
 * finished, while readLineGrowing delivers whole lines of any length. Where a test runs through a
 * table, the case's name or position is printed with a failure.
 */
#include "document/byte_sources.h"
#include "document/utf8_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace quillane;

namespace {

// Lines of a memory source read with readLine into a buffer of the given size.
std::vector<std::string> linesOf(std::string bytes, std::size_t size)
{
    // The source points into bytes, which is this function's own copy and so outlives the loop.
    MemoryByteSource source(bytes.data(), bytes.data() + bytes.size());
    std::vector<std::string> lines;
    std::vector<char> buffer(size);
    while (source.position < source.end) {
        std::size_t position = 0;
        // A result of 0 means the buffer was full before the line ended, which the "..." below
        // makes visible. The position starts at 0 each time and ends as the number of bytes
        // stored.
        const int whole = readLine(source, buffer.data(), size, position);
        // The closing zero takes one place, so a buffer of 4 holds at most 3 bytes of a line.
        EXPECT_EQ(buffer[position], '\0');
        lines.push_back(std::string(buffer.data(), position) + (whole ? "" : "..."));
    }
    return lines;
}

} // namespace

TEST(ByteSources, ReadLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t size;
        std::vector<std::string> lines;
    };
    // Any of LF, CR LF and CR ends a line, and CR LF counts once: "\n\r\n\r" is three empty lines,
    // not four. With a buffer of 4, "abcdefg" comes in the pieces "abc", "def" and "g", and only
    // the last is complete.
    const std::vector<Case> cases = {
        {"LF, CR LF and CR", "a\nb\r\nc\rd", 16, {"a", "b", "c", "d"}},
        {"empty lines", "\n\r\n\r", 16, {"", "", ""}},
        {"CR at the end", "x\r", 16, {"x"}},
        {"a line longer than the buffer", "abcdefg\n", 4, {"abc...", "def...", "g"}},
        {"zero bytes stay in the line", std::string("a\0b\n", 4), 16, {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.bytes, c.size), c.lines) << c.name;
}

TEST(ByteSources, ReadLineContinuesAFilledBuffer)
{
    std::string bytes = "abcdef\nz";
    MemoryByteSource source(bytes.data(), bytes.data() + bytes.size());
    char buffer[16];
    std::size_t position = 0;
    // Room for three bytes and the zero, so "abc" is stored and the line is unfinished. The
    // position is deliberately kept: the next call goes on at 3 and completes "abcdef" in the same
    // buffer.
    EXPECT_EQ(readLine(source, buffer, 4, position), 0);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(readLine(source, buffer, sizeof buffer, position), 1);
    EXPECT_STREQ(buffer, "abcdef");
}

TEST(ByteSources, ReadLineGrowing)
{
    std::string bytes = std::string(100, 'x') + "\n\nshort\r\nlast";
    MemoryByteSource source(bytes.data(), bytes.data() + bytes.size());
    LineBuffer lines(source, 4, 3);
    std::vector<std::string> read;
    const char* text = nullptr;
    const char* end = nullptr;
    // Each result of 1 is one line. The last one counts although no line break follows it, and an
    // empty line is an empty range, not the end.
    while (readLineGrowing(lines, text, end) == 1)
        read.emplace_back(text, end);
    EXPECT_EQ(read, (std::vector<std::string>{std::string(100, 'x'), "", "short", "last"}));
    // The longest line needs 100 bytes and one for the closing zero.
    EXPECT_GE(lines.size, 101u);
}

TEST(ByteSources, SourceKinds)
{
    std::string bytes = "hello";
    MemoryByteSource memory(bytes.data(), bytes.data() + bytes.size());
    char out[8] = {};
    EXPECT_EQ(putBackByte(memory, 'x'), -1) << "nothing before the start";
    EXPECT_EQ(readBytes(memory, out, 3), 3u);
    // Three bytes were read, so the position is 3. Putting back 'L' steps to 2 and stands in for
    // the first 'l', so the next read gives "Llo": three bytes, though eight were asked for.
    EXPECT_EQ(putBackByte(memory, 'L'), 'L');
    EXPECT_EQ(readBytes(memory, out, 8), 3u);
    EXPECT_EQ(std::string(out, 3), "Llo");
    EXPECT_EQ(readBytes(memory, out, 8), 0u);

    TextByteSource text("abc");
    EXPECT_EQ(readBytes(text, out, 2), 2u);
    EXPECT_EQ(readBytes(text, out, 8), 1u);
    EXPECT_EQ(readBytes(text, out, 8), 0u);
    // Refused even though bytes have been read, unlike the memory source above.
    EXPECT_EQ(putBackByte(text, 'x'), -1);

    char target[3] = {};
    // Works from the end towards the start: it gives nothing to read, and each byte put back lands
    // in front of the last. After c, b and a the three places are full and the fourth byte is
    // refused.
    BackwardMemoryTarget backward(target, target + 3);
    EXPECT_EQ(readBytes(backward, out, 1), 0u);
    EXPECT_EQ(putBackByte(backward, 'c'), 'c');
    EXPECT_EQ(putBackByte(backward, 'b'), 'b');
    EXPECT_EQ(putBackByte(backward, 'a'), 'a');
    EXPECT_EQ(putBackByte(backward, 'z'), -1);
    EXPECT_EQ(std::string(target, 3), "abc");

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(writeToFile("xyz", 3, file), 3u);
    EXPECT_EQ(writeToFile("", 0, file), 0u);
    // Going from writing to reading on one stream needs a repositioning call in between, and the
    // bytes to read are at the start.
    std::rewind(file);
    FileByteSource fileSource(file);
    EXPECT_EQ(readBytes(fileSource, out, 0), 0u);
    EXPECT_EQ(readBytes(fileSource, out, 2), 2u);
    EXPECT_EQ(putBackByte(fileSource, 'Y'), 'Y');
    EXPECT_EQ(readBytes(fileSource, out, 8), 2u);
    EXPECT_EQ(std::string(out, 2), "Yz");
    // The test opened the file and closes it itself, after the last use of fileSource.
    std::fclose(file);
}

TEST(ByteSources, WhiteSpaceAndWords)
{
    const char* text = " \t a \"b c\" d\"e f\"g  \n";
    const char* position = text;
    std::vector<std::string> words;
    // nextWord returns the start of a word and moves position just past it, so the two bound the
    // word. Quotes stay in the word and protect the spaces between them, even when they open in
    // its middle. Null means that no word is left.
    while (const char* word = nextWord(position, nullptr))
        words.emplace_back(word, position);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "\"b c\"", "d\"e f\"g"}));

    const char* begin = text;
    const char* end = text + std::strlen(text);
    trimRange(begin, end);
    EXPECT_EQ(std::string(begin, end), "a \"b c\" d\"e f\"g");
    // The byte at index 2 is itself a space, so only the given end can have stopped the search.
    EXPECT_EQ(skipSpaceForward(text, text + 2), text + 2) << "stops at the given end";
    EXPECT_EQ(skipSpaceBackward(text, text + 3), text);
    for (int c : {9, 10, 11, 12, 13, 32})
        EXPECT_TRUE(isSpace(c)) << c;
    // 160 is the no-break space in Latin-1, and it does not count as white space.
    for (int c : {0, 8, 14, int('a'), 160})
        EXPECT_FALSE(isSpace(c)) << c;
}

TEST(ByteSources, Comparisons)
{
    const char* text = "prefix-body-suffix";
    // A null end means that the text runs to its closing zero. The same text therefore equals
    // "prefix" when cut at 6 and differs when taken whole.
    EXPECT_TRUE(textEquals(text, text + 6, "prefix", nullptr));
    EXPECT_FALSE(textEquals(text, nullptr, "prefix", nullptr));
    EXPECT_TRUE(textEquals("", nullptr, text, text));
    // A length of -1 likewise means up to the closing zero. With 3 given, only "pre" is looked at,
    // which cannot begin with the full six-byte "prefix".
    EXPECT_TRUE(hasPrefix(text, -1, "prefix", -1));
    EXPECT_TRUE(hasPrefix(text, 3, "prefix", 3));
    EXPECT_FALSE(hasPrefix(text, 3, "prefix", -1));
    EXPECT_TRUE(hasSuffix(text, -1, "suffix", -1));
    EXPECT_FALSE(hasSuffix(text, 6, "suffix", -1));
    EXPECT_TRUE(hasSuffix(text, -1, "", -1));
    EXPECT_TRUE(startsWithByte({text, 3}, 'p'));
    EXPECT_FALSE(startsWithByte({text, 0}, 'p'));
    EXPECT_TRUE(endsWithByte({text, 3}, 'e'));
    EXPECT_TRUE(startsWithText({text, 18}, {"pre", 3}));
    EXPECT_TRUE(endsWithText({text, 18}, {"fix", 3}));
    // The text is shorter than the suffix asked for, which has to give false without reading
    // before its start.
    EXPECT_FALSE(endsWithText({"x", 1}, {"fix", 3}));
}

TEST(ByteBuffer, Operations)
{
    using Step = void (*)(ByteBuffer&);
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string text;
    };
    // In the replace case "a-b-c" becomes "a===b-c"; then 3 bytes from index 5 are asked for, only
    // 2 are there, and "a===b+" results. Erasing is clipped in the same way, and does nothing from
    // a start past the end. In the last case the inserted bytes lie in the buffer itself, so they
    // must survive its growing and shifting.
    const std::vector<Case> cases = {
        {"nothing allocated", {}, ""},
        {"append", {[](ByteBuffer& b) { b.appendText("ab"); }, [](ByteBuffer& b) { b.appendByte('c'); }}, "abc"},
        {"append with a length", {[](ByteBuffer& b) { b.appendText("abcdef", 2); }}, "ab"},
        {"assign replaces", {[](ByteBuffer& b) { b.appendText("old"); }, [](ByteBuffer& b) { b.assign("new"); }},
         "new"},
        {"insert", {[](ByteBuffer& b) { b.assign("ad"); }, [](ByteBuffer& b) { b.insertText(1, "bc"); },
                    [](ByteBuffer& b) { b.insertByte(0, '>'); }, [](ByteBuffer& b) { b.insertText(2, ""); }},
         ">abcd"},
        {"insert past the end appends", {[](ByteBuffer& b) { b.assign("a"); }, [](ByteBuffer& b) { b.insertByte(9, 'z'); }},
         "az"},
        {"erase is clipped", {[](ByteBuffer& b) { b.assign("abcdef"); }, [](ByteBuffer& b) { b.erase(1, 2); },
                              [](ByteBuffer& b) { b.erase(2, 100); }, [](ByteBuffer& b) { b.erase(50, 1); }},
         "ad"},
        {"replace grows and shrinks", {[](ByteBuffer& b) { b.assign("a-b-c"); },
                                       [](ByteBuffer& b) { b.replace(1, 1, "==="); },
                                       [](ByteBuffer& b) { b.replace(5, 3, "+"); }},
         "a===b+"},
        {"replace byte", {[](ByteBuffer& b) { b.assign("a.b.c"); }, [](ByteBuffer& b) { b.replaceByte('.', '/'); }},
         "a/b/c"},
        {"replace first", {[](ByteBuffer& b) { b.assign("xabyab"); },
                           [](ByteBuffer& b) { b.replaceFirst("ab", "[]"); }},
         "x[]yab"},
        {"clear", {[](ByteBuffer& b) { b.assign("abc"); }, [](ByteBuffer& b) { b.clear(); }}, ""},
        {"a text from the buffer itself", {[](ByteBuffer& b) { b.assign("abcdefgh"); },
                                           [](ByteBuffer& b) { b.insertText(0, b.data() + 4, 4); }},
         "efghabcdefgh"},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        for (Step step : c.steps)
            step(buffer);
        EXPECT_STREQ(buffer.text(), c.text.c_str()) << c.name;
        EXPECT_TRUE(buffer.equals(c.text.c_str())) << c.name;
        EXPECT_EQ(buffer.length(), c.text.size()) << c.name;
        // Once memory is allocated, one byte more than the length is needed for the closing zero.
        // An untouched buffer has null data and may have a capacity of 0, yet its text() is still
        // an empty string.
        EXPECT_GE(buffer.capacity(), buffer.length() + (buffer.data() != nullptr)) << c.name;
    }
}

TEST(ByteBuffer, QueriesAndGrowth)
{
    ByteBuffer buffer;
    EXPECT_EQ(buffer.indexOf('a'), -1);
    buffer.assign("hello");
    EXPECT_EQ(buffer.indexOf('l'), 2);
    EXPECT_EQ(buffer.indexOf('z'), -1);
    EXPECT_EQ(buffer.replaceByte('l', 'L'), 2u);
    EXPECT_FALSE(buffer.replaceFirst("zz", "y"));
    EXPECT_FALSE(buffer.equals("heLLo!"));
    // The length limits the argument: only "heLLo" of "heLLo!" is compared.
    EXPECT_TRUE(buffer.equals("heLLo!", 5));

    ByteBuffer grown;
    ASSERT_TRUE(grown.reserve(10));
    EXPECT_EQ(grown.capacity(), 10u);
    ASSERT_TRUE(grown.reserve(11));
    // One byte more than 10 was asked for, but half of 10 is added and gives 15. The next request,
    // 40, is beyond what half again would reach, so it is met exactly.
    EXPECT_EQ(grown.capacity(), 15u) << "grows by half at least";
    ASSERT_TRUE(grown.reserve(40));
    EXPECT_EQ(grown.capacity(), 40u);

    ByteBuffer moved(std::move(buffer));
    EXPECT_STREQ(moved.text(), "heLLo");
    // Moving takes the contents along and leaves the source with length 0.
    EXPECT_EQ(buffer.length(), 0u);
}

TEST(Utf8Text, Conversions)
{
    struct Case {
        const char* name;
        std::string narrow;
        std::wstring wide;
    };
    // Each bad byte gives its own U+FFFD rather than one for the whole sequence: the two-byte
    // overlong form gives two, the encoded surrogate three and the value beyond the range four.
    const std::vector<Case> cases = {
        {"ASCII", "abc", L"abc"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", L"\u00e9\u20ac\U0001F600"},
        {"a stray continuation byte", "a\x80z", L"a\uFFFDz"},
        {"a truncated sequence", "a\xE2\x82", L"a\uFFFD\uFFFD"},
        {"an overlong form", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widenUtf8(c.narrow), c.wide) << c.name;
        // Only texts without a replacement can make the way back, since U+FFFD no longer tells
        // which byte it stood for.
        if (c.wide.find(L'\uFFFD') == std::wstring::npos) {
            EXPECT_EQ(narrowToUtf8(c.wide), c.narrow) << c.name;
        }
    }
    // A lone surrogate and a value past U+10FFFF have no UTF-8 form. Each becomes the three bytes
    // of U+FFFD, and the x between them stays.
    EXPECT_EQ(narrowToUtf8(std::wstring{static_cast<wchar_t>(0xD800), L'x', static_cast<wchar_t>(0x110000)}),
              "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

// Long runs of ASCII widen sixteen bytes at a time: a sequence or a bad
// byte anywhere in or across such a run, or a run cut short by the end.
TEST(Utf8Text, WideningAroundRunsOfAscii)
{
    const std::vector<std::pair<std::string, std::wstring>> inserts = {
        {"\xE2\x82\xAC", L"\u20ac"},
        {"\x80", L"\uFFFD"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        {"\xE2\x82", L"\uFFFD\uFFFD"}};
    // Up to 40 characters covers no full block of sixteen, one and two, each with every possible
    // remainder up to 8 after the second.
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string ascii;
        std::wstring wide;
        for (std::size_t k = 0; k < length; ++k) {
            // Stays within the 95 printable characters from the space on. 7 and 95 share no
            // factor, so all 40 characters differ and a block that was repeated or misplaced would
            // show.
            ascii += static_cast<char>(' ' + (k * 7) % 95);
            wide += static_cast<wchar_t>(' ' + (k * 7) % 95);
        }
        EXPECT_EQ(widenUtf8(ascii), wide) << length;
        // Each insert goes to every position, both ends included, so it falls before, inside and
        // across the blocks. At the very end the cut-off sequence also meets the end of the input.
        for (const auto& [narrow, widened] : inserts)
            for (std::size_t at = 0; at <= length; ++at)
                EXPECT_EQ(widenUtf8(ascii.substr(0, at) + narrow + ascii.substr(at)),
                          wide.substr(0, at) + widened + wide.substr(at))
                    << length << " " << at;
    }
}
