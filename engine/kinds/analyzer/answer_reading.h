// Reading the members of a scripted answer: each JSON object is read by the
// names its form allows, and anything else in it is refused, as is every
// value of the wrong kind or out of range (INVALID_CONFIGURATION), so that a
// misspelt member never vanishes from an answer unseen. The analyzer and the
// ink search answers are read with these.
#pragma once

#include "engine/include/qz_engine.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

namespace qzengine {

// INVALID_CONFIGURATION unless the condition holds.
void answerSchema(bool condition);

// The object's member, null when it is absent or null; the object must hold
// no member but the allowed ones.
class AnswerObject {
public:
    AnswerObject(const nlohmann::json& value, std::initializer_list<std::string_view> allowed);
    const nlohmann::json* operator[](std::string_view name) const;
    const nlohmann::json& required(std::string_view name) const;

private:
    const nlohmann::json& value_;
};

int32_t answerInteger(const nlohmann::json& value, int64_t least = std::numeric_limits<int32_t>::min(),
                      int64_t most = std::numeric_limits<int32_t>::max());
// A finite number that a float holds.
float answerFloat(const nlohmann::json& value);
// An array, of exactly `size` values unless size is SIZE_MAX.
const nlohmann::json& answerArray(const nlohmann::json& value, size_t size = SIZE_MAX);

// The numbers of an array of exactly `size` values.
void answerFloats(const nlohmann::json& value, float* out, size_t size);
void answerIntegers(const nlohmann::json& value, int32_t* out, size_t size);

template <size_t N>
std::array<float, N> answerFloats(const nlohmann::json& value)
{
    std::array<float, N> out{};
    answerFloats(value, out.data(), N);
    return out;
}

template <size_t N>
std::array<int32_t, N> answerIntegers(const nlohmann::json& value)
{
    std::array<int32_t, N> out{};
    answerIntegers(value, out.data(), N);
    return out;
}

// [[stroke, firstPoint, lastPoint], ...]; none for a null value.
std::vector<qzInkRangeF> answerInkRanges(const nlohmann::json* value);
// [[firstUnit, firstStroke, firstPoint, lastUnit, lastStroke, lastPoint], ...],
// 16-bit numbers; none for a null value.
std::vector<qzInputRange> answerInputRanges(const nlohmann::json* value);

} // namespace qzengine
