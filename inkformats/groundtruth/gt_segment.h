// UNIPEN ground truth: unit kinds with their level names, delineations (which
// strokes and points a unit covers), segment and diacritic lines, and the
// label field of a segment line.
#pragma once

#include "gt_context.h"
#include "gt_ink.h"

#include <cstddef>
#include <cstdint>

// The level name of a kind; "unknown" outside 1 to 33.
const char* gtUnitKindName(int32_t kind);
// The kind of a level name (also "Character" and "Word"); 0 for any other
// name, "space" included: the line parsers test for "space" themselves.
int32_t gtUnitKindFromName(const char* name);

// Appends the elements of a delineation (S, S-E, S-E:P, S:B-E or S:B-E:P,
// separated by ",") to the unit's four range arrays. Every number must be
// decimal digits; false when the text is not wholly read or memory fails.
bool gtParseDelineation(GtContext* context, const char* text, GtUnit* unit);

// One more zeroed unit at the end of *units, which holds count of them (the
// count is not changed); see unitCapacity below. The first allocation of
// the array is zeroed when zeroedFirst is set. Null when memory fails.
GtUnit* gtAppendUnit(GtContext* context, GtUnit** units, uint32_t count, uint32_t* capacity, bool zeroedFirst);

// The line parsers append units to *units, which holds *unitCount of them.
// Without unitCapacity each unit grows the array by one; with it the array
// holds *unitCapacity units and grows by half its length at a time, which a
// reader of many lines needs (*unitCapacity 0 with a null array).

// One segment line of the full syntax; text is what follows ".SEGMENT" and
// one blank. Levels "?", "WORD" and "CHARACTER" give the sample's text into
// sampleText (when given and still empty, cut to sampleTextSize with a
// terminator); other known levels append a unit with inclusive end strokes
// when units is given. False when the line is malformed or memory fails.
bool gtParseSegmentLine(GtContext* context, const GtFloatInk* ink, const char* text, char* sampleText,
                        size_t sampleTextSize, uint32_t* unitCount, GtUnit** units,
                        uint32_t* unitCapacity = nullptr);

// One unit line of the simple syntax (end strokes exclusive). line is the
// whole line, text what follows its keyword. A line without delineation
// opens an implicit unit at the ink's stroke count and closes the one that
// *lastImplicitUnit names (gtNoStroke: none). False only when memory fails,
// with "Out of memory\n" in message.
bool gtParseUnitLine(GtContext* context, const GtFloatInk* ink, const char* line, const char* text,
                     uint32_t* unitCount, GtUnit** units, uint32_t* lastImplicitUnit, char* message,
                     size_t messageSize, uint32_t* unitCapacity = nullptr);

// The unit label of a segment line's label field into a new zero-terminated
// block (released through the context's memory); false when there is none.
bool gtParseSegmentLabel(GtContext* context, const char* field, char** label);

// The member "Label" of a structured value as a member reference object
// (released with releaseObject), or null when there is none.
GtObject* gtUnitGetLabelMember(GtContext* context, GtValue* value);
