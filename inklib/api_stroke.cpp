// The stroke family of the C API.
#include "api_support.h"
#include "fixed_point.h"

#include <cstddef>

using namespace qz;

namespace {

// Returns the address of one int16 field inside the first point, found by adding its byte offset
// to the start of the point array. A null or empty stroke gives null. The pointer aims into the
// stroke's own vector, so adding, replacing or clearing points can leave it dangling.
const int16_t* firstField(const QzInkStroke* stroke, std::size_t offset)
{
    const InkStroke* s = asStroke(stroke);
    if (!s || s->points.empty())
        return nullptr;
    return reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(s->points.data()) + offset);
}

// Keeps the low 16 bits instead of clamping: 40000 becomes -25536.
int16_t cut16(int v) { return static_cast<int16_t>(v); }
// Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
uint8_t cut8(int v) { return static_cast<uint8_t>(v); }

} // namespace

extern "C" {

// The caller owns the handle and releases it with qzInkStrokeDestroy. Null is the result when the
// allocation fails.
QzInkStroke* qzCreateInkStroke(void)
{
    return guardApi<QzInkStroke*>(nullptr, [] { return new InkStroke; });
}

// Gives an independent stroke that needs its own qzInkStrokeDestroy, or null for a null source.
QzInkStroke* qzInkStrokeMakeCopy(const QzInkStroke* stroke) { return makeCopy(asStroke(stroke)); }

// A null handle is allowed, since deleting a null pointer does nothing.
void qzInkStrokeDestroy(QzInkStroke* stroke) { delete asStroke(stroke); }

// Copies the whole stroke, not just its points. Assigning a stroke to itself changes nothing, and
// the void result gives no sign of a failed copy.
void qzInkStrokeAssign(QzInkStroke* stroke, const QzInkStroke* other)
{
    if (stroke && other)
        guardApi([&] { assignCopy(*asStroke(stroke), *asStroke(other)); });
}

// Coordinates, time and pressure are narrowed by cut16 before they are stored, so callers must
// keep them within -32768 .. 32767 to get the same values back.
void qzInkStrokeAddPoint(QzInkStroke* stroke, int x, int y, int t, int p)
{
    if (stroke)
        guardApi([&] { asStroke(stroke)->addPoint({cut16(x), cut16(y), cut16(t), cut16(p)}); });
}

// Replaces all points and returns 0, or returns 1 on failure. Each array must hold count values. A
// count of 0 reads none of them and empties the stroke; colour, scale and the other attributes
// stay as they are.
int qzInkStrokeSetPoints(QzInkStroke* stroke, int count, const int16_t* x, const int16_t* y,
                         const int16_t* t, const int16_t* p)
{
    if (!stroke || count < 0)
        return 1;
    return guardApi(1, [&] {
        // Built aside so that running out of memory leaves the stroke as it was.
        InkStroke fresh;
        fresh.points.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            fresh.addPoint({x[i], y[i], t[i], p[i]});
        // The swap cannot fail, and the old points are freed with fresh when the lambda ends.
        // Pointers fetched earlier through the GetFirst functions are invalid from here on.
        asStroke(stroke)->points.swap(fresh.points);
        return 0;
    });
}

// The count must equal qzInkStrokeGetPointCount exactly, or the result is 1 and no array is
// touched. A larger buffer therefore still has to be passed with the true count.
int qzInkStrokeGetPoints(const QzInkStroke* stroke, int count, int16_t* x, int16_t* y, int16_t* t,
                         int16_t* p)
{
    const InkStroke* s = asStroke(stroke);
    if (!s || count != s->pointCount())
        return 1;
    for (int i = 0; i < count; ++i) {
        const InkPoint& pt = s->points[static_cast<std::size_t>(i)];
        x[i] = pt.x;
        y[i] = pt.y;
        t[i] = pt.t;
        p[i] = pt.p;
    }
    return 0;
}

void qzInkStrokeClear(QzInkStroke* stroke)
{
    if (stroke)
        asStroke(stroke)->clear();
}

int qzInkStrokeGetPointCount(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->pointCount() : 0; }

// Points are stored interleaved, so the next x is not the next int16: x number n lies n times
// qzInkStrokeGetXByteStride bytes after this address. The same holds for y, t and p.
const int16_t* qzInkStrokeGetFirstX(const QzInkStroke* stroke) { return firstField(stroke, offsetof(InkPoint, x)); }
const int16_t* qzInkStrokeGetFirstY(const QzInkStroke* stroke) { return firstField(stroke, offsetof(InkPoint, y)); }
const int16_t* qzInkStrokeGetFirstT(const QzInkStroke* stroke) { return firstField(stroke, offsetof(InkPoint, t)); }
const int16_t* qzInkStrokeGetFirstP(const QzInkStroke* stroke) { return firstField(stroke, offsetof(InkPoint, p)); }

// The stride counts bytes, not int16 elements. It is the same for all four fields because they
// share one struct.
int qzInkStrokeGetXByteStride(const QzInkStroke* stroke) { return stroke ? sizeof(InkPoint) : 0; }
int qzInkStrokeGetYByteStride(const QzInkStroke* stroke) { return stroke ? sizeof(InkPoint) : 0; }
int qzInkStrokeGetTByteStride(const QzInkStroke* stroke) { return stroke ? sizeof(InkPoint) : 0; }
int qzInkStrokeGetPByteStride(const QzInkStroke* stroke) { return stroke ? sizeof(InkPoint) : 0; }

int64_t qzInkStrokeGetStartTime(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->startTime : 0; }
void qzInkStrokeSetStartTime(QzInkStroke* stroke, int64_t ms)
{
    if (stroke)
        asStroke(stroke)->startTime = ms;
}

int qzInkStrokeGetTimeRate(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->timeRate : 0; }
// The rate is stored in 16 bits, so 65536 would become 0.
void qzInkStrokeSetTimeRate(QzInkStroke* stroke, int rate)
{
    if (stroke)
        asStroke(stroke)->timeRate = cut16(rate);
}

int qzInkStrokeGetMaxPressure(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->maxPressure : 0; }
void qzInkStrokeSetMaxPressure(QzInkStroke* stroke, int value)
{
    if (stroke)
        asStroke(stroke)->maxPressure = cut16(value);
}

double qzInkStrokeGetThickness(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->getThickness() : 0.0; }
void qzInkStrokeSetThickness(QzInkStroke* stroke, double mm)
{
    if (stroke)
        asStroke(stroke)->setThickness(mm);
}

// Packs the colour as alpha, red, green, blue from the top byte down: 255, 41, 0, 139 gives
// 0xFF29008B. The components are widened to uint32_t first because a uint8_t would be promoted to
// signed int, where an alpha of 128 or more shifted by 24 reaches the sign bit.
uint32_t qzInkStrokeGetColor(const QzInkStroke* stroke)
{
    const InkStroke* s = asStroke(stroke);
    if (!s)
        return 0;
    return (uint32_t{s->alpha} << 24) | (uint32_t{s->red} << 16) | (uint32_t{s->green} << 8) | s->blue;
}

void qzInkStrokeSetColor(QzInkStroke* stroke, int a, int r, int g, int b)
{
    InkStroke* s = asStroke(stroke);
    if (!s)
        return;
    s->alpha = cut8(a);
    s->red = cut8(r);
    s->green = cut8(g);
    s->blue = cut8(b);
}

double qzInkStrokeGetScaleX(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->getScaleX() : 0.0; }
double qzInkStrokeGetScaleY(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->getScaleY() : 0.0; }
double qzInkStrokeGetScaleXY(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->getScaleXY() : 0.0; }
double qzInkStrokeGetScaleYX(const QzInkStroke* stroke) { return stroke ? asStroke(stroke)->getScaleYX() : 0.0; }

void qzInkStrokeSetScale(QzInkStroke* stroke, double sx, double sy)
{
    if (stroke)
        asStroke(stroke)->setScale(sx, sy);
}

void qzInkStrokeSetScaleXY(QzInkStroke* stroke, double xy, double yx)
{
    if (stroke)
        asStroke(stroke)->setScaleXY(xy, yx);
}

double qzInkStrokeGetTranslationX(const QzInkStroke* stroke)
{
    return stroke ? asStroke(stroke)->getTranslationX() : 0.0;
}

double qzInkStrokeGetTranslationY(const QzInkStroke* stroke)
{
    return stroke ? asStroke(stroke)->getTranslationY() : 0.0;
}

void qzInkStrokeSetTranslation(QzInkStroke* stroke, double tx, double ty)
{
    if (stroke)
        asStroke(stroke)->setTranslation(tx, ty);
}

void qzInkStrokeTranslate(QzInkStroke* stroke, double dx, double dy)
{
    if (stroke)
        asStroke(stroke)->translate(dx, dy);
}

// C callers pass only the two factors; the first two arguments of InkStroke::scale are fixed at 0,
// 0.
void qzInkStrokeScale(QzInkStroke* stroke, double sx, double sy)
{
    if (stroke)
        asStroke(stroke)->scale(0, 0, sx, sy);
}

void qzInkStrokeRotate(QzInkStroke* stroke, double cx, double cy, double angle)
{
    if (stroke)
        asStroke(stroke)->rotate(cx, cy, angle);
}

void qzInkStrokeSimulatePressure(QzInkStroke* stroke, double factor)
{
    if (stroke)
        asStroke(stroke)->simulatePressure(factor);
}

// If either pointer is null the box is not written, so its earlier contents remain.
void qzInkStrokeComputeBoundingBox(const QzInkStroke* stroke, int first, int last, QzBoundingBox* box)
{
    if (!stroke || !box)
        return;
    const BoundingBox b = asStroke(stroke)->computeBoundingBox(first, last);
    *box = {b.xMin, b.yMin, b.xMax, b.yMax};
}

// Any nonzero compressed value selects the packed encoding.
void qzInkStrokeWrite(const QzInkStroke* stroke, QzWriter* writer, int compressed)
{
    writeRecord(asStroke(stroke), writer, compressed);
}

// There is no return value: a null stroke, bad data or an exception shows up in the reader's error
// state.
void qzInkStrokeRead(QzInkStroke* stroke, QzReader* reader) { readRecord(asStroke(stroke), reader); }

} // extern "C"
