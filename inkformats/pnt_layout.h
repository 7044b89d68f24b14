// The page and stroke layout of the note-taker pen's PNT files, walked for
// any consumer of it. Header-only, so that code outside the ink library can
// walk the same layout.
#pragma once

#include <cstdint>
#include <istream>

#include "stream_bit_reader.h"

namespace qz {

// From the page count on (the file's first 6 bytes are its magic, an unused
// byte and the version). The visitor gets, in this order:
//   startPage(); pageSize(width, height); then per stroke startStroke();
//   strokeStyle(penWidth, red, green, blue); point(x, y) for each point whose
//   bytes are all there; endStroke(); and at the end of the page endPage().
// Sizes and coordinates are the file's unsigned 16-bit values (1/1200 inch).
// Counts are taken as signed ints (a negative one reads nothing), and every
// loop stops once the input has failed, so a count larger than the file
// ends at its end; the items begun are still ended.
template <class Visitor>
void walkPntPages(std::istream& input, Visitor& visitor)
{
    const int pageCount = readUInt16LE(input);
    for (int page = 0; page < pageCount && !input.fail(); ++page) {
        visitor.startPage();
        skipBytes(input, 16);
        const int width = readUInt16LE(input);
        const int height = readUInt16LE(input);
        visitor.pageSize(width, height);
        const int strokeCount = readUInt32LE(input);
        for (int stroke = 0; stroke < strokeCount && !input.fail(); ++stroke) {
            visitor.startStroke();
            skipBytes(input, 2);
            const int penWidth = readUInt16LE(input);
            const int blue = readByte(input);
            const int green = readByte(input);
            const int red = readByte(input);
            skipBytes(input, 1);
            visitor.strokeStyle(penWidth, red, green, blue);
            const int pointCount = readUInt32LE(input);
            for (int point = 0; point < pointCount && !input.fail(); ++point) {
                const int x = readUInt16LE(input);
                const int y = readUInt16LE(input);
                if (!input.fail())
                    visitor.point(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
            }
            visitor.endStroke();
        }
        visitor.endPage();
    }
}

} // namespace qz
