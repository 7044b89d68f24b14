// Resamplers: a stroke mapped to millimetres, smoothed by the curve fitter and
// stored as interleaved x, y pairs in a caller-chosen resolution and type.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "curve_fitter.h"
#include "fixed_point.h"

namespace qz {

class InkResampler {
public:
    double resolution = 10.0; // output units per millimetre
    CurveFitter fitter;

    // The order of the virtual operations is part of the resampler's fixed
    // layout: do not reorder them or insert others between them.
    virtual ~InkResampler() = default;
    virtual void clear() = 0;
    virtual void addPoint(double x, double y) = 0; // millimetres
    virtual const void* getX() const = 0;          // null without output
    virtual int getXByteStride() const = 0;
    virtual const void* getY() const = 0;          // null without output
    virtual int getYByteStride() const = 0;
    virtual int getPointCount() const = 0;

    void setResolution(double dpi) { resolution = dpi / 25.4; }

    // Replaces the output by what the fitter's current stroke emits.
    void resample();
};

// Output conversion of resolution × millimetres. Integers truncate toward zero,
// saturated to 32 bits; the 16-bit output then keeps the low 16 bits. Floats
// clamp to the float range. NaN gives 0 in every type.
template <typename T>
T toResampledUnit(double v)
{
    if constexpr (std::is_same_v<T, float>) {
        if (std::isnan(v))
            return 0.0f;
        const double limit = std::numeric_limits<float>::max();
        return static_cast<float>(std::clamp(v, -limit, limit));
    } else {
        static_assert(std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>);
        const auto wide = static_cast<uint32_t>(saturateToInt32(v));
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(wide));
    }
}

template <typename T>
class InkResamplerT final : public InkResampler {
public:
    struct Pair {
        T x;
        T y;
    };
    std::vector<Pair> points;

    void clear() override { points.clear(); }

    void addPoint(double x, double y) override
    {
        const Pair p{toResampledUnit<T>(resolution * x), toResampledUnit<T>(resolution * y)};
        if (!points.empty() && points.back().x == p.x && points.back().y == p.y)
            return;
        points.push_back(p);
    }

    const void* getX() const override { return points.empty() ? nullptr : &points.front().x; }
    int getXByteStride() const override { return static_cast<int>(sizeof(Pair)); }
    const void* getY() const override { return points.empty() ? nullptr : &points.front().y; }
    int getYByteStride() const override { return static_cast<int>(sizeof(Pair)); }
    int getPointCount() const override { return static_cast<int>(points.size()); }
};

// "long" is 32 bits on the platforms the library's callers come from, so the
// long resampler is int32_t here, keeping its stride of 8.
using InkResamplerShort = InkResamplerT<int16_t>;
using InkResamplerLong = InkResamplerT<int32_t>;
using InkResamplerFloat = InkResamplerT<float>;

static_assert(sizeof(InkResamplerShort::Pair) == 4);
static_assert(sizeof(InkResamplerLong::Pair) == 8);
static_assert(sizeof(InkResamplerFloat::Pair) == 8);

extern template class InkResamplerT<int16_t>;
extern template class InkResamplerT<int32_t>;
extern template class InkResamplerT<float>;

} // namespace qz
