/*
 * Checks the XML parser and the base64 decoder against expected text and bytes. Recorder overrides
 * the parser's callbacks and joins them into one log string, so a table row needs only the input,
 * the expected log and the expected error. The rows run once as parameterized tests, which also
 * pass each input on as a fuzz seed, and once more behind a padding comment that moves them
 * through the input. The other tests cover very long tokens, a null source and errors set from
 * inside a callback.
 */
#include "inkformats/xml_parser.h"
#include "fuzz_seeds.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes every event as a short tag so a whole parse compares as one string:
// S start document, <n start element, @n=v attribute, > end of attributes,
// /n end element, T[...] characters, E end document.
class Recorder : public qz::XmlParser {
public:
    using XmlParser::XmlParser;
    // Nothing clears the log, so every parse needs a Recorder of its own.
    std::string log;
    std::string refuseAt; // element name at which setError is called

    // The blank goes in front of each tag but the first, so "S" followed by "E" gives "S E" with
    // no blank at either end.
    void add(const std::string& e) { log += (log.empty() ? "" : " ") + e; }
    void startDocument() override { add("S"); }
    void startElement(const std::string& n) override
    {
        add("<" + n);
        // The tag is logged before the error is set, so a refused element still shows in the log.
        // An empty refuseAt refuses nothing, not even an element with an empty name.
        if (!refuseAt.empty() && n == refuseAt)
            setError("refused " + n);
    }
    void attribute(const std::string& n, const std::string& v) override { add("@" + n + "=" + v); }
    void endAttributes() override { add(">"); }
    void endDocument() override { add("E"); }
    void endElement(const std::string& n) override { add("/" + n); }
    void characters(const std::string& t) override { add("T[" + t + "]"); }
};

// An empty error means that the parse must succeed; there is no separate flag for it.
struct ParseCase {
    const char* what;
    std::string input;
    std::string events;
    std::string error;
};

// Names each case in test lists by what it shows, not by its bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.what;
}

class XmlParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(XmlParseTest, ReportsEventsAndError)
{
    const ParseCase& c = GetParam();
    qztest::fuzzSeed("xml_parser", c.input);
    // The parser gets a pointer to the stream's buffer, so the stream is declared first and is
    // destroyed after the parser.
    std::istringstream in(c.input);
    Recorder parser(in.rdbuf());
    parser.parse();
    EXPECT_EQ(parser.log, c.events) << c.what;
    EXPECT_EQ(parser.getError(), c.error) << c.what;
    // Ties ok() to the error text: it must be true exactly when no error is expected.
    EXPECT_EQ(parser.ok(), c.error.empty()) << c.what;
}

// Events come out as soon as their part of the input is read, so a failing row logs all that came
// before the fault and has no E. For example "<a b='1'" gives S, <a and @b=1, then fails where the
// tag should go on. A missing end tag is no error: the row with the empty attribute name leaves
// its element open and still ends in E.
const ParseCase kParseCases[] = {
    {"empty input", "", "S E", ""},
    {"input without tags is an empty document", "just text", "S E", ""},
    {"empty element: events before the ending is consumed", "<x a='1' b=\"2\"/>",
     "S <x @a=1 @b=2 > /x E", ""},
    {"nested elements and end tags", "<a><b></b></a>", "S <a > <b > /b /a E", ""},
    {"blank text run reports nothing", "<a> \t\r\n </a>", "S <a > /a E", ""},
    {"leading white space dropped, trailing kept", "<a>  hi there  </a>", "S <a > T[hi there  ] /a E", ""},
    {"text after the last tag is never reported", "<a/>tail", "S <a > /a E", ""},
    {"entities are passed through", "<a v='&amp;'>x &amp; y</a>", "S <a @v=&amp; > T[x &amp; y] /a E", ""},
    {"CDATA keeps lone brackets", "<a><![CDATA[x]]y]>z]]></a>", "S <a > T[x]]y]>z] /a E", ""},
    {"empty CDATA is still reported", "<a><![CDATA[]]></a>", "S <a > T[] /a E", ""},
    {"mismatched end tag accepted", "<a></b>", "S <a > /b E", ""},
    {"white space of every kind inside a tag", "<a\tb\r\n=\n'1'\n/>", "S <a @b=1 > /a E", ""},
    {"empty attribute name", "<a =\"v\">", "S <a @=v > E", ""},
    {"value may hold markup and line ends", "<a v=\"<b>\n'\"/>", "S <a @v=<b>\n' > /a E", ""},
    {"bytes of 128 and above are not white space", "<a>\xA0x</a>", "S <a > T[\xA0x] /a E", ""},
    {"processing instruction reports nothing", "<?xml version=\"1.0\"?><r/>", "S <r > /r E", ""},
    {"comment with dashes inside", "<!-- a - b --><r/>", "S <r > /r E", ""},
    {"opening dashes do not count towards the close", "<!--->x-->", "S E", ""},
    {"doctype with system id and internal subset",
     "<!DOCTYPE r SYSTEM \"r.dtd\" [ <!ENTITY e \"a>b\"> <!ATTLIST r x CDATA '>'> <!-- c --> <?p x?> junk ] ><r/>",
     "S <r > /r E", ""},
    {"doctype with public id", "<!DOCTYPE r PUBLIC \"-//x\" 'y.dtd'><r/>", "S <r > /r E", ""},
    {"plain doctype", "<!DOCTYPE r><r/>", "S <r > /r E", ""},

    {"attribute without quotes", "<a b=1>", "S <a", "Parse start of tag failed"},
    {"attribute without equals", "<a b>", "S <a", "Parse start of tag failed"},
    {"slash not followed by '>'", "<a/ >", "S <a > /a", "Parse start of tag failed"},
    {"start tag cut in its attributes", "<a b='1'", "S <a @b=1", "Parse start of tag failed"},
    {"lone '<' at the end", "<", "S", "Parse start of tag failed"},
    {"end tag cut", "<a></a", "S <a >", "Parse end of tag failed"},
    {"end tag with junk", "<a></a x>", "S <a >", "Parse end of tag failed"},
    {"comment with one dash", "<!-x-->", "S", "Parse comment failed"},
    {"unterminated comment", "<a/><!-- abc", "S <a > /a", "Parse comment failed"},
    {"doctype without blank", "<!DOCTYPEr>", "S", "Parse doctype failed"},
    {"doctype subset with a bad tag", "<!DOCTYPE r [<x>]><r/>", "S", "Parse doctype failed"},
    {"doctype subset unterminated", "<!DOCTYPE r [<!ENTITY e 'x>", "S", "Parse doctype failed"},
    {"doctype with a bad keyword", "<!DOCTYPE r SYSTEMX \"a\">", "S", "Parse doctype failed"},
    {"bad CDATA opening", "<![CDATX[x]]>", "S", "Parse CD failed"},
    {"unterminated CDATA", "<a><![CDATA[x]]", "S <a >", "Parse CD failed"},
    {"unknown declaration", "<!x>", "S", "Unexpected character"},
    {"'<!' at the end", "<!", "S", "Unexpected character"},
    {"unterminated processing instruction", "<?xml ?", "S", "Parse ? failed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlParseTest, testing::ValuesIn(kParseCases));

// The parser takes its input in blocks: every case gives the same events and
// error when a comment before it moves it across a block boundary.
TEST(XmlParser, CasesGiveTheSameEventsAcrossBlockBoundaries)
{
    for (const ParseCase& c : kParseCases) {
        // The comment takes pad + 7 bytes, so the case starts at each offset from 4087 to 4106 in
        // turn, on both sides of 4096. The padding holds no dash and so cannot close the comment
        // early.
        for (size_t pad = 4080; pad < 4100; ++pad) {
            std::istringstream in("<!--" + std::string(pad, 'x') + "-->" + c.input);
            Recorder parser(in.rdbuf());
            parser.parse();
            // A comment reports no events, so the expected log is the same as without padding.
            // ASSERT stops at the first mismatch instead of repeating it for further offsets.
            ASSERT_EQ(parser.log, c.events) << c.what << ", padded by " << pad;
            ASSERT_EQ(parser.getError(), c.error) << c.what << ", padded by " << pad;
        }
    }
}

TEST(XmlParser, NamesValuesAndTextsLongerThanABlockArriveWhole)
{
    // Each part must reach its callback in one call. If the 13000 bytes of text came in pieces,
    // the log would hold several T[...] tags and the comparison would fail.
    const std::string name(5000, 'n'), value(9000, 'v'), text(13000, 't');
    std::istringstream in("<" + name + " " + name + "='" + value + "'>" + text + "</" + name + ">");
    Recorder parser(in.rdbuf());
    parser.parse();
    EXPECT_EQ(parser.log, "S <" + name + " @" + name + "=" + value + " > T[" + text + "] /" + name + " E");
}

TEST(XmlParser, NullSourceReportsNothing)
{
    Recorder parser(nullptr);
    parser.parse();
    // The empty log shows that not even startDocument is called.
    EXPECT_EQ(parser.log, "");
    EXPECT_EQ(parser.getError(), "Source is null");
}

TEST(XmlParser, SetErrorDoesNotStopTheParseAndALaterErrorReplacesIt)
{
    {
        std::istringstream in("<a><bad x='1'/><c/></a>");
        Recorder parser(in.rdbuf());
        parser.refuseAt = "bad";
        parser.parse();
        // The parse runs on to E although the error was set at the second element, so reaching
        // endDocument does not mean success; ok() has to be asked.
        EXPECT_EQ(parser.log, "S <a > <bad @x=1 > /bad <c > /c /a E");
        EXPECT_FALSE(parser.ok());
        EXPECT_EQ(parser.getError(), "refused bad");
    }
    {
        std::istringstream in("<bad/><!x>");
        Recorder parser(in.rdbuf());
        parser.refuseAt = "bad";
        parser.parse();
        // The parser's own error at "<!x" takes the place of "refused bad", so only the last error
        // can be read afterwards.
        EXPECT_EQ(parser.getError(), "Unexpected character");
    }
}

struct Base64Case {
    std::string text;
    bool ok;
    std::vector<unsigned char> bytes;
};

TEST(DecodeBase64, Table)
{
    // Output that is not empty at the start shows two things: a failed decode leaves it alone, and
    // a successful one replaces it instead of appending.
    const std::vector<unsigned char> untouched{9, 9};
    // Four characters make one 24-bit number. In "QU*D" the values are 16, 20, -1 and 3, and 16 *
    // 2^18 + 20 * 2^12 - 64 + 3 is 0x413FC3, which gives the bytes 41, 3F and C3.
    const Base64Case cases[] = {
        {"", false, untouched},
        {"QUJDR", false, untouched},
        {"QQ==", true, {'A'}},
        {"QUI=", true, {'A', 'B'}},
        {"QUJD", true, {'A', 'B', 'C'}},
        {"QUJDRA==", true, {'A', 'B', 'C', 'D'}},
        {"+/+/", true, {0xFB, 0xFF, 0xBF}},
        // Stray bytes count as -1 and are not rejected; arithmetic wraps in 32 bits.
        {"QU*D", true, {0x41, 0x3F, 0xC3}},
        {"*AAA", true, {0xFC, 0x00, 0x00}},
    };
    for (const Base64Case& c : cases) {
        std::vector<unsigned char> bytes = untouched;
        EXPECT_EQ(qz::decodeBase64(std::vector<char>(c.text.begin(), c.text.end()), bytes), c.ok) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

} // namespace
