// The ink family of the C API.
#include "api_support.h"

using namespace qz;

extern "C" {

// Lets C callers edit, measure and search an ink, whose strokes are addressed by index. Handles
// and indexes are tested before the call is forwarded, since the C++ methods run on the
// dereferenced object. Adding and assigning strokes also run through guardApi, because copying
// them may allocate.
QzInk* qzCreateInk(void)
{
    return guardApi<QzInk*>(nullptr, [] { return new Ink; });
}

QzInk* qzInkMakeCopy(const QzInk* ink) { return makeCopy(asInk(ink)); }

void qzInkDestroy(QzInk* ink) { delete asInk(ink); }

void qzInkAssign(QzInk* ink, const QzInk* other)
{
    if (ink && other)
        guardApi([&] { assignCopy(*asInk(ink), *asInk(other)); });
}

void qzInkAddStroke(QzInk* ink, const QzInkStroke* stroke)
{
    if (ink && stroke)
        guardApi([&] { asInk(ink)->addStroke(*asStroke(stroke)); });
}

void qzInkRemoveStroke(QzInk* ink, int index)
{
    if (ink && validIndex(asInk(ink)->strokes, index))
        asInk(ink)->removeStroke(index);
}

void qzInkClear(QzInk* ink)
{
    if (ink)
        asInk(ink)->clear();
}

QzInkStroke* qzInkGetStroke(QzInk* ink, int index)
{
    // Points at the stroke inside the ink, so it remains the ink's property and must not be
    // destroyed by the caller.
    return ink && validIndex(asInk(ink)->strokes, index) ? &(*asInk(ink))[index] : nullptr;
}

int qzInkGetStrokeCount(const QzInk* ink) { return ink ? asInk(ink)->strokeCount() : 0; }

void qzInkComputeBoundingBox(const QzInk* ink, const QzInkRange* range, QzBoundingBox* box)
{
    if (!ink || !box)
        return;
    InkRange r;
    if (range != nullptr)
        r = {range->firstStroke, range->firstPoint, range->lastStroke, range->lastPoint};
    // A missing range is passed on as null rather than as the untouched r, so the callee can tell
    // no range from a given one.
    const BoundingBox b = asInk(ink)->computeBoundingBox(range != nullptr ? &r : nullptr);
    *box = {b.xMin, b.yMin, b.xMax, b.yMax};
}

int qzInkFindNearestStroke(const QzInk* ink, double x, double y, double maxDistance)
{
    // -1 stands for a missing ink because 0 is a valid stroke index.
    return ink ? asInk(ink)->findNearestStroke(x, y, maxDistance) : -1;
}

void qzInkWrite(const QzInk* ink, QzWriter* writer, int compressed) { writeRecord(asInk(ink), writer, compressed); }
void qzInkRead(QzInk* ink, QzReader* reader) { readRecord(asInk(ink), reader); }

} // extern "C"
