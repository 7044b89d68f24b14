/*
 * Checks the bit-level writer and reader against hand-written bit strings and by round trips. Bits
 * go through a BitWriter into a ByteWriter, and a BitReader takes them back from a ByteReader over
 * the same buffer. A BitWriter holds a partial byte until it is flushed, so most tests keep it in
 * an inner scope and look at the bytes only after its destructor has run. End and error state
 * belong to the ByteReader, which is why the tests ask it and not the BitReader.
 */
#include "bit_stream.h"
#include "inklib/ink_test_util.h"

#include <gtest/gtest.h>

#include <climits>

using namespace qz;
using namespace qztest;

namespace {

Bytes written(const ByteWriter& w) { return w.bytes(); }

// Counts only the digits, so the spaces that group bits in the case strings don't add to the
// expected length.
uint64_t bitCount(const std::string& bits)
{
    uint64_t n = 0;
    for (char c : bits)
        n += c == '0' || c == '1';
    return n;
}

} // namespace

TEST(BitWriter, PacksMostSignificantFirstAndPadsOnFlush)
{
    ByteWriter w;
    {
        BitWriter bits(w);
        bits.putBit(1);
        bits.putBits(0x5, 3);     // 101
        bits.putBits(0, 0);       // nothing
        bits.putBits(0xABCDEF01, 32);
        bits.putZeros(13);
        bits.putBit(1);
    } // the destructor flushes
    EXPECT_EQ(written(w), bitBytes("1 101" + bitsOf(0xABCDEF01, 32) + zeros(13) + "1"));
    // 1 + 3 + 0 + 32 + 13 + 1 = 50 bits, padded with zeros to 56, which is 7 bytes.
    EXPECT_EQ(w.length(), 7);

    ByteWriter aligned;
    BitWriter bits(aligned);
    bits.putBits(0xA5, 8);
    bits.flush();
    // A second flush finds no partial byte and must not append an empty one.
    bits.flush();
    EXPECT_EQ(written(aligned), hexBytes("A5")) << "nothing pending, nothing padded";
}

TEST(BitCodes, ZigZagMapsSignedToUnsigned)
{
    // Values from 0 up map to 2v and negative ones to -2v - 1, so small magnitudes of either sign
    // get small codes. The two extremes fill the top of the uint32 range, where a signed doubling
    // would overflow.
    const struct {
        int32_t v;
        uint32_t z;
    } cases[] = {{0, 0}, {-1, 1}, {1, 2}, {-2, 3}, {2, 4}, {INT32_MAX, 0xFFFFFFFEu}, {INT32_MIN, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        EXPECT_EQ(BitWriter::zigZag(c.v), c.z) << c.v;
        EXPECT_EQ(BitReader::unZigZag(c.z), c.v) << c.z;
    }
}

TEST(BitCodes, RiceCodesAndLengths)
{
    // A code is value >> k zeros, a 1, then the low k bits. For 128 with k 6 that is 128 >> 6 = 2
    // zeros, the 1 and six zero bits; for 131072 with k 12 it is 32 zeros, so the run is longer
    // than a 32-bit word.
    const struct {
        uint32_t value;
        int k;
        std::string bits;
    } cases[] = {
        {0, 0, "1"},
        {5, 0, "000001"},
        {128, 6, "001 000000"},
        {2, 4, "1 0010"},
        {65536 * 2, 12, zeros(32) + "1" + zeros(12)},
        {0xFFFFFFFFu, 31, "01" + std::string(31, '1')},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        {
            BitWriter bits(w);
            bits.putRice(c.value, c.k);
        }
        EXPECT_EQ(written(w), bitBytes(c.bits)) << c.value << " k " << c.k;
        EXPECT_EQ(BitWriter::riceLength(c.value, c.k), bitCount(c.bits));
        ByteReader r(w.data(), w.length());
        BitReader bits(r);
        EXPECT_EQ(bits.getRice(c.k), c.value);
        EXPECT_TRUE(r.isAtEnd());
    }
    // The signed length is that of the zigzag value: 2 becomes 4, and 4 >> 3 = 0 zeros + 1 + 3 = 4
    // bits; -2 becomes 3, and 0 + 1 + 2 = 3 bits.
    EXPECT_EQ(BitWriter::signedRiceLength(2, 3), 4u);
    EXPECT_EQ(BitWriter::signedRiceLength(-2, 2), 3u);
    EXPECT_EQ(BitWriter::signedRiceLength(INT32_MIN, 12), (0xFFFFFFFFull >> 12) + 13);
}

TEST(BitCodes, SignedRiceRoundTripsExtremes)
{
    // The int32 extremes only with the large k of header fields: at k = 0 they
    // would take 2^32 bits.
    const std::vector<int32_t> deltas = {0, 1, -1, 63, -64, 65535, -65535, 1 << 20};
    const std::vector<int32_t> headers = {0, 65536, -1, INT32_MAX, INT32_MIN};
    for (int k : {0, 3, 7, 12, 14}) {
        const std::vector<int32_t>& values = k >= 12 ? headers : deltas;
        ByteWriter w;
        {
            BitWriter bits(w);
            for (int32_t v : values)
                bits.putSignedRice(v, k);
            // This marker bit shows that the last code was read to its exact end; a reader off by
            // one bit would most likely miss it.
            bits.putBit(1);
        }
        ByteReader r(w.data(), w.length());
        BitReader bits(r);
        for (int32_t v : values)
            EXPECT_EQ(bits.getSignedRice(k), v) << "k " << k;
        EXPECT_EQ(bits.getBit(), 1u);
        EXPECT_TRUE(r.isAtEnd());
    }
}

TEST(BitReader, TakesOnlyTheBytesItNeeds)
{
    const Bytes bytes = hexBytes("A5 0F 00 00 80 FF");
    ByteReader r(bytes.data(), static_cast<int32_t>(bytes.size()));
    BitReader bits(r);
    EXPECT_EQ(bits.getBits(0), 0u);
    EXPECT_EQ(r.position(), 0) << "getBits(0) reads nothing";
    EXPECT_EQ(bits.getBits(3), 0x5u); // 101
    EXPECT_EQ(r.position(), 1);
    EXPECT_EQ(bits.getBits(9), 0x050u); // 00101 0000
    EXPECT_EQ(r.position(), 2);
    // 1111 left in the second byte: no leading zeros.
    EXPECT_EQ(bits.getUnary(), 0u);
    // 111, then two zero bytes and 1 in the top of 0x80: 0 + 16 zeros.
    EXPECT_EQ(bits.getBits(3), 0x7u);
    EXPECT_EQ(bits.getUnary(), 16u);
    EXPECT_EQ(r.position(), 5);
    // The unary read consumed the 1 at the top of 0x80, so seven zero bits are left before 0xFF.
    EXPECT_EQ(bits.getBits(7), 0u);
    EXPECT_EQ(bits.getBits(8), 0xFFu);
    EXPECT_TRUE(r.isAtEnd());
    EXPECT_EQ(bits.getBits(32), 0u) << "past the end reads zeros";
    EXPECT_FALSE(r.isOk());
}

TEST(BitReader, UnaryStopsAtTheEndOfTheData)
{
    // 512 zero bits with no closing 1: only the reader's error state can end the unary loop. The
    // position may go at most one past the 64 bytes.
    const Bytes bytes(64, 0);
    ByteReader r(bytes.data(), static_cast<int32_t>(bytes.size()));
    BitReader bits(r);
    bits.getUnary();
    EXPECT_FALSE(r.isOk());
    EXPECT_LE(r.position(), 65);
    bits.getUnary(); // again, in the error state: still ends
    EXPECT_FALSE(r.isOk());
}

TEST(DeltaChannel, ChoosesTheShortestKAndKeepsValuesIn16Bits)
{
    // The channel starts with k in 3 bits, hence 7 as the largest, followed by Rice codes of the
    // zigzag differences. For {10, 12} the difference 2 becomes 4, which takes 4 bits with k 3, 2
    // or 1 and 5 bits with k 0.
    const struct {
        std::vector<int16_t> xs;
        uint32_t k;
    } cases[] = {
        {{5, 5, 5, 5}, 0},                    // all differences 0: one bit each at k = 0
        {{10, 12}, 3},                        // ties between 3, 2 and 1 keep the larger k
        {{0, 1000, 0, 1000, 0}, 7},           // large steps: largest k
        {{-32768, 32767, -32768, 0}, 7},      // differences of +-65535
        {{0, 3, 6, 9, 12, 15, 18, 21, 24}, 3}, // steady +3: k 3 and 2 both take 4 bits, 3 stays
    };
    for (const auto& c : cases) {
        std::vector<InkPoint> points(c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i)
            points[i].x = c.xs[i];
        ByteWriter w;
        {
            BitWriter bits(w);
            bits.writeDeltaChannel(points.data(), static_cast<int>(points.size()), &InkPoint::x);
        }
        ByteReader r(w.data(), w.length());
        BitReader bits(r);
        EXPECT_EQ(bits.getBits(3), c.k);

        std::vector<InkPoint> back(points.size());
        // The channel holds differences only, so the caller must supply the first value before
        // reading.
        back[0].x = points[0].x;
        // A fresh reader is needed because readDeltaChannel reads the 3 bits of k itself.
        ByteReader r2(w.data(), w.length());
        BitReader bits2(r2);
        bits2.readDeltaChannel(back.data(), static_cast<int>(back.size()), &InkPoint::x);
        EXPECT_TRUE(r2.isAtEnd());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(back[i].x, points[i].x) << i;
    }
}
