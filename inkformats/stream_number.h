// A number of a line of text as a classic-locale stream extracts it, without
// making a stream: the ink library's text readers and the application's own
// share it, since point lines are most of an ink file. Header only, so that
// each side compiles it into its own code.
#pragma once

#include <charconv>
#include <system_error>

namespace qz {

enum class StreamNumber {
    Read,
    NotRead,     // the stream would fail too
    OutOfRange,  // beyond the type's range: the stream decides
};

// After white space, the longest run of an optional sign, digits with at most
// one decimal point, and after a digit an exponent mark with an optional sign
// and digits; the run must convert as a whole. p ends after the run.
template <class Number>
StreamNumber readStreamNumber(const char*& p, const char* end, Number& value)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // White space as the classic locale classifies it.
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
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
        return StreamNumber::Read;
    return error == std::errc::result_out_of_range ? StreamNumber::OutOfRange : StreamNumber::NotRead;
}

} // namespace qz
