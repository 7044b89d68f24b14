/*
 * Reads a fixed sequence of header fields, jumps to the data offset they give and decodes the
 * records there into a single page. Each record is a tag byte and seven more bytes; the tag says
 * whether the pen is down, and the rest holds the point. Points are turned by the page's
 * orientation before they are sent. The ink and page are closed on every path after the magic has
 * matched.
 */
#include "dnt_reader.h"

#include <cstring>
#include <utility>

#include "stream_bit_reader.h"

namespace qz {

namespace {

constexpr auto endOfInput = std::istream::traits_type::eof();

struct PenColour {
    int tag, red, green, blue;
};
constexpr PenColour penColours[] = {{0xA1, 0, 0, 0}, {0xA3, 0, 0, 160}, {0xA5, 160, 0, 0}};
constexpr int penUpTag = 0xE0;

// The result points into the static table; null means that the tag puts no pen down.
const PenColour* penDown(int tag)
{
    for (const PenColour& colour : penColours)
        if (colour.tag == tag)
            return &colour;
    return nullptr;
}

// Moves to an absolute position. Forward moves skip, so that an offset past
// the end ends the input the same way in files and in memory.
void moveTo(std::istream& input, uint32_t offset)
{
    const std::streamoff here = input.tellg();
    if (here >= 0 && static_cast<uint64_t>(offset) >= static_cast<uint64_t>(here))
        skipBytes(input, offset - static_cast<uint64_t>(here));
    else
        input.seekg(offset);
}

} // namespace

bool DntReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    char magic[4];
    input.read(magic, 4);
    if (input.gcount() != 4 || std::memcmp(magic, "UEDY", 4) != 0)
        return false;
    skipBytes(input, 8);
    const uint32_t major = static_cast<uint32_t>(readUInt16LE(input));
    const uint32_t minor = static_cast<uint32_t>(readUInt16LE(input));
    skipBytes(input, 6);
    int resolution = readUInt16LE(input);
    // The page size below is divided by this, so zero must not remain.
    if (resolution == 0)
        resolution = 1000;
    handler.setResolution(resolution);

    int width = readUInt32LE(input);
    int height = readUInt32LE(input);
    if (width <= 0 || height <= 0)
        input.setstate(std::ios::failbit);
    skipBytes(input, 2);
    const int orientation = readByte(input);
    if (orientation > 3)
        input.setstate(std::ios::failbit);
    // From here on width and height are those of the turned page, which the point formulas below
    // rely on.
    if (orientation == 1 || orientation == 3)
        std::swap(width, height);
    handler.startPage();
    handler.setPageSize(width * 25.4 / resolution, height * 25.4 / resolution);

    skipBytes(input, 1);
    skipBytes(input, 4);
    skipBytes(input, 4);
    // Version 1.0 gives exactly 65536 and keeps the 16-bit offset; 1.1 gives 65537 and has a
    // 32-bit one. Unsigned arithmetic holds even the largest pair.
    const bool wideOffset = major * 65536 + minor > 65536; // versions above 1.0
    const uint32_t offset = wideOffset ? static_cast<uint32_t>(readUInt32LE(input))
                                       : static_cast<uint32_t>(readUInt16LE(input));
    // A header cut short reaches the end of the input too, but is no success.
    const bool headerRead = !input.fail();
    if (headerRead)
        moveTo(input, offset);
    handler.startInk();

    const int64_t w = width;
    const int64_t h = height;
    bool down = false;
    // A pen-up clears only down. The stroke stays open until the next pen-down or the end of the
    // records, and started tells whether there is one to end.
    bool started = false;
    while (!input.fail()) {
        const auto tag = input.get();
        if (tag == endOfInput)
            break;
        if (const PenColour* colour = penDown(tag)) {
            // While the pen is down, further pen-down tags only bring points; a different colour
            // among them takes effect after a pen-up.
            if (!down) {
                if (started)
                    handler.endStroke();
                handler.startStroke();
                handler.setColor(255, colour->red, colour->green, colour->blue);
                down = started = true;
            }
        } else if (tag == penUpTag) {
            down = false;
        } else {
            // Skips the rest of the record so that the next read lands on a tag.
            skipBytes(input, 7);
            continue;
        }
        unsigned char b[7];
        input.read(reinterpret_cast<char*>(b), 7);
        if (input.fail() || !down)
            continue; // a point cut off by the end of the input is not sent
        // The low coordinate bytes are 7-bit digits, so a set top bit means that this is no valid
        // point.
        if (b[0] >= 128 || b[1] >= 128 || b[2] >= 128 || b[3] >= 128 || b[6] != 0) {
            input.setstate(std::ios::failbit);
            break;
        }
        // Two 7-bit digits and two high bits from b[5] make 16 bits: b[0] = 10, b[1] = 3 and b[5]
        // = 1 give 10 + 384 + 16384 = 16778.
        const int64_t x = b[0] + 128 * b[1] + 16384 * (b[5] & 3);
        const int64_t y = b[2] + 128 * b[3] + 16384 * ((b[5] >> 2) & 3);
        int64_t px = x, py = y;
        // For a stored page of 100 by 200, w and h are 200 and 100 in cases 1 and 3. The stored
        // origin then goes to (0, 99) in case 1 and to (199, 0) in case 3.
        switch (orientation) {
        case 1:
            px = y;
            py = h - x - 1;
            break;
        case 2:
            px = w - x - 1;
            py = h - y - 1;
            break;
        case 3:
            px = w - y - 1;
            py = x;
            break;
        default:
            break;
        }
        handler.addPoint(static_cast<uint16_t>(px), static_cast<uint16_t>(py), 0, 1);
    }
    if (started)
        handler.endStroke();
    handler.endInk();
    handler.endPage();
    return headerRead && input.eof();
}

} // namespace qz
