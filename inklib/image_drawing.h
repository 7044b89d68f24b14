// Putting a caller's image into a pixel box of the renderer's buffer: small
// images with alpha are tiled and blended, images of the box's size copied,
// any other resampled (area average when shrinking, linear when growing) with
// integer weights that sum to 4096. The channel order is converted between the
// image's format and the buffer's. All box and filter arithmetic is 64-bit, so
// a box the size of the int32 range still computes in range.
#pragma once

#include "span_filler.h"

#include <cstdint>
#include <vector>

namespace qz {

// A read-only image as the caller describes it.
struct ImageView {
    const uint8_t* pixels = nullptr; // first byte of pixel (0, 0), alpha byte included
    int pixelFormat = 0;
    int stride = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
};

// Weights of consecutive source pixels for one destination pixel.
struct ScaleFilter {
    std::vector<int32_t> taps; // sum to 4096
    int64_t firstOffset = 0;   // byte offset of the first source pixel: its index times step
};

// Destination pixel index of destinationSize over sourceSize source pixels;
// step is the byte distance between neighbouring source pixels. Both sizes
// must be positive and index below destinationSize.
ScaleFilter buildScaleFilter(int64_t sourceSize, int64_t index, int64_t destinationSize, int64_t step);

// Draws the image into the inclusive pixel box x0..x1, y0..y1 (which may reach
// beyond the buffer; only the part inside it is drawn). Nothing is drawn for
// an empty image or box. Every drawn pixel's alpha byte becomes 255.
void drawImageInBox(const PixelTarget& target, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                    const ImageView& image);

} // namespace qz
