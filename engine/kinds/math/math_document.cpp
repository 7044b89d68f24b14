/*
 * Stores the input of one field as a list of units, each a stroke or a typed character, and beside
 * it the last result. Stroke data is checked and copied out of the caller's memory, so the
 * coordinates need not outlive the call. Both kinds of input go through addUnit, which keeps the
 * unit limit.
 */
#include "engine/kinds/math/math_document.h"

#include "engine/core/error.h"

#include <cstring>

namespace qzengine {

namespace {

// The engine's input limits: points in one stroke, units in one input.
constexpr int32_t kMaxStrokePoints = 1000000;
constexpr size_t kMaxUnits = 100000;
constexpr int32_t kMaxStrideBytes = 1024 * 1024;

float coordinate(const float* first, int32_t stride, int32_t index)
{
    float value;
    // Strides need not be multiples of four, so a float may lie unaligned; memcpy reads it where a
    // plain dereference would be undefined. The offset is computed in ptrdiff_t because 1,000,000
    // points at a stride of 1 MiB go far beyond 32 bits.
    std::memcpy(&value, reinterpret_cast<const char*>(first) + static_cast<ptrdiff_t>(stride) * index, sizeof value);
    return value;
}

} // namespace

MathDocument::MathDocument() : Object(QZ_T_MATH_DOCUMENT) {}

void MathDocument::addUnit(Unit unit)
{
    require(units_.size() < kMaxUnits, QZ_E_INPUT_LIMIT_EXCEEDED);
    units_.push_back(std::move(unit));
}

void MathDocument::addStroke(const float* x, int32_t xStride, const float* y, int32_t yStride, int32_t count)
{
    require(count >= 1 && x != nullptr && y != nullptr, QZ_E_INVALID_ARGUMENT);
    require(count <= kMaxStrokePoints, QZ_E_INPUT_LIMIT_EXCEEDED);
    for (int32_t stride : {xStride, yStride})
        require(stride >= static_cast<int32_t>(sizeof(float)) && stride <= kMaxStrideBytes, QZ_E_INVALID_ARGUMENT);
    Unit unit;
    unit.points.reserve(2 * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        unit.points.push_back(coordinate(x, xStride, i));
        unit.points.push_back(coordinate(y, yStride, i));
    }
    addUnit(std::move(unit));
}

void MathDocument::addCharacter(const CharacterCandidates& candidates, const std::array<float, 4>& box)
{
    Unit unit;
    unit.character = true;
    unit.candidates = candidates.candidates();
    unit.box = box;
    addUnit(std::move(unit));
}

std::vector<int32_t> MathDocument::unitPoints() const
{
    std::vector<int32_t> points;
    points.reserve(units_.size());
    // Three points are stored as six floats, so half the size gives 3.
    for (const Unit& unit : units_)
        points.push_back(static_cast<int32_t>(unit.points.size() / 2));
    return points;
}

void MathDocument::setResult(Ref<Object> tree, std::vector<Ref<MathCorrection>> corrections)
{
    tree_ = std::move(tree);
    corrections_ = std::move(corrections);
}

} // namespace qzengine
