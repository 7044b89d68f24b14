/*
 * Turns a little-endian stream of records into calls on the handler. After two fixed words and
 * four ignored bytes, the loop takes a type and a length, then acts on the body at once. A page
 * record closes the page before it, and the last page is closed after the loop, so each startPage
 * gets its endPage. Coordinates go out raw with the resolution; page sizes and pen widths are
 * converted to millimetres.
 */
#include "inkformats/flyword_reader.h"

#include <cstdint>

#include "inkformats/stream_bit_reader.h"

namespace qz {

namespace {

constexpr double unitsPerInch = 170;

enum RecordType : uint32_t { recordPage = 1, recordStroke = 2, recordPen = 3 };

} // namespace

bool FlyWordReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    if (readUInt32LE(input) != 0 || input.fail())
        return false;
    if (readUInt32LE(input) != 4 || input.fail())
        return false;
    skipBytes(input, 4);
    handler.setResolution(unitsPerInch);
    bool pageOpen = false;
    auto type = static_cast<uint32_t>(readUInt32LE(input));
    while (!input.fail()) {
        const auto length = static_cast<uint32_t>(readUInt32LE(input));
        if (input.fail())
            break;
        // A page or pen record of another length is not one: its body is
        // read as the next record.
        if (type == recordPage && length == 12) {
            const int width = readUInt16LE(input);
            const int height = readUInt16LE(input);
            skipBytes(input, 8);
            if (pageOpen) {
                handler.endInk();
                handler.endPage();
            }
            handler.startPage();
            handler.setPageSize(width * 25.4 / unitsPerInch, height * 25.4 / unitsPerInch);
            handler.startInk();
            pageOpen = true;
        } else if (type == recordStroke) {
            handler.startStroke();
            // Each point takes 4 bytes, so a length of 12 gives three points. The failure check
            // inside the loop stops a huge length as soon as the input runs out.
            for (uint32_t i = 0; i < length / 4; ++i) {
                const int x = readUInt16LE(input);
                const int y = readUInt16LE(input);
                if (input.fail())
                    break;
                handler.addPoint(x, y, 0, 1);
            }
            handler.endStroke();
        } else if (type == recordPen && length == 6) {
            const int alpha = readByte(input);
            const int red = readByte(input);
            const int green = readByte(input);
            const int blue = readByte(input);
            const int width = readUInt16LE(input);
            handler.setColor(alpha, red, green, blue);
            handler.setPenWidth(width * 25.4 / unitsPerInch);
        }
        type = static_cast<uint32_t>(readUInt32LE(input));
    }
    if (pageOpen) {
        handler.endInk();
        handler.endPage();
    }
    // The loop ends only when a read fails, so success here means that the failure was the end of
    // the input.
    return input.eof();
}

} // namespace qz
