/* The text kind's types, properties and interface tables: the ink input (108)
 * with its layout, the text object (303) and what it attaches (lexicon,
 * tagger, predictor, user model), text results with their candidates,
 * segments and tags, and the services beside the entry points that the text
 * result uses (object support, input layout, segmenter binding). Text results
 * and the ink input are also what the analyzer and ink search kinds use. */
#ifndef QZ_ENGINE_TEXT_H
#define QZ_ENGINE_TEXT_H

#include "engine/include/qz_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QZ_T_INPUT_KIND = 102, /* abstract: what every ink input is */
    QZ_T_TEXT_INPUT = 108,
    QZ_T_STRING_CANDIDATES = 114,
    QZ_T_TEXT_SETTINGS_A = 300, /* abstract: speed/quality */
    QZ_T_TEXT_SETTINGS_B = 301, /* abstract: list sizes and schemes */
    QZ_T_TEXT_OBJECT = 303,
    QZ_T_USER_MODEL = 307,
    QZ_T_LEXICON = 315,
    QZ_T_TAGGER = 324,
    QZ_T_SEGMENTER = 327,
    QZ_T_USER_MODEL_BUILDER = 328,
    QZ_T_PREDICTOR = 6000
};

enum {
    QZ_IF_INPUT_CLEAR = 154,
    QZ_IF_LEXICON_COMPILE = 153,
    QZ_IF_INPUT_UNITS = 159,
    QZ_IF_INPUT = 160,
    QZ_IF_STRING_CANDIDATES = 171,
    QZ_IF_LEXICON_WORDS = 351,
    QZ_IF_TEXT_RESULT = 354,
    QZ_IF_CANDIDATE_ITERATOR = 355,
    QZ_IF_SEGMENT_ITERATOR = 356,
    QZ_IF_TEXT_OBJECT_RESULT = 401,
    QZ_IF_TAGGER = 403,
    QZ_IF_TAG_LIST = 404,
    QZ_IF_TAG_ITERATOR = 405,
    QZ_IF_SEGMENTER = 406,
    QZ_IF_USER_MODEL_BUILDER = 407
};

/* Properties of the text object (types 300 and 301), the predictor and the
 * user model. */
#define QZ_P_SPEED_QUALITY QZ_PROPERTY_ID(300, 0)             /* uint8_t, default 128 */
#define QZ_P_CHAR_LIST_SIZE QZ_PROPERTY_ID(301, 1)            /* uint32_t, default 3 */
#define QZ_P_WORD_LIST_SIZE QZ_PROPERTY_ID(301, 2)            /* uint32_t, default 5 */
#define QZ_P_TEXT_LIST_SIZE QZ_PROPERTY_ID(301, 3)            /* uint32_t, default 10 */
#define QZ_P_DISCARD_CASE_VARIATIONS QZ_PROPERTY_ID(301, 4)   /* uint8_t, 1 = on */
#define QZ_P_CASING_SCHEME QZ_PROPERTY_ID(301, 6)             /* int32_t, QZ_CASE_..., default LEGACY */
#define QZ_P_ACCENTUATION_SCHEME QZ_PROPERTY_ID(301, 7)       /* int32_t, QZ_ACCENTUATION_... */
#define QZ_P_DISCARD_ACCENT_VARIATIONS QZ_PROPERTY_ID(301, 8) /* uint8_t */
#define QZ_P_GLYPH_DISTORTION QZ_PROPERTY_ID(301, 9)          /* uint8_t, stored only */
#define QZ_P_SPELLING_DISTORTION QZ_PROPERTY_ID(301, 10)      /* uint8_t, stored only */
#define QZ_P_OUT_OF_LEXICON QZ_PROPERTY_ID(301, 11)           /* uint8_t */
#define QZ_P_ROTATED_TEXT QZ_PROPERTY_ID(301, 12)             /* uint8_t, stored only */
#define QZ_P_TRANSLITERATION QZ_PROPERTY_ID(301, 13)          /* uint8_t, stored only */
#define QZ_P_USER_MODEL_NAME QZ_PROPERTY_ID(307, 0)           /* a qzText record, 16 bytes; copied */
#define QZ_P_WORD_COMPLETION_LIST_SIZE QZ_PROPERTY_ID(6000, 0) /* uint32_t, stored only */
#define QZ_P_WORD_PREDICTION_LIST_SIZE QZ_PROPERTY_ID(6000, 1) /* uint32_t, stored only */

enum { QZ_CASE_STRICT = 0, QZ_CASE_LEGACY = 1, QZ_CASE_LAX = 2 };
enum { QZ_ACCENTUATION_STRICT = 0, QZ_ACCENTUATION_LAX = 1 };

/* Input units (159): a unit opens a new layout row. */
enum {
    QZ_UNIT_GROUP = 0x1000000,
    QZ_UNIT_CHAR = 0x2000000,
    QZ_UNIT_WORD = 0x2000001,
    QZ_UNIT_SINGLE_LINE_TEXT = 0x2000002,
    QZ_UNIT_MULTI_LINE_TEXT = 0x2000003
};

/* Kinds of layout items (QZ_IF_INPUT_LAYOUT slot 2). */
enum {
    QZ_ITEM_POINTS = 0,          /* a stroke: its points */
    QZ_ITEM_STRING = 1,          /* a string or a list of string candidates */
    QZ_ITEM_BOXED_CHARACTER = 2, /* a character with its box */
    QZ_ITEM_TYPED_CHARACTER = 3  /* a keyboard's typed character, no box */
};

/* Bits of a candidate's flags (355 slot 7); -1 = none set. */
enum {
    QZ_FLAG_OMITTED = 1 << 0,
    QZ_FLAG_SUPERFLUOUS = 1 << 1,
    QZ_FLAG_SUBSTITUTED = 1 << 2,
    QZ_FLAG_UNKNOWN = 1 << 3,
    QZ_FLAG_ERASED = 1 << 4,
    QZ_FLAG_EMPHASIZED = 1 << 5,
    QZ_FLAG_OUT_OF_LEXICON = 1 << 6,
    QZ_FLAG_PARTIAL = 1 << 7,
    QZ_FLAG_COMPLETED = 1 << 8,
    QZ_FLAG_PREDICTED = 1 << 9
};

/* Tag types (403 slot 1, 405 slot 3). */
enum {
    QZ_TAG_TEXT_LINE = 0,
    QZ_TAG_TEXT_BLOCK = 1,
    QZ_TAG_CORRECTION_BLOCK = 2,
    QZ_TAG_ERASURE = 3,
    QZ_TAG_ERASED_TEXT = 4,
    QZ_TAG_STRIKETHROUGH = 5,
    QZ_TAG_DOUBLE_STRIKETHROUGH = 6,
    QZ_TAG_CROSS_OUT = 7,
    QZ_TAG_SCRATCH_OUT = 8,
    QZ_TAG_INSERTED_TEXT = 9,
    QZ_TAG_MISSING_PEN_LIFT = 10,
    QZ_TAG_EMPHASIZED_CHARACTER = 11,
    QZ_TAG_TEXT_COLUMN = 12
};

/* ---- the ink input (108, and the keyboard input that derives from it) ---- */

typedef struct qzInputClearTable { /* QZ_IF_INPUT_CLEAR */
    /* empties the input; a layout taken before stays as it was */
    qzBool (*clear)(qzEngine e, qzObject input, int32_t flag /* 1 */);
} qzInputClearTable;

typedef struct qzInputUnitsTable { /* QZ_IF_INPUT_UNITS */
    qzReservedFn reserved0;
    qzBool (*startInputUnit)(qzEngine e, qzObject input, uint32_t unitType); /* opens a new row */
    /* closes the unit opened last: UNMATCHED_INPUT_UNIT for another type or none open */
    qzBool (*endInputUnit)(qzEngine e, qzObject input, uint32_t unitType);
} qzInputUnitsTable;

typedef struct qzInputTable { /* QZ_IF_INPUT */
    qzReservedFn reserved0, reserved1, reserved2;
    qzBool (*addString)(qzEngine e, qzObject input, qzObject charset, const qzText* label);
    qzBool (*setCoordinateResolution)(qzEngine e, qzObject input, float dpi);
    qzBool (*setGuideBox)(qzEngine e, qzObject input, float x, float y, float width, float height);
    qzBool (*setGuideLine)(qzEngine e, qzObject input, float firstBaseline);
    qzBool (*setGuideLineMid)(qzEngine e, qzObject input, float firstBaseline, float toMid);
    qzBool (*setGuideLineFull)(qzEngine e, qzObject input, float firstBaseline, float toMid, float toAscender,
                               float toDescender);
    /* count >= 2 */
    qzBool (*setGuideLines)(qzEngine e, qzObject input, int32_t count, float firstBaseline, float gap);
    qzBool (*setGuideLinesMid)(qzEngine e, qzObject input, int32_t count, float firstBaseline, float gap,
                               float toMid);
    qzBool (*setGuideLinesFull)(qzEngine e, qzObject input, int32_t count, float firstBaseline, float gap,
                                float toMid, float toAscender, float toDescender);
    qzReservedFn reserved12;
    /* strides in bytes; strokeId -1 when the script gave none */
    qzBool (*addStroke)(qzEngine e, qzObject input, const float* x, int32_t xStride, const float* y,
                        int32_t yStride, int32_t count, int32_t strokeId);
    qzBool (*addCharacter)(qzEngine e, qzObject input, qzObject characterCandidates, float x, float y,
                           float width, float height);
    qzBool (*addStringCandidates)(qzEngine e, qzObject input, qzObject stringCandidates);
} qzInputTable;

typedef struct qzStringCandidatesTable { /* QZ_IF_STRING_CANDIDATES, on QZ_T_STRING_CANDIDATES */
    qzReservedFn reserved0;
    /* probability in [0, 1] */
    qzBool (*addCandidate)(qzEngine e, qzObject list, qzObject charset /* NULL: UTF-8 */, const qzText* text,
                           float probability);
} qzStringCandidatesTable;

/* ---- the text object and what it attaches ---- */

typedef struct qzLexiconCompileTable { /* QZ_IF_LEXICON_COMPILE, on QZ_T_LEXICON */
    qzReservedFn reserved0;
    /* freezes the word list; only a compiled lexicon can be attached */
    qzBool (*compile)(qzEngine e, qzObject lexicon, void* progressCallback /* NULL */, void* userData /* NULL */);
} qzLexiconCompileTable;

typedef struct qzLexiconWordsTable { /* QZ_IF_LEXICON_WORDS, on QZ_T_LEXICON */
    qzBool (*addWord)(qzEngine e, qzObject lexicon, qzObject charset, const qzText* word); /* "" is legal */
} qzLexiconWordsTable;

typedef struct qzTextObjectResultTable { /* QZ_IF_TEXT_OBJECT_RESULT, on QZ_T_TEXT_OBJECT */
    qzReservedFn reserved0;
    /* the last run's result (INVALID_STATE before any run); it outlives the text object */
    qzObject (*result)(qzEngine e, qzObject textObject, uint8_t partial /* ignored */);
} qzTextObjectResultTable;

typedef struct qzTaggerTable { /* QZ_IF_TAGGER, on QZ_T_TAGGER */
    qzReservedFn reserved0;
    /* tagType 0..12, weight >= 0; a weight of 0 turns the type off */
    qzBool (*setDetectionSensitivity)(qzEngine e, qzObject tagger, int32_t tagType, float weight);
    /* the tags of the last run of a text object the tagger is attached to */
    qzObject (*tags)(qzEngine e, qzObject tagger);
} qzTaggerTable;

typedef struct qzSegmenterTable { /* QZ_IF_SEGMENTER, on QZ_T_SEGMENTER */
    /* Cuts the sentence at white space. Writes the end byte offset of each of
     * the first min(n, capacity) words into marks, then -1 when n < capacity;
     * answers n (-1 on failure). UTF-8 only: the offsets are bytes of it. */
    int32_t (*segment)(qzEngine e, qzObject segmenter, qzObject charset /* NULL */, const qzText* sentence,
                       int32_t* marks, int32_t capacity);
} qzSegmenterTable;

typedef struct qzUserModelBuilderTable { /* QZ_IF_USER_MODEL_BUILDER, on QZ_T_USER_MODEL_BUILDER */
    /* The words are the text cut at the marks (end byte offsets, increasing,
     * at most the text's length, at most 127), white space around each
     * trimmed. UTF-8 only. */
    qzBool (*addSequence)(qzEngine e, qzObject builder, qzObject charset /* NULL */, const qzText* text,
                          const int32_t* marks, int32_t count);
    qzBool (*addSequenceWithTransliteration)(qzEngine e, qzObject builder, qzObject charset, const qzText* text,
                                             const int32_t* marks, const qzText* transliteration,
                                             const int32_t* transliterationMarks, int32_t count);
    qzReservedFn reserved2;
    qzObject (*build)(qzEngine e, qzObject builder); /* a user model (307) of the words so far */
} qzUserModelBuilderTable;

/* ---- results ---- */

typedef struct qzTextResultTable { /* QZ_IF_TEXT_RESULT, on QZ_T_TEXT_RESULT */
    qzReservedFn reserved0;
    /* a new iterator on the first candidate (at its end for an empty result) */
    qzObject (*candidates)(qzEngine e, qzObject result);
} qzTextResultTable;

/* Slots 0 and 1 are those of QZ_IF_ITERATOR. Reading the current candidate of
 * an iterator past its end fails with INDEX_OUT_OF_BOUNDS. */
typedef struct qzCandidateIteratorTable { /* QZ_IF_CANDIDATE_ITERATOR, on QZ_T_CANDIDATE_ITERATOR */
    int32_t (*atEnd)(qzEngine e, qzObject iterator);
    qzBool (*next)(qzEngine e, qzObject iterator);
    qzReservedFn reserved2;
    qzBool (*label)(qzEngine e, qzObject iterator, qzObject charset /* NULL: UTF-8 */, qzTextBuffer* label);
    float (*normalizedScore)(qzEngine e, qzObject iterator); /* -1.0f on failure */
    qzObject (*segments)(qzEngine e, qzObject iterator);     /* never NULL for a current candidate */
    qzReservedFn reserved6;
    int32_t (*flags)(qzEngine e, qzObject iterator); /* QZ_FLAG_... bits, -1 = none */
    float (*spellingDistortionRatio)(qzEngine e, qzObject iterator);
    qzReservedFn reserved9;
    /* at most 55 bytes; a candidate without a source answers 0 with error 0 */
    qzBool (*source)(qzEngine e, qzObject iterator, qzObject charset /* NULL */, qzTextBuffer* source);
    int32_t (*selectedTransliteration)(qzEngine e, qzObject iterator); /* -1 = none */
    qzObject (*transliterations)(qzEngine e, qzObject iterator);      /* NULL with error 0: none */
} qzCandidateIteratorTable;

typedef struct qzSegmentIteratorTable { /* QZ_IF_SEGMENT_ITERATOR, on QZ_T_SEGMENT_ITERATOR */
    int32_t (*atEnd)(qzEngine e, qzObject iterator);
    qzBool (*next)(qzEngine e, qzObject iterator);
    qzReservedFn reserved2;
    qzBool (*ranges)(qzEngine e, qzObject iterator, qzInputRangeBuffer* ranges);
    int32_t (*selectedCandidate)(qzEngine e, qzObject iterator); /* -1 = none */
    qzReservedFn reserved5;
    qzObject (*candidates)(qzEngine e, qzObject iterator);
} qzSegmentIteratorTable;

typedef struct qzTagListTable { /* QZ_IF_TAG_LIST, on QZ_T_TAG_LIST */
    qzObject (*iterator)(qzEngine e, qzObject tagList);
} qzTagListTable;

typedef struct qzTagIteratorTable { /* QZ_IF_TAG_ITERATOR, on QZ_T_TAG_ITERATOR */
    int32_t (*atEnd)(qzEngine e, qzObject iterator);
    qzBool (*next)(qzEngine e, qzObject iterator);
    qzReservedFn reserved2;
    int32_t (*type)(qzEngine e, qzObject iterator); /* QZ_TAG_... */
    qzBool (*ranges)(qzEngine e, qzObject iterator, qzInputRangeBuffer* ranges);
} qzTagIteratorTable;

/* ---- services beside the entry points ---- */

/* What the text result keeps of its input: an immutable snapshot of the
 * input's layout (QZ_T_INPUT_LAYOUT). A "kind" is a type number. */
typedef struct qzObjectSupportTable { /* QZ_IF_OBJECT_SUPPORT */
    /* Borrowed: the input holds it. Later changes to the input never change
     * it. NULL with error 0 for an object that is no input. */
    qzObject (*nativeObject)(qzEngine e, qzObject input);
    uintptr_t (*kindDescriptor)(qzEngine e, int32_t kind);
    /* 1 when the snapshot's input type is or derives from the kind */
    qzBool (*isKindOf)(qzEngine e, qzObject native, uintptr_t kind);
    qzObject (*retain)(qzEngine e, qzObject native); /* as qzAcquireObject */
    qzBool (*release)(qzEngine e, qzObject native);  /* as qzReleaseObject */
} qzObjectSupportTable;

typedef struct qzInputLayoutTable { /* QZ_IF_INPUT_LAYOUT, on QZ_T_INPUT_LAYOUT */
    int32_t (*rowCount)(qzEngine e, qzObject layout);
    int32_t (*itemCount)(qzEngine e, qzObject layout, int32_t row);
    int32_t (*itemKind)(qzEngine e, qzObject layout, int32_t row, int32_t item); /* QZ_ITEM_... */
    /* x, y pairs valid while the layout lives; none (NULL, 0) but for strokes */
    qzBool (*itemPoints)(qzEngine e, qzObject layout, int32_t row, int32_t item, const float** xy, int32_t* count);
    /* x, y, width, height of a boxed character; INVALID_ARGUMENT for other items */
    qzBool (*itemBox)(qzEngine e, qzObject layout, int32_t row, int32_t item, float box[4]);
} qzInputLayoutTable;

typedef struct qzSegmenterBindingTable { /* QZ_IF_SEGMENTER_BINDING */
    /* the resource must be of a type compatible with 308 */
    qzBool (*bindLexicalKnowledge)(qzEngine e, qzObject segmenter, qzObject resource);
} qzSegmenterBindingTable;

#ifdef __cplusplus
}
#endif

/* A table reaches its highest slot. */
#ifdef __cplusplus
#define QZ_ENGINE_TEXT_STATIC_ASSERT static_assert
#else
#define QZ_ENGINE_TEXT_STATIC_ASSERT _Static_assert
#endif
QZ_ENGINE_TEXT_STATIC_ASSERT(sizeof(qzInputTable) == 16 * sizeof(void*), "160 reaches slot 15");
QZ_ENGINE_TEXT_STATIC_ASSERT(sizeof(qzCandidateIteratorTable) == 13 * sizeof(void*), "355 reaches slot 12");
QZ_ENGINE_TEXT_STATIC_ASSERT(sizeof(qzSegmentIteratorTable) == 7 * sizeof(void*), "356 reaches slot 6");
QZ_ENGINE_TEXT_STATIC_ASSERT(sizeof(qzTagIteratorTable) == 5 * sizeof(void*), "405 reaches slot 4");
QZ_ENGINE_TEXT_STATIC_ASSERT(sizeof(qzUserModelBuilderTable) == 4 * sizeof(void*), "407 reaches slot 3");
#undef QZ_ENGINE_TEXT_STATIC_ASSERT

#endif
