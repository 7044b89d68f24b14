// The run-time context the project ships: memory from the standard run-time
// library, Unicode text, normalisation, encodings and character properties
// from ICU, and a parser of quoted strings and objects for structured labels.
//
// Character properties as the label code reads them:
// - propertyBits: the grapheme cluster break class: carriage return 0x1, line
//   feed 0x2, other controls 0x4, extending characters (marks, spacing marks
//   and the zero width joiner) 0x8, Hangul L 0x10, V 0x20, T 0x40, LV 0x80,
//   LVT 0x100; 0 for everything else.
// - classLookup: the canonical combining class (9 is a virama).
// - scriptLookup: 22 Devanagari, 27 Bengali, 53 Telugu (the scripts whose
//   virama joins two letters into one cluster); 0 for every other script.
// - indexLookupA: -1 for unassigned, private-use, surrogate and control code
//   points, else the code point.
// - indexLookupB: the code point for letters, else -1.
// The character count of a text is its number of clusters.
#pragma once

#include "gt_context.h"

// A new context, or null when it cannot be made. Encodings looked up through
// it stay valid until it is destroyed.
GtContext* gtIcuContextCreate();
void gtIcuContextDestroy(GtContext* context);
// The last code passed to reportError, 0 when none.
int32_t gtIcuContextLastError(const GtContext* context);
