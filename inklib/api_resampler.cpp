// The resampler family of the C API and the two stroke functions that feed it.
#include <new>

#include "ink_model.h"
#include "ink_resampler.h"
#include "qz.h"

using qz::InkResampler;
using qz::InkStroke;

namespace {

// Creates resamplers of three kinds and feeds them strokes for C callers. Resolution, precision
// and smoothing are set on the handle, qzInkStrokeResample or qzInkStrokeRescale then fills it by
// way of feed, and the output is read back as a point count plus an untyped pointer and a byte
// stride for each axis.
InkResampler* asResampler(QzInkResampler* handle) { return static_cast<InkResampler*>(handle); }
const InkResampler* asResampler(const QzInkResampler* handle)
{
    return static_cast<const InkResampler*>(handle);
}

template <typename R>
QzInkResampler* create()
{
    // The cast goes through InkResampler because that is the type asResampler casts the handle
    // back to. If memory runs out, the nothrow new gives null and the cast keeps it null.
    return static_cast<InkResampler*>(new (std::nothrow) R());
}

// Output growth may run out of memory; the output is then cleared rather than
// left half-written.
void feed(void (InkStroke::*operation)(InkResampler&) const, const QzInkStroke* stroke,
          QzInkResampler* resampler)
{
    if (!stroke || !resampler)
        return;
    try {
        (static_cast<const InkStroke*>(stroke)->*operation)(*asResampler(resampler));
    } catch (...) {
        asResampler(resampler)->clear();
    }
}

} // namespace

extern "C" {

QZ_API QzInkResampler* qzCreateInkResamplerShort(void) { return create<qz::InkResamplerShort>(); }
QZ_API QzInkResampler* qzCreateInkResamplerLong(void) { return create<qz::InkResamplerLong>(); }
QZ_API QzInkResampler* qzCreateInkResamplerFloat(void) { return create<qz::InkResamplerFloat>(); }

// The concrete kinds are deleted through their InkResampler base, which requires a virtual
// destructor there.
QZ_API void qzInkResamplerDestroy(QzInkResampler* resampler) { delete asResampler(resampler); }

QZ_API void qzInkResamplerSetResolution(QzInkResampler* resampler, double dpi)
{
    if (resampler)
        asResampler(resampler)->setResolution(dpi);
}

QZ_API void qzInkResamplerSetPrecision(QzInkResampler* resampler, double precision)
{
    if (resampler)
        asResampler(resampler)->fitter.setPrecision(precision);
}

QZ_API void qzInkResamplerSetSmoothing(QzInkResampler* resampler, double smoothing)
{
    if (resampler)
        asResampler(resampler)->fitter.setSmoothing(smoothing);
}

QZ_API int qzInkResamplerGetPointCount(const QzInkResampler* resampler)
{
    return resampler ? asResampler(resampler)->getPointCount() : 0;
}

QZ_API const void* qzInkResamplerGetX(const QzInkResampler* resampler)
{
    // The pointer carries no element type, so the caller has to know from the create function it
    // used how to read the values.
    return resampler ? asResampler(resampler)->getX() : nullptr;
}

QZ_API int qzInkResamplerGetXByteStride(const QzInkResampler* resampler)
{
    // Counted in bytes, so the caller must step a byte pointer, not a typed one: with a stride of
    // 8, the x at index 3 lies 24 bytes after the first.
    return resampler ? asResampler(resampler)->getXByteStride() : 0;
}

QZ_API const void* qzInkResamplerGetY(const QzInkResampler* resampler)
{
    return resampler ? asResampler(resampler)->getY() : nullptr;
}

QZ_API int qzInkResamplerGetYByteStride(const QzInkResampler* resampler)
{
    return resampler ? asResampler(resampler)->getYByteStride() : 0;
}

QZ_API void qzInkStrokeResample(const QzInkStroke* stroke, QzInkResampler* resampler)
{
    // Both stroke operations share one signature, so feed takes either as a member pointer and
    // keeps the null tests and failure handling in one place.
    feed(&InkStroke::resample, stroke, resampler);
}

QZ_API void qzInkStrokeRescale(const QzInkStroke* stroke, QzInkResampler* resampler)
{
    feed(&InkStroke::rescale, stroke, resampler);
}

} // extern "C"
