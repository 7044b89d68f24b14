#include "ink_load_fixture.h"
#include "binary_fixture.h"
#include "stf_encoder.h"

#include "inkformats/ant_reader.h"
#include "inkformats/document_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- An encoder of the ink records, written from the format's tables. ---

std::string varint(uint32_t v)
{
    std::string bytes;
    do {
        auto b = static_cast<unsigned char>(v & 0x7F);
        v >>= 7;
        if (v != 0)
            b |= 0x80;
        bytes.push_back(static_cast<char>(b));
    } while (v != 0);
    return bytes;
}

std::string f32(float v)
{
    return qztest::FixtureBytes().f32le(v);
}

// Widths of the magnitude classes of the eight difference-code groups.
const std::vector<int> kClassWidths[8] = {
    {1, 2, 4, 6, 8, 12, 16, 24, 32}, {1, 1, 2, 4, 8, 12, 16, 24, 32}, {1, 1, 1, 2, 4, 8, 14, 22, 32},
    {2, 2, 3, 5, 8, 12, 16, 24, 32}, {3, 4, 5, 8, 12, 16, 24, 32},    {4, 6, 8, 12, 16, 24, 32},
    {6, 8, 12, 16, 24, 32},          {7, 8, 12, 16, 24, 32},
};

// The numbers a channel stores for the values: their second differences.
std::vector<int64_t> secondDifferences(const std::vector<int>& values)
{
    std::vector<int64_t> stored;
    int64_t previous = 0;
    int64_t difference = 0;
    for (int value : values) {
        const int64_t d = value - previous;
        stored.push_back(d - difference);
        difference = d;
        previous = value;
    }
    return stored;
}

// Mode 0x80 + group: a 0 bit for no change, else 1, k more 1 bits and a 0,
// and the class's bits: the magnitude above the class base, then the sign.
std::string codedChannel(int group, const std::vector<int>& values)
{
    std::string bits;
    for (int64_t v : secondDifferences(values)) {
        if (v == 0) {
            bits += "0";
            continue;
        }
        const int64_t magnitude = std::llabs(v);
        int64_t base = 1;
        size_t k = 0;
        while (magnitude >= base + (int64_t{1} << (kClassWidths[group][k] - 1))) {
            base += int64_t{1} << (kClassWidths[group][k++] - 1);
            if (k == kClassWidths[group].size()) {
                ADD_FAILURE() << "no class for " << v;
                return "";
            }
        }
        bits += "1" + std::string(k, '1') + "0";
        bits += qztest::bitsOf(static_cast<uint64_t>((magnitude - base) << 1 | (v < 0 ? 1 : 0)),
                               kClassWidths[group][k]);
    }
    return std::string(1, static_cast<char>(0x80 | group)) + qztest::bytesOfBits(bits);
}

// Fixed width: a value v >= 0 as itself, a negative one as 2^(w-1) - v;
// with differences the stored numbers are second differences.
std::string fixedChannel(int width, bool differences, const std::vector<int>& values)
{
    std::vector<int64_t> stored;
    if (differences)
        stored = secondDifferences(values);
    else
        stored.assign(values.begin(), values.end());
    std::string bits;
    for (int64_t v : stored) {
        const int64_t half = int64_t{1} << (width - 1);
        EXPECT_TRUE(v > -half && v < half) << "no room for " << v << " in " << width << " bits";
        bits += qztest::bitsOf(static_cast<uint64_t>(v >= 0 ? v : half - v), width);
    }
    const int mode = (width == 32 ? 0 : width) | (differences ? 0x20 : 0);
    return std::string(1, static_cast<char>(mode)) + qztest::bytesOfBits(bits);
}

// A stroke record: its length, the point count and the two channels.
std::string strokeRecord(uint32_t count, const std::string& x, const std::string& y, const std::string& rest = "")
{
    const std::string body = varint(count) + x + y + rest;
    return varint(10) + varint(static_cast<uint32_t>(body.size())) + body;
}

std::string stroke(const std::vector<int>& x, const std::vector<int>& y)
{
    return strokeRecord(static_cast<uint32_t>(x.size()), codedChannel(0, x), codedChannel(0, y));
}

// A style record: its length and fields.
std::string styleRecord(const std::string& fields)
{
    return varint(3) + varint(static_cast<uint32_t>(fields.size())) + fields;
}

std::string field(uint32_t tag, uint32_t value)
{
    return varint(tag) + varint(value);
}

// A style group: its length and style records without their tags.
std::string styleGroup(const std::vector<std::string>& fieldsOfStyles)
{
    std::string body;
    for (const std::string& fields : fieldsOfStyles)
        body += varint(static_cast<uint32_t>(fields.size())) + fields;
    return varint(2) + varint(static_cast<uint32_t>(body.size())) + body;
}

// The two leading numbers, then the records.
std::string ink(const std::string& records)
{
    return varint(1) + varint(300) + records;
}

std::string base64(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        const size_t present = std::min<size_t>(3, bytes.size() - i);
        for (size_t k = 0; k < 4; ++k)
            text += k <= present ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

std::string antFile(const std::string& inkTexts, const std::string& pageAttributes = "width=\"1000\" height=\"2000\"")
{
    return "<?xml version=\"1.0\"?>\n<document>\n<page " + pageAttributes + ">\n" + inkTexts +
           "</page>\n</document>\n";
}

std::string inkElement(const std::string& bytes)
{
    return "<ink>base64:" + base64(bytes) + "&#x0;</ink>\n";
}

std::string load(const std::string& file)
{
    return inktest::describe(inktest::loadBytes("ant", file).get());
}

// 12.375 x 24.75 mm; ink units of 0.012375 mm.
const std::string kPage = "12.375x24.75:";
const std::string kUnits = " s=0.0123749";

// --- Channels ---

// Each channel in x, beside a y channel of zeros.
TEST(AntReaderChannels, DecodeAsTheirModeSays)
{
    struct Case {
        const char* what;
        uint32_t count;
        std::string x;
        std::string points;
    };
    const Case cases[] = {
        {"fixed 5 bits", 2, "\x05" + qztest::bytesOfBits("00011 10010"), "3,0 -2,0"},
        {"fixed 5 bits, second differences", 2, "\x25" + qztest::bytesOfBits("00011 10010"), "3,0 4,0"},
        {"fixed 32 bits", 2, std::string(1, '\0') + qztest::bytesOfBits(qztest::bitsOf(0x7FFFFFFF, 32) + qztest::bitsOf(0x80000001, 32)),
         "-1,0 -1,0"},
        {"coded group 0: no change, class 0 negative, class 1", 3, "\x80" + qztest::bytesOfBits("0 101 11010"), "0,0 -1,0 1,0"},
        {"mode bits 3 to 5 do not matter to coded channels", 3, "\xB8" + qztest::bytesOfBits("0 101 11010"), "0,0 -1,0 1,0"},
        {"the bits after the last value are dropped", 1, "\x05" + qztest::bytesOfBits("00011 111"), "3,0"},
        {"no points", 0, "\x05", ""},
    };
    for (const Case& c : cases) {
        const std::string zeros = fixedChannel(1, false, std::vector<int>(c.count, 0));
        const std::string file = antFile(inkElement(ink(strokeRecord(c.count, c.x, zeros) + stroke({7}, {7}))));
        const std::string first = !c.points.empty() ? kPage + " " + c.points + kUnits + " ;" : kPage;
        EXPECT_EQ(load(file), first + " 7,7" + kUnits) << c.what;
    }
}

// Values of every magnitude class of every group come back; the builder keeps
// 16 bits of each.
TEST(AntReaderChannels, EveryClassOfEveryGroupRoundTrips)
{
    const std::vector<int> values = {0,     1,      -1,     5,        -9,       40,         -300,       2000,
                                     -7000, 30000, -32768, 100000, -2000000, 30000000, -300000000, 7};
    for (int group = 0; group < 8; ++group) {
        std::string expected;
        for (int v : values)
            expected += " " + std::to_string(static_cast<int16_t>(v)) + "," + std::to_string(group);
        const std::vector<int> ys(values.size(), group);
        const std::string record =
            strokeRecord(static_cast<uint32_t>(values.size()), codedChannel(group, values), codedChannel(group, ys));
        EXPECT_EQ(load(antFile(inkElement(ink(record)))), kPage + expected + kUnits) << "group " << group;
    }
    const std::string fixed = strokeRecord(4, fixedChannel(20, true, {100, 300, -5000, 200000}),
                                           fixedChannel(12, false, {-2047, 2047, 0, -1}));
    EXPECT_EQ(load(antFile(inkElement(ink(fixed)))), kPage + " 100,-2047 300,2047 -5000,0 3392,-1" + kUnits);
}

// A refused channel drops its stroke; the records after it still count.
TEST(AntReaderChannels, RefusedChannelsDropTheirStroke)
{
    struct Case {
        const char* what;
        std::string x;
    };
    const Case cases[] = {
        {"mode 0x40", "\x40" + qztest::bytesOfBits("00000000")},
        {"mode 0xC0", "\xC0" + qztest::bytesOfBits("00000000")},
        // Group 6 has six classes, the last reached by five 1 bits after the
        // first: a sixth has no class.
        {"a unary prefix beyond the classes", "\x86" + qztest::bytesOfBits("1111111 0 00000000 00000000 00000000 00000000")},
    };
    for (const Case& c : cases) {
        const std::string record = strokeRecord(1, c.x, fixedChannel(4, false, {1}), std::string(8, '\0'));
        EXPECT_EQ(load(antFile(inkElement(ink(stroke({1}, {2}) + record + stroke({3}, {4}))))),
                  kPage + " 1,2" + kUnits + " ; 3,4" + kUnits)
            << c.what;
    }
    // The same in y.
    const std::string record = strokeRecord(1, fixedChannel(4, false, {1}), "\x40");
    EXPECT_EQ(load(antFile(inkElement(ink(record + stroke({3}, {4}))))), kPage + " 3,4" + kUnits);
}

// --- Records ---

struct RecordCase {
    const char* what;
    std::string records;
    std::string expected;
};

void PrintTo(const RecordCase& c, std::ostream* out)
{
    *out << c.what;
}

class AntReaderRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(AntReaderRecords, GiveTheDocument)
{
    EXPECT_EQ(load(antFile(inkElement(ink(GetParam().records)))), GetParam().expected);
}

const std::string kStroke = stroke({10, 11}, {20, 22});
const std::string kPoints = " 10,20 11,22";

const RecordCase kRecordCases[] = {
    {"a stroke without styles or transforms", kStroke, kPage + kPoints + kUnits},
    {"page size record", varint(0) + varint(5) + varint(6) + varint(2000) + varint(4000) + kStroke,
     "24.75x49.5:" + kPoints + kUnits},
    {"page size record of a negative width is ignored",
     varint(0) + varint(5) + varint(6) + varint(0xFFFFFFF0) + varint(4000) + kStroke, kPage + kPoints + kUnits},
    {"scale and offset transform", varint(21) + f32(2) + f32(0.5f) + f32(1.5f) + f32(-2) + kStroke,
     kPage + kPoints + " s=0.0247498/0.00619507 tr=1.5/-2"},
    {"full transform: c is the first shear, b the second",
     varint(16) + f32(1) + f32(0.5f) + f32(0.25f) + f32(1) + f32(3) + f32(4) + kStroke,
     kPage + kPoints + kUnits + " sh=0.00309753/0.00619507 tr=3/4"},
    {"uniform scale", varint(17) + f32(2) + kStroke, kPage + kPoints + " s=0.0247498"},
    {"two scales", varint(18) + f32(2) + f32(4) + kStroke, kPage + kPoints + " s=0.0247498/0.0494995"},
    {"a quarter turn", varint(19) + varint(9000) + kStroke, kPage + kPoints + " s=0 sh=-0.0123749/0.0123749"},
    {"translation", varint(20) + f32(1.5f) + f32(-2) + kStroke, kPage + kPoints + kUnits + " tr=1.5/-2"},
    {"the transform index picks a transform",
     varint(17) + f32(2) + varint(17) + f32(4) + varint(23) + varint(1) + kStroke + varint(23) + varint(0) + kStroke,
     kPage + kPoints + " s=0.0494995 ;" + kPoints + " s=0.0247498"},
    {"a transform index beyond the transforms gives the plain scale",
     varint(17) + f32(2) + varint(23) + varint(1) + kStroke, kPage + kPoints + kUnits},
    {"a style: colour, widths and transparency",
     styleRecord(field(68, 0x3020FF) + field(69, 40) + field(70, 20) + field(80, 55)) + kStroke,
     kPage + kPoints + " #C8FF2030 w=0.371094" + kUnits},
    {"style fields that are skipped",
     styleRecord(varint(27) + "abc" + field(67, 1) + field(71, 300) + field(72, 2) + varint(87) + "abcd" +
                 varint(99) + varint(2) + "xy" + field(68, 0xFF)) +
         kStroke,
     kPage + kPoints + " #FFFF0000 w=0.300781" + kUnits},
    {"a width of 0 gives 0.3 mm", styleRecord(field(69, 0) + field(70, 80)) + kStroke,
     kPage + kPoints + " w=0.300781" + kUnits},
    {"a style group; the style index picks the second style",
     styleGroup({field(68, 0xFF), field(68, 0xFF00)}) + varint(9) + varint(1) + kStroke,
     kPage + kPoints + " #FF00FF00 w=0.300781" + kUnits},
    {"a style index beyond the styles sends no style",
     styleRecord(field(68, 0xFF)) + varint(9) + varint(1) + kStroke, kPage + kPoints + kUnits},
    {"other records are skipped", field(15, 1000) + varint(44) + varint(3) + "abc" + kStroke,
     kPage + kPoints + kUnits},
    {"a stroke's bytes beyond its channels are skipped", strokeRecord(1, fixedChannel(4, false, {1}),
                                                                      fixedChannel(4, false, {2}), "\x0A\x0A") +
                                                             kStroke,
     kPage + " 1,2" + kUnits + " ;" + kPoints + kUnits},
    {"no records", "", kPage},
};
INSTANTIATE_TEST_SUITE_P(Ink, AntReaderRecords, testing::ValuesIn(kRecordCases));

// Counts and lengths are bounded by the bytes that are there: what comes
// before a record that reaches past the end stays, and the reading ends.
TEST(AntReaderRecords, CountsAndLengthsBeyondTheBytesEndTheInk)
{
    struct Case {
        const char* what;
        std::string records;
        std::string moreStrokes;
    };
    const Case cases[] = {
        {"a skip far past the end", varint(44) + varint(0xFFFFFFFF) + kStroke, ""},
        {"a stroke length far past the end",
         strokeRecord(1, fixedChannel(4, false, {1}), fixedChannel(4, false, {2})).replace(1, 1, varint(0xFFFFFFFF)) +
             kStroke,
         " ; 1,2" + kUnits},
        {"a point count far past the end", varint(10) + varint(6) + varint(0xFFFFFFFF) + "\x80" + kStroke, ""},
        {"a fixed channel that runs out of bits", strokeRecord(9, "\x10" + qztest::bytesOfBits("1111"), "\x01") + kStroke, ""},
        {"a style group longer than the ink", varint(2) + varint(0xFFFFFFFF) + varint(2) + field(68, 0xFF) + kStroke,
         ""},
        {"a cut transform", varint(16) + f32(1) + f32(1), ""},
        {"a cut varint", "\x8A", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(antFile(inkElement(ink(kStroke + c.records)))), kPage + kPoints + kUnits + c.moreStrokes)
            << c.what;
    }
}

// --- Ink texts and pages ---

TEST(AntReaderText, PrefixSuffixAndStrayCharactersAreDropped)
{
    const std::string bytes = ink(kStroke);
    const std::string expected = kPage + kPoints + kUnits;
    const std::string texts[] = {
        base64(bytes),
        "base64:" + base64(bytes) + "&#x0;",
        "\n  " + base64(bytes).insert(4, "\n\t ").insert(2, "\xC3\xA9") + "  ",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(load(antFile("<ink>" + text + "</ink>")), expected) << text;
    EXPECT_EQ(load(antFile("<Ink>" + base64(bytes) + "</Ink>")), expected);
    EXPECT_EQ(load(antFile("<ink>" + base64(bytes) + "A</ink>")), kPage) << "length not a multiple of 4";
    EXPECT_EQ(load(antFile("<inks>" + base64(bytes) + "</inks>")), kPage);
}

TEST(AntReaderText, EachInkTextStartsWithoutStylesAndTransforms)
{
    const std::string first = ink(varint(17) + f32(2) + styleRecord(field(68, 0xFF)) +
                                  styleRecord(field(68, 0xFF00)) + varint(9) + varint(1) + kStroke);
    const std::string second = ink(styleRecord(field(68, 0xFF0000)) + kStroke);
    EXPECT_EQ(load(antFile(inkElement(first) + inkElement(second))),
              kPage + kPoints + " #FF00FF00 w=0.300781 s=0.0247498 ;" + kPoints + " #FF0000FF w=0.300781" + kUnits);
}

TEST(AntReaderText, PagesTakeTheirSizeFromTheirAttributes)
{
    const std::string strokeText = inkElement(ink(kStroke));
    struct Case {
        const char* what;
        std::string file;
        std::string expected;
    };
    const Case cases[] = {
        {"two pages", "<doc><page width=\"1000\" height=\"2000\">" + strokeText + "</page><page width=\"2000\" " +
                          "height=\"1000\">" + strokeText + "</page></doc>",
         kPage + kPoints + kUnits + " | 24.75x12.375:" + kPoints + kUnits},
        {"a height before the width takes the previous width",
         "<doc><page width=\"1000\" height=\"2000\"></page><page height=\"1000\" width=\"3000\"></page></doc>",
         kPage + " | 12.375x12.375:"},
        {"a height first on the first page has width 0", "<doc><page height=\"1000\" width=\"3000\"></page></doc>",
         "0x12.375:"},
        {"no height: the page keeps the size it had", "<doc><page width=\"1000\"></page></doc>", "210x297:"},
        {"XML that does not parse", "<doc><page width=1000></page></doc>", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.file), c.expected) << c.what;
}

// Straight to the reader: every cut of the ink bytes, and of the file.
TEST(AntReaderText, EveryPrefixReadsSafely)
{
    const std::string bytes =
        ink(varint(0) + varint(5) + varint(6) + varint(2000) + varint(4000) + varint(16) + f32(1) + f32(0.5f) +
            f32(0.25f) + f32(1) + f32(3) + f32(4) + styleGroup({field(68, 0xFF), field(69, 1) + field(70, 2)}) +
            varint(9) + varint(1) +
            stroke({1, 1000, -20000, 5}, {0, 0, 7, 9}) + strokeRecord(2, fixedChannel(9, true, {3, -4}),
                                                                      fixedChannel(32, false, {5, 6})));
    qz::AntReader reader;
    for (size_t n = 0; n <= bytes.size(); ++n) {
        qz::DocumentBuilder builder(0, 0, 0);
        std::istringstream input(antFile(inkElement(bytes.substr(0, n))));
        EXPECT_TRUE(reader.read(builder, L"prefix", input));
    }
    const std::string file = antFile(inkElement(bytes));
    for (size_t n = 0; n <= file.size(); ++n) {
        qz::DocumentBuilder builder(0, 0, 0);
        std::istringstream input(file.substr(0, n));
        reader.read(builder, L"prefix", input);
    }
}

} // namespace
