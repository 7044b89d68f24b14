// How the canvas relates pointer pixels to page millimetres, and the colours
// it keeps as four ints.
#pragma once

#include "fixed_point.h"

#include <cmath>
#include <cstdint>

namespace qz {

// pixel = scale * mm + translation, taken from the renderer at the moment of
// use.
struct CanvasMapping {
    double scale = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    // A scale of 0 (or not finite) maps every pixel to infinity: pointer
    // input is then ignored rather than turned into garbage transforms.
    bool usable() const { return scale != 0.0 && std::isfinite(scale) && std::isfinite(tx) && std::isfinite(ty); }
    double toMmX(double px) const { return (px - tx) / scale; }
    double toMmY(double py) const { return (py - ty) / scale; }
    double toPixelX(double x) const { return scale * x + tx; }
    double toPixelY(double y) const { return scale * y + ty; }
};

// A, R, G, B, each already cut to 8 bits.
struct CanvasColour {
    int a = 255;
    int r = 0;
    int g = 0;
    int b = 0;

    static CanvasColour of(int a, int r, int g, int b) { return {a & 0xFF, r & 0xFF, g & 0xFF, b & 0xFF}; }
    // Opaque, each channel at two thirds: the outline of a translucent fill.
    CanvasColour outlineShade() const { return {255, 2 * r / 3, 2 * g / 3, 2 * b / 3}; }
    uint32_t packed() const
    {
        return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
               (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    }
};

// floor / ceil of a pixel position, saturated so that distances between two
// of them fit in 64 bits.
inline int64_t floorPixel(double v) { return saturateToInt32(std::floor(v)); }
inline int64_t ceilPixel(double v) { return saturateToInt32(std::ceil(v)); }

} // namespace qz
