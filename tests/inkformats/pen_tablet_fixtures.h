// Files of the pen and tablet formats, written field by field from their
// layouts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "binary_fixture.h"

namespace qztest {

// Note-taker pen pages.
struct PntStroke {
    int penWidth = 20;
    int red = 0, green = 0, blue = 0;
    std::vector<std::pair<int, int>> points;
    int64_t countOverride = -1; // a point count other than the points given
};

struct PntPage {
    int width = 9600, height = 12000;
    std::vector<PntStroke> strokes;
    int64_t countOverride = -1;
};

// With a four-letter magic the header takes 8 bytes, each page 24, each stroke 12 and each point
// 4, so one page with one stroke of two points is 8 + 24 + 12 + 8 = 52 bytes.
inline std::string pntFile(const std::vector<PntPage>& pages, int version = 100, const std::string& magic = "PCNT")
{
    FixtureBytes f;
    f.text(magic).u8(0).u8(static_cast<uint32_t>(version)).u16le(static_cast<uint32_t>(pages.size()));
    for (const PntPage& page : pages) {
        f.zeros(16).u16le(static_cast<uint32_t>(page.width)).u16le(static_cast<uint32_t>(page.height));
        // The override is 64 bits wide so that it can hold any 32-bit count, even 0xFFFFFFFF, and
        // still have -1 left to mean unset.
        f.u32le(static_cast<uint32_t>(page.countOverride >= 0 ? page.countOverride : static_cast<int64_t>(page.strokes.size())));
        for (const PntStroke& s : page.strokes) {
            f.u16le(0xABCD).u16le(static_cast<uint32_t>(s.penWidth));
            f.u8(static_cast<uint32_t>(s.blue)).u8(static_cast<uint32_t>(s.green)).u8(static_cast<uint32_t>(s.red)).u8(0x77);
            f.u32le(static_cast<uint32_t>(s.countOverride >= 0 ? s.countOverride : static_cast<int64_t>(s.points.size())));
            for (const auto& [x, y] : s.points)
                f.u16le(static_cast<uint32_t>(x)).u16le(static_cast<uint32_t>(y));
        }
    }
    return f.str();
}

// DigiMemo handwriting: 7-bit point bytes, low bits first.
inline std::string dhwPoint(int x, int y)
{
    // x = 300 becomes 44 and 2, since 300 = 44 + 2 * 128. The masks keep each byte below 0x80,
    // clear of the default pen-up tag, and drop all bits above the low 14, so coordinates run to
    // 16383.
    return FixtureBytes().u8(x & 0x7F).u8((x >> 7) & 0x7F).u8(y & 0x7F).u8((y >> 7) & 0x7F).str();
}

inline std::string dhwHeader(int width, int height, const std::string& magic = "ACECAD_DIGIMEMO_HANDWRITING_____")
{
    return FixtureBytes().text(magic).u8(1).u16le(static_cast<uint32_t>(width)).u16le(static_cast<uint32_t>(height))
        .u8(2).u16le(3).str();
}

// A pen-down record: the points, then the pen-up tag and the last point.
inline std::string dhwStroke(int downTag, const std::vector<std::pair<int, int>>& points, int upTag = 0x80)
{
    // points must not be empty, because back() is taken below. A single point gives only the two
    // tags and that point.
    std::string record(1, static_cast<char>(downTag));
    for (size_t i = 0; i + 1 < points.size(); ++i)
        record += dhwPoint(points[i].first, points[i].second);
    record += static_cast<char>(upTag);
    return record + dhwPoint(points.back().first, points.back().second);
}

// DigiMemo e-book library.
struct DndStroke {
    int red = 0, green = 0, blue = 0, width = 1, penKind = 1;
    std::vector<std::pair<int, int>> points;
};

inline std::string dndStroke(const DndStroke& s)
{
    FixtureBytes f;
    // Red comes first here, while pntFile writes blue first. The fixed part is 11 bytes, with the
    // point count in the last two.
    f.u8(2).u8(static_cast<uint32_t>(s.red)).u8(static_cast<uint32_t>(s.green)).u8(static_cast<uint32_t>(s.blue)).u8(9);
    f.u8(static_cast<uint32_t>(s.width)).u8(static_cast<uint32_t>(s.penKind)).u8(9).u8(9);
    f.u16le(static_cast<uint32_t>(s.points.size()));
    for (const auto& [a, b] : s.points)
        f.u16le(static_cast<uint32_t>(a)).u16le(static_cast<uint32_t>(b));
    return f.str();
}

// A page header; the records follow it (recordCount of them).
inline std::string dndPage(int paper, int orientation, int recordCount, const std::string& extension = "")
{
    FixtureBytes f;
    f.u8(static_cast<uint32_t>(paper)).u8(static_cast<uint32_t>(orientation)).u8(extension.empty() ? 0 : 1).zeros(14);
    // An extension adds 18 bytes and its own text: the header is 19 bytes without one and 40 with
    // the extension abc.
    if (!extension.empty())
        f.zeros(16).u16le(static_cast<uint32_t>(extension.size())).text(extension);
    f.u16le(static_cast<uint32_t>(recordCount));
    return f.str();
}

inline std::string dndHeader(int pageCount, uint32_t version = 1, const std::string& magic = "ACECAD_DIGIMEMO_LIBRARY_________")
{
    return FixtureBytes().text(magic).u32le(version).u16le(static_cast<uint32_t>(pageCount)).str();
}

// DNT pen data.
struct DntHeader {
    int major = 1, minor = 0;
    int resolution = 0;
    int32_t width = 1000, height = 2000;
    int orientation = 0;
    int64_t offset = -1; // -1: right after the header
    std::string magic = "UEDY";
};

inline std::string dntFile(const DntHeader& h, const std::string& records)
{
    // Only a version above 1.0 gets the 4-byte offset field: 1.0 gives 65536 and stays narrow, 1.1
    // gives 65537. Both header sizes count on a four-letter magic.
    const bool wide = static_cast<uint32_t>(h.major) * 65536u + static_cast<uint32_t>(h.minor) > 65536u;
    const size_t headerSize = wide ? 48 : 46;
    const uint32_t offset = static_cast<uint32_t>(h.offset >= 0 ? h.offset : static_cast<int64_t>(headerSize));
    FixtureBytes f;
    f.text(h.magic).zeros(8).u16le(static_cast<uint32_t>(h.major)).u16le(static_cast<uint32_t>(h.minor)).zeros(6);
    f.u16le(static_cast<uint32_t>(h.resolution)).u32le(static_cast<uint32_t>(h.width)).u32le(static_cast<uint32_t>(h.height));
    f.zeros(2).u8(static_cast<uint32_t>(h.orientation)).zeros(9);
    if (wide)
        f.u32le(offset);
    else
        f.u16le(offset);
    // A larger offset is reached by zero padding. A smaller one adds none, so the field then
    // points into the header while the records still follow it.
    if (offset > f.size())
        f.zeros(offset - f.size());
    return f.str() + records;
}

inline std::string dntRecord(int tag, int x, int y, int b6 = 0)
{
    // Each coordinate has 16 bits: 7, 7 and the top 2, which share the seventh byte, x in bits 0-1
    // and y in bits 2-3. x = 20000 is stored as 32, 28 and 1: 32 + 28 * 128 + 1 * 16384.
    return FixtureBytes().u8(static_cast<uint32_t>(tag)).u8(x & 0x7F).u8((x >> 7) & 0x7F).u8(y & 0x7F)
        .u8((y >> 7) & 0x7F).u8(0x5A).u8(((x >> 14) & 3) | (((y >> 14) & 3) << 2)).u8(static_cast<uint32_t>(b6)).str();
}

} // namespace qztest
