/*
 * Turns closed contours, given in 1/256 pixel steps, into a sparse list of cells per pixel row,
 * each holding signed height (cover) and area. setClip or setSoft lays out the rows first; after
 * that moveTo and lineTo cut edges at row boundaries, addPart cuts the pieces at columns and
 * addCell merges them into the sorted row lists. The cells come from reusable blocks, so resetting
 * that store is tied to relinking the rows. The touched box, widened as points arrive, tells clear
 * which rows to relink.
 */
#include "rasterizer.h"

namespace qz {

namespace {

// No clip reaches beyond this many pixels: the points cannot (see
// kMaxPixelCoordinate), and it keeps every column clear of the row sentinels.
constexpr int64_t kMaxClip = int64_t{1} << 23;

int32_t clampClip(int64_t v)
{
    return static_cast<int32_t>(std::clamp(v, -kMaxClip, kMaxClip));
}

int32_t clampSubpixel(int v)
{
    return std::clamp(v, -kMaxSubpixel, kMaxSubpixel);
}

// The shift rounds down rather than toward zero: y = -1 lies in row -1, y = 255 in row 0.
int32_t rowOf(int64_t y)
{
    return static_cast<int32_t>(y >> 8);
}

} // namespace

Rasterizer::Rasterizer()
{
    emptyExtent();
}

// Bounds are inclusive, and setting them drops all recorded cells.
void Rasterizer::setClip(int x0, int y0, int x1, int y1)
{
    hasUserClip_ = true;
    if (x1 < x0 || y1 < y0) {
        // Stored unclamped, because clamping could make inverted bounds equal, and setSoft would
        // then replay an empty clip as a one-pixel one.
        userClipLeft_ = x0;
        userClipTop_ = y0;
        userClipRight_ = x1;
        userClipBottom_ = y1;
        coverage_.clear();
        setBounds(1, 1, 0, 0);
        return;
    }
    userClipLeft_ = clampClip(x0);
    userClipTop_ = clampClip(y0);
    userClipRight_ = clampClip(x1);
    userClipBottom_ = clampClip(y1);
    const int m = soft_ ? 1 : 0;
    setBounds(userClipLeft_ - m, userClipTop_ - m, userClipRight_ + m, userClipBottom_ + m);
    // Leaves two spare entries on each side: a clip of 10 to 19 gives 14 entries, for columns 8 to
    // 21.
    coverage_.resize(static_cast<size_t>(userClipRight_ - userClipLeft_ + 5), 0u);
    coverageOrigin_ = userClipLeft_ - 2;
}

void Rasterizer::setBounds(int left, int top, int right, int bottom)
{
    resetStore();
    emptyExtent();
    if (right < left || bottom < top) {
        rowRecords_.clear();
        // Inverted limits make the touched box come out empty too; lineTo and clear test for the
        // missing rows instead.
        clipLeft_ = clipTop_ = std::numeric_limits<int32_t>::max();
        clipRight_ = clipBottom_ = std::numeric_limits<int32_t>::min();
        return;
    }
    clipLeft_ = clampClip(left);
    clipTop_ = clampClip(top);
    clipRight_ = clampClip(right);
    clipBottom_ = clampClip(bottom);
    // Each record points into itself, so the links are set only once the records are in their
    // final place. Moving or copying a record afterwards would leave them pointing at the old one.
    rowRecords_.assign(static_cast<size_t>(clipBottom_ - clipTop_ + 1), RowRecord{});
    for (RowRecord& record : rowRecords_) {
        record.head = {std::numeric_limits<int32_t>::min(), &record.tail, 0, 0};
        record.last = &record.head;
        record.tail = {std::numeric_limits<int32_t>::max(), nullptr, 0, 0};
    }
}

void Rasterizer::setSoft(bool on)
{
    soft_ = on;
    // The cell margin depends on the mode, so the clip is laid out again.
    if (hasUserClip_)
        setClip(userClipLeft_, userClipTop_, userClipRight_, userClipBottom_);
}

void Rasterizer::closeContour()
{
    // Comparing y is enough, since a horizontal closing edge adds no cover.
    if (curY_ != startY_)
        lineTo(startX_, startY_);
}

void Rasterizer::moveTo(int x, int y)
{
    // Must run before the start point is overwritten, as it draws back to the old one.
    closeContour();
    x = clampSubpixel(x);
    y = clampSubpixel(y);
    startX_ = curX_ = x;
    startY_ = curY_ = y;
    pendingMove_ = false;
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minRow_ = std::min(minRow_, rowOf(y));
    maxRow_ = std::max(maxRow_, rowOf(y));
}

void Rasterizer::moveToPixel(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        closeContour();
        // The next finite lineToPixel then starts a new contour instead of joining onto the closed
        // one.
        pendingMove_ = true;
        return;
    }
    moveTo(toSubpixel(x), toSubpixel(y));
}

// A non-finite point is skipped, so its finite neighbours are joined directly.
void Rasterizer::lineToPixel(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (pendingMove_)
        moveTo(toSubpixel(x), toSubpixel(y));
    else
        lineTo(toSubpixel(x), toSubpixel(y));
}

void Rasterizer::lineTo(int x, int y)
{
    const int64_t x1 = curX_, y1 = curY_;
    const int64_t x2 = clampSubpixel(x), y2 = clampSubpixel(y);
    curX_ = static_cast<int32_t>(x2);
    curY_ = static_cast<int32_t>(y2);
    // Both ends count, not only the new one: after a fill the current point
    // lies outside the emptied extent, and a line continuing from it must
    // still be inside the touched box it paints.
    minX_ = std::min({minX_, curX_, static_cast<int32_t>(x1)});
    maxX_ = std::max({maxX_, curX_, static_cast<int32_t>(x1)});
    if (y2 == y1)
        return;
    minRow_ = std::min({minRow_, rowOf(y1), rowOf(y2)});
    maxRow_ = std::max({maxRow_, rowOf(y1), rowOf(y2)});
    if (rowRecords_.empty())
        return;

    const bool down = y2 > y1;
    // The edge is always walked from top to bottom, with its direction kept only in sign. The same
    // edge drawn both ways therefore rounds alike and cancels exactly.
    const int64_t xu = down ? x1 : x2, yu = down ? y1 : y2;
    const int64_t xl = down ? x2 : x1, yl = down ? y2 : y1;
    const int32_t sign = down ? 1 : -1;
    const int64_t rowUpper = yu >> 8, rowLower = yl >> 8;
    const int64_t first = std::max<int64_t>(rowUpper, clipTop_);
    const int64_t last = std::min<int64_t>(rowLower, clipBottom_);
    // Both factors stay below 2^31, so the product fits.
    auto xAt = [&](int64_t boundary) { return xu + (xl - xu) * (boundary - yu) / (yl - yu); };
    for (int64_t r = first; r <= last; ++r) {
        const int64_t ya = r == rowUpper ? yu : r * 256;
        const int64_t yb = r == rowLower ? yl : (r + 1) * 256;
        // Happens when the edge ends on a row boundary: from y = 0 to 512, rowLower is 2, but row
        // 2 gets no height.
        if (ya == yb)
            continue;
        const int64_t xa = r == rowUpper ? xu : xAt(r * 256);
        const int64_t xb = r == rowLower ? xl : xAt((r + 1) * 256);
        addPart(r, xa, xb, static_cast<int32_t>(yb - ya) * sign);
    }
}

void Rasterizer::addPart(int64_t row, int64_t xa, int64_t xb, int32_t dy)
{
    RowRecord& record = rowAt(row);
    RasterCell* cursor = &record.head;
    const int64_t ca = xa >> 8, cb = xb >> 8;
    if (ca == cb) {
        // Area is twice the surface left of the edge, so a full cell is 256 * 512. A vertical edge
        // at fraction 64 over a whole row gives 256 * 128, a quarter of that.
        addCell(record, cursor, ca, dy, dy * static_cast<int32_t>((xa & 255) + (xb & 255)));
        return;
    }
    const int64_t left = std::min(xa, xb), right = std::max(xa, xb);
    const int64_t cl = left >> 8, fl = left & 255;
    const int64_t cr = right >> 8, fr = right & 255;
    const int64_t span = right - left;
    // Cover of columns cl..cl+k together; the last column takes the rest, so
    // the shares add up to dy exactly.
    auto coverThrough = [&](int64_t k) { return ((256 - fl) + 256 * k) * dy / span; };

    int64_t column = cl;
    int64_t previous = 0;
    if (cl < clipLeft_) {
        // Everything left of the clip only carries its winding into the row.
        const int64_t lastOutside = std::min<int64_t>(cr, static_cast<int64_t>(clipLeft_) - 1);
        const int64_t carried = lastOutside == cr ? dy : coverThrough(lastOutside - cl);
        record.head.cover = static_cast<int32_t>(raster_detail::wrapAdd(record.head.cover, static_cast<int32_t>(carried)));
        if (lastOutside == cr)
            return;
        // What went to the head counts as handed out, so the first column inside the clip gets
        // only its own share.
        previous = carried;
        column = lastOutside + 1;
    }
    // Columns right of the clip are dropped, since their cover could only affect pixels further
    // right.
    const int64_t lastInside = std::min<int64_t>(cr, clipRight_);
    for (; column <= lastInside; ++column) {
        const int64_t through = column == cr ? dy : coverThrough(column - cl);
        const int64_t share = through - previous;
        previous = through;
        // The weight is the sum of the fractions where the edge enters and leaves the column. For
        // x from 128 to 640 and dy = 256, the shares are 64, 128 and 64 with weights 384, 256 and
        // 128.
        const int64_t weight = column == cl ? fl + 256 : column == cr ? fr : 256;
        addCell(record, cursor, column, static_cast<int32_t>(share), static_cast<int32_t>(share * weight));
    }
}

// Keeps the row sorted with one cell per column. The cursor stays on the cell just written, so
// addPart's left-to-right loop doesn't search from the start again.
void Rasterizer::addCell(RowRecord& record, RasterCell*& cursor, int64_t column, int32_t cover, int32_t area)
{
    if (column < clipLeft_) {
        record.head.cover = static_cast<int32_t>(raster_detail::wrapAdd(record.head.cover, cover));
        return;
    }
    if (column > clipRight_ || (cover == 0 && area == 0))
        return;
    const int32_t x = static_cast<int32_t>(column);
    // Neighbouring edges of a contour touch neighbouring cells, so a walk
    // that would start at the head starts at the row's last cell when that
    // lies before the column.
    if (cursor == &record.head && record.last->x < x)
        cursor = record.last;
    // The tail's maximal x ends this walk without a null check.
    while (cursor->next->x < x)
        cursor = cursor->next;
    RasterCell* cell = cursor->next;
    if (cell->x == x) {
        cell->cover = static_cast<int32_t>(raster_detail::wrapAdd(cell->cover, cover));
        cell->area = static_cast<int32_t>(raster_detail::wrapAdd(cell->area, area));
    } else {
        RasterCell* fresh = newCell();
        *fresh = {x, cell, cover, area};
        cursor->next = fresh;
        cell = fresh;
    }
    cursor = cell;
    record.last = cell;
}

RasterCell* Rasterizer::newCell()
{
    // Both pointers are null after a reset, so the first request also lands here.
    if (freeCell_ == blockEnd_)
        newBlock();
    return freeCell_++;
}

void Rasterizer::newBlock()
{
    // Blocks from earlier drawings are reused before a new one is allocated. Growing the vector
    // moves only the owning pointers, so linked cells stay where they are.
    if (nextBlock_ == blocks_.size())
        blocks_.push_back(std::make_unique<RasterCell[]>(kCellsPerBlock));
    freeCell_ = blocks_[nextBlock_].get();
    blockEnd_ = freeCell_ + kCellsPerBlock;
    ++nextBlock_;
}

// Keeps the memory but lets old cells be handed out again, so callers must also relink any row
// that still refers to them.
void Rasterizer::resetStore()
{
    freeCell_ = nullptr;
    blockEnd_ = nullptr;
    nextBlock_ = 0;
}

void Rasterizer::emptyExtent()
{
    // Minimum above maximum lets the first point set both, and makes loops over an untouched
    // extent run zero times.
    minX_ = minRow_ = std::numeric_limits<int32_t>::max();
    maxX_ = maxRow_ = std::numeric_limits<int32_t>::min();
}

// Relinks only the touched rows, which suffices because lineTo widens the extent before adding
// cells. The extent must be read before it is emptied; the clip and current point survive.
void Rasterizer::clear()
{
    if (!rowRecords_.empty()) {
        const int32_t first = std::max(minRow_, clipTop_);
        const int32_t last = std::min(maxRow_, clipBottom_);
        for (int64_t r = first; r <= last; ++r) {
            RowRecord& record = rowAt(r);
            record.head.cover = 0;
            record.head.next = &record.tail;
            record.last = &record.head;
        }
    }
    resetStore();
    emptyExtent();
}

// In soft mode the box grows by one cell but stops at the user's clip, not at the wider cell
// margin. With a clip starting at 10, cells begin at 9, yet the result is never below 10.
int32_t Rasterizer::touchedLeft() const
{
    const int32_t left = std::max(minX_ >> 8, clipLeft_);
    return soft_ ? std::max(left - 1, userClipLeft_) : left;
}

int32_t Rasterizer::touchedRight() const
{
    const int32_t right = std::min(maxX_ >> 8, clipRight_);
    return soft_ ? std::min(userClipRight_, right + 1) : right;
}

int32_t Rasterizer::touchedTop() const
{
    const int32_t top = std::max(minRow_, clipTop_);
    return soft_ ? std::max(top - 1, userClipTop_) : top;
}

// With nothing drawn this lies above touchedTop, so the inclusive range is empty.
int32_t Rasterizer::touchedBottom() const
{
    const int32_t bottom = std::min(maxRow_, clipBottom_);
    return soft_ ? std::min(userClipBottom_, bottom + 1) : bottom;
}

} // namespace qz
