// Every prefix and every single-byte change of a small file of each format:
// the readers stop without a fault, send no more points than the bytes can
// hold, and never end more strokes than they began.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/boogie_board_reader.h"
#include "inkformats/dnos_reader.h"
#include "inkformats/eli_reader.h"
#include "inkformats/flyword_reader.h"
#include "inkformats/midte_reader.h"
#include "inkformats/pen_reader.h"
#include "inkformats/top_reader.h"
#include "binary_fixture.h"
#include "event_log.h"
#include "zlib_fixture.h"

namespace {

using Bytes = qztest::FixtureBytes;
using qztest::EventLog;

// One row of the damage test: a factory for the reader, a small file that it can read in full, and
// the density that bounds the points of a damaged copy.
struct Format {
    const char* name;
    std::function<std::unique_ptr<qz::DocumentReader>()> reader;
    std::string file;
    // The fewest bytes a point takes in the file; 0 where points are made
    // (smoothed curves, expanded streams) rather than stored.
    size_t bytesPerPoint;
};

std::vector<Format> formats()
{
    // One stroke of two points, with the X and the Y values in separate lists. The page text below
    // states this XML's size before compression and then carries it zlib-compressed and
    // base64-encoded, so an edit here needs no other change.
    const std::string layerXml =
        "<Layer><Area name=\"drawing\"><Stroke width=\"2\" color=\"-1\"><X>1 2</X><Y>3 4</Y></Stroke></Area></Layer>";
    const std::string penText = "<Doc version=\"2.0\"><Paper width=\"85\" height=\"85\"/><Layers length=\"" +
                                std::to_string(layerXml.size()) + "\">" +
                                qztest::base64Encode(qztest::zlibCompress(layerXml)) + "</Layers></Doc>";
    // Only a filter line and the stream markers surround the compressed path; there is no header,
    // object table or trailer.
    const std::string pdf = "/Filter /FlateDecode >>\nstream\n" + qztest::zlibCompress("1 2 m 3 4 l 5 6 m") +
                            "\nendstream\n";
    // The top row shows how a density follows from a layout: each of its four records is 1 + 2 + 2
    // + 1 + 1 = 7 bytes. In mdr a point is two floats and four zero bytes, 12 in all.
    return {
        {"dnos", [] { return std::make_unique<qz::DnosReader>(); },
         Bytes().u16le(0).u8(0x24).u32le(0).zeros(16).f32le(700).f32le(990).u8(0x3E).u32le(5).u8(9).u8(1).u8(2).u8(3)
             .u8(4).u8(0x84).u32le(8).u16le(10).u8(1).u16le(20).u8(2).u8(7).u8(0).u8(0x98).u32le(8).u16le(1)
             .u16le(2).u16le(3).u16le(4),
         2},
        {"top", [] { return std::make_unique<qz::TopReader>(); },
         Bytes().text("WALTOP").u16le(2).zeros(6).u16le(1000).u16le(1000).u16le(1023).zeros(12)
             .u8(0x04).u16le(10).u16le(10).u8(1).u8(0).u8(0x04).u16le(20).u16le(20).u8(1).u8(0)
             .u8(0).u16le(0).u16le(0).u8(0).u8(0).u8(0x04).u16le(1000).u16le(1000).u8(1).u8(4),
         7},
        {"flynotes", [] { return std::make_unique<qz::FlyWordReader>(); },
         Bytes().u32le(0).u32le(4).u32le(0).u32le(1).u32le(12).u16le(100).u16le(100).zeros(8).u32le(3).u32le(6)
             .u8(255).u8(1).u8(2).u8(3).u16le(5).u32le(2).u32le(8).u16le(1).u16le(2).u16le(3).u16le(4),
         4},
        {"mdr", [] { return std::make_unique<qz::MidteReader>(); },
         Bytes().text("MSFF").u32le(1).u32le(1).text("DCGF").u32le(1).u32le(0).u32le(2).text("DATA").u32le(6).u8(7)
             .zeros(5).u32le(0).u8(13).zeros(4).u32le(0xFF).u8(1).zeros(4).u8(255).zeros(16).u32le(2).f32le(1)
             .f32le(2).zeros(4).f32le(3).f32le(4).zeros(4).zeros(8).u16le(0xFFFF),
         12},
        {"eli", [] { return std::make_unique<qz::EliReader>(); },
         Bytes().u8('a').u8(6).u16be(100).u16be(100).u8('a').u8(6).u16be(300).u16be(200).u8('A').u8(6).u16be(3600)
             .u16be(3600).u8('a').u8(6).u16be(500).u16be(500).u8(0xF1).u8(3).u8(0x80).u8('a').u8(65).u16be(9)
             .u16be(9).u8(0xF1).u8(3).u8(0),
         0},
        {"pdf", [] { return std::make_unique<qz::BoogieBoardReader>(); }, pdf, 0},
        {"pen", [] { return std::make_unique<qz::PenReader>(); }, penText, 0},
    };
}

// The result of read is ignored, since a damaged file may be either accepted or refused; only the
// events sent are judged.
void readDamaged(qz::DocumentReader& reader, const std::string& bytes, size_t bytesPerPoint)
{
    EventLog log;
    std::istringstream input(bytes, std::ios::in | std::ios::binary);
    reader.read(log, L"damaged", input);
    if (bytesPerPoint > 0) {
        // The division rounds down and one point more is allowed: 10 bytes at 4 bytes a point give
        // a limit of 3.
        EXPECT_LE(log.only("addPoint").size(), bytes.size() / bytesPerPoint + 1);
    }
    // Not an equality, because a reader that stops in mid-stroke may leave that stroke open.
    EXPECT_LE(log.only("endStroke").size(), log.only("startStroke").size());
}

TEST(PenAndTabletReaderDamage, EveryPrefixAndEveryChangedByte)
{
    for (const Format& format : formats()) {
        SCOPED_TRACE(format.name);
        // One reader serves all the reads of its format, so anything a damaged file leaves behind
        // in it could disturb the next read.
        const auto reader = format.reader();
        {
            EventLog log;
            std::istringstream input(format.file, std::ios::in | std::ios::binary);
            // The intact file must load and give points; otherwise the limits below would hold for
            // an empty log and prove nothing.
            ASSERT_TRUE(reader->read(log, L"whole", input));
            ASSERT_FALSE(log.only("addPoint").empty());
        }
        for (size_t n = 0; n < format.file.size(); ++n) {
            SCOPED_TRACE(n);
            readDamaged(*reader, format.file.substr(0, n), format.bytesPerPoint);
            // The masks flip all the bits, the top bit or the bottom bit: 0x24 becomes 0xDB, 0xA4
            // and 0x25. None is zero, so each copy really differs, and in one byte only.
            for (const char change : {'\xFF', '\x80', '\x01'}) {
                std::string changed = format.file;
                changed[n] = static_cast<char>(changed[n] ^ change);
                readDamaged(*reader, changed, format.bytesPerPoint);
            }
        }
    }
}

} // namespace
