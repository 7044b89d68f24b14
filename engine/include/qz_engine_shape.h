/* Shape recognition: the recognizer, the beautifier and the document of
 * strokes, and what a recognized document holds: segments of ink, each with
 * its candidates, each recognized shape with its geometric primitives. The
 * analyzer hands out the same segments for the shapes it finds.
 *
 * A field, as the application sends it:
 *   res = qzLoadObject(...)                        a shape resource (4001)
 *   rec = qzCreateObject(e, QZ_T_SHAPE_RECOGNIZER);  attach(rec, res)
 *   bea = qzCreateObject(e, QZ_T_SHAPE_BEAUTIFIER);  attach(bea, res)
 *   doc = qzCreateObject(e, QZ_T_SHAPE_DOCUMENT);    addStroke(doc, ...) per stroke
 *   process(rec, doc); process(bea, doc)           then segmentCount / segmentAt ...
 * Segments, candidates, labels and primitives are snapshots: they stay as
 * they were handed out, whatever is released or run again afterwards. */
#ifndef QZ_ENGINE_SHAPE_H
#define QZ_ENGINE_SHAPE_H

#include "engine/include/qz_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QZ_T_SHAPE_RECOGNIZER = 4002,      /* 152, 4102, 4111; accepts shape resources (4001) only */
    QZ_T_SHAPE_BEAUTIFIER = 4003,      /* 152, 4111; the same */
    QZ_T_SHAPE_DOCUMENT = 4004,        /* 4103 */
    QZ_T_SHAPE_LINE = 4006,            /* 4104 */
    QZ_T_SHAPE_DECORATED_LINE = 4007,  /* 4105 */
    QZ_T_SHAPE_ARC = 4008,             /* 4106 */
    QZ_T_SHAPE_DECORATED_ARC = 4009,   /* 4107 */
    QZ_T_SHAPE_RECOGNIZED = 4012,      /* candidate: a recognized shape, 4109 */
    QZ_T_SHAPE_SCRATCH_OUT = 4013,     /* candidate: 4110 */
    QZ_T_SHAPE_ERASED = 4014,          /* candidate without an interface */
    QZ_T_SHAPE_REJECT = 4015           /* candidate without an interface: drawn as its ink */
};

enum {
    QZ_IF_SHAPE_LABEL = 4100,          /* on QZ_T_SHAPE_LABEL and QZ_T_SHAPE_MODEL */
    QZ_IF_SHAPE_MODELS = 4102,
    QZ_IF_SHAPE_DOCUMENT = 4103,
    QZ_IF_SHAPE_LINE = 4104,
    QZ_IF_SHAPE_DECORATED_LINE = 4105,
    QZ_IF_SHAPE_ARC = 4106,
    QZ_IF_SHAPE_DECORATED_ARC = 4107,
    QZ_IF_SHAPE_SEGMENT = 4108,        /* on QZ_T_SHAPE_SEGMENT */
    QZ_IF_SHAPE_CANDIDATE = 4109,
    QZ_IF_SHAPE_SCRATCH_OUT = 4110,
    QZ_IF_SHAPE_PROCESS = 4111
};

/* Properties, 4-byte floats, 0.5 until set; no range is checked. A reject
 * sensitivity of 0 drops the reject candidate, a scratch-out sensitivity of 0
 * turns scratch-out detection off, an alignment strength of 0 turns the
 * beautifier's snapping off; the other two strengths change nothing. */
#define QZ_PROP_SHAPE_REJECT_SENSITIVITY QZ_PROPERTY_ID(4002, 0)
#define QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY QZ_PROPERTY_ID(4002, 1)
#define QZ_PROP_SHAPE_ALIGNMENT_STRENGTH QZ_PROPERTY_ID(4003, 0)
#define QZ_PROP_SHAPE_CONGRUENCE_STRENGTH QZ_PROPERTY_ID(4003, 1)
#define QZ_PROP_SHAPE_CONNECTION_STRENGTH QZ_PROPERTY_ID(4003, 2)

/* A decoration of 1 is an arrow head at that end; other values mean nothing. */
#define QZ_SHAPE_DECORATION_ARROW 1

typedef struct qzShapeLabelTable { /* QZ_IF_SHAPE_LABEL */
    qzBool (*label)(qzEngine e, qzObject labelOrModel, qzObject charset /* NULL: UTF-8 */, qzTextBuffer* out);
} qzShapeLabelTable;

typedef struct qzShapeModelsTable { /* QZ_IF_SHAPE_MODELS, on the recognizer */
    int32_t (*modelCount)(qzEngine e, qzObject recognizer);
    /* borrowed: valid while the recognizer lives; never released by the caller */
    qzObject (*modelAt)(qzEngine e, qzObject recognizer, int32_t index);
    float (*modelSensitivity)(qzEngine e, qzObject recognizer, qzObject model); /* exactly -1 on failure */
    /* weight finite and >= 0; a model at 0 is never produced */
    qzBool (*setModelSensitivity)(qzEngine e, qzObject recognizer, qzObject model, float weight);
} qzShapeModelsTable;

typedef struct qzShapeDocumentTable { /* QZ_IF_SHAPE_DOCUMENT */
    qzReservedFn reserved0;
    /* strides in bytes (4 .. 1 MiB), count 1 .. 1,000,000, finite coordinates;
     * at most 100,000 strokes (INPUT_LIMIT_EXCEEDED) */
    qzBool (*addStroke)(qzEngine e, qzObject document, const float* x, int32_t xStride, const float* y,
                        int32_t yStride, int32_t count);
    qzReservedFn reserved2, reserved3, reserved4;
    int32_t (*segmentCount)(qzEngine e, qzObject document); /* 0 before a recognition */
    qzObject (*segmentAt)(qzEngine e, qzObject document, int32_t index);
} qzShapeDocumentTable;

typedef struct qzShapeLineTable { /* QZ_IF_SHAPE_LINE */
    qzBool (*points)(qzEngine e, qzObject line, float out[4]); /* x1, y1, x2, y2 */
} qzShapeLineTable;

typedef struct qzShapeDecoratedLineTable { /* QZ_IF_SHAPE_DECORATED_LINE */
    qzBool (*decoratedLine)(qzEngine e, qzObject line, qzDecoratedLine* out);
    qzReservedFn reserved1;
    qzBool (*firstTangentAngle)(qzEngine e, qzObject line, float* radians);
    qzBool (*secondTangentAngle)(qzEngine e, qzObject line, float* radians);
} qzShapeDecoratedLineTable;

typedef struct qzShapeArcTable { /* QZ_IF_SHAPE_ARC */
    /* minRadius <= maxRadius, maxRadius along orientation; |sweep| >= 2 pi: the whole ellipse */
    qzBool (*arc)(qzEngine e, qzObject arc, qzArc* out);
} qzShapeArcTable;

typedef struct qzShapeDecoratedArcTable { /* QZ_IF_SHAPE_DECORATED_ARC */
    qzBool (*decoratedArc)(qzEngine e, qzObject arc, qzDecoratedArc* out);
    qzReservedFn reserved1;
    qzBool (*firstTangentAngle)(qzEngine e, qzObject arc, float* radians);
    qzBool (*lastTangentAngle)(qzEngine e, qzObject arc, float* radians);
} qzShapeDecoratedArcTable;

typedef struct qzShapeSegmentTable { /* QZ_IF_SHAPE_SEGMENT */
    int32_t (*inkRangeCount)(qzEngine e, qzObject segment); /* >= 1 */
    /* stroke: index in the order the strokes were sent; fractional points */
    qzBool (*inkRangeAt)(qzEngine e, qzObject segment, int32_t index, qzInkRangeF* out);
    int32_t (*candidateCount)(qzEngine e, qzObject segment); /* >= 1 */
    qzObject (*candidateAt)(qzEngine e, qzObject segment, int32_t index); /* a 4012 .. 4015 */
    int32_t (*selectedCandidateIndex)(qzEngine e, qzObject segment);     /* -1 only on failure */
} qzShapeSegmentTable;

typedef struct qzShapeCandidateTable { /* QZ_IF_SHAPE_CANDIDATE, on 4012 */
    qzObject (*label)(qzEngine e, qzObject candidate); /* QZ_T_SHAPE_LABEL; NULL with error 0: none */
    float (*score)(qzEngine e, qzObject candidate);           /* -1 on failure */
    float (*normalizedScore)(qzEngine e, qzObject candidate); /* -1 on failure */
    int32_t (*primitiveCount)(qzEngine e, qzObject candidate);
    qzObject (*primitiveAt)(qzEngine e, qzObject candidate, int32_t index); /* a 4006 .. 4009 */
} qzShapeCandidateTable;

typedef struct qzShapeScratchOutTable { /* QZ_IF_SHAPE_SCRATCH_OUT, on 4013 */
    int32_t (*erasedRangeCount)(qzEngine e, qzObject scratchOut); /* >= 1 */
    qzBool (*erasedRangeAt)(qzEngine e, qzObject scratchOut, int32_t index, qzInkRangeF* out);
} qzShapeScratchOutTable;

typedef struct qzShapeProcessTable { /* QZ_IF_SHAPE_PROCESS */
    /* On the recognizer: recognizes the document again, replacing its
     * segments. On the beautifier: tidies the segments the recognizer's own
     * rules made; a document not recognized yet, or recognized by a scripted
     * answer, stays as it is. Either fails with MISSING_SHAPE_KNOWLEDGE
     * without a resource, and with the run error of the first attached
     * resource that carries one. */
    qzBool (*process)(qzEngine e, qzObject recognizerOrBeautifier, qzObject document,
                      void* progressCallback /* NULL */, void* userData /* NULL */);
} qzShapeProcessTable;

#ifdef __cplusplus
}
#endif

#endif
