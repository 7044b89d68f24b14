// Notes containers made through the ink library's API, holding a binary ink
// document whose strokes may carry any transform.
#pragma once

#include "inklib/qz.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillane::testing {

struct StrokeSetup {
    std::vector<std::pair<int, int>> points;
    double sx = 1, sy = 1, sxy = 0, syx = 0, tx = 0, ty = 0;
};

struct PageSetup {
    std::array<std::uint16_t, 4> address{};
    std::vector<StrokeSetup> strokes;
};

// A notes container holding a binary ink document, built through the ink
// library's API the way the "notes" writer builds one.
inline std::string notesContainer(const std::vector<PageSetup>& pages)
{
    QzInkDocument* document = qzCreateInkDocument();
    for (const PageSetup& p : pages) {
        QzInkPage* page = qzCreateInkPage(210, 297);
        qzInkPageSetAddress(page, p.address.data());
        for (const StrokeSetup& s : p.strokes) {
            QzInkStroke* stroke = qzCreateInkStroke();
            for (auto [x, y] : s.points)
                qzInkStrokeAddPoint(stroke, x, y, 0, 1);
            qzInkStrokeSetScale(stroke, s.sx, s.sy);
            qzInkStrokeSetScaleXY(stroke, s.sxy, s.syx);
            qzInkStrokeSetTranslation(stroke, s.tx, s.ty);
            qzInkAddStroke(qzInkPageGetInk(page), stroke);
            qzInkStrokeDestroy(stroke);
        }
        qzInkDocumentAddPage(document, page);
        qzInkPageDestroy(page);
    }
    QzWriter* inkBytes = qzCreateWriter();
    qzInkDocumentWrite(document, inkBytes, -1);
    QzNotesDocument* notes = qzCreateNotesDocument();
    qzNotesDocumentSetChunk(notes, "QZ_INK_DOCUMENT", 0, qzWriterGetBufferData(inkBytes),
                            qzWriterGetBufferLength(inkBytes));
    QzWriter* fileBytes = qzCreateWriter();
    qzNotesDocumentWrite(notes, fileBytes);
    std::string bytes(reinterpret_cast<const char*>(qzWriterGetBufferData(fileBytes)),
                      static_cast<std::size_t>(qzWriterGetBufferLength(fileBytes)));
    qzWriterDestroy(fileBytes);
    qzNotesDocumentDestroy(notes);
    qzWriterDestroy(inkBytes);
    qzInkDocumentDestroy(document);
    return bytes;
}

} // namespace quillane::testing
