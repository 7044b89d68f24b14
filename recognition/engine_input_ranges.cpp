/*
 * Writes ink ranges as item text and reads them back. Reading cuts the text at commas into ranges,
 * at the dash into two ends and at colons into numbers; whatever is absent becomes 0 instead of an
 * error.
 */
#include "recognition/engine_input_ranges.h"

#include "document/number_text.h"

#include <cstdint>

namespace quillane {

namespace {

constexpr std::wstring_view kRangesPrefix = L"Input range:";

std::wstring endText(int list, int stroke, int point)
{
    return std::to_wstring(list) + L":" + std::to_wstring(stroke) + L":" + std::to_wstring(point);
}

// A decimal integer with blanks around it; 0 when none reads.
std::int16_t readNumber(std::wstring_view text)
{
    std::wistringstream in = numberInput(std::wstring(text));
    long long value = 0;
    // A number too large for long long also fails to read; the reset replaces the limit value that
    // the stream stored.
    if (!(in >> value))
        value = 0;
    // Going through unsigned types keeps the low 16 bits: 65535 becomes -1 and 70000 becomes 4464.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(value)));
}

// "list:stroke:point", missing numbers read as 0.
void readEnd(std::wstring_view text, std::int16_t& list, std::int16_t& stroke, std::int16_t& point)
{
    std::int16_t* numbers[] = {&list, &stroke, &point};
    for (std::int16_t* number : numbers) {
        const std::size_t colon = text.find(L':');
        *number = readNumber(text.substr(0, colon));
        // After the last colon the text is empty, so the remaining numbers read as 0: "3:7" gives
        // 3, 7, 0. Anything after a third colon is ignored.
        text = colon == std::wstring_view::npos ? std::wstring_view() : text.substr(colon + 1);
    }
}

} // namespace

std::wstring engineInputRangeText(const std::vector<qzInputRange>& ranges)
{
    std::wstring text(kRangesPrefix);
    // Only the first range follows a plain space; with no ranges the prefix stands alone.
    const wchar_t* separator = L" ";
    for (const qzInputRange& r : ranges) {
        text += separator + endText(r.firstUnit, r.firstStroke, r.firstPoint) + L" - " +
                endText(r.lastUnit, r.lastStroke, r.lastPoint);
        separator = L", ";
    }
    return text;
}

std::vector<qzInputRange> parseEngineInputRanges(std::wstring_view text)
{
    const std::size_t prefix = text.find(kRangesPrefix);
    if (prefix == std::wstring_view::npos)
        return {};
    std::wstring_view rest = text.substr(prefix + kRangesPrefix.size());
    std::vector<qzInputRange> ranges;
    while (true) {
        const std::size_t comma = rest.find(L',');
        const std::wstring_view part = rest.substr(0, comma);
        const std::size_t dash = part.find(L'-');
        // Zeroed first, so a part without a dash keeps 0:0:0 as its last end.
        qzInputRange range{};
        readEnd(part.substr(0, dash), range.firstUnit, range.firstStroke, range.firstPoint);
        if (dash != std::wstring_view::npos)
            readEnd(part.substr(dash + 1), range.lastUnit, range.lastStroke, range.lastPoint);
        ranges.push_back(range);
        if (comma == std::wstring_view::npos)
            break;
        // Valid even when the comma is the last character, since substr accepts a start equal to
        // the size.
        rest = rest.substr(comma + 1);
    }
    return ranges;
}

} // namespace quillane
