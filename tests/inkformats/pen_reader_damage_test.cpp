// Every prefix and every single-byte change of a small file of each binary
// pen and tablet format: the readers must stop without a fault, send no more
// points than the bytes can hold, and never end more strokes or pages than
// they began.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binary_fixture.h"
#include "event_log.h"
#include "ink_load_fixture.h"
#include "inkformats/boogie_board_reader.h"
#include "inkformats/dhw_reader.h"
#include "inkformats/dnd_reader.h"
#include "inkformats/dnos_reader.h"
#include "inkformats/dnt_reader.h"
#include "inkformats/eli_reader.h"
#include "inkformats/flyword_reader.h"
#include "inkformats/midte_reader.h"
#include "inkformats/pen_reader.h"
#include "inkformats/pgc_reader.h"
#include "inkformats/pgd_reader.h"
#include "inkformats/pnt_reader.h"
#include "inkformats/top_reader.h"
#include "pen_tablet_fixtures.h"
#include "stf_encoder.h"
#include "zlib_fixture.h"

namespace {

using namespace std::string_literals;
using qztest::EventLog;

std::string stfFixture()
{
    // The first stroke mixes three point builders, while the second sets header, skipped and time,
    // which the first leaves at their defaults. Cuts and changed bytes therefore fall on
    // differently encoded points.
    qztest::StfStroke a, b;
    a.points = {qztest::stfAbsolute(1000, 2000, 1, 0), qztest::stfTable(3, -1, 2), qztest::stfBytes(-1, 8, 0)};
    b.header = 0x38;
    b.skipped = 0x12;
    b.time = 99;
    b.points = {qztest::withRawStep(qztest::stfAbsolute(5, 6, 300), 16), qztest::stfAbsolute(7, 8, 0)};
    return qztest::stfBlock({a, b});
}

// One row of the damage test: how to make the reader, a small valid file, and the limits that hold
// for its events however the file is damaged. A new row needs a file that is accepted and yields
// at least one point.
struct Format {
    const char* name;
    std::function<std::unique_ptr<qz::DocumentReader>()> reader;
    std::string file;
    // The fewest bits a point takes in the file (an STF point three); 0 where
    // points are made (smoothed curves, expanded streams) rather than stored.
    size_t bitsPerPoint = 3;
    // False for a format whose first page has no start event of its own.
    bool pagesStart = true;
};

using Bytes = qztest::FixtureBytes;

// The length attribute is the size of the XML before compression, not that of the base64 text, so
// it is taken from the layer string. Points come out of a compressed stream, which is why this
// format's row sets bitsPerPoint to 0.
std::string penFile()
{
    const std::string layer =
        "<Layer><Area name=\"drawing\"><Stroke width=\"2\" color=\"-1\"><X>1 2</X><Y>3 4</Y></Stroke></Area></Layer>";
    return "<Doc version=\"2.0\"><Paper width=\"85\" height=\"85\"/><Layers length=\"" + std::to_string(layer.size()) +
           "\">" + qztest::base64Encode(qztest::zlibCompress(layer)) + "</Layers></Doc>";
}

std::vector<Format> formats()
{
    const std::string stf = stfFixture();
    qztest::PntPage page;
    page.strokes = {qztest::PntStroke{20, 1, 2, 3, {{1, 2}, {3, 4}}, -1}};
    qztest::DndStroke dnd;
    dnd.points = {{1, 2}, {3, 4}};
    // Text and escapes are kept in separate literals because a hex escape takes in the digits
    // after it: \x02 followed directly by 1 would read as \x021. The s suffix keeps zero bytes
    // that a plain C string would end at. The length of the stf block goes in as one byte, so that
    // fixture has to stay short.
    const std::string pgdTop = "\xA4\x05\x02"s + "1.2.3.4" + '\0' + '\x01' + "\x07\x03\x22"s + std::string(19, '\0') +
                               qztest::FixtureBytes().u64be(5).u32be(0xFF00FF00).u8(0).u8(9).u8(0x80).str() + '\x01' +
                               "\x0A\x03"s + static_cast<char>(stf.size()) + stf + '\x01' + '\x01';
    // Rows without a number after the file use the default of 3 bits per point. The others follow
    // from the stored fields: 7 bytes make 56 bits for top, two 16-bit values 32 for flynotes, and
    // two floats with four more bytes 96 for mdr. The mdr stroke record states a length of 0 and
    // the file must still be accepted, so a stroke is read by its fields and not by that length.
    return {
        {"pgd", [] { return std::make_unique<qz::PgdReader>(); }, std::string(11, 'h') + pgdTop},
        {"pgc", [] { return std::make_unique<qz::PgcReader>(); }, stf + stf},
        {"pnt", [] { return std::make_unique<qz::PntReader>(); }, qztest::pntFile({page, page})},
        {"dhw", [] { return std::make_unique<qz::DhwReader>(); },
         qztest::dhwHeader(500, 500) + qztest::dhwStroke(0x83, {{1, 2}, {3, 4}, {5, 6}}) + "\x88\x00"s},
        {"dnd", [] { return std::make_unique<qz::DndReader>(); },
         qztest::dndHeader(1) + qztest::dndPage(2, 2, 2, "xy") + qztest::dndStroke(dnd) + qztest::dndStroke(dnd)},
        {"dnt", [] { return std::make_unique<qz::DntReader>(); },
         qztest::dntFile(qztest::DntHeader(), qztest::dntRecord(0xA1, 1, 2) + qztest::dntRecord(0xA1, 3, 4) +
                                                  qztest::dntRecord(0xE0, 0, 0))},
        {"dnos", [] { return std::make_unique<qz::DnosReader>(); },
         Bytes().u16le(0).u8(0x24).u32le(0).zeros(16).f32le(700).f32le(990).u8(0x3E).u32le(5).u8(9).u8(1).u8(2).u8(3)
             .u8(4).u8(0x84).u32le(8).u16le(10).u8(1).u16le(20).u8(2).u8(7).u8(0).u8(0x98).u32le(8).u16le(1)
             .u16le(2).u16le(3).u16le(4),
         16},
        {"top", [] { return std::make_unique<qz::TopReader>(); },
         Bytes().text("WALTOP").u16le(2).zeros(6).u16le(1000).u16le(1000).u16le(1023).zeros(12)
             .u8(0x04).u16le(10).u16le(10).u8(1).u8(0).u8(0x04).u16le(20).u16le(20).u8(1).u8(0)
             .u8(0).u16le(0).u16le(0).u8(0).u8(0).u8(0x04).u16le(1000).u16le(1000).u8(1).u8(4),
         56},
        {"flynotes", [] { return std::make_unique<qz::FlyWordReader>(); },
         Bytes().u32le(0).u32le(4).u32le(0).u32le(1).u32le(12).u16le(100).u16le(100).zeros(8).u32le(3).u32le(6)
             .u8(255).u8(1).u8(2).u8(3).u16le(5).u32le(2).u32le(8).u16le(1).u16le(2).u16le(3).u16le(4),
         32},
        {"mdr", [] { return std::make_unique<qz::MidteReader>(); },
         Bytes().text("MSFF").u32le(1).u32le(1).text("DCGF").u32le(1).u32le(0).u32le(2).text("DATA").u32le(6).u8(7)
             .zeros(5).u32le(0).u8(13).zeros(4).u32le(0xFF).u8(1).zeros(4).u8(255).zeros(16).u32le(2).f32le(1)
             .f32le(2).zeros(4).f32le(3).f32le(4).zeros(4).zeros(8).u16le(0xFFFF),
         96},
        {"eli", [] { return std::make_unique<qz::EliReader>(); },
         Bytes().u8('a').u8(6).u16be(100).u16be(100).u8('a').u8(6).u16be(300).u16be(200).u8('A').u8(6).u16be(3600)
             .u16be(3600).u8('a').u8(6).u16be(500).u16be(500).u8(0xF1).u8(3).u8(0x80).u8('a').u8(65).u16be(9)
             .u16be(9).u8(0xF1).u8(3).u8(0),
         0, false},
        {"pdf", [] { return std::make_unique<qz::BoogieBoardReader>(); },
         "/Filter /FlateDecode >>\nstream\n" + qztest::zlibCompress("1 2 m 3 4 l 5 6 m") + "\nendstream\n", 0},
        {"pen", [] { return std::make_unique<qz::PenReader>(); }, penFile(), 0},
    };
}

// Checks limits and not exact events, and ignores what read returns, because a damaged file may be
// accepted or refused.
void readDamaged(qz::DocumentReader& reader, const std::string& bytes, const Format& format)
{
    EventLog log;
    std::istringstream input(bytes);
    reader.read(log, L"damaged", input);
    if (format.bitsPerPoint > 0) {
        // The product comes before the division, so odd bits are dropped at the end, and one
        // further point is allowed. For the mdr file of 115 bytes this is 920 / 96 = 9, plus 1, so
        // 10 points at most. A changed top byte in its point count can ask for 0xFF000002 points,
        // which a reader trusting the count would overrun at once.
        EXPECT_LE(log.only("addPoint").size(), bytes.size() * 8 / format.bitsPerPoint + 1);
    }
    EXPECT_LE(log.only("endStroke").size(), log.only("startStroke").size());
    // Where the first page has no start event, as for eli, one more endPage than startPage is
    // correct.
    EXPECT_LE(log.only("endPage").size(), log.only("startPage").size() + (format.pagesStart ? 0 : 1));
}

TEST(PenReaderDamage, EveryPrefixAndEveryChangedByte)
{
    for (const Format& format : formats()) {
        SCOPED_TRACE(format.name);
        // One reader serves all the damaged inputs of a format, so each read has to begin afresh,
        // whatever state the input before it left behind.
        const auto reader = format.reader();
        {
            EventLog log;
            std::istringstream input(format.file);
            // The undamaged file must be accepted and give points; otherwise the limits below
            // would hold trivially for a reader that refuses everything.
            ASSERT_TRUE(reader->read(log, L"whole", input));
            ASSERT_FALSE(log.only("addPoint").empty());
        }
        // Each position costs four reads, one cut and three changes, so the time grows with the
        // square of the file size and the fixtures should stay small.
        for (size_t n = 0; n < format.file.size(); ++n) {
            SCOPED_TRACE(n);
            readDamaged(*reader, format.file.substr(0, n), format);
            // The three masks invert the whole byte, its top bit and its lowest bit. None is zero,
            // so the changed file does differ from the original, and a count or length becomes far
            // too large in one read and off by one in another.
            for (const char change : {'\xFF', '\x80', '\x01'}) {
                std::string changed = format.file;
                changed[n] = static_cast<char>(changed[n] ^ change);
                readDamaged(*reader, changed, format);
            }
        }
    }
}

TEST(PenReaderDamage, ReadersTakeTheirPlacesInTheLoader)
{
    // These are the thirteen extensions of formats(), but here the order of the rows is part of
    // the check. A new format's row goes where the loader registers it, not simply at the end.
    inktest::expectRegisteredInOrder({
        {L"pen", L"Logitech PEN Files"},     {L"pgd", L"Anoto PGD Files"},
        {L"pgc", L"Anoto PGC Files"},        {L"pnt", L"Pegasus NoteTaker Files"},
        {L"dhw", L"ACECAD DigiMemo Files"},  {L"dnd", L"ACECAD e-Book Files"},
        {L"dnt", L"DNT Files"},              {L"dnos", L"DNOS Shell Files v1.2"},
        {L"top", L"WALTOP Files"},           {L"flynotes", L"FlyWord Ink Files"},
        {L"eli", L"ELI Files"},              {L"mdr", L"MIDTE Files"},
        {L"pdf", L"Boogie Board Files"},
    });
}

} // namespace
