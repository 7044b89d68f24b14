/*
 * Writes big-endian fpink files from nested helpers and checks what they load as: channel() goes
 * into channelSet(), block() or ints() into stroke(), strokes into page(), and fpink() wraps sets
 * and pages into a whole file. A parameterised table compares each file's described document with
 * a text, where "none" means the file was refused. Separate tests cover scales, unit texts,
 * several pages and layers, and cut files. Since counts and flags in the bytes tell the reader
 * what follows, helpers and tests must keep them in step with the data, except where a mismatch is
 * the point.
 */
#include "binary_fixture.h"
#include "ink_load_fixture.h"

#include "inkformats/document_builder.h"
#include "inkformats/fpink_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Be = qztest::FixtureBytes;

// A string: 16-bit length and the bytes as given (ASCII is modified UTF-8 as
// it stands).
std::string str(const std::string& bytes)
{
    return Be().u16be(static_cast<uint32_t>(bytes.size())).text(bytes);
}

// Both words must match exactly; the table holds a file with either one off by a little, and both
// are refused.
const uint32_t kMagic = 0x000264DD;
const uint32_t kVersion = 0x00010001;

// A channel description with a name, an 8-byte minimum and no maximum; with a
// resolution when a unit text is given.
std::string channel(const std::string& unit = "", double value = 1.0)
{
    // Optional parts follow a flag byte: 1 before the name, then the resolution flag, and 1 and 0
    // for the minimum and maximum. The word 0 ahead of the limits is the value type, which settles
    // how many bytes a limit has.
    Be b;
    b.u32be(7).u8(1).text(str("x"));
    b.u8(unit.empty() ? 0 : 1);
    if (!unit.empty())
        b.f64be(value).text(str(unit));
    b.u32be(0).u8(1).u64be(0).u8(0);
    return b;
}

std::string channelSet(std::initializer_list<std::string> channels)
{
    Be b;
    b.text(str("pen")).u32be(static_cast<uint32_t>(channels.size()));
    for (const std::string& c : channels)
        b.text(c);
    return b;
}

// A channel block: code, encoding word and the data bytes.
std::string block(uint32_t code, uint32_t encoding, const std::string& data)
{
    // The low three hex digits of the encoding give the byte widths of the count, the first value
    // and the further values, in that order: 0 is 8 bytes, 1 is 4, 2 is 2 and 3 is 1. Bit 0x10000
    // makes the further values differences. Flag and float channels are written with encoding 0.
    return Be().u32be(code).u32be(encoding).text(data);
}

// An integer channel of 4-byte count and values, not difference coded.
std::string ints(uint32_t code, std::initializer_list<int32_t> values)
{
    Be data;
    data.u32be(static_cast<uint32_t>(values.size()));
    for (int32_t v : values)
        data.u32be(static_cast<uint32_t>(v));
    // The layout stores the first value even for a count of 0; without this word the reader would
    // take the next block's code for it.
    if (values.size() == 0)
        data.u32be(0);
    return block(code, 0x00111, data);
}

// No block count is written: the reader takes it from the channel set with this index, so callers
// must pass exactly as many blocks as that set has channels.
std::string stroke(uint32_t set, std::initializer_list<std::string> blocks)
{
    Be b;
    b.u32be(set);
    for (const std::string& c : blocks)
        b.text(c);
    return b;
}

std::string page(std::initializer_list<std::string> strokes)
{
    Be b;
    b.u32be(static_cast<uint32_t>(strokes.size()));
    for (const std::string& s : strokes)
        b.text(s);
    return b;
}

// Sets, no extra entries, one page name and one layer holding the pages.
std::string fpink(const std::vector<std::string>& sets, const std::string& pages, const std::string& extras = "")
{
    // The order is fixed: magic, version, sets, extra entries, page names, layers. An empty extras
    // text becomes a count of 0. One page name means one page in the layer, so the pages argument
    // should hold a single page().
    Be b;
    b.u32be(kMagic).u32be(kVersion).u32be(static_cast<uint32_t>(sets.size()));
    for (const std::string& s : sets)
        b.text(s);
    b.text(extras.empty() ? std::string(Be().u32be(0)) : extras);
    b.u32be(1).text(str("page 1")).u32be(1).u32be(0).text(pages);
    return b;
}

// These stand before kCases because its initialisers copy them, and objects in one source file are
// initialised in the order they are defined.
const std::string kXY = channelSet({channel(), channel()});
const std::string kThree = channelSet({channel(), channel(), channel()});
const std::string kPoints = stroke(0, {ints(5136, {10, 12}), ints(14716, {7, 9})});

struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
};

// GoogleTest finds this overload by argument type and prints the case's title; otherwise it would
// dump the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

// Has no members of its own; it only ties the Case parameter to the TEST_P below.
class FpinkReader : public testing::TestWithParam<Case> {};

TEST_P(FpinkReader, LoadsTheDocument)
{
    EXPECT_EQ(inktest::describe(inktest::loadBytes("fpink", GetParam().bytes).get()), GetParam().expected);
}

// Literals containing zero bytes carry an explicit length, since a std::string made from a bare
// literal stops at the first zero. For the differences, y holds -1, then -1 and -128, giving -1,
// -2, -130. In the flag case the bytes 0 and 1 read as 1 and 0, the third has no y to pair with,
// and the floats 2.9 and -3.9 are cut to 2 and -3. A pair of channels gives as many points as its
// shorter one: {3, 5} with {4} adds just 3,4.
const Case kCases[] = {
    {"x and y from the first two kept channels", fpink({kXY}, page({kPoints})), "210x297: 10,7 12,9"},
    {"count, first value and differences of one signed byte each", fpink({kXY}, page({stroke(0, {
         block(5136, 0x10333, "\x03\x0A\x02\xFE"),
         block(14716, 0x10333, "\x03\xFF\xFF\x80")})})),
     "210x297: 10,-1 12,-2 10,-130"},
    {"byte widths of the count, the first and the further values", fpink({kXY}, page({stroke(0, {
         block(5136, 0x00123, std::string("\x00\x00\x00\x02\xFF\xF6\x7F", 7)),
         block(14716, 0x00032, std::string("\x00\x00\x00\x00\x00\x00\x00\x02\x09\xFF\xFE", 11))})})),
     "210x297: -10,9 127,-2"},
    {"the low 32 bits of 8-byte values", fpink({kXY}, page({stroke(0, {
         block(5136, 0x00100, std::string("\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x05", 12)),
         ints(14716, {3})})})),
     "210x297: 5,3"},
    {"flag and float channels", fpink({kXY}, page({stroke(0, {
         block(1376, 0, std::string(Be().u32be(3)) + std::string("\x00\x01\x07", 3)),
         block(14032, 0, Be().u32be(2).f32be(2.9f).f32be(-3.9f))})})),
     "210x297: 1,2 0,-3"},
    {"dropped channels are read and skipped", fpink({channelSet({channel(), channel(), channel()})},
                                                    page({stroke(0, {ints(5046, {1, 2, 3}), ints(5136, {4}),
                                                                     ints(14716, {5})})})),
     "210x297: 4,5"},
    {"code 5347 and code 5074", fpink({kThree}, page({stroke(0, {ints(5347, {1}), ints(5074, {9}), ints(5136, {2})})})),
     "210x297: 1,2"},
    {"an unpaired last channel is left out", fpink({channelSet({channel(), channel(), channel()})},
                                                   page({stroke(0, {ints(5136, {1}), ints(5136, {2}),
                                                                    ints(5136, {3})})})),
     "210x297: 1,2"},
    {"a second pair adds points to the same stroke", fpink({channelSet({channel(), channel(), channel(), channel()})},
                                                           page({stroke(0, {ints(5136, {1}), ints(5136, {2}),
                                                                            ints(5136, {3, 5}), ints(5136, {4})})})),
     "210x297: 1,2 3,4"},
    {"a count of 0 still holds its first value", fpink({kXY}, page({stroke(0, {ints(5136, {}), ints(14716, {})}),
                                                                     kPoints})),
     "210x297: 10,7 12,9"},
    {"strokes of two sets", fpink({kXY, kThree}, page({kPoints, stroke(1, {ints(5136, {1}), ints(5136, {2}),
                                                                            ints(5136, {3})})})),
     "210x297: 10,7 12,9 ; 1,2"},
    {"extra entries are skipped", fpink({kXY}, page({kPoints}),
                                        Be().u32be(3).u8(0).u32be(1).text(str("a")).text(str("b")).text(str("c"))
                                            .u8(0).u32be(0).u8(1)),
     "210x297: 10,7 12,9"},
    {"wrong version", Be().u32be(kMagic).u32be(0x00010000).u32be(0).u32be(0).u32be(0).u32be(0), "none"},
    {"wrong magic", Be().u32be(0x000264DE).u32be(kVersion).u32be(0).u32be(0).u32be(0).u32be(0), "none"},
    {"a channel code outside the table", fpink({kXY}, page({stroke(0, {ints(5136, {1}), ints(5137, {1})})})),
     "none"},
    {"a set index beyond the sets", fpink({kXY}, page({stroke(1, {ints(5136, {1}), ints(14716, {1})})})), "none"},
    {"a width kind above 3", fpink({kXY}, page({stroke(0, {block(5136, 0x00141, Be().u32be(1).u32be(1)),
                                                           ints(14716, {1})})})),
     "none"},
    {"a negative count", fpink({kXY}, page({stroke(0, {block(5136, 0x00111, Be().u32be(0xFFFFFFFF).u32be(1)),
                                                       ints(14716, {1})})})),
     "none"},
    {"limits of an unknown value type", fpink({channelSet({Be().u32be(7).u8(0).u8(0).u32be(2).u8(0)
                                                               .u8(1).u32be(0)})},
                                              page({})),
     "none"},
    {"an unknown value type without limits", fpink({channelSet({Be().u32be(7).u8(0).u8(0).u32be(2)
                                                                    .u8(0).u8(0)})},
                                                   page({})),
     "210x297:"},
    {"counts far beyond the bytes end at the end", fpink({kXY}, Be().u32be(0xFFFFFFFF).text(kPoints)), "none"},
    {"a flag count far beyond the bytes", fpink({kXY}, page({stroke(0, {block(1376, 0, Be().u32be(0xFFFFFFFF))})})),
     "none"},
};
INSTANTIATE_TEST_SUITE_P(Files, FpinkReader, testing::ValuesIn(kCases));

// x and y scales in millimetres per unit: the resolution value times the
// unit text's number in millimetres.
TEST(FpinkReaderScale, ComesFromTheResolutionOfTheFirstTwoChannels)
{
    struct ScaleCase {
        const char* what;
        std::vector<std::string> sets;
        std::string expected;
    };
    // The expected scales divide the unit's number by 25.4 for inches, 10 for centimetres and 1000
    // for metres: 254 / 25.4 = 10, 5 / 10 = 0.5, and 1000 * 3 / 1000 = 3. A missing resolution
    // counts as 1, and a scale of 1 both ways prints nothing. For the encoded 'm', C1 AD gives 1 *
    // 64 + 0x2D = 0x6D, and E0 85 AD gives 5 * 64 + 0x2D = 0x16D, whose low byte is 0x6D again.
    const ScaleCase cases[] = {
        {"millimetres", {channelSet({channel("0.05*mm", 2), channel("0.05*mm", 2)})}, " s=0.100006"},
        {"inches", {channelSet({channel("254*in"), channel("254*in")})}, " s=10"},
        {"centimetres and metres", {channelSet({channel("5*cm"), channel("3*m", 1000)})}, " s=0.5/3"},
        {"only x has a resolution", {channelSet({channel("2*mm"), channel()})}, " s=2/1"},
        {"a third channel's resolution is not used", {kXY, channelSet({channel(), channel(), channel("2*mm")})}, ""},
        {"a later set overrides",
         {channelSet({channel("3*mm"), channel("3*mm")}), channelSet({channel("2*mm"), channel("2*mm")})},
         " s=2"},
        // The unit's characters are the low 8 bits of modified UTF-8 code
        // points: an overlong 'm' and U+016D both give 'm'.
        {"characters of two and three bytes",
         {channelSet({channel("1*m\xC1\xAD", 4), channel("1*m\xE0\x85\xAD", 4)})}, " s=4"},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(inktest::describe(inktest::loadBytes("fpink", fpink(c.sets, page({kPoints}))).get()),
                  "210x297: 10,7 12,9" + c.expected)
            << c.what;
    }
}

TEST(FpinkReaderScale, BadUnitTextsAndStringsRefuseTheFile)
{
    // The first five fail as unit texts: an unknown unit, no number, a bad number, wrong letter
    // case and a trailing space. The rest fail as strings; besides the commented ones there is a
    // wrong third byte, a four-byte sequence and a continuation byte with no lead.
    const std::string units[] = {
        "5*km", "mm", "x*mm", "1*MM", "1*mm ",
        "1*m\xC1\x41", // second byte is no continuation
        "1*m\xC1",     // sequence runs past the string
        "1*m\xE0\x85", // three-byte sequence runs past the string
        "1*m\xE0\x85\x41", "1*m\xF0\x80\x80\x80", "1*m\x80",
    };
    for (const std::string& unit : units) {
        const std::string file = fpink({channelSet({channel(unit), channel()})}, page({kPoints}));
        EXPECT_EQ(inktest::describe(inktest::loadBytes("fpink", file).get()), "none") << unit;
    }
}

TEST(FpinkReaderPages, OnePerPageNameInEveryLayer)
{
    // Written by hand because fpink() can make only one page name and one layer. Three names and
    // two layers give six pages, ordered layer by layer; x carries the layer and y the page, so a
    // swapped order would show.
    Be file;
    file.u32be(kMagic).u32be(kVersion).u32be(1).text(kXY).u32be(0).u32be(3).text(str("a")).text(str("b")).text(str("c")).u32be(2);
    for (int layer = 0; layer < 2; ++layer) {
        file.u32be(0);
        for (int p = 0; p < 3; ++p)
            file.text(page({stroke(0, {ints(5136, {layer}), ints(14716, {p})})}));
    }
    EXPECT_EQ(inktest::describe(inktest::loadBytes("fpink", file).get()),
              "210x297: 0,0 | 210x297: 0,1 | 210x297: 0,2 | 210x297: 1,0 | 210x297: 1,1 | 210x297: 1,2");
}

// Every byte of a file is part of its layout, so no shorter part of it reads.
TEST(FpinkReaderPages, EveryPrefixIsRefused)
{
    // Includes an extra entry and a stroke with flag and float channels, so cuts also land inside
    // those parts.
    const std::string file = fpink({kXY}, page({kPoints, stroke(0, {block(1376, 0, Be().u32be(1).u8(0)),
                                                                   block(14032, 0, Be().u32be(1).f32be(1))})}),
                                   Be().u32be(1).u8(0).u32be(1).text(str("a")).text(str("b")).text(str("c")));
    // One reader serves all the prefixes, so the full file at the end also shows that failed reads
    // leave nothing behind that spoils a later one. The builder is new each time, as a refused
    // file may already have sent it events.
    qz::FpinkReader reader;
    for (size_t n = 0; n <= file.size(); ++n) {
        qz::DocumentBuilder builder(0, 0, 0);
        std::istringstream input(file.substr(0, n));
        EXPECT_EQ(reader.read(builder, L"prefix", input), n == file.size()) << n;
    }
}

} // namespace
