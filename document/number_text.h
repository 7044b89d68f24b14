// Numbers in script lines and stroke texts are always written and read with
// the classic "C" conventions, whatever locale the process or a stream has:
// a decimal comma would make the files and scripts unreadable elsewhere.
#pragma once

#include "document/float_geometry.h"

#include <cmath>
#include <cstddef>
#include <ios>
#include <limits>
#include <locale>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

namespace quillane {

// How a float is written: as a classic stream writes it with six digits, in
// its default notation ("%g": 0.5, 1e-05, 1.23457e+06, -0) or in fixed
// notation ("%f": 120.500000, -0.000000); the float is widened to double.
enum class FloatNotation { General, Fixed };

// Room for any float that putNumber writes.
inline constexpr std::size_t floatTextCapacity = 64;

// Writes the float's text at out, which has room for floatTextCapacity
// characters, and returns its end. Writers of many points format with this:
// it is several times faster than a stream or std::to_chars with a precision,
// and gives their very bytes.
char* putNumber(char* out, float value, FloatNotation notation);

// The float that reading the general text putNumber writes for the value
// gives (as a classic stream or the quick readers read it), worked out
// without the text where that is exact; false when the text would not read
// as a float (below the normal range or beyond the float range once
// rounded, infinities, NaN).
bool readGeneralText(float value, float& read);
// readGeneralText of every coordinate of count points from from, written to
// to; false when a coordinate's text would not read.
bool readGeneralPoints(const Point* from, std::size_t count, Point* to);

// "x y" at out, which has room for pointTextCapacity characters; returns the
// end.
inline constexpr std::size_t pointTextCapacity = 2 * floatTextCapacity + 1;
char* putPoint(char* out, Point p, FloatNotation notation);

// The notation a stream's flags choose for floats: fixed when it is set, else
// the default (the precision is always six).
inline FloatNotation streamNotation(const std::ios_base& stream)
{
    return (stream.flags() & std::ios_base::floatfield) == std::ios_base::fixed ? FloatNotation::Fixed
                                                                                : FloatNotation::General;
}

// ASCII text written to a stream of either character type.
template <class CharT, class Traits>
void writeAscii(std::basic_ostream<CharT, Traits>& out, std::string_view text)
{
    const std::basic_string<CharT, Traits> wide(text.begin(), text.end());
    out.write(wide.data(), static_cast<std::streamsize>(wide.size()));
}

// The default formatting of a standard output stream for a float: 6
// significant digits, fixed or scientific as "%g" chooses (0.5, 1e-05,
// 1.23457e+06).
std::wstring formatNumber(float value);
// The same for a double: what "%g" prints for it.
std::wstring formatGeneral(double value);
// The same in ASCII, for the writers of XML documents.
std::string formatNumberText(double value);

// "%.*f": fixed notation with that many digits after the point, six by
// default (120.500000).
std::wstring formatFixed(double value, int decimals = 6);

// What std::to_wstring gives for a whole number, without the wide printf it
// goes through (a label per item of a result tree).
std::wstring formatInteger(long long value);

// A wide input stream over text that parses numbers the classic way.
std::wistringstream numberInput(const std::wstring& text);

// The same stream, taken from a few the thread keeps: making a wide string
// stream and giving it the classic locale costs more than reading a short
// line with it, and a page's script is read a line at a time. Each one alive
// has a stream of its own (reading a line may lead to reading others), as
// fresh as numberInput's; it goes back when done unless its reader left a
// locale or exceptions on it.
class NumberInput {
public:
    explicit NumberInput(const std::wstring& text);
    ~NumberInput();
    NumberInput(const NumberInput&) = delete;
    NumberInput& operator=(const NumberInput&) = delete;

    std::wistringstream& stream() { return *stream_; }

private:
    std::unique_ptr<std::wistringstream> stream_;
};

// The two floats that `numberInput(line) >> x >> y` reads, without making a
// stream: most lines of an ink file are points. False (values undefined)
// whenever this quick reading cannot vouch for the stream's result, also in
// cases the stream would read: callers then read the line with the stream.
bool readFloatPair(std::string_view line, float& x, float& y);

// The pairs "x y" that `while (in >> x >> y)` reads from a classic-number
// stream, appended, an incomplete last pair dropped. Stroke lines of a script
// are mostly such pairs, so the rest of a string stream is read without the
// stream's number parsing wherever that gives the stream's very values; the
// stream is left failed either way.
void appendPointPairs(std::wistream& in, std::vector<Point>& points);

// The floats that `in >> values[0] >> values[1] ...` reads from a
// classic-number stream, true when all of them read. From a string stream
// they are read without the stream's number parsing wherever that gives the
// stream's very values, position and state (element and box lines are read
// a thousand to a page); else, and on any failure, by the stream.
bool readFloats(std::wistream& in, std::span<float> values);

// The decimal number at the start of the text (white space before it
// skipped): digits with an optional point and exponent, in the classic form
// whatever the process locale; none when the text does not begin with one or
// it is beyond a double.
std::optional<double> leadingNumber(std::wstring_view text);

// v truncated toward zero, saturated to the int range; NaN gives 0.
inline int saturatingTruncate(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// While alive, the stream formats and parses numbers the classic way; the
// stream's other conventions (such as its character conversion) stay. A stream
// whose numeric conventions are classic already is left untouched.
template <class CharT, class Traits>
class ClassicNumberScope {
public:
    explicit ClassicNumberScope(std::basic_ios<CharT, Traits>& stream) : stream_(stream)
    {
        const std::locale current = stream.getloc();
        // The classic locale itself, as the number inputs have it, is
        // told at once; asking for its facets costs a cast apiece.
        if (current != std::locale::classic() && !hasClassicNumbers(current))
            saved_.emplace(stream.imbue(std::locale(current, std::locale::classic(), std::locale::numeric)));
    }
    ~ClassicNumberScope()
    {
        if (saved_)
            stream_.imbue(*saved_);
    }
    ClassicNumberScope(const ClassicNumberScope&) = delete;
    ClassicNumberScope& operator=(const ClassicNumberScope&) = delete;

private:
    static bool hasClassicNumbers(const std::locale& locale)
    {
        const std::locale& classic = std::locale::classic();
        return &std::use_facet<std::numpunct<CharT>>(locale) == &std::use_facet<std::numpunct<CharT>>(classic)
            && &std::use_facet<std::num_get<CharT>>(locale) == &std::use_facet<std::num_get<CharT>>(classic)
            && &std::use_facet<std::num_put<CharT>>(locale) == &std::use_facet<std::num_put<CharT>>(classic);
    }

    std::basic_ios<CharT, Traits>& stream_;
    std::optional<std::locale> saved_;
};

} // namespace quillane
