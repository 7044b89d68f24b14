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

#include <stdbool.h>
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
/* Binary record: compressed non-zero writes bit-packed strokes. Reading
 * replaces the strokes; damage leaves the reader in error. */
QZ_API void qzInkWrite(const QzInk* ink, QzWriter* writer, int compressed);
QZ_API void qzInkRead(QzInk* ink, QzReader* reader);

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
QZ_API void qzInkStrokeWrite(const QzInkStroke* stroke, QzWriter* writer, int compressed);
QZ_API void qzInkStrokeRead(QzInkStroke* stroke, QzReader* reader);

/* Fits the stroke's transformed points and stores the result in the
 * resampler; a stroke without points leaves the previous output. */
QZ_API void qzInkStrokeResample(const QzInkStroke* stroke, QzInkResampler* resampler);
/* Stores the transformed points in the resampler as they are (no fitting). */
QZ_API void qzInkStrokeRescale(const QzInkStroke* stroke, QzInkResampler* resampler);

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
QZ_API void qzInkPageWrite(const QzInkPage* page, QzWriter* writer, int compressed);
QZ_API void qzInkPageRead(QzInkPage* page, QzReader* reader);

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
QZ_API void qzInkDocumentWrite(const QzInkDocument* document, QzWriter* writer, int compressed);
QZ_API void qzInkDocumentRead(QzInkDocument* document, QzReader* reader);

/* ---- byte reader family -------------------------------------------------- */

/* Little-endian reads over the caller's bytes, which are not copied and must
 * outlive the reader. Reading past the end yields zeros and puts the reader in
 * error for good: read a whole record, then check qzReaderIsOk once. */
QZ_API QzReader* qzCreateReader(const uint8_t* data, int size);
QZ_API void qzReaderDestroy(QzReader* reader);
QZ_API bool qzReaderGetBool(QzReader* reader);
QZ_API uint8_t qzReaderGetByte(QzReader* reader);
QZ_API uint16_t qzReaderGetUInt16(QzReader* reader);
QZ_API uint32_t qzReaderGetUInt32(QzReader* reader);
QZ_API uint64_t qzReaderGetUInt64(QzReader* reader);
QZ_API float qzReaderGetFloat(QzReader* reader);
QZ_API double qzReaderGetDouble(QzReader* reader);
/* Nothing has been read past the end and no error was set. */
QZ_API bool qzReaderIsOk(const QzReader* reader);
/* Exactly at the end (false in error). */
QZ_API bool qzReaderIsAtEnd(const QzReader* reader);
QZ_API void qzReaderSetError(QzReader* reader);

/* ---- byte writer family -------------------------------------------------- */

/* A growable little-endian byte buffer. The data pointer stays valid until
 * the next put, clear or destroy; it is NULL while nothing is written. */
QZ_API QzWriter* qzCreateWriter(void);
QZ_API void qzWriterDestroy(QzWriter* writer);
QZ_API void qzWriterClear(QzWriter* writer);
QZ_API const uint8_t* qzWriterGetBufferData(const QzWriter* writer);
QZ_API int qzWriterGetBufferLength(const QzWriter* writer);
QZ_API void qzWriterPutBool(QzWriter* writer, bool value);
QZ_API void qzWriterPutByte(QzWriter* writer, uint8_t value);
QZ_API void qzWriterPutUInt16(QzWriter* writer, uint16_t value);
QZ_API void qzWriterPutUInt32(QzWriter* writer, uint32_t value);
QZ_API void qzWriterPutUInt64(QzWriter* writer, uint64_t value);
QZ_API void qzWriterPutFloat(QzWriter* writer, float value);
QZ_API void qzWriterPutDouble(QzWriter* writer, double value);

/* ---- notes family -------------------------------------------------------- */

/* A list of named byte chunks, stored as the line "v3.0" and per chunk a
 * name line, a decimal length line and the bytes. NULL when it cannot be made. */
QZ_API QzNotesDocument* qzCreateNotesDocument(void);
QZ_API void qzNotesDocumentDestroy(QzNotesDocument* notes);
/* Appends a chunk with a copy of the bytes, after empty chunks of that name
 * when fewer than occurrence of them exist; never replaces. */
QZ_API void qzNotesDocumentSetChunk(QzNotesDocument* notes, const char* name, int occurrence,
                                    const uint8_t* data, int length);
/* The bytes of the occurrence-th (0-based) chunk of that name, owned by the
 * document until it changes; NULL when there is none (or it is empty). Its
 * length goes through length when that is not NULL. */
QZ_API const uint8_t* qzNotesDocumentGetChunk(const QzNotesDocument* notes, const char* name, int occurrence,
                                              int* length);
QZ_API void qzNotesDocumentWrite(const QzNotesDocument* notes, QzWriter* writer);
/* Replaces the chunks by those of the reader's bytes; damage leaves the
 * reader in error. */
QZ_API void qzNotesDocumentRead(QzNotesDocument* notes, QzReader* reader);

/* ---- loader family ------------------------------------------------------- */

/* The caller's read function for qzLoadFromStreamInkDocument: places up to
 * capacity (4096) bytes in buffer and returns how many; 0 ends the stream.
 * A larger result is taken as capacity. */
typedef size_t (*QzReadCallback)(void* buffer, size_t capacity, void* userData);
/* Counterpart of QzReadCallback for qzWriteToStreamInkDocument. */
typedef size_t (*QzWriteCallback)(const void* data, size_t length, void* userData);

/* A loader holds the format readers: first the plug-ins (shared objects in
 * the executable's folder that export "createPlugin"), then the built-in
 * readers in a fixed order. NULL when it cannot be built. */
QZ_API QzInkLoader* qzCreateInkLoader(void);
/* Destroys the loader, its readers and the plug-ins it loaded. */
QZ_API void qzInkLoaderDestroy(QzInkLoader* loader);
QZ_API int qzInkLoaderGetReaderCount(const QzInkLoader* loader);
/* Owned by the loader. */
QZ_API QzInkReader* qzInkLoaderGetReader(const QzInkLoader* loader, int index);
/* Lower case, without the dot. */
QZ_API const wchar_t* qzInkReaderGetExtension(QzInkReader* reader);
/* The format's label for file dialogs. */
QZ_API const wchar_t* qzInkReaderGetDescription(QzInkReader* reader);
/* Replaces the document's pages by the file's and returns 1 when a reader of
 * the path's extension accepts the file; otherwise returns 0 and leaves the
 * document alone. Strokes without a colour of their own become black. */
QZ_API int qzInkLoaderLoadFile(QzInkLoader* loader, const wchar_t* path, QzInkDocument* document);
/* A new document from the file, strokes without a colour getting r, g, b;
 * NULL when no reader accepts the file or it holds no page. */
QZ_API QzInkDocument* qzLoadInkDocument(const wchar_t* path, int r, int g, int b);
/* The same for the bytes the callback delivers; format is the extension of
 * the data (such as L"pen"), not a path. The callback is not called after the
 * function has returned. */
QZ_API QzInkDocument* qzLoadFromStreamInkDocument(QzReadCallback callback, void* userData,
                                                  const wchar_t* format, int r, int g, int b);
/* Writing a document to a stream is not supported: writes nothing and
 * returns -1. */
QZ_API int qzWriteToStreamInkDocument(QzWriteCallback callback, void* userData, const wchar_t* format,
                                      QzInkDocument* document);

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
