// Span blenders: write a colour into a row of the caller's pixel buffer with
// the coverage a rasteriser sweep hands them, optionally saving every pixel
// into a restore log before changing it. One blender type per pixel layout,
// colour kind (opaque or translucent) and recording, chosen once per fill so
// that the pixel loops carry no such tests.
#pragma once

#include "rasterizer.h"
#include "restore_log.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qz {

enum class PixelLayout {
    ThreeBytes,     // formats 0 and 1
    AlphaFirst,     // format 4: alpha byte before the colour bytes, kept up to date
    AlphaLast,      // format 5: alpha byte after the colour bytes, kept up to date
    AlphaUntouched, // formats 2 and 3 (and unknown ones): alpha byte left alone
};

struct PixelFormatInfo {
    PixelLayout layout;
    int bytesPerPixel;
    int leadBytes;   // bytes of a pixel before its first colour byte
    int alphaOffset; // byte of the pixel that holds alpha; -1 when there is none
    bool redFirst;   // colour bytes R, G, B; else B, G, R
    bool known;      // one of the formats 0..5
};

// Layout of a pixel format; values outside 0..5 give 4-byte pixels with the
// alpha byte last, which the fills leave alone, and colour bytes taken as B, G, R.
PixelFormatInfo pixelFormatInfo(int pixelFormat);

// Channel values in the byte order of the pixel format (c0 is colour byte 0).
struct SpanColour {
    int c0 = 0;
    int c1 = 0;
    int c2 = 0;
    int alpha = 255;
};

// The caller's buffer as a fill sees it; pixels points at the first colour
// byte of pixel (0, 0), so for formats 2 and 4 one byte into the buffer.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    int pixelFormat = 0;
};

template <PixelLayout Layout, bool Opaque, bool Recording>
class SpanBlender {
public:
    static constexpr int kBytesPerPixel = Layout == PixelLayout::ThreeBytes ? 3 : 4;

    // row: first colour byte of the row. Channel values are cut to 8 bits.
    SpanBlender(uint8_t* row, const SpanColour& colour, int leadBytes, RestoreLog* log)
        : row_(row), c0_(colour.c0 & 255), c1_(colour.c1 & 255), c2_(colour.c2 & 255),
          alpha_(colour.alpha & 255), lead_(leadBytes), log_(log)
    {
    }

    void begin(int x)
    {
        if constexpr (Recording) {
            log_->setRunStart(pixelStart(x));
            saveCursor_ = log_->saveCursor();
        }
    }

    void blendRun(int a, int x0, int x1)
    {
        if (a == 0) {
            // Untouched pixels end the saved run; the next one starts after them.
            if constexpr (Recording) {
                log_->closeRun(pixelStart(x0));
                log_->setRunStart(pixelStart(x1));
            }
            return;
        }
        if constexpr (Recording) {
            const size_t bytes = static_cast<size_t>(x1 - x0) * kBytesPerPixel;
            std::memcpy(saveCursor_, pixelStart(x0), bytes);
            saveCursor_ += bytes;
        }
        if constexpr (Opaque) {
            if (a == 256) {
                fillSolid(x0, x1);
                return;
            }
        }
        uint8_t* p = colourBytes(x0);
        for (int x = x0; x < x1; ++x, p += kBytesPerPixel)
            blend(p, a);
    }

    void blendPixel(int a, int x)
    {
        if constexpr (Recording) {
            std::memcpy(saveCursor_, pixelStart(x), kBytesPerPixel);
            saveCursor_ += kBytesPerPixel;
        }
        blend(colourBytes(x), a);
    }

    void end(int x)
    {
        if constexpr (Recording)
            log_->closeRun(pixelStart(x));
    }

private:
    uint8_t* colourBytes(int x) const { return row_ + static_cast<ptrdiff_t>(x) * kBytesPerPixel; }
    uint8_t* pixelStart(int x) const { return colourBytes(x) - lead_; }

    // Full coverage of an opaque colour writes the colour exactly (and, where
    // the fills keep it, alpha 255): the inside of every shape, so it is
    // written whole pixels at a time.
    void fillSolid(int x0, int x1) const
    {
        if constexpr (Layout == PixelLayout::AlphaFirst || Layout == PixelLayout::AlphaLast) {
            const uint8_t bytes[4] = {
                static_cast<uint8_t>(Layout == PixelLayout::AlphaFirst ? 255 : c0_),
                static_cast<uint8_t>(Layout == PixelLayout::AlphaFirst ? c0_ : c1_),
                static_cast<uint8_t>(Layout == PixelLayout::AlphaFirst ? c1_ : c2_),
                static_cast<uint8_t>(Layout == PixelLayout::AlphaFirst ? c2_ : 255),
            };
            uint32_t pixel;
            std::memcpy(&pixel, bytes, 4);
            uint8_t* p = pixelStart(x0);
            for (int x = x0; x < x1; ++x, p += 4)
                std::memcpy(p, &pixel, 4);
        } else {
            uint8_t* p = colourBytes(x0);
            for (int x = x0; x < x1; ++x, p += kBytesPerPixel) {
                p[0] = static_cast<uint8_t>(c0_);
                p[1] = static_cast<uint8_t>(c1_);
                p[2] = static_cast<uint8_t>(c2_);
            }
        }
    }

    void blend(uint8_t* p, int a) const
    {
        if constexpr (Opaque) {
            const uint32_t cover = static_cast<uint32_t>(a);
            const uint32_t keep = 256u - cover;
            p[0] = static_cast<uint8_t>((cover * c0_ + p[0] * keep) >> 8);
            p[1] = static_cast<uint8_t>((cover * c1_ + p[1] * keep) >> 8);
            p[2] = static_cast<uint8_t>((cover * c2_ + p[2] * keep) >> 8);
            if constexpr (Layout == PixelLayout::AlphaFirst)
                p[-1] = static_cast<uint8_t>(p[-1] + (((255u - p[-1]) * cover) >> 8));
            if constexpr (Layout == PixelLayout::AlphaLast)
                p[3] = static_cast<uint8_t>(p[3] + (((255u - p[3]) * cover) >> 8));
        } else {
            // Coverage and alpha folded into one factor out of 255 * 256.
            const uint32_t t = static_cast<uint32_t>(a) * static_cast<uint32_t>(alpha_);
            const uint32_t keep = 65280u - t;
            p[0] = static_cast<uint8_t>((t * c0_ + p[0] * keep) / 65280u);
            p[1] = static_cast<uint8_t>((t * c1_ + p[1] * keep) / 65280u);
            p[2] = static_cast<uint8_t>((t * c2_ + p[2] * keep) / 65280u);
            if constexpr (Layout == PixelLayout::AlphaFirst)
                p[-1] = static_cast<uint8_t>(p[-1] + (255u - p[-1]) * t / 65280u);
            if constexpr (Layout == PixelLayout::AlphaLast)
                p[3] = static_cast<uint8_t>(p[3] + (255u - p[3]) * t / 65280u);
        }
    }

    uint8_t* row_;
    uint8_t* saveCursor_ = nullptr;
    uint32_t c0_, c1_, c2_;
    uint32_t alpha_;
    int lead_;
    RestoreLog* log_;
};

// Fills everything the rasteriser holds with the colour by the non-zero rule:
// closes the last contour, sweeps the touched rows through the blender that
// fits the format and colour (saving overwritten pixels into log when it is
// not null), and clears the rasteriser. Returns the touched box, which may be
// larger than what was painted. Nothing is painted when that box does not lie
// inside the buffer; the rasteriser's clip must keep it there.
PixelBox fillShape(Rasterizer& rasterizer, const PixelTarget& target, const SpanColour& colour,
                   RestoreLog* log);

} // namespace qz
