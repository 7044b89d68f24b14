/*
 * Builds unsigned values from single bytes by shifting, so the machine's own byte order does not
 * matter; running out of bytes sets failbit.
 */
#include "document/little_endian.h"

namespace quillane {

namespace {

std::uint32_t readLittleEndian(std::istream& input, int byteCount)
{
    std::uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        const auto byte = input.get();
        if (byte == std::istream::traits_type::eof()) {
            input.setstate(std::ios_base::failbit);
            return 0;
        }
        // The bytes 0x34, 0x12 give 0x34 | 0x12 << 8 = 0x1234.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(byte)) << (8 * i);
    }
    return value;
}

} // namespace

std::uint16_t readUInt16LE(std::istream& input)
{
    return static_cast<std::uint16_t>(readLittleEndian(input, 2));
}

std::uint32_t readUInt32LE(std::istream& input)
{
    return readLittleEndian(input, 4);
}

void skipBytes(std::istream& input, std::streamsize count)
{
    // A count of zero or less leaves the stream untouched.
    if (count > 0 && input.ignore(count).gcount() != count)
        input.setstate(std::ios_base::failbit);
}

} // namespace quillane
