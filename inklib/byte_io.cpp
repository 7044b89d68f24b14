/*
 * Converts integers and floating-point values to and from bytes, lowest byte first whatever the
 * byte order of the machine. Multi-byte reads go through readByte, so the end of the data is
 * handled in one place.
 */
#include "byte_io.h"

#include <cstring>

namespace qz {

uint16_t ByteReader::readUInt16()
{
    // Separate statements fix the order of the two reads; within one expression it would be
    // unspecified.
    const uint16_t b0 = readByte();
    const uint16_t b1 = readByte();
    return static_cast<uint16_t>(b0 | (b1 << 8));
}

uint32_t ByteReader::readUInt32()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(readByte()) << (8 * i);
    return v;
}

uint64_t ByteReader::readUInt64()
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(readByte()) << (8 * i);
    return v;
}

float ByteReader::readFloat()
{
    const uint32_t bits = readUInt32();
    float f;
    // Copies the bit pattern unchanged, where a cast would convert the number.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double ByteReader::readDouble()
{
    const uint64_t bits = readUInt64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Only the low 16 bits are stored: 0x12345 gives the bytes 45 23.
void ByteWriter::putUInt16(uint32_t value)
{
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::putUInt32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::putUInt64(uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::putFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putUInt32(bits);
}

void ByteWriter::putDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putUInt64(bits);
}

void ByteWriter::putBytes(const uint8_t* data, size_t count)
{
    // With a count of 0, data is not used.
    if (count)
        bytes_.insert(bytes_.end(), data, data + count);
}

} // namespace qz
