/*
 * Quillane ink library: the exported C API.
 *
 * Conventions shared by every family:
 * - Handles are untyped pointers to the library's own objects. A handle from a
 *   create, copy or load function belongs to the caller and is released with the
 *   destroy function of its kind; every destroy function accepts NULL. Handles
 *   from get functions point into objects owned elsewhere and are never
 *   destroyed by the caller.
 * - Counts, indices and sizes are int and 0-based. A stroke or page index
 *   outside its list makes a get function return NULL and an edit do nothing.
 *   Coordinates, times and pressures are int16 inside the library; wider
 *   values are cut.
 * - Lengths are doubles in millimetres, angles radians. Values are stored in
 *   fixed point and read back rounded (1/65536 for scales, 1/256 mm otherwise).
 * - Colours go in as four ints a, r, g, b, each cut to its low 8 bits, and come
 *   back packed as 0xAARRGGBB.
 * - Paths, extensions and descriptions are wchar_t strings ending in a 0
 *   character; wchar_t is 32 bits on Linux, so they are UTF-32 there. Chunk
 *   names are narrow byte strings.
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

/* A box in millimetres; empty when xMin > xMax or yMin > yMax. */
typedef struct QzBoundingBox {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
} QzBoundingBox;

/* Points from (firstStroke, firstPoint) to (lastStroke, lastPoint) inclusive;
 * a negative last stroke or last point means "to the end". */
typedef struct QzInkRange {
    int32_t firstStroke;
    int32_t firstPoint;
    int32_t lastStroke;
    int32_t lastPoint;
} QzInkRange;

/* ---- ink family ---------------------------------------------------------- */
/* Every ink function also accepts a page handle (see qzInkPageGetInk). */

QZ_API QzInk* qzCreateInk(void);
QZ_API QzInk* qzInkMakeCopy(const QzInk* ink);
QZ_API void qzInkDestroy(QzInk* ink);
QZ_API void qzInkAssign(QzInk* ink, const QzInk* other);
QZ_API void qzInkAddStroke(QzInk* ink, const QzInkStroke* stroke);
QZ_API void qzInkRemoveStroke(QzInk* ink, int index);
QZ_API void qzInkClear(QzInk* ink);
/* The stroke inside the ink, not a copy; valid until the ink changes size. */
QZ_API QzInkStroke* qzInkGetStroke(QzInk* ink, int index);
QZ_API int qzInkGetStrokeCount(const QzInk* ink);
/* range NULL: every stroke whole. */
QZ_API void qzInkComputeBoundingBox(const QzInk* ink, const QzInkRange* range, QzBoundingBox* box);
/* Index of the stroke strictly closer than maxDistance mm, or -1. */
QZ_API int qzInkFindNearestStroke(const QzInk* ink, double x, double y, double maxDistance);

/* ---- stroke family ------------------------------------------------------- */

QZ_API QzInkStroke* qzCreateInkStroke(void);
QZ_API QzInkStroke* qzInkStrokeMakeCopy(const QzInkStroke* stroke);
QZ_API void qzInkStrokeDestroy(QzInkStroke* stroke);
QZ_API void qzInkStrokeAssign(QzInkStroke* stroke, const QzInkStroke* other);
/* A time not above the previous one becomes the previous time + 1; pressure 0 becomes 1. */
QZ_API void qzInkStrokeAddPoint(QzInkStroke* stroke, int x, int y, int t, int p);
/* Replaces the points as by count calls of qzInkStrokeAddPoint; 0, or 1 when the
 * count is negative or memory runs out (the stroke is then unchanged). */
QZ_API int qzInkStrokeSetPoints(QzInkStroke* stroke, int count, const int16_t* x, const int16_t* y,
                                const int16_t* t, const int16_t* p);
/* 0 when count equals the point count and the points were copied, else 1. */
QZ_API int qzInkStrokeGetPoints(const QzInkStroke* stroke, int count, int16_t* x, int16_t* y,
                                int16_t* t, int16_t* p);
QZ_API void qzInkStrokeClear(QzInkStroke* stroke);
QZ_API int qzInkStrokeGetPointCount(const QzInkStroke* stroke);
/* The points' fields inside the stroke, each array with the byte stride below;
 * NULL while the stroke has no points, valid until its points change. */
QZ_API const int16_t* qzInkStrokeGetFirstX(const QzInkStroke* stroke);
QZ_API const int16_t* qzInkStrokeGetFirstY(const QzInkStroke* stroke);
QZ_API const int16_t* qzInkStrokeGetFirstT(const QzInkStroke* stroke);
QZ_API const int16_t* qzInkStrokeGetFirstP(const QzInkStroke* stroke);
QZ_API int qzInkStrokeGetXByteStride(const QzInkStroke* stroke);
QZ_API int qzInkStrokeGetYByteStride(const QzInkStroke* stroke);
QZ_API int qzInkStrokeGetTByteStride(const QzInkStroke* stroke);
QZ_API int qzInkStrokeGetPByteStride(const QzInkStroke* stroke);
QZ_API int64_t qzInkStrokeGetStartTime(const QzInkStroke* stroke);
QZ_API void qzInkStrokeSetStartTime(QzInkStroke* stroke, int64_t ms);
QZ_API int qzInkStrokeGetTimeRate(const QzInkStroke* stroke);
QZ_API void qzInkStrokeSetTimeRate(QzInkStroke* stroke, int rate);
QZ_API int qzInkStrokeGetMaxPressure(const QzInkStroke* stroke);
QZ_API void qzInkStrokeSetMaxPressure(QzInkStroke* stroke, int value);
QZ_API double qzInkStrokeGetThickness(const QzInkStroke* stroke);
QZ_API void qzInkStrokeSetThickness(QzInkStroke* stroke, double mm);
QZ_API uint32_t qzInkStrokeGetColor(const QzInkStroke* stroke);
QZ_API void qzInkStrokeSetColor(QzInkStroke* stroke, int a, int r, int g, int b);
QZ_API double qzInkStrokeGetScaleX(const QzInkStroke* stroke);
QZ_API double qzInkStrokeGetScaleY(const QzInkStroke* stroke);
QZ_API double qzInkStrokeGetScaleXY(const QzInkStroke* stroke);
QZ_API double qzInkStrokeGetScaleYX(const QzInkStroke* stroke);
QZ_API void qzInkStrokeSetScale(QzInkStroke* stroke, double sx, double sy);
QZ_API void qzInkStrokeSetScaleXY(QzInkStroke* stroke, double xy, double yx);
QZ_API double qzInkStrokeGetTranslationX(const QzInkStroke* stroke);
QZ_API double qzInkStrokeGetTranslationY(const QzInkStroke* stroke);
QZ_API void qzInkStrokeSetTranslation(QzInkStroke* stroke, double tx, double ty);
QZ_API void qzInkStrokeTranslate(QzInkStroke* stroke, double dx, double dy);
/* Scales about (0, 0). */
QZ_API void qzInkStrokeScale(QzInkStroke* stroke, double sx, double sy);
QZ_API void qzInkStrokeRotate(QzInkStroke* stroke, double cx, double cy, double angle);
QZ_API void qzInkStrokeSimulatePressure(QzInkStroke* stroke, double factor);
/* last < 0: to the last point. */
QZ_API void qzInkStrokeComputeBoundingBox(const QzInkStroke* stroke, int first, int last, QzBoundingBox* box);

/* ---- page family --------------------------------------------------------- */

QZ_API QzInkPage* qzCreateInkPage(double width, double height);
QZ_API QzInkPage* qzInkPageMakeCopy(const QzInkPage* page);
QZ_API void qzInkPageDestroy(QzInkPage* page);
QZ_API void qzInkPageAssign(QzInkPage* page, const QzInkPage* other);
/* The page's strokes: returns the page handle itself. */
QZ_API QzInk* qzInkPageGetInk(QzInkPage* page);
QZ_API double qzInkPageGetWidth(const QzInkPage* page);
QZ_API double qzInkPageGetHeight(const QzInkPage* page);
QZ_API void qzInkPageSetSize(QzInkPage* page, double width, double height);
QZ_API void qzInkPageGetAddress(const QzInkPage* page, uint16_t address[4]);
QZ_API void qzInkPageSetAddress(QzInkPage* page, const uint16_t address[4]);
/* 1 clockwise, -1 counter-clockwise (y downwards); any other value only swaps
 * width and height. */
QZ_API void qzInkPageRotate90(QzInkPage* page, int direction);

/* ---- document family ----------------------------------------------------- */

QZ_API QzInkDocument* qzCreateInkDocument(void);
QZ_API QzInkDocument* qzInkDocumentMakeCopy(const QzInkDocument* document);
QZ_API void qzInkDocumentDestroy(QzInkDocument* document);
QZ_API void qzInkDocumentAssign(QzInkDocument* document, const QzInkDocument* other);
QZ_API int qzInkDocumentGetPageCount(const QzInkDocument* document);
/* The page inside the document, not a copy; valid until the document changes size. */
QZ_API QzInkPage* qzInkDocumentGetPage(QzInkDocument* document, int index);
QZ_API void qzInkDocumentAddPage(QzInkDocument* document, const QzInkPage* page);
QZ_API void qzInkDocumentInsertPage(QzInkDocument* document, const QzInkPage* page, int index);
QZ_API void qzInkDocumentRemovePage(QzInkDocument* document, int index);

/* ---- byte reader family -------------------------------------------------- */

/* ---- byte writer family -------------------------------------------------- */

/* ---- notes family -------------------------------------------------------- */

/* ---- loader family ------------------------------------------------------- */

/* ---- renderer family ----------------------------------------------------- */

/* ---- resampler family ---------------------------------------------------- */

/* ---- canvas family ------------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* QZ_H */
