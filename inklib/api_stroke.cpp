// The stroke family of the C API.
#include "api_support.h"
#include "fixed_point.h"

#include <cstddef>

using namespace qz;

namespace {

const int16_t* firstField(const QzInkStroke* stroke, std::size_t offset)
{
    const InkStroke* s = asStroke(stroke);
    if (s->points.empty())
        return nullptr;
    return reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(s->points.data()) + offset);
}

int16_t cut16(int v) { return static_cast<int16_t>(v); }
uint8_t cut8(int v) { return static_cast<uint8_t>(v); }

} // namespace

extern "C" {

QzInkStroke* qzCreateInkStroke(void)
{
    return guardApi<QzInkStroke*>(nullptr, [] { return new InkStroke; });
}

QzInkStroke* qzInkStrokeMakeCopy(const QzInkStroke* stroke) { return makeCopy(asStroke(stroke)); }

void qzInkStrokeDestroy(QzInkStroke* stroke) { delete asStroke(stroke); }

void qzInkStrokeAssign(QzInkStroke* stroke, const QzInkStroke* other)
{
    guardApi([&] { assignCopy(*asStroke(stroke), *asStroke(other)); });
}

void qzInkStrokeAddPoint(QzInkStroke* stroke, int x, int y, int t, int p)
{
    guardApi([&] { asStroke(stroke)->addPoint({cut16(x), cut16(y), cut16(t), cut16(p)}); });
}

int qzInkStrokeSetPoints(QzInkStroke* stroke, int count, const int16_t* x, const int16_t* y,
                         const int16_t* t, const int16_t* p)
{
    if (count < 0)
        return 1;
    return guardApi(1, [&] {
        // Built aside so that running out of memory leaves the stroke as it was.
        InkStroke fresh;
        fresh.points.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            fresh.addPoint({x[i], y[i], t[i], p[i]});
        asStroke(stroke)->points.swap(fresh.points);
        return 0;
    });
}

int qzInkStrokeGetPoints(const QzInkStroke* stroke, int count, int16_t* x, int16_t* y, int16_t* t,
                         int16_t* p)
{
    const InkStroke* s = asStroke(stroke);
    if (count != s->pointCount())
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

void qzInkStrokeClear(QzInkStroke* stroke) { asStroke(stroke)->clear(); }

int qzInkStrokeGetPointCount(const QzInkStroke* stroke) { return asStroke(stroke)->pointCount(); }

const int16_t* qzInkStrokeGetFirstX(const QzInkStroke* stroke) { return firstField(stroke, offsetof(InkPoint, x)); }
const int16_t* qzInkStrokeGetFirstY(const QzInkStroke* stroke) { return firstField(stroke, offsetof(InkPoint, y)); }
const int16_t* qzInkStrokeGetFirstT(const QzInkStroke* stroke) { return firstField(stroke, offsetof(InkPoint, t)); }
const int16_t* qzInkStrokeGetFirstP(const QzInkStroke* stroke) { return firstField(stroke, offsetof(InkPoint, p)); }

int qzInkStrokeGetXByteStride(const QzInkStroke*) { return sizeof(InkPoint); }
int qzInkStrokeGetYByteStride(const QzInkStroke*) { return sizeof(InkPoint); }
int qzInkStrokeGetTByteStride(const QzInkStroke*) { return sizeof(InkPoint); }
int qzInkStrokeGetPByteStride(const QzInkStroke*) { return sizeof(InkPoint); }

int64_t qzInkStrokeGetStartTime(const QzInkStroke* stroke) { return asStroke(stroke)->startTime; }
void qzInkStrokeSetStartTime(QzInkStroke* stroke, int64_t ms) { asStroke(stroke)->startTime = ms; }

int qzInkStrokeGetTimeRate(const QzInkStroke* stroke) { return asStroke(stroke)->timeRate; }
void qzInkStrokeSetTimeRate(QzInkStroke* stroke, int rate) { asStroke(stroke)->timeRate = cut16(rate); }

int qzInkStrokeGetMaxPressure(const QzInkStroke* stroke) { return asStroke(stroke)->maxPressure; }
void qzInkStrokeSetMaxPressure(QzInkStroke* stroke, int value) { asStroke(stroke)->maxPressure = cut16(value); }

double qzInkStrokeGetThickness(const QzInkStroke* stroke) { return asStroke(stroke)->getThickness(); }
void qzInkStrokeSetThickness(QzInkStroke* stroke, double mm) { asStroke(stroke)->setThickness(mm); }

uint32_t qzInkStrokeGetColor(const QzInkStroke* stroke)
{
    const InkStroke* s = asStroke(stroke);
    return (uint32_t{s->alpha} << 24) | (uint32_t{s->red} << 16) | (uint32_t{s->green} << 8) | s->blue;
}

void qzInkStrokeSetColor(QzInkStroke* stroke, int a, int r, int g, int b)
{
    InkStroke* s = asStroke(stroke);
    s->alpha = cut8(a);
    s->red = cut8(r);
    s->green = cut8(g);
    s->blue = cut8(b);
}

double qzInkStrokeGetScaleX(const QzInkStroke* stroke) { return asStroke(stroke)->getScaleX(); }
double qzInkStrokeGetScaleY(const QzInkStroke* stroke) { return asStroke(stroke)->getScaleY(); }
double qzInkStrokeGetScaleXY(const QzInkStroke* stroke) { return asStroke(stroke)->getScaleXY(); }
double qzInkStrokeGetScaleYX(const QzInkStroke* stroke) { return asStroke(stroke)->getScaleYX(); }
void qzInkStrokeSetScale(QzInkStroke* stroke, double sx, double sy) { asStroke(stroke)->setScale(sx, sy); }
void qzInkStrokeSetScaleXY(QzInkStroke* stroke, double xy, double yx) { asStroke(stroke)->setScaleXY(xy, yx); }

double qzInkStrokeGetTranslationX(const QzInkStroke* stroke) { return asStroke(stroke)->getTranslationX(); }
double qzInkStrokeGetTranslationY(const QzInkStroke* stroke) { return asStroke(stroke)->getTranslationY(); }
void qzInkStrokeSetTranslation(QzInkStroke* stroke, double tx, double ty) { asStroke(stroke)->setTranslation(tx, ty); }

void qzInkStrokeTranslate(QzInkStroke* stroke, double dx, double dy) { asStroke(stroke)->translate(dx, dy); }
void qzInkStrokeScale(QzInkStroke* stroke, double sx, double sy) { asStroke(stroke)->scale(0, 0, sx, sy); }
void qzInkStrokeRotate(QzInkStroke* stroke, double cx, double cy, double angle)
{
    asStroke(stroke)->rotate(cx, cy, angle);
}

void qzInkStrokeSimulatePressure(QzInkStroke* stroke, double factor) { asStroke(stroke)->simulatePressure(factor); }

void qzInkStrokeComputeBoundingBox(const QzInkStroke* stroke, int first, int last, QzBoundingBox* box)
{
    const BoundingBox b = asStroke(stroke)->computeBoundingBox(first, last);
    *box = {b.xMin, b.yMin, b.xMax, b.yMax};
}

void qzInkStrokeWrite(const QzInkStroke* stroke, QzWriter* writer, int compressed)
{
    writeRecord(asStroke(stroke), writer, compressed);
}

void qzInkStrokeRead(QzInkStroke* stroke, QzReader* reader) { readRecord(asStroke(stroke), reader); }

} // extern "C"
