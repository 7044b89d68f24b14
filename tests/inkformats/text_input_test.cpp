// The reading of two numbers at the start of a line without a stream must
// agree with the classic-locale stream it stands in for, in success and in
// every bit of the values.
#include "inkformats/text_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

void expectSameAsStream(const std::string& line)
{
    double streamX = -7, streamY = -7;
    std::istringstream stream = qz::classicLineStream(line);
    const bool streamOk = static_cast<bool>(stream >> streamX >> streamY);
    double x = -7, y = -7;
    const bool ok = qz::readNumberPair(line, x, y);
    // Fatal for this helper only: it returns to the caller's loop, which goes on with the next
    // line. Values are compared on success alone, since a failed read need not leave the same ones
    // behind.
    ASSERT_EQ(ok, streamOk) << testing::PrintToString(line);
    if (ok) {
        // memcmp tells -0 from 0, which == treats as equal.
        EXPECT_EQ(std::memcmp(&x, &streamX, sizeof x), 0) << testing::PrintToString(line) << " x " << x;
        EXPECT_EQ(std::memcmp(&y, &streamY, sizeof y), 0) << testing::PrintToString(line) << " y " << y;
    }
}

TEST(ReadNumberPair, AgreesWithTheStreamOnEdgeCases)
{
    // Some literals are split after a hex escape because the digit that follows would otherwise be
    // read as part of the escape.
    const char* lines[] = {
        "1 2", "  -3.5e2\t+4", "+5 -0", "-0 -0.0", "00012 0003.500", "12", "", " \t ", "1 2 3", "1\v\f2\r",
        "1e 2", "1e+ 2", "1ex 2", "1e5e5 3", "1e5.5 3", "1.2.3 4", ".5 .5", ". 5", "- 5", "+-5 1", "5. 1.",
        "0x10 2", "inf 1", "nan 1", "INF 1", "1e400 2", "-1e400 2", "2 1e400", "1e-400 2", "4.9e-324 1",
        "2.4e-324 1", "1e-310 5", "1,5 2", "1;2", "\xE2\x88\x92" "1 2", "\xEF\xBB\xBF" "1 2", "1e5x 3",
        "123456789012345678901234567890 1", "0.1000000000000000055511151231257827021181583404541015625 1",
        "9007199254740993 1", "1E3 1e-3", "e5 1", "+.5e-1 -.5E+1",
    };
    for (const char* line : lines)
        expectSameAsStream(line);
}

TEST(ReadNumberPair, AgreesWithTheStreamOnRandomLines)
{
    // Digits make up 31 of the 42 characters, so that many lines come close to real numbers.
    const std::string alphabet = "0123456789012345678901234567890+-..eE  \tx,";
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(4711);
    for (int i = 0; i < 20000; ++i) {
        std::string line(random() % 14, ' ');
        for (char& c : line)
            c = alphabet[random() % alphabet.size()];
        expectSameAsStream(line);
    }
}

} // namespace
