/*
 * Decodes a block in three layers: readStf finds the preamble, opens the page and reads each
 * stroke's header, decodeStroke rebuilds the points, and the tables turn bits into symbols. A
 * point is coded as position, an extra symbol, a kind and a time step. The kind decides how the
 * point's own step and the next point's position are coded, so no field can be passed over without
 * losing the place in the bits. From the third point on, a position that is not absolute is
 * predicted from the two points before it.
 */
#include "stf_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qz {

namespace stf {

const PrefixCodeTable& kindCodes()
{
    // Code 0 gives kind 0, code 10 gives 1 and code 11 gives 2.
    static const PrefixCodeTable table({{1, 1}, {2, 2}}, {0, 1, 2});
    return table;
}

const PrefixCodeTable& rawStepWidthCodes()
{
    static const PrefixCodeTable table({{1, 1}, {2, 2}}, {0, 1, 3});
    return table;
}

const PrefixCodeTable& positionModeCodes()
{
    static const PrefixCodeTable table({{1, 2}}, {0, 1});
    return table;
}

const PrefixCodeTable& timeStepCodes()
{
    static const PrefixCodeTable table = [] {
        std::vector<int> symbols = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                    16, 17, 18, 19, 21, 22, 20, 23, 24, 25, 26, 27,
                                    28, 29, 30, 31, 32, 35, 36, 37, 40,
                                    38, 39, 41, 44, 45, 48, 50, 53, 59, 60, 67, 73, 82, 91, 98, 99, 102};
        // The 16-bit codes take the rest of 33 .. 127 in increasing order.
        const std::vector<int> listed(symbols);
        for (int v = 33; v <= 127; ++v)
            if (std::find(listed.begin(), listed.end(), v) == listed.end())
                symbols.push_back(v);
        // The counts add up to 128, one code for each value from 0 to 127: 54 listed symbols and
        // 74 added ones. The shortest codes are 0 for the value 1, 10 for 2 and 1100 for the 0
        // that ends a stroke.
        return PrefixCodeTable({{1, 1}, {2, 1}, {4, 3}, {6, 2}, {7, 2}, {8, 1}, {9, 2}, {10, 3},
                                {11, 1}, {12, 6}, {13, 6}, {14, 9}, {15, 17}, {16, 74}},
                               std::move(symbols));
    }();
    return table;
}

const PrefixCodeTable& xCorrectionCodes()
{
    // Each length takes its count of symbols from the list in order, so moving one entry changes
    // what codes mean: 0000 to 0010 give 3, 4 and 5, and the five-bit codes start with 00110 for
    // 0.
    static const PrefixCodeTable table(
        {{4, 3}, {5, 15}, {6, 9}, {7, 11}, {8, 13}, {9, 21}, {10, 26}},
        {3, 4, 5,
         0, 1, 2, 6, 7, 8, 9, -8, -7, -6, -5, -4, -3, -2, -1,
         10, 11, 12, 13, -13, -12, -11, -10, -9,
         14, 15, 16, 17, 18, 19, -18, -17, -16, -15, -14,
         20, 21, 22, 23, 24, 26, -25, -24, -23, -22, -21, -20, -19,
         25, 27, 28, 29, 30, 31, 32, 33, 34, 36, 38, -36, -34, -33, -32, -31, -30, -29, -28, -27, -26,
         35, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 49, 55, -57, -50, -47, -46, -44, -43, -42, -41, -40, -39,
         -38, -37, -35});
    return table;
}

const PrefixCodeTable& yCorrectionCodes()
{
    static const PrefixCodeTable table(
        {{5, 18}, {6, 10}, {7, 13}, {8, 18}, {9, 32}, {10, 48}},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, -9, -8, -7, -6, -5, -4, -3, -2, -1,
         9, 10, 11, 12, 13, -14, -13, -12, -11, -10,
         14, 15, 16, 17, 18, 19, 20, -20, -19, -18, -17, -16, -15,
         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, -27, -26, -25, -24, -23, -22, -21,
         32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 49,
         -45, -44, -43, -40, -39, -38, -37, -36, -35, -34, -33, -32, -31, -30, -29, -28,
         47, 48, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 66, 67, 68, 69, 71, 72, 73, 78, 85,
         -75, -69, -64, -62, -61, -60, -59, -58, -57, -56, -55, -54, -53, -52, -51, -50, -49, -48, -47, -46,
         -42, -41});
    return table;
}

const PrefixCodeTable& firstPointExtraCodes()
{
    // No symbols are listed, as the result is dropped; the lengths must still be exact, or the
    // fields after this one would be read from the wrong bit.
    static const PrefixCodeTable table({{1, 1}, {6, 19}, {7, 19}, {8, 9}, {9, 7}, {10, 3}, {11, 6}});
    return table;
}

const PrefixCodeTable& pointExtraCodes()
{
    static const PrefixCodeTable table({{1, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 4}, {8, 16},
                                        {9, 37}, {10, 51}, {11, 3}, {12, 2}, {13, 8}});
    return table;
}

} // namespace stf

namespace {

const char preambleEnd[] = "Anoto STF v1.0";
constexpr size_t preambleEndLength = sizeof preambleEnd - 1;

// The pen's arithmetic is 32-bit two's complement: every step is done wider
// and wrapped, so that no value of the file can overflow.
int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Units moved per 256 time ticks between the two points before.
int32_t velocity(int32_t last, int32_t beforeLast, int32_t ticks)
{
    if (ticks == 0)
        return 0; // cannot happen: a time step of 0 ends the stroke
    // Moving from 100 to 120 in 4 ticks gives 20 * 256 / 4 = 1280. Dividing in 64 bits keeps the
    // lowest 32-bit value divided by -1 from overflowing.
    return wrap32(wrap32((static_cast<int64_t>(last) - beforeLast) * 256) / static_cast<int64_t>(ticks));
}

int32_t predict(int32_t last, int32_t speed, int32_t ticksSinceLast, int32_t correction)
{
    // A speed of 1280 over 2 ticks gives 2560 >> 8, a move of 10 units. The shift rounds down,
    // where a division would round a negative move toward zero.
    const int32_t moved = wrap32(static_cast<int64_t>(speed) * ticksSinceLast) >> 8;
    return wrap32(static_cast<int64_t>(last) + moved + correction);
}

// Skips NUL-terminated strings up to one that ends with the preamble text.
bool skipPreamble(std::istream& input)
{
    char tail[preambleEndLength];
    size_t length = 0; // bytes of the current string, up to the tail's size
    for (;;) {
        const auto c = input.get();
        if (c == std::istream::traits_type::eof())
            return false;
        if (c == 0) {
            if (length == preambleEndLength && std::memcmp(tail, preambleEnd, preambleEndLength) == 0)
                return true;
            length = 0;
            continue;
        }
        // The tail slides so that it holds the last 14 bytes of the string: text before the
        // preamble does not matter, text after it prevents the match.
        if (length == preambleEndLength) {
            std::memmove(tail, tail + 1, preambleEndLength - 1);
            --length;
        }
        tail[length++] = static_cast<char>(c);
    }
}

void decodeStroke(StreamBitReader& bits, DocumentHandler& handler, int timeRate, uint64_t startTime)
{
    int32_t x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t t = 0, t1 = -1, t2 = -1;
    bool previousKindZero = false, open = false, cut = false;
    for (int i = 0; bits.isActive(); ++i) {
        bool absolute = i == 0;
        int32_t dx = 0, dy = 0;
        if (i > 0 && previousKindZero) {
            dx = bits.decodeSymbol(stf::xCorrectionCodes());
            dy = bits.decodeSymbol(stf::yCorrectionCodes());
        } else if (i > 0) {
            absolute = bits.decodeSymbol(stf::positionModeCodes()) == 1;
            if (!absolute) {
                dx = static_cast<int8_t>(bits.readBits(8));
                dy = static_cast<int8_t>(bits.readBits(8));
            }
        }
        if (absolute) {
            x = static_cast<int32_t>(bits.readBits(16));
            y = static_cast<int32_t>(bits.readBits(16));
        } else if (i == 1) {
            // Only one earlier point exists here, so there is no velocity yet and the offset
            // counts from that point.
            x = wrap32(static_cast<int64_t>(x1) + dx);
            y = wrap32(static_cast<int64_t>(y1) + dy);
        } else {
            const int32_t ticks = wrap32(static_cast<int64_t>(t1) - t2);
            const int32_t sinceLast = wrap32(static_cast<int64_t>(t) - t1);
            x = predict(x1, velocity(x1, x2, ticks), sinceLast, dx);
            y = predict(y1, velocity(y1, y2, ticks), sinceLast, dy);
        }

        bits.decodeSymbol(i == 0 ? stf::firstPointExtraCodes() : stf::pointExtraCodes());
        const int kind = bits.decodeSymbol(stf::kindCodes());
        previousKindZero = kind == 0;
        uint32_t step;
        if (kind == 2) {
            const int width = bits.decodeSymbol(stf::rawStepWidthCodes());
            step = bits.readBits(width == 0 ? 8 : width == 1 ? 16 : 32);
        } else {
            step = static_cast<uint32_t>(bits.decodeSymbol(stf::timeStepCodes()));
        }
        // A point cut off by the end of the input would be made of zero bits.
        if (!bits.isActive())
            break;

        // Decoding goes on after the cut without sending points, since the next stroke can only be
        // found by reading this one to its end.
        if (!cut && y > 15000) {
            cut = true; // never ended: the builder drops what was sent
        } else if (!cut) {
            if (!open) {
                handler.setTimeRate(timeRate);
                handler.setStartTime(static_cast<int64_t>(startTime));
                handler.startStroke();
                handler.setTranslation(-9.6, -9.6);
                open = true;
            }
            // Only the low 16 bits of y and t go out, so a time of 65540 is sent as 4; the
            // prediction below keeps working with the full values.
            handler.addPoint(x, static_cast<uint16_t>(y), static_cast<uint16_t>(t), 1);
        }

        x2 = x1;
        y2 = y1;
        t2 = t1;
        x1 = x;
        y1 = y;
        t1 = t;
        t = wrap32(static_cast<int64_t>(t) + step);
        // Tested after the point was sent, so the point with step 0 still belongs to the stroke.
        if (step == 0)
            break;
    }
    // A stroke broken off by the end of the input is ended too and keeps its complete points.
    if (open && !cut)
        handler.endStroke();
}

} // namespace

void readStf(StfParser& hook, std::istream& input, DocumentHandler& handler, double width, double height,
             const std::string& name)
{
    if (!skipPreamble(input))
        return;
    handler.startPage();
    if (width > 0 && height > 0)
        handler.setPageSize(width * 25.4 / 85, height * 25.4 / 85);
    if (!name.empty())
        handler.setPageAddressString(name);
    const int timeRate = readByte(input);
    handler.startInk();

    // Both are indexed by two-bit header fields, bits 5 and 6 for the skipped field and bits 3 and
    // 4 for the start time: header 0x28 skips 8 bits and reads a 16-bit time.
    static const int skippedBits[] = {0, 8, 16, 32};
    static const int timeBits[] = {8, 16, 32, 64};
    uint64_t previousStart = 0;
    // The bit reader takes its bytes from the buffer and leaves the stream's state alone, so the
    // end of the input shows in isActive and not here.
    while (input.good()) {
        // Every stroke starts at a byte boundary.
        StreamBitReader bits(input.rdbuf());
        const uint32_t header = bits.readBits(8);
        if (!bits.isActive() || (header & 0x80) != 0)
            break;
        bits.readBits(skippedBits[(header >> 5) & 3]);
        const int fieldBits = timeBits[(header >> 3) & 3];
        const uint64_t field = bits.readBits64(fieldBits);
        if (!bits.isActive())
            break;
        // A 64-bit field is the full start time, a shorter one counts from the stroke before: 1000
        // and a field of 50 give 1050.
        const uint64_t start = fieldBits == 64 ? field : previousStart + field;
        hook.onStroke(start);
        decodeStroke(bits, handler, timeRate, start);
        previousStart = start;
    }
    handler.endInk();
    handler.endPage();
}

} // namespace qz
