// Texts across the boundary: what readText accepts and the two-call output
// protocol every text- and range-answering slot of the kinds goes through.
#include "engine/core/error.h"
#include "engine/core/text.h"
#include "tests/engine/internal/engine_failure.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qzengine;
using qztest::failure;

namespace {

TEST(ReadText, AcceptsCountedAndZeroTerminatedUtf8Only)
{
    // The count of 5 takes in "caf" and the two bytes of the accented letter and stops there, so
    // the rest of the string must not show up in the result.
    const std::string counted = "caf\xC3\xA9 and more";
    const qzText prefix{counted.data(), 5};
    EXPECT_EQ(readText(&prefix), "caf\xC3\xA9");
    const qzText terminated{"h\xE2\x82\xAC", QZ_TEXT_ZERO_TERMINATED};
    EXPECT_EQ(readText(&terminated), "h\xE2\x82\xAC");
    const qzText none{nullptr, 0};
    EXPECT_EQ(readText(&none), "");

    // One string of 100 bytes serves both sides of the limit: refused at 99, whether counted or
    // terminated, and accepted at 100 further down.
    const std::string longText(100, 'a');
    const struct {
        const char* what;
        qzText text;
        size_t limit;
    } refused[] = {
        {"bytes missing", {nullptr, 3}, 64},
        {"lone continuation byte", {"a\x80", 2}, 64},
        {"cut sequence", {"\xE2\x82", 2}, 64},
        {"overlong form", {"\xC0\xAF", 2}, 64},
        {"surrogate", {"\xED\xA0\x80", 3}, 64},
        {"longer than the limit", {longText.data(), 100}, 99},
        {"unterminated past the limit", {longText.c_str(), QZ_TEXT_ZERO_TERMINATED}, 99},
    };
    for (const auto& c : refused)
        EXPECT_EQ(failure([&] { readText(&c.text, Charset::Encoding::Utf8, c.limit); }), QZ_E_INVALID_ARGUMENT)
            << c.what;
    EXPECT_EQ(failure([] { readText(nullptr); }), QZ_E_INVALID_ARGUMENT);
    // The limit is inclusive and leaves out the terminating zero: 100 bytes followed by a zero
    // pass with a limit of 100.
    const qzText atTheLimit{longText.c_str(), QZ_TEXT_ZERO_TERMINATED};
    EXPECT_EQ(readText(&atTheLimit, Charset::Encoding::Utf8, 100), longText);
}

TEST(ReadText, Utf32WithOrWithoutItsByteOrderMark)
{
    const char32_t marked[] = {0xFEFF, 'a', 0x20AC, 0x1F600, 0};
    // The length is in bytes, not in units: 16 covers the mark and three characters at 4 bytes
    // each and leaves the final zero out. The mark is dropped from the answer, so this text and
    // the one starting at marked + 1 read the same.
    const qzText withMark{reinterpret_cast<const char*>(marked), 16};
    EXPECT_EQ(readText(&withMark, Charset::Encoding::Utf32), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
    const qzText terminated{reinterpret_cast<const char*>(marked + 1), QZ_TEXT_ZERO_TERMINATED};
    EXPECT_EQ(readText(&terminated, Charset::Encoding::Utf32), "a\xE2\x82\xAC\xF0\x9F\x98\x80");

    // 8 bytes give 'a' and a lone surrogate, 0x110000 is one past the last code point, and 6 bytes
    // end in the middle of the second unit.
    const char32_t surrogate[] = {'a', 0xD800};
    const char32_t tooHigh[] = {0x110000};
    for (const qzText bad : {qzText{reinterpret_cast<const char*>(surrogate), 8},
                             qzText{reinterpret_cast<const char*>(tooHigh), 4},
                             qzText{reinterpret_cast<const char*>(marked), 6}})
        EXPECT_EQ(failure([&] { readText(&bad, Charset::Encoding::Utf32); }), QZ_E_INVALID_ARGUMENT);
}

TEST(AnswerText, MeasureThenFillNeverPastTheCapacity)
{
    const std::string label = "x\xC3\xA9y";
    // A null buffer with capacity 0 is a question and no failure: only the length comes back, 4
    // for x, the two bytes of the accented letter, and y.
    qzTextBuffer measure{nullptr, 0};
    answerText(&measure, label);
    EXPECT_EQ(measure.length, 4u);

    char bytes[8];
    // The filler makes a stray write visible, both in the refused call and behind the end of the
    // one that fits.
    std::memset(bytes, '#', sizeof bytes);
    // The length field goes in as the capacity and comes out as the need, 3 and then 4 here, so it
    // has to be set again before the buffer is reused.
    qzTextBuffer small{bytes, 3};
    EXPECT_EQ(failure([&] { answerText(&small, label); }), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(small.length, 4u) << "tells what is needed";
    EXPECT_EQ(std::string(bytes, 8), "########") << "writes nothing";

    qzTextBuffer exact{bytes, 4};
    answerText(&exact, label);
    EXPECT_EQ(exact.length, 4u);
    EXPECT_EQ(std::string(bytes, 8), label + "####") << "no terminating zero";

    EXPECT_EQ(failure([&] { answerText(nullptr, label); }), QZ_E_INVALID_USER_BUFFER);
}

TEST(AnswerText, Utf32BeginsWithItsByteOrderMark)
{
    qzTextBuffer measure{nullptr, 0};
    answerText(&measure, "a\xE2\x82\xAC", Charset::Encoding::Utf32);
    // Three units of 4 bytes: the mark, which the measured length includes, then the two
    // characters.
    EXPECT_EQ(measure.length, 12u);
    char32_t units[3];
    qzTextBuffer buffer{reinterpret_cast<char*>(units), sizeof units};
    answerText(&buffer, "a\xE2\x82\xAC", Charset::Encoding::Utf32);
    EXPECT_EQ(units[0], 0xFEFFu);
    EXPECT_EQ(units[1], U'a');
    EXPECT_EQ(units[2], 0x20ACu);
}

TEST(AnswerRanges, SameProtocolCountedInRecords)
{
    const qzInputRange ranges[] = {{0, 0, 0, 0, 4, -1}, {0, 5, 0, 1, 2, 3}};
    qzInputRangeBuffer measure{nullptr, 0};
    answerRanges(&measure, ranges);
    EXPECT_EQ(measure.count, 2u);
    // Zeroed so that the 0 read after the refused call shows that nothing of the first record,
    // which holds a 4, was copied, although one record would have fitted.
    qzInputRange out[2] = {};
    qzInputRangeBuffer small{out, 1};
    EXPECT_EQ(failure([&] { answerRanges(&small, ranges); }), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(small.count, 2u);
    EXPECT_EQ(out[0].lastStroke, 0);
    qzInputRangeBuffer fits{out, 2};
    answerRanges(&fits, ranges);
    EXPECT_EQ(out[1].lastPoint, 3);
    EXPECT_EQ(failure([&] { answerRanges(nullptr, ranges); }), QZ_E_INVALID_USER_BUFFER);
}

} // namespace
