#include "document/number_text.h"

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

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One float as a classic-locale stream extracts it: after white space, the
// longest run of an optional sign, digits with at most one decimal point, and
// after a digit an exponent mark with an optional sign and digits. The run
// must convert as a whole and within the float range; anything else is left
// to the stream.
bool readStreamFloat(const char*& p, const char* end, float& value)
{
    while (p < end && isSpace(*p))
        ++p;
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    bool mantissa = false;
    bool point = false;
    bool exponent = false;
    while (p < end) {
        if (isDigit(*p)) {
            mantissa = true;
        } else if (*p == '.' && !point && !exponent) {
            point = true;
        } else if ((*p == 'e' || *p == 'E') && mantissa && !exponent) {
            exponent = true;
            if (p + 1 < end && (p[1] == '+' || p[1] == '-'))
                ++p;
        } else {
            break;
        }
        ++p;
    }
    // from_chars takes no plus sign; strtof, which the stream uses, skips it.
    const char* digits = start < p && *start == '+' ? start + 1 : start;
    const auto [stop, error] = std::from_chars(digits, p, value);
    return error == std::errc() && stop == p && digits < p;
}

} // namespace

bool readFloatPair(std::string_view line, float& x, float& y)
{
    const char* p = line.data();
    const char* end = p + line.size();
    return readStreamFloat(p, end, x) && readStreamFloat(p, end, y);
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
