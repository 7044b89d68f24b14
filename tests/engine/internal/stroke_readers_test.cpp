// The readers every kind shares: points through their strides, the measures
// of a stroke, the word break, and the numbers and ranges of scripted answers.
#include "engine/core/answer_reading.h"
#include "engine/core/error.h"
#include "engine/core/stroke_geometry.h"
#include "engine/core/stroke_points.h"
#include "tests/engine/internal/engine_failure.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace qzengine;
using qztest::failure;

namespace {

// Calls the shared readers and measures directly, with no engine or registry. Inputs that must be
// refused go through failure(), which turns the thrown error into its code, or into nothing on
// success. Many of the cases sit close to a limit on both sides, so a changed threshold or
// comparison shows up as a failed row. Strokes are flat lists of x, y pairs throughout, the form
// that readStridedPoints returns and StrokeGeometry takes.
TEST(StridedPoints, ReadsEachCoordinateThroughItsOwnStride)
{
    // x interleaved with y, and y again in a record of three floats.
    const float xy[] = {1, 2, 3, 4, 5, 6};
    // Strides count bytes: 8 steps over two floats and picks x as 1, 3, 5, while 12 steps over
    // three and picks y as 20, 40, 60. The -1 fillers would appear in the result if a stride were
    // misread.
    const float records[] = {20, -1, -1, 40, -1, -1, 60, -1, -1};
    EXPECT_EQ(readStridedPoints(xy, 8, records, 12, 3), (std::vector<float>{1, 20, 3, 40, 5, 60}));
}

TEST(StridedPoints, RefusesBadArraysBeforeReadingThem)
{
    // Read as pairs these are (1, 2), (3, NaN) and (5, infinity), so the count decides what a row
    // meets: 1 is good, 2 reaches the NaN and 3 the infinity.
    const float xy[] = {1, 2, 3, std::numeric_limits<float>::quiet_NaN(), 5, INFINITY};
    const struct {
        const char* what;
        const float* x;
        int32_t xStride;
        const float* y;
        int32_t yStride;
        int32_t count;
        qzErrorCode error;
    } cases[] = {
        {"no x", nullptr, 8, xy + 1, 8, 1, QZ_E_INVALID_ARGUMENT},
        {"no y", xy, 8, nullptr, 8, 1, QZ_E_INVALID_ARGUMENT},
        {"no point", xy, 8, xy + 1, 8, 0, QZ_E_INVALID_ARGUMENT},
        {"a negative count", xy, 8, xy + 1, 8, -5, QZ_E_INVALID_ARGUMENT},
        {"a stride inside a float", xy, 3, xy + 1, 8, 1, QZ_E_INVALID_ARGUMENT},
        {"a stride beyond a mebibyte", xy, 8, xy + 1, (1 << 20) + 1, 1, QZ_E_INVALID_ARGUMENT},
        {"a coordinate that is no number", xy, 8, xy + 1, 8, 2, QZ_E_INVALID_ARGUMENT},
        {"an infinite coordinate", xy, 8, xy + 1, 8, 3, QZ_E_INVALID_ARGUMENT},
        // Refused before anything is read: the array holds three points.
        {"more points than a stroke holds", xy, 8, xy + 1, 8, 1000001, QZ_E_INPUT_LIMIT_EXCEEDED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure([&] { readStridedPoints(c.x, c.xStride, c.y, c.yStride, c.count); }), c.error) << c.what;
    // The same array passes with a count of 1, so bad coordinates beyond the count do not matter.
    EXPECT_EQ(readStridedPoints(xy, 8, xy + 1, 8, 1), (std::vector<float>{1, 2}));
}

TEST(StrokeGeometry, TellsStraightClosedAndZigZagStrokes)
{
    std::vector<float> circle;
    // Thirteen points 30 degrees apart; the last one falls back on the first, which closes the
    // circle.
    for (int i = 0; i <= 12; ++i)
        circle.insert(circle.end(), {static_cast<float>(10 * std::cos(i * M_PI / 6)),
                                     static_cast<float>(10 * std::sin(i * M_PI / 6))});
    // Both scribbles reverse in x four times. In the first each step spans the full width of 10;
    // in the second the steps back are 0.5 in a width of 100, so they do not count and the stroke
    // passes as straight.
    const struct {
        const char* what;
        std::vector<float> xy;
        bool straight, closed, zigZag;
    } cases[] = {
        {"no point", {}, false, false, false},
        {"one point", {3, 4}, false, false, false},
        {"eight points on one spot: no box to close", std::vector<float>(16, 2.0f), true, false, false},
        {"a line", {0, 0, 5, 1, 10, 2}, true, false, false},
        {"a corner", {0, 0, 10, 0, 10, 10}, false, false, false},
        {"a circle", circle, false, true, false},
        {"a scribble", {0, 0, 10, 1, 0, 2, 10, 3, 0, 4, 10, 5}, false, false, true},
        {"a scribble with steps too short to count", {0, 0, 100, 0, 99.5f, 1, 100, 2, 99.5f, 3, 100, 4}, true, false,
         false},
    };
    for (const auto& c : cases) {
        const StrokeGeometry geometry(c.xy);
        EXPECT_EQ(geometry.straight(), c.straight) << c.what;
        EXPECT_EQ(geometry.closed(), c.closed) << c.what;
        EXPECT_EQ(geometry.zigZag(), c.zigZag) << c.what;
    }

    // The sides are 5 and 4, so the length is 9, while the chord from (0, 0) to (3, 0) is 3. The
    // extent of 4 is the larger side of the 3 by 4 box, not its diagonal of 5.
    const StrokeGeometry line(std::vector<float>{0, 0, 3, 4, 3, 0});
    EXPECT_DOUBLE_EQ(line.length(), 9.0);
    EXPECT_DOUBLE_EQ(line.chord(), 3.0);
    EXPECT_DOUBLE_EQ(line.extent(), 4.0);
    EXPECT_EQ(line.box().maxY, 4.0);

    // Measured in double: a box wider than a float holds.
    const StrokeBox wide = strokeBox(std::vector<float>{-FLT_MAX, 0, FLT_MAX, 1});
    // In float arithmetic this width would overflow to infinity.
    EXPECT_TRUE(std::isfinite(wide.width()));
    EXPECT_DOUBLE_EQ(wide.width(), 2.0 * FLT_MAX);
}

TEST(StrokeWords, BreakAtAGapOrANewLine)
{
    const auto box = [](double minX, double maxX) { return StrokeBox{minX, 0, maxX, 10}; };
    // Heights 10: a gap of more than 6 starts a word.
    const std::vector<StrokeBox> boxes = {box(0, 5),   box(8, 12),  box(18.5, 20), box(24, 30),
                                          box(2, 6),   box(5, 7)};
    using Words = std::vector<std::pair<size_t, size_t>>;
    // Each pair holds the first and last stroke of a word, both included. The gaps are 3 (same
    // word), 6.5 (new word) and 4 (same word); then the jump back from 30 to 2 starts a new line,
    // and the last box overlaps the one before.
    EXPECT_EQ(strokeWords(boxes), (Words{{0, 1}, {2, 3}, {4, 5}}));
    EXPECT_EQ(strokeWords({}), Words{});
    // Flat strokes still keep a gap of 0.6.
    EXPECT_EQ(strokeWords(std::vector<StrokeBox>{{0, 0, 1, 0}, {1.5, 0, 2, 0}, {2.7, 0, 3, 0}}), (Words{{0, 1}, {2, 2}}));
}

TEST(AnswerReading, NumbersAreWhatAFloatOrAnIntegerHolds)
{
    using json = nlohmann::json;
    // The largest float as written with nine digits rounds to it.
    EXPECT_EQ(answerFloat(json::parse("3.4028235e38")), FLT_MAX);
    EXPECT_EQ(answerFloat(json::parse("-3.4028235e38")), -FLT_MAX);
    EXPECT_EQ(answerFloat(json(0.5)), 0.5f);
    // 3.5e38 and 1e308 fit a double but not a float, so the range must be checked before
    // narrowing, or infinity would come out.
    for (const char* refused : {"3.5e38", "-1e39", "1e308", "\"1\"", "null", "[1]"})
        EXPECT_EQ(failure([&] { answerFloat(json::parse(refused)); }), QZ_E_INVALID_CONFIGURATION) << refused;

    EXPECT_EQ(answerInteger(json::parse("-2147483648")), INT32_MIN);
    EXPECT_EQ(answerInteger(json::parse("2147483647")), INT32_MAX);
    // The third number fills 64 unsigned bits; converted to signed it would become -1 and seem to
    // be in range. The text 1.0 is refused although its value is whole, because JSON reads it as a
    // floating-point number.
    for (const char* refused : {"2147483648", "-2147483649", "18446744073709551615", "1.0", "true"})
        EXPECT_EQ(failure([&] { answerInteger(json::parse(refused)); }), QZ_E_INVALID_CONFIGURATION) << refused;
    // Bounds hold for numbers read as signed and as unsigned alike.
    EXPECT_EQ(failure([&] { answerInteger(json(-1), 0); }), QZ_E_INVALID_CONFIGURATION);
    EXPECT_EQ(failure([&] { answerInteger(json::parse("3"), 5); }), QZ_E_INVALID_CONFIGURATION);
    EXPECT_EQ(failure([&] { answerInteger(json::parse("9"), 0, 8); }), QZ_E_INVALID_CONFIGURATION);
    // The value equals its lower bound and passes, so the minimum itself is allowed.
    EXPECT_EQ(answerInteger(json::parse("5"), 5, 8), 5);

    EXPECT_EQ(failure([&] { answerMembers(json::parse(R"({"a": 1, "b": 2})"), {"a"}); }),
              QZ_E_INVALID_CONFIGURATION);
    EXPECT_EQ(failure([&] { answerMembers(json::parse("[]"), {"a"}); }), QZ_E_INVALID_CONFIGURATION);
    // The list names what may appear, not what must: the absent "b" is fine, while a member
    // outside the list was refused above.
    EXPECT_EQ(failure([&] { answerMembers(json::parse(R"({"a": 1})"), {"a", "b"}); }), std::nullopt);
}

TEST(AnswerReading, TheLastPointOfARangeIsMadeItsStrokes)
{
    const int32_t pointCounts[] = {5, 0, 1};
    const std::vector<qzInkRangeF> ranges = {
        {0, 1, -1}, {1, 0, -1}, {2, 0, -1}, {3, 0, -1}, {-1, 0, -1}, {0, 2, 3.5f}, {0, -1, 2}};
    const std::vector<qzInkRangeF> resolved = resolvedInkRanges(ranges, pointCounts);
    // A last point of -1 becomes the stroke's point count less one, so 5 points give 4 and 1 point
    // gives 0. The empty stroke gives 0 and not -1, as do strokes 3 and -1, which have no count.
    // The given 3.5 and 2 stay as they are, and so does a first point of -1.
    const float lastPoints[] = {4, 0, 0, 0, 0, 3.5f, 2};
    ASSERT_EQ(resolved.size(), ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_EQ(resolved[i].stroke, ranges[i].stroke) << i;
        EXPECT_EQ(resolved[i].firstPoint, ranges[i].firstPoint) << i;
        EXPECT_EQ(resolved[i].lastPoint, lastPoints[i]) << i;
    }
}

} // namespace
