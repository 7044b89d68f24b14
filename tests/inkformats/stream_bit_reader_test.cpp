/*
 * Checks bit-level reading and the prefix-code tables used to decode strokes. The reader tests put
 * a few bytes in a string buffer, hand its address to a StreamBitReader and compare the values
 * read with ones worked out by hand. The table tests look at each table twice: first as a set of
 * code lengths and symbols, then as a decoder run over hand-written codes. Successive reads share
 * the reader's position, so the order of the expectations is part of each test that makes several
 * reads.
 */
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/stf_decoder.h"
#include "inkformats/stream_bit_reader.h"
#include "inklib/ink_test_util.h"
#include "stf_encoder.h"

namespace {

using qz::PrefixCodeTable;
using qz::StreamBitReader;
using namespace std::string_literals;

// StreamBitReader is given a pointer to this buffer, so a caller must keep the result in a
// variable that outlives the reader. A plain literal would end at its first zero byte on its way
// into the std::string, hence the s suffix where the data holds zeros.
std::stringbuf bufferOf(const std::string& bytes) { return std::stringbuf(bytes, std::ios::in); }

TEST(StreamBitReader, ReadsMostSignificantBitFirstAcrossBytes)
{
    // Fourteen bytes are 112 bits, and the reads below take exactly that: 1 + 3 + 0 + 8 + 4 + 16 +
    // 32 + 40 + 8.
    auto buffer = bufferOf("\xA5\x3C\xFF\x01\x80\x00\x00\x00\x01\x12\x34\x56\x78\x9A"s);
    StreamBitReader bits(&buffer);
    EXPECT_EQ(bits.readBit(), 1);
    EXPECT_EQ(bits.readBits(3), 0b010u);
    // A read of no bits must leave the position alone, or every later value would shift.
    EXPECT_EQ(bits.readBits(0), 0u);
    EXPECT_EQ(bits.readBits(8), 0x53u);  // 0101 then 0011
    EXPECT_EQ(bits.readBits(4), 0xCu);
    EXPECT_EQ(bits.readBits(16), 0xFF01u);
    EXPECT_EQ(bits.readBits(32), 0x80000000u);
    EXPECT_EQ(bits.readBits64(40), 0x0112345678ull);
    EXPECT_EQ(bits.readBits(8), 0x9Au);
    EXPECT_TRUE(bits.isActive());
}

TEST(StreamBitReader, SixtyFourBitsTakeTheHighPartFirst)
{
    auto buffer = bufferOf("\x01\x23\x45\x67\x89\xAB\xCD\xEF");
    StreamBitReader bits(&buffer);
    // With the two 32-bit halves swapped this would be 0x89ABCDEF01234567.
    EXPECT_EQ(bits.readBits64(64), 0x0123456789ABCDEFull);
    EXPECT_TRUE(bits.isActive());
}

TEST(StreamBitReader, PastTheEndEveryBitIsZeroAndTheReaderStops)
{
    auto buffer = bufferOf("\xFF");
    StreamBitReader bits(&buffer);
    EXPECT_EQ(bits.readBits(4), 0xFu);
    EXPECT_EQ(bits.readBits(8), 0xF0u); // the last four bits, then zeros
    EXPECT_FALSE(bits.isActive());
    // Reads go on giving zeros after the stop, so a decoder can finish the value it is on and test
    // isActive() afterwards.
    EXPECT_EQ(bits.readBits(32), 0u);
    EXPECT_EQ(bits.readBits64(64), 0u);
    EXPECT_FALSE(bits.isActive());

    // A null buffer acts as an empty source: the reader is inactive before its first read.
    StreamBitReader none(nullptr);
    EXPECT_FALSE(none.isActive());
    EXPECT_EQ(none.readBits(32), 0u);
}

TEST(StreamBitReader, EndsOnlyWhenAByteIsWantedAfterTheLast)
{
    auto buffer = bufferOf("\x12\x34");
    StreamBitReader bits(&buffer);
    EXPECT_EQ(bits.readBits(16), 0x1234u);
    EXPECT_TRUE(bits.isActive());
    // The 17th bit needs a third byte, and it is this failed fetch that ends the reader. Data that
    // ends exactly with a value is therefore not mistaken for data cut short.
    bits.readBit();
    EXPECT_FALSE(bits.isActive());
}

TEST(StreamBitReader, LittleEndianReadsGiveZeroForMissingBytes)
{
    std::istringstream input(std::string("\x01\x02\xFE\xFF\xFF\xFF\x7F", 7));
    EXPECT_EQ(qz::readUInt16LE(input), 0x0201);
    // The bytes FE FF FF FF, lowest first, make 0xFFFFFFFE, which is -2 once cast to int.
    EXPECT_EQ(qz::readUInt32LE(input), static_cast<int>(0xFFFFFFFE));
    EXPECT_TRUE(input.good());
    // The missing high byte counts as 0, giving 0x007F; the stream's fail state is what tells a
    // short value from a whole one.
    EXPECT_EQ(qz::readUInt16LE(input), 0x7F); // one byte left
    EXPECT_TRUE(input.fail());
    EXPECT_EQ(qz::readUInt32LE(input), 0);

    std::istringstream shortInput(std::string("\x01\x02\x03", 3));
    qz::skipBytes(shortInput, 2);
    EXPECT_FALSE(shortInput.fail());
    // One byte is left and two are asked for, so the skip has to set the fail state and not stop
    // quietly at the end.
    qz::skipBytes(shortInput, 2);
    EXPECT_TRUE(shortInput.fail());
}

// Every table is a complete canonical code: the codes use up the whole code
// space, and the symbols are the ones the format lists, each once.
TEST(StfCodeTables, AreCompleteWithTheListedSymbols)
{
    // The range may be wider than the count: W has three symbols between 0 and 3, so one value in
    // between is absent.
    struct Case {
        const char* name;
        const PrefixCodeTable& table;
        int count;
        int lowest;
        int highest;
    };
    const Case cases[] = {
        {"C", qz::stf::kindCodes(), 3, 0, 2},
        {"W", qz::stf::rawStepWidthCodes(), 3, 0, 3},
        {"A", qz::stf::positionModeCodes(), 2, 0, 1},
        {"T", qz::stf::timeStepCodes(), 128, 0, 127},
        {"X", qz::stf::xCorrectionCodes(), 98, -57, 55},
        {"Y", qz::stf::yCorrectionCodes(), 139, -75, 85},
        {"F0", qz::stf::firstPointExtraCodes(), 64, 0, 63},
        {"F", qz::stf::pointExtraCodes(), 128, 0, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A code of length n fills 1/2^n of the code space, and endCode is one past the last code
        // of its level. C has one code of length 1 and two of length 2: 1/2 + 2/4 = 1. A sum below
        // 1 would leave bit patterns without a symbol, one above 1 would mean overlapping codes. A
        // double holds these fractions without rounding, so the exact comparison works.
        double kraft = 0;
        for (const PrefixCodeTable::Level& level : c.table.levels())
            kraft += static_cast<double>(level.endCode - level.firstCode) / static_cast<double>(1u << level.length);
        EXPECT_EQ(kraft, 1.0);
        // Fatal on a mismatch, because the loop below indexes the table up to c.count.
        ASSERT_EQ(c.table.symbolCount(), c.count);
        std::vector<int> seen;
        for (int i = 0; i < c.count; ++i)
            seen.push_back(c.table.symbolAt(i));
        std::sort(seen.begin(), seen.end());
        // adjacent_find compares neighbours only, so it relies on the sort above.
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a symbol is listed twice";
        EXPECT_EQ(seen.front(), c.lowest);
        EXPECT_EQ(seen.back(), c.highest);
    }
    // The time steps are exactly 0 .. 127.
    std::vector<int> steps;
    for (int i = 0; i < 128; ++i)
        steps.push_back(qz::stf::timeStepCodes().symbolAt(i));
    std::sort(steps.begin(), steps.end());
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(steps[static_cast<size_t>(i)], i);
}

// The first and last code of every length of each table, worked out by hand
// from the format's lists. A marker bit after the code checks its length.
TEST(StfCodeTables, DecodeTheFirstAndLastCodeOfEveryLength)
{
    struct Case {
        const char* name;
        const PrefixCodeTable& table;
        std::vector<std::pair<int, std::string>> codes; // symbol -1: not checked
    };
    const Case cases[] = {
        {"C", qz::stf::kindCodes(), {{0, "0"}, {1, "10"}, {2, "11"}}},
        {"W", qz::stf::rawStepWidthCodes(), {{0, "0"}, {1, "10"}, {3, "11"}}},
        {"A", qz::stf::positionModeCodes(), {{0, "0"}, {1, "1"}}},
        {"T", qz::stf::timeStepCodes(),
         {{1, "0"}, {2, "10"}, {0, "1100"}, {4, "1110"}, {5, "111100"}, {6, "111101"}, {7, "1111100"},
          {8, "1111101"}, {9, "11111100"}, {10, "111111010"}, {11, "111111011"}, {12, "1111111000"},
          {14, "1111111010"}, {15, "11111110110"}, {16, "111111101110"}, {22, "111111110011"},
          {20, "1111111101000"}, {27, "1111111101101"}, {28, "11111111011100"}, {40, "11111111100100"},
          {38, "111111111001010"}, {102, "111111111011010"}, {33, "1111111110110110"},
          {127, "1111111111111111"}}},
        {"X", qz::stf::xCorrectionCodes(),
         {{3, "0000"}, {5, "0010"}, {0, "00110"}, {-1, "10100"}, {10, "101010"}, {-9, "110010"},
          {14, "1100110"}, {-14, "1110000"}, {20, "11100010"}, {-19, "11101110"}, {25, "111011110"},
          {-26, "111110010"}, {35, "1111100110"}, {-35, "1111111111"}}},
        {"Y", qz::stf::yCorrectionCodes(),
         {{0, "00000"}, {-1, "10001"}, {9, "100100"}, {-10, "101101"}, {14, "1011100"}, {-15, "1101000"},
          {21, "11010010"}, {-21, "11100011"}, {32, "111001000"}, {-28, "111100111"}, {47, "1111010000"},
          {-41, "1111111111"}}},
        {"F0", qz::stf::firstPointExtraCodes(),
         {{-1, "0"}, {-1, "100000"}, {-1, "110010"}, {-1, "1100110"}, {-1, "1111000"}, {-1, "11110010"},
          {-1, "11111010"}, {-1, "111110110"}, {-1, "111111100"}, {-1, "1111111010"}, {-1, "1111111100"},
          {-1, "11111111010"}, {-1, "11111111111"}}},
        {"F", qz::stf::pointExtraCodes(),
         {{-1, "0"}, {-1, "100"}, {-1, "1010"}, {-1, "10110"}, {-1, "10111"}, {-1, "110000"},
          {-1, "110001"}, {-1, "1100100"}, {-1, "1100111"}, {-1, "11010000"}, {-1, "11011111"},
          {-1, "111000000"}, {-1, "111100100"}, {-1, "1111001010"}, {-1, "1111111100"},
          {-1, "11111111010"}, {-1, "11111111100"}, {-1, "111111111010"}, {-1, "111111111011"},
          {-1, "1111111111000"}, {-1, "1111111111111"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [symbol, code] : c.codes) {
            SCOPED_TRACE(std::string(c.name) + " " + code);
            // Marker 1 then 0 bits, so a code read too short or too long shows.
            auto buffer = bufferOf(qztest::bytesOfBits(code + "10000000"));
            StreamBitReader bits(&buffer);
            const int decoded = bits.decodeSymbol(c.table);
            // For F0 and F the symbols stay open, and what is checked is the length of the code.
            if (symbol != -1) {
                EXPECT_EQ(decoded, symbol);
            }
            // For the code 1100, stopping one bit early would leave 0 and the marker's 1, so 01
            // here; reading one bit too many would give 00.
            EXPECT_EQ(bits.readBits(2), 0b10u);
            EXPECT_TRUE(bits.isActive());
        }
    }
}

TEST(StfCodeTables, DecodingStopsAtTheEndOfTheSource)
{
    // "111111" is the start of a long time-step code; the source then ends.
    auto buffer = bufferOf(qztest::bytesOfBits("11111111"));
    StreamBitReader bits(&buffer);
    // Leaves six ones, which begin longer time-step codes but complete none.
    bits.readBits(2);
    // A code that is cut off yields the table's first symbol, a valid value like the others, so
    // the caller has to ask isActive() whether it was really decoded.
    EXPECT_EQ(bits.decodeSymbol(qz::stf::timeStepCodes()), qz::stf::timeStepCodes().symbolAt(0));
    EXPECT_FALSE(bits.isActive());
}

} // namespace
