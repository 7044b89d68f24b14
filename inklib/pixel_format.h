// Where the bytes of one pixel sit for each pixel format a caller may hand
// the renderer, for the operations that write colour bytes and the alpha byte
// directly (clears, boxes, images) rather than through the span blenders.
#pragma once

namespace qz {

struct PixelBytes {
    int bytesPerPixel;  // 3 or 4
    int colourOffset;   // byte of the pixel that holds colour byte 0
    int alphaOffset;    // byte of the pixel that holds alpha; -1 when there is none
    bool redFirst;      // colour bytes R, G, B; else B, G, R
    bool knownFormat;   // one of 0..5
};

// Formats 0..5 as documented in qz.h; any other value is a 4-byte pixel
// whose alpha byte is byte 3 and whose colour bytes are taken as B, G, R.
constexpr PixelBytes pixelBytes(int pixelFormat)
{
    switch (pixelFormat) {
    case 0: return {3, 0, -1, true, true};
    case 1: return {3, 0, -1, false, true};
    case 2: return {4, 1, 0, true, true};
    case 3: return {4, 0, 3, false, true};
    case 4: return {4, 1, 0, true, true};
    case 5: return {4, 0, 3, false, true};
    default: return {4, 0, 3, false, false};
    }
}

} // namespace qz
