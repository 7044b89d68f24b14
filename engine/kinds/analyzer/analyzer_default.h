// The engine's own analysis, deterministic, of the strokes in sending order:
//  - stroke types: with shape knowledge (a shape recognizer holding a shape
//    resource), a stroke that is closed, or straight and longer than twice
//    the median stroke height, is a shape; every other stroke is text;
//  - text lines (level 2 and up): the text strokes taken by the centres of
//    their boxes from the top; a stroke joins the line before it when their
//    heights overlap by half the smaller one, else starts a line; a line's
//    box is its geometry (baseline at 0.8 of its height, text height its
//    height), its strokes its ink ranges;
//  - labels (level 3 and up, with a text object): the text object's reading
//    of the line's strokes, left to right, as one row;
//  - shapes (level 3 and up): each shape stroke as the shape recognizer's
//    rules read it; at level 4 tidied as the beautifier does when one with
//    an alignment strength above 0 is attached;
//  - groups (level 3 and up): one paragraph of all text lines, when there
//    are any. No tables and no underlines.
#pragma once

#include "engine/kinds/analyzer/analyzer_analysis.h"

namespace qzengine {

class TextObject;
class ShapeRecognizer;
class ShapeBeautifier;

struct AnalyzerKnowledge {
    const TextObject* text = nullptr;
    ShapeRecognizer* shapes = nullptr; // null without a shape resource
    const ShapeBeautifier* beautifier = nullptr;
    int32_t level = QZ_ANALYZER_BEAUTIFICATION_LEVEL;
};

AnalysisValues defaultAnalysis(const DocumentInk& ink, const AnalyzerKnowledge& knowledge);

} // namespace qzengine
