#include "text_input.h"

#include <charconv>

namespace qz {

std::istringstream classicLineStream(const std::string& line)
{
    std::istringstream stream(line);
    stream.imbue(std::locale::classic());
    return stream;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// White space as the classic locale classifies it.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One double as a classic-locale stream extracts it: after white space, the
// longest run of an optional sign, digits with at most one decimal point,
// and after a digit an exponent mark with an optional sign and digits. The
// run must convert as a whole, and a value beyond the double range fails.
bool readStreamDouble(const char*& p, const char* end, double& value)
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
    // from_chars takes no plus sign; strtod, which the stream uses, skips it.
    const char* digits = start < p && *start == '+' ? start + 1 : start;
    const auto [stop, error] = std::from_chars(digits, p, value);
    if (error == std::errc() && stop == p)
        return true;
    if (error != std::errc::result_out_of_range)
        return false;
    // Beyond the double range one way or the other: the stream decides
    // (overflow fails, underflow gives the tiny value).
    std::istringstream run = classicLineStream(std::string(start, p));
    return static_cast<bool>(run >> value);
}

} // namespace

bool readNumberPair(const std::string& line, double& x, double& y)
{
    const char* p = line.data();
    const char* end = p + line.size();
    return readStreamDouble(p, end, x) && readStreamDouble(p, end, y);
}

void skipByteOrderMark(std::istream& input)
{
    if (input.peek() == 0xEF)
        input.ignore(3);
}

void dropCarriageReturn(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

void completeLineEnd(std::istream& input, int taken)
{
    if (taken == '\r' && input.peek() == '\n')
        input.get();
}

uint32_t leadingHexValue(const std::string& text, size_t start)
{
    uint32_t value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        value = value << 4 | digit;
    }
    return value;
}

} // namespace qz
