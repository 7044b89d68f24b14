// Byte and bit reading for the binary format readers: a most-significant-bit-
// first bit reader over a stream buffer with canonical prefix-code decoding,
// and little-endian reads from an input stream.
#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <vector>

namespace qz {

// How many codes a canonical prefix code has of one length.
struct PrefixCodeLength {
    int length;
    int count;
};

// A canonical prefix code: the codes of one length are consecutive numbers
// given to the symbols in their listed order; the first code of the shortest
// length is 0 and each following length starts at (last code + 1) shifted
// left by the difference of the lengths.
class PrefixCodeTable {
public:
    // Without symbols a code decodes to its position in code order.
    PrefixCodeTable(const std::vector<PrefixCodeLength>& lengths, std::vector<int> symbols = {});

    struct Level {
        int length;
        uint32_t firstCode;
        uint32_t endCode; // one past the last code of this length
        int firstSymbol;  // index into symbols of the first code
    };
    const std::vector<Level>& levels() const { return levels_; }
    int symbolAt(int index) const { return symbols_.empty() ? index : symbols_[static_cast<size_t>(index)]; }
    int symbolCount() const { return symbolCount_; }

private:
    std::vector<Level> levels_;
    std::vector<int> symbols_;
    int symbolCount_ = 0;
};

class StreamBitReader {
public:
    explicit StreamBitReader(std::streambuf* source) : source(source), active(source != nullptr) {}

    int readBit() { return static_cast<int>(readBits(1)); }
    // The next n bits (0 <= n <= 32), the first read the most significant.
    // Past the end of the source every bit is 0.
    uint32_t readBits(int n);
    // Above 32 bits: the high n - 32 bits first, then the low 32.
    uint64_t readBits64(int n);
    // Once the source has ended decoding stops early and gives the first
    // listed symbol: the bits read are then made up.
    int decodeSymbol(const PrefixCodeTable& table);

    // False once a byte was wanted after the end of the source.
    bool isActive() const { return active; }

private:
    uint8_t nextByte();

    std::streambuf* source;
    bool active;
    uint8_t current = 0; // unread bits at the top, zeros below
    int bitsLeft = 0;
};

// Little-endian reads through the stream's single-byte get. Past the end the
// stream is failed and the missing bytes count as 0. Inline, so that code
// outside the library can walk the same layouts.
inline int readByte(std::istream& input)
{
    const auto c = input.get();
    return c == std::istream::traits_type::eof() ? 0 : static_cast<int>(static_cast<unsigned char>(c));
}

inline int readUInt16LE(std::istream& input)
{
    const int first = readByte(input);
    return first + 256 * readByte(input);
}

// 32-bit arithmetic: the value may come out negative.
inline int readUInt32LE(std::istream& input)
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(readByte(input)) << shift;
    return static_cast<int>(value);
}

// Skips count bytes; fewer bytes than that fail the stream.
inline void skipBytes(std::istream& input, uint64_t count)
{
    constexpr uint64_t step = uint64_t{1} << 30;
    while (count > 0 && input) {
        const auto wanted = static_cast<std::streamsize>(count < step ? count : step);
        input.ignore(wanted);
        if (input.gcount() < wanted)
            input.setstate(std::ios::failbit);
        count -= static_cast<uint64_t>(wanted);
    }
}

} // namespace qz
