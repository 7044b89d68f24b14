// Formats that store whole 16-bit coordinates take a value truncated toward
// zero. One that does not fit is refused rather than cut to its low 16 bits,
// which would move the point somewhere else without a word.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace quillane {

inline std::optional<std::int16_t> truncateToInt16(float value)
{
    if (!(value > -32769.0f && value < 32768.0f))
        return std::nullopt;
    return static_cast<std::int16_t>(std::trunc(value));
}

} // namespace quillane
