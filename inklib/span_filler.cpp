/*
 * Paints the shape held by a rasteriser into a pixel buffer and turns pixel format numbers into
 * byte layouts. fillShape checks the touched box and looks up the layout, fillLayout adds the
 * tests for opacity and recording, and fillRows sweeps the box row by row with the blender type
 * those choices name.
 */
#include "span_filler.h"

namespace qz {

PixelFormatInfo pixelFormatInfo(int pixelFormat)
{
    switch (pixelFormat) {
    case 0:
        return {PixelLayout::ThreeBytes, 3, 0, -1, true, true};
    case 1:
        return {PixelLayout::ThreeBytes, 3, 0, -1, false, true};
    case 2:
        return {PixelLayout::AlphaUntouched, 4, 1, 0, true, true};
    case 3:
        return {PixelLayout::AlphaUntouched, 4, 0, 3, false, true};
    case 4:
        return {PixelLayout::AlphaFirst, 4, 1, 0, true, true};
    case 5:
        return {PixelLayout::AlphaLast, 4, 0, 3, false, true};
    default:
        // Same layout as format 3 apart from known, which fillShape does not look at, so format 9
        // is painted like format 3.
        return {PixelLayout::AlphaUntouched, 4, 0, 3, false, false};
    }
}

namespace {

template <PixelLayout Layout, bool Opaque, bool Recording>
void fillRows(Rasterizer& rasterizer, const PixelTarget& target, const PixelBox& box, const SpanColour& colour,
              int leadBytes, RestoreLog* log)
{
    using Blender = SpanBlender<Layout, Opaque, Recording>;
    for (int32_t y = box.y0; y <= box.y1; ++y) {
        // One row never saves more than its width of pixels.
        if constexpr (Recording)
            log->reserve(static_cast<size_t>(target.width) * Blender::kBytesPerPixel);
        // The row number is widened before the multiplication, as the offset can exceed int: row
        // 50000 at a stride of 80000 starts 4000000000 bytes in.
        Blender blender(target.pixels + static_cast<ptrdiff_t>(y) * target.stride, colour, leadBytes, log);
        rasterizer.fillRow(y, blender, false);
    }
}

template <PixelLayout Layout>
void fillLayout(Rasterizer& rasterizer, const PixelTarget& target, const PixelBox& box, const SpanColour& colour,
                int leadBytes, RestoreLog* log)
{
    // Cut to 8 bits just as the blender does, so both agree on what is opaque: 511 counts as 255,
    // while 256 becomes 0 and leaves the pixels as they were.
    const bool opaque = (colour.alpha & 255) == 255;
    if (opaque && log)
        fillRows<Layout, true, true>(rasterizer, target, box, colour, leadBytes, log);
    else if (opaque)
        fillRows<Layout, true, false>(rasterizer, target, box, colour, leadBytes, log);
    else if (log)
        fillRows<Layout, false, true>(rasterizer, target, box, colour, leadBytes, log);
    else
        fillRows<Layout, false, false>(rasterizer, target, box, colour, leadBytes, log);
}

bool insideBuffer(const PixelBox& box, const PixelTarget& target)
{
    // Both corners of the box are inclusive, so a width of 100 allows x1 up to 99.
    return box.x0 >= 0 && box.y0 >= 0 && box.x1 < target.width && box.y1 < target.height;
}

} // namespace

PixelBox fillShape(Rasterizer& rasterizer, const PixelTarget& target, const SpanColour& colour, RestoreLog* log)
{
    rasterizer.closeContour();
    const PixelBox box = rasterizer.touchedBox();
    // Every pixel a sweep visits lies in the touched box, so checking it once
    // keeps all writes (and the saved bytes of a row) inside the buffer.
    if (!box.empty() && target.pixels && insideBuffer(box, target)) {
        const PixelFormatInfo info = pixelFormatInfo(target.pixelFormat);
        switch (info.layout) {
        case PixelLayout::ThreeBytes:
            fillLayout<PixelLayout::ThreeBytes>(rasterizer, target, box, colour, info.leadBytes, log);
            break;
        case PixelLayout::AlphaFirst:
            fillLayout<PixelLayout::AlphaFirst>(rasterizer, target, box, colour, info.leadBytes, log);
            break;
        case PixelLayout::AlphaLast:
            fillLayout<PixelLayout::AlphaLast>(rasterizer, target, box, colour, info.leadBytes, log);
            break;
        case PixelLayout::AlphaUntouched:
            fillLayout<PixelLayout::AlphaUntouched>(rasterizer, target, box, colour, info.leadBytes, log);
            break;
        }
    }
    // Runs even when nothing was painted, or the rejected shape would still be there for the next
    // fill.
    rasterizer.clear();
    return box;
}

} // namespace qz
