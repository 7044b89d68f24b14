// Helpers shared by the rasteriser, span fill and outline tests: a blender
// stand-in that records the coverage a sweep hands out, and polygon input.
#pragma once

#include "rasterizer.h"
#include "span_filler.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <algorithm>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace qz {
inline void PrintTo(const PixelBox& b, std::ostream* os)
{
    *os << "(" << b.x0 << ", " << b.y0 << ") - (" << b.x1 << ", " << b.y1 << ")";
}
} // namespace qz

namespace qz::testing {

struct Pt {
    double x;
    double y;
};
using Contour = std::vector<Pt>;
using CoverageMap = std::map<std::pair<int, int>, int>; // (x, y) -> coverage, non-zero only

// Records what a sweep hands to a blender and checks the blender contract:
// coverage within 0..256, columns ascending and inside begin..end.
class CoverageCapture {
public:
    int row = 0;
    CoverageMap cells;
    int minColumn = INT_MAX;
    int maxColumn = INT_MIN;

    void begin(int x)
    {
        EXPECT_FALSE(open_) << "row " << row;
        open_ = true;
        next_ = x;
    }
    void blendRun(int a, int x0, int x1)
    {
        EXPECT_LT(x0, x1);
        for (int x = x0; x < x1; ++x)
            record(a, x);
    }
    void blendPixel(int a, int x) { record(a, x); }
    void end(int x)
    {
        EXPECT_TRUE(open_);
        EXPECT_EQ(x, next_) << "row " << row << ": end is not one past the last pixel";
        open_ = false;
    }

private:
    void record(int a, int x)
    {
        EXPECT_TRUE(open_);
        EXPECT_GE(a, 0);
        EXPECT_LE(a, 256);
        EXPECT_EQ(x, next_) << "row " << row << ": columns must follow each other";
        next_ = x + 1;
        minColumn = std::min(minColumn, x);
        maxColumn = std::max(maxColumn, x);
        if (a != 0)
            cells[{x, row}] = a;
    }
    bool open_ = false;
    int next_ = 0;
};

inline void addContour(Rasterizer& r, const Contour& contour)
{
    for (size_t i = 0; i < contour.size(); ++i) {
        if (i == 0)
            r.moveToPixel(contour[i].x, contour[i].y);
        else
            r.lineToPixel(contour[i].x, contour[i].y);
    }
}

// Fills what the rasteriser holds into a capture, as a fill would.
inline CoverageCapture sweepAll(Rasterizer& r, bool evenOdd = false)
{
    CoverageCapture capture;
    r.closeContour();
    const PixelBox box = r.touchedBox();
    for (int y = box.y0; y <= box.y1; ++y) {
        capture.row = y;
        r.fillRow(y, capture, evenOdd);
    }
    r.clear();
    return capture;
}

// Inclusive rectangle of pixels with one coverage, for expected maps.
struct PixelRect {
    int x0, y0, x1, y1;
    int coverage;
};

inline CoverageMap expectedMap(const std::vector<PixelRect>& rects)
{
    CoverageMap map;
    for (const PixelRect& r : rects)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                if (r.coverage == 0)
                    map.erase({x, y});
                else
                    map[{x, y}] = r.coverage;
            }
    return map;
}

// Rows of coverage with (originX, originY) at the top left; zeros are left out.
inline CoverageMap gridMap(int originX, int originY, const std::vector<std::vector<int>>& rows)
{
    CoverageMap map;
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i)
            if (rows[j][i] != 0)
                map[{originX + static_cast<int>(i), originY + static_cast<int>(j)}] = rows[j][i];
    return map;
}

inline Contour rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline Contour reversed(Contour c)
{
    return Contour(c.rbegin(), c.rend());
}

// A pixel buffer of one format with a few spare bytes after every row, filled
// with a reproducible pattern.
struct TestBuffer {
    int width;
    int height;
    int format;
    int bytesPerPixel;
    int stride;
    std::vector<uint8_t> bytes;

    TestBuffer(int w, int h, int pixelFormat, uint32_t seed = 1)
        : width(w), height(h), format(pixelFormat), bytesPerPixel(pixelFormat == 0 || pixelFormat == 1 ? 3 : 4),
          stride(w * bytesPerPixel + 5), bytes(static_cast<size_t>(stride) * h)
    {
        for (uint8_t& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
    }
    // The renderer's view: formats 2 and 4 point at the first colour byte.
    PixelTarget target()
    {
        const int lead = format == 2 || format == 4 ? 1 : 0;
        return {bytes.data() + lead, stride, width, height, format};
    }
    uint8_t* pixel(int x, int y) { return bytes.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bytesPerPixel; }
    bool pixelEquals(const TestBuffer& other, int x, int y) const
    {
        const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bytesPerPixel;
        return std::equal(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(at) + bytesPerPixel,
                          other.bytes.begin() + static_cast<ptrdiff_t>(at));
    }
};

} // namespace qz::testing
