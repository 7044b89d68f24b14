#include "document/number_text.h"

#include "inkformats/stream_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

constexpr std::array<std::uint64_t, 28> powersOfFive = [] {
    std::array<std::uint64_t, 28> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

// |value| * 10^scale rounded to a whole number as printf rounds the exact
// value (a tie to the even neighbour); none when the exact work does not fit
// in 64 bits, which leaves very large and very small values to std::to_chars.
std::optional<std::uint64_t> scaledMagnitude(float value, int scale)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int field = static_cast<int>((bits >> 23) & 0xFFu);
    std::uint64_t numerator = bits & 0x7FFFFFu;
    int exponent = -149;
    if (field != 0) {
        numerator |= 0x800000u;
        exponent = field - 150;
    }
    // |value| * 10^scale = numerator * 5^scale * 2^(exponent + scale).
    if (scale >= static_cast<int>(powersOfFive.size()) || -scale >= static_cast<int>(powersOfFive.size()))
        return std::nullopt;
    const int shift = exponent + scale;
    if (scale >= 0) {
        const std::uint64_t power = powersOfFive[static_cast<std::size_t>(scale)];
        if (numerator > std::numeric_limits<std::uint64_t>::max() / power)
            return std::nullopt;
        numerator *= power;
        if (shift >= 0) {
            if (shift >= 64 || numerator > (std::numeric_limits<std::uint64_t>::max() >> shift))
                return std::nullopt;
            return numerator << shift;
        }
        // Below 2^-63 times the numerator the result rounds to 0.
        if (-shift >= 64)
            return std::uint64_t{0};
        const std::uint64_t half = std::uint64_t{1} << (-shift - 1);
        const std::uint64_t quotient = numerator >> -shift;
        const std::uint64_t rest = numerator & ((half << 1) - 1);
        return quotient + (rest > half || (rest == half && (quotient & 1u) != 0) ? 1u : 0u);
    }
    std::uint64_t denominator = powersOfFive[static_cast<std::size_t>(-scale)];
    if (shift >= 0) {
        if (shift >= 64 || numerator > (std::numeric_limits<std::uint64_t>::max() >> shift))
            return std::nullopt;
        numerator <<= shift;
    } else {
        if (-shift >= 64 || denominator > (std::numeric_limits<std::uint64_t>::max() >> -shift))
            return std::nullopt;
        denominator <<= -shift;
    }
    const std::uint64_t quotient = numerator / denominator;
    const std::uint64_t rest = numerator % denominator;
    const std::uint64_t above = denominator - rest;
    return quotient + (rest > above || (rest == above && (quotient & 1u) != 0) ? 1u : 0u);
}

constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

char* putPair(char* out, std::uint32_t number)
{
    out[0] = digitPairs[2 * number];
    out[1] = digitPairs[2 * number + 1];
    return out + 2;
}

// The six digits of a number below 10^6, with leading zeros; three pairs
// worked out side by side.
char* putSixDigits(char* out, std::uint32_t number)
{
    out = putPair(out, number / 10000);
    out = putPair(out, number / 100 % 100);
    return putPair(out, number % 100);
}

char* putFixed(char* out, float value)
{
    const std::optional<std::uint64_t> millionths =
        std::isfinite(value) ? scaledMagnitude(value, 6) : std::nullopt;
    if (!millionths)
        return std::to_chars(out, out + floatTextCapacity, static_cast<double>(value), std::chars_format::fixed, 6)
            .ptr;
    if (std::signbit(value))
        *out++ = '-';
    out = std::to_chars(out, out + floatTextCapacity, *millionths / 1000000).ptr;
    *out++ = '.';
    return putSixDigits(out, static_cast<std::uint32_t>(*millionths % 1000000));
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

// The whole number nearest to a value from 0 to below 2^52, a tie to the
// even one as printf rounds: adding and taking away 2^52 leaves it in the
// default rounding, without a branch on which way it rounds that the
// processor cannot predict.
constexpr double kWholeNumbers = 4503599627370496.0;
inline double nearestWhole(double value)
{
    return (value + kWholeNumbers) - kWholeNumbers;
}

// scaledMagnitude, in doubles where they are exact: a float's 24 bits times
// 5^scale (below 2^28 up to 10^12) stay within a double's 53, so the product
// is exact. Page coordinates all take this way, which is several times
// quicker than the integer work. kNotScaled where that does not fit (not an
// optional: its flag went through memory on every number, and reading it
// back waited for the store).
constexpr std::uint64_t kNotScaled = std::numeric_limits<std::uint64_t>::max();
std::uint64_t roundedScaled(double magnitude, float value, int scale)
{
    const double product = scale >= 0 && scale < static_cast<int>(std::size(kExactPowersOfTen))
        ? magnitude * kExactPowersOfTen[scale]
        : kWholeNumbers;
    if (!(product < kWholeNumbers))
        return scaledMagnitude(value, scale).value_or(kNotScaled);
    return static_cast<std::uint64_t>(nearestWhole(product));
}

// A nonzero float rounded to six significant digits, as "%g" rounds it:
// digits * 10^(exponent - 5), 10^5 <= digits < 10^6; digits 0 for none.
struct SixDigits {
    std::uint32_t digits = 0;
    int exponent = 0;
};

// The negative ones are the nearest doubles, so a float right at one may be
// given the exponent above or below, which the callers' digit range checks
// mend.
constexpr double kPowersAbove[] = {1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

// floor(binary * log10 2): the decimal exponent of 2^binary.
constexpr int decimalExponentBelow(int binary)
{
    return (binary * 315653) >> 20;
}

// floor(log10 magnitude) of a normal float's magnitude from its binary
// exponent and, from 10^-7 to 10^6 where page coordinates lie, one power of
// ten; elsewhere one below at most. A loop of trial exponents had branches
// the processor could not predict, most of a stroke line's cost.
inline int decimalExponent(int binary, double magnitude)
{
    const int below = decimalExponentBelow(binary);
    const int index = below + 8;
    if (index < 0 || index >= static_cast<int>(std::size(kPowersAbove)))
        return below;
    return below + (magnitude >= kPowersAbove[index] ? 1 : 0);
}

// None for zero, infinities, NaN, values below the normal range and where
// the exact work does not fit (std::to_chars then decides).
SixDigits sixSignificantDigits(float value)
{
    if (value == 0.0f || !std::isfinite(value))
        return {};
    const int field = static_cast<int>((std::bit_cast<std::uint32_t>(value) >> 23) & 0xFFu);
    if (field == 0)
        return {};
    const double magnitude = std::fabs(static_cast<double>(value));
    // The loop settles the exponent where rounding reaches 10^6 or the first
    // guess was one below.
    int exponent = decimalExponent(field - 127, magnitude);
    for (int tries = 0; tries < 4; ++tries) {
        const std::uint64_t scaled = roundedScaled(magnitude, value, 5 - exponent);
        if (scaled == kNotScaled)
            return {};
        if (scaled >= 1000000)
            ++exponent;
        else if (scaled < 100000)
            --exponent;
        else
            return SixDigits{static_cast<std::uint32_t>(scaled), exponent};
    }
    return {};
}

// "%g": the six significant digits d, and the decimal exponent x of the first;
// scientific below x = -4 and from x = 6 on, trailing zeros dropped.
char* putGeneral(char* out, float value)
{
    if (value == 0.0f) {
        if (std::signbit(value))
            *out++ = '-';
        *out++ = '0';
        return out;
    }
    const SixDigits six = sixSignificantDigits(value);
    if (six.digits == 0)
        return std::to_chars(out, out + floatTextCapacity, static_cast<double>(value), std::chars_format::general, 6)
            .ptr;
    const std::uint64_t digits = six.digits;
    const int exponent = six.exponent;
    char text[6];
    putSixDigits(text, static_cast<std::uint32_t>(digits));
    int last = 5;
    while (last > 0 && text[last] == '0')
        --last;
    if (std::signbit(value))
        *out++ = '-';
    const auto copy = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            *out++ = text[i];
    };
    if (exponent < -4 || exponent >= 6) {
        *out++ = text[0];
        if (last > 0) {
            *out++ = '.';
            copy(1, last);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        // Two digits: the quick range ends far below 10^100.
        return putPair(out, static_cast<std::uint32_t>(std::abs(exponent)));
    }
    if (exponent >= 0) {
        copy(0, exponent);
        if (last > exponent) {
            *out++ = '.';
            copy(exponent + 1, last);
        }
        return out;
    }
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; --i)
        *out++ = '0';
    copy(0, last);
    return out;
}

} // namespace

char* putNumber(char* out, float value, FloatNotation notation)
{
    return notation == FloatNotation::Fixed ? putFixed(out, value) : putGeneral(out, value);
}

char* putPoint(char* out, Point p, FloatNotation notation)
{
    out = putNumber(out, p.x, notation);
    *out++ = ' ';
    return putNumber(out, p.y, notation);
}

namespace {

// What reading the general text gives is worked out in doubles for the
// magnitudes page coordinates take (1e-7 to below 1e6): the six digits are
// the magnitude times a power of ten, rounded, and the value read is those
// digits divided by it. For each exponent field of a float, the power of ten
// for a magnitude below the next power of ten and the one for a magnitude
// from it; both 0 where the quick way does not serve, which fails the digit
// range check. A row a float's bits pick is quicker than working the
// exponent out.
struct QuickScales {
    double next = 0.0;  // the power of ten above 2^binary
    double below = 0.0;
    double from = 0.0;
};

constexpr std::array<QuickScales, 256> kQuickScales = [] {
    std::array<QuickScales, 256> rows{};
    const auto power = [](int scale) {
        return scale >= 0 && scale < static_cast<int>(std::size(kExactPowersOfTen)) ? kExactPowersOfTen[scale] : 0.0;
    };
    for (int binary = -24; binary <= 19; ++binary) {
        const int exponent = decimalExponentBelow(binary);
        rows[static_cast<std::size_t>(binary + 127)] = {kPowersAbove[exponent + 8], power(5 - exponent),
                                                        power(4 - exponent)};
    }
    return rows;
}();

// The value read as a double, exact: 24 bits times 5^scale stay within a
// double's 53, and 999999.5 and up give 10^6, the text's next exponent, which
// is the same value. False where the quick way does not serve, and where
// rounding the double to a float could round twice (what lies below a float's
// last bit exactly a half).
constexpr std::uint64_t kBelowFloatBits = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t kHalfFloatBit = std::uint64_t{1} << 28;

inline bool quickGeneralRead(float value, float& read)
{
    const QuickScales& row = kQuickScales[(std::bit_cast<std::uint32_t>(value) >> 23) & 0xFFu];
    const double magnitude = std::fabs(static_cast<double>(value));
    const double power = magnitude >= row.next ? row.from : row.below;
    const double scaled = magnitude * power;
    const double text = nearestWhole(scaled) / power;
    read = std::copysign(static_cast<float>(text), value);
    return scaled >= 1e5 && scaled < 1e6 && (std::bit_cast<std::uint64_t>(text) & kBelowFloatBits) != kHalfFloatBit;
}

#if defined(__SSE2__)
// A point's two coordinates side by side in the two lanes of the processor's
// double vectors: the power of ten of each, its six digits as a whole number,
// and whether they are six digits.
struct PointLanes {
    __m128d value;
    __m128d power;
    __m128d whole;
    __m128d digits;
};

inline PointLanes pointLanes(Point point)
{
    const QuickScales& x = kQuickScales[(std::bit_cast<std::uint32_t>(point.x) >> 23) & 0xFFu];
    const QuickScales& y = kQuickScales[(std::bit_cast<std::uint32_t>(point.y) >> 23) & 0xFFu];
    PointLanes lanes;
    lanes.value = _mm_cvtps_pd(_mm_castsi128_ps(_mm_cvtsi64_si128(std::bit_cast<std::int64_t>(point))));
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), lanes.value);
    const __m128d from = _mm_cmpge_pd(magnitude, _mm_set_pd(y.next, x.next));
    lanes.power =
        _mm_or_pd(_mm_and_pd(from, _mm_set_pd(y.from, x.from)), _mm_andnot_pd(from, _mm_set_pd(y.below, x.below)));
    const __m128d scaled = _mm_mul_pd(magnitude, lanes.power);
    const __m128d wholeNumbers = _mm_set1_pd(kWholeNumbers);
    lanes.whole = _mm_sub_pd(_mm_add_pd(scaled, wholeNumbers), wholeNumbers);
    lanes.digits = _mm_and_pd(_mm_cmpge_pd(scaled, _mm_set1_pd(1e5)), _mm_cmplt_pd(scaled, _mm_set1_pd(1e6)));
    return lanes;
}

// Powers of ten up to 10^10 are floats exactly, as six-digit whole numbers
// are: one division of floats gives the float nearest the text's value at
// once, and cannot round twice. Two points, four coordinates, one division.
inline bool quickGeneralReadTwo(const Point* points, Point* read)
{
    static_assert(sizeof(Point) == 2 * sizeof(float), "points lie coordinate after coordinate");
    const PointLanes first = pointLanes(points[0]);
    const PointLanes second = pointLanes(points[1]);
    const __m128d exact = _mm_set1_pd(1e10);
    const __m128d usable = _mm_and_pd(_mm_and_pd(first.digits, _mm_cmple_pd(first.power, exact)),
                                      _mm_and_pd(second.digits, _mm_cmple_pd(second.power, exact)));
    if (_mm_movemask_pd(usable) != 3)
        return false;
    const __m128 whole = _mm_movelh_ps(_mm_cvtpd_ps(first.whole), _mm_cvtpd_ps(second.whole));
    const __m128 power = _mm_movelh_ps(_mm_cvtpd_ps(first.power), _mm_cvtpd_ps(second.power));
    const __m128 sign = _mm_and_ps(_mm_loadu_ps(&points[0].x), _mm_set1_ps(-0.0f));
    _mm_storeu_ps(&read[0].x, _mm_or_ps(_mm_div_ps(whole, power), sign));
    return true;
}
#endif

// quickGeneralRead of both coordinates side by side: half the divisions and
// one test for both.
inline bool quickGeneralRead(Point point, Point& read)
{
#if defined(__SSE2__)
    const PointLanes lanes = pointLanes(point);
    const __m128d text = _mm_div_pd(lanes.whole, lanes.power);
    // A 64-bit lane is equal where both its 32-bit halves are.
    const __m128i half = _mm_cmpeq_epi32(_mm_and_si128(_mm_castpd_si128(text), _mm_set1_epi64x(kBelowFloatBits)),
                                         _mm_set1_epi64x(kHalfFloatBit));
    const __m128i halfLanes = _mm_and_si128(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128 signed_ = _mm_cvtpd_ps(_mm_or_pd(text, _mm_and_pd(_mm_set1_pd(-0.0), lanes.value)));
    read = std::bit_cast<Point>(_mm_cvtsi128_si64(_mm_castps_si128(signed_)));
    return _mm_movemask_pd(_mm_andnot_pd(_mm_castsi128_pd(halfLanes), lanes.digits)) == 3;
#else
    const bool x = quickGeneralRead(point.x, read.x);
    return quickGeneralRead(point.y, read.y) && x;
#endif
}

// Elsewhere than the quick way covers (zeros, unusual magnitudes) the text
// itself is read.
bool readWrittenGeneralText(float value, float& read)
{
    char text[floatTextCapacity];
    const char* at = text;
    return qz::readStreamNumber(at, static_cast<const char*>(putGeneral(text, value)), read) ==
        qz::StreamNumber::Read;
}

inline bool readGeneral(float value, float& read)
{
    return quickGeneralRead(value, read) || readWrittenGeneralText(value, read);
}

} // namespace

bool readGeneralText(float value, float& read)
{
    return readGeneral(value, read);
}

bool readGeneralPoints(const Point* from, std::size_t count, Point* to)
{
    bool readable = true;
    const auto readOne = [&](std::size_t i) {
        const Point point = from[i];
        if (!quickGeneralRead(point, to[i])) {
            readable &= readGeneral(point.x, to[i].x);
            readable &= readGeneral(point.y, to[i].y);
        }
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= count; i += 2)
        if (!quickGeneralReadTwo(from + i, to + i)) {
            readOne(i);
            readOne(i + 1);
        }
#endif
    for (; i < count; ++i)
        readOne(i);
    return readable;
}

std::wstring formatNumber(float value)
{
    char text[floatTextCapacity];
    return std::wstring(text, putGeneral(text, value));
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

std::wstring formatInteger(long long value)
{
    char buffer[24];  // the 19 digits and sign of the lowest long long
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::wstring(buffer, result.ptr);
}

std::wistringstream numberInput(const std::wstring& text)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

namespace {

std::vector<std::unique_ptr<std::wistringstream>>& spareNumberInputs()
{
    thread_local std::vector<std::unique_ptr<std::wistringstream>> spare;
    return spare;
}

} // namespace

NumberInput::NumberInput(const std::wstring& text)
{
    auto& spare = spareNumberInputs();
    if (spare.empty()) {
        stream_ = std::make_unique<std::wistringstream>(numberInput(text));
        return;
    }
    stream_ = std::move(spare.back());
    spare.pop_back();
    stream_->str(text);
    stream_->clear();
    // What a fresh stream has; a reader may have changed these.
    stream_->flags(std::ios_base::skipws | std::ios_base::dec);
    stream_->width(0);
    stream_->precision(6);
    stream_->fill(stream_->widen(' '));
}

NumberInput::~NumberInput()
{
    constexpr std::size_t kKept = 4;
    auto& spare = spareNumberInputs();
    if (spare.size() < kKept && stream_->exceptions() == std::ios_base::goodbit &&
        stream_->getloc() == std::locale::classic()) {
        try {
            spare.push_back(std::move(stream_));
        } catch (...) {
        }
    }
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

// Quick readings cover text of printable ASCII and its blanks only: beyond
// it locales may differ on white space.
bool quickReadable(wchar_t c)
{
    return (c >= L' ' && c <= L'~') || (c >= L'\t' && c <= L'\r');
}

// The rest of a good string stream, where it reads from; none for any other
// stream.
std::optional<std::wstring_view> restOfStringStream(std::wistream& in, std::wistream::pos_type& at)
{
    // A string buffer exactly, told without a cast through the hierarchy.
    std::wstreambuf* const any = in.rdbuf();
    auto* buffer =
        any != nullptr && typeid(*any) == typeid(std::wstringbuf) ? static_cast<std::wstringbuf*>(any) : nullptr;
    // The quick readers skip blanks before a number, as the stream does with
    // its default flags.
    if (buffer == nullptr || !in.good() || (in.flags() & std::ios_base::skipws) == 0)
        return std::nullopt;
    at = in.tellg();
    const std::wstring_view text = buffer->view();
    if (at == std::wistream::pos_type(-1) || static_cast<std::size_t>(at) > text.size())
        return std::nullopt;
    return text.substr(static_cast<std::size_t>(at));
}

// False when the text holds what the quick reading cannot vouch for: beyond
// printable ASCII and its blanks, or a number beyond the float range.
bool readQuickPointPairs(std::wstring_view text, std::vector<Point>& points)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t c : text) {
        if (!quickReadable(c))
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

// The characters the floats take from the start of the text, when all of
// them read within the first ones that fit a small buffer; none otherwise.
std::optional<std::size_t> readQuickFloats(std::wstring_view text, std::span<float> values)
{
    char narrow[256];
    const std::size_t length = std::min(text.size(), sizeof narrow);
    for (std::size_t i = 0; i < length; ++i) {
        if (!quickReadable(text[i]))
            return std::nullopt;
        narrow[i] = static_cast<char>(text[i]);
    }
    const char* p = narrow;
    const char* end = narrow + length;
    float read[8];
    if (values.size() > std::size(read))
        return std::nullopt;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (qz::readStreamNumber(p, end, read[i]) != qz::StreamNumber::Read)
            return std::nullopt;
    // A number that runs to the end of a cut text may go on past it.
    if (p == end && length < text.size())
        return std::nullopt;
    std::copy(read, read + values.size(), values.begin());
    return static_cast<std::size_t>(p - narrow);
}

} // namespace

void appendPointPairs(std::wistream& in, std::vector<Point>& points)
{
    std::wistream::pos_type at;
    if (const std::optional<std::wstring_view> rest = restOfStringStream(in, at);
        rest && readQuickPointPairs(*rest, points)) {
        in.seekg(0, std::ios::end);
        in.setstate(std::ios::failbit | std::ios::eofbit);
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    while (in >> x >> y)
        points.push_back({x, y});
}

bool readFloats(std::wistream& in, std::span<float> values)
{
    std::wistream::pos_type at;
    if (const std::optional<std::wstring_view> rest = restOfStringStream(in, at)) {
        if (const std::optional<std::size_t> used = readQuickFloats(*rest, values)) {
            in.seekg(at + static_cast<std::streamoff>(*used));
            // The stream's last extraction met the end of the text.
            if (*used == rest->size())
                in.setstate(std::ios::eofbit);
            return true;
        }
    }
    for (float& value : values)
        if (!(in >> value))
            return false;
    return true;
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

} // namespace quillane
