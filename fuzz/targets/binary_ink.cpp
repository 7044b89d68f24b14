// The binary ink decoder: the first byte picks the record kind, the rest is
// the record. Whatever decodes must also survive our own writer: written
// plain or bit-packed, it reads back whole with the same strokes and points.
#include "fuzz/fuzz_targets.h"

#include "inklib/binary_format.h"
#include "inklib/ink_model.h"

#include <vector>

namespace qzfuzz {

namespace {

std::vector<size_t> pointCounts(const qz::Ink& ink)
{
    std::vector<size_t> counts;
    for (const qz::InkStroke& stroke : ink.strokes)
        counts.push_back(stroke.points.size());
    return counts;
}

std::vector<size_t> pointCounts(const qz::InkStroke& stroke) { return {stroke.points.size()}; }

std::vector<size_t> pointCounts(const qz::InkPage& page) { return pointCounts(page.ink()); }

std::vector<size_t> pointCounts(const qz::InkDocument& document)
{
    std::vector<size_t> counts;
    for (const qz::InkPage& page : document.pages) {
        counts.push_back(page.ink().strokes.size());
        for (size_t n : pointCounts(page))
            counts.push_back(n);
    }
    return counts;
}

// The boxes go through the transform arithmetic with whatever was decoded.
void measure(const qz::InkStroke& stroke) { stroke.computeBoundingBox(0, -1); }
void measure(const qz::Ink& ink) { ink.computeBoundingBox(nullptr); }
void measure(const qz::InkPage& page) { measure(page.ink()); }
void measure(const qz::InkDocument& document)
{
    for (const qz::InkPage& page : document.pages)
        measure(page);
}

template <class Record>
void decodeAndRewrite(const uint8_t* data, size_t size)
{
    Record record;
    qz::ByteReader reader(data, static_cast<int32_t>(size));
    record.read(reader);
    if (!reader.isOk())
        return;
    measure(record);
    for (bool compressed : {false, true}) {
        qz::ByteWriter writer;
        record.write(writer, compressed);
        Record again;
        qz::ByteReader back(writer.data(), writer.length());
        again.read(back);
        require(back.isOk() && back.isAtEnd(), "a record we wrote does not read back");
        require(pointCounts(again) == pointCounts(record), "a written record reads back with other points");
    }
}

} // namespace

int binaryInk(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    const uint8_t* record = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 4) {
    case 0: decodeAndRewrite<qz::InkStroke>(record, length); break;
    case 1: decodeAndRewrite<qz::Ink>(record, length); break;
    case 2: decodeAndRewrite<qz::InkPage>(record, length); break;
    default: decodeAndRewrite<qz::InkDocument>(record, length); break;
    }
    return 0;
}

} // namespace qzfuzz
