// Most-significant-bit-first bit streams over the byte reader and writer, with
// the Golomb-Rice codes and per-channel deltas of bit-packed strokes.
#pragma once

#include "byte_io.h"
#include "ink_model.h"

#include <bit>
#include <cstdint>

namespace qz {

// One int16 field of a point (&InkPoint::x, &InkPoint::y, ...).
using PointField = int16_t InkPoint::*;

class BitWriter {
public:
    explicit BitWriter(ByteWriter& writer) : writer_(writer) {}
    ~BitWriter() { flush(); }
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    void putBit(uint32_t bit) { putBits(bit & 1u, 1); }
    // The n low bits of value, most significant first; 0 <= n <= 32.
    void putBits(uint32_t value, int n);
    void putZeros(uint64_t n);
    // Rice parameters k lie in 0 .. 31.
    void putRice(uint32_t value, int k);
    void putSignedRice(int32_t value, int k);
    // k (3 bits, the one giving the shortest codes) and the count - 1 signed
    // differences of one field of the points.
    void writeDeltaChannel(const InkPoint* points, int count, PointField field);
    // Pads the unfinished byte with 0 bits and appends it.
    void flush();

    static uint64_t riceLength(uint32_t value, int k) { return (value >> k) + 1u + static_cast<uint32_t>(k); }
    static uint64_t signedRiceLength(int32_t value, int k) { return riceLength(zigZag(value), k); }

    // 0, -1, 1, -2, 2 ... -> 0, 1, 2, 3, 4 ..., in unsigned arithmetic so that
    // the extremes of int32 are well defined.
    static uint32_t zigZag(int32_t v)
    {
        return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
    }

private:
    ByteWriter& writer_;
    uint64_t pending_ = 0; // bits of the unfinished byte, right-aligned
    int pendingBits_ = 0;  // always below 8 between calls
};

class BitReader {
public:
    explicit BitReader(ByteReader& reader) : reader_(reader) {}
    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    uint32_t getBit() { return getBits(1); }
    // 0 <= n <= 32. Reads only the bytes it needs, so that the byte reader
    // stands just after the last byte a stream touched.
    uint32_t getBits(int n)
    {
        if (n <= 0 || n > bitsLeft_)
            return getBitsRefilling(n);
        bitsLeft_ -= n;
        const auto value = static_cast<uint32_t>(current_ >> bitsLeft_);
        current_ &= (uint64_t{1} << bitsLeft_) - 1;
        return value;
    }
    // The number of 0 bits before the next 1 bit, which is consumed. Stops at
    // a 0 byte read past the end of the data; the reader's error then tells.
    uint32_t getUnary()
    {
        if (current_ == 0)
            return getUnaryRefilling();
        const int width = std::bit_width(current_);
        const auto zeros = static_cast<uint32_t>(bitsLeft_ - width);
        bitsLeft_ = width - 1;
        current_ &= (uint64_t{1} << bitsLeft_) - 1;
        return zeros;
    }
    uint32_t getRice(int k)
    {
        const uint32_t quotient = getUnary();
        return (quotient << k) + getBits(k);
    }
    int32_t getSignedRice(int k) { return unZigZag(getRice(k)); }
    // Fills points 1 .. count - 1 of one field from point 0 and the differences.
    void readDeltaChannel(InkPoint* points, int count, PointField field);

    // Bits still buffered from bytes already taken from the reader.
    int bufferedBits() const { return bitsLeft_; }

    static int32_t unZigZag(uint32_t z) { return static_cast<int32_t>((z >> 1) ^ (0u - (z & 1u))); }

private:
    uint32_t getBitsRefilling(int n);
    uint32_t getUnaryRefilling();

    ByteReader& reader_;
    uint64_t current_ = 0; // the unread bits, right-aligned
    int bitsLeft_ = 0;
};

} // namespace qz
