// Reader of the tagged binary ink container: a header chunk with the item
// count, then one chunk per item holding delta-coded 16-bit strokes,
// optionally a segmentation of the strokes into units, and the label.
#pragma once

#include "gt_context.h"
#include "gt_ink.h"
#include "gt_stream.h"

#include <cstdint>

// Chunk tags.
inline constexpr uint16_t gtTagHeaderWindows1252 = 0xFEA1;
inline constexpr uint16_t gtTagHeaderUtf8 = 0xFEA8;
inline constexpr uint16_t gtTagItem = 0xFEA2;
inline constexpr uint16_t gtTagItemUnits8 = 0xFEA4;     // 8 bytes of extra data per unit
inline constexpr uint16_t gtTagItemUnits6 = 0xFEA5;     // 6 bytes per unit
inline constexpr uint16_t gtTagItemUnits6And5 = 0xFEA6; // 6 for the first unit, 5 for the others
inline constexpr uint16_t gtTagItemUnits6And4 = 0xFEA7; // 6 for the first unit, 4 for the others

// Items of this version or later store their first points in 32 bits.
inline constexpr uint16_t gtItemVersionWidePoints = 0x0101;

// Bytes of one axis' sign bits of a stroke of pointCount points: one bit per
// delta, ceil((pointCount - 1) / 8).
uint32_t gtSignByteCount(uint32_t pointCount);

// Where the stream stands when the container has no index.
enum GtContainerStreamState : uint8_t {
    gtContainerAtItem = 0,    // at the start of the current item
    gtContainerAfterItem = 1, // right after the current item, which was read
    gtContainerElsewhere = 2, // inside an item whose reading failed
};

struct GtContainer {
    GtInputStream stream;
    uint8_t memoryInput;
    const char* encoding;  // label encoding the header names: "windows-1252" or "UTF-8"
    uint64_t itemCount;
    uint64_t itemIndex;
    GtShortInk ink;
    GtUnit* units;
    uint64_t unitCount;
    char* label;           // the current item's label bytes, zero-terminated, or null
    int64_t itemOffset;    // byte offset of the current item's chunk from the start of the input
    int64_t* itemOffsets;  // itemCount + 1 offsets (the last one where the items end), or null
    uint8_t streamState;   // a GtContainerStreamState
};

// A failure after the input was opened leaves it open: close the container
// with the matching close in every case but a failed open of the input.
bool gtContainerOpenFile(GtContext* context, GtContainer* container, const char* path, bool buildIndex);
bool gtContainerOpenMemory(GtContext* context, GtContainer* container, const void* data, uint64_t length,
                           bool buildIndex);
bool gtContainerCloseFile(GtContext* context, GtContainer* container);
void gtContainerCloseMemory(GtContext* context, GtContainer* container);

bool gtContainerHasItem(const GtContainer* container);
// Fills ink, units and label from the current item. Labels are decoded in
// the encoding the header names.
bool gtContainerReadItem(GtContext* context, GtContainer* container);
bool gtContainerNext(GtContext* context, GtContainer* container);
bool gtContainerPrevious(GtContext* context, GtContainer* container);
bool gtContainerSeek(GtContext* context, GtContainer* container, uint64_t index);
bool gtContainerRewind(GtContext* context, GtContainer* container);
