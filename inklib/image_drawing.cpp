#include "image_drawing.h"


#include <algorithm>
#include <cstddef>

namespace qz {

namespace {

constexpr int32_t kWeightOne = 4096;

// Images this small with an alpha byte are repeated over the box, not resampled.
constexpr int kMaxTileSize = 256;

// The visible part of a box and the byte layouts on both sides.
struct ImageBlit {
    uint8_t* row0;         // first colour byte of buffer row 0
    ptrdiff_t dstStride;
    int dstBpp;
    const uint8_t* src;    // first colour byte of image pixel (0, 0)
    ptrdiff_t srcStride;
    int srcBpp;
    int srcAlpha;          // offset of the image's alpha byte from its colour bytes
    int64_t boxX;          // buffer column of box column 0
    int64_t boxY;
    int64_t u0, u1, v0, v1; // visible box columns and rows, inclusive
    int64_t boxWidth;
    int64_t boxHeight;
    int imageWidth;
    int imageHeight;

    uint8_t* colourBytes(int64_t u, int64_t v) const
    {
        return row0 + static_cast<ptrdiff_t>(boxY + v) * dstStride + static_cast<ptrdiff_t>(boxX + u) * dstBpp;
    }
    const uint8_t* imagePixel(int64_t column, int64_t row) const
    {
        return src + static_cast<ptrdiff_t>(row) * srcStride + static_cast<ptrdiff_t>(column) * srcBpp;
    }
};

// Colour byte k of the buffer takes colour byte sourceByte(k) of the image.
template <bool Swap>
constexpr int sourceByte(int k)
{
    return Swap ? 2 - k : k;
}

template <bool Swap>
void tileImage(const ImageBlit& b)
{
    for (int64_t v = b.v0; v <= b.v1; ++v) {
        const int64_t row = v % b.imageHeight;
        uint8_t* d = b.colourBytes(b.u0, v);
        for (int64_t u = b.u0; u <= b.u1; ++u, d += b.dstBpp) {
            const uint8_t* s = b.imagePixel(u % b.imageWidth, row);
            const uint32_t a = s[b.srcAlpha];
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((s[sourceByte<Swap>(k)] * a + d[k] * (255u - a)) / 255u);
        }
    }
}

template <bool Swap>
void copyImage(const ImageBlit& b)
{
    for (int64_t v = b.v0; v <= b.v1; ++v) {
        uint8_t* d = b.colourBytes(b.u0, v);
        const uint8_t* s = b.imagePixel(b.u0, v);
        for (int64_t u = b.u0; u <= b.u1; ++u, d += b.dstBpp, s += b.srcBpp) {
            for (int k = 0; k < 3; ++k)
                d[k] = s[sourceByte<Swap>(k)];
        }
    }
}

// The column filters of a resampling, one after the other in one array.
struct FilterBank {
    std::vector<int32_t> taps;
    std::vector<size_t> start; // filter i uses taps[start[i] .. start[i + 1])
    std::vector<int64_t> firstOffset;

    void add(const ScaleFilter& f)
    {
        if (start.empty())
            start.push_back(0);
        taps.insert(taps.end(), f.taps.begin(), f.taps.end());
        start.push_back(taps.size());
        firstOffset.push_back(f.firstOffset);
    }
};

template <bool Swap>
void scaleImage(const ImageBlit& b)
{
    const int64_t columns = b.u1 - b.u0 + 1;
    FilterBank bank;
    bank.firstOffset.reserve(static_cast<size_t>(columns));
    for (int64_t u = b.u0; u <= b.u1; ++u)
        bank.add(buildScaleFilter(b.imageWidth, u, b.boxWidth, b.srcBpp));

    // The weighted sum is separable: each source row of the row filter is
    // first filtered across, then added with its row weight. The products
    // stay exact integers, so the order of the sums does not matter.
    std::vector<int64_t> sums(static_cast<size_t>(columns) * 3);
    for (int64_t v = b.v0; v <= b.v1; ++v) {
        const ScaleFilter rows = buildScaleFilter(b.imageHeight, v, b.boxHeight, b.srcStride);
        std::fill(sums.begin(), sums.end(), 0);
        const uint8_t* sourceRow = b.src + rows.firstOffset;
        for (const int32_t wr : rows.taps) {
            int64_t* sum = sums.data();
            for (int64_t i = 0; i < columns; ++i, sum += 3) {
                const uint8_t* s = sourceRow + bank.firstOffset[static_cast<size_t>(i)];
                int64_t h0 = 0, h1 = 0, h2 = 0;
                for (size_t t = bank.start[static_cast<size_t>(i)]; t < bank.start[static_cast<size_t>(i) + 1];
                     ++t, s += b.srcBpp) {
                    const int64_t wc = bank.taps[t];
                    h0 += wc * s[sourceByte<Swap>(0)];
                    h1 += wc * s[sourceByte<Swap>(1)];
                    h2 += wc * s[sourceByte<Swap>(2)];
                }
                sum[0] += wr * h0;
                sum[1] += wr * h1;
                sum[2] += wr * h2;
            }
            sourceRow += b.srcStride;
        }
        uint8_t* d = b.colourBytes(b.u0, v);
        for (const int64_t* sum = sums.data(); sum != sums.data() + sums.size(); sum += 3, d += b.dstBpp) {
            // Weights of extreme shrinks can round below 0, so keep the byte in range.
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>(std::clamp<int64_t>((sum[k] + 0x7FFFFF) >> 24, 0, 255));
        }
    }
}

template <bool Swap>
void drawVisible(const ImageBlit& b, bool tile)
{
    if (tile)
        tileImage<Swap>(b);
    else if (b.imageWidth == b.boxWidth && b.imageHeight == b.boxHeight)
        copyImage<Swap>(b);
    else
        scaleImage<Swap>(b);
}

} // namespace

ScaleFilter buildScaleFilter(int64_t sourceSize, int64_t index, int64_t destinationSize, int64_t step)
{
    const int64_t S = sourceSize;
    const int64_t D = destinationSize;
    const int64_t i = index;
    ScaleFilter filter;
    std::vector<int64_t> raw;
    int64_t first = 0;
    int64_t total = 0;
    if (D < S) {
        // Destination pixel i covers source positions S*i .. S*(i+1), in 1/D pixels.
        const int64_t e = S * (i + 1);
        const int64_t last = e / D;
        first = S * i / D;
        raw.push_back(D * (first + 1) - S * i);
        for (int64_t k = first + 1; k < last; ++k)
            raw.push_back(D);
        if (e - D * last > 0)
            raw.push_back(e - D * last);
        total = S;
    } else {
        const int64_t b = S * i + (S - D) / 2;
        first = b / D;
        const int64_t f = b % D;
        if (f != 0 && b >= 0 && first + 1 != S) {
            raw.push_back(D - f);
            raw.push_back(f);
        } else {
            raw.push_back(D);
        }
        total = D;
    }
    filter.firstOffset = step * first;
    filter.taps.resize(raw.size());
    int64_t others = 0;
    for (size_t k = 1; k < raw.size(); ++k) {
        const int64_t w = (total / 2 + raw[k] * kWeightOne) / total;
        filter.taps[k] = static_cast<int32_t>(w);
        others += w;
    }
    filter.taps[0] = static_cast<int32_t>(kWeightOne - others);
    return filter;
}

void drawImageInBox(const PixelTarget& target, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                    const ImageView& image)
{
    if (image.empty() || target.pixels == nullptr)
        return;
    const int64_t u0 = std::max<int64_t>(0, -x0);
    const int64_t u1 = std::min<int64_t>(x1, static_cast<int64_t>(target.width) - 1) - x0;
    const int64_t v0 = std::max<int64_t>(0, -y0);
    const int64_t v1 = std::min<int64_t>(y1, static_cast<int64_t>(target.height) - 1) - y0;
    if (u0 > u1 || v0 > v1)
        return;

    const PixelFormatInfo dst = pixelFormatInfo(target.pixelFormat);
    const PixelFormatInfo src = pixelFormatInfo(image.pixelFormat);
    const ImageBlit blit{target.pixels,
                         target.stride,
                         dst.bytesPerPixel,
                         image.pixels + src.leadBytes,
                         image.stride,
                         src.bytesPerPixel,
                         src.alphaOffset - src.leadBytes,
                         x0,
                         y0,
                         u0,
                         u1,
                         v0,
                         v1,
                         x1 - x0 + 1,
                         y1 - y0 + 1,
                         image.width,
                         image.height};

    if (dst.alphaOffset >= 0) {
        const int alpha = dst.alphaOffset - dst.leadBytes;
        for (int64_t v = v0; v <= v1; ++v) {
            uint8_t* d = blit.colourBytes(u0, v) + alpha;
            for (int64_t u = u0; u <= u1; ++u, d += dst.bytesPerPixel)
                *d = 255;
        }
    }

    const bool tile = (image.pixelFormat == 4 || image.pixelFormat == 5) && image.width <= kMaxTileSize &&
                      image.height <= kMaxTileSize;
    if (dst.redFirst != src.redFirst)
        drawVisible<true>(blit, tile);
    else
        drawVisible<false>(blit, tile);
}

} // namespace qz
