/*
 * Decodes canonical prefix codes from bits that are fetched from a stream buffer one byte at a
 * time, no earlier than needed. The table constructor turns the counts per length into code
 * ranges, and decodeSymbol lengthens its code from range to range until it falls into one. Once
 * the source has run out, isActive stays false and further bits are 0.
 */
#include "stream_bit_reader.h"

#include <algorithm>
#include <utility>

namespace qz {

PrefixCodeTable::PrefixCodeTable(const std::vector<PrefixCodeLength>& lengths, std::vector<int> symbols)
    : symbols_(std::move(symbols))
{
    uint32_t code = 0;
    int previousLength = 0;
    for (const PrefixCodeLength& entry : lengths) {
        if (!levels_.empty())
            code <<= entry.length - previousLength;
        // For {1, 1}, {2, 2} the one-bit level holds code 0 and the two-bit level codes 2 and 3.
        levels_.push_back({entry.length, code, code + static_cast<uint32_t>(entry.count), symbolCount_});
        code += static_cast<uint32_t>(entry.count);
        symbolCount_ += entry.count;
        previousLength = entry.length;
    }
}

uint8_t StreamBitReader::nextByte()
{
    if (!active)
        return 0;
    const auto c = source->sbumpc();
    if (c == std::streambuf::traits_type::eof()) {
        active = false;
        return 0;
    }
    return static_cast<uint8_t>(c);
}

uint32_t StreamBitReader::readBits(int n)
{
    uint64_t value = 0;
    while (n > 0) {
        if (bitsLeft == 0) {
            current = nextByte();
            bitsLeft = 8;
        }
        const int take = std::min(n, bitsLeft);
        // The unread bits sit at the top of current, so taking 3 of them means shifting down by 5.
        value = (value << take) | static_cast<uint32_t>(current >> (8 - take));
        current = static_cast<uint8_t>(current << take);
        bitsLeft -= take;
        n -= take;
    }
    return static_cast<uint32_t>(value);
}

uint64_t StreamBitReader::readBits64(int n)
{
    if (n <= 32)
        return readBits(n);
    const uint64_t high = readBits(n - 32);
    return (high << 32) | readBits(32);
}

int StreamBitReader::decodeSymbol(const PrefixCodeTable& table)
{
    uint32_t code = 0;
    int previousLength = 0;
    for (const PrefixCodeTable::Level& level : table.levels()) {
        const int more = level.length - previousLength;
        code = (code << more) | readBits(more);
        previousLength = level.length;
        if (!active)
            break;
        // A code below firstCode cannot get here, as its prefix would have matched a shorter
        // length. With the levels of {1, 1}, {2, 2}, the bits 11 miss the first level and give
        // index 1 + (3 - 2) = 2.
        if (code < level.endCode)
            return table.symbolAt(level.firstSymbol + static_cast<int>(code - level.firstCode));
    }
    return table.symbolAt(0);
}

} // namespace qz
