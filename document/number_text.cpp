#include "document/number_text.h"

#include "inkformats/stream_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>

namespace quillane {

std::string formatNumberText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::wstring formatGeneral(double value)
{
    const std::string text = formatNumberText(value);
    return std::wstring(text.begin(), text.end());
}

std::wstring formatNumber(float value)
{
    // Six digits of a float's exact value are six digits of the same double.
    return formatGeneral(value);
}

std::wstring formatFixed(double value, int decimals)
{
    // Large enough for the 309 integer digits of the largest double and at
    // most 17 decimals, all a double holds.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 17));
    return std::wstring(buffer, result.ptr);
}

std::wistringstream numberInput(const std::wstring& text)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

bool readFloatPair(std::string_view line, float& x, float& y)
{
    const char* p = line.data();
    const char* end = p + line.size();
    // Out of range is left to the stream like everything this cannot read.
    return qz::readStreamNumber(p, end, x) == qz::StreamNumber::Read
        && qz::readStreamNumber(p, end, y) == qz::StreamNumber::Read;
}

namespace {

// False when the text holds what the quick reading cannot vouch for: beyond
// printable ASCII and its blanks (where locales may differ on white space),
// or a number beyond the float range.
bool readQuickPointPairs(std::wstring_view text, std::vector<Point>& points)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t c : text) {
        if ((c < L' ' && !(c >= L'\t' && c <= L'\r')) || c > L'~')
            return false;
        narrow.push_back(static_cast<char>(c));
    }
    const char* p = narrow.data();
    const char* end = p + narrow.size();
    std::vector<Point> read;
    for (;;) {
        Point point;
        const qz::StreamNumber x = qz::readStreamNumber(p, end, point.x);
        const qz::StreamNumber y = x == qz::StreamNumber::Read ? qz::readStreamNumber(p, end, point.y) : x;
        if (x == qz::StreamNumber::OutOfRange || y == qz::StreamNumber::OutOfRange)
            return false;
        if (y != qz::StreamNumber::Read)
            break;
        read.push_back(point);
    }
    points.insert(points.end(), read.begin(), read.end());
    return true;
}

} // namespace

void appendPointPairs(std::wistream& in, std::vector<Point>& points)
{
    if (auto* buffer = dynamic_cast<std::wstringbuf*>(in.rdbuf()); buffer != nullptr && in.good()) {
        const std::wistream::pos_type at = in.tellg();
        const std::wstring_view text = buffer->view();
        if (at != std::wistream::pos_type(-1) && static_cast<std::size_t>(at) <= text.size()
            && readQuickPointPairs(text.substr(static_cast<std::size_t>(at)), points)) {
            in.seekg(0, std::ios::end);
            in.setstate(std::ios::failbit | std::ios::eofbit);
            return;
        }
    }
    float x = 0.0f;
    float y = 0.0f;
    while (in >> x >> y)
        points.push_back({x, y});
}

std::optional<double> leadingNumber(std::wstring_view text)
{
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        if (text[i] == L'-')
            number.push_back('-');
        ++i;
    }
    const auto digits = [&] {
        std::size_t count = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++count)
            number.push_back(static_cast<char>(text[i]));
        return count;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == L'.') {
        number.push_back('.');
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        const std::size_t mark = i;
        const std::size_t before = number.size();
        number.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
            number.push_back(static_cast<char>(text[i++]));
        if (digits() == 0) {
            // "2e" or "2e+" ends the number before the "e".
            number.resize(before);
            i = mark;
        }
    }
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int saturatingTruncate(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace quillane
