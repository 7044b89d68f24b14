// Strokes as every kind keeps them: the x, y pairs of one array of floats
// (the form the layout readers hand out), read from the two strided arrays a
// slot is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qzengine {

// No stroke holds more points (INPUT_LIMIT_EXCEEDED).
constexpr size_t kMaxStrokePoints = 1000000;

struct InkPoint {
    float x, y;
};

// The points of x, y pairs.
class StrokePoints {
public:
    StrokePoints(std::span<const float> xy) : xy_(xy) {}
    StrokePoints(const std::vector<float>& xy) : xy_(xy) {}

    size_t size() const { return xy_.size() / 2; }
    bool empty() const { return size() == 0; }
    InkPoint operator[](size_t i) const { return {xy_[2 * i], xy_[2 * i + 1]}; }
    InkPoint front() const { return (*this)[0]; }
    InkPoint back() const { return (*this)[size() - 1]; }

private:
    std::span<const float> xy_;
};

// The count points of x and y, each coordinate a stride of bytes after the
// one before, as x, y pairs. INVALID_ARGUMENT for a null array, a count below
// 1, a stride outside 4 bytes .. 1 MiB or a coordinate that is no finite
// number; INPUT_LIMIT_EXCEEDED, before anything is read, for more than
// kMaxStrokePoints.
std::vector<float> readStridedPoints(const float* x, int32_t xStride, const float* y, int32_t yStride, int32_t count);

// The arrays a slot writes points to: INVALID_ARGUMENT for a null array or a
// stride outside 4 bytes .. 1 MiB.
void requireStridedArrays(const void* x, int32_t xStride, const void* y, int32_t yStride);

} // namespace qzengine
