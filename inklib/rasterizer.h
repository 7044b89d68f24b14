// Exact-area anti-aliasing rasteriser. Closed contours come in as edges in
// 24.8 fixed point; each pixel an edge crosses keeps a cell with the signed
// height of the edge parts inside it (cover) and that height weighted by where
// the parts lie across the pixel (area). A row sweep turns the running winding
// and the cells into a coverage of 0..256 and hands it to a blender as runs and
// single pixels, in ascending column order.
//
// Blender concept (see span_filler.h for the real ones):
//   void begin(int x);                  first column the sweep visits
//   void blendRun(int a, int x0, int x1);  columns x0..x1-1, coverage a;
//                                       a == 0 means "passed over"
//   void blendPixel(int a, int x);      one column, coverage a (may be 0)
//   void end(int x);                    one past the last visited column
#pragma once

#include "fixed_point.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace qz {

// Inclusive pixel box; empty when x0 > x1 or y0 > y1.
struct PixelBox {
    int32_t x0 = std::numeric_limits<int32_t>::max();
    int32_t y0 = std::numeric_limits<int32_t>::max();
    int32_t x1 = std::numeric_limits<int32_t>::min();
    int32_t y1 = std::numeric_limits<int32_t>::min();

    bool empty() const { return x0 > x1 || y0 > y1; }
    bool operator==(const PixelBox&) const = default;
};

// Points farther out than this (in pixels) are pulled in before they become
// 24.8 values, so that every edge product fits in 64 bits.
inline constexpr double kMaxPixelCoordinate = 4194304.0; // 2^22
inline constexpr int32_t kMaxSubpixel = 1 << 30;         // the same in 24.8

// A pixel coordinate in 24.8, truncated toward zero after clamping; NaN gives 0.
inline int32_t toSubpixel(double pixel)
{
    if (std::isnan(pixel))
        return 0;
    return saturateToInt32(std::clamp(pixel, -kMaxPixelCoordinate, kMaxPixelCoordinate) * 256.0);
}

struct RasterCell {
    int32_t x;
    RasterCell* next;
    int32_t cover;
    int32_t area;
};

class Rasterizer {
public:
    Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // The inclusive pixel box fills may paint. In soft mode the cells reach
    // one pixel further on every side so the blur can spread inwards.
    void setClip(int x0, int y0, int x1, int y1);
    // The inclusive box the cells may occupy; empties the cell store.
    void setBounds(int left, int top, int right, int bottom);

    void setSoft(bool on);
    bool soft() const { return soft_; }

    // Edges in 24.8 pixel coordinates. A move closes the open contour.
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // Closes the open contour; a fill does this first.
    void closeContour();

    // The same in pixels. Non-finite points are dropped; after a dropped move
    // the next finite point starts the contour.
    void moveToPixel(double x, double y);
    void lineToPixel(double x, double y);

    // Sweeps one row into coverage and hands it to the blender (non-zero
    // rule unless evenOdd); in soft mode the coverage is blurred first.
    template <class Blender>
    void fillRow(int row, Blender& blender, bool evenOdd);

    // The pixel box a fill must sweep: everything given since the last clear,
    // limited by the clip (soft mode: one pixel wider, limited by the user clip).
    int32_t touchedLeft() const;
    int32_t touchedRight() const;
    int32_t touchedTop() const;
    int32_t touchedBottom() const;
    PixelBox touchedBox() const { return {touchedLeft(), touchedTop(), touchedRight(), touchedBottom()}; }

    // Empties the touched rows after a fill; the cell blocks are kept.
    void clear();

    int32_t currentX() const { return curX_; }
    int32_t currentY() const { return curY_; }
    int32_t startX() const { return startX_; }
    int32_t startY() const { return startY_; }
    int32_t clipLeft() const { return clipLeft_; }
    int32_t clipTop() const { return clipTop_; }
    int32_t clipRight() const { return clipRight_; }
    int32_t clipBottom() const { return clipBottom_; }
    PixelBox userClip() const { return {userClipLeft_, userClipTop_, userClipRight_, userClipBottom_}; }

private:
    struct RowRecord {
        RasterCell head; // x = smallest int32; cover = winding left of the clip
        RasterCell tail; // x = largest int32
        RasterCell* last; // the cell touched last, where the next walk may start
    };
    static constexpr int kCellsPerBlock = 1024;

    RowRecord& rowAt(int64_t row) { return rowRecords_[static_cast<size_t>(row - clipTop_)]; }
    RasterCell* newCell();
    void newBlock();
    void resetStore();
    void emptyExtent();
    void addPart(int64_t row, int64_t xa, int64_t xb, int32_t dy);
    void addCell(RowRecord& record, RasterCell*& cursor, int64_t column, int32_t cover, int32_t area);

    template <class Sink>
    void sweepRow(int row, Sink& sink, bool evenOdd);
    template <class Blender>
    void fillSoftRow(int row, Blender& blender, bool evenOdd);

    RasterCell* freeCell_ = nullptr;
    RasterCell* blockEnd_ = nullptr;
    size_t nextBlock_ = 0;
    int32_t clipLeft_ = std::numeric_limits<int32_t>::max();
    int32_t clipTop_ = std::numeric_limits<int32_t>::max();
    int32_t clipRight_ = std::numeric_limits<int32_t>::min();
    int32_t clipBottom_ = std::numeric_limits<int32_t>::min();
    int32_t minX_ = 0, minRow_ = 0, maxX_ = 0, maxRow_ = 0;
    int32_t startX_ = 0, startY_ = 0, curX_ = 0, curY_ = 0;
    bool pendingMove_ = false;
    std::vector<RowRecord> rowRecords_;
    std::vector<std::unique_ptr<RasterCell[]>> blocks_;
    std::vector<uint32_t> coverage_; // soft mode's working row, all 0 between uses
    int32_t coverageOrigin_ = 0;     // column of coverage_[0]
    bool soft_ = false;
    bool hasUserClip_ = false;
    int32_t userClipLeft_ = std::numeric_limits<int32_t>::min();
    int32_t userClipTop_ = std::numeric_limits<int32_t>::min();
    int32_t userClipRight_ = std::numeric_limits<int32_t>::max();
    int32_t userClipBottom_ = std::numeric_limits<int32_t>::max();
};

namespace raster_detail {

// Coverage (0..256) of an accumulated value: a winding times 512, less an
// area for the pixel an edge crosses. Unsigned arithmetic keeps absurd
// windings defined; they only give wrong shades.
inline int coverageOf(int64_t value, bool evenOdd)
{
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (evenOdd) {
        m &= 0x3FFFF;
        if (m > 0x20000)
            m = 0x40000 - m;
        return static_cast<int>(m >> 9);
    }
    return m > 0x20000 ? 256 : static_cast<int>(m >> 9);
}

inline int64_t windingValue(int64_t winding, int32_t area)
{
    return static_cast<int64_t>((static_cast<uint64_t>(winding) << 9) - static_cast<uint64_t>(static_cast<int64_t>(area)));
}

inline int64_t wrapAdd(int64_t a, int32_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(static_cast<int64_t>(b)));
}

// Adds weighted coverage of one row into the soft mode's working row.
struct SoftAccumulator {
    uint32_t* entries;
    int64_t origin;
    int64_t size;
    uint32_t weight = 0;
    int64_t begin = std::numeric_limits<int64_t>::max();
    int64_t end = std::numeric_limits<int64_t>::min();

    void add(int a, int64_t x0, int64_t x1)
    {
        begin = std::min(begin, x0);
        end = std::max(end, x1);
        if (a == 0)
            return;
        const int64_t i0 = std::max<int64_t>(x0 - origin, 0);
        const int64_t i1 = std::min<int64_t>(x1 - origin, size);
        const uint32_t v = weight * static_cast<uint32_t>(a);
        for (int64_t i = i0; i < i1; ++i)
            entries[i] += v;
    }
};

} // namespace raster_detail

template <class Sink>
void Rasterizer::sweepRow(int row, Sink& sink, bool evenOdd)
{
    if (row < clipTop_ || row > clipBottom_ || rowRecords_.empty())
        return;
    RowRecord& record = rowAt(row);
    int64_t winding = record.head.cover;
    RasterCell* cell = record.head.next;
    const int64_t start = winding != 0 ? clipLeft_ : cell->x;
    if (cell == &record.tail && winding == 0)
        return;
    if (start > clipRight_)
        return;
    int64_t position = start;
    sink.begin(static_cast<int>(start));
    for (; cell != &record.tail; cell = cell->next) {
        if (cell->x > position)
            sink.blendRun(raster_detail::coverageOf(raster_detail::windingValue(winding, 0), evenOdd),
                          static_cast<int>(position), cell->x);
        winding = raster_detail::wrapAdd(winding, cell->cover);
        sink.blendPixel(raster_detail::coverageOf(raster_detail::windingValue(winding, cell->area), evenOdd),
                        cell->x);
        position = static_cast<int64_t>(cell->x) + 1;
    }
    if (winding != 0 && position <= clipRight_) {
        sink.blendRun(raster_detail::coverageOf(raster_detail::windingValue(winding, 0), evenOdd),
                      static_cast<int>(position), clipRight_ + 1);
        position = static_cast<int64_t>(clipRight_) + 1;
    }
    sink.end(static_cast<int>(position));
}

template <class Blender>
void Rasterizer::fillRow(int row, Blender& blender, bool evenOdd)
{
    if (soft_)
        fillSoftRow(row, blender, evenOdd);
    else
        sweepRow(row, blender, evenOdd);
}

template <class Blender>
void Rasterizer::fillSoftRow(int row, Blender& blender, bool evenOdd)
{
    if (coverage_.empty() || row < userClipTop_ || row > userClipBottom_)
        return;

    struct Adder {
        raster_detail::SoftAccumulator& acc;
        void begin(int) {}
        void blendRun(int a, int x0, int x1) { acc.add(a, x0, x1); }
        void blendPixel(int a, int x) { acc.add(a, x, static_cast<int64_t>(x) + 1); }
        void end(int) {}
    };
    raster_detail::SoftAccumulator acc{coverage_.data(), coverageOrigin_, static_cast<int64_t>(coverage_.size())};
    Adder adder{acc};
    const int64_t low = std::max(minRow_, clipTop_);
    const int64_t high = std::min(maxRow_, clipBottom_);
    const struct {
        int64_t row;
        uint32_t weight;
    } rows[] = {{row, 4}, {static_cast<int64_t>(row) - 1, 1}, {static_cast<int64_t>(row) + 1, 1}};
    for (const auto& r : rows) {
        if (r.row < low || r.row > high)
            continue;
        acc.weight = r.weight;
        sweepRow(static_cast<int>(r.row), adder, evenOdd);
    }
    if (acc.begin > acc.end)
        return;

    // Columns whose blur reads only entries inside the working row.
    const int64_t firstSafe = coverageOrigin_ + 1;
    const int64_t lastSafe = coverageOrigin_ + static_cast<int64_t>(coverage_.size()) - 2;
    const int64_t from = std::max({acc.begin - 1, static_cast<int64_t>(userClipLeft_), firstSafe});
    const int64_t to = std::min({static_cast<int64_t>(userClipRight_), acc.end, lastSafe});
    auto at = [this](int64_t x) -> uint32_t& { return coverage_[static_cast<size_t>(x - coverageOrigin_)]; };
    if (from <= to) {
        blender.begin(static_cast<int>(from));
        for (int64_t x = from; x <= to; ++x) {
            const uint32_t s = at(x - 1) + 4 * at(x) + at(x + 1);
            if (s != 0)
                blender.blendPixel(static_cast<int>(s / 36), static_cast<int>(x));
            else
                blender.blendRun(0, static_cast<int>(x), static_cast<int>(x) + 1);
            at(x - 1) = 0;
        }
        blender.end(static_cast<int>(to) + 1);
        at(to) = 0;
        at(to + 1) = 0;
    }
    // Normally nothing is left; a clip set around setClip could leave some.
    const int64_t i0 = std::max<int64_t>(acc.begin - coverageOrigin_, 0);
    const int64_t i1 = std::min<int64_t>(acc.end - coverageOrigin_, static_cast<int64_t>(coverage_.size()));
    if (from > to || acc.begin < from - 1 || acc.end > to + 2)
        std::fill(coverage_.begin() + i0, coverage_.begin() + std::max(i0, i1), 0u);
}

} // namespace qz
