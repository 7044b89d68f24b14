/*
 * Replays a document loaded by the ink library as events on a DocumentReceiver: for each page a
 * start with its address, then the points of its strokes between stroke start and end. The
 * document is owned for the length of the import call, and pages and strokes are walked in index
 * order. Events go out during the walk, so a page that cannot be fetched ends it with false after
 * earlier pages were already delivered.
 */
#include "document/ink_import.h"

#include "inklib/qz.h"

#include <cstdint>
#include <memory>

namespace quillane {

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed load destroys nothing.
struct DestroyInkDocument {
    void operator()(QzInkDocument* document) const { qzInkDocumentDestroy(document); }
};

// The stride counts bytes, not elements, so x and y values may lie interleaved: with a stride of
// 4, index 3 is read 12 bytes after the first value.
std::int16_t pointField(const std::int16_t* first, int byteStride, int index)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(first);
    return *reinterpret_cast<const std::int16_t*>(bytes + static_cast<std::ptrdiff_t>(byteStride) * index);
}

void importStroke(DocumentReceiver& receiver, const QzInkStroke* stroke)
{
    // Sent even when no point follows, so that every start is matched by the end below.
    receiver.startStroke();
    const int count = qzInkStrokeGetPointCount(stroke);
    const std::int16_t* xs = qzInkStrokeGetFirstX(stroke);
    const std::int16_t* ys = qzInkStrokeGetFirstY(stroke);
    if (count > 0 && xs && ys) {
        const int xStride = qzInkStrokeGetXByteStride(stroke);
        const int yStride = qzInkStrokeGetYByteStride(stroke);
        const double sx = qzInkStrokeGetScaleX(stroke);
        const double sy = qzInkStrokeGetScaleY(stroke);
        // sxy carries Y into x and syx carries X into y. With sx 0.1, X 250, sxy 0 and tx 5, x
        // becomes (25 + 5) * 10 = 300.
        const double sxy = qzInkStrokeGetScaleXY(stroke);
        const double syx = qzInkStrokeGetScaleYX(stroke);
        const double tx = qzInkStrokeGetTranslationX(stroke);
        const double ty = qzInkStrokeGetTranslationY(stroke);
        for (int i = 0; i < count; ++i) {
            const double X = pointField(xs, xStride, i);
            const double Y = pointField(ys, yStride, i);
            // The library's transform gives millimetres; documents count in
            // tenths of a millimetre.
            receiver.addPoint(static_cast<float>((sx * X + sxy * Y + tx) * 10.0),
                              static_cast<float>((syx * X + sy * Y + ty) * 10.0));
        }
    }
    receiver.endStroke();
}

} // namespace

bool importInkDocument(DocumentReceiver& receiver, const std::wstring& path)
{
    // A zero character would cut the path short and name another file.
    if (path.find(L'\0') != std::wstring::npos)
        return false;
    const std::unique_ptr<QzInkDocument, DestroyInkDocument> document(qzLoadInkDocument(path.c_str(), 0, 0, 0));
    if (!document)
        return false;
    const int pageCount = qzInkDocumentGetPageCount(document.get());
    if (pageCount <= 0)
        return false;
    for (int p = 0; p < pageCount; ++p) {
        QzInkPage* page = qzInkDocumentGetPage(document.get(), p);
        if (!page)
            return false;
        // Zeroed first, so the address is defined even if the call writes nothing.
        std::uint16_t address[4] = {};
        qzInkPageGetAddress(page, address);
        receiver.startPage(PageAddress{address[0], address[1], address[2], address[3]});
        QzInk* ink = qzInkPageGetInk(page);
        const int strokeCount = qzInkGetStrokeCount(ink);
        for (int s = 0; s < strokeCount; ++s) {
            if (const QzInkStroke* stroke = qzInkGetStroke(ink, s))
                importStroke(receiver, stroke);
        }
    }
    return true;
}

} // namespace quillane
