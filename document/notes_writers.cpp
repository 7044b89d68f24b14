/*
 * Turns page, stroke and point events into two kinds of notes file. The text writer collects all
 * pages in memory and writes them at close, because the page size at the top is known only then.
 * The binary writer fills one open stroke and one open page at a time, passes each on to its
 * parent when it ends, and serialises the document at close. Events return nothing, so a failure
 * in them is kept in the output stream's state and reported by close.
 */
#include "document/notes_writers.h"

#include "document/file_streams.h"
#include "document/coordinate_checks.h"
#include "document/number_text.h"

#include <algorithm>

namespace quillane {

namespace {

// Style of every stroke: opaque red 0, green 0, blue 176; both pen widths 3
// tenths of a millimetre.
constexpr const wchar_t* strokeStyle = L"4278190256 3 3 0\n";
// The layout record and the drawing block of a page that has neither.
constexpr const wchar_t* pageEnd = L"2 1\n0\n70\n0\n0\n";

// A4 in the document's tenths of a millimetre.
constexpr std::int32_t a4Width = 2100;
constexpr std::int32_t a4Height = 2970;

// The ink library works in millimetres, the document in tenths of them.
constexpr double millimetresPerUnit = 0.1;

} // namespace

bool NotesWriter::open(const std::wstring& path)
{
    pages_.clear();
    maxRight_ = 0;
    maxBottom_ = 0;
    openUtf8Output(out_, path);
    return outputReady(out_);
}

void NotesWriter::startPage()
{
    pages_.emplace_back();
}

void NotesWriter::setPageBox(float x, float y, float width, float height)
{
    // Only the far edges count: x = 100 with width 1500 gives 1600.
    const float right = x + width;
    const float bottom = y + height;
    maxRight_ = std::max(maxRight_, static_cast<std::int32_t>(saturatingTruncate(right)));
    maxBottom_ = std::max(maxBottom_, static_cast<std::int32_t>(saturatingTruncate(bottom)));
}

void NotesWriter::startStroke()
{
    // Events always start a page first; a stray stroke still finds one.
    if (pages_.empty())
        pages_.emplace_back();
    pages_.back().emplace_back();
}

void NotesWriter::addPoint(float x, float y)
{
    // A point without a stroke opens one, and a page too if there is none.
    if (pages_.empty() || pages_.back().empty())
        startStroke();
    pages_.back().back().addPoint({x, y});
}

bool NotesWriter::close()
{
    // Readers of the format keep 16 bits of each coordinate.
    for (const StrokeList& page : pages_) {
        for (const Stroke& stroke : page) {
            for (const Point& p : stroke) {
                if (int16Coordinate(*this, out_, p.x))
                    int16Coordinate(*this, out_, p.y);
            }
        }
    }
    if (!out_.fail()) {
        // Each side falls back to A4 by itself when its maximum is below 1, as it is when no page
        // box was set.
        out_ << (maxRight_ < 1 ? a4Width : maxRight_) << L' ' << (maxBottom_ < 1 ? a4Height : maxBottom_) << L'\n';
        out_ << L"3\n" << pages_.size() << L'\n';
        for (const StrokeList& page : pages_) {
            out_ << page.size() << L'\n';
            for (const Stroke& stroke : page) {
                out_ << strokeStyle << stroke.size() << L'\n';
                // These optionals are empty for values outside 16 bits, so the check of all points
                // has to come before this.
                for (const Point& p : stroke)
                    out_ << *truncateToInt16(p.x) << L' ' << *truncateToInt16(p.y) << L'\n';
            }
            out_ << pageEnd;
        }
    }
    pages_.clear();
    return outputSaved(out_);
}

Notes3Writer::~Notes3Writer()
{
    release();
}

void Notes3Writer::release()
{
    qzInkStrokeDestroy(stroke_);
    qzInkPageDestroy(page_);
    qzInkDocumentDestroy(document_);
    // Cleared because release runs again, at the next open or in the destructor, and must not
    // destroy the same objects twice.
    stroke_ = nullptr;
    page_ = nullptr;
    document_ = nullptr;
}

bool Notes3Writer::open(const std::wstring& path)
{
    release();
    openBinaryOutput(out_, path);
    document_ = qzCreateInkDocument();
    return !out_.fail() && document_;
}

void Notes3Writer::startPage()
{
    if (page_)
        endPage();
    // 2100 by 2970 units times 0.1 gives 210 by 297 mm.
    page_ = qzCreateInkPage(a4Width * millimetresPerUnit, a4Height * millimetresPerUnit);
    if (!page_)
        out_.setstate(std::ios::failbit);
}

void Notes3Writer::startStroke()
{
    if (stroke_)
        endStroke();
    stroke_ = qzCreateInkStroke();
    if (!stroke_) {
        out_.setstate(std::ios::failbit);
        return;
    }
    // The raw points stay the document's values, which peers read as they
    // are; the scale gives them their size in millimetres.
    qzInkStrokeSetScale(stroke_, millimetresPerUnit, millimetresPerUnit);
}

void Notes3Writer::addPoint(float x, float y)
{
    if (!stroke_)
        startStroke();
    // Still null when the library could not create a stroke; the stream has failed by then.
    if (!stroke_)
        return;
    const auto storedX = int16Coordinate(*this, out_, x);
    // y is tried only when x fitted, and the point is added only when both did.
    const auto storedY = storedX ? int16Coordinate(*this, out_, y) : std::nullopt;
    if (storedY)
        qzInkStrokeAddPoint(stroke_, *storedX, *storedY, 0, 1);
}

void Notes3Writer::endStroke()
{
    if (!stroke_)
        return;
    // With no page open, startPage skips endPage, so this call cannot come back into endStroke
    // while the stroke is still held.
    if (!page_)
        startPage();
    if (page_)
        qzInkAddStroke(qzInkPageGetInk(page_), stroke_);
    qzInkStrokeDestroy(stroke_);
    stroke_ = nullptr;
}

void Notes3Writer::endPage()
{
    // Must come first: a stroke without a page opens one here, which the test below then sees and
    // adds to the document.
    endStroke();
    if (!page_ || !document_)
        return;
    qzInkDocumentAddPage(document_, page_);
    qzInkPageDestroy(page_);
    page_ = nullptr;
}

bool Notes3Writer::close()
{
    // A stroke alone is enough, since endPage gives it a page.
    if (page_ || stroke_)
        endPage();
    QzWriter* inkBytes = qzCreateWriter();
    QzNotesDocument* notes = qzCreateNotesDocument();
    QzWriter* fileBytes = qzCreateWriter();
    if (!document_ || !inkBytes || !notes || !fileBytes)
        out_.setstate(std::ios::failbit);
    if (!out_.fail()) {
        // Two layers: the ink document is serialised into inkBytes, which becomes a chunk of the
        // container, and the container is serialised into fileBytes for the file.
        qzInkDocumentWrite(document_, inkBytes, -1);
        qzNotesDocumentSetChunk(notes, "QZ_INK_DOCUMENT", 0, qzWriterGetBufferData(inkBytes),
                                qzWriterGetBufferLength(inkBytes));
        qzNotesDocumentWrite(notes, fileBytes);
        out_.write(reinterpret_cast<const char*>(qzWriterGetBufferData(fileBytes)),
                   qzWriterGetBufferLength(fileBytes));
    }
    // The result is taken before the cleanup, which runs on success and failure alike; the buffers
    // have to live until the write above is done.
    const bool written = outputSaved(out_);
    qzWriterDestroy(fileBytes);
    qzNotesDocumentDestroy(notes);
    qzWriterDestroy(inkBytes);
    release();
    return written;
}

} // namespace quillane
