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

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int k = 0; k < times; ++k)
        out += piece;
    return out;
}

// A little-endian container of one item without strokes, with this label.
std::string containerWithLabel(const std::string& label)
{
    const auto u32 = [](size_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    const std::string item = bytes("\xA2\xFE\x00\x01") + u32(2 + label.size()) + bytes("\x00\x00") + label;
    return bytes("\xA8\xFE\x00\x00") + u32(4 + item.size()) + u32(1) + item;
}

// Inputs that cost more than their size allows when a reader's work grows
// faster than its input (the targets count the work).
const std::string kTatweels = repeat("\xD9\x80", 2000);
const std::string kPilcrows = repeat("a\xC2\xB6", 1000);

const Regression kRegressions[] = {
    {"ink_script", "a set-strokes range after one ending at stroke 2147483647 (signed overflow in the merge test)",
     bytes("\x00\x00\x00\x00\x00\x00" "ENUM,,,,2147483647,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"
           "\xD4\xD3,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,2,3,41 START_FIELD \"\xE5\xE5\"f\xE5,,,,"
           "\xD4\xD3\xD3\xD4,,,,,[,,\xE5" "0 1 1 1 2 : 20:1-2:0  3 j\x00\x00\x00" "1 1STROKESD"
           "\x8C\x8C\x8C\x8C\x8C\x8C\x8C\x8CNES 0:10-\x00\x00\x00\x00\x00" "2\\1-\x0D\x0A,\"")},
    {"ink_script", "the same, reduced", bytes("SET_STROKES 2147483647,0")},
    {"ink_script", "a stroke of 300 points named 1000 times",
     "ADD_STROKE 300 " + repeat("1 2 ", 300) + "START_FIELD \"f\" SET_STROKES " + repeat("0,", 999) + "0"},
    {"gt_container", "a label of joiners, each deleted with a replace of its own", containerWithLabel(kTatweels)},
    {"gt_container", "a label of paragraph signs", containerWithLabel(kPilcrows)},
    {"gt_unipen", "a segment label field that is only the line end (read past the line)",
     bytes(".SEGMENT space 1-1 ? \n")},
    // 119 bytes and no line feed: the line fills the reader's first line buffer.
    {"gt_unipen", "a last line whose label ends in a backslash (read past the line)",
     ".SEGMENT SENTENCE 0 ? \"" + std::string(95, 'a') + "\\"},
    {"gt_unipen", "a sample text of joiners and paragraph signs, counted once per sign",
     ".SEGMENT ? ? ? \"" + kTatweels + kPilcrows + "\"\n.SEGMENT CHARACTER 0 ? \"x\"\n.PEN_DOWN\n1 2\n"},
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
