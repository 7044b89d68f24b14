// Clears, filled and outlined boxes and images: operations that write pixel
// bytes directly, bounded by the buffer alone, and that are neither recorded
// for restoring nor counted in the dirty box.
#include "renderer.h"

#include "fixed_point.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qz {

namespace {

// The bytes of pixel x of a row, relative to the row's first colour byte.
struct RowWriter {
    uint8_t* row;
    int bpp;
    int alphaOffset; // from the colour bytes; meaningful only when hasAlpha
    bool hasAlpha;

    uint8_t* colour(int64_t x) const { return row + static_cast<ptrdiff_t>(x) * bpp; }
};

RowWriter rowWriter(const PixelTarget& target, int64_t y)
{
    const PixelFormatInfo bytes = pixelFormatInfo(target.pixelFormat);
    return {target.pixels + static_cast<ptrdiff_t>(y) * target.stride, bytes.bytesPerPixel,
            bytes.alphaOffset - bytes.leadBytes, bytes.alphaOffset >= 0};
}

// The colour bytes of every pixel from x0 to x1 inclusive, and the alpha
// byte in 4-byte formats.
void writeSolid(const RowWriter& w, int64_t x0, int64_t x1, const SpanColour& c, int alphaByte)
{
    for (uint8_t* p = w.colour(x0); p != w.colour(x1 + 1); p += w.bpp) {
        p[0] = static_cast<uint8_t>(c.c0);
        p[1] = static_cast<uint8_t>(c.c1);
        p[2] = static_cast<uint8_t>(c.c2);
        if (w.hasAlpha)
            p[w.alphaOffset] = static_cast<uint8_t>(alphaByte);
    }
}

// v + (c - v) * alpha >> 8, the blend of box outlines: an opaque colour
// stops one step short of its value.
uint8_t outlineBlend(uint8_t v, int c, int alpha)
{
    return static_cast<uint8_t>(v + (((c - v) * alpha) >> 8));
}

// A page coordinate mapped to a pixel index, saturated; false when not finite.
bool pixelIndex(double v, int64_t& out)
{
    if (!std::isfinite(v))
        return false;
    out = saturateToInt32(std::floor(v));
    return true;
}

} // namespace

void Renderer::clear(int a, int r, int g, int b)
{
    saveColour();
    setColor(a, r, g, b);
    if (target_.pixels && target_.width > 0 && target_.height > 0) {
        const RowWriter first = rowWriter(target_, 0);
        writeSolid(first, 0, target_.width - 1, colour_, colour_.alpha);
        // The colour bytes of formats 2 and 4 start one byte in; the copy
        // carries the whole pixels.
        const int lead = pixelFormatInfo(target_.pixelFormat).leadBytes;
        const size_t rowBytes = static_cast<size_t>(target_.width) * static_cast<size_t>(bytesPerPixel_);
        for (int y = 1; y < target_.height; ++y)
            std::memmove(rowWriter(target_, y).row - lead, first.row - lead, rowBytes);
    }
    restoreColour();
}

void Renderer::clearGradient(int a1, int r1, int g1, int b1, int a2, int r2, int g2, int b2)
{
    const int c1[4] = {a1 & 255, r1 & 255, g1 & 255, b1 & 255};
    const int c2[4] = {a2 & 255, r2 & 255, g2 & 255, b2 & 255};
    if (target_.height <= 1) {
        clear((c1[0] + c2[0]) / 2, (c1[1] + c2[1]) / 2, (c1[2] + c2[2]) / 2, (c1[3] + c2[3]) / 2);
        return;
    }
    if (target_.pixels == nullptr || target_.width <= 0)
        return;
    saveColour();
    const int64_t last = target_.height - 1;
    for (int64_t y = 0; y <= last; ++y) {
        int v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = static_cast<int>(c1[k] + (c2[k] - c1[k]) * y / last);
        setColor(v[0], v[1], v[2], v[3]);
        writeSolid(rowWriter(target_, y), 0, target_.width - 1, colour_, colour_.alpha);
    }
    restoreColour();
}

bool Renderer::pagePixelBox(double x0, double y0, double x1, double y1, int64_t box[4]) const
{
    return pixelIndex(toPixelX(x0) + 0.5, box[0]) && pixelIndex(toPixelY(y0) + 0.5, box[1]) &&
           pixelIndex(toPixelX(x1) - 0.5, box[2]) && pixelIndex(toPixelY(y1) - 0.5, box[3]);
}

void Renderer::fillBox(double x0, double y0, double x1, double y1)
{
    int64_t box[4];
    if (pagePixelBox(x0, y0, x1, y1, box))
        fillPixelBox(box[0], box[1], box[2], box[3]);
}

void Renderer::drawBox(double x0, double y0, double x1, double y1)
{
    int64_t box[4];
    if (pagePixelBox(x0, y0, x1, y1, box))
        drawPixelBox(box[0], box[1], box[2], box[3]);
}

void Renderer::fillPixelBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, static_cast<int64_t>(target_.width) - 1);
    y1 = std::min<int64_t>(y1, static_cast<int64_t>(target_.height) - 1);
    if (target_.pixels == nullptr || x0 > x1 || y0 > y1)
        return;
    const SpanColour& c = colour_;
    for (int64_t y = y0; y <= y1; ++y) {
        const RowWriter w = rowWriter(target_, y);
        if (c.alpha == 255) {
            writeSolid(w, x0, x1, c, 255);
            continue;
        }
        for (uint8_t* p = w.colour(x0); p != w.colour(x1 + 1); p += w.bpp) {
            p[0] = static_cast<uint8_t>(p[0] + (c.c0 - p[0]) * c.alpha / 255);
            p[1] = static_cast<uint8_t>(p[1] + (c.c1 - p[1]) * c.alpha / 255);
            p[2] = static_cast<uint8_t>(p[2] + (c.c2 - p[2]) * c.alpha / 255);
            if (w.hasAlpha) {
                uint8_t& alpha = p[w.alphaOffset];
                alpha = static_cast<uint8_t>(alpha + (255 - alpha) * c.alpha / 255);
            }
        }
    }
}

void Renderer::drawPixelBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    drawPixelRow(y0, x0, x1);
    drawPixelColumn(x0, y0, y1);
    drawPixelColumn(x1, y0, y1);
    drawPixelRow(y1, x0, x1);
}

void Renderer::drawPixelRow(int64_t y, int64_t x0, int64_t x1)
{
    if (target_.pixels == nullptr || y < 0 || y >= target_.height)
        return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, static_cast<int64_t>(target_.width) - 1);
    const RowWriter w = rowWriter(target_, y);
    for (int64_t x = x0; x <= x1; ++x) {
        uint8_t* p = w.colour(x);
        p[0] = outlineBlend(p[0], colour_.c0, colour_.alpha);
        p[1] = outlineBlend(p[1], colour_.c1, colour_.alpha);
        p[2] = outlineBlend(p[2], colour_.c2, colour_.alpha);
    }
}

void Renderer::drawPixelColumn(int64_t x, int64_t y0, int64_t y1)
{
    if (target_.pixels == nullptr || x < 0 || x >= target_.width)
        return;
    y0 = std::max<int64_t>(y0, 0);
    y1 = std::min<int64_t>(y1, static_cast<int64_t>(target_.height) - 1);
    for (int64_t y = y0; y <= y1; ++y) {
        uint8_t* p = rowWriter(target_, y).colour(x);
        p[0] = outlineBlend(p[0], colour_.c0, colour_.alpha);
        p[1] = outlineBlend(p[1], colour_.c1, colour_.alpha);
        p[2] = outlineBlend(p[2], colour_.c2, colour_.alpha);
    }
}

void Renderer::drawImage(double x, double y, double width, double height, const ImageView& image)
{
    int64_t box[4];
    if (pagePixelBox(x, y, x + width, y + height, box))
        drawImageInBox(target_, box[0], box[1], box[2], box[3], image);
}

} // namespace qz
