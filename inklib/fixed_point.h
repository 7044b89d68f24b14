// Fixed-point conversions of the ink model. Every double that becomes a stored
// integer goes through here, so that NaN and out-of-range values saturate
// instead of being undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qz {

// Saturating double -> int32: NaN gives 0, values beyond the range clamp.
inline int32_t saturateToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// floor(v * 2^bits + 0.5), saturated to int32.
inline int32_t toFixed(double v, int bits)
{
    return saturateToInt32(std::floor(std::ldexp(v, bits) + 0.5));
}

inline double fromFixed(int32_t stored, int bits)
{
    return std::ldexp(static_cast<double>(stored), -bits);
}

inline int32_t toFixed16_16(double v) { return toFixed(v, 16); }
inline int32_t toFixed24_8(double v) { return toFixed(v, 8); }
// 8.8 values are kept in 16 bits: the rounded value is cut, not clamped.
inline int16_t toFixed8_8(double v) { return static_cast<int16_t>(static_cast<uint16_t>(toFixed(v, 8))); }

inline double fromFixed16_16(int32_t v) { return fromFixed(v, 16); }
inline double fromFixed24_8(int32_t v) { return fromFixed(v, 8); }
inline double fromFixed8_8(int16_t v) { return fromFixed(v, 8); }

} // namespace qz
