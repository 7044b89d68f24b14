/* Music: the document that collects a field's strokes, characters and typed
 * music elements (9000), the recognizer that turns it into a score (9003),
 * and the score's objects, read through interfaces 9053 to 9075.
 *
 * Enumerations are int32_t values, the index of the script's word (or the
 * output lists' word). Boxes are x, y, width, height. Object getters answer a
 * new reference; NULL with qzGetError() == 0 means the object is absent.
 * Counts and enumerations answer -1 on failure, except the clef's line and
 * octave change, which answer INT32_MAX. */
#ifndef QZ_ENGINE_MUSIC_H
#define QZ_ENGINE_MUSIC_H

#include "engine/include/qz_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QZ_T_MUSIC_DOCUMENT = 9000,
    QZ_T_MUSIC_RECOGNIZER = 9003,
    QZ_T_MUSIC_ELEMENT = 9006, /* abstract; type property 0 = user music element limit (uint32_t, 0 = none) */
    QZ_T_MUSIC_BAR = 9008,
    QZ_T_MUSIC_CLEF = 9009,
    QZ_T_MUSIC_KEY = 9011,
    QZ_T_MUSIC_TIME = 9013,
    QZ_T_MUSIC_NOTE = 9014,
    QZ_T_MUSIC_REST = 9022,
    QZ_T_MUSIC_CHORD = 9023
};

/* The parts of elements (all derive from QZ_T_MUSIC_ELEMENT). Score, part
 * and correction are QZ_T_MUSIC_SCORE, QZ_T_MUSIC_PART and
 * QZ_T_MUSIC_CORRECTION of qz_engine.h. */
#define QZ_T_MUSIC_DECORATION ((qzTypeId)0x7FFE0032u)
#define QZ_T_MUSIC_ACCIDENTAL ((qzTypeId)0x7FFE0033u)
#define QZ_T_MUSIC_HEAD ((qzTypeId)0x7FFE0034u)
#define QZ_T_MUSIC_STEM ((qzTypeId)0x7FFE0035u)
#define QZ_T_MUSIC_DOTS ((qzTypeId)0x7FFE0036u)
#define QZ_T_MUSIC_BEAM ((qzTypeId)0x7FFE0037u)
#define QZ_T_MUSIC_TIE ((qzTypeId)0x7FFE0038u)
#define QZ_T_MUSIC_SLUR ((qzTypeId)0x7FFE0039u)
#define QZ_T_MUSIC_LEDGER_LINE ((qzTypeId)0x7FFE003Au)
#define QZ_T_MUSIC_ARPEGGIATE ((qzTypeId)0x7FFE003Bu)
#define QZ_T_MUSIC_TUPLET ((qzTypeId)0x7FFE003Cu)
#define QZ_T_MUSIC_TUPLET_BRACKET ((qzTypeId)0x7FFE003Du)
#define QZ_T_MUSIC_TEXT ((qzTypeId)0x7FFE003Eu) /* beats, beat type, tuplet number */

enum {
    QZ_IF_MUSIC_DOCUMENT = 9050,
    QZ_IF_MUSIC_RECOGNIZER = 9052,
    QZ_IF_MUSIC_SCORE = 9053,
    QZ_IF_MUSIC_PART = 9054,
    QZ_IF_MUSIC_INK_RANGES = 9055,
    QZ_IF_MUSIC_DECORATION = 9056,
    QZ_IF_MUSIC_BAR = 9057,
    QZ_IF_MUSIC_CLEF = 9058,
    QZ_IF_MUSIC_ACCIDENTAL = 9059,
    QZ_IF_MUSIC_KEY = 9060,
    QZ_IF_MUSIC_TEXT = 9061,
    QZ_IF_MUSIC_TIME = 9062,
    QZ_IF_MUSIC_NOTE = 9063,
    QZ_IF_MUSIC_HEAD = 9064,
    QZ_IF_MUSIC_STEM = 9065,
    QZ_IF_MUSIC_BEAM = 9066,
    QZ_IF_MUSIC_DOTS = 9067,
    QZ_IF_MUSIC_TIE = 9068,
    QZ_IF_MUSIC_SLUR = 9069,
    QZ_IF_MUSIC_REST = 9070,
    QZ_IF_MUSIC_CHORD = 9071,
    QZ_IF_MUSIC_CORRECTION = 9072,
    QZ_IF_MUSIC_ARPEGGIATE = 9073,
    QZ_IF_MUSIC_TUPLET = 9074,
    QZ_IF_MUSIC_TUPLET_BRACKET = 9075,
    QZ_IF_POINT_MAPPING = 8008
};

/* Scratch-out detection sensitivity of a recognizer (float, default 0.5; 0
 * drops the corrections of a run). */
#define QZ_PROPERTY_MUSIC_SCRATCH_OUT QZ_PROPERTY_ID(QZ_T_MUSIC_RECOGNIZER, 0)

/* Element input takes the script's word indexes; a value out of its word
 * list's range is INVALID_ARGUMENT, so is a coordinate that is not finite. */
typedef struct qzMusicDocumentTable { /* QZ_IF_MUSIC_DOCUMENT, on QZ_T_MUSIC_DOCUMENT */
    qzBool (*reset)(qzEngine e, qzObject doc); /* empties the input; a recognized score stays */
    qzBool (*addStaff)(qzEngine e, qzObject doc, uint32_t count, float top, float gap);
    qzBool (*addStroke)(qzEngine e, qzObject doc, const float* x, int32_t xStride, const float* y, int32_t yStride,
                        int32_t count /* >= 1 */);
    qzBool (*addDecoration)(qzEngine e, qzObject doc, int32_t symbol /* 0..15 */, int32_t placement /* 0..1 */,
                            float x, float y, float w, float h);
    qzBool (*addBar)(qzEngine e, qzObject doc, int32_t style /* 0..4 */, int32_t repeatDirection /* 0..2 */, float x,
                     float y, float w, float h);
    qzBool (*addClef)(qzEngine e, qzObject doc, int32_t symbol /* 0 G, 1 F, 2 C */, int32_t octave, float yAnchor,
                      float x, float y, float w, float h);
    qzBool (*addAccidental)(qzEngine e, qzObject doc, int32_t type /* 0..4 */, float x, float y, float w, float h);
    qzBool (*addTimeSignature)(qzEngine e, qzObject doc, int32_t type /* 0..2 */, float x, float y, float w, float h);
    qzBool (*addHead)(qzEngine e, qzObject doc, int32_t type /* 0 black, 1 white */, float x, float y, float w,
                      float h);
    qzBool (*addStem)(qzEngine e, qzObject doc, int32_t type /* 0..9 */, float x, float y, float w, float h);
    qzBool (*addBeam)(qzEngine e, qzObject doc, int32_t placement /* 0..1 */, int32_t leftCount /* >= 0 */,
                      int32_t rightCount /* >= 0 */, int32_t slope /* 0..2 */, float gap, float x, float y, float w,
                      float h);
    qzBool (*addDots)(qzEngine e, qzObject doc, int32_t count /* >= 0 */, float x, float y, float w, float h);
    qzBool (*addTieOrSlur)(qzEngine e, qzObject doc, int32_t placement /* 0..1 */, float x, float y, float w,
                           float h);
    qzBool (*addLedgerLine)(qzEngine e, qzObject doc, float x, float y, float w, float h);
    qzBool (*addRest)(qzEngine e, qzObject doc, int32_t type /* 0..6 */, float x, float y, float w, float h);
    qzBool (*addCharacter)(qzEngine e, qzObject doc, qzObject candidates /* QZ_T_CHARACTER_CANDIDATES, copied */,
                           float x, float y, float w, float h);
    qzReservedFn reserved16, reserved17;
    /* The last run's score, the same object on every call; NULL with error 0
     * before a run or when the run found none. */
    qzObject (*score)(qzEngine e, qzObject doc);
    int32_t (*correctionCount)(qzEngine e, qzObject doc);
    qzObject (*correctionAt)(qzEngine e, qzObject doc, int32_t index);
    qzBool (*addArpeggiate)(qzEngine e, qzObject doc, int32_t type /* 0..3 */, float x, float y, float w, float h);
    qzBool (*addTupletBracket)(qzEngine e, qzObject doc, int32_t type /* 0..3 */, float x, float y, float w,
                               float h);
} qzMusicDocumentTable;

typedef struct qzMusicRecognizerTable { /* QZ_IF_MUSIC_RECOGNIZER, on QZ_T_MUSIC_RECOGNIZER */
    /* Recognizes the document into its score and corrections; a NULL document
     * succeeds and changes nothing. */
    qzBool (*recognize)(qzEngine e, qzObject recognizer, qzObject doc, void* progressCallback /* NULL */,
                        void* userData /* NULL */);
} qzMusicRecognizerTable;

typedef struct qzMusicScoreTable { /* QZ_IF_MUSIC_SCORE */
    int32_t (*partCount)(qzEngine e, qzObject score);
    qzObject (*partAt)(qzEngine e, qzObject score, int32_t index);
} qzMusicScoreTable;

typedef struct qzMusicPartTable { /* QZ_IF_MUSIC_PART */
    int32_t (*elementCount)(qzEngine e, qzObject part);
    qzObject (*elementAt)(qzEngine e, qzObject part, int32_t index); /* bar, clef, key, time, note, rest or chord */
} qzMusicPartTable;

typedef struct qzMusicInkRangesTable { /* QZ_IF_MUSIC_INK_RANGES, on every element and part of one */
    int32_t (*inkRangeCount)(qzEngine e, qzObject element);
    qzBool (*inkRangeAt)(qzEngine e, qzObject element, int32_t index, qzInkRangeF* out);
} qzMusicInkRangesTable;

typedef struct qzMusicDecorationTable { /* QZ_IF_MUSIC_DECORATION */
    int32_t (*symbol)(qzEngine e, qzObject decoration);
    int32_t (*placement)(qzEngine e, qzObject decoration);
} qzMusicDecorationTable;

typedef struct qzMusicBarTable { /* QZ_IF_MUSIC_BAR */
    int32_t (*style)(qzEngine e, qzObject bar);
    int32_t (*repeat)(qzEngine e, qzObject bar);
    int32_t (*decorationCount)(qzEngine e, qzObject bar);
    qzObject (*decorationAt)(qzEngine e, qzObject bar, int32_t index);
} qzMusicBarTable;

typedef struct qzMusicClefTable { /* QZ_IF_MUSIC_CLEF */
    int32_t (*sign)(qzEngine e, qzObject clef);         /* 0 G, 1 F, 2 C */
    int32_t (*line)(qzEngine e, qzObject clef);         /* INT32_MAX on failure */
    int32_t (*octaveChange)(qzEngine e, qzObject clef); /* INT32_MAX on failure */
} qzMusicClefTable;

typedef struct qzMusicAccidentalTable { /* QZ_IF_MUSIC_ACCIDENTAL */
    int32_t (*type)(qzEngine e, qzObject accidental);
} qzMusicAccidentalTable;

typedef struct qzMusicKeyTable { /* QZ_IF_MUSIC_KEY */
    qzBool (*key)(qzEngine e, qzObject key, int32_t out[2] /* fifths, cancel */);
    int32_t (*accidentalCount)(qzEngine e, qzObject key);
    qzObject (*accidentalAt)(qzEngine e, qzObject key, int32_t index);
} qzMusicKeyTable;

typedef struct qzMusicTextTable { /* QZ_IF_MUSIC_TEXT; texts are at most 1023 bytes of UTF-8 */
    qzBool (*text)(qzEngine e, qzObject o, qzObject charset /* NULL: UTF-8 */, qzTextBuffer* io);
} qzMusicTextTable;

typedef struct qzMusicTimeTable { /* QZ_IF_MUSIC_TIME */
    int32_t (*kind)(qzEngine e, qzObject time); /* 0 numeric, 1 common, 2 cut */
    qzObject (*beats)(qzEngine e, qzObject time);
    qzObject (*beatType)(qzEngine e, qzObject time);
} qzMusicTimeTable;

typedef struct qzMusicNoteTable { /* QZ_IF_MUSIC_NOTE */
    int32_t (*type)(qzEngine e, qzObject note); /* 0 whole ... 6 64th */
    qzBool (*pitch)(qzEngine e, qzObject note, int32_t out[3] /* step (0 none, 1..7 = A..G), octave, alter */);
    int32_t (*duration)(qzEngine e, qzObject note, int32_t divisions /* per quarter note, > 0 */);
    int32_t (*line)(qzEngine e, qzObject note);
    qzObject (*head)(qzEngine e, qzObject note);
    qzObject (*stem)(qzEngine e, qzObject note);
    qzObject (*accidental)(qzEngine e, qzObject note);
    qzObject (*dots)(qzEngine e, qzObject note);
    int32_t (*beamCount)(qzEngine e, qzObject note);
    int32_t (*beamValue)(qzEngine e, qzObject note, int32_t index); /* 0 begin ... 4 backward hook */
    qzObject (*beamBegin)(qzEngine e, qzObject note);
    qzObject (*beamEnd)(qzEngine e, qzObject note);
    qzObject (*tieStart)(qzEngine e, qzObject note);
    qzObject (*tieStop)(qzEngine e, qzObject note);
    int32_t (*slurStartCount)(qzEngine e, qzObject note);
    qzObject (*slurStartAt)(qzEngine e, qzObject note, int32_t index);
    int32_t (*slurStopCount)(qzEngine e, qzObject note);
    qzObject (*slurStopAt)(qzEngine e, qzObject note, int32_t index);
    int32_t (*ledgerCount)(qzEngine e, qzObject note);
    qzObject (*ledgerAt)(qzEngine e, qzObject note, int32_t index);
    int32_t (*decorationCount)(qzEngine e, qzObject note);
    qzObject (*decorationAt)(qzEngine e, qzObject note, int32_t index);
    qzObject (*tupletStart)(qzEngine e, qzObject note);
    qzObject (*tupletStop)(qzEngine e, qzObject note);
    /* normal type (0 none, 1 no normal-type, 2..8 whole..64th), actual, normal, normal dots */
    qzBool (*timeModification)(qzEngine e, qzObject note, int32_t out[4]);
} qzMusicNoteTable;

typedef struct qzMusicHeadTable { /* QZ_IF_MUSIC_HEAD */
    int32_t (*type)(qzEngine e, qzObject head);
} qzMusicHeadTable;

typedef struct qzMusicStemTable { /* QZ_IF_MUSIC_STEM */
    int32_t (*type)(qzEngine e, qzObject stem); /* 0..4 up, 5..9 down */
} qzMusicStemTable;

typedef struct qzMusicBeamTable { /* QZ_IF_MUSIC_BEAM */
    int32_t (*placement)(qzEngine e, qzObject beam);
    int32_t (*leftCount)(qzEngine e, qzObject beam);
    int32_t (*rightCount)(qzEngine e, qzObject beam);
} qzMusicBeamTable;

typedef struct qzMusicDotsTable { /* QZ_IF_MUSIC_DOTS */
    int32_t (*count)(qzEngine e, qzObject dots);
} qzMusicDotsTable;

typedef struct qzMusicTieTable { /* QZ_IF_MUSIC_TIE */
    int32_t (*placement)(qzEngine e, qzObject tie);
} qzMusicTieTable;

typedef struct qzMusicSlurTable { /* QZ_IF_MUSIC_SLUR; its ink ranges are its identity records */
    int32_t (*placement)(qzEngine e, qzObject slur);
} qzMusicSlurTable;

typedef struct qzMusicRestTable { /* QZ_IF_MUSIC_REST */
    int32_t (*type)(qzEngine e, qzObject rest);
    int32_t (*duration)(qzEngine e, qzObject rest, int32_t divisions);
    qzObject (*dots)(qzEngine e, qzObject rest);
    int32_t (*slurStartCount)(qzEngine e, qzObject rest);
    qzObject (*slurStartAt)(qzEngine e, qzObject rest, int32_t index);
    int32_t (*slurStopCount)(qzEngine e, qzObject rest);
    qzObject (*slurStopAt)(qzEngine e, qzObject rest, int32_t index);
    int32_t (*decorationCount)(qzEngine e, qzObject rest);
    qzObject (*decorationAt)(qzEngine e, qzObject rest, int32_t index);
    qzObject (*tupletStart)(qzEngine e, qzObject rest);
    qzObject (*tupletStop)(qzEngine e, qzObject rest);
    qzBool (*timeModification)(qzEngine e, qzObject rest, int32_t out[4]);
} qzMusicRestTable;

typedef struct qzMusicChordTable { /* QZ_IF_MUSIC_CHORD */
    qzReservedFn reserved0;
    qzObject (*stem)(qzEngine e, qzObject chord);
    int32_t (*beamCount)(qzEngine e, qzObject chord);
    int32_t (*beamValue)(qzEngine e, qzObject chord, int32_t index);
    qzObject (*beamBegin)(qzEngine e, qzObject chord);
    qzObject (*beamEnd)(qzEngine e, qzObject chord);
    int32_t (*slurStartCount)(qzEngine e, qzObject chord);
    qzObject (*slurStartAt)(qzEngine e, qzObject chord, int32_t index);
    int32_t (*slurStopCount)(qzEngine e, qzObject chord);
    qzObject (*slurStopAt)(qzEngine e, qzObject chord, int32_t index);
    int32_t (*ledgerCount)(qzEngine e, qzObject chord);
    qzObject (*ledgerAt)(qzEngine e, qzObject chord, int32_t index);
    int32_t (*decorationCount)(qzEngine e, qzObject chord);
    qzObject (*decorationAt)(qzEngine e, qzObject chord, int32_t index);
    int32_t (*noteCount)(qzEngine e, qzObject chord);
    qzObject (*noteAt)(qzEngine e, qzObject chord, int32_t index); /* QZ_T_MUSIC_NOTE */
    qzObject (*arpeggiate)(qzEngine e, qzObject chord);
    qzObject (*tupletStart)(qzEngine e, qzObject chord);
    qzObject (*tupletStop)(qzEngine e, qzObject chord);
} qzMusicChordTable;

typedef struct qzMusicCorrectionTable { /* QZ_IF_MUSIC_CORRECTION */
    int32_t (*scratchCount)(qzEngine e, qzObject correction);
    qzBool (*scratchAt)(qzEngine e, qzObject correction, int32_t index, qzInkRangeF* out);
    int32_t (*erasedCount)(qzEngine e, qzObject correction);
    qzBool (*erasedAt)(qzEngine e, qzObject correction, int32_t index, qzInkRangeF* out);
} qzMusicCorrectionTable;

typedef struct qzMusicArpeggiateTable { /* QZ_IF_MUSIC_ARPEGGIATE */
    int32_t (*kind)(qzEngine e, qzObject arpeggiate); /* 0 normal, 1 up, 2 down, 3 non-arpeggiate */
} qzMusicArpeggiateTable;

typedef struct qzMusicTupletTable { /* QZ_IF_MUSIC_TUPLET */
    int32_t (*placement)(qzEngine e, qzObject tuplet);
    int32_t (*bracketCount)(qzEngine e, qzObject tuplet); /* > 0: the bracket is shown */
    qzObject (*bracketAt)(qzEngine e, qzObject tuplet, int32_t index);
    qzObject (*number)(qzEngine e, qzObject tuplet); /* a QZ_T_MUSIC_TEXT */
} qzMusicTupletTable;

typedef struct qzMusicTupletBracketTable { /* QZ_IF_MUSIC_TUPLET_BRACKET */
    int32_t (*type)(qzEngine e, qzObject bracket); /* 0 unknown, 1 start-above, 2 end-above, 3 start-below, 4 end-below */
} qzMusicTupletBracketTable;

/* The two-dimensional view of a recognizer's last run (fails INVALID_STATE
 * before one): the ink as the engine saw it, one stroke per input stroke or
 * character in sending order (a character is a stroke without points), and
 * one item per top-level element of the score with its ink ranges. The
 * pointers stay valid until the recognizer runs again or goes. */
typedef struct qzResultView2DTable { /* QZ_IF_RESULT_VIEW_2D, on QZ_T_MUSIC_RECOGNIZER */
    int32_t (*pointCount)(qzEngine e, qzObject recognizer);
    const float* (*points)(qzEngine e, qzObject recognizer); /* x, y pairs */
    int32_t (*strokeCount)(qzEngine e, qzObject recognizer);
    const int32_t* (*strokeEnds)(qzEngine e, qzObject recognizer); /* one past each stroke's last point */
    int32_t (*itemCount)(qzEngine e, qzObject recognizer);
    int32_t (*itemRangeCount)(qzEngine e, qzObject recognizer, int32_t item);
    qzBool (*itemRange)(qzEngine e, qzObject recognizer, int32_t item, int32_t range, int32_t* engineStroke,
                        int32_t* inputStroke /* -1: not a stroke of the input */, float* firstPoint,
                        float* lastPoint);
    qzBool (*itemBox)(qzEngine e, qzObject recognizer, int32_t item,
                      float out[4] /* left, top, right, bottom of the ink its ranges cover */);
    qzBool (*resultNumbers)(qzEngine e, qzObject recognizer, float out[2]);
} qzResultView2DTable;

typedef struct qzPointMappingTable { /* QZ_IF_POINT_MAPPING, on QZ_T_MUSIC_RECOGNIZER after a run */
    /* From the engine's ink of the last run to the input ink: the same stroke and point, in list 0. */
    qzBool (*mapPoint)(qzEngine e, qzObject recognizer, int32_t stroke, float point, qzInkPosition* out);
} qzPointMappingTable;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define QZ_ENGINE_MUSIC_STATIC_ASSERT static_assert
#else
#define QZ_ENGINE_MUSIC_STATIC_ASSERT _Static_assert
#endif
QZ_ENGINE_MUSIC_STATIC_ASSERT(sizeof(qzMusicDocumentTable) == 23 * sizeof(void*), "9050 reaches slot 22");
QZ_ENGINE_MUSIC_STATIC_ASSERT(sizeof(qzMusicNoteTable) == 25 * sizeof(void*), "9063 reaches slot 24");
QZ_ENGINE_MUSIC_STATIC_ASSERT(sizeof(qzMusicRestTable) == 12 * sizeof(void*), "9070 reaches slot 11");
QZ_ENGINE_MUSIC_STATIC_ASSERT(sizeof(qzMusicChordTable) == 19 * sizeof(void*), "9071 reaches slot 18");
QZ_ENGINE_MUSIC_STATIC_ASSERT(sizeof(qzResultView2DTable) == 9 * sizeof(void*), "2D view reaches slot 8");
#undef QZ_ENGINE_MUSIC_STATIC_ASSERT

#endif
