// The notes chunk container: an ordered list of named byte chunks, stored as
// the line "v3.0" and, per chunk, a name line, a decimal length line and the
// raw bytes. Several chunks may share a name; they are told apart by their
// occurrence, the position among the chunks of that name.
#pragma once

#include "byte_io.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

struct NotesChunk {
    std::string name; // compared byte for byte; may be empty
    std::vector<uint8_t> data;
};

class NotesDocument {
public:
    std::vector<NotesChunk> chunks;

    // The data of the chunk that is the given occurrence (0 = first) of name,
    // or null when there is none or its data is empty. length (when given)
    // receives the data size, 0 when there is no such chunk. The pointer stays
    // valid until the document changes.
    const uint8_t* getChunk(std::string_view name, int occurrence, int32_t* length) const;

    // Appends a chunk with a copy of the bytes, after as many empty chunks of
    // that name as it takes to make it that occurrence. Never replaces: when
    // the occurrence exists already the new chunk becomes a later one.
    // A negative occurrence does nothing.
    void setChunk(std::string_view name, int occurrence, const uint8_t* data, int32_t length);

    void write(ByteWriter& writer) const;

    // Parses the whole of the reader's bytes, wherever its position stands,
    // and replaces the chunks. Success leaves the position alone; a failure
    // sets the reader's error and keeps the chunks read before it (or all the
    // old chunks when the header is wrong).
    void read(ByteReader& reader);
};

} // namespace qz
