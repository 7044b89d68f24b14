// Ink storages and ground-truth units of the ground-truth library. Points of
// all strokes share one array; a stroke ends where its cumulative end index
// says, so appending is amortised constant time and a stroke is reached
// directly. Capacities grow in steps of 64 points and 8 strokes.
#pragma once

#include "gt_context.h"

#include <cstddef>
#include <cstdint>

struct GtShortPoint {
    int16_t x;
    int16_t y;
};

struct GtIntPoint {
    int32_t x;
    int32_t y;
};

struct GtFloatPoint {
    float x;
    float y;
};

struct GtShortInk {
    GtShortPoint* points;
    int32_t pointCapacity;
    int32_t pointCount;
    int32_t* strokeEnds;
    int32_t strokeCapacity;
    int32_t strokeCount;
};

// The 8-byte inks share one layout; the number of points is the end of the
// last stroke.
struct GtIntInk {
    GtIntPoint* points;
    uint32_t pointCapacity;
    uint32_t* strokeEnds;
    uint32_t strokeCapacity;
    uint32_t strokeCount;
};

struct GtFloatInk {
    GtFloatPoint* points;
    uint32_t pointCapacity;
    uint32_t* strokeEnds;
    uint32_t strokeCapacity;
    uint32_t strokeCount;
};

void gtInkInit(GtShortInk* ink);
void gtInkInit(GtIntInk* ink);
void gtInkInit(GtFloatInk* ink);

// 16-bit ink. Stroke indices outside the ink fail (or give null).
void gtShortInkFree(GtContext* context, GtShortInk* ink);
void gtShortInkClear(GtShortInk* ink);
bool gtShortInkReserveStrokes(GtContext* context, GtShortInk* ink, int32_t n);
bool gtShortInkReservePoints(GtContext* context, GtShortInk* ink, int32_t n);
bool gtShortInkReserve(GtContext* context, GtShortInk* ink, int32_t points, int32_t strokes);
bool gtShortInkStartStroke(GtContext* context, GtShortInk* ink);
bool gtShortInkAddPoint(GtContext* context, GtShortInk* ink, int32_t x, int32_t y);
// n points; point k takes its 16-bit x at byte offset k * xStride of xs, y likewise.
bool gtShortInkAddStroke(GtContext* context, GtShortInk* ink, const void* xs, ptrdiff_t xStride,
                         const void* ys, ptrdiff_t yStride, int32_t n);
bool gtShortInkCopy(GtContext* context, const GtShortInk* source, GtShortInk* target);
// box = minimum x, minimum y, maximum x, maximum y; all zero for an empty range.
void gtShortInkBounds(const GtShortPoint* first, const GtShortPoint* end, int16_t box[4]);
GtShortPoint* gtShortInkStrokeBegin(const GtShortInk* ink, int32_t i);
GtShortPoint* gtShortInkStrokeEnd(const GtShortInk* ink, int32_t i);

// 32-bit integer and float inks.
uint32_t gtInkPointCount(const GtIntInk* ink);
uint32_t gtInkPointCount(const GtFloatInk* ink);
bool gtInkCopy(GtContext* context, GtIntInk* target, const GtIntInk* source);
bool gtInkCopy(GtContext* context, GtFloatInk* target, const GtFloatInk* source);
void gtInkFree(GtContext* context, GtIntInk* ink);
void gtInkFree(GtContext* context, GtFloatInk* ink);
void gtInkClear(GtIntInk* ink);
void gtInkClear(GtFloatInk* ink);
bool gtInkReserve(GtContext* context, GtIntInk* ink, uint32_t points, uint32_t strokes);
bool gtInkReserve(GtContext* context, GtFloatInk* ink, uint32_t points, uint32_t strokes);
bool gtInkStartStroke(GtContext* context, GtIntInk* ink);
bool gtInkStartStroke(GtContext* context, GtFloatInk* ink);
bool gtFloatInkAddPoint(GtContext* context, GtFloatInk* ink, double x, double y);
bool gtFloatInkAddShortPoint(GtContext* context, GtFloatInk* ink, int16_t x, int16_t y);
bool gtFloatInkAddIntPoint(GtContext* context, GtFloatInk* ink, int32_t x, int32_t y);
bool gtInkAddPoints(GtContext* context, GtIntInk* ink, const GtIntPoint* points, uint32_t n);
bool gtInkAddPoints(GtContext* context, GtFloatInk* ink, const GtFloatPoint* points, uint32_t n);
bool gtFloatInkAddShortStroke(GtContext* context, GtFloatInk* ink, const void* xs, ptrdiff_t xStride,
                              const void* ys, ptrdiff_t yStride, uint32_t n);
bool gtFloatInkAddIntStroke(GtContext* context, GtFloatInk* ink, const void* xs, ptrdiff_t xStride,
                            const void* ys, ptrdiff_t yStride, uint32_t n);
bool gtIntInkAddStroke(GtContext* context, GtIntInk* ink, const void* xs, ptrdiff_t xStride,
                       const void* ys, ptrdiff_t yStride, uint32_t n);
// Copies at most *count points of stroke i into the strided 32-bit arrays
// (either may be null) and sets *count to the stroke's point count.
bool gtIntInkGetStroke(const GtIntInk* ink, uint32_t i, void* xs, ptrdiff_t xStride, void* ys,
                       ptrdiff_t yStride, uint32_t* count);
bool gtInkSplitStroke(GtContext* context, GtIntInk* ink, uint32_t i, uint32_t k);
bool gtInkSplitStroke(GtContext* context, GtFloatInk* ink, uint32_t i, uint32_t k);
bool gtInkRemoveStroke(GtIntInk* ink, uint32_t i);
bool gtInkRemoveStroke(GtFloatInk* ink, uint32_t i);
bool gtInkInsertStroke(GtContext* context, GtIntInk* ink, uint32_t i, const GtIntPoint* points, uint32_t n);
bool gtInkInsertStroke(GtContext* context, GtFloatInk* ink, uint32_t i, const GtFloatPoint* points,
                       uint32_t n);
// Moves stroke from so that it stands before the stroke that was at index to
// (to may be the stroke count: to the end).
bool gtInkMoveStroke(GtContext* context, GtIntInk* ink, uint32_t from, uint32_t to);
bool gtInkMoveStroke(GtContext* context, GtFloatInk* ink, uint32_t from, uint32_t to);
void gtInkDropLastStroke(GtIntInk* ink);
void gtInkDropLastStroke(GtFloatInk* ink);
GtIntPoint* gtInkStrokeBegin(const GtIntInk* ink, uint32_t i);
GtIntPoint* gtInkStrokeEnd(const GtIntInk* ink, uint32_t i);
GtFloatPoint* gtInkStrokeBegin(const GtFloatInk* ink, uint32_t i);
GtFloatPoint* gtInkStrokeEnd(const GtFloatInk* ink, uint32_t i);
bool gtInkCopyStrokes(GtContext* context, const GtIntInk* source, GtIntInk* target);
bool gtInkCopyStrokes(GtContext* context, const GtFloatInk* source, GtFloatInk* target);
bool gtFloatInkFromShortInk(GtContext* context, const GtShortInk* source, GtFloatInk* target);
bool gtFloatInkSetFromShortInk(GtContext* context, GtFloatInk* target, const GtShortInk* source);
// Coordinates rounded half away from zero, then cut to 16 bits.
bool gtShortInkFromFloatInk(GtContext* context, const GtFloatInk* source, GtShortInk* target);
// v + 0.5 when positive, v - 0.5 otherwise, truncated; saturated to 32 bits
// (NaN gives 0).
int32_t gtRoundHalfAway(float v);

// Ground-truth units.
inline constexpr int32_t gtNoPointIndex = 2147483647;
inline constexpr uint32_t gtNoStroke = 2147483647;

enum GtUnitKind : int32_t {
    gtUnitUnknown = 0,
    gtUnitSpace = 1,
    gtUnitDiacritic = 2,
    gtUnitCharacter = 3,
    gtUnitWord = 4,
    gtUnitSentence = 5,
    gtUnitLineSegment = 6,
    gtUnitParagraph = 7,
    gtUnitTextBlock = 8,
    gtUnitTextErased = 9,
    gtUnitTextDrawing = 10,
    gtUnitBullet = 11,
    gtUnitSentenceBody = 12,
    gtUnitParenthesis = 13,
    gtUnitLeftParenthesis = 14,
    gtUnitRightParenthesis = 15,
    gtUnitFrame = 16,
    gtUnitDrawing = 17,
    gtUnitEllipticArc = 18,
    gtUnitStraightArrow = 19,
    gtUnitCurvedArrow = 20,
    gtUnitFractionalDate = 21,
    gtUnitErasure = 22,
    gtUnitSurround = 23,
    gtUnitUnderline = 24,
    gtUnitStrikeOut = 25,
    gtUnitCrossOut = 26,
    gtUnitHorizontalSeparator = 27,
    gtUnitOther = 28,
    gtUnitPatientId = 29,
    gtUnitPatientName = 30,
    gtUnitSymptoms = 31,
    gtUnitPrescription = 32,
    gtUnitEquation = 33,
};

struct GtUnit {
    uint32_t rangeCount;
    uint32_t* beginStrokes;
    uint32_t* endStrokes;
    int32_t* beginPoints; // gtNoPointIndex where none was given; may be null
    int32_t* endPoints;
    char* label;          // UTF-8, zero-terminated, or null
    int32_t kind;         // a GtUnitKind
};

GtUnit* gtUnitInit(GtUnit* unit);
// Gives a unit without ranges the one range [begin, end) and the kind; false
// when memory fails (the unit keeps what was allocated).
bool gtUnitSetRange(GtContext* context, GtUnit* unit, uint32_t begin, uint32_t end, int32_t kind);
void gtUnitsCopy(GtUnit* target, const GtUnit* source, uint64_t n);
void gtFreeUnits(GtContext* context, GtUnit* units, uint64_t n);
