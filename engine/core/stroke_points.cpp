/*
 * Turns the two coordinate arrays of a caller into one checked vector of x, y pairs. Pointers,
 * strides and count are checked before the first read, each coordinate as it is read, so a failure
 * yields no partial stroke.
 */
#include "engine/core/stroke_points.h"

#include "engine/core/error.h"

#include <cmath>
#include <cstring>

namespace qzengine {

namespace {

// Strides beyond this are no array of points.
constexpr int32_t kMaxStride = 1024 * 1024;

float coordinate(const float* first, int32_t stride, size_t index)
{
    float value;
    // Copied bytewise because a stride need not be a multiple of 4; with a stride of 12, index 2
    // reads at byte 24.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(first) + index * static_cast<size_t>(stride),
                sizeof value);
    require(std::isfinite(value), QZ_E_INVALID_ARGUMENT);
    return value;
}

} // namespace

void requireStridedArrays(const void* x, int32_t xStride, const void* y, int32_t yStride)
{
    require(x != nullptr && y != nullptr, QZ_E_INVALID_ARGUMENT);
    require(xStride >= 4 && xStride <= kMaxStride && yStride >= 4 && yStride <= kMaxStride, QZ_E_INVALID_ARGUMENT);
}

std::vector<float> readStridedPoints(const float* x, int32_t xStride, const float* y, int32_t yStride, int32_t count)
{
    requireStridedArrays(x, xStride, y, yStride);
    // Must precede the cast below, which would turn a negative count into a huge one.
    require(count >= 1, QZ_E_INVALID_ARGUMENT);
    require(static_cast<size_t>(count) <= kMaxStrokePoints, QZ_E_INPUT_LIMIT_EXCEEDED);
    std::vector<float> points(2 * static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        points[2 * i] = coordinate(x, xStride, i);
        points[2 * i + 1] = coordinate(y, yStride, i);
    }
    return points;
}

} // namespace qzengine
