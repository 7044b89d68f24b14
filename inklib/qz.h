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

/* ---- page family --------------------------------------------------------- */

/* ---- document family ----------------------------------------------------- */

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
