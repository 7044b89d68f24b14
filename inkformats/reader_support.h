// Helpers shared by the format readers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace qz {

// Every double (or float) that a reader turns into an integer goes through
// here: truncation toward zero like a cast, but NaN gives 0 and values beyond
// the range of Int clamp to it, where a plain cast would be undefined.
// Readers convert to int and let the handler cut to its field widths.
template <class Int>
Int truncateTo(double v)
{
    static_assert(std::is_integral_v<Int>);
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(v))
        return 0;
    const double pastMax = std::ldexp(1.0, Limits::digits);
    if (v >= pastMax)
        return Limits::max();
    if (Limits::is_signed ? v <= -pastMax : v <= -1.0)
        return Limits::min();
    return static_cast<Int>(v);
}

// The float whose IEEE single-precision bits these are.
inline float floatFromBits(uint32_t bits)
{
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace qz
