// Inputs on which a fuzz target once failed, replayed through the same
// target (the sanitizer build catches the fault should it come back). They
// also join the seed corpora.
#include "fuzz/fuzz_targets.h"
#include "fuzz_seeds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <size_t N>
std::string bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

struct Regression {
    const char* target;
    const char* what;
    std::string input;
};

const Regression kRegressions[] = {
    {"ink_script", "a set-strokes range after one ending at stroke 2147483647 (signed overflow in the merge test)",
     bytes("\x00\x00\x00\x00\x00\x00" "ENUM,,,,2147483647,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"
           "\xD4\xD3,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,2,3,41 START_FIELD \"\xE5\xE5\"f\xE5,,,,"
           "\xD4\xD3\xD3\xD4,,,,,[,,\xE5" "0 1 1 1 2 : 20:1-2:0  3 j\x00\x00\x00" "1 1STROKESD"
           "\x8C\x8C\x8C\x8C\x8C\x8C\x8C\x8CNES 0:10-\x00\x00\x00\x00\x00" "2\\1-\x0D\x0A,\"")},
    {"ink_script", "the same, reduced", bytes("SET_STROKES 2147483647,0")},
};

TEST(FuzzRegressions, ReplayThroughTheirTargets)
{
    for (const Regression& r : kRegressions) {
        const qzfuzz::Target* target = qzfuzz::findTarget(r.target);
        ASSERT_NE(target, nullptr) << r.target;
        SCOPED_TRACE(r.what);
        EXPECT_EQ(target->entry(reinterpret_cast<const uint8_t*>(r.input.data()), r.input.size()), 0);
        qztest::fuzzSeed(r.target, r.input);
    }
}

} // namespace
