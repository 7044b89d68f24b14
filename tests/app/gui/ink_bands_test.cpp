#include "app/gui/ink_bands.h"
#include "app/gui/page_painter.h"

#include "gui_test_support.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 260;
constexpr int kEdgeTolerance = 1;

// Small handwriting-like loops in rows over the layer, some crossing its
// edges, in a few colours: many strokes reach over band borders.
std::vector<std::vector<DevicePoint>> denseStrokes()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-1, 1);
    std::vector<std::vector<DevicePoint>> strokes;
    for (int s = 0; s < 600; ++s) {
        const int x0 = -6 + (s % 30) * 10;
        const int y0 = -4 + (s / 30) * 13;
        const int count = s % 13 == 0 ? 1 : 8 + s % 17;
        std::vector<DevicePoint>& points = strokes.emplace_back();
        for (int i = 0; i < count; ++i) {
            const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0;
            points.push_back({x0 + static_cast<int>(std::lround(12 * t + 3 * std::sin(t * 9))) + jitter(random),
                              y0 + static_cast<int>(std::lround(-9 * std::sin(t * 6.3) * (0.5 + t))) + jitter(random)});
        }
    }
    return strokes;
}

InkBatch batchOf(const std::vector<std::vector<DevicePoint>>& strokes, int reach)
{
    InkBatch batch;
    const int colours[] = {0x0000A0, 0xA0A0DD, 0xA00000, 0x202020};
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        const std::vector<DevicePoint>& points = strokes[s];
        int top = points[0].y, bottom = top;
        for (const DevicePoint& p : points) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        DevicePoint* room = batch.add(points.size(), colours[s % 4], {top - reach, bottom + 1 + reach});
        std::copy(points.begin(), points.end(), room);
    }
    return batch;
}

// The renderer's layer drawn with the split: the handed-on rows of the whole
// layer, and the layer as left behind.
struct Rendered {
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> layer;
};

Rendered render(const InkBatch& batch, const InkRendering& rendering, PaintSplit split)
{
    Rendered out;
    out.layer.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < out.layer.size(); i += 4) {
        out.layer[i] = 0;
        out.layer[i + 1] = out.layer[i + 2] = out.layer[i + 3] = 255;
    }
    out.rows.resize(out.layer.size());
    const std::size_t stride = static_cast<std::size_t>(kWidth) * 4;
    renderBatch(batch, rendering, out.layer.data(), kWidth, kHeight, {0, 0, kWidth, kHeight},
                [&](const std::uint8_t* pixels, int row) {
                    std::copy(pixels, pixels + stride, out.rows.begin() + static_cast<std::ptrdiff_t>(row * stride));
                },
                split);
    return out;
}

// Bytes that differ, and by how much at most.
struct Difference {
    std::size_t bytes = 0;
    int most = 0;
};

Difference differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    Difference d;
    for (std::size_t i = 0; i < a.size(); ++i) {
        d.bytes += a[i] != b[i];
        d.most = std::max(d.most, std::abs(a[i] - b[i]));
    }
    return d;
}

} // namespace

TEST(InkBands, RenderedInBandsEqualsRenderedWhole)
{
    const std::vector<std::vector<DevicePoint>> strokes = denseStrokes();
    const InkRendering settings[] = {{1, 1, false}, {3, 1, true}, {1, 0, false}};
    for (const InkRendering& rendering : settings) {
        const InkBatch batch = batchOf(strokes, 4 + rendering.pressureFactor / 2);
        const Rendered whole = render(batch, rendering, {1, 1});
        std::size_t inked = 0;
        for (std::size_t i = 0; i < whole.rows.size(); i += 4)
            inked += whole.rows[i] != 0;
        EXPECT_GT(inked, 5000u);
        for (const PaintSplit split : {PaintSplit{1, 7}, PaintSplit{4, 16}, PaintSplit{3, 5}}) {
            // A band's renderer sees the stroke moved by a whole number of
            // rows, which the curve fitting rounds differently now and then:
            // a few edge pixels differ by one step of a channel.
            const Rendered bands = render(batch, rendering, split);
            const Difference d = differing(bands.rows, whole.rows);
            EXPECT_LE(d.bytes * 100, inked) << "pressure " << rendering.pressureFactor << ", soft "
                                             << rendering.softAntialiasing << ", " << split.bands << " bands";
            EXPECT_LE(d.most, kEdgeTolerance) << split.bands << " bands";
            // Transparent white again where it was handed on.
            EXPECT_EQ(differing(bands.layer, whole.layer).bytes, 0u);
        }
    }
}
