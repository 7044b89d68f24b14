/*
 * Replays packed points into a fresh builder, stroke by stroke and round by round, then swaps the
 * finished page into the caller's document.
 */
#include "document/packed_strokes.h"

#include "document/document_builder.h"

namespace quillane {

void buildDocumentFromPoints(Document& document, const PackedStrokes& strokes)
{
    buildRepeatedDocument(document, strokes, 1);
}

void buildRepeatedDocument(Document& document, const PackedStrokes& strokes, unsigned repeat)
{
    DocumentBuilder builder;
    builder.startPage();
    for (unsigned round = 0; round < (repeat == 0 ? 1u : repeat); ++round) {
        std::uint32_t begin = 0;
        for (unsigned i = 0; i < strokes.strokeCount; ++i) {
            builder.endStroke();
            const std::uint32_t end = strokes.ends[i];
            // Ends that do not ascend give that stroke no points.
            for (std::uint32_t k = begin; k < end; ++k)
                builder.addPoint(strokes.points[k].x, strokes.points[k].y);
            // Never moves back: with ends 5, 3, 8 the second stroke is empty and the third takes
            // points 5 to 7.
            if (end > begin)
                begin = end;
        }
    }
    builder.endStroke();
    // The document is touched only here, so an exception during building leaves its old content.
    document.swap(builder.finish());
}

} // namespace quillane
