/*
 * Checks little-endian reading and writing of fixed-size values, first each side against literal
 * bytes and then the two together. The reader reports failure through a lasting error state: bytes
 * beyond the end read as zero, and callers check isOk or isAtEnd once after a series of reads.
 */
#include "byte_io.h"

#include <gtest/gtest.h>

using namespace qz;

TEST(ByteReader, ReadsAndErrorState)
{
    {
        ByteReader r(nullptr, 0);
        EXPECT_TRUE(r.isAtEnd());
        EXPECT_TRUE(r.isOk());
        EXPECT_EQ(r.readByte(), 0);
        EXPECT_FALSE(r.isOk());
        // After a failed read isAtEnd is false too, so a true result means that the data was used
        // up exactly and without error.
        EXPECT_FALSE(r.isAtEnd());
    }
    {
        const uint8_t bytes[] = {1, 2, 3};
        ByteReader r(bytes, 3);
        // The three bytes present fill the low positions and the missing fourth counts as 0,
        // giving 0x00030201.
        EXPECT_EQ(r.readUInt32(), 0x030201u);
        EXPECT_FALSE(r.isOk());
        EXPECT_FALSE(r.isAtEnd());
    }
    {
        const uint8_t bytes[] = {1, 0};
        ByteReader r(bytes, 2);
        EXPECT_EQ(r.readUInt16(), 1);
        EXPECT_TRUE(r.isAtEnd());
        EXPECT_TRUE(r.isOk());
    }
    {
        const uint8_t bytes[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        ByteReader r(bytes, 10);
        r.setError();
        EXPECT_FALSE(r.isOk());
        // Once the error is set, even bytes that are present read as 0 and not as 9.
        EXPECT_EQ(r.readByte(), 0);
        EXPECT_EQ(r.readUInt64(), 0u);
        EXPECT_FALSE(r.isOk()) << "the error state lasts";
    }
}

TEST(ByteReader, LittleEndianValues)
{
    // In order: two bools, a uint32, a uint64, the float 1.0 (00 00 80 3F), the double 1.0 (ending
    // in F0 3F) and 0xFFFE, 28 bytes in all.
    const uint8_t bytes[] = {0x01, 0x00, 0x78, 0x56, 0x34, 0x12, 0x08, 0x07, 0x06, 0x05,
                             0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, 0xFE, 0xFF};
    ByteReader r(bytes, sizeof bytes);
    EXPECT_TRUE(r.readBool());
    EXPECT_FALSE(r.readBool());
    EXPECT_EQ(r.readUInt32(), 0x12345678u);
    EXPECT_EQ(r.readUInt64(), 0x0102030405060708ull);
    EXPECT_EQ(r.readFloat(), 1.0f);
    EXPECT_EQ(r.readDouble(), 1.0);
    EXPECT_EQ(static_cast<int16_t>(r.readUInt16()), -2) << "signed values reinterpret";
    EXPECT_TRUE(r.isAtEnd());
}

TEST(ByteReader, PartialMultiByteReadKeepsExistingBytes)
{
    const uint8_t bytes[] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    ByteReader r(bytes, sizeof bytes);
    r.readUInt16();
    // Two bytes are already gone, so CC DD EE become the low three bytes and the upper five are 0.
    EXPECT_EQ(r.readUInt64(), 0xEEDDCCull);
    EXPECT_FALSE(r.isOk());
}

TEST(ByteWriter, PutsLittleEndian)
{
    ByteWriter w;
    EXPECT_EQ(w.data(), nullptr);
    EXPECT_EQ(w.length(), 0);
    w.putByte(0);
    EXPECT_EQ(w.length(), 1);
    EXPECT_NE(w.data(), nullptr);
    w.clear();
    EXPECT_EQ(w.length(), 0);

    w.putUInt32(0x12345678);
    // The cast gives 0xFFFFFFFE, of which only the low 16 bits are written, as FE FF.
    w.putUInt16(static_cast<uint32_t>(-2));
    w.putDouble(1.0);
    w.putBool(true);
    w.putBool(false);
    // Only the low byte is kept: 0x1FF is written as FF.
    w.putByte(0x1FF);
    w.putFloat(1.0f);
    w.putUInt64(0x0102030405060708ull);
    const std::vector<uint8_t> expected = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0,
                                           0xF0, 0x3F, 1, 0, 0xFF, 0, 0, 0x80, 0x3F, 8, 7, 6,
                                           5, 4, 3, 2, 1};
    EXPECT_EQ(w.bytes(), expected);
}

TEST(ByteWriter, RoundTripsThroughReader)
{
    ByteWriter w;
    w.putUInt16(0xBEEF);
    w.putUInt32(0xDEADBEEF);
    w.putUInt64(0xFFFFFFFFFFFFFFFFull);
    w.putFloat(-3.5f);
    w.putDouble(-1e300);
    ByteReader r(w.data(), w.length());
    EXPECT_EQ(r.readUInt16(), 0xBEEF);
    EXPECT_EQ(r.readUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.readUInt64(), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(r.readFloat(), -3.5f);
    EXPECT_EQ(r.readDouble(), -1e300);
    EXPECT_TRUE(r.isAtEnd());
}
