/*
 * Builds small pen files byte by byte and checks the events that TopReader sends for them. The
 * helpers header, sample1 and sample2 write the input, while stroke and page spell out the
 * expected events as one joined string, so that a difference in order shows as well as one in
 * value. The tests cover both sample layouts, erasing, refused headers and files cut at every
 * length, and the last one goes through the loader to the finished document.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/top_reader.h"
#include "binary_fixture.h"
#include "ink_load_fixture.h"
#include "reader_test_support.h"

namespace {

using Bytes = qztest::FixtureBytes;
using qztest::joinEvents;
using qztest::pointEvents;

// The header is 6 + 2 + 6 + 2 + 2 + 2 + 12 = 32 bytes, a total the prefix test relies on. Height
// is stored before width, the reverse of the parameters.
Bytes header(int version, unsigned width, unsigned height, unsigned maxPressure = 1023)
{
    return Bytes().text("WALTOP").u16le(static_cast<uint16_t>(version)).zeros(6).u16le(height).u16le(width)
        .u16le(maxPressure).zeros(12);
}

// Samples of the first layout: status, h, x, pressure.
Bytes sample1(unsigned status, unsigned x, unsigned h, unsigned pressure = 0)
{
    // Six bytes. The file holds h before x, unlike the parameters. h counts up from the bottom of
    // the page, so the expected y is the page height minus h.
    return Bytes().u8(status).u16le(h).u16le(x).u8(pressure);
}
// The cases also expect 0x08 and 0x10 to draw; a pen-up sample here has every status bit clear.
constexpr unsigned down = 0x04;
constexpr unsigned up = 0x00;
// Samples of the second layout add the colour index.
Bytes sample2(unsigned status, unsigned x, unsigned h, unsigned colour, unsigned pressure = 0)
{
    // Seven bytes. In this layout the last byte decides the colour, whatever colour bits the
    // status holds.
    return sample1(status, x, h, pressure).u8(colour);
}

qztest::ReadResult readFile(const std::string& bytes)
{
    return qztest::readJoined<qz::TopReader>(bytes);
}

std::string stroke(const char* colour, const char* width, const std::string& points)
{
    // Colour and width are expected once, before the points, even when later samples of the stroke
    // change the colour.
    return joinEvents({"startStroke", std::string("setColor ") + colour, std::string("setPenWidth ") + width,
                       pointEvents(points), "endStroke"});
}
// In the order alpha, red, green, blue.
const char* black = "255 0 0 0";
const char* thin = "0.65625";

// A page of 100 x 200 units.
std::string page(const char* resolution, const char* size, const std::vector<std::string>& strokes)
{
    // Resolution is in units per inch and size in millimetres: 100 units are 2.54 mm at 1000 per
    // inch, but 1.33684 mm at 1900.
    std::vector<std::string> parts = {std::string("setResolution ") + resolution, "startPage",
                                      std::string("setPageSize ") + size, "startInk"};
    parts.insert(parts.end(), strokes.begin(), strokes.end());
    parts.push_back("endInk, endPage");
    return joinEvents(parts);
}

TEST(TopReader, Samples)
{
    struct Case {
        const char* what;
        Bytes file;
        std::string events;
    };
    // Status 0xE4 combines 0x04 for pen down, 0x60 for colour index 3 and 0x80 for the pressure
    // bit. With the colour byte 1 the same status draws in red, not blue. For y, 200 - 150 gives
    // 50 and 200 - 300 gives -100. In the longer point form the third number is the time, which
    // begins at 0 in each stroke.
    const Case cases[] = {
        {"pen down, colour index 3 and pressure bit 8 in the status of the first layout",
         Bytes().append(header(1, 100, 200)).append(sample1(0xE4, 10, 150, 7)).append(sample1(up, 0, 0)),
         page("1000", "2.54 5.08", {stroke("255 0 0 255", thin, "10,50")})},
        {"strokes end at pen-up samples; times count up",
         Bytes().append(header(1, 100, 200)).append(sample1(down, 1, 200)).append(sample1(0x08, 2, 199))
             .append(sample1(up, 0, 0)).append(sample1(up, 0, 0)).append(sample1(0x10, 3, 0)).append(sample1(up, 0, 0)),
         page("1000", "2.54 5.08", {stroke(black, thin, "1,0,0,1 2,1,1,1"), stroke(black, thin, "3,200")})},
        {"each sample sets the stroke's colour again",
         Bytes().append(header(1, 100, 200)).append(sample1(down | 0x20, 1, 0)).append(sample1(down | 0x40, 2, 0)),
         page("1000", "2.54 5.08", {stroke("255 0 255 0", thin, "1,200 2,200,1,1")})},
        {"the second layout: colour byte, 1/1900 inch",
         Bytes().append(header(2, 1900, 3800)).append(sample2(0xE4, 5, 3000, 1)).append(sample2(up, 0, 0, 0))
             .append(sample2(down, 6, 0, 9)).append(sample2(up, 0, 0, 0)),
         page("1900", "25.4 50.8", {stroke("255 255 0 0", thin, "5,800"), stroke(black, thin, "6,3800")})},
        {"a y below the page bottom wraps like the stored 16-bit value",
         Bytes().append(header(1, 100, 200)).append(sample1(down, 1, 300)),
         page("1000", "2.54 5.08", {stroke(black, thin, "1,-100")})},
        {"a last stroke without pen-up is kept; a cut-short sample is dropped",
         Bytes().append(header(1, 100, 200)).append(sample1(down, 1, 0)).u8(down).u16le(5),
         page("1000", "2.54 5.08", {stroke(black, thin, "1,200")})},
        {"no samples: an empty page", header(1, 100, 200), page("1000", "2.54 5.08", {})},
        {"an eraser with nothing to erase", Bytes().append(header(2, 100, 200)).append(sample2(down, 1, 0, 4)),
         page("1900", "1.33684 2.67368", {})},
        {"an eraser index above 4 draws in black",
         Bytes().append(header(2, 100, 200)).append(sample2(down, 1, 0, 5)),
         page("1900", "1.33684 2.67368", {stroke(black, thin, "1,200")})},
    };
    for (const Case& c : cases) {
        const qztest::ReadResult result = readFile(c.file);
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, c.events) << c.what;
    }
}

// A straight stroke of ten points 25.4 mm apart; an eraser of 20 mm (reach
// 10 mm) crossing it between points 4 and 5 cuts that segment only.
TEST(TopReader, EraserCutsTheStrokesBeforeIt)
{
    // 19000 units at 1900 per inch are 10 inches, so the page is 254 mm square.
    Bytes file = header(2, 19000, 19000);
    for (unsigned i = 0; i < 10; ++i)
        file.append(sample2(down, 1900 * i, 9500, 0));
    file.append(sample2(up, 0, 0, 0));
    // The eraser runs along x = 8550, from y 10000 to 9000, and crosses the stroke at y 9500. The
    // points at 7600 and 9500 are each 950 units, or 12.7 mm, away: beyond its reach, so both stay
    // and just the segment between them goes.
    file.append(sample2(down, 1900 * 4 + 950, 9000, 4)).append(sample2(down, 1900 * 4 + 950, 10000, 4));
    file.append(sample2(up, 0, 0, 0));
    file.append(sample2(down, 100, 100, 3)).append(sample2(up, 0, 0, 0));
    const qztest::ReadResult result = readFile(file);
    EXPECT_TRUE(result.accepted);
    // Both pieces keep the times of the uncut stroke, so the second starts at 5 and not at 0.
    EXPECT_EQ(result.events,
              page("1900", "254 254",
                   {stroke(black, thin, "0,9500 1900,9500,1,1 3800,9500,2,1 5700,9500,3,1 7600,9500,4,1"),
                    stroke(black, thin, "9500,9500,5,1 11400,9500,6,1 13300,9500,7,1 15200,9500,8,1 17100,9500,9,1"),
                    stroke("255 0 0 255", thin, "100,18900")}));
}

TEST(TopReader, RefusesAnotherMagicOrAShortHeader)
{
    // The first case has a full 32 bytes and a sample, so the magic alone decides it. The others
    // end inside the header, after 4, 0 and 20 bytes.
    const std::string cases[] = {
        Bytes().text("WALTOQ").zeros(26).append(sample1(down, 1, 1)),
        Bytes().text("WALT"),
        "",
        header(1, 100, 200).str().substr(0, 20),
    };
    for (const std::string& bytes : cases) {
        const qztest::ReadResult result = readFile(bytes);
        EXPECT_FALSE(result.accepted);
        // A refused file must not have sent even the opening page events.
        EXPECT_EQ(result.events, "");
    }
}

TEST(TopReader, EveryPrefixWithAWholeHeaderIsRead)
{
    const std::string whole = Bytes()
                                  .append(header(2, 1900, 3800))
                                  .append(sample2(0xE4, 5, 3000, 1))
                                  .append(sample2(down, 6, 3000, 4))
                                  .append(sample2(up, 0, 0, 0))
                                  .append(sample2(down, 6, 0, 2));
    // The file has 32 + 4 * 7 = 60 bytes, so the cuts also fall inside samples and right after the
    // eraser's only one. Past the header, no cut may turn acceptance into refusal.
    for (size_t n = 0; n <= whole.size(); ++n)
        EXPECT_EQ(readFile(whole.substr(0, n)).accepted, n >= 32) << n;
}

TEST(TopReader, LoadsThroughTheLoader)
{
    // The stroke takes the colour of its last sample.
    const std::string bytes =
        Bytes().append(header(1, 1000, 2000)).append(sample1(0x84, 10, 150, 7)).append(sample1(0xE4, 20, 150, 9));
    // Status 0x84 means colour index 0 and 0xE4 index 3, so both points come out blue. The width
    // of 25.4 mm shows as 25.3984, which is 6502/256, the nearest multiple of 1/256.
    EXPECT_EQ(inktest::describe(inktest::loadBytes("top", bytes).get()),
              "25.3984x50.8008: 10,1850 20,1850 #FF0000FF w=0.65625 s=0.0254059");
}

} // namespace
