/*
 * Reads a marked binary file page by page and sends its stroke records to the handler as they are
 * decoded. read checks the file header, readPage the page header and its records, and readStroke
 * one stroke body. A wrong mark, a bad field or an early end returns false through all three,
 * leaving the open stroke, ink and page without their end calls.
 */
#include "inkformats/midte_reader.h"

#include <cstdint>
#include <string>

#include "inkformats/reader_support.h"
#include "inkformats/stream_bit_reader.h"

namespace qz {

namespace {

constexpr int recordStroke = 13;

// A short read gives an empty string, which equals none of the expected marks.
std::string readMark(std::istream& input)
{
    char bytes[4] = {};
    input.read(bytes, 4);
    return input.fail() ? std::string() : std::string(bytes, 4);
}

uint32_t readCount(std::istream& input) { return static_cast<uint32_t>(readUInt32LE(input)); }

// Matches the resolution of 1000 units per inch set in read: 25.4 mm become 1000 units.
int toDeviceUnits(float millimetres) { return truncateTo<int>(millimetres * 1000.0 / 25.4); }

// One stroke record after its length and type. Counts come from the file, so
// the reading stops as soon as the input ends.
bool readStroke(std::istream& input, DocumentHandler& handler)
{
    handler.startStroke();
    skipBytes(input, 4);
    const auto colour = static_cast<uint32_t>(readUInt32LE(input));
    const int kind = readByte(input);
    if (input.fail() || kind < 1 || kind > 3)
        return false;
    skipBytes(input, 4);
    const int alpha = readByte(input);
    // Red sits in the lowest byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33. Alpha is a
    // separate byte of the record.
    handler.setColor(alpha, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    skipBytes(input, 16);
    const uint32_t points = readCount(input);
    for (uint32_t i = 0; i < points; ++i) {
        const float x = floatFromBits(static_cast<uint32_t>(readUInt32LE(input)));
        const float y = floatFromBits(static_cast<uint32_t>(readUInt32LE(input)));
        skipBytes(input, 4);
        // Tested before the point is sent, so a half-read point is never added and a huge count
        // ends with the input.
        if (input.fail())
            return false;
        handler.addPoint(toDeviceUnits(x), toDeviceUnits(y), 0, 1);
    }
    skipBytes(input, 8);
    // The closing 0xFFFF shows that the point count and the record layout agreed; without it the
    // next record would start at a wrong place.
    if (readUInt16LE(input) != 0xFFFF || input.fail())
        return false;
    handler.endStroke();
    return true;
}

bool readPage(std::istream& input, DocumentHandler& handler)
{
    handler.startPage();
    handler.setPageSize(210, 297);
    handler.startInk();
    const std::string mark = readMark(input);
    if ((mark != "DCGF" && mark != "DCHF") || readCount(input) != 1)
        return false;
    skipBytes(input, 4);
    const uint32_t records = readCount(input);
    if (readMark(input) != "DATA")
        return false;
    for (uint32_t i = 0; i < records; ++i) {
        const uint32_t length = readCount(input);
        const int type = readByte(input);
        if (input.fail())
            return false;
        if (type == recordStroke) {
            if (!readStroke(input, handler))
                return false;
        } else {
            // The length counts the type byte.
            input.unget();
            skipBytes(input, length);
        }
    }
    handler.endInk();
    handler.endPage();
    return true;
}

} // namespace

bool MidteReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    // Set once before the first page, because every coordinate sent later is in these units.
    handler.setResolution(1000);
    if (readMark(input) != "MSFF" || readCount(input) != 1 || input.fail())
        return false;
    const uint32_t pages = readCount(input);
    if (input.fail())
        return false;
    for (uint32_t i = 0; i < pages; ++i) {
        if (input.fail() || !readPage(input, handler))
            return false;
    }
    return true;
}

} // namespace qz
