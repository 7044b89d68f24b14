// The labels of text lines as text results. A line is read as one row of its
// own strokes by the text object; the reading's ranges then name items of
// that row, so they are renumbered to the document's strokes (unit 0, stroke =
// the document's stroke index), which is how the application counts the
// ink of an analyzer result.
#pragma once

#include "engine/kinds/analyzer/analyzer_analysis.h"
#include "engine/kinds/text/text_input.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qzengine {

// The document as one row of its strokes.
SharedLayout documentLayout(const DocumentInk& ink);
// The strokes, in this order, as one row of their own.
SharedLayout rowOfStrokes(const DocumentInk& ink, std::span<const size_t> strokes);

// A reading of rowOfStrokes(ink, strokes) with its ranges (and those of every
// level below, renumbered when asked for) in the document's numbering.
std::shared_ptr<const CandidateList> inDocumentNumbering(std::shared_ptr<const CandidateList> reading,
                                                         const DocumentInk& ink, std::span<const size_t> strokes);

// A plain text as one candidate: one word segment per blank-separated word,
// the line's ranges shared out among the words in order.
std::shared_ptr<const CandidateList> plainLabel(const std::string& text, std::span<const qzInkRangeF> ranges);

} // namespace qzengine
