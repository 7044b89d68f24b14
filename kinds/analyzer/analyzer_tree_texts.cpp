/*
 * Writes the texts of the analyzer tree's items and reads numbers back out of them, so a label's
 * wording doubles as a storage format. A writer and its reader have to change together:
 * analyzerInkRangeText with parseInkRangeText, measureText with valueAfterEquals, the two point
 * writers with parsePointText, groupCellText with parseGroupCellText. The readers answer text they
 * cannot read with a fallback such as 0, -1 or no range. No state is kept between calls.
 */
#include "kinds/analyzer/analyzer_tree_texts.h"

#include "document/number_text.h"

#include <cwctype>
#include <optional>

namespace quillane {

namespace {

// The result is a view into the caller's characters and must not outlive them. Text made of blanks
// alone comes back empty.
std::wstring_view trimmed(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole decimal integer, blanks around it allowed.
std::optional<long long> readInteger(std::wstring_view text)
{
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == L'-' || text.front() == L'+') {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    // The sign is already removed here, so only digits count towards the limit. Ten digits give at
    // most 9999999999, which fits a long long; callers check the range before narrowing to int.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return negative ? -value : value;
}

std::wstring_view afterFirst(std::wstring_view text, wchar_t c)
{
    const std::size_t at = text.find(c);
    return at == std::wstring_view::npos ? std::wstring_view() : text.substr(at + 1);
}

// Does no range check: expandInputRanges rejects strokes outside the list before it calls this.
int pointCountOf(const StrokeList& strokes, int stroke)
{
    return static_cast<int>(strokes[static_cast<std::size_t>(stroke)].size());
}

} // namespace

// Points are written without decimals, so a fractional position does not survive being read back.
// Stroke 0 from 0 to 12 and stroke 1 from 3 to 7 give "Ink range: 0:0-12,1:3-7".
std::wstring analyzerInkRangeText(const std::vector<qzInkRangeF>& ranges)
{
    std::wstring text = L"Ink range: ";
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0)
            text += L',';
        text += std::to_wstring(ranges[i].stroke) + L':' + formatFixed(ranges[i].firstPoint, 0) + L'-'
                + formatFixed(ranges[i].lastPoint, 0);
    }
    return text;
}

// Appends to what the vector already holds. The "Ink range: " prefix has to be cut off first, as
// its colon would be taken for the one behind the stroke number and the first range would be lost.
void parseInkRangeText(std::wstring_view text, std::vector<InputRange>& ranges)
{
    while (!text.empty()) {
        const std::size_t comma = text.find(L',');
        const std::wstring_view part = text.substr(0, comma);
        // The rest moves on before the part is checked, so a skipped part cannot stall the loop.
        text = comma == std::wstring_view::npos ? std::wstring_view() : text.substr(comma + 1);
        const std::size_t colon = part.find(L':');
        if (colon == std::wstring_view::npos)
            continue;
        const std::wstring_view points = part.substr(colon + 1);
        const std::size_t dash = points.find(L'-');
        if (dash == std::wstring_view::npos)
            continue;
        const auto stroke = readInteger(part.substr(0, colon));
        const auto first = readInteger(points.substr(0, dash));
        // A further colon ends the last point: "3:0-12:5" reads as 0 to 12. Without one, the
        // unsigned subtraction yields a huge count, which substr cuts to the end of the part.
        const auto last = readInteger(points.substr(dash + 1, points.find(L':', dash + 1) - dash - 1));
        // Item texts may have been edited: no negative or oversized stroke.
        if (!stroke || !first || !last || *stroke < 0 || *stroke > 0x7fffffff)
            continue;
        ranges.push_back({static_cast<std::int32_t>(*stroke), static_cast<float>(*first), static_cast<float>(*last)});
    }
}

void expandInputRanges(const StrokeList& strokes, const std::vector<qzInputRange>& inputs,
                       std::vector<InputRange>& ranges)
{
    const int count = static_cast<int>(strokes.size());
    for (const qzInputRange& input : inputs) {
        for (int s = input.firstStroke; s <= input.lastStroke; ++s) {
            if (s < 0 || s >= count)
                continue;
            const float first = s == input.firstStroke ? input.firstPoint : 0.0f;
            // With ten points per stroke, an input from stroke 2, point 5 to stroke 4, point 3
            // becomes 2:5-9, 3:0-9 and 4:0-3.
            const float last = s == input.lastStroke ? input.lastPoint : static_cast<float>(pointCountOf(strokes, s) - 1);
            ranges.push_back({s, first, last});
        }
    }
}

double valueAfterEquals(std::wstring_view text)
{
    const std::size_t at = text.find(L'=');
    if (at == std::wstring_view::npos)
        return 0.0;
    // Trimming lets both written forms read alike, "x=1.00" and "Width = 1.00". A result of 0 can
    // mean either a real zero or no number.
    return leadingNumber(trimmed(text.substr(at + 1))).value_or(0.0);
}

PointText parsePointText(std::wstring_view text)
{
    const std::size_t open = text.find(L'(');
    const std::size_t close = text.rfind(L')');
    if (open == std::wstring_view::npos || close == std::wstring_view::npos || close <= open)
        return {};
    const std::wstring_view inner = text.substr(open + 1, close - open - 1);
    const std::size_t lastComma = inner.rfind(L',');
    const std::size_t firstComma = inner.find(L',');
    if (firstComma == std::wstring_view::npos)
        return {};
    // x is read from the text before the last comma and y from the text behind the first, each
    // after its own "=". "(x=1.00, y=2.00)" splits into "x=1.00" and " y=2.00".
    return {valueAfterEquals(inner.substr(0, lastComma)), valueAfterEquals(inner.substr(firstComma + 1))};
}

// Whatever follows the first blank must be an integer as a whole: "Stroke 12" gives 12, while
// "Stroke 12 a" gives -1.
int strokeNumberOfText(std::wstring_view text)
{
    const auto value = readInteger(afterFirst(text, L' '));
    return value && *value >= 0 && *value <= 0x7fffffff ? static_cast<int>(*value) : -1;
}

const std::array<StrokeGroup, 7>& strokeGroups()
{
    // The order is not that of the type numbers (4 stands before 3, 6 before 5), so find a group
    // by its type, not by its index.
    static const std::array<StrokeGroup, 7> groups{{{1, L"TEXT"},
                                                    {2, L"NON TEXT"},
                                                    {4, L"TABLES"},
                                                    {3, L"UNDERLINES"},
                                                    {6, L"CORRECTION"},
                                                    {5, L"SHAPES"},
                                                    {7, L"ERASED"}}};
    return groups;
}

std::string strokeGroupKind(std::wstring_view word)
{
    std::string kind;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = static_cast<char>(word[i]);
        kind += i == 0 ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return kind;
}

std::wstring leftTopPointText(float x, float y)
{
    return L"Left top point (x=" + formatFixed(x, 2) + L", y=" + formatFixed(y, 2) + L")";
}

std::wstring measureText(std::wstring_view name, float value)
{
    return std::wstring(name) + L" = " + formatFixed(value, 2);
}

std::wstring endPointText(std::wstring_view name, float x, float y)
{
    return std::wstring(name) + L" (x=" + formatFixed(x, 2) + L", y=" + formatFixed(y, 2) + L")";
}

// Positions 0, 0, 1 and 2 give "Position = 0-0:1-2".
std::wstring cellPositionText(const qzAnalyzerCell& cell)
{
    return L"Position = " + std::to_wstring(cell.position[0]) + L'-' + std::to_wstring(cell.position[1]) + L':'
           + std::to_wstring(cell.position[2]) + L'-' + std::to_wstring(cell.position[3]);
}

std::wstring groupCellText(int cell, int table)
{
    return L"Cell " + std::to_wstring(cell) + L" : Table " + std::to_wstring(table);
}

// The cell part ends at the last colon and the table part starts behind the first; in "Cell 2 :
// Table 0" they are the same one. Without a colon the whole text is the cell and the table stays
// empty.
CellReference parseGroupCellText(std::wstring_view text)
{
    const std::size_t last = text.rfind(L':');
    std::wstring_view cell = last == std::wstring_view::npos ? text : text.substr(0, last);
    while (!cell.empty() && std::iswspace(cell.back()))
        cell.remove_suffix(1);
    return {std::wstring(cell), std::wstring(trimmed(afterFirst(text, L':')))};
}

} // namespace quillane
