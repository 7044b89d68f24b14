/*
 * Builds and reads ink whose points lie in one array, cut into strokes by a second array of
 * running end indexes: stroke i starts where stroke i - 1 ends. A new stroke begins empty and
 * appending moves its end forward, so points can join the last stroke and no other. Both arrays
 * come from the context's memory and must go back to it, and a capacity changes only together with
 * its array.
 */
#include "gt_bounds.h"
#include "gt_growth.h"
#include "gt_ink.h"

#include <climits>
#include <cstring>

void gtInkInit(GtShortInk* ink)
{
    *ink = GtShortInk{};
}

void gtShortInkFree(GtContext* context, GtShortInk* ink)
{
    context->memory->release(context, ink->points);
    context->memory->release(context, ink->strokeEnds);
    ink->points = nullptr;
    ink->strokeEnds = nullptr;
    ink->pointCapacity = ink->pointCount = 0;
    ink->strokeCapacity = ink->strokeCount = 0;
}

// Keeps both arrays and their capacities, so that refilling the ink needs no new memory until it
// outgrows them.
void gtShortInkClear(GtShortInk* ink)
{
    ink->pointCount = 0;
    ink->strokeCount = 0;
}

bool gtShortInkReserveStrokes(GtContext* context, GtShortInk* ink, int32_t n)
{
    if (n <= ink->strokeCapacity)
        return true;
    // Rounding up to a multiple of 8 adds at most 7, which the bound leaves room for: 9 gives 16,
    // and 16 stays 16.
    if (n > INT32_MAX - 7)
        return false;
    const int32_t capacity = (n + 7) & ~7;
    void* grown = context->memory->reallocate(context, ink->strokeEnds, sizeof(int32_t), capacity);
    if (!grown)
        return false;
    ink->strokeEnds = static_cast<int32_t*>(grown);
    ink->strokeCapacity = capacity;
    return true;
}

bool gtShortInkReservePoints(GtContext* context, GtShortInk* ink, int32_t n)
{
    if (n <= ink->pointCapacity)
        return true;
    // A request of 63 gives 64 and one of 64 gives 128; the bound keeps the added step within
    // int32_t.
    if (n > INT32_MAX - 64)
        return false;
    // This ink always grows one step above the rounded-down request.
    const int32_t capacity = (n & ~63) + 64;
    void* grown = context->memory->reallocate(context, ink->points, sizeof(GtShortPoint), capacity);
    if (!grown)
        return false;
    ink->points = static_cast<GtShortPoint*>(grown);
    ink->pointCapacity = capacity;
    return true;
}

bool gtShortInkReserve(GtContext* context, GtShortInk* ink, int32_t points, int32_t strokes)
{
    return gtShortInkReserveStrokes(context, ink, strokes) && gtShortInkReservePoints(context, ink, points);
}

static int32_t lastStrokeEnd(const GtShortInk* ink)
{
    return ink->strokeCount > 0 ? ink->strokeEnds[ink->strokeCount - 1] : 0;
}

// Room for n strokes and points for an append, which grows by half at least.
static bool growStrokes(GtContext* context, GtShortInk* ink, int32_t n)
{
    return gtShortInkReserveStrokes(context, ink, gtAppendCapacity(n, ink->strokeCapacity));
}

static bool growPoints(GtContext* context, GtShortInk* ink, int32_t n)
{
    return gtShortInkReservePoints(context, ink, gtAppendCapacity(n, ink->pointCapacity));
}

bool gtShortInkStartStroke(GtContext* context, GtShortInk* ink)
{
    if (ink->strokeCount == INT32_MAX || !growStrokes(context, ink, ink->strokeCount + 1))
        return false;
    // The new end repeats the previous one, which makes the stroke empty. It must be read before
    // strokeCount rises, or lastStrokeEnd would return the slot being filled.
    ink->strokeEnds[ink->strokeCount] = lastStrokeEnd(ink);
    ++ink->strokeCount;
    return true;
}

// Appends n points to the last stroke; point k comes from read(k).
template <class Read>
static bool appendShortPoints(GtContext* context, GtShortInk* ink, int32_t n, Read read)
{
    if (ink->strokeCount == 0 || n < 0)
        return false;
    const int32_t end = lastStrokeEnd(ink);
    if (n > INT32_MAX - end || !growPoints(context, ink, end + n))
        return false;
    for (int32_t k = 0; k < n; ++k)
        ink->points[end + k] = read(k);
    // The end moves after the points are written, so a failed growth adds nothing. With ends 3 and
    // 7 and n = 2, the points go to 7 and 8 and the last end becomes 9.
    ink->strokeEnds[ink->strokeCount - 1] = end + n;
    ink->pointCount += n;
    return true;
}

bool gtShortInkAddPoint(GtContext* context, GtShortInk* ink, int32_t x, int32_t y)
{
    const GtShortPoint point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    return appendShortPoints(context, ink, 1, [&](int32_t) { return point; });
}

// The stride counts bytes, so x and y can come from separate arrays (stride 2) or interleaved
// pairs (stride 4). Copying with memcpy also allows unaligned values.
static int16_t readStrided16(const void* base, ptrdiff_t stride, int32_t k)
{
    int16_t value;
    std::memcpy(&value, static_cast<const char*>(base) + stride * k, sizeof value);
    return value;
}

bool gtShortInkAddStroke(GtContext* context, GtShortInk* ink, const void* xs, ptrdiff_t xStride,
                         const void* ys, ptrdiff_t yStride, int32_t n)
{
    if (n < 0 || (n > 0 && (!xs || !ys)))
        return false;
    // Room first, so that a failure leaves no empty stroke behind.
    const int32_t end = lastStrokeEnd(ink);
    if (ink->strokeCount == INT32_MAX || n > INT32_MAX - end || !growStrokes(context, ink, ink->strokeCount + 1) ||
        !growPoints(context, ink, end + n))
        return false;
    gtShortInkStartStroke(context, ink);
    return appendShortPoints(context, ink, n, [&](int32_t k) {
        return GtShortPoint{readStrided16(xs, xStride, k), readStrided16(ys, yStride, k)};
    });
}

bool gtShortInkCopy(GtContext* context, const GtShortInk* source, GtShortInk* target)
{
    // Copying an ink to itself must stop here, since clearing the target would empty the source
    // too.
    if (source == target)
        return true;
    // Reserved before the clear, so a target that cannot get the room keeps its old strokes.
    if (!gtShortInkReserve(context, target, lastStrokeEnd(source), source->strokeCount))
        return false;
    gtShortInkClear(target);
    for (int32_t i = 0; i < source->strokeCount; ++i) {
        const GtShortPoint* first = gtShortInkStrokeBegin(source, i);
        const int32_t n = static_cast<int32_t>(gtShortInkStrokeEnd(source, i) - first);
        if (!gtShortInkStartStroke(context, target) ||
            !appendShortPoints(context, target, n, [&](int32_t k) { return first[k]; }))
            return false;
    }
    return true;
}

void gtShortInkBounds(const GtShortPoint* first, const GtShortPoint* end, int16_t box[4])
{
    gtPointBounds(first, end, box);
}

// With ends 3 and 7, stroke 1 runs from points + 3 up to, not including, points + 7. An index
// outside the ink gives null here and in gtShortInkStrokeEnd.
GtShortPoint* gtShortInkStrokeBegin(const GtShortInk* ink, int32_t i)
{
    if (i < 0 || i >= ink->strokeCount)
        return nullptr;
    return ink->points + (i == 0 ? 0 : ink->strokeEnds[i - 1]);
}

GtShortPoint* gtShortInkStrokeEnd(const GtShortInk* ink, int32_t i)
{
    if (i < 0 || i >= ink->strokeCount)
        return nullptr;
    return ink->points + ink->strokeEnds[i];
}
