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

// One segment line of the full syntax; text is what follows ".SEGMENT" and
// one blank. Levels "?", "WORD" and "CHARACTER" give the sample's text into
// sampleText (when given and still empty, cut to sampleTextSize with a
// terminator); other known levels append a unit with inclusive end strokes
// when units is given. False when the line is malformed or memory fails.
bool gtParseSegmentLine(GtContext* context, const GtFloatInk* ink, const char* text, char* sampleText,
                        size_t sampleTextSize, uint32_t* unitCount, GtUnit** units);

// One unit line of the simple syntax (end strokes exclusive). line is the
// whole line, text what follows its keyword. A line without delineation
// opens an implicit unit at the ink's stroke count and closes the one that
// *lastImplicitUnit names (gtNoStroke: none). False only when memory fails,
// with "Out of memory\n" in message.
bool gtParseUnitLine(GtContext* context, const GtFloatInk* ink, const char* line, const char* text,
                     uint32_t* unitCount, GtUnit** units, uint32_t* lastImplicitUnit, char* message,
                     size_t messageSize);

// The unit label of a segment line's label field into a new zero-terminated
// block (released through the context's memory); false when there is none.
bool gtParseSegmentLabel(GtContext* context, const char* field, char** label);

// The member "Label" of a structured value as a member reference object
// (released with releaseObject), or null when there is none.
GtObject* gtUnitGetLabelMember(GtContext* context, GtValue* value);
