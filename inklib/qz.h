/*
 * Quillane ink library: the exported C API.
 *
 * Conventions shared by every family:
 * - Handles are untyped pointers to the library's own objects. A handle from a
 *   create, copy or load function belongs to the caller and is released with the
 *   destroy function of its kind; every destroy function accepts NULL. Handles
 *   from get functions point into objects owned elsewhere and are never
 *   destroyed by the caller. Given a NULL handle, any function does nothing
 *   and returns its failure value: 0 (false, 0.0), NULL, -1 from
 *   qzInkFindNearestStroke, 1 from qzInkStrokeSetPoints and
 *   qzInkStrokeGetPoints; a read into a NULL object puts its reader in error.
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

/* Draws every stroke (range NULL) or the points of the range, in order. */
QZ_API void qzInkRender(const QzInk* ink, const QzInkRange* range, QzRenderer* renderer);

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

/* Draws points firstPoint..lastPoint (lastPoint < 0: the last point) in the
 * stroke's colour and width, each point's width weighted by its pressure; the
 * renderer keeps that colour and width afterwards. */
QZ_API void qzInkStrokeRender(const QzInkStroke* stroke, int firstPoint, int lastPoint, QzRenderer* renderer);
/* A halo two pixels wider than the stroke in colour (a, r, g, b); nothing when
 * a is 0. */
QZ_API void qzInkStrokeRenderHighlighted(const QzInkStroke* stroke, int firstPoint, int lastPoint,
                                         QzRenderer* renderer, int a, int r, int g, int b);
/* The halo, then the stroke on top. */
QZ_API void qzInkStrokeRenderSelected(const QzInkStroke* stroke, int firstPoint, int lastPoint,
                                      QzRenderer* renderer, int a, int r, int g, int b);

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

/* Draws the page sheet at page coordinate 0: a black frame frameWidth pixels
 * wide, a shadow shadowWidth pixels to the right and below, the background
 * image (pixels not NULL) or white, the guide lines when shown, and a
 * highlight frame when the low byte of highlight is not 0. Returns 1 when the
 * sheet lies at least partly inside the buffer, else 0 with nothing drawn. */
QZ_API int qzInkPageRender(const QzInkPage* page, QzRenderer* renderer, int frameWidth, int shadowWidth,
                           int highlight, const void* pixels, int pixelFormat, int stride, int imageWidth,
                           int imageHeight);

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

/* Pixel formats (bytes of one pixel):
 *   0: R, G, B        1: B, G, R
 *   2: A, R, G, B     3: B, G, R, A   (anti-aliased fills leave A alone)
 *   4: A, R, G, B     5: B, G, R, A   (anti-aliased fills update A)
 * Coordinates are page units mapped to pixels by scale and translation:
 * pixel = scale * page + translation, y downwards. Anti-aliased drawing
 * (strokes, polylines, polygons) keeps inside a clip computed by
 * qzRendererSetBuffer, the fits and qzRendererEnableSoftAntialiasing from
 * the translation then in force; clears, boxes and images are bounded by the
 * buffer alone. Colour arguments are cut to their low 8 bits. */
QZ_API QzRenderer* qzCreateRenderer(int pixelFormat);
QZ_API void qzRendererDestroy(QzRenderer* renderer);
/* Binds the caller's buffer (used in place; it must outlive the binding) and
 * drops the pixels a pending restore saved from the previous buffer. */
QZ_API void qzRendererSetBuffer(QzRenderer* renderer, void* pixels, int stride, int width, int height);
/* The first colour byte: for formats 2 and 4 one byte past the bound address. */
QZ_API void* qzRendererGetPixelData(const QzRenderer* renderer);
QZ_API int qzRendererGetWidth(const QzRenderer* renderer);
QZ_API int qzRendererGetHeight(const QzRenderer* renderer);
QZ_API int qzRendererGetStride(const QzRenderer* renderer);
QZ_API int qzRendererGetPixelFormat(const QzRenderer* renderer);
/* Inclusive pixel box that anti-aliased drawing touched since the last clip
 * change or qzRendererBeginRestore; empty when x0 > x1 or y0 > y1. NULL
 * pointers are skipped. */
QZ_API void qzRendererGetBoundingBox(const QzRenderer* renderer, int* x0, int* y0, int* x1, int* y1);

QZ_API void qzRendererSetScale(QzRenderer* renderer, double scale);
QZ_API double qzRendererGetScale(const QzRenderer* renderer);
/* In pixels. */
QZ_API void qzRendererSetTranslation(QzRenderer* renderer, double tx, double ty);
QZ_API double qzRendererGetTranslationX(const QzRenderer* renderer);
QZ_API double qzRendererGetTranslationY(const QzRenderer* renderer);
/* Centres the box in the buffer less margin pixels per side; nothing changes
 * unless the box has a positive width and height. */
QZ_API void qzRendererFitBox(QzRenderer* renderer, double x0, double y0, double x1, double y1, int margin);
/* Fits the box's height, its left edge at the margin; returns the pixel width
 * the box needs, margins included (at the unchanged scale when the height is
 * not positive). */
QZ_API int qzRendererFitHeight(QzRenderer* renderer, double x0, double y0, double x1, double y1, int margin);
/* Fits the box's width, its top edge at the margin; returns the pixel height
 * the box needs, margins included. */
QZ_API int qzRendererFitWidth(QzRenderer* renderer, double x0, double y0, double x1, double y1, int margin);

QZ_API void qzRendererSetColor(QzRenderer* renderer, int a, int r, int g, int b);
/* Line width in page units, fixed in pixels at the current scale. */
QZ_API void qzRendererSetThickness(QzRenderer* renderer, double width);
/* Multiplies every stroke's width. */
QZ_API void qzRendererSetPressureFactor(QzRenderer* renderer, double factor);
/* Smoothing of the curve fitted through a stroke's points. */
QZ_API void qzRendererSetSmoothing(QzRenderer* renderer, double smoothing);
/* Blurs anti-aliased edges with a 3 x 3 kernel. */
QZ_API void qzRendererEnableSoftAntialiasing(QzRenderer* renderer, int on);
/* Guide lines of the page sheet; returns the previous on value. */
QZ_API int qzRendererShowGuideLines(QzRenderer* renderer, int on, int a, int r, int g, int b);
QZ_API void qzRendererEnableRtlText(QzRenderer* renderer, int on);
/* NULL or "" clears the name. */
QZ_API void qzRendererSetFontName(QzRenderer* renderer, const wchar_t* name);
/* In page units. */
QZ_API void qzRendererSetFontSize(QzRenderer* renderer, double size);
QZ_API double qzRendererGetFontSize(const QzRenderer* renderer);

/* Text is drawn from the glyph outlines of the installed fonts, with the
 * anti-aliasing, colour, clip and restore recording of every other fill.
 * Texts are wchar_t strings (UTF-32 on Linux): counts are code points, one
 * glyph per character. A face name asks for that family only: nothing is
 * drawn when it is not installed or is a monospaced or symbol font. Without
 * one, the proportional font covering most characters of the text is used;
 * characters it lacks show its missing glyph. */

/* An outside text renderer that takes over drawing a line and measuring.
 * Each operation receives the context given with the table first. */
typedef struct QzTextRenderer {
    /* size: the font size in pixels (font size times scale) */
    void (*setFontSize)(void* context, double size);
    /* writes width and height in pixels */
    void (*measureText)(void* context, const wchar_t* text, int* glyphCount, int bold, uint8_t underline,
                        double* width, double* height);
    /* draws at the pixel position in colour 0xAARRGGBB; returns the pixel advance */
    double (*drawText)(void* context, const wchar_t* text, int bold, int underline, uint32_t colour, double x,
                       double y, double spacing);
} QzTextRenderer;
/* Installs the table (used in place: it must outlive the installation); NULL
 * removes it. Boxed text is never drawn by it. */
QZ_API void qzRendererSetTextRenderer(QzRenderer* renderer, const QzTextRenderer* table, void* context);
/* A line of text whose top, external leading included, is at x, y (page
 * units); spacing (page units) is taken off after each character but the
 * last. Returns the advance in pixels; 0 when nothing could be drawn. */
QZ_API double qzRendererDrawText(QzRenderer* renderer, const wchar_t* text, int bold, int underline, double x,
                                 double y, double spacing);
/* Text wrapping at the right edge of a box of the given width (page units):
 * a character that would pass the edge starts the next line, white space
 * never does, and nothing is clipped (the height is not used). Returns the
 * pixel height of the lines used. */
QZ_API double qzRendererDrawTextInBox(QzRenderer* renderer, const wchar_t* text, int bold, int underline,
                                      double x, double y, double width, double height);
/* Width and height (page units) of the first *glyphCount glyphs in display
 * order, or of all when glyphCount is NULL; *glyphCount then becomes the
 * index of the character shown at the last measured position. Counts beyond
 * the text are cut to it. */
QZ_API void qzRendererMeasureText(QzRenderer* renderer, const wchar_t* text, int* glyphCount, int bold,
                                  int underline, double* width, double* height);

QZ_API void qzRendererClear(QzRenderer* renderer, int a, int r, int g, int b);
/* Top row in the first colour, bottom row in the second. */
QZ_API void qzRendererClearGradient(QzRenderer* renderer, int a1, int r1, int g1, int b1, int a2, int r2, int g2,
                                    int b2);
/* Fills the pixels whose centres lie in the box (page corners). */
QZ_API void qzRendererFillBox(QzRenderer* renderer, double x0, double y0, double x1, double y1);
/* One-pixel outline of the same pixels; the alpha byte is left alone. */
QZ_API void qzRendererDrawBox(QzRenderer* renderer, double x0, double y0, double x1, double y1);
/* A polyline of the current width with round caps and joins. */
QZ_API void qzRendererMoveTo(QzRenderer* renderer, double x, double y);
QZ_API void qzRendererLineTo(QzRenderer* renderer, double x, double y);
QZ_API void qzRendererLineEnd(QzRenderer* renderer);
/* Polygons: each move starts a new contour; filled by the non-zero rule. */
QZ_API void qzRendererPolygonMoveTo(QzRenderer* renderer, double x, double y);
QZ_API void qzRendererPolygonLineTo(QzRenderer* renderer, double x, double y);
QZ_API void qzRendererPolygonRender(QzRenderer* renderer);
/* Draws an image of any pixel format into the box x, y, width, height (page
 * units): small images with alpha (formats 4 and 5, up to 256 x 256) are
 * tiled and blended, images of the box's pixel size copied, others
 * resampled. Nothing is drawn for NULL pixels or a size of 0. */
QZ_API void qzRendererDrawImage(QzRenderer* renderer, double x, double y, double width, double height,
                                const void* pixels, int pixelFormat, int stride, int imageWidth, int imageHeight);
/* Between begin and end every anti-aliased fill saves the pixels it
 * overwrites; end writes them back. A second begin extends the same log. */
QZ_API void qzRendererBeginRestore(QzRenderer* renderer);
QZ_API void qzRendererEndRestore(QzRenderer* renderer);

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

/* An interactive editor of one page: it draws the page into a pixel buffer
 * through a renderer and edits the page's ink under pointer input. Pointer
 * positions are pixels of the buffer; the renderer's scale and translation
 * relate them to millimetres (a renderer scale of 0 makes pointer input do
 * nothing). Typical use: create, resize (or set a renderer), set a page, set a
 * tool, feed pointer events, after each ask qzInkCanvasGetUpdateBox which
 * pixels to show again, read qzInkCanvasIsModified, destroy.
 *
 * Tools: 0 pen, 1 highlighter, 2 eraser (erases along its trail on release),
 * 3 spacer (moves the strokes below the pressed row by the vertical drag),
 * 4 lasso selection, 5 box selection, 6 view (pointer input changes nothing).
 * Cursors: 0 to 5 as the tools (tool 6 shows 5); with tools 4 and 5 the
 * state of the selection frame under the pointer: 6 move, 7 top edge,
 * 8 bottom edge, 9 left edge, 10 right edge, 11 top-left, 12 top-right,
 * 13 bottom-left, 14 bottom-right, 15 rotate.
 *
 * Out-pointers given as NULL are skipped. */

/* A canvas with its own renderer of the pixel format and no buffer yet;
 * NULL when it cannot be made. */
QZ_API QzInkCanvas* qzCreateInkCanvas(int pixelFormat);
/* Destroys the canvas and, when it owns them, its renderer and buffer. */
QZ_API void qzInkCanvasDestroy(QzInkCanvas* canvas);
/* With its own renderer: a buffer of width x height pixels, rows rounded up to
 * a multiple of 4 bytes (no buffer for a size of 0 or less, or above 2 GiB).
 * A full redraw becomes pending. */
QZ_API void qzInkCanvasResize(QzInkCanvas* canvas, int width, int height);
/* Draws with the caller's renderer from now on (never destroyed by the
 * canvas); its own renderer and buffer are destroyed. NULL, or the renderer
 * already in use, keeps the present one. */
QZ_API void qzInkCanvasSetRenderer(QzInkCanvas* canvas, QzRenderer* renderer);
QZ_API QzRenderer* qzInkCanvasGetRenderer(const QzInkCanvas* canvas);
/* The renderer's pixel data (see qzRendererGetPixelData). */
QZ_API void* qzInkCanvasGetBuffer(const QzInkCanvas* canvas);
QZ_API int qzInkCanvasGetWidth(const QzInkCanvas* canvas);
QZ_API int qzInkCanvasGetHeight(const QzInkCanvas* canvas);
QZ_API int qzInkCanvasGetStride(const QzInkCanvas* canvas);
/* The page to edit (not owned; NULL for none). Clears the selection and the
 * modified flag. */
QZ_API void qzInkCanvasSetPage(QzInkCanvas* canvas, QzInkPage* page);
QZ_API QzInkPage* qzInkCanvasGetPage(const QzInkCanvas* canvas);
/* An image shown on the page sheet (pixels not copied; NULL for none). */
QZ_API void qzInkCanvasSetPageImage(QzInkCanvas* canvas, const void* pixels, int pixelFormat, int stride, int width,
                                    int height);
/* The background gradient, top colour then bottom colour. */
QZ_API void qzInkCanvasSetBackgroundColor(QzInkCanvas* canvas, int a1, int r1, int g1, int b1, int a2, int r2,
                                          int g2, int b2);

/* Tools 4 and 5 keep the selection; any other clears it. */
QZ_API void qzInkCanvasSetTool(QzInkCanvas* canvas, int tool);
QZ_API int qzInkCanvasGetTool(const QzInkCanvas* canvas);
QZ_API int qzInkCanvasGetCursor(const QzInkCanvas* canvas);
/* Pointer events in buffer pixels; reserved arguments are ignored. A move
 * to the position of the last event does nothing. With the pen, redraw 0
 * extends the stroke without drawing it. */
QZ_API void qzInkCanvasHandleMouseDown(QzInkCanvas* canvas, int x, int y);
QZ_API void qzInkCanvasHandleMouseMove(QzInkCanvas* canvas, int x, int y, int reserved, bool redraw);
QZ_API void qzInkCanvasHandleMouseUp(QzInkCanvas* canvas, int x, int y, bool addToSelection);
/* Tablet events: the pen keeps its points factor times finer than pixels
 * (a factor of 0 or less counts as 1); other tools take whole pixels. */
QZ_API void qzInkCanvasHandleTabletDown(QzInkCanvas* canvas, double x, double y, int reserved, int factor);
QZ_API void qzInkCanvasHandleTabletMove(QzInkCanvas* canvas, double x, double y, int reserved, int factor,
                                        bool redraw);
QZ_API void qzInkCanvasHandleTabletUp(QzInkCanvas* canvas, double x, double y, bool addToSelection, int factor);

/* Pen strokes are those with alpha above 240, highlighter strokes the rest.
 * Setting the pen's (highlighter's) colour or thickness also restyles the
 * selected pen (highlighter) strokes. */
QZ_API void qzInkCanvasSetPenColor(QzInkCanvas* canvas, int a, int r, int g, int b);
QZ_API void qzInkCanvasSetHighlighterColor(QzInkCanvas* canvas, int a, int r, int g, int b);
QZ_API void qzInkCanvasSetPenThickness(QzInkCanvas* canvas, double mm);
QZ_API void qzInkCanvasSetHighlighterThickness(QzInkCanvas* canvas, double mm);
QZ_API void qzInkCanvasSetEraserThickness(QzInkCanvas* canvas, double mm);
QZ_API uint32_t qzInkCanvasGetPenColor(const QzInkCanvas* canvas);
QZ_API uint32_t qzInkCanvasGetHighlighterColor(const QzInkCanvas* canvas);
QZ_API double qzInkCanvasGetPenThickness(const QzInkCanvas* canvas);
QZ_API double qzInkCanvasGetHighlighterThickness(const QzInkCanvas* canvas);
QZ_API double qzInkCanvasGetEraserThickness(const QzInkCanvas* canvas);
/* Of the first selected stroke in page order; the pen's without one. */
QZ_API uint32_t qzInkCanvasGetSelectedPenColor(const QzInkCanvas* canvas);
QZ_API double qzInkCanvasGetSelectedPenThickness(const QzInkCanvas* canvas);
/* Factor of the pressure simulated along pen strokes (default 1). */
QZ_API void qzInkCanvasSetPressureSensitivity(QzInkCanvas* canvas, double factor);
QZ_API double qzInkCanvasGetPressureSensitivity(const QzInkCanvas* canvas);
QZ_API void qzInkCanvasSetSelectionColor(QzInkCanvas* canvas, int a, int r, int g, int b);
QZ_API void qzInkCanvasSetHandlesColor(QzInkCanvas* canvas, int a, int r, int g, int b);

QZ_API void qzInkCanvasClearSelection(QzInkCanvas* canvas);
/* Select all and invert switch the tool to 5 unless it is 4. */
QZ_API void qzInkCanvasSelectAll(QzInkCanvas* canvas);
QZ_API void qzInkCanvasInvertSelection(QzInkCanvas* canvas);
/* Selects the strokes first..last that exist (negative indices skipped). */
QZ_API void qzInkCanvasSelectRange(QzInkCanvas* canvas, int first, int last);
QZ_API int qzInkCanvasIsSelectionEmpty(const QzInkCanvas* canvas);
/* The selection box in millimetres; 1 when it is not empty. */
QZ_API int qzInkCanvasGetSelectionBox(const QzInkCanvas* canvas, double* xMin, double* yMin, double* xMax,
                                      double* yMax);
QZ_API void qzInkCanvasDelete(QzInkCanvas* canvas);
/* The selected strokes into the clipboard as one binary ink record with
 * bit-packed strokes (empty without a selection). */
QZ_API void qzInkCanvasCopy(QzInkCanvas* canvas);
/* Appends the strokes of exactly one binary ink record holding at least one
 * stroke, 5, 10, 0, 5, ... millimetres right and down after a copy, and
 * selects them; other bytes change nothing. */
QZ_API void qzInkCanvasPaste(QzInkCanvas* canvas, const uint8_t* data, int length);
/* The clipboard bytes, valid until the next copy; NULL while empty. */
QZ_API const uint8_t* qzInkCanvasGetClipboardData(const QzInkCanvas* canvas);
QZ_API int qzInkCanvasGetClipboardLength(const QzInkCanvas* canvas);
/* Whether the page's ink changed since the last call. */
QZ_API int qzInkCanvasIsModified(QzInkCanvas* canvas);
/* Runs a pending full redraw (painting the background only when
 * drawBackground is set), then hands out the inclusive pixel box to show
 * again and, through fullRedraw, whether a full redraw was pending; both are
 * reset. Returns 1 when fullRedraw is given, else 1 when the box is not
 * empty. */
QZ_API int qzInkCanvasGetUpdateBox(QzInkCanvas* canvas, int* left, int* top, int* right, int* bottom,
                                   bool* fullRedraw, bool drawBackground);
/* A pending full redraw paints only the background and the page sheet; the
 * box and the pending flag are handed out and kept. Returns 1 when a full
 * redraw is pending or the box is not empty. */
QZ_API int qzInkCanvasRenderPage(QzInkCanvas* canvas, int* left, int* top, int* right, int* bottom,
                                 bool* fullRedraw);

#ifdef __cplusplus
}
#endif

#endif /* QZ_H */
