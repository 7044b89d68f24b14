// The library's binary ink records: document, page, ink and stroke, strokes
// either plain (fixed-width fields) or bit-packed (Golomb-Rice deltas).
//
// Writers append one record. Readers read one record into an existing object
// and report failure only through the reader's error state: truncated data
// reads as zeros until the loops notice the error, and nothing is rolled back.
#pragma once

#include "byte_io.h"
#include "ink_model.h"

#include <array>
#include <cstdint>

namespace qz {

// Version bytes of the records.
constexpr uint8_t kRecordVersion = 0;
constexpr uint8_t kPlainStrokeVersion = 0;
constexpr uint8_t kPackedStrokeVersion = 1;

struct PaletteColour {
    uint8_t alpha, red, green, blue;
};
// Colours a bit-packed stroke stores as a 2-bit index.
constexpr std::array<PaletteColour, 4> kStrokePalette{{
    {255, 0, 0, 0},
    {255, 0, 0, 160},
    {255, 41, 0, 139},
    {254, 41, 0, 139},
}};

// The record readers and writers are members of the model classes
// (InkPoint/InkStroke/Ink/InkPage/InkDocument::read and ::write). compressed
// selects the bit-packed encoding for every stroke of the call; a bad version
// byte sets the reader's error and leaves the object as it was; strokes read
// without points are dropped; a document read that fails part way keeps the
// pages before and the page being read.

} // namespace qz
