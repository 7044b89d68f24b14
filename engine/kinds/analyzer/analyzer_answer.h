// The scripted answer of a resource file for the analyzer, parsed once when
// the resource is loaded; an analyzer that finds it (its own resources first,
// then its text object's, then its shape recognizer's) leaves exactly this
// analysis in the document.
//
//   "answer": {"kind": "analyzer",
//     "strokeTypes": [1, 1, 5],          per stroke in sending order, any number; strokes it does not list: 1
//     "textLines": [LINE, ...], "tables": [TABLE, ...], "shapes": [SEGMENT, ...], "groups": [GROUP, ...]}
//   LINE    = {"geometry": [x, y, width, height, orientation, baseline, textHeight],
//              "ranges": [RANGE, ...],
//              "label": "words" | TEXT | null,   null or absent: not recognized
//              "underlines": [{"chars": [first, last], "ranges": [RANGE, ...]}, ...]}
//   TABLE   = {"size": [rows, columns], "ranges": [RANGE, ...], "rulingLines": [[x1, y1, x2, y2], ...],
//              "cells": [CELL, ...]}
//   CELL    = {"position": [a, b, c, d], "box": [x, y, width, height, orientation],
//              "borders": [left, top, right, bottom]}            0 not traced, else traced
//   SEGMENT = a segment of a shape answer (shape_answer.h)
//   GROUP   = {"type": 0, "elements": [ELEMENT, ...]}
//   ELEMENT = {"textLine": i | LINE} | {"cell": [table, cell] | CELL} | {"shape": i | SEGMENT}
//           | {"group": i | GROUP}
//   RANGE   = [stroke, firstPoint, lastPoint]                 lastPoint -1: the stroke's last point
//
// A plain label "words" is one candidate whose blank-separated words each get
// a share of the line's ranges; TEXT is a text answer without "kind"
// (text_answer.h), its ranges in unit 0 numbering the document's strokes.
// An element by index is that object of the analysis itself; one written in
// place is an object the document does not hold, and a group written in
// place holds only elements written in place. Every member may be left out;
// numbers are passed through as written, strokes the document lacks
// included, but indexes must name an object of the answer, and groups may not
// hold each other in a circle nor nest by index more than 64 deep.
#pragma once

#include "engine/core/registry.h"
#include "engine/kinds/analyzer/analyzer_analysis.h"

#include <nlohmann/json_fwd.hpp>

namespace qzengine {

class AnalyzerAnswer : public Answer {
public:
    AnalysisValues analysis;
};

// Throws EngineError(INVALID_CONFIGURATION) for anything the form above refuses.
std::shared_ptr<const Answer> parseAnalyzerAnswer(const nlohmann::json& answer);

} // namespace qzengine
