/*
 * Walks a counted list of pages and, inside each, a counted list of records, sending events as the
 * bytes arrive and buffering nothing. Failure lives in the stream: an unexpected value sets
 * failbit, and the loops and the final result test it. Pages already sent therefore stay with the
 * handler when a later one fails.
 */
#include "dnd_reader.h"

#include <cstring>
#include <utility>

#include "reader_support.h"
#include "stream_bit_reader.h"

namespace qz {

namespace {

const char magic[] = "ACECAD_DIGIMEMO_LIBRARY_________";
// Leaves out the literal's terminating zero, which is not in the file.
constexpr std::streamsize magicLength = sizeof magic - 1;

// A stroke record after its type byte. Landscape pages store the points
// turned: x comes from the distance to the page's right edge.
void readStroke(std::istream& input, DocumentHandler& handler, bool landscape, int turnedWidth)
{
    handler.startStroke();
    const int red = readByte(input);
    const int green = readByte(input);
    const int blue = readByte(input);
    skipBytes(input, 1);
    const int width = readByte(input);
    const int penKind = readByte(input);
    skipBytes(input, 1);
    skipBytes(input, 1);
    const bool marker = penKind == 2;
    // The width byte counts steps of 8 or, for the marker, 40 thousandths of an inch: 3 gives
    // 0.6096 mm or 3.048 mm.
    handler.setPenWidth((marker ? 40 : 8) * width * 25.4 / 1000);
    handler.setColor(marker ? 160 : 255, red, green, blue);
    const int pointCount = readUInt16LE(input);
    for (int i = 0; i < pointCount && !input.fail(); ++i) {
        const int a = readUInt16LE(input);
        const int b = readUInt16LE(input);
        if (input.fail())
            break; // a point cut off by the end of the input
        // With turnedWidth 11692, b = 692 gives x = 11000. A b beyond the edge wraps to 16 bits:
        // 11700 gives 65528, which DocumentBuilder narrows back to -8.
        if (landscape)
            handler.addPoint(static_cast<uint16_t>(turnedWidth - b), a, 0, 1);
        else
            handler.addPoint(a, b, 0, 1);
    }
    handler.endStroke();
}

} // namespace

bool DndReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    char header[magicLength];
    input.read(header, magicLength);
    // The count is tested first, so a short header is never compared.
    if (input.gcount() != magicLength || std::memcmp(header, magic, magicLength) != 0)
        input.setstate(std::ios::failbit);
    if (readUInt32LE(input) != 1)
        input.setstate(std::ios::failbit);
    handler.setResolution(1000);
    const int pageCount = readUInt16LE(input);
    // Failbit outlasts the later reads, so this one test covers the magic, the number after it and
    // the page count.
    if (input.fail())
        return false;

    for (int page = 0; page < pageCount; ++page) {
        double width = 210;
        double height = 297;
        switch (readByte(input)) {
        case 0:
            width = 216;
            height = 279;
            break;
        case 1:
            break;
        case 2:
            width = 148;
            height = 210;
            break;
        default:
            input.setstate(std::ios::failbit);
            break;
        }
        const bool landscape = readByte(input) == 2;
        if (landscape)
            std::swap(width, height);
        handler.startPage();
        handler.setPageSize(width, height);

        const int extension = readByte(input);
        skipBytes(input, 6);
        skipBytes(input, 8);
        if (extension == 1) {
            skipBytes(input, 8);
            skipBytes(input, 8);
            // These blocks stand before the record count, so they must be consumed for it to be
            // read from the right place.
            skipBytes(input, static_cast<uint64_t>(readUInt16LE(input)));
        }
        const int recordCount = readUInt16LE(input);
        handler.startInk();
        // Taken after the swap, so a landscape page of 297 mm gives 11692 points.
        const int turnedWidth = truncateTo<int>(width * 1000 / 25.4);
        for (int record = 0; record < recordCount && !input.fail(); ++record) {
            switch (readByte(input)) {
            case 2:
                readStroke(input, handler, landscape, turnedWidth);
                break;
            case 3:
                skipBytes(input, 22);
                break;
            case 16:
                skipBytes(input, 16);
                skipBytes(input, static_cast<uint32_t>(readUInt32LE(input)));
                break;
            default:
                // Nothing tells how long an unknown record is, so reading cannot resume behind it.
                input.setstate(std::ios::failbit);
                break;
            }
        }
        // Sent after a failure too, so that each started page is closed.
        handler.endInk();
        handler.endPage();
        if (input.fail())
            break;
    }
    return !input.fail();
}

} // namespace qz
