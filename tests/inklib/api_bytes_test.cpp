/*
 * Exercises the byte reader and writer through their C handles. Values go in through a writer,
 * written() copies its buffer out, and a reader over that copy must return the same values in the
 * same order. The reader remembers a failure, which the tests observe through its success and end
 * queries.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "qz.h"

namespace {

std::vector<uint8_t> written(QzWriter* writer)
{
    // An empty writer hands out a null pointer, so null becomes an empty vector here.
    const uint8_t* data = qzWriterGetBufferData(writer);
    return data ? std::vector<uint8_t>(data, data + qzWriterGetBufferLength(writer)) : std::vector<uint8_t>();
}

TEST(ByteApi, ReaderOverNoBytes)
{
    // The array holds a nonzero byte but is passed with length 0, so the 0 returned below cannot
    // come from it.
    const uint8_t none[1] = {0x7F};
    QzReader* reader = qzCreateReader(none, 0);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(qzReaderIsAtEnd(reader));
    EXPECT_TRUE(qzReaderIsOk(reader));
    EXPECT_EQ(qzReaderGetByte(reader), 0);
    EXPECT_FALSE(qzReaderIsOk(reader));
    // Being at the end also requires that no read has failed: the failed read turns the earlier
    // true into false.
    EXPECT_FALSE(qzReaderIsAtEnd(reader));
    qzReaderDestroy(reader);
    qzReaderDestroy(nullptr);
}

TEST(ByteApi, WriterStartsAndClearsEmpty)
{
    QzWriter* writer = qzCreateWriter();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(qzWriterGetBufferData(writer), nullptr);
    EXPECT_EQ(qzWriterGetBufferLength(writer), 0);
    qzWriterPutByte(writer, 0);
    EXPECT_NE(qzWriterGetBufferData(writer), nullptr);
    EXPECT_EQ(qzWriterGetBufferLength(writer), 1);
    qzWriterClear(writer);
    EXPECT_EQ(qzWriterGetBufferData(writer), nullptr);
    EXPECT_EQ(qzWriterGetBufferLength(writer), 0);
    qzWriterDestroy(writer);
    qzWriterDestroy(nullptr);
}

// Every put writes little-endian bytes that the matching get reads back, and
// the reader ends exactly at the end.
TEST(ByteApi, EveryValueKindRoundTrips)
{
    QzWriter* writer = qzCreateWriter();
    qzWriterPutBool(writer, true);
    qzWriterPutBool(writer, false);
    qzWriterPutByte(writer, 0xAB);
    qzWriterPutUInt16(writer, 0xFFFE);
    qzWriterPutUInt32(writer, 0x12345678u);
    qzWriterPutUInt64(writer, 0x0102030405060708ull);
    qzWriterPutFloat(writer, -1.5f);
    qzWriterPutDouble(writer, 1.0);
    const std::vector<uint8_t> bytes = written(writer);
    // In the second row -1.5f is 0xBFC00000 and 1.0 is 0x3FF0000000000000, both with the lowest
    // byte first.
    const std::vector<uint8_t> expected = {
        0x01, 0x00, 0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
        0x00, 0x00, 0xC0, 0xBF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,
    };
    EXPECT_EQ(bytes, expected);

    QzReader* reader = qzCreateReader(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(qzReaderGetBool(reader));
    EXPECT_FALSE(qzReaderGetBool(reader));
    EXPECT_EQ(qzReaderGetByte(reader), 0xAB);
    EXPECT_EQ(qzReaderGetUInt16(reader), 0xFFFE);
    EXPECT_EQ(qzReaderGetUInt32(reader), 0x12345678u);
    EXPECT_EQ(qzReaderGetUInt64(reader), 0x0102030405060708ull);
    EXPECT_EQ(qzReaderGetFloat(reader), -1.5f);
    EXPECT_EQ(qzReaderGetDouble(reader), 1.0);
    EXPECT_TRUE(qzReaderIsAtEnd(reader));
    EXPECT_TRUE(qzReaderIsOk(reader));
    qzReaderDestroy(reader);
    qzWriterDestroy(writer);
}

TEST(ByteApi, ReadingPastTheEndAndSetErrorLast)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03};
    QzReader* reader = qzCreateReader(bytes, 3);
    // The missing fourth byte counts as 0, so 01 02 03 gives 0x00030201; the partial value is
    // returned along with the error.
    EXPECT_EQ(qzReaderGetUInt32(reader), 0x030201u);
    EXPECT_FALSE(qzReaderIsOk(reader));
    EXPECT_FALSE(qzReaderIsAtEnd(reader));
    qzReaderDestroy(reader);

    reader = qzCreateReader(bytes, 3);
    qzReaderSetError(reader);
    EXPECT_FALSE(qzReaderIsOk(reader));
    // The byte 1 is still unread, but once the error is set a read returns 0.
    EXPECT_EQ(qzReaderGetByte(reader), 0);
    EXPECT_FALSE(qzReaderIsOk(reader));
    qzReaderDestroy(reader);
}

} // namespace
