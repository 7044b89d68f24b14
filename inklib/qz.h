/*
 * Quillane ink library: the exported C API.
 *
 * Conventions shared by every family:
 * - Handles are untyped pointers to the library's own objects. A handle from a
 *   create, copy or load function belongs to the caller and is released with the
 *   destroy function of its kind; every destroy function accepts NULL. Handles
 *   from get functions point into objects owned elsewhere and are never
 *   destroyed by the caller.
 * - Counts, indices and sizes are int, 0-based and not checked. Coordinates,
 *   times and pressures are int16 inside the library; wider values are cut.
 * - Lengths are doubles in millimetres, angles radians. Values are stored in
 *   fixed point and read back rounded (1/65536 for scales, 1/256 mm otherwise).
 * - Colours go in as four ints a, r, g, b, each cut to its low 8 bits, and come
 *   back packed as 0xAARRGGBB.
 * - Paths, extensions and descriptions are wchar_t strings (UTF-32 on Linux);
 *   chunk names are narrow byte strings.
 * - No error codes: create functions return NULL on failure, deserialisers
 *   leave their reader in error (check qzReaderIsOk).
 * - No locks: a handle is used by one thread at a time.
 */
#ifndef QZ_H
#define QZ_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#if defined(QZ_BUILDING_LIBRARY)
#define QZ_API __attribute__((visibility("default")))
#else
#define QZ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void QzInk;
typedef void QzInkStroke;
typedef void QzInkPage;
typedef void QzInkDocument;
typedef void QzReader;
typedef void QzWriter;
typedef void QzNotesDocument;
typedef void QzInkLoader;
typedef void QzInkReader;
typedef void QzRenderer;
typedef void QzInkCanvas;
typedef void QzInkResampler;

/* ---- ink family ---------------------------------------------------------- */

/* ---- stroke family ------------------------------------------------------- */

/* Fits the stroke's transformed points and stores the result in the
 * resampler; a stroke without points leaves the previous output. */
QZ_API void qzInkStrokeResample(const QzInkStroke* stroke, QzInkResampler* resampler);
/* Stores the transformed points in the resampler as they are (no fitting). */
QZ_API void qzInkStrokeRescale(const QzInkStroke* stroke, QzInkResampler* resampler);

/* ---- page family --------------------------------------------------------- */

/* ---- document family ----------------------------------------------------- */

/* ---- byte reader family -------------------------------------------------- */

/* ---- byte writer family -------------------------------------------------- */

/* ---- notes family -------------------------------------------------------- */

/* ---- loader family ------------------------------------------------------- */

/* ---- renderer family ----------------------------------------------------- */

/* ---- resampler family ---------------------------------------------------- */

/* Output points are interleaved x, y pairs: int16 (stride 4), int32 (stride 8)
 * or float (stride 8), in resolution units (default 10 per millimetre). The
 * pointers stay valid until the next resampling or the destruction. */
QZ_API QzInkResampler* qzCreateInkResamplerShort(void);
QZ_API QzInkResampler* qzCreateInkResamplerLong(void);
QZ_API QzInkResampler* qzCreateInkResamplerFloat(void);
QZ_API void qzInkResamplerDestroy(QzInkResampler* resampler);
/* Output units per inch. */
QZ_API void qzInkResamplerSetResolution(QzInkResampler* resampler, double dpi);
/* Largest distance of the output polyline from the fitted curve, millimetres. */
QZ_API void qzInkResamplerSetPrecision(QzInkResampler* resampler, double precision);
/* Smoothing weight of the fitted curve; 0 passes through every point. */
QZ_API void qzInkResamplerSetSmoothing(QzInkResampler* resampler, double smoothing);
QZ_API int qzInkResamplerGetPointCount(const QzInkResampler* resampler);
/* First output x / y, or NULL when there is no output point. */
QZ_API const void* qzInkResamplerGetX(const QzInkResampler* resampler);
QZ_API int qzInkResamplerGetXByteStride(const QzInkResampler* resampler);
QZ_API const void* qzInkResamplerGetY(const QzInkResampler* resampler);
QZ_API int qzInkResamplerGetYByteStride(const QzInkResampler* resampler);

/* ---- canvas family ------------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* QZ_H */
