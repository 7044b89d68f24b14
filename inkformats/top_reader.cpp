/*
 * Turns a stream of pen samples into one page of strokes. After the magic and the header, each
 * sample either adds a point to the working stroke or, when its pen bits are clear, closes that
 * stroke, which then joins the page or erases from it. The header's version fixes the sample
 * layout and the units for the whole file. The handler is called only once the input has ended
 * normally, so a refused file leaves it untouched.
 */
#include "inkformats/top_reader.h"

#include <cstdint>
#include <string>

#include "inkformats/stream_bit_reader.h"
#include "inklib/ink_model.h"

namespace qz {

namespace {

struct Header {
    int version = 0;
    int height = 0;
    int width = 0;
    int maxPressure = 0;
};

struct Pen {
    uint8_t alpha, red, green, blue;
    double thickness;
};

// Colour index 4 is the eraser.
constexpr Pen pens[] = {
    {255, 0, 0, 0, 0.656}, {255, 255, 0, 0, 0.656}, {255, 0, 255, 0, 0.656},
    {255, 0, 0, 255, 0.656}, {128, 128, 128, 128, 20},
};

bool isEraser(const InkStroke& stroke)
{
    // The eraser is known by its colour alone, so this must match the last entry of pens, and no
    // drawing pen may use the same four values.
    return stroke.alpha == 128 && stroke.red == 128 && stroke.green == 128 && stroke.blue == 128;
}

bool readHeader(std::istream& input, Header& header)
{
    header.version = static_cast<int16_t>(readUInt16LE(input));
    skipBytes(input, 6);
    header.height = readUInt16LE(input);
    header.width = readUInt16LE(input);
    header.maxPressure = readUInt16LE(input);
    skipBytes(input, 12);
    // A stream's fail state stays set, so this one check covers the reads above.
    return !input.fail();
}

// Adds the finished stroke to the page, or erases with it, and empties it.
void finishStroke(InkStroke& stroke, InkPage& page)
{
    // Repeated pen-up samples arrive here with no points and add nothing.
    if (stroke.points.empty())
        return;
    if (isEraser(stroke))
        page.erase(stroke);
    else
        page.strokes.addStroke(stroke);
    stroke.clear();
}

void report(DocumentHandler& handler, const InkPage& page, const Header& header, double unitsPerInch)
{
    handler.setResolution(unitsPerInch);
    handler.startPage();
    // Units to millimetres: a width of 9500 at 1900 units per inch is 5 inches, so 127 mm.
    handler.setPageSize(header.width * 25.4 / unitsPerInch, header.height * 25.4 / unitsPerInch);
    handler.startInk();
    for (const InkStroke& stroke : page.strokes.strokes) {
        handler.startStroke();
        handler.setColor(stroke.alpha, stroke.red, stroke.green, stroke.blue);
        handler.setPenWidth(stroke.thickness / 256.0);
        for (const InkPoint& point : stroke.points)
            handler.addPoint(point.x, point.y, point.t, 1);
        handler.endStroke();
    }
    handler.endInk();
    handler.endPage();
}

} // namespace

bool TopReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    char magic[6] = {};
    input.read(magic, sizeof magic);
    if (input.fail() || std::string(magic, sizeof magic) != "WALTOP") {
        // A short read has failed already; this makes six wrong bytes leave the stream failed too.
        input.setstate(std::ios::failbit);
        return false;
    }
    Header header;
    // A header cut short gives no page size to report.
    if (!readHeader(input, header))
        return false;
    const bool newLayout = header.version >= 2;
    const double unitsPerInch = newLayout ? 1900 : 1000;

    InkStroke working;
    working.maxPressure = static_cast<int16_t>(header.maxPressure);
    working.setScale(25.4 / unitsPerInch, 25.4 / unitsPerInch);
    InkPage collected;
    for (;;) {
        const int status = readByte(input);
        const int h = readUInt16LE(input);
        const int x = readUInt16LE(input);
        const int pressureLow = readByte(input);
        const int colourByte = newLayout ? readByte(input) : 0;
        // Checked after the last field, so a sample cut short is dropped whole.
        if (input.fail())
            break;
        if ((status & 0x1C) == 0) {
            finishStroke(working, collected);
            continue;
        }
        int colour = newLayout ? colourByte : (status >> 5) & 3;
        // Keeps the index inside pens. The old layout has two colour bits, so it never reaches the
        // eraser.
        if (colour > 4)
            colour = 0;
        // The pen belongs to the stroke and not to the point, so the last sample before the pen-up
        // decides for the whole stroke.
        const Pen& pen = pens[colour];
        working.alpha = pen.alpha;
        working.red = pen.red;
        working.green = pen.green;
        working.blue = pen.blue;
        working.setThickness(pen.thickness);
        // Three high bits reach 7 * 256 + 255 = 2047, one high bit reaches 256 + 255 = 511.
        const int pressureHigh = newLayout ? (status >> 5) & 7 : (status >> 7) & 1;
        InkPoint point;
        point.x = static_cast<int16_t>(x);
        // The file's vertical axis runs the other way: with a height of 1000, 200 becomes 800.
        point.y = static_cast<int16_t>(header.height - h);
        point.t = 0;
        point.p = static_cast<int16_t>(pressureLow + 256 * pressureHigh);
        working.addPoint(point);
    }
    finishStroke(working, collected);
    // The loop ends only on a failed read; without the end of file that was a read error.
    if (!input.eof())
        return false;
    report(handler, collected, header, unitsPerInch);
    return true;
}

} // namespace qz
