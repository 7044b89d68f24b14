/*
 * Checks how NotesDocument keeps named chunks of bytes and turns them into a container and back.
 * The container is the line v3.0 and then, for each chunk, a name line, a decimal length line, the
 * raw data and a line feed. Documents are written through a ByteWriter and read through a
 * ByteReader that carries the error state. Whole chunk lists are compared, because order and
 * repeated names are part of the result.
 */
#include "notes_document.h"
#include "inklib/ink_test_util.h"

#include <gtest/gtest.h>

using namespace qz;
using namespace qztest;

namespace {

Bytes written(const NotesDocument& notes)
{
    ByteWriter w;
    notes.write(w);
    return w.bytes();
}

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes chunk(const NotesDocument& notes, const std::string& name, int occurrence, int32_t* length = nullptr)
{
    // Starts at -1 so that a getChunk that misses without setting the length fails the check
    // below.
    int32_t n = -1;
    const uint8_t* data = notes.getChunk(name, occurrence, &n);
    if (length)
        *length = n;
    EXPECT_EQ(data == nullptr, n == 0) << name << " " << occurrence;
    return data ? Bytes(data, data + n) : Bytes();
}

using ChunkList = std::vector<std::pair<std::string, Bytes>>;

ChunkList chunksOf(const NotesDocument& notes)
{
    ChunkList list;
    for (const NotesChunk& c : notes.chunks)
        list.emplace_back(c.name, c.data);
    return list;
}

} // namespace

TEST(NotesDocument, WritesTheContainer)
{
    NotesDocument notes;
    EXPECT_EQ(written(notes), hexBytes("76 33 2E 30 0A"));

    const uint8_t ab[] = {1, 2};
    notes.setChunk("AB", 0, ab, 2);
    EXPECT_EQ(written(notes), hexBytes("76 33 2E 30 0A 41 42 0A 32 0A 01 02 0A"));

    notes.setChunk("", 0, nullptr, 0);
    // All data bytes are line feeds, which shows that data is copied unescaped and that only the
    // length line tells where it ends.
    const Bytes big(1234, 0x0A);
    notes.setChunk("big", 0, big.data(), 1234);
    const Bytes expected = concat(concat(hexBytes("76 33 2E 30 0A 41 42 0A 32 0A 01 02 0A"),
                                         textBytes("\n0\n\nbig\n1234\n")),
                                  concat(big, {0x0A}));
    EXPECT_EQ(written(notes), expected) << "an empty chunk has the length line 0 and no data";
}

TEST(NotesDocument, SetChunkOnlyAppends)
{
    NotesDocument notes;
    const uint8_t three[] = {7, 8, 9};
    // No N exists yet, so occurrences 0 and 1 are created empty and the data lands at occurrence
    // 2.
    notes.setChunk("N", 2, three, 3);
    EXPECT_EQ(chunksOf(notes), (ChunkList{{"N", {}}, {"N", {}}, {"N", {7, 8, 9}}}));
    EXPECT_EQ(chunk(notes, "N", 2), (Bytes{7, 8, 9}));
    int32_t length = -1;
    EXPECT_EQ(chunk(notes, "N", 3, &length), Bytes());
    EXPECT_EQ(length, 0);
    EXPECT_EQ(chunk(notes, "N", 0, &length), Bytes()) << "the padding chunks are empty";
    EXPECT_EQ(length, 0);

    const uint8_t newer[] = {1};
    // Three chunks named N exist, so this call replaces nothing: the new chunk goes to the end and
    // becomes occurrence 3.
    notes.setChunk("N", 0, newer, 1);
    EXPECT_EQ(chunk(notes, "N", 0), Bytes()) << "the older chunk keeps its occurrence";
    EXPECT_EQ(chunk(notes, "N", 3), Bytes{1});

    notes.setChunk("M", -1, newer, 1);
    notes.setChunk("n", 0, newer, -5);
    notes.setChunk("m", 0, nullptr, 4);
    EXPECT_EQ(notes.chunks.size(), 6u) << "negative occurrence ignored; no data for NULL or length <= 0";
    EXPECT_EQ(chunk(notes, "n", 0, &length), Bytes());
    EXPECT_EQ(length, 0);
    EXPECT_EQ(chunk(notes, "M", 0), Bytes()) << "names are case-sensitive";
    EXPECT_EQ(notes.getChunk("N", -1, nullptr), nullptr);
    EXPECT_EQ(notes.getChunk("N", 2, nullptr), notes.chunks[2].data.data()) << "no length pointer needed";
}

TEST(NotesDocument, ReadsContainers)
{
    const ChunkList before{{"old", {5}}};
    // The last column shows how far a failing read gets. A bad first line leaves the old chunk in
    // place; once the header is accepted the old chunks are gone, and those completed before the
    // error stay. A surplus line feed fails because it counts as an empty name with no length
    // after it.
    const struct {
        const char* label;
        Bytes input;
        bool ok;
        ChunkList chunks; // the document afterwards
    } cases[] = {
        {"header only", textBytes("v3.0\n"), true, {}},
        {"header without its line feed", textBytes("v3.0"), true, {}},
        {"two chunks", textBytes("v3.0\nAB\n2\n\x01\x02\nC\n0\n\n"), true, {{"AB", {1, 2}}, {"C", {}}}},
        {"empty name, data holding line feeds", textBytes("v3.0\n\n3\n\n\n\n"), true, {{"", {10, 10, 10}}}},
        {"last chunk without its line feed", textBytes("v3.0\nA\n1\nz"), true, {{"A", {'z'}}}},
        {"blanks and a sign before the length", textBytes("v3.0\nA\n \t+2\nxy\n"), true, {{"A", {'x', 'y'}}}},
        {"the byte after the length is skipped whatever it is", textBytes("v3.0\nA\n2 xy\n"), true,
         {{"A", {'x', 'y'}}}},
        {"empty buffer", {}, false, before},
        {"other first line", textBytes("v2.0\nA\n1\nz\n"), false, before},
        {"carriage return after the header", textBytes("v3.0\r\nA\n1\nz\n"), false, before},
        {"empty first line", textBytes("\nv3.0\n"), false, before},
        {"ends after a name line", textBytes("v3.0\nA\n1\nz\nB\n"), false, {{"A", {'z'}}}},
        {"one line feed too many", textBytes("v3.0\nA\n1\nz\n\n"), false, {{"A", {'z'}}}},
        {"length beyond the data", textBytes("v3.0\nA\n1\nz\nB\n5\nabcd"), false, {{"A", {'z'}}}},
        {"negative length", textBytes("v3.0\nA\n-1\n\n"), false, {}},
        {"length beyond 32 bits", textBytes("v3.0\nA\n2147483648\nz\n"), false, {}},
        {"very long digit run", textBytes("v3.0\nA\n" + std::string(400, '9') + "\nz\n"), false, {}},
        {"sign without digits", textBytes("v3.0\nA\n+\nz\n"), false, {}},
        {"no number", textBytes("v3.0\nA\nx\n"), false, {}},
    };
    for (const auto& c : cases) {
        NotesDocument notes;
        notes.chunks = {{"old", {5}}};
        ByteReader r(c.input.data(), static_cast<int32_t>(c.input.size()));
        notes.read(r);
        EXPECT_EQ(r.isOk(), c.ok) << c.label;
        if (c.ok) {
            EXPECT_EQ(r.position(), 0) << c.label << ": success leaves the position alone";
        }
        EXPECT_EQ(chunksOf(notes), c.chunks) << c.label;
    }
}

TEST(NotesDocument, ReadParsesFromTheFirstByteWhateverThePosition)
{
    NotesDocument source;
    const uint8_t data[] = {0, 10, 255};
    source.setChunk("QZ_INK_DOCUMENT", 0, data, 3);
    // Occurrence 3 with one chunk present adds two empty ones in between, so the round trip covers
    // repeated names and empty chunks.
    source.setChunk("QZ_INK_DOCUMENT", 3, data, 1);
    const Bytes bytes = written(source);

    ByteReader r(bytes.data(), static_cast<int32_t>(bytes.size()));
    // These two calls consume five bytes, exactly the header and its line feed. A read starting
    // here would take the chunk name for the header and fail.
    r.readUInt32();
    r.readByte();
    NotesDocument back;
    back.read(r);
    EXPECT_TRUE(r.isOk());
    EXPECT_EQ(r.position(), 5);
    EXPECT_EQ(chunksOf(back), chunksOf(source));
    EXPECT_EQ(written(back), bytes);
}
