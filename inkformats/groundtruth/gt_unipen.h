// Reading and writing UNIPEN text files with their ground truth: pen-down
// coordinates become a float ink, segment lines become units, the sample's
// text comes back in a caller's buffer and its characters go to the units.
//
// Every caller buffer comes with its size and is written like snprintf: cut
// to fit and always terminated. The message buffer holds the last message.
// Units are produced only when both unitCount and units are given (the file
// readers also need an ink); release them with gtFreeUnits.
#pragma once

#include "gt_context.h"
#include "gt_ink.h"

#include <cstddef>
#include <cstdint>

// Full syntax: segment lines of levels "?", "WORD" and "CHARACTER" give the
// sample's text, other levels units with inclusive end strokes.
bool gtReadUnipenFile(GtContext* context, GtFloatInk* ink, const char* path, char* encoding, size_t encodingSize,
                      char* text, size_t textSize, uint32_t* unitCount, GtUnit** units, char* message,
                      size_t messageSize);
// Simple syntax: the first segment line gives the sample's text, later ones
// units with exclusive end strokes; a unit line without delineation covers
// the strokes read up to the next such line.
bool gtReadUnipenFileSimple(GtContext* context, GtFloatInk* ink, const char* path, char* encoding,
                            size_t encodingSize, char* text, size_t textSize, uint32_t* unitCount, GtUnit** units,
                            char* message, size_t messageSize);
// UNIPEN text in memory: every segment line starts a unit over the strokes
// that follow it; no labels and no sample text are read.
bool gtReadUnipenText(GtContext* context, GtFloatInk* ink, const char* input, char* encoding, size_t encodingSize,
                      char* text, size_t textSize, uint32_t* unitCount, GtUnit** units, char* message,
                      size_t messageSize);

// The file is replaced only when it was written whole; texts that hold a
// line break cannot be written and give false.
bool gtWriteUnipenShort(GtContext* context, const GtShortInk* ink, const char* path, const char* encoding,
                        const char* text, uint32_t unitCount, const GtUnit* units);
bool gtWriteUnipenFloat(GtContext* context, const GtFloatInk* ink, const char* path, const char* encoding,
                        const char* text, uint32_t unitCount, const GtUnit* units);
