/*
 * Reads bytes from files, memory, callbacks and caller-owned buffers through one cursor over a
 * buffer that is refilled when it runs dry. The close call must match the kind of stream that was
 * opened, because each kind owns different things. Typed reads, skips and alignment go through
 * gtStreamReadBytes, which charges the bytes to the innermost open chunk. Chunks form a stack
 * linked by parent: opening one may flip the byte order for its contents, and closing it brings
 * back the parent's order.
 */
#include "gt_stream.h"

#include "gt_memory.h"

#include <sys/types.h>

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

size_t fileRead(void* destination, size_t size, void* source)
{
    return std::fread(destination, 1, size, static_cast<FILE*>(source));
}

size_t memoryRead(void* destination, size_t size, void* source)
{
    auto* memory = static_cast<GtMemorySource*>(source);
    const size_t left = static_cast<size_t>(memory->end - memory->position);
    const size_t n = size < left ? size : left;
    if (n) {
        std::memcpy(destination, memory->position, n);
        memory->position += n;
    }
    return n;
}

struct GtPiece {
    const uint8_t* data;
    uint64_t length;
};

// Delivers nothing, since a piece lies in the buffer as a whole from the start. The function's
// address also marks a stream as a piece, which keeps the release and discard calls off the
// caller's bytes.
size_t pieceRead(void*, size_t, void*)
{
    return 0;
}

bool isStandardStream(FILE* file)
{
    return file == stdin || file == stdout || file == stderr;
}

// A stream over its own zeroed buffer of gtStreamBufferSize bytes.
bool openBuffered(GtInputStream* stream, GtReadFunction read, void* source)
{
    *stream = GtInputStream{};
    auto* buffer = static_cast<uint8_t*>(gtMemAllocateBlock());
    if (!buffer)
        return false;
    stream->bufferSize = gtStreamBufferSize;
    // Cursor and end coincide, so the buffer counts as empty and the first read calls the read
    // function.
    stream->buffer = stream->bufferEnd = stream->cursor = buffer;
    stream->read = read;
    stream->source = source;
    return true;
}

bool openPiece(GtInputStream* stream, const void* data, uint64_t length)
{
    *stream = GtInputStream{};
    if (!data && length > 0)
        return false;
    // The record belongs to the stream and goes with gtStreamClosePiece; the data stays the
    // caller's and must outlive the stream.
    auto* piece = static_cast<GtPiece*>(gtMemAllocate(sizeof(GtPiece), 1));
    if (!piece)
        return false;
    piece->data = static_cast<const uint8_t*>(data);
    piece->length = length;
    // Read in place: the piece reader delivers nothing, so nothing writes here.
    auto* bytes = const_cast<uint8_t*>(piece->data);
    stream->bufferSize = length;
    stream->buffer = stream->cursor = bytes;
    stream->bufferEnd = bytes ? bytes + length : bytes;
    stream->read = pieceRead;
    stream->source = piece;
    return true;
}

// Whether multi-byte values differ from the host's order.
bool reverses(const GtInputStream* stream)
{
    // An unset flag means little-endian data and a set one big-endian. A little-endian host thus
    // reverses when the flag is set, a big-endian host when it is clear.
    return gtStreamSwapping(stream) != (std::endian::native == std::endian::big);
}

void reverseBytes(uint8_t* bytes, size_t n)
{
    for (size_t i = 0, j = n - 1; i < j; ++i, --j) {
        const uint8_t t = bytes[i];
        bytes[i] = bytes[j];
        bytes[j] = t;
    }
}

// Reads one value and brings it into the host's order.
template <class T>
bool readValue(GtInputStream* stream, T* value)
{
    uint8_t bytes[sizeof(T)];
    if (!gtStreamReadBytes(stream, bytes, sizeof bytes))
        return false;
    if (reverses(stream))
        reverseBytes(bytes, sizeof bytes);
    std::memcpy(value, bytes, sizeof bytes);
    return true;
}

} // namespace

bool gtStreamOpenFile(GtInputStream* stream, const char* path)
{
    *stream = GtInputStream{};
    if (!path)
        return false;
    const bool standardInput = std::strcmp(path, "-") == 0;
    FILE* file = standardInput ? stdin : std::fopen(path, "rb");
    if (!file)
        return false;
    if (!openBuffered(stream, fileRead, file)) {
        if (!standardInput)
            std::fclose(file);
        return false;
    }
    // Standard input may have been read from before; a pipe has no offset.
    const off_t at = standardInput ? ftello(file) : 0;
    stream->sourceOffset = at > 0 ? static_cast<uint64_t>(at) : 0;
    return true;
}

bool gtStreamCloseFile(GtInputStream* stream)
{
    gtStreamReleaseBuffer(stream);
    auto* file = static_cast<FILE*>(stream->source);
    stream->source = nullptr;
    stream->read = nullptr;
    if (!file || isStandardStream(file))
        return true;
    return std::fclose(file) == 0;
}

bool gtStreamOpenMemory(GtContext* context, GtInputStream* stream, const void* data, uint64_t length)
{
    *stream = GtInputStream{};
    if (!data && length > 0)
        return false;
    // This record holds the read position and comes from the context, so gtStreamCloseMemory needs
    // the same context. The data is copied only as reads need it and must stay valid until then.
    auto* memory = static_cast<GtMemorySource*>(context->memory->allocate(context, sizeof(GtMemorySource), 1));
    if (!memory)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    *memory = GtMemorySource{bytes, bytes, bytes ? bytes + length : bytes};
    if (!openBuffered(stream, memoryRead, memory)) {
        context->memory->release(context, memory);
        return false;
    }
    return true;
}

void gtStreamCloseMemory(GtContext* context, GtInputStream* stream)
{
    gtStreamReleaseBuffer(stream);
    if (stream->source)
        context->memory->release(context, stream->source);
    stream->source = nullptr;
    stream->read = nullptr;
}

bool gtStreamOpenCallback(GtInputStream* stream, GtReadFunction read, void* source)
{
    if (!read) {
        *stream = GtInputStream{};
        return false;
    }
    return openBuffered(stream, read, source);
}

bool gtStreamOpenBuffer(GtInputStream* stream, const void* begin, const void* end)
{
    *stream = GtInputStream{};
    auto* first = static_cast<uint8_t*>(const_cast<void*>(begin));
    auto* last = static_cast<uint8_t*>(const_cast<void*>(end));
    if (!first != !last || last < first)
        return false;
    // bufferSize stays 0 and read stays null: reading stops at last instead of refilling, and
    // gtStreamReleaseBuffer leaves the caller's bytes alone.
    stream->buffer = stream->cursor = first;
    stream->bufferEnd = last;
    return true;
}

bool gtStreamOpenPiece(GtInputStream* stream, const void* data, uint64_t length)
{
    return openPiece(stream, data, length);
}

bool gtStreamOpenPieceRef(GtInputStream* stream, const void* const* data, const uint64_t* length)
{
    if (!data || !length) {
        *stream = GtInputStream{};
        return false;
    }
    return openPiece(stream, *data, *length);
}

void gtStreamClosePiece(GtInputStream* stream)
{
    if (stream->read != pieceRead)
        return;
    gtMemRelease(stream->source);
    stream->source = nullptr;
    stream->read = nullptr;
    stream->buffer = stream->bufferEnd = stream->cursor = nullptr;
    stream->bufferSize = 0;
}

void gtStreamReleaseBuffer(GtInputStream* stream)
{
    if (stream->read == pieceRead || stream->bufferSize == 0)
        return;
    gtMemRelease(stream->buffer);
    stream->buffer = stream->bufferEnd = stream->cursor = nullptr;
    stream->bufferSize = 0;
}

// Drops what was fetched but not read, so the next read goes to the source again. sourceOffset
// stays as it is. Pieces and borrowed buffers keep their bytes, since these could not be fetched
// again.
void gtStreamDiscardBuffered(GtInputStream* stream)
{
    if (stream->read == pieceRead || stream->bufferSize == 0)
        return;
    stream->cursor = stream->bufferEnd = stream->buffer;
}

// Overwrites the buffer from its start, so it must run only when all held bytes are read.
// sourceOffset counts bytes fetched, which is ahead of the bytes read by bufferEnd - cursor.
bool gtStreamRefill(GtInputStream* stream)
{
    if (!stream->read || !stream->buffer || stream->bufferSize == 0)
        return false;
    size_t n = stream->read(stream->buffer, static_cast<size_t>(stream->bufferSize), stream->source);
    if (n > stream->bufferSize)
        n = static_cast<size_t>(stream->bufferSize);
    stream->cursor = stream->buffer;
    stream->bufferEnd = stream->buffer + n;
    stream->sourceOffset += n;
    return n > 0;
}

// Copies what the buffer holds and refills in between; a null destination only moves the cursor,
// which is how gtStreamSkip works. On an early end the bytes already delivered stay consumed and
// the result is false.
bool gtStreamReadBytes(GtInputStream* stream, void* destination, uint64_t n)
{
    if (stream->chunk)
        stream->chunk->consumed += n;
    auto* out = static_cast<uint8_t*>(destination);
    uint64_t wanted = n;
    while (wanted > 0) {
        const uint64_t held = static_cast<uint64_t>(stream->bufferEnd - stream->cursor);
        if (held == 0) {
            if (!gtStreamRefill(stream))
                break;
            continue;
        }
        const uint64_t take = held < wanted ? held : wanted;
        if (out) {
            std::memcpy(out, stream->cursor, static_cast<size_t>(take));
            out += take;
        }
        stream->cursor += take;
        wanted -= take;
    }
    // The whole n was charged at the start, so the part that did not arrive is taken back: 10
    // wanted and 7 delivered leaves consumed 7 higher.
    if (stream->chunk)
        stream->chunk->consumed -= wanted;
    return wanted == 0;
}

bool gtStreamSkip(GtInputStream* stream, uint64_t n)
{
    return gtStreamReadBytes(stream, nullptr, n);
}

bool gtStreamReadU16(GtInputStream* stream, uint16_t* value)
{
    return readValue(stream, value);
}

bool gtStreamReadU32(GtInputStream* stream, uint32_t* value)
{
    return readValue(stream, value);
}

bool gtStreamReadArray(GtInputStream* stream, void* destination, size_t size, uint64_t count)
{
    size_t bytes = 0;
    if (!destination || count > SIZE_MAX || !gtMemByteCount(size, static_cast<size_t>(count), &bytes))
        return false;
    if (!gtStreamReadBytes(stream, destination, bytes))
        return false;
    if (size > 1 && reverses(stream))
        for (uint64_t k = 0; k < count; ++k)
            reverseBytes(static_cast<uint8_t*>(destination) + k * size, size);
    return true;
}

bool gtStreamSwapping(const GtInputStream* stream)
{
    return stream->chunk ? stream->chunk->swapped != 0 : stream->swap != 0;
}

uint64_t gtStreamPosition(const GtInputStream* stream)
{
    uint64_t position = 0;
    // Each open chunk adds its 8 header bytes (tag 2, param 2, length 4), which its consumed
    // leaves out. With no chunk open the result is 0, so gtStreamAlign then skips nothing.
    for (const GtChunk* chunk = stream->chunk; chunk; chunk = chunk->parent)
        position += chunk->consumed + 8;
    return position;
}

bool gtStreamAlign(GtInputStream* stream, uint64_t alignment)
{
    if (alignment == 0)
        return true;
    // At position 13 with alignment 8 the rest is 5 and 3 bytes are skipped.
    const uint64_t rest = gtStreamPosition(stream) % alignment;
    return rest == 0 || gtStreamSkip(stream, alignment - rest);
}

bool gtChunkOpen(GtChunk* chunk, GtInputStream* stream)
{
    const bool inherited = gtStreamSwapping(stream);
    uint16_t tag = 0;
    if (!gtStreamReadU16(stream, &tag))
        return false;
    const bool highMarker = (tag >> 8) == 0xFE;
    const bool lowMarker = (tag & 0xFF) == 0xFE;
    // Exactly one byte of the tag must be 0xFE; with both or neither, the byte order cannot be
    // told.
    if (highMarker == lowMarker)
        return false;
    *chunk = GtChunk{};
    chunk->swapped = inherited;
    // A tag read as 0x05FE was written in the other order: it becomes 0xFE05 and the chunk flips
    // the order it inherited.
    if (lowMarker) {
        tag = static_cast<uint16_t>((tag << 8) | (tag >> 8));
        chunk->swapped = !inherited;
    }
    chunk->tag = tag;
    chunk->parent = stream->chunk;
    // Linked before param and length are read, so that these already follow the chunk's own order.
    stream->chunk = chunk;
    if (!gtStreamReadU16(stream, &chunk->param) || !gtStreamReadU32(stream, &chunk->length)) {
        stream->chunk = chunk->parent;
        return false;
    }
    // param and length were charged to this chunk and the tag to its parent; both charges are
    // undone here, so consumed starts with the body.
    chunk->consumed = 0;
    if (chunk->parent)
        chunk->parent->consumed -= 2;
    return true;
}

bool gtChunkClose(GtChunk* chunk, GtInputStream* stream)
{
    bool ok = chunk->consumed <= chunk->length;
    // The rest is skipped while the chunk is still the innermost, so that the skip is charged to
    // it: length 10 with 4 consumed skips 6. A chunk read past its length is still unlinked, but
    // the result is false.
    if (chunk->consumed < chunk->length)
        ok = gtStreamSkip(stream, chunk->length - chunk->consumed) && ok;
    if (chunk->parent)
        chunk->parent->consumed += chunk->consumed;
    stream->chunk = chunk->parent;
    return ok;
}

// Unlinks without skipping the rest or adding to the parent's count, so the stream stays where
// reading stopped.
bool gtChunkLeave(GtChunk* chunk, GtInputStream* stream)
{
    stream->chunk = chunk->parent;
    return chunk->consumed <= chunk->length;
}

uint64_t gtChunkRemaining(const GtChunk* chunk)
{
    return chunk->consumed < chunk->length ? chunk->length - chunk->consumed : 0;
}
