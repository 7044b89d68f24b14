/* The binary interface of the recognition engine library, shared by the
 * application (which only dlopens the library and calls through the qzPfn...
 * pointer types) and by the engine that defines the 22 entry points.
 * Interface tables of the recognition kinds live beside this file, one header
 * per kind (qz_engine_<kind>.h). */
#ifndef QZ_ENGINE_H
#define QZ_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QZ_API_VERSION 0x08010000u /* the only version an engine is created for */

typedef struct qzEngineToken_* qzEngine; /* opaque token, never dereferenced */
typedef struct qzObjectToken_* qzObject; /* opaque token of a reference-counted object */
typedef uint32_t qzTypeId;
typedef uint32_t qzInterfaceId;
typedef uint32_t qzPropertyId;
typedef int32_t qzErrorCode; /* 0 = none */
typedef int32_t qzBool;      /* the engine answers exactly 1 or 0 */

#define QZ_NO_TYPE ((qzTypeId)0xFFFFFFFFu) /* qzGetType's failure */
#define QZ_PROPERTY_ID(type, index) \
    ((qzPropertyId)((((uint32_t)(type)) << 16) | (((uint32_t)(index)) & 0xFFFFu)))

/* ---- texts (passed by address everywhere) ---- */
typedef struct qzText {
    const char* bytes; /* UTF-8, or the charset given beside it */
    uint64_t length;   /* byte count, or QZ_TEXT_ZERO_TERMINATED */
} qzText;
#define QZ_TEXT_ZERO_TERMINATED UINT64_MAX

/* Output texts and ranges: with bytes (ranges) NULL the call only measures and
 * answers 1 with length (count) set to what is needed; otherwise length
 * (count) is the capacity, and a result that does not fit is not written: the
 * call answers 0 with QZ_E_INVALID_USER_BUFFER and the length needed. No
 * terminating zero is ever written. */
typedef struct qzTextBuffer {
    char* bytes;
    uint64_t length;
} qzTextBuffer;

typedef size_t (*qzReadCallback)(void* buffer, size_t size, void* userData);        /* 0 = end */
typedef size_t (*qzWriteCallback)(const void* bytes, size_t size, void* userData);  /* bytes taken */

/* ---- shared records ---- */
typedef struct qzInkRangeF { int32_t stroke; float firstPoint; float lastPoint; } qzInkRangeF;
typedef struct qzInputRange {
    int16_t firstUnit, firstStroke, firstPoint, lastUnit, lastStroke, lastPoint;
} qzInputRange;
typedef struct qzInputRangeBuffer { qzInputRange* ranges; uint64_t count; } qzInputRangeBuffer;
typedef struct qzDecoratedLine { float x1, y1, x2, y2; int32_t firstDecoration, secondDecoration; } qzDecoratedLine;
typedef struct qzArc { float cx, cy, minRadius, maxRadius, orientation, startAngle, sweepAngle; } qzArc;
typedef struct qzDecoratedArc { qzArc arc; int32_t firstDecoration, lastDecoration; } qzDecoratedArc;
typedef struct qzAnalyzerCell {
    int32_t position[4];
    float leftX, topY, width, height, orientation;
    uint8_t leftTraced, topTraced, rightTraced, bottomTraced;
} qzAnalyzerCell;
typedef struct qzInkPosition { int32_t list; int32_t stroke; float point; } qzInkPosition;

/* ---- parameter blocks of qzCreateObjectEx ---- */
typedef struct qzCharsetName { char name[8]; } qzCharsetName; /* "UTF-8" or "UTF-32", zero-padded (type 101) */
typedef struct qzChannelParams { int64_t reserved0; qzText channelsJson; } qzChannelParams; /* type 3103 */
typedef struct qzUserModelBuilderParams { uint8_t bytes[16]; } qzUserModelBuilderParams;    /* type 328 */
typedef struct qzVocabularyQueryParams { qzObject vocabulary; } qzVocabularyQueryParams;    /* type 807 */
typedef struct qzStringQueryParams {
    qzObject charset;
    const qzText* text;
    uint8_t accentuationSensitive, caseSensitive, interpretWildcards, pad[5];
} qzStringQueryParams; /* type 808 */
typedef struct qzBinaryQueryParams { qzObject left; qzObject right; } qzBinaryQueryParams; /* types 809-812 */
typedef struct qzTraksonQuery {
    int64_t a; /* -1 */
    int64_t b; /* 0 */
    qzText name; /* "STAFF" */
    int64_t c; /* 0 */
    int32_t d; /* 0 */
} qzTraksonQuery;

/* ---- error codes: one list, from which the constants and both sides' name
 * tables are made: X(NAME, code) ---- */
#define QZ_ENGINE_ERRORS(X)                               \
    X(NO_ERROR, 0x00000000)                               \
    X(INVALID_ARGUMENT, 0x01000000)                       \
    X(NO_SUCH_REFERENCE, 0x01010000)                      \
    X(NO_SUCH_ENGINE, 0x01010001)                         \
    X(NO_SUCH_OBJECT, 0x01010002)                         \
    X(INVALID_VERSION, 0x01020000)                        \
    X(INDEX_OUT_OF_BOUNDS, 0x01020002)                    \
    X(INVALID_OBJECT, 0x01020003)                         \
    X(INVALID_OPTION, 0x01020004)                         \
    X(INVALID_SIZE, 0x01020005)                           \
    X(NO_SUCH_ELEMENT, 0x01020006)                        \
    X(INVALID_USER_BUFFER, 0x01030000)                    \
    X(INVALID_CALLBACK, 0x01030001)                       \
    X(NO_SUCH_TYPE, 0x01040000)                           \
    X(TYPE_NOT_CONCRETE, 0x01040001)                      \
    X(NO_SUCH_CONSTRUCTOR, 0x01040002)                    \
    X(NO_SUCH_INTERFACE, 0x01040003)                      \
    X(NO_SUCH_PROPERTY, 0x01040004)                       \
    X(READ_ONLY_PROPERTY, 0x01040005)                     \
    X(UNSUPPORTED_SERIALIZATION, 0x01040006)              \
    X(REGEX_SUBEXP_IMBALANCE, 0x01050000)                 \
    X(REGEX_UNMATCHED_OPEN_SET, 0x01050001)               \
    X(REGEX_UNMATCHED_OPEN_REF, 0x01050002)               \
    X(REGEX_TRAILING_ESCAPE, 0x01050003)                  \
    X(REGEX_INVALID_CHARACTER, 0x01050004)                \
    X(REGEX_INVALID_REFERENCE, 0x01050005)                \
    X(REGEX_UNMATCHED_CLOSE_SET, 0x01050006)              \
    X(REGEX_UNMATCHED_CLOSE_REF, 0x01050007)              \
    X(REGEX_UNESCAPED_OPERATOR, 0x01050008)               \
    X(INPUT_LIMIT_EXCEEDED, 0x01050009)                   \
    X(INVALID_OPERATION, 0x02000000)                      \
    X(INVALID_STATE, 0x03000000)                          \
    X(LIMIT_EXCEEDED, 0x03010000)                         \
    X(NOT_COMPILED, 0x03010001)                           \
    X(MODIFICATION_ACCESS_DENIED, 0x03010002)             \
    X(UNMATCHED_INPUT_UNIT, 0x03010003)                   \
    X(NOT_PERMITTED_FROM_THIS_THREAD, 0x03010004)         \
    X(MISSING_ALPHABET_KNOWLEDGE, 0x03020000)             \
    X(MISSING_SOURCE, 0x03020001)                         \
    X(CHAR_STROKE_LIMIT_EXCEEDED, 0x03020002)             \
    X(MISSING_INDEX, 0x03030000)                          \
    X(MISSING_QUERY, 0x03030001)                          \
    X(MISSING_SHAPE_KNOWLEDGE, 0x03040000)                \
    X(UNMATCHED_SHAPE_SEGMENT, 0x03040001)                \
    X(MISSING_MATH_ALPHABET_KNOWLEDGE, 0x03050000)        \
    X(MISSING_MATH_GRAMMAR, 0x03050001)                   \
    X(MISSING_ANALYZER_KNOWLEDGE, 0x03060000)             \
    X(MISSING_MUSIC_ALPHABET_KNOWLEDGE, 0x03070000)       \
    X(MISSING_MUSIC_GRAMMAR, 0x03070001)                  \
    X(MISSING_MUSIC_STAFF, 0x03070002)                    \
    X(CONFIGURATION_BUNDLE_NOT_FOUND, 0x03080000)         \
    X(CONFIGURATION_NOT_FOUND, 0x03080001)                \
    X(RESOURCE_NOT_FOUND, 0x03080002)                     \
    X(INVALID_CONFIGURATION, 0x03080003)                  \
    X(INVALID_STYLE_CLASS, 0x03090000)                    \
    X(RUNTIME_ERROR, 0x04000000)                          \
    X(OUT_OF_MEMORY, 0x04000001)                          \
    X(IO_FAILURE, 0x04000002)                             \
    X(PREMATURE_END_OF_DATA, 0x04000003)                  \
    X(INTERNAL_ERROR, 0x04000004)                         \
    X(CANCELED, 0x04000005)                               \
    X(NO_SUCH_FILE, 0x04000006)

#define QZ_ENGINE_ERROR_CONSTANT(name, code) QZ_E_##name = code,
enum { QZ_ENGINE_ERRORS(QZ_ENGINE_ERROR_CONSTANT) };
#undef QZ_ENGINE_ERROR_CONSTANT

/* ---- types and interfaces of the core: charsets, resources, Trakson ink ---- */
enum {
    QZ_T_CHARSET = 101,
    QZ_T_CHARACTER_CANDIDATES = 111,
    QZ_T_TEXT_RESOURCE = 308, /* lexical knowledge */
    QZ_T_TEXT_RESOURCE_312 = 312,
    QZ_T_TEXT_RESOURCE_318 = 318,
    QZ_T_TEXT_RESOURCE_319 = 319,
    QZ_T_ANALYZER_RESOURCE = 2002,
    QZ_T_SHAPE_RESOURCE = 4001,
    QZ_T_TRAK_STROKE_BUILDER = 3103,
    QZ_T_TRAK_INK = 3104
};

/* Types whose numbers are the engine's own, in a range no other id uses. */
#define QZ_T_TEXT_RESULT ((qzTypeId)0x7FFE0001u)
#define QZ_T_CANDIDATE_ITERATOR ((qzTypeId)0x7FFE0002u)
#define QZ_T_SEGMENT_ITERATOR ((qzTypeId)0x7FFE0003u)
#define QZ_T_TAG_LIST ((qzTypeId)0x7FFE0004u)
#define QZ_T_TAG_ITERATOR ((qzTypeId)0x7FFE0005u)
#define QZ_T_INPUT_LAYOUT ((qzTypeId)0x7FFE0006u)
#define QZ_T_SHAPE_SEGMENT ((qzTypeId)0x7FFE0010u)
#define QZ_T_SHAPE_LABEL ((qzTypeId)0x7FFE0011u)
#define QZ_T_SHAPE_MODEL ((qzTypeId)0x7FFE0012u)
#define QZ_T_MATH_CORRECTION ((qzTypeId)0x7FFE0020u)
#define QZ_T_MUSIC_SCORE ((qzTypeId)0x7FFE0030u)
#define QZ_T_MUSIC_PART ((qzTypeId)0x7FFE0031u)
#define QZ_T_MUSIC_CORRECTION ((qzTypeId)0x7FFE003Fu)
#define QZ_T_ANALYZER_UNDERLINE ((qzTypeId)0x7FFE0040u)
#define QZ_T_ANALYZER_TABLE ((qzTypeId)0x7FFE0041u)
#define QZ_T_ANALYZER_RULING_LINE ((qzTypeId)0x7FFE0042u)
#define QZ_T_INK_INDEX ((qzTypeId)0x7FFE0050u)
#define QZ_T_FIND_RESULT ((qzTypeId)0x7FFE0051u)
#define QZ_T_OCCURRENCE_ITERATOR ((qzTypeId)0x7FFE0052u)
#define QZ_T_TRAK_STROKE ((qzTypeId)0x7FFE0060u)
#define QZ_T_TRAK_QUERY_RESULT ((qzTypeId)0x7FFE0061u)
#define QZ_T_JSON_VALUE ((qzTypeId)0x7FFE0062u)
#define QZ_T_QUERY ((qzTypeId)0x7FFE0070u)
#define QZ_T_MATH_RESOURCE ((qzTypeId)0x7FFE0080u)
#define QZ_T_MUSIC_RESOURCE ((qzTypeId)0x7FFE0081u)
#define QZ_T_INKSEARCH_RESOURCE ((qzTypeId)0x7FFE0082u)
#define QZ_T_VOCABULARY ((qzTypeId)0x7FFE0083u)

enum {
    QZ_IF_ITERATOR = 150,
    QZ_IF_ATTACHMENTS = 152,
    QZ_IF_INPUT_BINDING = 163,
    QZ_IF_RUN = 164,
    QZ_IF_CHARACTER_CANDIDATES = 166,
    QZ_IF_JSON_VALUE = 3002,
    QZ_IF_TRAK_STROKE = 3124,
    QZ_IF_TRAK_STROKE_BUILDER = 3125,
    QZ_IF_TRAK_INK = 3126,
    QZ_IF_TRAK_SEQUENCE = 3128,
    QZ_IF_TRAK_QUERY_RESULT = 3131
};
/* Services beyond the entry points, in a range no other id uses. */
#define QZ_IF_OBJECT_SUPPORT ((qzInterfaceId)0x7FFF0002u)
#define QZ_IF_INPUT_LAYOUT ((qzInterfaceId)0x7FFF0003u)
#define QZ_IF_SEGMENTER_BINDING ((qzInterfaceId)0x7FFF0004u)
#define QZ_IF_RESULT_VIEW_2D ((qzInterfaceId)0x7FFF0005u)
#define QZ_IF_DEBUG ((qzInterfaceId)0x7FFF00FFu)

/* ---- the 22 entry points ---- */
/* Their names in the order the application looks them up: X(Name) stands
 * for qz##Name and its pointer type qzPfn##Name. */
#define QZ_ENGINE_ENTRY_POINTS(X)                                                                       \
    X(CreateEngine) X(DestroyEngine) X(GetError) X(SetError) X(GetInterface) X(Implements) X(IsCompatible) \
    X(GetTypeProperty) X(SetTypeProperty) X(CreateObject) X(CreateObjectEx) X(LoadObject) X(StoreObject)   \
    X(AcquireObject) X(CloneObject) X(ReleaseObject) X(IsSame) X(GetType) X(GetProperty) X(SetProperty)    \
    X(LoadObjectFromFile) X(StoreObjectToFile)

/* qzFn... are the function types, qzPfn... the pointers the application
 * looks up. */
typedef qzEngine qzFnCreateEngine(uint32_t apiVersion);
typedef void qzFnDestroyEngine(qzEngine e);
typedef qzErrorCode qzFnGetError(qzEngine e /* NULL: this thread's error of a call without engine */);
typedef void qzFnSetError(qzEngine e, qzErrorCode code);
typedef const void* qzFnGetInterface(qzEngine e, qzInterfaceId iid);
typedef qzBool qzFnImplements(qzEngine e, qzTypeId type, qzInterfaceId iid);
typedef qzBool qzFnIsCompatible(qzEngine e, qzTypeId type, qzTypeId expected);
typedef qzBool qzFnGetTypeProperty(qzEngine e, qzTypeId type, qzPropertyId prop, void* buffer, size_t size);
typedef qzBool qzFnSetTypeProperty(qzEngine e, qzTypeId type, qzPropertyId prop, const void* value, size_t size);
typedef qzObject qzFnCreateObject(qzEngine e, qzTypeId type);
typedef qzObject qzFnCreateObjectEx(qzEngine e, qzTypeId type, const void* params, size_t size);
typedef qzObject qzFnLoadObject(qzEngine e, qzReadCallback read, void* userData);
typedef qzBool qzFnStoreObject(qzEngine e, qzObject o, qzWriteCallback write, void* userData);
typedef qzObject qzFnAcquireObject(qzEngine e, qzObject o);
typedef qzObject qzFnCloneObject(qzEngine e, qzObject o);
typedef qzBool qzFnReleaseObject(qzEngine e, qzObject o);
typedef qzBool qzFnIsSame(qzEngine e, qzObject a, qzObject b);
typedef qzTypeId qzFnGetType(qzEngine e, qzObject o);
typedef qzBool qzFnGetProperty(qzEngine e, qzObject o, qzPropertyId prop, void* buffer, size_t size);
typedef qzBool qzFnSetProperty(qzEngine e, qzObject o, qzPropertyId prop, const void* value, size_t size);
typedef qzObject qzFnLoadObjectFromFile(qzEngine e, uint32_t flags /* 0 */, const qzText* path,
                                         const qzText* contentType /* NULL, "trakson" or "qzres" */);
typedef qzBool qzFnStoreObjectToFile(qzEngine e, qzObject o, uint32_t flags /* 0 */, const qzText* path,
                                     const qzText* contentType /* NULL, "trakson" or "qzres" */);

#define QZ_ENGINE_POINTER_TYPE(name) typedef qzFn##name* qzPfn##name;
QZ_ENGINE_ENTRY_POINTS(QZ_ENGINE_POINTER_TYPE)
#undef QZ_ENGINE_POINTER_TYPE

#ifdef QZ_ENGINE_BUILD
#define QZ_EXPORT __attribute__((visibility("default")))
#define QZ_ENGINE_DECLARATION(name) QZ_EXPORT qzFn##name qz##name;
QZ_ENGINE_ENTRY_POINTS(QZ_ENGINE_DECLARATION)
#undef QZ_ENGINE_DECLARATION
#endif

/* ---- interface tables: members are the slots in order; a reserved slot is
 * NULL and never called ---- */
typedef void (*qzReservedFn)(void);

/* Interfaces that objects of several kinds answer. */
typedef struct qzIteratorTable { /* QZ_IF_ITERATOR */
    int32_t (*atEnd)(qzEngine e, qzObject iterator); /* 1 past the end, 0 on an element */
    qzBool (*next)(qzEngine e, qzObject iterator);   /* at the end it stays there */
} qzIteratorTable;

typedef struct qzAttachmentsTable { /* QZ_IF_ATTACHMENTS */
    /* the owner takes its own reference; attaching an object again changes nothing */
    qzBool (*attach)(qzEngine e, qzObject owner, qzObject object);
    qzReservedFn reserved1;
    int32_t (*attachmentCount)(qzEngine e, qzObject owner);
    qzObject (*attachmentAt)(qzEngine e, qzObject owner, int32_t index); /* in attach order */
} qzAttachmentsTable;

typedef struct qzInputBindingTable { /* QZ_IF_INPUT_BINDING */
    qzReservedFn reserved0;
    qzBool (*setInput)(qzEngine e, qzObject o, qzObject input);
} qzInputBindingTable;

typedef struct qzRunTable { /* QZ_IF_RUN */
    qzBool (*run)(qzEngine e, qzObject o, void* progressCallback /* NULL */, void* userData /* NULL */);
} qzRunTable;

typedef struct qzCharacterCandidatesTable { /* QZ_IF_CHARACTER_CANDIDATES, on QZ_T_CHARACTER_CANDIDATES */
    qzReservedFn reserved0;
    /* probability in [0, 1] */
    qzBool (*addCandidate)(qzEngine e, qzObject list, qzObject charset /* NULL: UTF-8 */, const qzText* text,
                           float probability);
    /* the same, and the list becomes a typed character */
    qzBool (*addTypedCandidate)(qzEngine e, qzObject list, qzObject charset, const qzText* text, float probability);
} qzCharacterCandidatesTable;

typedef struct qzJsonValueTable { /* QZ_IF_JSON_VALUE, on QZ_T_JSON_VALUE */
    qzReservedFn reserved0, reserved1, reserved2, reserved3, reserved4, reserved5, reserved6, reserved7, reserved8;
    qzBool (*asDouble)(qzEngine e, qzObject value, double* out);
    qzReservedFn reserved10, reserved11;
    /* NULL with error 0 when the value has no such member */
    qzObject (*member)(qzEngine e, qzObject value, qzObject charset /* NULL: UTF-8 */, const qzText* key);
} qzJsonValueTable;

typedef struct qzTraksonStrokeTable { /* QZ_IF_TRAK_STROKE, on QZ_T_TRAK_STROKE */
    qzReservedFn reserved0, reserved1, reserved2, reserved3, reserved4, reserved5;
    int32_t (*pointCount)(qzEngine e, qzObject stroke);
    int32_t (*pointsInPlace)(qzEngine e, qzObject stroke); /* 1: points() gives them */
    const float* (*points)(qzEngine e, qzObject stroke);   /* x, y pairs, valid until the stroke is released */
    qzBool (*copyPoints)(qzEngine e, qzObject stroke, int32_t first, int32_t count, float* xyPairs);
} qzTraksonStrokeTable;

typedef struct qzTraksonBuilderTable { /* QZ_IF_TRAK_STROKE_BUILDER, on QZ_T_TRAK_STROKE_BUILDER */
    qzBool (*reset)(qzEngine e, qzObject builder);
    /* one double per 'F' of format, one per channel, in the channels' order */
    qzBool (*addPoint)(qzEngine e, qzObject builder, const char* format, ...);
    qzReservedFn reserved2, reserved3;
    qzObject (*makeStroke)(qzEngine e, qzObject builder); /* does not reset the builder */
} qzTraksonBuilderTable;

typedef struct qzTraksonInkTable { /* QZ_IF_TRAK_INK, on QZ_T_TRAK_INK */
    qzReservedFn reserved0, reserved1;
    qzBool (*appendStroke)(qzEngine e, qzObject ink, qzObject stroke);
    qzReservedFn reserved3, reserved4, reserved5, reserved6, reserved7, reserved8, reserved9, reserved10,
        reserved11, reserved12;
    /* NULL with error 0 when nothing matches */
    qzObject (*query)(qzEngine e, qzObject ink, const qzTraksonQuery* query);
} qzTraksonInkTable;

typedef struct qzTraksonSequenceTable { /* QZ_IF_TRAK_SEQUENCE, on QZ_T_TRAK_INK */
    int32_t (*count)(qzEngine e, qzObject ink);
    qzObject (*elementAt)(qzEngine e, qzObject ink, uint32_t index);
} qzTraksonSequenceTable;

typedef struct qzTraksonQueryResultTable { /* QZ_IF_TRAK_QUERY_RESULT, on QZ_T_TRAK_QUERY_RESULT */
    int32_t (*status)(qzEngine e, qzObject result); /* 0: usable */
    qzReservedFn reserved1, reserved2, reserved3, reserved4, reserved5, reserved6;
    qzObject (*item)(qzEngine e, qzObject result); /* the first match, a QZ_T_JSON_VALUE */
} qzTraksonQueryResultTable;

/* For tests: what is alive, and the math grammar's store; for benchmarks: the
 * time spent inside calls of the process (0 unless QZ_SUBSTITUTE_TIMING was
 * set when an engine was created). */
typedef struct qzDebugTable { /* QZ_IF_DEBUG */
    int32_t (*liveObjectCount)(qzEngine e);
    int32_t (*liveObjectCountOfType)(qzEngine e, qzTypeId type);
    int32_t (*grammarSymbolCount)(qzEngine e, qzObject grammar);
    qzBool (*grammarDump)(qzEngine e, qzObject grammar, qzTextBuffer* dump);
    int64_t (*timedNanoseconds)(qzEngine e);
} qzDebugTable;

#ifdef __cplusplus
}
#endif

/* The records' sizes are part of the interface. */
#ifdef __cplusplus
#define QZ_ENGINE_STATIC_ASSERT static_assert
#else
#define QZ_ENGINE_STATIC_ASSERT _Static_assert
#endif
QZ_ENGINE_STATIC_ASSERT(sizeof(qzText) == 16, "qzText");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzTextBuffer) == 16, "qzTextBuffer");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzInkRangeF) == 12, "qzInkRangeF");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzInputRange) == 12, "qzInputRange");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzInputRangeBuffer) == 16, "qzInputRangeBuffer");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzDecoratedLine) == 24, "qzDecoratedLine");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzArc) == 28, "qzArc");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzDecoratedArc) == 36, "qzDecoratedArc");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzAnalyzerCell) == 40, "qzAnalyzerCell");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzChannelParams) == 24, "qzChannelParams");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzStringQueryParams) == 24, "qzStringQueryParams");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzBinaryQueryParams) == 16, "qzBinaryQueryParams");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzTraksonQuery) == 48, "qzTraksonQuery");
QZ_ENGINE_STATIC_ASSERT(offsetof(qzTraksonQuery, name) == 16, "qzTraksonQuery.name");
QZ_ENGINE_STATIC_ASSERT(offsetof(qzStringQueryParams, accentuationSensitive) == 16, "qzStringQueryParams flags");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzTraksonInkTable) == 14 * sizeof(void*), "3126 reaches slot 13");
QZ_ENGINE_STATIC_ASSERT(sizeof(qzJsonValueTable) == 13 * sizeof(void*), "3002 reaches slot 12");
#undef QZ_ENGINE_STATIC_ASSERT

#endif
