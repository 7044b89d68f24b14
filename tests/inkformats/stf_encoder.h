// Writes STF stroke blocks for the decoder's tests. The prefix codes are
// listed here by hand from the format's tables, for the symbols the tests use,
// so that a wrong entry in the decoder's tables shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inklib/ink_test_util.h"

namespace qztest {

inline const std::map<int, std::string>& stfTimeStepCodes()
{
    static const std::map<int, std::string> codes = {
        {0, "1100"}, {1, "0"}, {2, "10"}, {3, "1101"}, {4, "1110"}, {5, "111100"},
        {33, "1111111110110110"}, {102, "111111111011010"}, {127, "1111111111111111"}};
    return codes;
}

inline const std::map<int, std::string>& stfXCodes()
{
    static const std::map<int, std::string> codes = {
        {3, "0000"}, {4, "0001"}, {5, "0010"}, {0, "00110"}, {1, "00111"}, {2, "01000"}, {-1, "10100"},
        {35, "1111100110"}, {-35, "1111111111"}};
    return codes;
}

inline const std::map<int, std::string>& stfYCodes()
{
    static const std::map<int, std::string> codes = {
        {0, "00000"}, {1, "00001"}, {8, "01000"}, {-9, "01001"}, {-1, "10001"},
        {47, "1111010000"}, {-41, "1111111111"}};
    return codes;
}

inline std::string stfCode(const std::map<int, std::string>& codes, int symbol)
{
    const auto found = codes.find(symbol);
    if (found == codes.end()) {
        ADD_FAILURE() << "the test encoder has no code for " << symbol;
        return "";
    }
    return found->second;
}

// One point as the encoder writes it.
struct StfPoint {
    enum class Position { absolute, bytes, table };
    Position position = Position::absolute;
    int x = 0; // absolute position, or the correction
    int y = 0;
    int kind = 1;       // 0: the next position comes from the X and Y tables
    uint32_t step = 0;  // time to the next point; 0 ends the stroke
    int rawBits = 8;    // kind 2 only: 8, 16 or 32
    std::string extra = "0"; // a code of the unused per-point table
};

inline StfPoint stfAbsolute(int x, int y, uint32_t step, int kind = 1)
{
    StfPoint p;
    p.x = x;
    p.y = y;
    p.step = step;
    p.kind = kind;
    return p;
}

inline StfPoint stfBytes(int dx, int dy, uint32_t step, int kind = 1)
{
    StfPoint p = stfAbsolute(dx, dy, step, kind);
    p.position = StfPoint::Position::bytes;
    return p;
}

inline StfPoint stfTable(int dx, int dy, uint32_t step, int kind = 1)
{
    StfPoint p = stfAbsolute(dx, dy, step, kind);
    p.position = StfPoint::Position::table;
    return p;
}

// A raw time step (kind 2) of the given width.
inline StfPoint withRawStep(StfPoint p, int bits)
{
    p.kind = 2;
    p.rawBits = bits;
    return p;
}

struct StfStroke {
    uint8_t header = 0x08; // no skipped field, 16-bit time step
    uint64_t time = 0;     // the time field: a step, or with 64 bits the start
    uint32_t skipped = 0;
    std::vector<StfPoint> points;
    char padding = '0'; // the bits after the last point, up to the byte boundary
};

// The bits of one stroke, padded to a whole byte.
inline std::string stfStrokeBits(const StfStroke& stroke)
{
    static const int skippedBits[] = {0, 8, 16, 32};
    static const int timeBits[] = {8, 16, 32, 64};
    std::string bits = bitsOf(stroke.header, 8);
    bits += bitsOf(stroke.skipped, skippedBits[(stroke.header >> 5) & 3]);
    bits += bitsOf(stroke.time, timeBits[(stroke.header >> 3) & 3]);
    for (size_t i = 0; i < stroke.points.size(); ++i) {
        const StfPoint& p = stroke.points[i];
        if (i == 0) {
            EXPECT_EQ(p.position, StfPoint::Position::absolute) << "a stroke starts at an absolute point";
        }
        const bool previousKindZero = i > 0 && stroke.points[i - 1].kind == 0;
        if (i > 0 && previousKindZero) {
            EXPECT_EQ(p.position, StfPoint::Position::table) << "point " << i;
            bits += stfCode(stfXCodes(), p.x) + stfCode(stfYCodes(), p.y);
        } else if (i > 0) {
            EXPECT_NE(p.position, StfPoint::Position::table) << "point " << i;
            if (p.position == StfPoint::Position::absolute)
                bits += "1";
            else
                bits += "0" + bitsOf(static_cast<uint8_t>(p.x), 8) + bitsOf(static_cast<uint8_t>(p.y), 8);
        }
        if (p.position == StfPoint::Position::absolute)
            bits += bitsOf(static_cast<uint16_t>(p.x), 16) + bitsOf(static_cast<uint16_t>(p.y), 16);
        bits += p.extra;
        if (p.kind == 2) {
            bits += "11";
            bits += p.rawBits == 8 ? "0" : p.rawBits == 16 ? "10" : "11";
            bits += bitsOf(p.step, p.rawBits);
        } else {
            bits += p.kind == 0 ? "0" : "10";
            bits += stfCode(stfTimeStepCodes(), static_cast<int>(p.step));
        }
    }
    while (bits.size() % 8 != 0)
        bits += stroke.padding;
    return bits;
}

inline std::string bytesOfBits(const std::string& bits)
{
    const Bytes bytes = bitBytes(bits);
    return std::string(bytes.begin(), bytes.end());
}

inline std::string stfPreamble(const std::string& text = "Anoto STF v1.0") { return text + std::string(1, '\0'); }

// A whole block: preamble, time-rate byte, strokes and the end byte.
inline std::string stfBlock(const std::vector<StfStroke>& strokes, uint8_t timeRate = 75, bool endByte = true)
{
    std::string block = std::string("Test pen") + '\0' + stfPreamble();
    block += static_cast<char>(timeRate);
    for (const StfStroke& stroke : strokes)
        block += bytesOfBits(stfStrokeBits(stroke));
    if (endByte)
        block += '\x80';
    return block;
}

} // namespace qztest
