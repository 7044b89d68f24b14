#include "recognition/input_range.h"

#include "document/number_text.h"
#include "document/script.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace quillane {

namespace {

std::wstring endText(float point)
{
    const bool whole = std::isfinite(point) && std::trunc(point) == point;
    return formatFixed(point, whole ? 0 : 2);
}

// The number that the text holds, blanks around it aside; nothing when
// anything else is in it.
template <class T>
std::optional<T> wholeTextNumber(std::wstring_view text)
{
    const std::wstring trimmed = trimAsciiSpace(text);
    std::string narrow;
    for (const wchar_t c : trimmed) {
        if (c < 0 || c > 0x7F)
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    T value{};
    const char* end = narrow.data() + narrow.size();
    const auto result = std::from_chars(narrow.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

struct RangeEnd {
    std::optional<std::int32_t> stroke;
    std::optional<float> point;
};

RangeEnd readEnd(std::wstring_view text)
{
    const std::size_t colon = text.find(L':');
    RangeEnd end;
    end.stroke = wholeTextNumber<std::int32_t>(text.substr(0, colon));
    if (colon != std::wstring_view::npos)
        end.point = wholeTextNumber<float>(text.substr(colon + 1));
    return end;
}

// Where the two ends of a range meet. The writer puts " - " between them;
// the first "-" alone would also cut the sign of a negative stroke. Without
// " - ", the first "-" after the piece's first character.
std::size_t separatorOf(std::wstring_view piece)
{
    const std::size_t spaced = piece.find(L" - ");
    if (spaced != std::wstring_view::npos)
        return spaced + 1;
    const std::size_t first = piece.find_first_not_of(L" \t");
    return first == std::wstring_view::npos ? first : piece.find(L'-', first + 1);
}

} // namespace

std::wstring inputRangeText(const std::vector<InputRange>& ranges)
{
    std::wstring text(kInputRangePrefix);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const InputRange& r = ranges[i];
        const std::wstring stroke = std::to_wstring(r.stroke);
        if (i > 0)
            text += L',';
        text += L' ' + stroke + L':' + endText(r.from) + L" - " + stroke + L':' + endText(r.to);
    }
    return text;
}

std::vector<InputRange> parseInputRangeText(std::wstring_view text)
{
    std::vector<InputRange> ranges;
    const std::size_t prefix = text.find(kInputRangePrefix);
    if (prefix == std::wstring_view::npos)
        return ranges;
    text.remove_prefix(prefix + kInputRangePrefix.size());

    InputRange previous;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(L',', start);
        if (comma == std::wstring_view::npos)
            comma = text.size();
        const std::wstring_view piece = text.substr(start, comma - start);
        start = comma + 1;
        // Nothing between two commas (or after the prefix of an empty list)
        // is no range: it would name stroke 0.
        if (trimAsciiSpace(piece).empty())
            continue;

        const std::size_t dash = separatorOf(piece);
        const RangeEnd left = readEnd(piece.substr(0, dash));
        const RangeEnd right = dash == std::wstring_view::npos ? RangeEnd{} : readEnd(piece.substr(dash + 1));
        InputRange range;
        range.stroke = right.stroke.value_or(left.stroke.value_or(previous.stroke));
        range.from = left.point.value_or(previous.from);
        range.to = right.point.value_or(previous.to);
        ranges.push_back(range);
        previous = range;
    }
    return ranges;
}

} // namespace quillane
