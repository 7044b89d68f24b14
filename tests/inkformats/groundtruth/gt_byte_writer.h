// Writers of test fixtures for the ground-truth container: bytes in either
// byte order, chunks whose length is filled in when they end, and whole
// containers of items built from plain point lists (which also seed the
// container's fuzz target).
#pragma once

#include "fuzz_seeds.h"

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class ByteWriter {
public:
    explicit ByteWriter(bool bigEndian = false) : big_(bigEndian) {}

    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v)
    {
        if (big_) {
            u8(static_cast<uint8_t>(v >> 8));
            u8(static_cast<uint8_t>(v));
        } else {
            u8(static_cast<uint8_t>(v));
            u8(static_cast<uint8_t>(v >> 8));
        }
    }
    void u32(uint32_t v)
    {
        if (big_) {
            u16(static_cast<uint16_t>(v >> 16));
            u16(static_cast<uint16_t>(v));
        } else {
            u16(static_cast<uint16_t>(v));
            u16(static_cast<uint16_t>(v >> 16));
        }
    }
    void raw(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    void raw(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }

    // A chunk header whose length is filled in by endChunk.
    void beginChunk(uint16_t tag, uint16_t param)
    {
        u16(tag);
        u16(param);
        open_.push_back(bytes_.size());
        u32(0);
    }
    void endChunk()
    {
        const size_t at = open_.back();
        open_.pop_back();
        const uint32_t length = static_cast<uint32_t>(bytes_.size() - at - 4);
        ByteWriter patch(big_);
        patch.u32(length);
        for (size_t k = 0; k < 4; ++k)
            bytes_[at + k] = patch.bytes_[k];
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }
    bool bigEndian() const { return big_; }

private:
    bool big_;
    std::vector<uint8_t> bytes_;
    std::vector<size_t> open_;
};

struct Pt {
    int32_t x, y;
    bool operator==(const Pt&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pt& p)
{
    return os << "(" << p.x << "," << p.y << ")";
}

using StrokePoints = std::vector<Pt>;

struct ItemFixture {
    uint16_t tag = 0xFEA2;
    uint16_t version = 0x0100;
    std::vector<StrokePoints> strokes;
    std::vector<uint16_t> boundaries; // unit items: unit k + 1 starts at boundaries[k]
    std::string label;
};

// Extra bytes per unit of the unit item tags, as the layout gives them.
inline size_t unitExtraSize(uint16_t tag, size_t unit)
{
    switch (tag) {
    case 0xFEA4: return 8;
    case 0xFEA5: return 6;
    case 0xFEA6: return unit == 0 ? 6 : 5;
    case 0xFEA7: return unit == 0 ? 6 : 4;
    default: return 0;
    }
}

// One stroke: count, absolute first point, x and y sign bits (one bit per
// delta), then one byte of |dx| | |dy| << 4 per delta (each within 15).
inline void writeStroke(ByteWriter& w, const StrokePoints& points, bool widePoints)
{
    w.u16(static_cast<uint16_t>(points.size()));
    if (widePoints) {
        w.u32(static_cast<uint32_t>(points[0].x));
        w.u32(static_cast<uint32_t>(points[0].y));
    } else {
        w.u16(static_cast<uint16_t>(points[0].x));
        w.u16(static_cast<uint16_t>(points[0].y));
    }
    const size_t deltas = points.size() - 1;
    if (deltas == 0)
        return;
    const size_t signBytes = (deltas + 7) / 8;
    std::vector<uint8_t> xs(signBytes), ys(signBytes), body;
    for (size_t k = 0; k < deltas; ++k) {
        const int dx = points[k + 1].x - points[k].x;
        const int dy = points[k + 1].y - points[k].y;
        if (dx < 0) xs[k / 8] |= static_cast<uint8_t>(1u << (k % 8));
        if (dy < 0) ys[k / 8] |= static_cast<uint8_t>(1u << (k % 8));
        body.push_back(static_cast<uint8_t>(std::abs(dx) | (std::abs(dy) << 4)));
    }
    w.raw(xs);
    w.raw(ys);
    w.raw(body);
}

inline void writeItem(ByteWriter& w, const ItemFixture& item)
{
    w.beginChunk(item.tag, item.version);
    w.u16(static_cast<uint16_t>(item.strokes.size()));
    for (const StrokePoints& s : item.strokes)
        writeStroke(w, s, item.version >= 0x0101);
    if (item.tag != 0xFEA2) {
        const size_t units = item.boundaries.size() + 1;
        w.u16(static_cast<uint16_t>(units));
        for (uint16_t b : item.boundaries)
            w.u16(b);
        for (size_t u = 0; u < units; ++u)
            for (size_t k = 0; k < unitExtraSize(item.tag, u); ++k)
                w.u8(static_cast<uint8_t>(0xC0 + k));
    }
    w.raw(item.label);
    w.endChunk();
}

inline std::vector<uint8_t> makeContainer(const std::vector<ItemFixture>& items, bool bigEndian,
                                          uint16_t headerTag = 0xFEA8)
{
    ByteWriter w(bigEndian);
    w.beginChunk(headerTag, 0);
    w.u32(static_cast<uint32_t>(items.size()));
    for (const ItemFixture& item : items)
        writeItem(w, item);
    w.endChunk();
    qztest::fuzzSeed("gt_container", std::string(w.bytes().begin(), w.bytes().end()));
    return w.bytes();
}
