/*
 * Turns parsed JSON into the numbers, arrays and ranges of a scripted answer, stopping at the
 * first value that does not fit. The checks here all go through answerSchema, so a refusal carries
 * the same error code wherever it arises. The scalar readers test type and range, the array
 * readers apply them to each element, and the two range readers build whole lists from both.
 * Nothing is kept between calls.
 */
#include "engine/kinds/analyzer/answer_reading.h"

#include "engine/core/error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace qzengine {

using json = nlohmann::json;

void answerSchema(bool condition)
{
    require(condition, QZ_E_INVALID_CONFIGURATION);
}

// Keeps only a reference, so the JSON must outlive this object and the pointers it hands out.
AnswerObject::AnswerObject(const json& value, std::initializer_list<std::string_view> allowed) : value_(value)
{
    answerSchema(value.is_object());
    for (const auto& member : value.items())
        answerSchema(std::find(allowed.begin(), allowed.end(), member.key()) != allowed.end());
}

const json* AnswerObject::operator[](std::string_view name) const
{
    // An explicit null counts as absent, so required refuses it too.
    const auto found = value_.find(name);
    return found == value_.end() || found->is_null() ? nullptr : &*found;
}

const json& AnswerObject::required(std::string_view name) const
{
    const json* found = (*this)[name];
    answerSchema(found != nullptr);
    return *found;
}

int32_t answerInteger(const json& value, int64_t least, int64_t most)
{
    answerSchema(value.is_number_integer());
    // Compared unsigned, since a value above INT64_MAX would turn negative as int64_t:
    // 18446744073709551615 would read as -1.
    if (value.is_number_unsigned())
        answerSchema(value.get<uint64_t>() <= static_cast<uint64_t>(most));
    else
        answerSchema(value.get<int64_t>() >= least && value.get<int64_t>() <= most);
    return static_cast<int32_t>(value.get<int64_t>());
}

float answerFloat(const json& value)
{
    answerSchema(value.is_number());
    const double number = value.get<double>();
    // Tested before narrowing: 1e39 is a finite double but exceeds FLT_MAX, and casting it would
    // be undefined.
    answerSchema(std::isfinite(number) && std::fabs(number) <= FLT_MAX);
    return static_cast<float>(number);
}

const json& answerArray(const json& value, size_t size)
{
    answerSchema(value.is_array() && (size == SIZE_MAX || value.size() == size));
    return value;
}

void answerFloats(const json& value, float* out, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out[i] = answerFloat(answerArray(value, size)[i]);
}

void answerIntegers(const json& value, int32_t* out, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out[i] = answerInteger(answerArray(value, size)[i]);
}

std::vector<qzInkRangeF> answerInkRanges(const json* value)
{
    std::vector<qzInkRangeF> out;
    if (value == nullptr)
        return out;
    for (const json& range : answerArray(*value)) {
        answerArray(range, 3);
        out.push_back({answerInteger(range[0]), answerFloat(range[1]), answerFloat(range[2])});
    }
    return out;
}

std::vector<qzInputRange> answerInputRanges(const json* value)
{
    std::vector<qzInputRange> out;
    if (value == nullptr)
        return out;
    for (const json& range : answerArray(*value)) {
        const auto n = answerIntegers<6>(range);
        // answerIntegers admits 32-bit numbers, so 40000 gets this far; without this test the
        // casts below would make it -25536.
        for (int32_t number : n)
            answerSchema(number >= INT16_MIN && number <= INT16_MAX);
        out.push_back({static_cast<int16_t>(n[0]), static_cast<int16_t>(n[1]), static_cast<int16_t>(n[2]),
                       static_cast<int16_t>(n[3]), static_cast<int16_t>(n[4]), static_cast<int16_t>(n[5])});
    }
    return out;
}

} // namespace qzengine
