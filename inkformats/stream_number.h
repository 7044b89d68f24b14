// A number of a line of text as a classic-locale stream extracts it, without
// making a stream: the ink library's text readers and the application's own
// share it, since point lines are most of an ink file. Header only, so that
// each side compiles it into its own code.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

namespace qz {

enum class StreamNumber {
    Read,
    NotRead,     // the stream would fail too
    OutOfRange,  // beyond the type's range: the stream decides
};

// Plain decimals of at most 15 digits, as the writers make them, are
// converted by one division of two exact doubles, which rounds correctly.
// For a float, rounding that double again is the float's correct rounding
// unless the double lies exactly halfway between two floats; those, and
// values beyond the normal float range, are left to from_chars.
template <class Number>
bool quickDecimal(bool negative, std::uint64_t digits, int decimals, Number& value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double d = static_cast<double>(digits) / kPowers[decimals];
    if (negative)
        d = -d;
    if constexpr (std::is_same_v<Number, double>) {
        value = d;
        return true;
    } else if constexpr (std::is_same_v<Number, float>) {
        const double magnitude = negative ? -d : d;
        if (magnitude != 0 && (magnitude < std::numeric_limits<float>::min() || magnitude > std::numeric_limits<float>::max()))
            return false;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        // The 29 bits a float drops: exactly half of its last place.
        if ((bits & ((std::uint64_t{1} << 29) - 1)) == (std::uint64_t{1} << 28))
            return false;
        value = static_cast<float>(d);
        return true;
    } else {
        return false;
    }
}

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
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    // Whole digits, then after a point the decimals, then the exponent: one
    // test a character in the runs of digits that make most of the text.
    std::uint64_t digits = 0;
    const char* first = p;
    while (p < end && isDigit(*p))
        digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
    const int wholeDigits = static_cast<int>(p - first);
    int decimals = 0;
    if (p < end && *p == '.') {
        const char* afterPoint = ++p;
        while (p < end && isDigit(*p))
            digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
        decimals = static_cast<int>(p - afterPoint);
    }
    const int digitCount = wholeDigits + decimals;
    const bool mantissa = digitCount > 0;
    bool exponent = false;
    if (mantissa && p < end && (*p == 'e' || *p == 'E')) {
        exponent = true;
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (mantissa && !exponent && digitCount <= 15 && quickDecimal(negative, digits, decimals, value))
        return StreamNumber::Read;
    // from_chars takes no plus sign; strtod, which the stream uses, skips it.
    const char* digitsStart = start < p && *start == '+' ? start + 1 : start;
    const auto [stop, error] = std::from_chars(digitsStart, p, value);
    if (error == std::errc() && stop == p)
        return StreamNumber::Read;
    return error == std::errc::result_out_of_range ? StreamNumber::OutOfRange : StreamNumber::NotRead;
}

} // namespace qz
