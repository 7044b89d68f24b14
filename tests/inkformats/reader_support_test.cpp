// The one conversion every reader makes from a file's floating values to
// integers: a plain cast of NaN or of a value beyond the integer's range is
// undefined, and the sanitizers of every build do not catch it.
#include "inkformats/reader_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ReaderSupport, TruncateToCutsTowardZeroAndClampsWhatDoesNotFit)
{
    const struct {
        double value;
        int asInt;
        std::int16_t asShort;
        std::uint16_t asUnsigned;
    } cases[] = {
        {0.0, 0, 0, 0},
        {-0.5, 0, 0, 0},
        {1.9, 1, 1, 1},
        {-1.9, -1, -1, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
        {kInf, INT32_MAX, INT16_MAX, UINT16_MAX},
        {-kInf, INT32_MIN, INT16_MIN, 0},
        {1e300, INT32_MAX, INT16_MAX, UINT16_MAX},
        {-1e300, INT32_MIN, INT16_MIN, 0},
        {2147483648.0, INT32_MAX, INT16_MAX, UINT16_MAX},
        {-2147483648.0, INT32_MIN, INT16_MIN, 0},
        {-2147483649.0, INT32_MIN, INT16_MIN, 0},
        {32767.9, 32767, INT16_MAX, 32767},
        {32768.0, 32768, INT16_MAX, 32768},
        {-32768.5, -32768, INT16_MIN, 0},
        {65535.5, 65535, INT16_MAX, UINT16_MAX},
        {65536.0, 65536, INT16_MAX, UINT16_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(qz::truncateTo<int>(c.value), c.asInt);
        EXPECT_EQ(qz::truncateTo<std::int16_t>(c.value), c.asShort);
        EXPECT_EQ(qz::truncateTo<std::uint16_t>(c.value), c.asUnsigned);
    }
}

} // namespace
