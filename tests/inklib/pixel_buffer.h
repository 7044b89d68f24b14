// A caller's pixel buffer for renderer tests, with guard bytes before, after
// and at the end of every row, so a test can tell that drawing stayed inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qz.h"

namespace testing_support {

constexpr uint8_t kGuard = 0xA5;

inline int bytesPerPixel(int format) { return format == 0 || format == 1 ? 3 : 4; }

struct PixelBuffer {
    int format;
    int width;
    int height;
    int stride;
    int guard = 64;
    std::vector<uint8_t> storage;

    // Rows are padded by 3 bytes so that row ends can be checked too.
    PixelBuffer(int format_, int width_, int height_, uint8_t fill = 0)
        : format(format_), width(width_), height(height_), stride(width_ * bytesPerPixel(format_) + 3),
          storage(static_cast<size_t>(2 * guard + stride * height_), kGuard)
    {
        for (int y = 0; y < height; ++y)
            for (int i = 0; i < width * bytesPerPixel(format); ++i)
                row(y)[i] = fill;
    }

    uint8_t* data() { return storage.data() + guard; }
    uint8_t* row(int y) { return data() + static_cast<ptrdiff_t>(y) * stride; }
    uint8_t* pixel(int x, int y) { return row(y) + x * bytesPerPixel(format); }
    uint8_t byte(int x, int y, int i) { return pixel(x, y)[i]; }

    void bind(QzRenderer* r) { qzRendererSetBuffer(r, data(), stride, width, height); }

    bool guardsIntact() const
    {
        for (int i = 0; i < guard; ++i)
            if (storage[static_cast<size_t>(i)] != kGuard || storage[storage.size() - 1 - static_cast<size_t>(i)] != kGuard)
                return false;
        for (int y = 0; y < height; ++y)
            for (int i = width * bytesPerPixel(format); i < stride; ++i)
                if (storage[static_cast<size_t>(guard + y * stride + i)] != kGuard)
                    return false;
        return true;
    }

    std::vector<uint8_t> pixels() const { return storage; }
};

struct RendererDeleter {
    void operator()(QzRenderer* r) const { qzRendererDestroy(r); }
};
using RendererHandle = std::unique_ptr<QzRenderer, RendererDeleter>;

inline RendererHandle makeRenderer(int format) { return RendererHandle(qzCreateRenderer(format)); }

} // namespace testing_support
