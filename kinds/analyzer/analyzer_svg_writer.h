// The engine's layout analysis as an SVG 1.1 drawing: the written ink in a
// hidden group, each text line as a text sized to it, each recognized shape
// as lines, circles, ellipses and arcs with their arrow heads, and each
// table as its ruling lines, all scaled and centred into a fixed frame.
#pragma once

#include "engine/include/qz_engine.h"
#include "recognition/text_sink.h"

#include <cstdint>

namespace quillane {

// The drawing's fixed settings; nothing changes them.
struct SvgSettings {
    float width = 744;          // the frame the drawing is fitted into
    float height = 1052;
    float margin = 0.05f;       // of the ink's larger side, on every side
    const char* strokeColour = "black";
    float strokeWidth = 2;
    float fontFactor = 1.5f;    // font size = the line's text height times this
    bool showInk = false;       // whether the group of the document's strokes shows
    const char* inkColour = "grey";
    float arrowScale = 2;       // arrow size to the length and width of its head
    float arrowFactor = 0.08f;  // mean length of the arrowed primitives to the arrow size
};
const SvgSettings& svgSettings();

struct SvgBounds {
    float minX, minY, maxX, maxY;
};

struct SvgPoint {
    float x, y;
};

// The point of an ellipse (centre, first radius a along its own y axis,
// second radius b along its own x axis, turned by phi) seen from its centre
// under the polar angle t.
SvgPoint ellipsePoint(float cx, float cy, float a, float b, float phi, float t);

// The document's head and the group that fits the bounds into the frame;
// false, with the text left unfinished, when a number of it is not finite.
bool writeSvgHead(TextSink& sink, const SvgBounds& bounds);
void writeSvgEnd(TextSink& sink);

// Writes the analyzer document: with no buffer it counts the bytes, with one
// it stores them, never at or beyond the capacity, and no terminating zero;
// callers measure first, then fill a buffer of the measured length. Answers
// that length, or -1 when the document cannot be written (no strokes, an
// engine call failed, a number that is not finite); the bytes stored then
// mean nothing. Throws nothing; the engine must live for the call.
std::int32_t analyzerDocumentToSVG(qzEngine engine, qzObject document, char* buffer, std::int32_t capacity);

} // namespace quillane
