/*
 * Turns parsed JSON into the engine's numbers, arrays and range lists, refusing whatever has the
 * wrong shape. The checks go through answerSchema(), so a wrong type, length, bound or member name
 * ends as QZ_E_INVALID_CONFIGURATION. AnswerObject gives null for a missing member, which the
 * pointer overloads below read as an empty list. resolvedInkRanges() is a separate step, for when
 * the strokes' point counts are known.
 */
#include "engine/core/answer_reading.h"

#include "engine/core/error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace qzengine {

using json = nlohmann::json;

// Callers go on as if the condition held (required() dereferences its pointer straight after), so
// a failed check must not return.
void answerSchema(bool condition)
{
    require(condition, QZ_E_INVALID_CONFIGURATION);
}

// Refuses unknown names, but does not ask that the allowed ones be present; that is left to
// required().
void answerMembers(const json& value, std::initializer_list<std::string_view> allowed)
{
    answerSchema(value.is_object());
    for (const auto& member : value.items())
        answerSchema(std::find(allowed.begin(), allowed.end(), member.key()) != allowed.end());
}

AnswerObject::AnswerObject(const json& value, std::initializer_list<std::string_view> allowed) : value_(value)
{
    answerMembers(value, allowed);
}

const json* AnswerObject::operator[](std::string_view name) const
{
    // An explicit JSON null counts as absent, so required() refuses it too. The pointer leads into
    // value_ and is good only as long as that is.
    const auto found = value_.find(name);
    return found == value_.end() || found->is_null() ? nullptr : &*found;
}

const json& AnswerObject::required(std::string_view name) const
{
    const json* found = (*this)[name];
    answerSchema(found != nullptr);
    return *found;
}

// Takes JSON integers only: 2.0 is refused although its value is whole. The bounds are inclusive
// and must lie within int32_t for the final cast to keep the value.
int32_t answerInteger(const json& value, int64_t least, int64_t most)
{
    answerSchema(value.is_number_integer());
    // Compared unsigned, since 18446744073709551615 read as int64_t would be -1 and pass a least
    // of -1.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        answerSchema(number <= static_cast<uint64_t>(most) && (least <= 0 || number >= static_cast<uint64_t>(least)));
    } else
        answerSchema(value.get<int64_t>() >= least && value.get<int64_t>() <= most);
    return static_cast<int32_t>(value.get<int64_t>());
}

float answerFloat(const json& value)
{
    answerSchema(value.is_number());
    const double number = value.get<double>();
    // Half a step above the largest float: what still rounds to it.
    constexpr double kRoundsToFloat = 0x1.ffffffp127;
    // Strictly less, because the exact midpoint rounds to even, which is infinity. Numbers between
    // the largest float and the midpoint pass and are clamped below, as converting a double
    // outside float's range is undefined.
    answerSchema(std::isfinite(number) && std::fabs(number) < kRoundsToFloat);
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(number, -kLargest, kLargest));
}

const json& answerArray(const json& value, size_t size)
{
    // SIZE_MAX stands for any length.
    answerSchema(value.is_array() && (size == SIZE_MAX || value.size() == size));
    return value;
}

void answerFloats(const json& value, float* out, size_t size)
{
    // The length is checked before the first element is read, so a wrong one leaves out untouched;
    // a bad element later on leaves those before it written.
    for (size_t i = 0; i < size; ++i)
        out[i] = answerFloat(answerArray(value, size)[i]);
}

void answerIntegers(const json& value, int32_t* out, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out[i] = answerInteger(answerArray(value, size)[i]);
}

std::vector<qzInkRangeF> answerInkRanges(const json& value)
{
    std::vector<qzInkRangeF> out;
    for (const json& range : answerArray(value)) {
        answerArray(range, 3);
        out.push_back({answerInteger(range[0]), answerFloat(range[1]), answerFloat(range[2])});
    }
    return out;
}

std::vector<qzInkRangeF> answerInkRanges(const json* value)
{
    return value ? answerInkRanges(*value) : std::vector<qzInkRangeF>{};
}

std::vector<qzInputRange> answerInputRanges(const json* value)
{
    std::vector<qzInputRange> out;
    if (value == nullptr)
        return out;
    for (const json& range : answerArray(*value)) {
        const auto n = answerIntegers<6>(range);
        // Checked before narrowing: 40000 would otherwise turn into -25536.
        for (int32_t number : n)
            answerSchema(number >= INT16_MIN && number <= INT16_MAX);
        out.push_back({static_cast<int16_t>(n[0]), static_cast<int16_t>(n[1]), static_cast<int16_t>(n[2]),
                       static_cast<int16_t>(n[3]), static_cast<int16_t>(n[4]), static_cast<int16_t>(n[5])});
    }
    return out;
}

std::vector<qzInkRangeF> resolvedInkRanges(std::vector<qzInkRangeF> ranges, std::span<const int32_t> pointCounts)
{
    for (qzInkRangeF& range : ranges) {
        // A last point of -1 means the stroke's last one: with 12 points it becomes 11. An empty
        // stroke, or a stroke index outside pointCounts, gives 0. Other values pass unchanged.
        if (range.lastPoint != -1.0f)
            continue;
        const bool known = range.stroke >= 0 && static_cast<size_t>(range.stroke) < pointCounts.size();
        const int32_t count = known ? pointCounts[static_cast<size_t>(range.stroke)] : 0;
        range.lastPoint = static_cast<float>(std::max(count - 1, 0));
    }
    return ranges;
}

} // namespace qzengine
