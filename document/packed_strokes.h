// One-page documents built from strokes packed into one point buffer.
#pragma once

#include "document/document.h"
#include "document/float_geometry.h"

#include <cstdint>

namespace quillane {

// Stroke i holds points[ends[i - 1]] up to but not including points[ends[i]]
// (from points[0] for the first stroke); ends ascend.
struct PackedStrokes {
    const Point* points = nullptr;
    const std::uint32_t* ends = nullptr;
    unsigned strokeCount = 0;
};

// The document becomes one page holding the strokes; strokes without points
// add nothing.
void buildDocumentFromPoints(Document& document, const PackedStrokes& strokes);
// The same with the whole stroke sequence repeated on the page, at least once.
void buildRepeatedDocument(Document& document, const PackedStrokes& strokes, unsigned repeat);

} // namespace quillane
