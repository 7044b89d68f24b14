/*
 * Checks the input stream and the chunk layer on top of it by reading back bytes whose values are
 * known in advance. One test opens the same bytes through six kinds of source and puts each
 * through one sequence of reads, a skip and two failing reads. The others read from plain buffers:
 * an opened chunk attaches itself to the stream, sets the byte order for the values that follow,
 * counts the payload read, and must be closed or left before the stream is free of it. ByteWriter
 * lays out the chunks for most of these tests.
 */
#include "gt_byte_writer.h"
#include "gt_stream.h"
#include "gt_test_context.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The values run 1, 8, 15 and so on, modulo 256. As 7 is odd, 256 neighbouring bytes all differ,
// so data that arrives shifted by less than 256 places cannot compare equal.
std::vector<uint8_t> countingBytes(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t k = 0; k < n; ++k)
        bytes[k] = static_cast<uint8_t>(k * 7 + 1);
    return bytes;
}

// The caller's read function hands out at most 100 bytes at a time.
struct Trickle {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// The position lives in the Trickle, so successive calls go on where the last one stopped. At the
// end of the bytes the minimum is 0, nothing is copied and 0 is returned.
size_t trickleRead(void* destination, size_t size, void* source)
{
    auto* t = static_cast<Trickle*>(source);
    size_t n = std::min({size, static_cast<size_t>(100), t->bytes->size() - t->at});
    std::memcpy(destination, t->bytes->data() + t->at, n);
    t->at += n;
    return n;
}

// The process id keeps test processes that run at the same time apart. Within one process the same
// name gives the same path.
std::string tempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            ("gt_stream_" + std::to_string(getpid()) + "_" + name)).string();
}

TEST(GtStream, EverySourceDeliversTheSameBytes)
{
    // More than one buffer's worth, so refills happen in the middle of values.
    const std::vector<uint8_t> bytes = countingBytes(3001);
    const std::string path = tempPath("source.bin");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loop opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    enum Source { file, memory, callback, buffer, piece, pieceRef };
    const Source sources[] = {file, memory, callback, buffer, piece, pieceRef};
    const char* names[] = {"file", "memory", "callback", "buffer", "piece", "pieceRef"};
    IcuContext context;
    for (Source source : sources) {
        SCOPED_TRACE(names[source]);
        GtInputStream s;
        Trickle trickle{&bytes};
        // The pieceRef source gets the addresses of these two variables, so they are declared
        // outside the switch and live until the stream is closed.
        const void* data = bytes.data();
        const uint64_t length = bytes.size();
        switch (source) {
        case file: ASSERT_TRUE(gtStreamOpenFile(&s, path.c_str())); break;
        case memory: ASSERT_TRUE(gtStreamOpenMemory(context, &s, bytes.data(), bytes.size())); break;
        case callback: ASSERT_TRUE(gtStreamOpenCallback(&s, trickleRead, &trickle)); break;
        case buffer: ASSERT_TRUE(gtStreamOpenBuffer(&s, bytes.data(), bytes.data() + bytes.size())); break;
        case piece: ASSERT_TRUE(gtStreamOpenPiece(&s, bytes.data(), bytes.size())); break;
        case pieceRef: ASSERT_TRUE(gtStreamOpenPieceRef(&s, &data, &length)); break;
        }
        // With no chunk open nothing is swapped, and the first two bytes, 1 and 8, read as 0x0801.
        EXPECT_FALSE(gtStreamSwapping(&s));
        uint16_t v16 = 0;
        uint32_t v32 = 0;
        ASSERT_TRUE(gtStreamReadU16(&s, &v16));
        EXPECT_EQ(v16, bytes[0] | bytes[1] << 8);
        ASSERT_TRUE(gtStreamSkip(&s, 1019));
        ASSERT_TRUE(gtStreamReadU32(&s, &v32)); // bytes 1021..1024 straddle the first refill
        // The four bytes are 0xEC, 0xF3, 0xFA and 0x01, giving 0x01FAF3EC. The top byte is widened
        // to unsigned first, because shifting a large byte by 24 as an int would reach the sign
        // bit.
        EXPECT_EQ(v32, static_cast<uint32_t>(bytes[1021] | bytes[1022] << 8 | bytes[1023] << 16) |
                           static_cast<uint32_t>(bytes[1024]) << 24);
        std::vector<uint8_t> middle(1500);
        ASSERT_TRUE(gtStreamReadBytes(&s, middle.data(), middle.size()));
        EXPECT_TRUE(std::equal(middle.begin(), middle.end(), bytes.begin() + 1025));
        // The reads so far end at 1025 + 1500 = 2525, which leaves 476 of the 3001 bytes.
        std::vector<uint8_t> rest(477);
        EXPECT_FALSE(gtStreamReadBytes(&s, rest.data(), rest.size())) << "one byte short";
        // The failed read is not undone: 476 bytes were left before it, yet now even two cannot be
        // read.
        EXPECT_FALSE(gtStreamReadU16(&s, &v16));
        // What has to be released depends on how the stream was opened, so the closing call must
        // match the opening one. The plain buffer needs none.
        switch (source) {
        case file: EXPECT_TRUE(gtStreamCloseFile(&s)); break;
        case memory: gtStreamCloseMemory(context, &s); break;
        case callback: gtStreamReleaseBuffer(&s); break;
        case buffer: break;
        case piece:
        case pieceRef: gtStreamClosePiece(&s); break;
        }
    }
    std::filesystem::remove(path);
    GtInputStream s;
    EXPECT_FALSE(gtStreamOpenFile(&s, tempPath("missing.bin").c_str()));
}

// A header has eight bytes: a two-byte tag, a two-byte parameter and a four-byte length. Where
// 0xFE stands in the tag gives the byte order, and a tag with 0xFE in both places or in neither is
// refused.
TEST(GtStream, ChunkByteOrderComesFromTheMarker)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> header;
        bool opens;
        bool swapped;
    };
    const Case cases[] = {
        {"marker in the high byte: little-endian", {0xA1, 0xFE, 0x02, 0x01, 0x03, 0, 0, 0}, true, false},
        {"marker in the low byte: big-endian", {0xFE, 0xA1, 0x01, 0x02, 0, 0, 0, 0x03}, true, true},
        {"both bytes 0xFE", {0xFE, 0xFE, 0, 0, 0, 0, 0, 0}, false, false},
        {"no marker", {0xA1, 0xA1, 0, 0, 0, 0, 0, 0}, false, false},
        {"cut inside the length", {0xA1, 0xFE, 0x02, 0x01, 0x03}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.header;
        // The case that is cut short must stay at five bytes; a payload added to it would complete
        // the length.
        if (bytes.size() == 8)
            bytes.insert(bytes.end(), {0xAA, 0xBB, 0xCC});
        GtInputStream s;
        ASSERT_TRUE(gtStreamOpenBuffer(&s, bytes.data(), bytes.data() + bytes.size()));
        GtChunk chunk;
        ASSERT_EQ(gtChunkOpen(&chunk, &s), c.opens);
        if (!c.opens) {
            EXPECT_EQ(s.chunk, nullptr) << "a failed open leaves no chunk behind";
            continue;
        }
        // Both openable headers decode to the same tag, parameter and length, although their bytes
        // are stored in opposite orders.
        EXPECT_EQ(chunk.tag, 0xFEA1);
        EXPECT_EQ(chunk.param, 0x0102);
        EXPECT_EQ(chunk.length, 3u);
        EXPECT_EQ(chunk.swapped, c.swapped);
        EXPECT_EQ(chunk.consumed, 0u) << "the header is not counted";
        EXPECT_EQ(s.chunk, &chunk);
        uint16_t v = 0;
        ASSERT_TRUE(gtStreamReadU16(&s, &v));
        // The chunk's order also governs its payload: AA BB reads as 0xAABB when swapped and as
        // 0xBBAA otherwise.
        EXPECT_EQ(v, c.swapped ? 0xAABB : 0xBBAA);
        EXPECT_TRUE(gtChunkClose(&chunk, &s));
        EXPECT_EQ(s.chunk, nullptr);
    }
}

TEST(GtStream, NestedChunksInheritTheOrderAndCountPayloads)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        ByteWriter w(big);
        w.beginChunk(0xFEA1, 0);
        w.u32(0x01020304);
        w.beginChunk(0xFEA2, 7);
        w.u16(0x0506);
        w.u16(0x0708); // left unread: closing skips it
        w.endChunk();
        w.u16(0x090A);
        w.endChunk();
        const std::vector<uint8_t>& bytes = w.bytes();

        GtInputStream s;
        ASSERT_TRUE(gtStreamOpenBuffer(&s, bytes.data(), bytes.data() + bytes.size()));
        GtChunk outer, inner;
        ASSERT_TRUE(gtChunkOpen(&outer, &s));
        EXPECT_EQ(outer.swapped, big);
        uint32_t v32 = 0;
        ASSERT_TRUE(gtStreamReadU32(&s, &v32));
        EXPECT_EQ(v32, 0x01020304u);
        ASSERT_TRUE(gtChunkOpen(&inner, &s));
        EXPECT_EQ(inner.swapped, big) << "the marker says: same order as the parent";
        EXPECT_EQ(inner.param, 7);
        EXPECT_EQ(outer.consumed, 4u) << "the child's header is not counted in the parent";
        // The position adds what each open chunk has consumed to the eight bytes of its header: 12
        // for the outer and 8 for the inner, so 20.
        EXPECT_EQ(gtStreamPosition(&s), (4u + 8u) + (0u + 8u));
        uint16_t v16 = 0;
        ASSERT_TRUE(gtStreamReadU16(&s, &v16));
        EXPECT_EQ(v16, 0x0506);
        ASSERT_TRUE(gtChunkClose(&inner, &s));
        // Closing the child adds its whole payload of four bytes, two read and two skipped, to the
        // four the parent had counted.
        EXPECT_EQ(outer.consumed, 8u);
        ASSERT_TRUE(gtStreamReadU16(&s, &v16));
        EXPECT_EQ(v16, 0x090A);
        EXPECT_TRUE(gtChunkLeave(&outer, &s));
        EXPECT_EQ(s.chunk, nullptr);
    }
}

TEST(GtStream, OverrunChunksAndArrays)
{
    ByteWriter w(true);
    w.beginChunk(0xFEA2, 0);
    w.u16(0x1122);
    w.u16(0x3344);
    w.endChunk();
    w.u16(0x5566); // past the chunk
    const std::vector<uint8_t>& bytes = w.bytes();

    GtInputStream s;
    ASSERT_TRUE(gtStreamOpenBuffer(&s, bytes.data(), bytes.data() + bytes.size()));
    GtChunk chunk;
    ASSERT_TRUE(gtChunkOpen(&chunk, &s));
    uint16_t values[3] = {};
    // A chunk's length does not stop a read. The third value lies behind the four-byte payload and
    // is still delivered in the chunk's byte order.
    ASSERT_TRUE(gtStreamReadArray(&s, values, sizeof values[0], 3));
    EXPECT_EQ(values[0], 0x1122);
    EXPECT_EQ(values[1], 0x3344);
    EXPECT_EQ(values[2], 0x5566);
    // Six bytes were read against a length of four; the remainder stays at zero instead of
    // wrapping around.
    EXPECT_EQ(gtChunkRemaining(&chunk), 0u);
    EXPECT_FALSE(gtChunkLeave(&chunk, &s)) << "the chunk was read past its length";

    ASSERT_TRUE(gtStreamOpenBuffer(&s, bytes.data(), bytes.data() + bytes.size()));
    ASSERT_TRUE(gtChunkOpen(&chunk, &s));
    ASSERT_TRUE(gtStreamReadArray(&s, values, sizeof values[0], 2));
    EXPECT_TRUE(gtChunkClose(&chunk, &s));
    EXPECT_FALSE(gtStreamReadArray(&s, values, sizeof values[0], 2)) << "one value is left";
}

TEST(GtStream, AlignSkipsToTheNextMultiple)
{
    const std::vector<uint8_t> bytes = countingBytes(64);
    ByteWriter w;
    w.beginChunk(0xFEA2, 0);
    w.raw(bytes);
    w.endChunk();
    GtInputStream s;
    ASSERT_TRUE(gtStreamOpenBuffer(&s, w.bytes().data(), w.bytes().data() + w.bytes().size()));
    GtChunk chunk;
    ASSERT_TRUE(gtChunkOpen(&chunk, &s));
    ASSERT_TRUE(gtStreamSkip(&s, 3));
    EXPECT_EQ(gtStreamPosition(&s), 11u);
    // Alignment works on the stream position, header included: 8 + 3 = 11, so five bytes are
    // skipped to reach 16, which is payload byte 8.
    ASSERT_TRUE(gtStreamAlign(&s, 16));
    EXPECT_EQ(gtStreamPosition(&s), 16u);
    ASSERT_TRUE(gtStreamAlign(&s, 16));
    EXPECT_EQ(gtStreamPosition(&s), 16u) << "already aligned";
    // A multiple of zero is accepted and moves nothing, as the next byte read shows.
    ASSERT_TRUE(gtStreamAlign(&s, 0));
    uint8_t next = 0;
    ASSERT_TRUE(gtStreamReadBytes(&s, &next, 1));
    EXPECT_EQ(next, bytes[8]);
}

} // namespace
