// Label text of the ground truth: clusters (characters as a writer forms
// them), the assignment of label characters to units, and label
// normalisation. All text work goes through the context's text services.
#pragma once

#include "gt_context.h"
#include "gt_ink.h"

#include <cstddef>
#include <cstdint>

// Private marker characters of labels.
inline constexpr int32_t gtOpenSurrounding = 0xF0000;
inline constexpr int32_t gtCloseSurrounding = 0xF0001;
inline constexpr int32_t gtParagraphLabel = 0xF0004;

// Property bits of the context's propertyBits lookup that clusters rely on.
enum GtPropertyBits : int32_t {
    gtBitCarriageReturn = 0x1,
    gtBitLineFeed = 0x2,
    gtBitControl = 0x4,
    gtBitExtend = 0x8,
    gtBitHangulL = 0x10,
    gtBitHangulV = 0x20,
    gtBitHangulT = 0x40,
    gtBitHangulLV = 0x80,
    gtBitHangulLVT = 0x100,
};

// classLookup answer of a virama, and the scriptLookup answers of the
// scripts whose virama joins two letters into one cluster.
inline constexpr int32_t gtClassVirama = 9;
inline constexpr int32_t gtScriptDevanagari = 22;
inline constexpr int32_t gtScriptBengali = 27;
inline constexpr int32_t gtScriptTelugu = 53;

struct GtClusterIterator {
    GtObject* text;
    const GtTextClassOperations* operations;
    GtTextPosition clusterStart;
    uint32_t clusterLength; // code points in the last cluster
    GtTextPosition position;
    GtTextPosition lookaheadPosition;
    int32_t lookahead;
    int32_t lookaheadBits; // -1 when no code point is held
    uint64_t textLength;   // byte length of the text when the iterator was made
};

struct GtTextIterator {
    GtObject* text;
    const GtTextClassOperations* operations;
    GtTextPosition position;
    uint64_t textLength;
};

// The text class of the context, or null.
const GtTextClassOperations* gtTextClass(GtContext* context);
GtObject* gtTextCreate(GtContext* context);

bool gtClusterIterInit(GtContext* context, GtClusterIterator* iterator, GtObject* text);
// Advances over one cluster and returns its number of code points (0 at the
// end); its bytes run from clusterStart to position.
uint32_t gtClusterNext(GtContext* context, GtClusterIterator* iterator);
bool gtClusterIterHasNext(const GtClusterIterator* iterator);

bool gtTextIterInit(GtContext* context, GtTextIterator* iterator, GtObject* text);
bool gtTextIterHasNext(const GtTextIterator* iterator);
int32_t gtTextIterNext(GtContext* context, GtTextIterator* iterator);

// First unsigned byte difference, else the length difference.
int gtTextCompare(const char* a, size_t aLength, const char* b, size_t bLength);
// 0 when the bytes are exactly the open-surrounding mark.
int gtTextIsOpenSurrounding(const char* bytes, size_t length);
bool gtTextSetBytes(GtContext* context, GtObject* text, const char* bytes, size_t length, GtEncoding* encoding);
// Removes count bytes at offset from a byte text of *length bytes.
void gtTextErase(char* bytes, int32_t* length, int32_t offset, int32_t count);

// The normalised label text (released by the caller) or null with the reason
// in message. Tally A counts digits and known characters without an index in
// the second table, tally B characters without an index in the first table;
// inner paragraphs are paragraph signs that were not last. Outputs may be null.
GtObject* gtNormalizeLabel(GtContext* context, const char* encodingName, const char* text, bool keepJoiners,
                           bool removeHarakat, bool keepOpenSurrounding, bool paragraphAsSpace,
                           int64_t* outCharacterCount, int32_t* outTallyA, int32_t* outTallyB,
                           int32_t* outInnerParagraphs, char* message, size_t messageSize);
GtObject* gtNormalizeLabelBytes(GtContext* context, const char* encodingName, const char* bytes, size_t length,
                                bool keepJoiners, bool removeHarakat, bool keepOpenSurrounding,
                                bool paragraphAsSpace, int64_t* outCharacterCount, int32_t* outTallyA,
                                int32_t* outTallyB, int32_t* outInnerParagraphs, char* message,
                                size_t messageSize);

// Label assignment of a container item: the label bytes, in the named
// encoding, are split into clusters that go to the units in order. May create
// the one unit of a single-character label over strokes [0, strokeCount).
bool gtContainerAssignLabel(GtContext* context, const char* label, size_t labelLength, uint32_t strokeCount,
                            GtUnit** units, uint64_t* unitCount, const char* encodingName = "UTF-8");

// Label assignment of a UNIPEN sample; label is zero-terminated.
bool gtAlignLabelToUnits(GtContext* context, const GtFloatInk* ink, const char* label, const char* encodingName,
                         uint32_t* unitCount, GtUnit** units, char* message, size_t messageSize);
