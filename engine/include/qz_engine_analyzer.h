/* Document layout analysis: the analyzer (2000) runs on a document of strokes
 * (2001) and leaves in it the analysis: a type per stroke, text lines with
 * their labels and underlines, tables with ruling lines and cells, shapes and
 * groups of these. Labels are text results (qz_engine_text.h: 354, 355 ...),
 * shapes hand out shape segments (qz_engine_shape.h: 4108 ...).
 *
 * A field, as the application sends it:
 *   doc = qzCreateObject(e, QZ_T_ANALYZER_DOCUMENT);   addStroke(doc, ...) per stroke
 *   ana = qzCreateObject(e, QZ_T_ANALYZER)
 *   text resource:  attach(303, res); attach(ana, 303)
 *   shape resource: attach(4002, res); attach(4003, res); attach(ana, 4003); attach(ana, 4002)
 *   analyzer resource (2002): attach(ana, res)
 *   qzSetProperty(ana, QZ_P_ANALYZER_LEVEL, &level, 4)    when the script gave one
 *   analyze(ana, doc);  release ana, 303, 4002, 4003: the analysis stays in doc
 *
 * The analysis is made of objects that never change once handed out; a group's
 * elements are the very objects the document's getters hand out (qzIsSame).
 * Another run replaces the document's analysis; what was handed out before
 * stays as it was. */
#ifndef QZ_ENGINE_ANALYZER_H
#define QZ_ENGINE_ANALYZER_H

#include "engine/include/qz_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QZ_T_ANALYZER = 2000,          /* 152, 2101; accepts 2002, 303, 4002 and 4003 */
    QZ_T_ANALYZER_DOCUMENT = 2001, /* 2100 */
    QZ_T_ANALYZER_TEXT_LINE = 2005,
    QZ_T_ANALYZER_CELL = 2007,
    QZ_T_ANALYZER_SHAPE = 2009,
    QZ_T_ANALYZER_GROUP = 2010
};

enum {
    QZ_IF_ANALYZER_DOCUMENT = 2100,
    QZ_IF_ANALYZER = 2101,
    QZ_IF_ANALYZER_UNDERLINE = 2102,   /* on QZ_T_ANALYZER_UNDERLINE */
    QZ_IF_ANALYZER_TEXT_LINE = 2103,
    QZ_IF_ANALYZER_RULING_LINE = 2104, /* on QZ_T_ANALYZER_RULING_LINE */
    QZ_IF_ANALYZER_CELL = 2105,
    QZ_IF_ANALYZER_TABLE = 2106,       /* on QZ_T_ANALYZER_TABLE */
    QZ_IF_ANALYZER_SHAPE = 2107,
    QZ_IF_ANALYZER_GROUP = 2108
};

/* The processing level, an int32_t of 4 bytes on the analyzer, 1 to 4
 * (INVALID_ARGUMENT otherwise), 4 until set. The engine's own analysis does
 * stroke types at 1, adds text lines at 2, their labels, the shapes and the
 * groups at 3, and the beautification of the shapes at 4. A scripted analysis
 * is returned as written, whatever the level. */
#define QZ_P_ANALYZER_LEVEL QZ_PROPERTY_ID(2000, 0)
enum {
    QZ_ANALYZER_STROKE_TYPE_LEVEL = 1,
    QZ_ANALYZER_TEXTLINE_LEVEL = 2,
    QZ_ANALYZER_RECOGNITION_LEVEL = 3,
    QZ_ANALYZER_BEAUTIFICATION_LEVEL = 4
};

/* Stroke types (2100 slot 4); 0 before a run. A scripted analysis may give
 * any other number. */
enum {
    QZ_STROKE_TEXT = 1,
    QZ_STROKE_NON_TEXT = 2,
    QZ_STROKE_UNDERLINES = 3,
    QZ_STROKE_TABLES = 4,
    QZ_STROKE_SHAPES = 5,
    QZ_STROKE_CORRECTION = 6,
    QZ_STROKE_ERASED = 7
};

/* Group types (2108 slot 0). */
enum { QZ_GROUP_PARAGRAPH = 0, QZ_GROUP_LIST = 1, QZ_GROUP_TEXT_INSIDE_GRAPHICS = 2 };

typedef struct qzAnalyzerDocumentTable { /* QZ_IF_ANALYZER_DOCUMENT */
    qzReservedFn reserved0;
    /* strides in bytes (4 .. 1 MiB), count 1 .. 1,000,000, finite coordinates;
     * at most 32,767 strokes and 10,000,000 points (INPUT_LIMIT_EXCEEDED) */
    qzBool (*addStroke)(qzEngine e, qzObject document, const float* x, int32_t xStride, const float* y,
                        int32_t yStride, int32_t count);
    int32_t (*strokeCount)(qzEngine e, qzObject document);
    /* x and y NULL: *count becomes the stroke's point count. Otherwise *count
     * is the capacity in points: the points are written through the strides
     * and *count becomes their number; too small a capacity writes nothing,
     * sets *count to the number needed and answers 0 with INVALID_USER_BUFFER. */
    qzBool (*strokePoints)(qzEngine e, qzObject document, int32_t stroke, float* x, int32_t xStride, float* y,
                           int32_t yStride, int32_t* count);
    int32_t (*strokeType)(qzEngine e, qzObject document, int32_t stroke); /* QZ_STROKE_..., 0 before a run */
    qzReservedFn reserved5;
    int32_t (*textLineCount)(qzEngine e, qzObject document);
    qzObject (*textLineAt)(qzEngine e, qzObject document, int32_t index); /* 2005 */
    int32_t (*tableCount)(qzEngine e, qzObject document);
    qzObject (*tableAt)(qzEngine e, qzObject document, int32_t index); /* QZ_T_ANALYZER_TABLE */
    int32_t (*shapeCount)(qzEngine e, qzObject document);
    qzObject (*shapeAt)(qzEngine e, qzObject document, int32_t index); /* 2009 */
    int32_t (*groupCount)(qzEngine e, qzObject document);
    qzObject (*groupAt)(qzEngine e, qzObject document, int32_t index); /* 2010 */
    qzBool (*setCoordinateResolution)(qzEngine e, qzObject document, float dpi); /* stored */
} qzAnalyzerDocumentTable;

typedef struct qzAnalyzerTable { /* QZ_IF_ANALYZER */
    /* Analyzes the document: MISSING_ANALYZER_KNOWLEDGE with nothing attached;
     * a resource's run error (searched with the answers: the analyzer's own
     * resources, then those of its text object, then of its shape recognizer). */
    qzBool (*analyze)(qzEngine e, qzObject analyzer, qzObject document, void* progressCallback /* NULL */,
                      void* userData /* NULL */);
} qzAnalyzerTable;

typedef struct qzAnalyzerUnderlineTable { /* QZ_IF_ANALYZER_UNDERLINE */
    /* first and last byte of the line's label it underlines, both inclusive */
    qzBool (*characterRange)(qzEngine e, qzObject underline, int32_t out[2]);
    int32_t (*inkRangeCount)(qzEngine e, qzObject underline);
    qzBool (*inkRangeAt)(qzEngine e, qzObject underline, int32_t index, qzInkRangeF* out);
} qzAnalyzerUnderlineTable;

typedef struct qzAnalyzerTextLineTable { /* QZ_IF_ANALYZER_TEXT_LINE */
    /* left x, top y, width, height, orientation, baseline position, text height */
    qzBool (*geometry)(qzEngine e, qzObject line, float out[7]);
    /* a QZ_T_TEXT_RESULT; NULL with error 0 when the line was not recognized */
    qzObject (*labelSource)(qzEngine e, qzObject line);
    int32_t (*underlineCount)(qzEngine e, qzObject line);
    qzObject (*underlineAt)(qzEngine e, qzObject line, int32_t index);
    int32_t (*inkRangeCount)(qzEngine e, qzObject line);
    qzBool (*inkRangeAt)(qzEngine e, qzObject line, int32_t index, qzInkRangeF* out);
} qzAnalyzerTextLineTable;

typedef struct qzAnalyzerRulingLineTable { /* QZ_IF_ANALYZER_RULING_LINE */
    qzBool (*ends)(qzEngine e, qzObject rulingLine, float out[4]); /* x1, y1, x2, y2 */
} qzAnalyzerRulingLineTable;

typedef struct qzAnalyzerCellTable { /* QZ_IF_ANALYZER_CELL */
    qzBool (*cell)(qzEngine e, qzObject cell, qzAnalyzerCell* out);
} qzAnalyzerCellTable;

typedef struct qzAnalyzerTableTable { /* QZ_IF_ANALYZER_TABLE */
    qzBool (*size)(qzEngine e, qzObject table, int32_t out[2]); /* rows, columns */
    int32_t (*inkRangeCount)(qzEngine e, qzObject table);
    qzBool (*inkRangeAt)(qzEngine e, qzObject table, int32_t index, qzInkRangeF* out);
    int32_t (*rulingLineCount)(qzEngine e, qzObject table);
    qzObject (*rulingLineAt)(qzEngine e, qzObject table, int32_t index);
    int32_t (*cellCount)(qzEngine e, qzObject table);
    qzObject (*cellAt)(qzEngine e, qzObject table, int32_t index); /* 2007 */
} qzAnalyzerTableTable;

typedef struct qzAnalyzerShapeTable { /* QZ_IF_ANALYZER_SHAPE */
    qzObject (*segment)(qzEngine e, qzObject shape); /* a QZ_T_SHAPE_SEGMENT */
} qzAnalyzerShapeTable;

typedef struct qzAnalyzerGroupTable { /* QZ_IF_ANALYZER_GROUP */
    int32_t (*type)(qzEngine e, qzObject group); /* QZ_GROUP_..., or what a script gave */
    int32_t (*elementCount)(qzEngine e, qzObject group);
    /* a 2005, 2007, 2009 or 2010: the object the document hands out for it */
    qzObject (*elementAt)(qzEngine e, qzObject group, int32_t index);
} qzAnalyzerGroupTable;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(qzAnalyzerDocumentTable) == 15 * sizeof(void*), "2100 reaches slot 14");
static_assert(sizeof(qzAnalyzerTableTable) == 7 * sizeof(void*), "2106 reaches slot 6");
#else
_Static_assert(sizeof(qzAnalyzerDocumentTable) == 15 * sizeof(void*), "2100 reaches slot 14");
_Static_assert(sizeof(qzAnalyzerTableTable) == 7 * sizeof(void*), "2106 reaches slot 6");
#endif

#endif
