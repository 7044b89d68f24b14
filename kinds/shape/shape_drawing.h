// How a shape result looks on the page and in its tree's texts, apart from
// the tree control so that both are tested without a display: the texts of
// the tree's items, the ink ranges read back from them, and the drawing of
// candidates and their ink through the painter.
#pragma once

#include "document/float_geometry.h"
#include "kinds/shape/shape_document.h"

#include <string>
#include <vector>

namespace quillane {

class Painter;
class StrokeList;

// "Segment %d".
std::wstring segmentText(int position);
// The label, "    (rs: %4.3f, nrs: %4.3f)", after "* " when selected.
std::wstring candidateText(const ShapeCandidate& candidate, bool selected);
// One line, ending with a line feed.
std::wstring primitiveText(const ShapePrimitive& primitive);
// "Shape Ink range: 0:0 - 0:41, 1:3 - 1:17": whole points of every range.
std::wstring inkRangesText(const std::vector<ShapeInkRange>& ranges);
// The ranges of such a text, the fractions lost; empty without
// "Shape Ink range:". A part that is left out repeats the range before.
std::vector<ShapeInkRange> parseInkRangesText(const std::wstring& text);

// The point of the ellipse (minimum radius a across, maximum radius b along
// the orientation phi) at the polar angle theta from the centre.
Point ellipsePointAtAngle(Point centre, float a, float b, float phi, float theta);

// The pen of a shape drawing, 0xRRGGBB: the result highlighted by the page,
// the element selected in the tree.
int shapePenColour(bool highlighted, bool emphasis);

// Draws in the first ink group of the result's ink; ranges naming strokes
// outside it draw nothing.
class ShapeDrawing {
public:
    ShapeDrawing(Painter& painter, const std::vector<StrokeList>& ink) : painter_(painter), ink_(ink) {}

    // The part of each range's stroke, from the floor of its first point
    // to the ceiling of its last.
    void drawSegmentInk(const std::vector<ShapeInkRange>& ranges, bool highlighted, bool emphasis);
    // A reject, scratch-out or erased candidate as its segment's ink; any
    // other as its primitives.
    void drawCandidate(const ShapeSegment& segment, const ShapeCandidate& candidate, bool highlighted, bool emphasis);
    // Each segment's selected candidate, without emphasis.
    void drawSelectedCandidates(const std::vector<ShapeSegment>& segments, bool highlighted);

private:
    void drawPrimitive(const ShapePrimitive& primitive);
    void drawArcPrimitive(const ShapePrimitive& primitive);

    Painter& painter_;
    const std::vector<StrokeList>& ink_;
};

} // namespace quillane
