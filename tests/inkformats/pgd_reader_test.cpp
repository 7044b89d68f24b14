/*
 * Assembles files of nested elements byte by byte and checks the events and pages that come out of
 * them. The small builders each return a byte string and nest: attributes and blobs go into
 * elements, elements into a page or an outer element, and pgdFile puts a prefix of fixed size
 * before it all. Styles and page settings met earlier in a file govern the stroke blobs after
 * them, so the order of children in a test decides its expected events. Style choice is tested on
 * PgdParser directly.
 */
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binary_fixture.h"
#include "event_log.h"
#include "inkformats/document_builder.h"
#include "inkformats/pgd_reader.h"
#include "fixed_point.h"
#include "stf_encoder.h"

namespace {

using qztest::EventLog;
using qztest::FixtureBytes;
using qztest::StfStroke;
using qztest::stfAbsolute;
using Events = std::vector<std::string>;
using namespace std::string_literals;

// Lengths: groups of 7 bits, the most significant first.
std::string length(uint32_t v)
{
    // The lowest group goes in first, without the top bit; each higher group is put in front of it
    // with 0x80 set. 300 gives 0x82 0x2C, and 0 gives a single zero byte.
    std::string groups(1, static_cast<char>(v & 0x7F));
    while ((v >>= 7) != 0)
        groups.insert(groups.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    return groups;
}

std::string element(int tag, const std::vector<std::string>& attributes, const std::vector<std::string>& children)
{
    // The tag's top bit says that attributes follow, and 0x01 closes first their list and then the
    // element. An empty element of tag 4 is 04 01, and a page with attributes starts with 0x89.
    // Tags must therefore stay below 0x80.
    std::string item(1, static_cast<char>(tag | (attributes.empty() ? 0 : 0x80)));
    if (!attributes.empty()) {
        for (const std::string& a : attributes)
            item += a;
        item += '\x01';
    }
    for (const std::string& c : children)
        item += c;
    return item + '\x01';
}

// Value type 2 is text closed by a zero byte, so value must not hold one; type 3 below is a length
// and raw bytes.
std::string textAttribute(int id, const std::string& value) { return std::string{static_cast<char>(id), 2} + value + '\0'; }
std::string blobAttribute(int id, const std::string& bytes)
{
    return std::string{static_cast<char>(id), 3} + length(static_cast<uint32_t>(bytes.size())) + bytes;
}
std::string blob(const std::string& bytes) { return '\x03' + length(static_cast<uint32_t>(bytes.size())) + bytes; }
std::string text(const std::string& value) { return '\x02' + value + '\0'; }

// key is matched against a stroke's start time; colour is alpha, red, green, blue from the top
// byte down, and width is in 1/680 inch.
struct Style {
    uint64_t key;
    uint32_t colour;
    uint8_t width;
};

std::string styleTable(const std::vector<Style>& styles, uint8_t end = 0x80)
{
    // 19 bytes, then 14 for each record (8 + 4 + 1 + 1), then the end byte: 48 bytes for two
    // records.
    FixtureBytes bytes;
    bytes.zeros(19);
    for (const Style& s : styles)
        bytes.u64be(s.key).u32be(s.colour).u8(0xEE).u8(s.width);
    bytes.u8(end);
    return bytes.str();
}

std::string pageElement(const std::vector<std::string>& attributes, const std::vector<std::string>& children)
{
    return element(9, attributes, children);
}

std::string pgdFile(const std::string& top) { return std::string(11, '\x55') + top; }

// One stroke of one point at the given start time.
StfStroke strokeAt(uint64_t start, int x)
{
    StfStroke s;
    s.header = 0x18; // 64-bit absolute start time
    s.time = start;
    // y is always 10, so the x in an addPoint event tells which stroke it came from.
    s.points = {stfAbsolute(x, 10, 0)};
    return s;
}

std::string strokeData(const std::vector<StfStroke>& strokes) { return element(10, {}, {blob(qztest::stfBlock(strokes))}); }

TEST(PgdReader, PageAttributesStylesAndStrokeData)
{
    // The outer element's attribute and the string item leave no event, nor do the page's
    // attributes 24 and 40. The start times run 150, 250, 50, which shows that strokes keep their
    // stored order and that each picks its own style.
    const std::string file = pgdFile(element(
        0x21, {textAttribute(3, "ignored")},
        {text("a string item"),
         pageElement({textAttribute(5, "1.2.3.4"), textAttribute(8, "1000"), textAttribute(9, "1400"),
                      textAttribute(24, "1F"), blobAttribute(40, "\x01\x02\x03"s)},
                     {element(7, {}, {blob(styleTable({{100, 0x00FF0000, 68}, {200, 0x8000FF00, 34}}))}),
                      strokeData({strokeAt(150, 1), strokeAt(250, 2), strokeAt(50, 3)})})}));
    EventLog log;
    ASSERT_TRUE(qztest::readBytes<qz::PgdReader>(file, log));
    const Events expected = {
        "setResolution 680", "startPage", "setPageSize 298.824 418.353", "setPageAddressString 1.2.3.4", "startInk",
        // 150: key 100, opaque red, 68 / 680 inch
        "setPenWidth 2.54", "setColor 255 255 0 0", "setTimeRate 75", "setStartTime 150", "startStroke",
        "setTranslation -9.6 -9.6", "addPoint 1 10 0 1", "endStroke",
        // 250: key 200, its own alpha kept
        "setPenWidth 1.27", "setColor 128 0 255 0", "setTimeRate 75", "setStartTime 250", "startStroke",
        "setTranslation -9.6 -9.6", "addPoint 2 10 0 1", "endStroke",
        // 50: every key is above it, so the largest key
        "setPenWidth 1.27", "setColor 128 0 255 0", "setTimeRate 75", "setStartTime 50", "startStroke",
        "setTranslation -9.6 -9.6", "addPoint 3 10 0 1", "endStroke", "endInk", "endPage"};
    EXPECT_EQ(log.events, expected);

    qz::DocumentBuilder builder(0, 0, 0);
    ASSERT_TRUE(qztest::readBytes<qz::PgdReader>(file, builder));
    ASSERT_EQ(builder.document.pageCount(), 1);
    const qz::InkPage& page = builder.document.pages[0];
    EXPECT_EQ(page.address, (std::array<uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(page.width, qz::toFixed24_8(1000 * 25.4 / 85)); // about 298.8 x 418.3 mm
    EXPECT_EQ(page.height, qz::toFixed24_8(1400 * 25.4 / 85));
    ASSERT_EQ(page.strokes.strokeCount(), 3);
    EXPECT_EQ(page.strokes[0].red, 255);
    EXPECT_EQ(page.strokes[0].scaleX, 2448); // 25.4 / 680 mm per unit
}

TEST(PgdReader, PageSettingsHoldForLaterBlobsUntilChanged)
{
    // The first blob lies outside any page and gets the default size, 209.176 x 295.835 mm, which
    // is 700 x 990 in 1/85 inch. The third comes after the page has closed, yet keeps its 85 x
    // 170, as does the last page, which sets only an address.
    const std::string file = pgdFile(element(
        4, {},
        {strokeData({strokeAt(1, 1)}),
         pageElement({textAttribute(8, "85"), textAttribute(9, "170")}, {strokeData({strokeAt(1, 1)})}),
         strokeData({strokeAt(1, 1)}),
         pageElement({textAttribute(5, "7.7.7.7")}, {strokeData({strokeAt(1, 1)})})}));
    EventLog log;
    ASSERT_TRUE(qztest::readBytes<qz::PgdReader>(file, log));
    EXPECT_EQ(log.only("setPageSize"), (Events{"setPageSize 209.176 295.835", "setPageSize 25.4 50.8",
                                                "setPageSize 25.4 50.8", "setPageSize 25.4 50.8"}));
    EXPECT_EQ(log.only("setPageAddressString"), (Events{"setPageAddressString 7.7.7.7"}));
    EXPECT_TRUE(log.only("setPenWidth").empty()) << "no style table, no style";
}

TEST(PgdReader, AttributeOfAnotherTypeHasNoValue)
{
    // Type 5 is not a value type: it is read again as the next identifier,
    // here that of the page name.
    const std::string attributes = "\x1E\x05\x02"s + "4.3.2.1" + '\0';
    // The page is put together by hand, since the helpers cannot write an attribute without a
    // value: 0x1E is the identifier, 0x05 is tried as its type and then taken as identifier 5,
    // with type 2 after it.
    std::string page = "\x89"s + attributes + '\x01' + strokeData({strokeAt(1, 1)}) + '\x01';
    EventLog log;
    ASSERT_TRUE(qztest::readBytes<qz::PgdReader>(pgdFile(element(4, {}, {page})), log));
    EXPECT_EQ(log.only("setPageAddressString"), (Events{"setPageAddressString 4.3.2.1"}));
}

TEST(PgdReader, OddTopItems)
{
    const struct {
        const char* name;
        std::string top;
        bool accepted;
    } cases[] = {
        {"a blob outside every element is skipped", blob("\x09\x09\x09"s), true},
        {"a string", text("hello"), true},
        {"an end marker", "\x01"s, true},
        {"an empty element", element(4, {}, {}), true},
        {"nothing", "", false},
        {"blob longer than the file", '\x03' + length(1000) + "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        EXPECT_EQ(qztest::readBytes<qz::PgdReader>(pgdFile(c.top), log), c.accepted);
        // Accepted or not, these files send nothing but the resolution.
        EXPECT_EQ(log.events, Events{"setResolution 680"});
    }
}

TEST(PgdReader, RefusesMalformedNumbersAndStyleTables)
{
    const std::string stroke = strokeData({strokeAt(1, 1)});
    // Attributes 8 and 9 must be decimal numbers and 24 a hexadecimal one, up to their last
    // character, and a blob in place of the text counts as no number. The table cut short promises
    // 0x22 = 34 bytes, enough for one record, but only 19 and the two closing bytes follow.
    const struct {
        const char* name;
        std::string page;
        bool accepted;
    } cases[] = {
        {"plain numbers", pageElement({textAttribute(8, "1000"), textAttribute(9, "14e2"), textAttribute(24, "ff")}, {stroke}), true},
        {"leading blank", pageElement({textAttribute(8, " 1000")}, {stroke}), true},
        {"trailing blank", pageElement({textAttribute(8, "1000 ")}, {stroke}), false},
        {"not a number", pageElement({textAttribute(9, "tall")}, {stroke}), false},
        {"empty", pageElement({textAttribute(8, "")}, {stroke}), false},
        {"skipped value", pageElement({blobAttribute(8, "1000")}, {stroke}), false},
        {"hex with a stray letter", pageElement({textAttribute(24, "1G")}, {stroke}), false},
        {"other attributes are not numbers", pageElement({textAttribute(6, "x y")}, {stroke}), true},
        {"numbers only on pages", element(8, {textAttribute(8, "wide")}, {stroke}), true},
        {"style table ends with 0x80", element(7, {}, {blob(styleTable({{1, 2, 3}}))}), true},
        {"style table with another end byte", element(7, {}, {blob(styleTable({{1, 2, 3}}, 0x81))}), false},
        {"style table cut short", element(7, {}, {"\x03\x22"s + std::string(19, '\0')}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        EXPECT_EQ(qztest::readBytes<qz::PgdReader>(pgdFile(element(4, {}, {c.page})), log), c.accepted);
    }
}

TEST(PgdReader, StyleTableLengthGivesTheRecordCount)
{
    // (L - 20) / 14 records: a short length reads none and then wants the end
    // byte where the first record starts.
    const std::string table = styleTable({{10, 0xFF000001, 1}, {20, 0xFF000002, 2}});
    // The same 48-byte table follows every length. Start 25 lies above both keys, so key 20 wins:
    // 2 * 25.4 / 680 = 0.0747059. Lengths 20 and 33 both come to no record, as 13 / 14 rounds down
    // to 0.
    const struct {
        uint32_t length;
        bool accepted;
        Events widths;
    } cases[] = {
        {48, true, {"setPenWidth 0.0747059"}},
        {20, false, {}},
        {33, false, {}},
        {34, false, {}}, // one record, then the second record's first byte is no end byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string styles = element(7, {}, {'\x03' + length(c.length) + table});
        EventLog log;
        EXPECT_EQ(qztest::readBytes<qz::PgdReader>(pgdFile(element(4, {}, {styles, strokeData({strokeAt(25, 1)})})), log), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(log.only("setPenWidth"), c.widths);
        }
    }
}

TEST(PgdParser, StyleChoice)
{
    const std::string table = styleTable({{100, 0xFF000001, 1}, {200, 0xFF000002, 2}, {200, 0xFF000003, 3}});
    EventLog log;
    std::istringstream empty;
    EXPECT_EQ(qz::PgdParser(log, empty).findStyle(5), nullptr);
    std::istringstream styles(element(7, {}, {'\x03' + length(static_cast<uint32_t>(table.size())) + table}));
    qz::PgdParser withStyles(log, styles);
    // findStyle has nothing to search until the element is parsed, so a failure here stops the
    // test.
    ASSERT_TRUE(withStyles.parseElement());
    // The largest key not above the start wins: 199 still takes key 100, while 200 takes key 200.
    const struct {
        uint64_t start;
        uint8_t width;
    } cases[] = {
        {100, 1}, {150, 1}, {199, 1},
        {200, 3}, {250, 3},          // equal keys: the one stored last
        {50, 3},  {0, 3},            // every key above: the largest
        {UINT64_MAX, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const qz::StfStyle* style = withStyles.findStyle(c.start);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->width, c.width);
    }
}

TEST(PgdReader, NestingIsLimited)
{
    const size_t limit = qz::PgdParser::maxDepth;
    const auto nested = [](size_t depth) {
        return std::string(depth, '\x04') + strokeData({strokeAt(1, 1)}) + std::string(depth, '\x01');
    };
    EventLog log;
    EXPECT_TRUE(qztest::readBytes<qz::PgdReader>(pgdFile(nested(limit - 1)), log)) << "the stroke element is one level deeper";
    // Checked before the next reads add their own events to the same log.
    EXPECT_EQ(log.only("addPoint").size(), 1u);
    EXPECT_FALSE(qztest::readBytes<qz::PgdReader>(pgdFile(nested(limit)), log));
    // The limit also has to stop a million openers, enough to exhaust the stack if each took a
    // nested call.
    EXPECT_FALSE(qztest::readBytes<qz::PgdReader>(pgdFile(std::string(1000000, '\x04')), log));
}

TEST(PgdReader, EveryCutOfAFileIsRefused)
{
    const std::string file = pgdFile(element(
        0x21, {textAttribute(3, "x")},
        {pageElement({textAttribute(5, "1.2.3.4"), textAttribute(8, "1000")},
                     {element(7, {}, {blob(styleTable({{100, 0x00FF0000, 68}}))}),
                      strokeData({strokeAt(150, 1), strokeAt(250, 2)})})}));
    EventLog whole;
    // Without this check a mistake in the builders could make every cut fail for the wrong reason.
    ASSERT_TRUE(qztest::readBytes<qz::PgdReader>(file, whole));
    // The file is one outer element whose closing byte comes last, so each shorter copy leaves it
    // open or, up to 11 bytes, holds no item at all.
    for (size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(n);
        EventLog log;
        EXPECT_FALSE(qztest::readBytes<qz::PgdReader>(file.substr(0, n), log));
    }
}

} // namespace
