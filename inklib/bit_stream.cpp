/*
 * Packs numbers into bytes and unpacks them again, highest bit first. The writer gathers bits in a
 * 64-bit buffer and passes on full bytes; the reader refills a similar buffer one byte at a time.
 * On top of this sit Rice codes (value >> k zeros, a 1, then k low bits) and delta channels, which
 * code the zig-zagged steps between neighbouring points.
 */
#include "bit_stream.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace qz {

namespace {

// The case of 64 is separate because shifting a 64-bit value by 64 is undefined.
constexpr uint64_t lowMask(int n) { return n >= 64 ? ~0ull : (1ull << n) - 1; }

} // namespace

void BitWriter::putBits(uint32_t value, int n)
{
    if (n <= 0)
        return;
    n = std::min(n, 32);
    // At most 7 old and 32 new bits meet here, well within 64. With 101 pending, adding 011001
    // emits 10101100 and keeps the last 1.
    pending_ = (pending_ << n) | (value & lowMask(n));
    pendingBits_ += n;
    while (pendingBits_ >= 8) {
        pendingBits_ -= 8;
        writer_.putByte(static_cast<uint32_t>(pending_ >> pendingBits_));
    }
    pending_ &= lowMask(pendingBits_);
}

void BitWriter::putZeros(uint64_t n)
{
    // The open byte must be filled first, because the loop below bypasses the pending bits.
    if (pendingBits_ > 0) {
        const uint64_t fill = std::min<uint64_t>(n, static_cast<uint64_t>(8 - pendingBits_));
        putBits(0, static_cast<int>(fill));
        n -= fill;
    }
    for (; n >= 8; n -= 8)
        writer_.putByte(0);
    putBits(0, static_cast<int>(n));
}

void BitWriter::putRice(uint32_t value, int k)
{
    const uint32_t quotient = value >> k;
    const uint32_t tail = (1u << k) | static_cast<uint32_t>(value & lowMask(k)); // the 1 bit and k low bits
    // If the whole code fits in 32 bits, the zeros above tail serve as the quotient's zeros and
    // one call suffices.
    if (quotient < 32u - static_cast<uint32_t>(k)) {
        putBits(tail, static_cast<int>(quotient) + k + 1);
        return;
    }
    putZeros(quotient);
    putBits(tail, k + 1);
}

void BitWriter::putSignedRice(int32_t value, int k) { putRice(zigZag(value), k); }

void BitWriter::writeDeltaChannel(const InkPoint* points, int count, PointField field)
{
    if (count < 2)
        return;
    // Sum of (z >> k) for every k at once; the code length adds k + 1 per value.
    uint64_t sums[8] = {};
    for (int i = 1; i < count; ++i) {
        const uint32_t z = zigZag(static_cast<int32_t>(points[i].*field) - points[i - 1].*field);
        for (int k = 0; k < 8; ++k)
            sums[k] += z >> k;
    }
    const uint64_t codes = static_cast<uint64_t>(count - 1);
    // Steps 3 and -2 zig-zag to 6 and 3; they cost 8 bits at k = 3, 7 at k = 2 and 8 at k = 1, so
    // 2 is chosen.
    int bestK = 7;
    uint64_t bestTotal = sums[7] + codes * 8;
    for (int k = 6; k >= 0; --k) {
        const uint64_t total = sums[k] + codes * static_cast<uint64_t>(k + 1);
        if (total < bestTotal) { // on a tie the larger k stays
            bestTotal = total;
            bestK = k;
        }
    }
    putBits(static_cast<uint32_t>(bestK), 3);
    for (int i = 1; i < count; ++i)
        putSignedRice(static_cast<int32_t>(points[i].*field) - points[i - 1].*field, bestK);
}

void BitWriter::flush()
{
    if (pendingBits_ > 0)
        putBits(0, 8 - pendingBits_);
}

uint32_t BitReader::getBitsRefilling(int n)
{
    if (n <= 0)
        return 0;
    n = std::min(n, 32);
    while (bitsLeft_ < n) {
        current_ = (current_ << 8) | reader_.readByte();
        bitsLeft_ += 8;
    }
    bitsLeft_ -= n;
    const uint32_t value = static_cast<uint32_t>((current_ >> bitsLeft_) & lowMask(n));
    current_ &= lowMask(bitsLeft_);
    return value;
}

uint32_t BitReader::getUnaryRefilling()
{
    // getUnary comes here only when the buffered bits are all 0, so they all count.
    uint64_t zeros = static_cast<uint64_t>(bitsLeft_);
    bitsLeft_ = 0;
    for (;;) {
        const uint8_t byte = reader_.readByte();
        if (byte != 0) {
            // Byte 00010100 has width 5: it adds 3 zeros, its 1 is consumed and 0100 stays
            // buffered.
            const int width = std::bit_width(byte);
            zeros += static_cast<uint64_t>(8 - width);
            bitsLeft_ = width - 1;
            current_ = byte & lowMask(bitsLeft_);
            break;
        }
        zeros += 8;
        // Past the end every byte reads as 0, so without this test the loop would not finish.
        if (!reader_.isOk())
            break;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(zeros, std::numeric_limits<uint32_t>::max()));
}

void BitReader::readDeltaChannel(InkPoint* points, int count, PointField field)
{
    if (count < 2)
        return;
    const int k = static_cast<int>(getBits(3));
    // Unsigned arithmetic: the sum wraps instead of overflowing, and the value
    // is kept in 16 bits.
    uint32_t value = static_cast<uint16_t>(points[0].*field);
    for (int i = 1; i < count; ++i) {
        value += static_cast<uint32_t>(getSignedRice(k));
        points[i].*field = static_cast<int16_t>(static_cast<uint16_t>(value));
    }
}

} // namespace qz
