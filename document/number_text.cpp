#include "document/number_text.h"

#include "inkformats/stream_number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quillane {

std::wstring formatNumber(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::wstring(buffer, result.ptr);
}

std::wstring formatFixed(double value)
{
    // Large enough for the 309 integer digits of the largest double.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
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
