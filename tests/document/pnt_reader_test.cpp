/*
 * Feeds the PNT reader byte strings put together by a small builder and compares the events it
 * sends with expected lists. The builder writes each count exactly as given and never checks it
 * against what follows, which lets the cases announce more pages or points than are stored. The
 * last test sends the events on to a document builder and looks at the finished page.
 */
#include "document/document_builder.h"
#include "document/pnt_reader.h"
#include "reader_cases.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace quillane;
using quillane::testing::RecordingReceiver;

namespace {

// PNT bytes made from the layout: a 6-byte header, the page count, per page
// 16 unused bytes, width, height and the stroke count, per stroke 8 bytes and
// the point count, per point x and y.
class PntBytes {
public:
    // Calls append in file order and return the same object for chaining, so header, page, stroke
    // and point must be called in the order of the layout.
    PntBytes& header(std::uint16_t pageCount)
    {
        bytes_ += "PCNT";
        // The zero is added as a char, because a string literal holding just a zero would append
        // nothing.
        bytes_ += '\0';
        bytes_ += '\x64';
        u16(pageCount);
        return *this;
    }
    PntBytes& page(std::uint16_t width, std::uint16_t height, std::uint32_t strokeCount)
    {
        // Filler that is not zero, so a reader taking a size or count from these bytes would give
        // visibly wrong numbers.
        bytes_.append(16, '\x7');
        u16(width);
        u16(height);
        u32(strokeCount);
        return *this;
    }
    PntBytes& stroke(std::uint32_t pointCount)
    {
        // Pen width and colour, which the application does not read.
        bytes_ += std::string("\0\0\x05\0\x11\x22\x33\0", 8);
        u32(pointCount);
        return *this;
    }
    PntBytes& point(std::uint16_t x, std::uint16_t y)
    {
        u16(x);
        u16(y);
        return *this;
    }
    PntBytes& raw(const std::string& more)
    {
        bytes_ += more;
        return *this;
    }
    std::string bytes() const { return bytes_; }

private:
    // Low byte first: 8000 is 0x1F40 and is stored as 0x40, 0x1F. The mask and shift work on the
    // value, so the result does not depend on the byte order of the machine.
    void u16(std::uint16_t v)
    {
        bytes_ += static_cast<char>(v & 0xFF);
        bytes_ += static_cast<char>(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    std::string bytes_;
};

} // namespace

TEST(PntReader, EventsAndResults)
{
    const std::string twoPages =
        PntBytes().header(2).page(8000, 10000, 1).stroke(2).point(1, 2).point(3, 4).page(100, 200, 0).bytes();
    const std::vector<std::string> twoPageEvents = {
        "startPage", "setPageBox 0 0 8000 10000", "startStroke", "addPoint 1 2", "addPoint 3 4", "endStroke",
        "startPage", "setPageBox 0 0 100 200"};
    PntReader reader;
    // One reader object runs every case, so state left by a refused file would show in the next. A
    // started stroke gets its endStroke even when the data stops inside it, and the points already
    // complete are kept. With three pages announced and one stored, the second page still starts,
    // with a box of zeros, before the read gives false.
    quillane::testing::expectReaderCases(quillane::testing::readerOf(reader), "case.pnt", {
        {"no page", PntBytes().header(0).bytes(), true, {}},
        {"two pages", twoPages, true, twoPageEvents},
        {"bytes after the last page are ignored", twoPages + "trailing junk", true, twoPageEvents},
        {"coordinates are unsigned", PntBytes().header(1).page(1, 1, 1).stroke(1).point(0xFFFF, 0x10).bytes(), true,
         {"startPage", "setPageBox 0 0 1 1", "startStroke", "addPoint 65535 16", "endStroke"}},
        {"the magic is not checked",
         "XXXXXX" + PntBytes().header(1).page(5, 6, 0).bytes().substr(6), true, {"startPage", "setPageBox 0 0 5 6"}},
        {"a stroke without points", PntBytes().header(1).page(5, 6, 1).stroke(0).bytes(), true,
         {"startPage", "setPageBox 0 0 5 6", "startStroke", "endStroke"}},
        {"a count with its top bit set reads nothing", PntBytes().header(1).page(5, 6, 0x80000000u).bytes(), true,
         {"startPage", "setPageBox 0 0 5 6"}},
        {"the file ends in the middle of a point",
         PntBytes().header(1).page(5, 6, 1).stroke(2).point(7, 8).raw(std::string("\x01\x00\x02", 3)).bytes(), false,
         {"startPage", "setPageBox 0 0 5 6", "startStroke", "addPoint 7 8", "endStroke"}},
        {"more pages announced than stored", PntBytes().header(3).page(5, 6, 0).bytes(), false,
         {"startPage", "setPageBox 0 0 5 6", "startPage", "setPageBox 0 0 0 0"}},
        {"the file ends inside the 8 bytes before a stroke's point count",
         PntBytes().header(1).page(5, 6, 1).raw(std::string("\0\0\0", 3)).bytes(), false,
         {"startPage", "setPageBox 0 0 5 6", "startStroke", "endStroke"}},
        {"a huge point count ends at the end of the file",
         PntBytes().header(1).page(5, 6, 1).stroke(0x7FFFFFFF).point(1, 1).bytes(), false,
         {"startPage", "setPageBox 0 0 5 6", "startStroke", "addPoint 1 1", "endStroke"}},
        {"an empty file", "", false, {}},
    });
}

TEST(PntReader, UnreadablePathsGiveFalseAndNoEvent)
{
    PntReader reader;
    quillane::testing::expectUnreadablePathsRefused(quillane::testing::readerOf(reader), L"pnt");
}

TEST(PntReader, BuildsPagesInFileUnits)
{
    qztest::TempFolder folder;
    const std::string bytes = PntBytes().header(1).page(8000, 10000, 1).stroke(2).point(1200, 2400).point(0, 0).bytes();
    DocumentBuilder builder;
    ASSERT_TRUE(PntReader().read(builder, folder.write("one.pnt", bytes)));
    Document& document = builder.finish();
    ASSERT_EQ(document.pageCount(), 1u);
    // Page size and points pass through unscaled: 8000 by 10000 in the file gives the same numbers
    // in the box, and the point 1200, 2400 stays as it is.
    EXPECT_EQ(document.page(0).box, FloatBox(0, 0, 8000, 10000));
    ASSERT_EQ(document.page(0).strokes.size(), 1u);
    EXPECT_EQ(document.page(0).strokes[0], (Stroke{{1200, 2400}, {0, 0}}));
}
