#include "document/number_text.h"
#include "document/utf8_text.h"
#include "inkformats/stream_number.h"
#include "recording.h"

#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <limits>
#include <random>
#include <vector>

using namespace quillane;

TEST(NumberText, FormatsLikeADefaultStream)
{
    struct Case {
        float v;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {0.5f, L"0.5"},          {100, L"100"},         {1234.5678f, L"1234.57"}, {0.00001f, L"1e-05"},
        {1234567, L"1.23457e+06"}, {-3.25f, L"-3.25"},  {0, L"0"},                {123456, L"123456"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.v), c.text);
        std::wostringstream stream;
        stream.imbue(std::locale::classic());
        stream << c.v;
        EXPECT_EQ(formatNumber(c.v), stream.str());
    }
    quillane::testing::GlobalCommaLocale comma;
    EXPECT_EQ(formatNumber(1234.5f), L"1234.5");
}

TEST(NumberText, GeneralNotationOfADoubleLikePrintf)
{
    for (const double v : {5.0, 0.1 + 0.2, 1234567.5, 1e-7, -2.0 / 3.0, 123456.5, 1e300}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", v);
        const std::string text(expected);
        EXPECT_EQ(formatGeneral(v), std::wstring(text.begin(), text.end())) << text;
    }
}

// As "%.*f" formats in the "C" locale: rounded to the nearest, the largest
// double in full.
TEST(NumberText, FixedNotationLikePrintf)
{
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {120.5, 6, "120.500000"}, {2.5, 2, "2.50"}, {12.25, 2, "12.25"}, {-0.004, 2, "-0.00"},
        {1.115, 2, "1.11"}, {static_cast<float>(1.115), 2, "1.12"}, {7, 0, "7"},
        {std::numeric_limits<double>::max(), 17, nullptr},
    };
    quillane::testing::GlobalCommaLocale comma;
    for (const Case& c : cases) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.*f", c.decimals, c.v);
        if (c.text)
            EXPECT_STREQ(expected, c.text);
        const std::string e(expected);
        EXPECT_EQ(formatFixed(c.v, c.decimals), std::wstring(e.begin(), e.end())) << expected;
    }
    EXPECT_EQ(formatFixed(0.5), L"0.500000");
}

TEST(NumberText, IntegersAsToWstringWritesThem)
{
    quillane::testing::GlobalCommaLocale comma;
    for (const long long value : {0LL, 7LL, -1LL, 1234567LL, std::numeric_limits<long long>::max(),
                                  std::numeric_limits<long long>::min()})
        EXPECT_EQ(formatInteger(value), std::to_wstring(value));
}

TEST(NumberText, NumberInputIsClassic)
{
    quillane::testing::GlobalCommaLocale comma;
    std::wistringstream in = numberInput(L"1.5 1,234");
    float a = 0, b = 0;
    in >> a >> b;
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 1.0f);
}

TEST(NumberText, SaturatingTruncate)
{
    struct Case {
        double v;
        int expected;
    };
    const std::vector<Case> cases = {
        {1.9, 1}, {-1.9, -1}, {1e20, std::numeric_limits<int>::max()}, {-1e20, std::numeric_limits<int>::min()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saturatingTruncate(c.v), c.expected);
}

TEST(NumberText, QuickFloatPairsAgreeWithTheStream)
{
    const std::vector<std::string> lines = {
        "1 2", "  -3.5\t4e2 trailing", "+7 -.5", "1.25e-3 6E+2", "0.1 0.2", "123456789 3.4028235e38",
        "3.4028236e38 1", "1e-50 1", "1e 2", "1. .5", ". 1", "- 1", "+-1 2", "1", "", "x 1", "1,5 2",
        "0x10 1", "inf 1", "nan 2", "1e+ 2", "\xc2\xa0" "1 2", "1\xc2\xa0" "2", "12 34\r", "1.2.3 4",
    };
    for (const std::string& line : lines) {
        float qx = 0, qy = 0;
        const bool quick = readFloatPair(line, qx, qy);
        std::wistringstream in = numberInput(std::wstring(line.begin(), line.end()));
        float sx = 0, sy = 0;
        const bool stream = static_cast<bool>(in >> sx >> sy);
        // A quick reading is the stream's; where it declines, the stream decides.
        if (quick) {
            EXPECT_TRUE(stream) << line;
            EXPECT_EQ(std::memcmp(&qx, &sx, sizeof qx), 0) << line;
            EXPECT_EQ(std::memcmp(&qy, &sy, sizeof qy), 0) << line;
        }
    }
    float x = 0, y = 0;
    EXPECT_TRUE(readFloatPair("  -3.5\t4e2 trailing", x, y));
    EXPECT_EQ(x, -3.5f);
    EXPECT_EQ(y, 400.0f);
    EXPECT_FALSE(readFloatPair("AddStroke", x, y));
}

// Plain decimals as the writers make them are converted without from_chars;
// the float must still be the stream's, also where the double between lies
// exactly halfway between two floats (16777217, 33554434) and for values
// that round to the float range's ends.
TEST(NumberText, QuickDecimalsAreTheStreamsFloats)
{
    std::vector<std::string> numbers = {
        "16777217", "-16777217.000000", "33554434", "16777219", "0.000000", "-0.0", "2100.000000",
        "123456789012345", "1234567890123456", "0.1", "340282346638528859811704183484516925440",
        "0.00000000000000000000000000000000000001", "3.4028235", "999999999999999", "1.", ".25",
    };
    std::mt19937 random(99);
    std::uniform_real_distribution<float> spread(-3000.0f, 3000.0f);
    char text[64];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(text, sizeof text, "%f", static_cast<double>(spread(random)));
        numbers.push_back(text);
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 12),
                      static_cast<double>(random()) / (1u << (random() % 31)));
        numbers.push_back(text);
    }
    for (const std::string& number : numbers) {
        const std::string line = number + " 1";
        float qx = 0, qy = 0;
        ASSERT_TRUE(readFloatPair(line, qx, qy)) << line;
        std::wistringstream in = numberInput(std::wstring(line.begin(), line.end()));
        float sx = 0, sy = 0;
        ASSERT_TRUE(in >> sx >> sy) << line;
        EXPECT_EQ(std::memcmp(&qx, &sx, sizeof qx), 0) << line << ": " << qx << " against " << sx;
    }
}

// A stroke line's pairs, from where the stream is: what the stream's own
// loop reads, bit for bit, whether read quickly or by the stream, and the
// stream left failed as that loop leaves it.
TEST(NumberText, PointPairsAreWhatTheStreamLoopReads)
{
    const std::vector<std::wstring> texts = {
        L"1 2 3 4", L" 10.5\t-3e2  7 8 \r", L"1 2 3", L"1 2 x 3 4", L"1e 2 3 4", L"1.2.3 4 5 6", L"0x10 1",
        L"3.4028236e38 1 2 3", L"1e-50 1", L"1e-40 1", L"1 2\u00a03 4", L"", L"   ", L"inf 1", L"+1 -2 1.e1 .5",
        L"1,5 2", L"1 2 \u0661 3", L"1-2 3 4", L"+-1 2", L"1e+ 2", L"- 1", L"1 2\x1c3 4", L"12345678901234567890 1"};
    for (const std::wstring& text : texts) {
        std::wistringstream stream = numberInput(text);
        std::vector<Point> expected;
        float x = 0, y = 0;
        while (stream >> x >> y)
            expected.push_back({x, y});
        std::wistringstream in = numberInput(text);
        std::vector<Point> read{{-1.0f, -1.0f}};
        appendPointPairs(in, read);
        ASSERT_EQ(read.size(), expected.size() + 1) << narrowToUtf8(text);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(std::memcmp(&read[i + 1].x, &expected[i].x, sizeof x), 0) << narrowToUtf8(text);
            EXPECT_EQ(std::memcmp(&read[i + 1].y, &expected[i].y, sizeof y), 0) << narrowToUtf8(text);
        }
        EXPECT_TRUE(in.fail()) << narrowToUtf8(text);
    }

    // After a stroke's number, from there on; after a number that failed,
    // nothing.
    std::wistringstream numbered = numberInput(L"7 1 2 3.5 4");
    long long id = 0;
    numbered >> id;
    std::vector<Point> points;
    appendPointPairs(numbered, points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 3.5f);
    std::wistringstream failed = numberInput(L"x 1 2");
    failed >> id;
    points.clear();
    appendPointPairs(failed, points);
    EXPECT_TRUE(points.empty());
}

// A kept stream reads the next text as a fresh one would, whatever the
// reader before left on it; streams alive together are distinct.
TEST(NumberText, KeptNumberInputsAreAsFresh)
{
    const auto readBack = [](const std::wstring& text) {
        NumberInput input(text);
        std::wistringstream& in = input.stream();
        float x = 0;
        int n = 0;
        std::wstring word;
        in >> x >> n >> word;
        std::wostringstream out;
        out << x << L"|" << n << L"|" << word << L"|" << in.eof() << in.fail() << L"|" << in.precision() << in.width();
        return out.str();
    };
    const std::wstring fresh = readBack(L" 1.5 10 end");
    struct Leftover {
        const char* name;
        void (*leave)(std::wistringstream&);
    };
    const std::vector<Leftover> leftovers = {
        {"failed", [](std::wistringstream& in) { in.setstate(std::ios::failbit | std::ios::eofbit); }},
        {"no blanks skipped", [](std::wistringstream& in) { in >> std::noskipws; }},
        {"hexadecimal", [](std::wistringstream& in) { in >> std::hex; }},
        {"width and precision", [](std::wistringstream& in) { in.width(7), in.precision(2); }},
        {"decimal comma", [](std::wistringstream& in) { in.imbue(quillane::testing::commaLocale()); }},
        {"exceptions", [](std::wistringstream& in) { in.exceptions(std::ios::badbit); }},
    };
    for (const Leftover& leftover : leftovers) {
        {
            NumberInput used(L"2,5 0x1f rest");
            leftover.leave(used.stream());
        }
        EXPECT_EQ(readBack(L" 1.5 10 end"), fresh) << leftover.name;
    }

    NumberInput outer(L"1 2");
    NumberInput inner(L"3 4");
    EXPECT_NE(&outer.stream(), &inner.stream());
    int a = 0, b = 0;
    outer.stream() >> a;
    inner.stream() >> b;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

// Four floats read as `in >> a >> b >> c >> d` reads them: the same answer,
// values, state and position, so that what the line reads next is the same.
TEST(NumberText, FloatsAreWhatTheStreamReads)
{
    const std::wstring longBlank(300, L' ');
    const std::vector<std::wstring> texts = {
        L"1 2 3 4", L"1 2 3 4 ", L"1 2 3 4 word", L" 10.5\t-3e2  7 8 \r", L"1 2 3", L"1 2 x 3 4", L"1e 2 3 4",
        L"1.2.3 4 5 6", L"0x10 1 2 3", L"3.4028236e38 1 2 3", L"1e-50 1 2 3", L"1e-40 1 2 3", L"1 2\u00a03 4 5",
        L"", L"   ", L"inf 1 2 3", L"+1 -2 1.e1 .5", L"1,5 2 3 4", L"1 2 \u0661 3 4", L"1-2 3 4 5", L"1 2 3 4\u00e9",
        L"1 2 3 4e", L"1 2 3 4.", L"12345678901234567890 1 2 3", longBlank + L"1 2 3 4",
        std::wstring(250, L' ') + L"1 2 3 45678", std::wstring(249, L' ') + L"1 2 3 4 5"};
    const auto check = [](const std::wstring& text, bool skipBlanks) {
        std::wistringstream expected = numberInput(text);
        std::wistringstream in = numberInput(text);
        if (!skipBlanks) {
            expected >> std::noskipws;
            in >> std::noskipws;
        }
        float wanted[4] = {};
        const bool readAll = static_cast<bool>(expected >> wanted[0] >> wanted[1] >> wanted[2] >> wanted[3]);
        float read[4] = {};
        const std::string name = narrowToUtf8(text);
        ASSERT_EQ(readFloats(in, read), readAll) << name;
        EXPECT_EQ(in.rdstate(), expected.rdstate()) << name;
        if (readAll)
            EXPECT_EQ(std::memcmp(read, wanted, sizeof read), 0) << name;
        in.clear();
        expected.clear();
        EXPECT_EQ(in.tellg(), expected.tellg()) << name;
        std::wstring next, nextExpected;
        in >> next;
        expected >> nextExpected;
        EXPECT_EQ(next, nextExpected) << name;
    };
    for (const std::wstring& text : texts) {
        check(text, true);
        check(text, false);
    }

    // From where an earlier read stopped.
    std::wistringstream line = numberInput(L"black 60 105 12 10");
    std::wstring word;
    line >> word;
    float box[4] = {};
    ASSERT_TRUE(readFloats(line, box));
    EXPECT_EQ(box[0], 60.0f);
    EXPECT_EQ(box[3], 10.0f);
    EXPECT_TRUE(line.eof());
}

// The writers' numbers are made without a stream; they must be the bytes a
// classic stream writes for the float, in the default and in fixed notation,
// beyond the writers' own fixtures: ties, the notation's switch points, the
// limits of the quick path, values beyond it, and a large random sample.
TEST(NumberText, PutNumberWritesWhatAStreamWrites)
{
    const auto streamText = [](float value, bool fixed) {
        std::wostringstream stream;
        stream.imbue(std::locale::classic());
        if (fixed)
            stream << std::fixed;
        stream << value;
        const std::wstring wide = stream.str();
        return std::string(wide.begin(), wide.end());
    };
    const auto check = [&](float value) {
        char text[floatTextCapacity];
        for (const FloatNotation notation : {FloatNotation::General, FloatNotation::Fixed}) {
            const bool fixed = notation == FloatNotation::Fixed;
            const std::string expected = streamText(value, fixed);
            const std::string put(text, putNumber(text, value, notation));
            if (put != expected) {
                ADD_FAILURE() << std::hexfloat << value << (fixed ? " fixed: " : " general: ") << put
                              << " instead of " << expected;
                return false;
            }
        }
        return true;
    };

    using Limits = std::numeric_limits<float>;
    const std::vector<float> tricky = {
        0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1.5f, 2.5f, 20.9f, -3.25f, 100.0f, 1234.5678f,
        // Ties at the sixth decimal (odd multiples of 1/128) and sixth digit.
        1.0f / 128, 3.0f / 128, 1001.0f / 128, -5.0f / 128, 1234565.0f, 1234575.0f, 123456.5f, 123457.5f,
        0.0000005f, 0.0000015f, 0.0000025f, -0.0000004f, 4.9999e-7f,
        // Where "%g" switches notation and where rounding carries a digit.
        0.0001f, 0.00009999995f, 0.00001f, 999999.0f, 999999.4f, 999999.5f, 1000000.0f, 9999995.0f, 99999.95f,
        9.9999995f, 0.99999994f,
        // Around the quick path's limits and beyond it.
        1e-12f, 1e-13f, 1e-20f, 1e-30f, 16777215.0f, 16777216.0f, 3e9f, 1.7e13f, 1.8e13f, 1e18f, 1e19f, 1e30f,
        9.223372e18f, Limits::min(), -Limits::min(), Limits::denorm_min(), -Limits::denorm_min(),
        Limits::min() - Limits::denorm_min(), Limits::max(), -Limits::max(), Limits::lowest(),
        // Writers refuse these, but the text is still the stream's.
        Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(), -Limits::quiet_NaN()};
    for (const float value : tricky)
        check(value);

    std::mt19937 random(20261217);
    std::uniform_real_distribution<float> page(-10000.0f, 10000.0f);
    int failures = 0;
    for (int i = 0; i < 50000 && failures < 10; ++i) {
        // Any bit pattern, page coordinates, and coordinates of a tenth as
        // pens and files give them.
        const float any = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        const float coordinate = page(random);
        failures += !check(any) + !check(coordinate) + !check(std::round(coordinate * 10.0f) / 10.0f);
    }
}

// The value of the general text, worked out without it, alone and as a
// point's coordinate: what reading the text gives, bit for bit, and false
// exactly where the text would not read as a float.
TEST(NumberText, GeneralTextValueIsWhatTheTextReads)
{
    const auto check = [](float value) {
        char text[floatTextCapacity];
        const char* end = putNumber(text, value, FloatNotation::General);
        const char* at = text;
        float expected = 0.0f;
        const bool reads = qz::readStreamNumber(at, static_cast<const char*>(end), expected) == qz::StreamNumber::Read;
        float read = 0.0f;
        const bool got = readGeneralText(value, read);
        const std::string written(static_cast<const char*>(text), end);
        if (got != reads || (reads && std::bit_cast<std::uint32_t>(read) != std::bit_cast<std::uint32_t>(expected))) {
            ADD_FAILURE() << std::hexfloat << value << " (" << written << "): " << got << " " << read
                          << " instead of " << reads << " " << expected;
            return false;
        }
        // Points read two at a time, their four coordinates side by side: the
        // value as each of them, beside coordinates that read.
        for (const bool outer : {true, false}) {
            const Point pair[] = {outer ? Point{value, 0.25f} : Point{0.25f, value},
                                  outer ? Point{1.0f / 3, value} : Point{value, 1.0f / 3}};
            Point pairRead[2];
            const bool pairGot = readGeneralPoints(pair, 2, pairRead);
            const float first = outer ? pairRead[0].x : pairRead[0].y;
            const float second = outer ? pairRead[1].y : pairRead[1].x;
            const auto same = [&](float got) {
                return std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(expected);
            };
            if (pairGot != reads || (reads && (!same(first) || !same(second)))) {
                ADD_FAILURE() << std::hexfloat << value << " (" << written << ") in a point: " << pairGot << " "
                              << first << " " << second << " instead of " << reads << " " << expected;
                return false;
            }
        }
        if (reads) {
            // The value read writes the very text again.
            char again[floatTextCapacity];
            const char* againEnd = putNumber(again, read, FloatNotation::General);
            EXPECT_EQ(std::string(static_cast<const char*>(again), againEnd), written) << std::hexfloat << value;
            std::wistringstream in = numberInput(std::wstring(written.begin(), written.end()));
            float streamed = 0.0f;
            EXPECT_TRUE(in >> streamed) << written;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(streamed), std::bit_cast<std::uint32_t>(read)) << written;
        }
        return true;
    };
    using Limits = std::numeric_limits<float>;
    const std::vector<float> tricky = {
        0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1234.5678f, 1.0f / 3, 2.0f / 3, 1e-5f, 1e-4f, 0.00012345678f, 999999.5f,
        1000000.0f, 1234567.0f, 16777217.0f, 3e9f, 1e10f, 1e-10f, 1e-17f, 1e-18f, 1e-20f, 1e22f, 1e27f, 1e28f,
        1e30f, 1e-30f, 3.4e38f, Limits::min(), -Limits::min(), 1.1755e-38f, Limits::denorm_min(), 1e-45f,
        Limits::max(), Limits::lowest(), Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()};
    for (const float value : tricky)
        check(value);

    std::mt19937 random(20261217);
    std::uniform_real_distribution<float> page(-10000.0f, 10000.0f);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        const float any = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        const float coordinate = page(random);
        failures += !check(any) + !check(coordinate) + !check(std::round(coordinate * 100.0f) / 100.0f);
    }
    // Every float of a stretch of page coordinates.
    for (float value = 1000.0f; value < 1000.5f && failures < 10; value = std::nextafter(value, 2000.0f))
        failures += !check(value);
    // The floats on either side of each power of ten and of each rounding up
    // to one (x99999.5), where the decimal exponent changes.
    for (int exponent = -9; exponent <= 8; ++exponent) {
        for (const double edge : {std::pow(10.0, exponent), 0.9999995 * std::pow(10.0, exponent)}) {
            float value = std::nextafter(static_cast<float>(edge), 0.0f);
            for (int step = 0; step < 8; ++step, value = std::nextafter(value, 1e30f)) {
                failures += !check(value);
                failures += !check(-value);
            }
        }
    }
}

// A stroke's points read back as each coordinate does, and the whole fails
// when one coordinate does.
TEST(NumberText, PointsReadBackAsTheirCoordinates)
{
    const std::vector<float> values = {0.0f, 1234.5678f, 1.0f / 3, 999999.5f, 1e-30f, 3.4e38f, -123.456789f, 7e-5f};
    std::vector<Point> points;
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        points.push_back({values[i], -values[i + 1]});
    std::vector<Point> read(points.size());
    EXPECT_TRUE(readGeneralPoints(points.data(), points.size(), read.data()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point expected;
        ASSERT_TRUE(readGeneralText(points[i].x, expected.x) && readGeneralText(points[i].y, expected.y));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read[i]), std::bit_cast<std::uint64_t>(expected)) << i;
    }
    for (const float unreadable : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        points[3].y = unreadable;
        EXPECT_FALSE(readGeneralPoints(points.data(), points.size(), read.data())) << unreadable;
    }
}
