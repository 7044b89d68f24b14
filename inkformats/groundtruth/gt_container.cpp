/*
 * Walks through the items of a chunked ink container held in a file or in memory. Opening reads
 * the header, with its encoding and item count, and can record the offset of each item. Reading
 * fills the ink, units and label of the current item, while the moves drop that data and change
 * the position. With an index a move is a table lookup and the read does the seeking; without one
 * the stream itself is stepped from chunk to chunk, and streamState tells whether it stands at,
 * after or away from the current item. Closing releases everything the container holds.
 */
#include "gt_container.h"

#include "gt_label.h"

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

// One sign bit is stored per step between points, rounded up to whole bytes: 9 points have 8 steps
// and need 1 byte, 10 points need 2. The test keeps a count of 0 from wrapping.
uint32_t gtSignByteCount(uint32_t pointCount)
{
    return pointCount > 1 ? (pointCount - 1 + 7) / 8 : 0;
}

namespace {

// A chunk that stops being the stream's innermost one when it goes out of
// scope, so that the stream never points at a dead local.
class ScopedChunk {
public:
    explicit ScopedChunk(GtInputStream* stream) : stream_(stream) {}
    ~ScopedChunk()
    {
        // The chunk is unlinked only while it is still the innermost one; otherwise the stream's
        // pointer already belongs to another chunk and must stay.
        if (open_ && stream_->chunk == &chunk)
            stream_->chunk = chunk.parent;
    }
    // Copying is barred because the stream may hold the address of the chunk member.
    ScopedChunk(const ScopedChunk&) = delete;
    ScopedChunk& operator=(const ScopedChunk&) = delete;

    bool open() { return open_ = gtChunkOpen(&chunk, stream_); }
    // The flag is cleared before the call, so after a close or leave, even a failed one, the
    // destructor no longer touches the stream.
    bool close() { return open_ = false, gtChunkClose(&chunk, stream_); }
    bool leave() { return open_ = false, gtChunkLeave(&chunk, stream_); }

    GtChunk chunk{};

private:
    GtInputStream* stream_;
    bool open_ = false;
};

bool isHeaderTag(uint16_t tag)
{
    return tag == gtTagHeaderWindows1252 || tag == gtTagHeaderUtf8;
}

bool isUnitTag(uint16_t tag)
{
    // This is a range test, so any tag numbered between the two ends counts as a unit tag.
    return tag >= gtTagItemUnits8 && tag <= gtTagItemUnits6And4;
}

bool isItemTag(uint16_t tag)
{
    return tag == gtTagItem || isUnitTag(tag);
}

// Extra bytes that follow the boundaries of n units.
uint64_t unitExtraBytes(uint16_t tag, uint64_t n)
{
    // In the mixed forms the first unit takes 6 bytes and each later one 5 or 4, so three units
    // need 16 or 14. The test for n avoids the wrap of n - 1 at zero.
    switch (tag) {
    case gtTagItemUnits8: return 8 * n;
    case gtTagItemUnits6: return 6 * n;
    case gtTagItemUnits6And5: return n ? 6 + 5 * (n - 1) : 0;
    case gtTagItemUnits6And4: return n ? 6 + 4 * (n - 1) : 0;
    default: return 0;
    }
}

FILE* fileOf(const GtContainer* c)
{
    return static_cast<FILE*>(c->stream.source);
}

GtMemorySource* memoryOf(const GtContainer* c)
{
    return static_cast<GtMemorySource*>(c->stream.source);
}

// Offset of the next unread byte from the start of the input, -1 when unknown.
int64_t sourcePosition(const GtContainer* c)
{
    if (!c->stream.source)
        return -1;
    // sourceOffset counts bytes already fetched into the buffer, so those not yet consumed are
    // taken off: 4096 fetched with 1000 unread gives 3096.
    const uint64_t buffered = static_cast<uint64_t>(c->stream.bufferEnd - c->stream.cursor);
    const uint64_t position = c->stream.sourceOffset;
    return position >= buffered && position - buffered <= INT64_MAX ? static_cast<int64_t>(position - buffered) : -1;
}

// Places the source at offset and forgets what was buffered. A pipe cannot
// go back, so it fails there.
bool sourceSeek(GtContainer* c, int64_t offset)
{
    if (!c->stream.source || offset < 0)
        return false;
    if (c->memoryInput) {
        GtMemorySource* memory = memoryOf(c);
        // An offset equal to the length is allowed; it is where the items of a container may end.
        if (offset > memory->end - memory->begin)
            return false;
        memory->position = memory->begin + offset;
    } else {
        // An earlier read may have left the end-of-file or error flag set, which would spoil reads
        // after the seek.
        std::clearerr(fileOf(c));
        if (fseeko(fileOf(c), static_cast<off_t>(offset), SEEK_SET) != 0)
            return false;
    }
    // The buffered bytes belong to the old position. They are dropped only once the source has
    // moved, and sourceOffset must follow, since sourcePosition is computed from both.
    gtStreamDiscardBuffered(&c->stream);
    c->stream.sourceOffset = static_cast<uint64_t>(offset);
    return true;
}

bool seekAndRefill(GtContainer* c, int64_t offset)
{
    return sourceSeek(c, offset) && gtStreamRefill(&c->stream);
}

bool indexed(const GtContainer* c)
{
    return c->itemOffsets != nullptr;
}

void releaseUnits(GtContext* context, GtContainer* c)
{
    gtFreeUnits(context, c->units, c->unitCount);
    c->units = nullptr;
    c->unitCount = 0;
}

void releaseLabel(GtContext* context, GtContainer* c)
{
    if (c->label)
        context->memory->release(context, c->label);
    c->label = nullptr;
}

// What every move does first.
void clearItem(GtContext* context, GtContainer* c)
{
    if (c->ink.strokeCount > 0)
        gtShortInkClear(&c->ink);
    releaseUnits(context, c);
    releaseLabel(context, c);
}

// Reads the header chunk up to and including the item count and leaves it
// open in header.
bool readHeader(GtContainer* c, ScopedChunk& header)
{
    if (!header.open() || !isHeaderTag(header.chunk.tag))
        return false;
    c->encoding = header.chunk.tag == gtTagHeaderUtf8 ? "UTF-8" : "windows-1252";
    uint32_t count = 0;
    if (!gtStreamReadU32(&c->stream, &count))
        return false;
    c->itemCount = count;
    return true;
}

// Records the offsets of all items, which must be plain items, and where
// they end. The index grows with the items found, never by the count alone.
bool buildItemIndex(GtContext* context, GtContainer* c)
{
    // There is one entry more than items, holding the offset where the last item ends. Moving past
    // the last item looks it up.
    const uint64_t entries = c->itemCount + 1;
    uint64_t capacity = 0;
    for (uint64_t i = 0; i < entries; ++i) {
        if (i == capacity) {
            // The capacity doubles from 16 and is cut to the entries needed: with 20 items it goes
            // 16, then 21.
            capacity = capacity == 0 ? 16 : capacity * 2;
            if (capacity > entries)
                capacity = entries;
            void* grown = context->memory->reallocate(context, c->itemOffsets, sizeof(int64_t),
                                                      static_cast<size_t>(capacity));
            // On failure the old block is still held by itemOffsets, and closing the container
            // releases it.
            if (!grown)
                return false;
            c->itemOffsets = static_cast<int64_t*>(grown);
        }
        const int64_t position = sourcePosition(c);
        if (position < 0)
            return false;
        c->itemOffsets[i] = position;
        if (i == c->itemCount)
            break;
        ScopedChunk item(&c->stream);
        if (!item.open() || item.chunk.tag != gtTagItem || !item.close())
            return false;
    }
    return true;
}

// The items lie inside the header chunk, right after the count. The header is left without
// skipping its rest, so that items can then be opened one by one. A failure here keeps the stream
// and any partial index in the container until it is closed.
bool openContainer(GtContext* context, GtContainer* c, bool buildIndex)
{
    ScopedChunk header(&c->stream);
    if (!readHeader(c, header))
        return false;
    if (buildIndex) {
        if (!buildItemIndex(context, c))
            return false;
        c->itemOffset = c->itemOffsets[0];
    } else {
        c->itemOffset = sourcePosition(c);
        if (c->itemOffset < 0)
            return false;
    }
    if (!header.leave())
        return false;
    // Building the index has run through all items, so the stream must return to the first.
    if (buildIndex) {
        if (!sourceSeek(c, c->itemOffset))
            return false;
        // The result is not checked, since without items the input may end right here.
        gtStreamRefill(&c->stream);
    }
    return true;
}

// The fields are overwritten without being released, so a container in use must be closed before
// it is opened again.
void resetContainer(GtContainer* c, uint8_t memoryInput)
{
    *c = GtContainer{};
    c->memoryInput = memoryInput;
    c->streamState = gtContainerAtItem;
}

// Each stroke is a point count, a start point, the x sign bits, the y sign bits and one byte per
// further point. The start point is there even for a count of 0 or 1, so a stroke yields at least
// one point. Earlier ink is cleared first; a failure leaves the strokes read so far in the ink.
bool readStrokes(GtContext* context, GtContainer* c, const GtChunk& chunk)
{
    GtInputStream* s = &c->stream;
    gtShortInkClear(&c->ink);
    uint16_t strokeCount = 0;
    if (!gtStreamReadU16(s, &strokeCount))
        return false;
    const bool wide = chunk.param >= gtItemVersionWidePoints;
    for (uint32_t stroke = 0; stroke < strokeCount; ++stroke) {
        uint16_t pointCount = 0;
        if (!gtStreamReadU16(s, &pointCount))
            return false;
        const uint32_t deltas = pointCount > 1 ? pointCount - 1u : 0u;
        // A narrow stroke of 10 points needs 4 bytes for the start, 2 * 2 for the signs and 9 for
        // the steps, 17 in all.
        const uint32_t signBytes = gtSignByteCount(pointCount);
        // The whole stroke must lie inside the chunk before anything is kept of it.
        if ((wide ? 8u : 4u) + 2u * signBytes + deltas > gtChunkRemaining(&chunk))
            return false;
        uint32_t x, y; // wraps like the 32-bit coordinates of the writer
        if (wide) {
            if (!gtStreamReadU32(s, &x) || !gtStreamReadU32(s, &y))
                return false;
        } else {
            uint16_t x16, y16;
            if (!gtStreamReadU16(s, &x16) || !gtStreamReadU16(s, &y16))
                return false;
            // Going through int16_t extends the sign, so FFFF becomes -1 and not 65535.
            x = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(x16)));
            y = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(y16)));
        }
        if (!gtShortInkStartStroke(context, &c->ink) ||
            !gtShortInkAddPoint(context, &c->ink, static_cast<int32_t>(x), static_cast<int32_t>(y)))
            return false;
        if (deltas == 0)
            continue;
        auto* xSigns = static_cast<uint8_t*>(context->memory->allocate(context, 1, signBytes));
        auto* ySigns = static_cast<uint8_t*>(context->memory->allocate(context, 1, signBytes));
        bool ok = xSigns && ySigns && gtStreamReadBytes(s, xSigns, signBytes) &&
                  gtStreamReadBytes(s, ySigns, signBytes);
        for (uint32_t k = 0; ok && k < deltas; ++k) {
            uint8_t delta = 0;
            ok = gtStreamReadBytes(s, &delta, 1);
            if (!ok)
                break;
            // The low half of the byte is the x step and the high half the y step; the sign bits
            // run from the lowest bit up. The byte 0x35 with only the x sign set moves x by -5 and
            // y by +3. Step 9 finds its signs in bit 1 of byte 1.
            const uint32_t dx = delta & 0x0F;
            const uint32_t dy = delta >> 4;
            const bool xNegative = (xSigns[k / 8] >> (k % 8)) & 1;
            const bool yNegative = (ySigns[k / 8] >> (k % 8)) & 1;
            x = xNegative ? x - dx : x + dx;
            y = yNegative ? y - dy : y + dy;
            ok = gtShortInkAddPoint(context, &c->ink, static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
        // The sign arrays are released before the result is looked at, so success and failure
        // share one cleanup.
        if (xSigns)
            context->memory->release(context, xSigns);
        if (ySigns)
            context->memory->release(context, ySigns);
        if (!ok)
            return false;
    }
    return true;
}

// Drops the leading units that hold no stroke; the rest move to a fresh array.
bool dropLeadingEmptyUnits(GtContext* context, GtUnit** units, uint64_t* count)
{
    uint64_t dropped = 0;
    while (dropped < *count) {
        // The search stops at the first unit that reaches a stroke. Boundaries 0, 0 with three
        // strokes give the ranges 0-0, 0-0 and 0-3, so two units go and one stays.
        const GtUnit& u = (*units)[dropped];
        if (u.kind != gtUnitCharacter || u.rangeCount != 1 || u.beginStrokes[0] != 0 || u.endStrokes[0] != 0 ||
            u.beginPoints || u.endPoints)
            break;
        ++dropped;
    }
    if (dropped == 0)
        return true;
    const uint64_t left = *count - dropped;
    GtUnit* rest = nullptr;
    if (left > 0) {
        rest = static_cast<GtUnit*>(context->memory->allocateZeroed(context, sizeof(GtUnit), left));
        // Nothing has been changed yet, so the caller still owns the whole old array and frees it.
        if (!rest)
            return false;
        gtUnitsCopy(rest, *units + dropped, left);
    }
    // The moved units' arrays now belong to rest: release only the dropped ones.
    for (uint64_t i = 0; i < dropped; ++i) {
        context->memory->release(context, (*units)[i].beginStrokes);
        context->memory->release(context, (*units)[i].endStrokes);
    }
    context->memory->release(context, *units);
    *units = rest;
    *count = left;
    return true;
}

// The n units are cut by n - 1 stored boundaries; the first starts at stroke 0 and the last ends
// at the stroke count. Three units with boundaries 2 and 5 over 7 strokes become 0-2, 2-5 and 5-7.
// The strokes must have been read before, both for that count and because they come first in the
// chunk.
bool readUnits(GtContext* context, GtContainer* c, const GtChunk& chunk)
{
    GtInputStream* s = &c->stream;
    uint16_t n = 0;
    if (!gtStreamReadU16(s, &n) || n == 0)
        return false;
    if (2u * (n - 1u) + unitExtraBytes(chunk.tag, n) > gtChunkRemaining(&chunk))
        return false;
    auto* units = static_cast<GtUnit*>(context->memory->allocateZeroed(context, sizeof(GtUnit), n));
    if (!units)
        return false;
    uint64_t count = n;
    bool ok = true;
    // Every unit gets its range arrays first, as each boundary below is written into two
    // neighbouring units.
    for (uint32_t u = 0; ok && u < n; ++u)
        ok = gtUnitSetRange(context, &units[u], 0, 0, gtUnitCharacter);
    for (uint32_t k = 0; ok && k + 1 < n; ++k) {
        uint16_t boundary = 0;
        ok = gtStreamReadU16(s, &boundary);
        if (ok)
            units[k + 1].beginStrokes[0] = units[k].endStrokes[0] = boundary;
    }
    if (ok) {
        units[n - 1].endStrokes[0] = static_cast<uint32_t>(c->ink.strokeCount);
        ok = gtStreamSkip(s, unitExtraBytes(chunk.tag, n)) && dropLeadingEmptyUnits(context, &units, &count);
    }
    if (!ok) {
        gtFreeUnits(context, units, count);
        return false;
    }
    // The container's old units are replaced only after the new ones are complete.
    releaseUnits(context, c);
    c->units = units;
    c->unitCount = count;
    return true;
}

// The rest of the chunk as a zero-terminated label. The block grows with the
// bytes that actually arrive, so a chunk length that lies costs nothing.
bool readLabel(GtContext* context, GtContainer* c, const GtChunk& chunk, uint64_t* length)
{
    releaseLabel(context, c);
    if (chunk.consumed > chunk.length)
        return false;
    const uint64_t total = chunk.length - chunk.consumed;
    // The capacity excludes the byte for the final zero, which each allocation adds. A label of
    // 1000 bytes grows through 256 and 512 to 1000, and an empty one still gets a block for its
    // zero.
    uint64_t capacity = total < 256 ? total : 256;
    char* label = static_cast<char*>(context->memory->allocate(context, 1, static_cast<size_t>(capacity + 1)));
    if (!label)
        return false;
    uint64_t have = 0;
    while (have < total) {
        if (have == capacity) {
            capacity = capacity * 2 < total ? capacity * 2 : total;
            void* grown = context->memory->reallocate(context, label, 1, static_cast<size_t>(capacity + 1));
            if (!grown) {
                // A failed reallocation leaves the old block valid, and the container does not own
                // it yet, so it is released here.
                context->memory->release(context, label);
                return false;
            }
            label = static_cast<char*>(grown);
        }
        if (!gtStreamReadBytes(&c->stream, label + have, capacity - have)) {
            context->memory->release(context, label);
            return false;
        }
        have = capacity;
    }
    label[have] = '\0';
    c->label = label;
    *length = have;
    return true;
}

// The parts are read in the order in which they lie in the chunk. The label is assigned last
// because that step needs the stroke count, the units and the encoding.
bool readItem(GtContext* context, GtContainer* c)
{
    ScopedChunk item(&c->stream);
    if (!item.open())
        return false;
    if (!isItemTag(item.chunk.tag)) {
        item.close();
        return false;
    }
    uint64_t labelLength = 0;
    if (!readStrokes(context, c, item.chunk) || (isUnitTag(item.chunk.tag) && !readUnits(context, c, item.chunk)) ||
        !readLabel(context, c, item.chunk, &labelLength))
        return false;
    if (!gtContainerAssignLabel(context, c->label, static_cast<size_t>(labelLength),
                                static_cast<uint32_t>(c->ink.strokeCount), &c->units, &c->unitCount, c->encoding))
        return false;
    return item.close();
}

// Passes over the current item's chunk from its start.
bool skipItem(GtContainer* c)
{
    // After a read or a failed step the stream is no longer at the item's start, so it is brought
    // back first. The state stays at elsewhere until the caller has finished its step, which makes
    // a later attempt seek again.
    if (c->streamState != gtContainerAtItem && !seekAndRefill(c, c->itemOffset))
        return false;
    c->streamState = gtContainerElsewhere;
    ScopedChunk item(&c->stream);
    return item.open() && isItemTag(item.chunk.tag) && item.close();
}

// Steps forward without an index: the stream ends up at the next item.
bool stepForward(GtContext* context, GtContainer* c)
{
    if (c->itemIndex >= c->itemCount)
        return false;
    // If the item was read in full, the stream already stands at the next one and nothing has to
    // be skipped.
    const bool read = c->streamState == gtContainerAfterItem;
    clearItem(context, c);
    if (!read && !skipItem(c))
        return false;
    const int64_t position = sourcePosition(c);
    if (position < 0)
        return false;
    // The index may reach itemCount, one past the last item; gtContainerHasItem is then false and
    // a further step is refused.
    ++c->itemIndex;
    c->itemOffset = position;
    c->streamState = gtContainerAtItem;
    return true;
}

} // namespace

bool gtContainerOpenFile(GtContext* context, GtContainer* container, const char* path, bool buildIndex)
{
    resetContainer(container, 0);
    if (!gtStreamOpenFile(&container->stream, path))
        return false;
    return openContainer(context, container, buildIndex);
}

bool gtContainerOpenMemory(GtContext* context, GtContainer* container, const void* data, uint64_t length,
                           bool buildIndex)
{
    resetContainer(container, 1);
    if (!gtStreamOpenMemory(context, &container->stream, data, length))
        return false;
    return openContainer(context, container, buildIndex);
}

namespace {

void releaseItemData(GtContext* context, GtContainer* c)
{
    if (c->itemOffsets)
        context->memory->release(context, c->itemOffsets);
    c->itemOffsets = nullptr;
    gtShortInkFree(context, &c->ink);
    releaseUnits(context, c);
    releaseLabel(context, c);
}

} // namespace

bool gtContainerCloseFile(GtContext* context, GtContainer* container)
{
    releaseItemData(context, container);
    // The result is kept apart because the reset wipes the stream's state.
    const bool ok = gtStreamCloseFile(&container->stream);
    resetContainer(container, 0);
    return ok;
}

void gtContainerCloseMemory(GtContext* context, GtContainer* container)
{
    releaseItemData(context, container);
    gtStreamCloseMemory(context, &container->stream);
    resetContainer(container, 1);
}

bool gtContainerHasItem(const GtContainer* container)
{
    return container->itemIndex < container->itemCount;
}

bool gtContainerReadItem(GtContext* context, GtContainer* container)
{
    GtContainer* c = container;
    if (!gtContainerHasItem(c) || !c->stream.source)
        return false;
    releaseUnits(context, c);
    releaseLabel(context, c);
    // Without an index the stream is brought back when this item was read before.
    if ((indexed(c) || c->streamState != gtContainerAtItem) && !seekAndRefill(c, c->itemOffset))
        return false;
    // If reading fails, this state remains and a repeated call seeks back to the item's start.
    c->streamState = gtContainerElsewhere;
    if (!readItem(context, c))
        return false;
    c->streamState = gtContainerAfterItem;
    return true;
}

bool gtContainerNext(GtContext* context, GtContainer* container)
{
    GtContainer* c = container;
    if (!indexed(c))
        return stepForward(context, c);
    if (c->itemIndex >= c->itemCount)
        return false;
    clearItem(context, c);
    ++c->itemIndex;
    // This lookup is valid even past the last item because of the extra entry in the index. The
    // stream does not move until gtContainerReadItem seeks.
    c->itemOffset = c->itemOffsets[c->itemIndex];
    return true;
}

bool gtContainerRewind(GtContext* context, GtContainer* container)
{
    GtContainer* c = container;
    clearItem(context, c);
    if (indexed(c)) {
        c->itemIndex = 0;
        c->itemOffset = c->itemOffsets[0];
        return true;
    }
    c->streamState = gtContainerElsewhere;
    if (!seekAndRefill(c, 0))
        return false;
    ScopedChunk header(&c->stream);
    if (!readHeader(c, header))
        return false;
    c->itemOffset = sourcePosition(c);
    c->itemIndex = 0;
    if (c->itemOffset < 0)
        return false;
    // The whole header chunk must be there.
    const uint64_t rest = gtChunkRemaining(&header.chunk);
    // Skipping the rest proves that the input is complete; the seek below then returns to the
    // first item.
    if (!gtStreamSkip(&c->stream, rest) || !header.leave())
        return false;
    if (!sourceSeek(c, c->itemOffset))
        return false;
    gtStreamRefill(&c->stream);
    c->streamState = gtContainerAtItem;
    return true;
}

bool gtContainerSeek(GtContext* context, GtContainer* container, uint64_t index)
{
    GtContainer* c = container;
    if (index >= c->itemCount)
        return false;
    if (indexed(c)) {
        clearItem(context, c);
        c->itemIndex = index;
        c->itemOffset = c->itemOffsets[index];
        return true;
    }
    // Seeking to the current item still drops its data, as any other move does, but leaves the
    // stream and its state alone.
    if (index == c->itemIndex) {
        clearItem(context, c);
        return true;
    }
    // Without an index going back means starting over: from item 5 to item 3 takes a rewind and
    // three steps forward.
    if (index < c->itemIndex && !gtContainerRewind(context, c))
        return false;
    while (c->itemIndex < index)
        if (!stepForward(context, c))
            return false;
    return true;
}

// This also works from the position past the last item, where it moves to the last one.
bool gtContainerPrevious(GtContext* context, GtContainer* container)
{
    if (container->itemIndex == 0)
        return false;
    return gtContainerSeek(context, container, container->itemIndex - 1);
}
