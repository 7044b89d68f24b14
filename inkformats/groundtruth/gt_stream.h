// Buffered input of the tagged binary ink container and its chunks. A chunk
// starts with a 16-bit tag 0xFEnn whose 0xFE byte tells the byte order: read
// as 0xFEnn the chunk has the order of its parent, read as 0xnnFE the
// opposite one. Values are little-endian while no chunk says otherwise.
#pragma once

#include "gt_context.h"

#include <cstddef>
#include <cstdint>

// Delivers at most size bytes of source into destination; 0 at the end.
using GtReadFunction = size_t (*)(void* destination, size_t size, void* source);

struct GtChunk;

struct GtInputStream {
    uint64_t bufferSize; // own buffer: 1024; a piece: its length; bytes read in place: 0
    uint8_t* buffer;
    uint8_t* bufferEnd;  // one past the last valid byte
    uint8_t* cursor;     // the next unread byte
    GtReadFunction read; // null when the stream cannot refill
    void* source;
    uint8_t swap;        // byte order while no chunk is open
    GtChunk* chunk;      // the innermost open chunk, null at top level
    // Where the source stands after the bytes it delivered: counted, since a
    // pipe cannot tell its position.
    uint64_t sourceOffset;
};

struct GtMemorySource {
    const uint8_t* begin;
    const uint8_t* position;
    const uint8_t* end;
};

// An open chunk, normally the caller's local; it must be closed or left before
// it goes out of scope.
struct GtChunk {
    uint16_t tag;
    uint16_t param;
    uint32_t length;   // payload bytes after the 8-byte header
    uint8_t swapped;   // values are byte-reversed on reading
    GtChunk* parent;
    uint64_t consumed; // payload bytes read so far
};

inline constexpr uint64_t gtStreamBufferSize = 1024;

// "-" reads standard input (a file or a pipe); otherwise the file is opened
// for binary reading.
bool gtStreamOpenFile(GtInputStream* stream, const char* path);
// True when closing the file succeeded (standard streams stay open).
bool gtStreamCloseFile(GtInputStream* stream);
bool gtStreamOpenMemory(GtContext* context, GtInputStream* stream, const void* data, uint64_t length);
void gtStreamCloseMemory(GtContext* context, GtInputStream* stream);
bool gtStreamOpenCallback(GtInputStream* stream, GtReadFunction read, void* source);
// The caller's bytes are read in place and must outlive the stream.
bool gtStreamOpenBuffer(GtInputStream* stream, const void* begin, const void* end);
// The caller's piece is the buffer; the stream ends after it.
bool gtStreamOpenPiece(GtInputStream* stream, const void* data, uint64_t length);
bool gtStreamOpenPieceRef(GtInputStream* stream, const void* const* data, const uint64_t* length);
void gtStreamClosePiece(GtInputStream* stream);
void gtStreamReleaseBuffer(GtInputStream* stream);
void gtStreamDiscardBuffered(GtInputStream* stream);
bool gtStreamRefill(GtInputStream* stream);

// Every read counts its bytes into the innermost open chunk; a read succeeds
// only when all bytes came. destination may be null to pass bytes over.
bool gtStreamReadBytes(GtInputStream* stream, void* destination, uint64_t n);
bool gtStreamSkip(GtInputStream* stream, uint64_t n);
bool gtStreamReadU16(GtInputStream* stream, uint16_t* value);
bool gtStreamReadU32(GtInputStream* stream, uint32_t* value);
// count elements of size bytes, each turned into the host's order.
bool gtStreamReadArray(GtInputStream* stream, void* destination, size_t size, uint64_t count);
bool gtStreamSwapping(const GtInputStream* stream);
// The open chunks' consumed bytes plus 8 header bytes each.
uint64_t gtStreamPosition(const GtInputStream* stream);
bool gtStreamAlign(GtInputStream* stream, uint64_t alignment);

bool gtChunkOpen(GtChunk* chunk, GtInputStream* stream);
// Skips the rest of the chunk; false when it was overrun or cut short.
bool gtChunkClose(GtChunk* chunk, GtInputStream* stream);
// Makes the parent innermost without skipping; false when the chunk was overrun.
bool gtChunkLeave(GtChunk* chunk, GtInputStream* stream);
// Payload bytes still inside the chunk, 0 when it was overrun.
uint64_t gtChunkRemaining(const GtChunk* chunk);
