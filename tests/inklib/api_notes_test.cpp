/*
 * Exercises the notes container through its C handles. Chunks are stored and looked up by name and
 * occurrence number, then the container is written through a writer handle and read back through a
 * reader handle. Read failures show in the reader's state, so the tests query the reader after a
 * read and compare the rewritten bytes to see what the document holds.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qz.h"

namespace {

std::vector<uint8_t> writtenNotes(const QzNotesDocument* notes)
{
    QzWriter* writer = qzCreateWriter();
    qzNotesDocumentWrite(notes, writer);
    // No null check is needed: even a container without chunks writes its five-byte header line.
    const uint8_t* data = qzWriterGetBufferData(writer);
    std::vector<uint8_t> bytes(data, data + qzWriterGetBufferLength(writer));
    qzWriterDestroy(writer);
    return bytes;
}

TEST(NotesApi, ChunksAreAppendedAndFoundByOccurrence)
{
    QzNotesDocument* notes = qzCreateNotesDocument();
    ASSERT_NE(notes, nullptr);
    const uint8_t first[] = {1, 2};
    const uint8_t later[] = {7, 8, 9};
    qzNotesDocumentSetChunk(notes, "AB", 0, first, 2);
    qzNotesDocumentSetChunk(notes, "AB", 0, later, 3); // never replaces
    // Occurrences 0 and 1 of this name were not set before; the lookups below find no data at 0
    // and the three bytes at 2.
    qzNotesDocumentSetChunk(notes, "N", 2, later, 3);

    int length = -1;
    const uint8_t* data = qzNotesDocumentGetChunk(notes, "AB", 0, &length);
    ASSERT_EQ(length, 2);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 2), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(qzNotesDocumentGetChunk(notes, "AB", 1, nullptr)[0], 7);
    EXPECT_EQ(qzNotesDocumentGetChunk(notes, "N", 0, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_NE(qzNotesDocumentGetChunk(notes, "N", 2, &length), nullptr);
    EXPECT_EQ(length, 3);
    // Starting from -1 shows that the failed lookup itself sets the length to 0.
    length = -1;
    EXPECT_EQ(qzNotesDocumentGetChunk(notes, "N", 3, &length), nullptr);
    EXPECT_EQ(length, 0);
    length = -1;
    EXPECT_EQ(qzNotesDocumentGetChunk(notes, nullptr, 0, &length), nullptr);
    EXPECT_EQ(length, 0);
    qzNotesDocumentSetChunk(notes, nullptr, 0, first, 2);
    qzNotesDocumentDestroy(notes);
    qzNotesDocumentDestroy(nullptr);
}

TEST(NotesApi, WrittenAndReadBackThroughByteHandles)
{
    QzNotesDocument* notes = qzCreateNotesDocument();
    // These bytes are the text "v3.0" and a newline.
    EXPECT_EQ(writtenNotes(notes), (std::vector<uint8_t>{0x76, 0x33, 0x2E, 0x30, 0x0A}));
    const uint8_t bytes[] = {1, 2};
    qzNotesDocumentSetChunk(notes, "AB", 0, bytes, 2);
    const std::vector<uint8_t> container = writtenNotes(notes);
    // After the header come the name and a newline, the length as decimal text ("2") and a
    // newline, then the raw data and a closing newline.
    EXPECT_EQ(container,
              (std::vector<uint8_t>{0x76, 0x33, 0x2E, 0x30, 0x0A, 0x41, 0x42, 0x0A, 0x32, 0x0A, 0x01, 0x02, 0x0A}));

    QzNotesDocument* copy = qzCreateNotesDocument();
    QzReader* reader = qzCreateReader(container.data(), static_cast<int>(container.size()));
    qzNotesDocumentRead(copy, reader);
    EXPECT_TRUE(qzReaderIsOk(reader));
    qzReaderDestroy(reader);
    EXPECT_EQ(writtenNotes(copy), container);

    // Damage is reported through the reader, and the chunks stay.
    const std::string damaged = "v3.0\r\n";
    // The carriage return stands where the header's newline is expected, which is enough to fail
    // the read.
    reader = qzCreateReader(reinterpret_cast<const uint8_t*>(damaged.data()), static_cast<int>(damaged.size()));
    qzNotesDocumentRead(copy, reader);
    EXPECT_FALSE(qzReaderIsOk(reader));
    qzReaderDestroy(reader);
    EXPECT_EQ(writtenNotes(copy), container);

    qzNotesDocumentDestroy(copy);
    qzNotesDocumentDestroy(notes);
}

} // namespace
