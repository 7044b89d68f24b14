// The ink behind a node of a two-dimensional result, and its text form in the
// result trees' "Input range:" items. Item texts can also come from outside
// (a pasted text, an edited item), so reading one never fails: what does not
// read takes the value of the range before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// One contiguous piece of one stroke; point indices may be fractional.
struct InputRange {
    std::int32_t stroke = 0;
    float from = 0.0f;
    float to = 0.0f;

    bool operator==(const InputRange&) const = default;
};

// The box of one input character of a field; no box while the width or the
// height is negative.
struct CharacterBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = -1.0f;
    float height = -1.0f;
    std::uint32_t flags = 0;

    bool operator==(const CharacterBox&) const = default;
};

inline constexpr std::wstring_view kInputRangePrefix = L"Input range:";

// "Input range:" and each range as " stroke:from - stroke:to", separated by
// ","; a whole end is written as an integer, any other with two decimals
// ("Input range: 3:0 - 3:12, 4:2.50 - 4:9").
std::wstring inputRangeText(const std::vector<InputRange>& ranges);

// The ranges written after the first "Input range:" of the text; none when it
// holds no such prefix. Stroke -1 reads back as written.
std::vector<InputRange> parseInputRangeText(std::wstring_view text);

} // namespace quillane
