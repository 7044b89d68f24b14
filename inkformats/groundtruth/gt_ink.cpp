/*
 * Keeps pen strokes as one array of points plus a running end index per stroke, and builds, edits,
 * copies and converts them; it also sets up and frees the units that mark stroke ranges. The
 * templates do the work once for the integer and the float ink, and most public functions only
 * forward to them. The point total of these inks is read from the last stroke end, so an edit has
 * to change points and strokeEnds together. Points can only be appended once a stroke has been
 * started. Arrays come from the memory of the context, so an ink has to be released through a
 * context with the same memory.
 */
#include "gt_ink.h"

#include "gt_growth.h"

#include "inklib/fixed_point.h"

#include <climits>
#include <cstring>
#include <type_traits>

namespace {

// Takes the point type from the ink's points member, so the templates need the ink type alone.
template <class Ink>
using PointOf = std::remove_pointer_t<decltype(Ink::points)>;

// The last cumulative end is also the total. With ends 3, 8, 10 the ink has 10 points; without
// strokes the array is not read, as it may be null.
template <class Ink>
uint32_t pointCount(const Ink* ink)
{
    return ink->strokeCount > 0 ? ink->strokeEnds[ink->strokeCount - 1] : 0;
}

template <class Ink>
uint32_t strokeBegin(const Ink* ink, uint32_t i)
{
    return i == 0 ? 0 : ink->strokeEnds[i - 1];
}

// Makes room for n strokes in total, not n more. It never shrinks, and the ink's fields change
// only after the reallocation has succeeded.
template <class Ink>
bool reserveStrokes(GtContext* context, Ink* ink, uint32_t n)
{
    if (n <= ink->strokeCapacity)
        return true;
    // The rounding below adds 7, which would wrap to a tiny capacity for n this close to the
    // limit.
    if (n > UINT32_MAX - 7)
        return false;
    // Rounds up to a multiple of 8: 9 gives 16, while 8 stays 8.
    const uint32_t capacity = (n + 7) & ~7u;
    void* grown = context->memory->reallocate(context, ink->strokeEnds, sizeof(uint32_t), capacity);
    if (!grown)
        return false;
    ink->strokeEnds = static_cast<uint32_t*>(grown);
    ink->strokeCapacity = capacity;
    return true;
}

// Same scheme as reserveStrokes, in steps of 64: 65 points give a capacity of 128.
template <class Ink>
bool reservePoints(GtContext* context, Ink* ink, uint32_t n)
{
    if (n <= ink->pointCapacity)
        return true;
    if (n > UINT32_MAX - 63)
        return false;
    const uint32_t capacity = (n + 63) & ~63u;
    void* grown = context->memory->reallocate(context, ink->points, sizeof(PointOf<Ink>), capacity);
    if (!grown)
        return false;
    ink->points = static_cast<PointOf<Ink>*>(grown);
    ink->pointCapacity = capacity;
    return true;
}

// When the points fail, the stroke array may already have grown; the strokes and points held stay
// the same.
template <class Ink>
bool reserve(GtContext* context, Ink* ink, uint32_t points, uint32_t strokes)
{
    return reserveStrokes(context, ink, strokes) && reservePoints(context, ink, points);
}

// Room for n strokes and points for an append, which grows by half at least.
template <class Ink>
bool growStrokes(GtContext* context, Ink* ink, uint32_t n)
{
    return reserveStrokes(context, ink, gtAppendCapacity(n, ink->strokeCapacity));
}

// As with growStrokes, n is the wanted total, so callers pass the current count plus what they
// add, checked for overflow beforehand.
template <class Ink>
bool growPoints(GtContext* context, Ink* ink, uint32_t n)
{
    return reservePoints(context, ink, gtAppendCapacity(n, ink->pointCapacity));
}

// Opens an empty stroke, to be filled by appendPoints.
template <class Ink>
bool startStroke(GtContext* context, Ink* ink)
{
    if (ink->strokeCount == UINT32_MAX || !growStrokes(context, ink, ink->strokeCount + 1))
        return false;
    // An empty stroke ends where the one before it ends. The total has to be read before the count
    // goes up, because afterwards pointCount would read this very entry.
    ink->strokeEnds[ink->strokeCount] = pointCount(ink);
    ++ink->strokeCount;
    return true;
}

// Appends n points to the last stroke; point k comes from read(k).
template <class Ink, class Read>
bool appendPoints(GtContext* context, Ink* ink, uint32_t n, Read read)
{
    // Points belong to the last stroke, so there must be one; this holds even for n = 0. It is the
    // one failure here that is reported to the context, while overflow and lack of memory only
    // return false.
    if (ink->strokeCount == 0) {
        context->memory->reportError(context, gtErrorNoCurrentStroke);
        return false;
    }
    const uint32_t end = pointCount(ink);
    if (n > UINT32_MAX - end || !growPoints(context, ink, end + n))
        return false;
    for (uint32_t k = 0; k < n; ++k)
        ink->points[end + k] = read(k);
    // The new points count as part of the ink only from here on, since the total is read from this
    // entry.
    ink->strokeEnds[ink->strokeCount - 1] = end + n;
    return true;
}

// One new stroke of n points, with room made first so that a failure leaves
// the ink as it was.
template <class Ink, class Read>
bool addStroke(GtContext* context, Ink* ink, uint32_t n, Read read)
{
    const uint32_t end = pointCount(ink);
    if (ink->strokeCount == UINT32_MAX || n > UINT32_MAX - end || !growStrokes(context, ink, ink->strokeCount + 1) ||
        !growPoints(context, ink, end + n))
        return false;
    return startStroke(context, ink) && appendPoints(context, ink, n, read);
}

// The stride is in bytes and signed, so arrays can be interleaved or walked backwards. Copying
// with memcpy allows addresses that are not aligned for T.
template <class T>
T readStrided(const void* base, ptrdiff_t stride, uint32_t k)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(base) + stride * static_cast<ptrdiff_t>(k), sizeof value);
    return value;
}

// Leaves an empty ink without arrays, which can be filled again.
template <class Ink>
void freeInk(GtContext* context, Ink* ink)
{
    context->memory->release(context, ink->points);
    context->memory->release(context, ink->strokeEnds);
    *ink = Ink{};
}

// Replaces target with a copy that has arrays of its own and the same capacities. The new arrays
// are made before the old ones go, so a failure leaves target as it was.
template <class Ink>
bool copyInk(GtContext* context, Ink* target, const Ink* source)
{
    // Without this test, freeInk would release and reset the source before its counts are read
    // below.
    if (target == source)
        return true;
    // An empty source also takes away the target's capacity, unlike gtInkClear.
    if (source->strokeCount == 0) {
        freeInk(context, target);
        return true;
    }
    using Point = PointOf<Ink>;
    auto* points = static_cast<Point*>(context->memory->allocate(context, sizeof(Point), source->pointCapacity));
    auto* ends = static_cast<uint32_t*>(context->memory->allocate(context, sizeof(uint32_t), source->strokeCapacity));
    if (!points || !ends) {
        context->memory->release(context, points);
        context->memory->release(context, ends);
        return false;
    }
    // The whole capacity is copied, not just the points in use. An ink of only empty strokes can
    // have no point array, and memcpy must not be given a null pointer. The stroke array needs no
    // such test, as there is at least one stroke here.
    if (source->pointCapacity)
        std::memcpy(points, source->points, sizeof(Point) * source->pointCapacity);
    std::memcpy(ends, source->strokeEnds, sizeof(uint32_t) * source->strokeCapacity);
    freeInk(context, target);
    target->points = points;
    target->pointCapacity = source->pointCapacity;
    target->strokeEnds = ends;
    target->strokeCapacity = source->strokeCapacity;
    target->strokeCount = source->strokeCount;
    return true;
}

// Cuts stroke i after its first k points without moving any point. k may be 0 or the full length,
// which makes the first or the second part empty. Ends 3, 8 split at i = 1, k = 2 become 3, 5, 8.
template <class Ink>
bool splitStroke(GtContext* context, Ink* ink, uint32_t i, uint32_t k)
{
    if (i >= ink->strokeCount || k > ink->strokeEnds[i] - strokeBegin(ink, i))
        return false;
    if (ink->strokeCount == UINT32_MAX || !growStrokes(context, ink, ink->strokeCount + 1))
        return false;
    // Shifts the ends from i on up by one, so the old end of stroke i becomes the end of the
    // second part; it has to happen before entry i is overwritten.
    std::memmove(ink->strokeEnds + i + 1, ink->strokeEnds + i, sizeof(uint32_t) * (ink->strokeCount - i));
    ink->strokeEnds[i] = strokeBegin(ink, i) + k;
    ++ink->strokeCount;
    return true;
}

// Closes the gap in the points and lowers the later ends by the removed length. With ends 3, 8,
// 10, removing stroke 1 moves points 8 and 9 to 3 and 4 and leaves ends 3, 5. Capacity is kept.
template <class Ink>
bool removeStroke(Ink* ink, uint32_t i)
{
    if (i >= ink->strokeCount)
        return false;
    const uint32_t begin = strokeBegin(ink, i);
    const uint32_t end = ink->strokeEnds[i];
    const uint32_t total = pointCount(ink);
    const uint32_t c = end - begin;
    if (total > end)
        std::memmove(ink->points + begin, ink->points + end, sizeof(PointOf<Ink>) * (total - end));
    // Going upwards reads each end before the next round overwrites it.
    for (uint32_t j = i + 1; j < ink->strokeCount; ++j)
        ink->strokeEnds[j - 1] = ink->strokeEnds[j] - c;
    --ink->strokeCount;
    return true;
}

// Puts a stroke of n points before stroke i, or at the end when i is the stroke count. The given
// points must lie outside the ink's own array, because growth may move that array and the shift
// below changes its contents. Ends 3, 8 with two points inserted at i = 1 become 3, 5, 10.
template <class Ink>
bool insertStroke(GtContext* context, Ink* ink, uint32_t i, const PointOf<Ink>* points, uint32_t n)
{
    const uint32_t total = pointCount(ink);
    // All checks and both growths come before the first change, so a refused insertion leaves the
    // strokes intact. The overflow tests have to precede the sums they protect.
    if (i > ink->strokeCount || (n > 0 && !points) || n > UINT32_MAX - total ||
        ink->strokeCount == UINT32_MAX || !growStrokes(context, ink, ink->strokeCount + 1) ||
        !growPoints(context, ink, total + n))
        return false;
    const uint32_t at = i < ink->strokeCount ? strokeBegin(ink, i) : total;
    if (total > at)
        std::memmove(ink->points + at + n, ink->points + at, sizeof(PointOf<Ink>) * (total - at));
    if (n)
        std::memcpy(ink->points + at, points, sizeof(PointOf<Ink>) * n);
    // Runs downwards so that each old end is read before it is overwritten; entry i is then free
    // for the new stroke.
    for (uint32_t j = ink->strokeCount; j > i; --j)
        ink->strokeEnds[j] = ink->strokeEnds[j - 1] + n;
    ink->strokeEnds[i] = at + n;
    ++ink->strokeCount;
    return true;
}

// Takes the stroke out and inserts it again, so the indices of the strokes between the two places
// shift by one.
template <class Ink>
bool moveStroke(GtContext* context, Ink* ink, uint32_t from, uint32_t to)
{
    if (from >= ink->strokeCount || to > ink->strokeCount)
        return false;
    if (from == to)
        return true;
    using Point = PointOf<Ink>;
    const uint32_t begin = strokeBegin(ink, from);
    const uint32_t n = ink->strokeEnds[from] - begin;
    // The points are saved outside the ink because removeStroke overwrites their place. For an
    // empty stroke the pointer stays null, which insertStroke accepts when n is 0.
    Point* copy = nullptr;
    if (n) {
        copy = static_cast<Point*>(context->memory->allocate(context, sizeof(Point), n));
        if (!copy)
            return false;
        std::memcpy(copy, ink->points + begin, sizeof(Point) * n);
    }
    // to counts positions before the removal, so a target further on drops by one. Moving stroke 0
    // of A, B, C to 2 leaves B, C and inserts at 1, giving B, A, C.
    removeStroke(ink, from);
    // The removal left room for the stroke, so the insertion cannot fail.
    const bool inserted = insertStroke(context, ink, from < to ? to - 1 : to, copy, n);
    context->memory->release(context, copy);
    return inserted;
}

template <class Ink>
PointOf<Ink>* strokeBeginPointer(const Ink* ink, uint32_t i)
{
    return i < ink->strokeCount ? ink->points + strokeBegin(ink, i) : nullptr;
}

// One past the last point, so an empty stroke has equal begin and end pointers.
template <class Ink>
PointOf<Ink>* strokeEndPointer(const Ink* ink, uint32_t i)
{
    return i < ink->strokeCount ? ink->points + ink->strokeEnds[i] : nullptr;
}

// Rebuilds target stroke by stroke from a source of the same or another
// ink type; convert(point) gives the target's point.
template <class Source, class Target, class Convert>
bool rebuild(GtContext* context, const Source* source, Target* target, uint32_t strokes, uint32_t points,
             Convert convert)
{
    // Room is made before the target is cleared, so a failure here keeps its old strokes. The
    // target's arrays are reused when they are large enough.
    if (!reserve(context, target, points, strokes))
        return false;
    gtInkClear(target);
    for (uint32_t i = 0; i < strokes; ++i) {
        const auto* first = source->points + strokeBegin(source, i);
        const uint32_t n = source->strokeEnds[i] - strokeBegin(source, i);
        if (!startStroke(context, target) ||
            !appendPoints(context, target, n, [&](uint32_t k) { return convert(first[k]); }))
            return false;
    }
    return true;
}

int32_t shortInkStrokeBegin(const GtShortInk* ink, uint32_t i)
{
    return i == 0 ? 0 : ink->strokeEnds[i - 1];
}

// Saturation applies to 32 bits only, and the cut to 16 bits then wraps: 40000 becomes -25536.
int16_t roundToShort(float v)
{
    return static_cast<int16_t>(gtRoundHalfAway(v));
}

} // namespace

void gtInkInit(GtIntInk* ink) { *ink = GtIntInk{}; }
void gtInkInit(GtFloatInk* ink) { *ink = GtFloatInk{}; }
uint32_t gtInkPointCount(const GtIntInk* ink) { return pointCount(ink); }
uint32_t gtInkPointCount(const GtFloatInk* ink) { return pointCount(ink); }
bool gtInkCopy(GtContext* context, GtIntInk* target, const GtIntInk* source) { return copyInk(context, target, source); }
bool gtInkCopy(GtContext* context, GtFloatInk* target, const GtFloatInk* source) { return copyInk(context, target, source); }
void gtInkFree(GtContext* context, GtIntInk* ink) { freeInk(context, ink); }
void gtInkFree(GtContext* context, GtFloatInk* ink) { freeInk(context, ink); }
// Resetting the stroke count also empties the points, because their total is derived from it. The
// arrays stay for reuse.
void gtInkClear(GtIntInk* ink) { ink->strokeCount = 0; }
void gtInkClear(GtFloatInk* ink) { ink->strokeCount = 0; }

bool gtInkReserve(GtContext* context, GtIntInk* ink, uint32_t points, uint32_t strokes)
{
    return reserve(context, ink, points, strokes);
}

bool gtInkReserve(GtContext* context, GtFloatInk* ink, uint32_t points, uint32_t strokes)
{
    return reserve(context, ink, points, strokes);
}

bool gtInkStartStroke(GtContext* context, GtIntInk* ink) { return startStroke(context, ink); }
bool gtInkStartStroke(GtContext* context, GtFloatInk* ink) { return startStroke(context, ink); }

// Appends to the last stroke, so a stroke must have been started. Coordinates are narrowed to
// float when stored.
bool gtFloatInkAddPoint(GtContext* context, GtFloatInk* ink, double x, double y)
{
    const GtFloatPoint point{static_cast<float>(x), static_cast<float>(y)};
    return appendPoints(context, ink, 1, [&](uint32_t) { return point; });
}

bool gtFloatInkAddShortPoint(GtContext* context, GtFloatInk* ink, int16_t x, int16_t y)
{
    return gtFloatInkAddPoint(context, ink, x, y);
}

// A 32-bit integer fits a double exactly, so rounding happens once, on storing as float: 16777217
// is kept as 16777216.
bool gtFloatInkAddIntPoint(GtContext* context, GtFloatInk* ink, int32_t x, int32_t y)
{
    return gtFloatInkAddPoint(context, ink, x, y);
}

bool gtInkAddPoints(GtContext* context, GtIntInk* ink, const GtIntPoint* points, uint32_t n)
{
    // A null array is accepted only together with n = 0.
    if (n > 0 && !points)
        return false;
    return appendPoints(context, ink, n, [&](uint32_t k) { return points[k]; });
}

bool gtInkAddPoints(GtContext* context, GtFloatInk* ink, const GtFloatPoint* points, uint32_t n)
{
    if (n > 0 && !points)
        return false;
    return appendPoints(context, ink, n, [&](uint32_t k) { return points[k]; });
}

// Coordinate is the type in the caller's arrays, Value the type in the ink. For interleaved 32-bit
// x, y pairs both strides are 8 and ys starts 4 bytes after xs. With n = 0 an empty stroke is
// added.
template <class Coordinate, class Ink>
static bool addStridedStroke(GtContext* context, Ink* ink, const void* xs, ptrdiff_t xStride, const void* ys,
                             ptrdiff_t yStride, uint32_t n)
{
    if (n > 0 && (!xs || !ys))
        return false;
    using Point = PointOf<Ink>;
    using Value = decltype(Point::x);
    return addStroke(context, ink, n, [&](uint32_t k) {
        return Point{static_cast<Value>(readStrided<Coordinate>(xs, xStride, k)),
                     static_cast<Value>(readStrided<Coordinate>(ys, yStride, k))};
    });
}

bool gtFloatInkAddShortStroke(GtContext* context, GtFloatInk* ink, const void* xs, ptrdiff_t xStride,
                              const void* ys, ptrdiff_t yStride, uint32_t n)
{
    return addStridedStroke<int16_t>(context, ink, xs, xStride, ys, yStride, n);
}

bool gtFloatInkAddIntStroke(GtContext* context, GtFloatInk* ink, const void* xs, ptrdiff_t xStride,
                            const void* ys, ptrdiff_t yStride, uint32_t n)
{
    return addStridedStroke<int32_t>(context, ink, xs, xStride, ys, yStride, n);
}

bool gtIntInkAddStroke(GtContext* context, GtIntInk* ink, const void* xs, ptrdiff_t xStride, const void* ys,
                       ptrdiff_t yStride, uint32_t n)
{
    return addStridedStroke<int32_t>(context, ink, xs, xStride, ys, yStride, n);
}

bool gtIntInkGetStroke(const GtIntInk* ink, uint32_t i, void* xs, ptrdiff_t xStride, void* ys,
                       ptrdiff_t yStride, uint32_t* count)
{
    if (!count || i >= ink->strokeCount)
        return false;
    const uint32_t begin = strokeBegin(ink, i);
    const uint32_t n = ink->strokeEnds[i] - begin;
    // On entry *count is the room in the caller's arrays, on return the full length. With room for
    // 4 and a stroke of 10 points, 4 are copied and *count becomes 10, which tells the caller that
    // the copy is partial; starting with 0 just asks for the length.
    const uint32_t copied = *count < n ? *count : n;
    for (uint32_t k = 0; k < copied; ++k) {
        const GtIntPoint& p = ink->points[begin + k];
        if (xs)
            std::memcpy(static_cast<char*>(xs) + xStride * static_cast<ptrdiff_t>(k), &p.x, sizeof p.x);
        if (ys)
            std::memcpy(static_cast<char*>(ys) + yStride * static_cast<ptrdiff_t>(k), &p.y, sizeof p.y);
    }
    *count = n;
    return true;
}

bool gtInkSplitStroke(GtContext* context, GtIntInk* ink, uint32_t i, uint32_t k) { return splitStroke(context, ink, i, k); }
bool gtInkSplitStroke(GtContext* context, GtFloatInk* ink, uint32_t i, uint32_t k) { return splitStroke(context, ink, i, k); }
bool gtInkRemoveStroke(GtIntInk* ink, uint32_t i) { return removeStroke(ink, i); }
bool gtInkRemoveStroke(GtFloatInk* ink, uint32_t i) { return removeStroke(ink, i); }

bool gtInkInsertStroke(GtContext* context, GtIntInk* ink, uint32_t i, const GtIntPoint* points, uint32_t n)
{
    return insertStroke(context, ink, i, points, n);
}

bool gtInkInsertStroke(GtContext* context, GtFloatInk* ink, uint32_t i, const GtFloatPoint* points, uint32_t n)
{
    return insertStroke(context, ink, i, points, n);
}

bool gtInkMoveStroke(GtContext* context, GtIntInk* ink, uint32_t from, uint32_t to) { return moveStroke(context, ink, from, to); }
bool gtInkMoveStroke(GtContext* context, GtFloatInk* ink, uint32_t from, uint32_t to) { return moveStroke(context, ink, from, to); }

// The total falls back to the end of the stroke before, so the dropped points go too and later
// appends overwrite them. An empty ink is left alone.
void gtInkDropLastStroke(GtIntInk* ink)
{
    if (ink->strokeCount > 0)
        --ink->strokeCount;
}

void gtInkDropLastStroke(GtFloatInk* ink)
{
    if (ink->strokeCount > 0)
        --ink->strokeCount;
}

// The pointer leads into the ink's own array, so it must not be kept across calls that may grow,
// free or rearrange the ink.
GtIntPoint* gtInkStrokeBegin(const GtIntInk* ink, uint32_t i) { return strokeBeginPointer(ink, i); }
GtIntPoint* gtInkStrokeEnd(const GtIntInk* ink, uint32_t i) { return strokeEndPointer(ink, i); }
GtFloatPoint* gtInkStrokeBegin(const GtFloatInk* ink, uint32_t i) { return strokeBeginPointer(ink, i); }
GtFloatPoint* gtInkStrokeEnd(const GtFloatInk* ink, uint32_t i) { return strokeEndPointer(ink, i); }

// Unlike gtInkCopy, this reuses the target's arrays and makes room for the strokes and points in
// use, not for the source's whole capacity.
bool gtInkCopyStrokes(GtContext* context, const GtIntInk* source, GtIntInk* target)
{
    if (source == target)
        return true;
    return rebuild(context, source, target, source->strokeCount, pointCount(source),
                   [](const GtIntPoint& p) { return p; });
}

bool gtInkCopyStrokes(GtContext* context, const GtFloatInk* source, GtFloatInk* target)
{
    if (source == target)
        return true;
    return rebuild(context, source, target, source->strokeCount, pointCount(source),
                   [](const GtFloatPoint& p) { return p; });
}

bool gtFloatInkFromShortInk(GtContext* context, const GtShortInk* source, GtFloatInk* target)
{
    // A negative count would turn into a huge one in the cast to unsigned below.
    if (source->strokeCount < 0)
        return false;
    const uint32_t strokes = static_cast<uint32_t>(source->strokeCount);
    // The total is taken from the last stroke end, as for the other inks, and not from the
    // pointCount field of the short ink.
    const uint32_t points = strokes ? static_cast<uint32_t>(source->strokeEnds[strokes - 1]) : 0;
    if (!reserve(context, target, points, strokes))
        return false;
    gtInkClear(target);
    for (uint32_t i = 0; i < strokes; ++i) {
        const int32_t begin = shortInkStrokeBegin(source, i);
        const GtShortPoint* first = source->points + begin;
        const uint32_t n = static_cast<uint32_t>(source->strokeEnds[i] - begin);
        // Each 16-bit coordinate is exact as a float, so nothing is lost in this direction.
        if (!startStroke(context, target) || !appendPoints(context, target, n, [&](uint32_t k) {
                return GtFloatPoint{static_cast<float>(first[k].x), static_cast<float>(first[k].y)};
            }))
            return false;
    }
    return true;
}

// The same conversion with the target named first.
bool gtFloatInkSetFromShortInk(GtContext* context, GtFloatInk* target, const GtShortInk* source)
{
    return gtFloatInkFromShortInk(context, source, target);
}

bool gtShortInkFromFloatInk(GtContext* context, const GtFloatInk* source, GtShortInk* target)
{
    const uint32_t strokes = source->strokeCount;
    const uint32_t points = pointCount(source);
    // The short ink counts in signed 32 bits, so larger totals are refused before the casts. A
    // failure up to this point comes before the target is cleared.
    if (strokes > INT32_MAX || points > INT32_MAX ||
        !gtShortInkReserve(context, target, static_cast<int32_t>(points), static_cast<int32_t>(strokes)))
        return false;
    gtShortInkClear(target);
    for (uint32_t i = 0; i < strokes; ++i) {
        const GtFloatPoint* first = source->points + strokeBegin(source, i);
        const uint32_t n = source->strokeEnds[i] - strokeBegin(source, i);
        if (!gtShortInkStartStroke(context, target))
            return false;
        // Points are added one at a time, so a failure in these loops leaves the target with the
        // part converted so far.
        for (uint32_t k = 0; k < n; ++k)
            if (!gtShortInkAddPoint(context, target, roundToShort(first[k].x), roundToShort(first[k].y)))
                return false;
    }
    return true;
}

int32_t gtRoundHalfAway(float v)
{
    // The half is added in double because a float sum could round up: 0.49999997 + 0.5 would
    // become 1 in float, but stays below 1 here and gives 0. 2.5 becomes 3 and -2.5 becomes -3.
    const double rounded = v > 0 ? static_cast<double>(v) + 0.5 : static_cast<double>(v) - 0.5;
    return qz::saturateToInt32(rounded);
}

// The range is half open: begin 2 and end 5 cover strokes 2, 3 and 4. The two pointers are
// overwritten without a release, so the unit must not own range arrays yet.
bool gtUnitSetRange(GtContext* context, GtUnit* unit, uint32_t begin, uint32_t end, int32_t kind)
{
    unit->beginStrokes = static_cast<uint32_t*>(context->memory->allocate(context, sizeof(uint32_t), 1));
    unit->endStrokes = static_cast<uint32_t*>(context->memory->allocate(context, sizeof(uint32_t), 1));
    // An array that was allocated stays in the unit for gtFreeUnits to release; rangeCount is
    // raised only once both exist.
    if (!unit->beginStrokes || !unit->endStrokes)
        return false;
    unit->rangeCount = 1;
    unit->beginStrokes[0] = begin;
    unit->endStrokes[0] = end;
    unit->kind = kind;
    return true;
}

// Overwrites the fields without releasing anything, so it is meant for a unit that owns no memory.
// Null is passed through.
GtUnit* gtUnitInit(GtUnit* unit)
{
    if (unit)
        *unit = GtUnit{};
    return unit;
}

// Copies the structures only: afterwards source and target point to the same arrays and labels, so
// just one of them may be given to gtFreeUnits. The two ranges may overlap.
void gtUnitsCopy(GtUnit* target, const GtUnit* source, uint64_t n)
{
    if (!target || !source || target == source || n == 0)
        return;
    std::memmove(target, source, sizeof(GtUnit) * n);
}

// Releases what each unit owns and then the array itself, even when n is 0. The array and its
// members must come from this context's memory, and no two units may share a pointer.
void gtFreeUnits(GtContext* context, GtUnit* units, uint64_t n)
{
    if (!units)
        return;
    for (uint64_t i = 0; i < n; ++i) {
        GtUnit& unit = units[i];
        if (unit.beginStrokes) context->memory->release(context, unit.beginStrokes);
        if (unit.endStrokes) context->memory->release(context, unit.endStrokes);
        if (unit.beginPoints) context->memory->release(context, unit.beginPoints);
        if (unit.endPoints) context->memory->release(context, unit.endPoints);
        if (unit.label) context->memory->release(context, unit.label);
    }
    context->memory->release(context, units);
}
