/*
 * Keeps the strokes of all pages in memory and writes them as one list on closing. Each page start
 * adds the height of the page box before it to a running offset, which is added to the y of the
 * points that follow. Opening clears the strokes, box and offset, so nothing carries over between
 * files.
 */
#include "document/stroke_list_writer.h"

#include "document/coordinate_checks.h"
#include "document/file_streams.h"
#include "document/number_text.h"

#include <string>

namespace quillane {

bool InkWriter::open(const std::wstring& path)
{
    strokes_.clear();
    pageBox_.reset();
    yOffset_ = 0.0f;
    openUtf8Output(out_, path);
    return outputReady(out_);
}

void InkWriter::startPage()
{
    // Boxes of height 100 and 50 on the first two pages shift the third page's points by 150; a
    // box with a negative side adds nothing.
    if (pageBox_.width >= 0.0f && pageBox_.height >= 0.0f)
        yOffset_ += pageBox_.height;
    pageBox_.reset();
}

void InkWriter::setPageBox(float x, float y, float width, float height)
{
    pageBox_ = FloatBox(x, y, width, height);
}

void InkWriter::startStroke()
{
    strokes_.emplace_back();
}

void InkWriter::addPoint(float x, float y)
{
    // Events always start a stroke first; a stray point still finds one.
    if (strokes_.empty())
        strokes_.emplace_back();
    strokes_.back().addPoint({x, y + yOffset_});
}

bool InkWriter::close()
{
    // Stacked pages can move a point beyond the float range.
    for (const Stroke& stroke : strokes_) {
        for (const Point& p : stroke) {
            if (finiteCoordinate(*this, out_, p.x))
                finiteCoordinate(*this, out_, p.y);
        }
    }
    out_.appendBytesWith([this](std::string& bytes) {
        appendStrokeListText(bytes, strokes_, FloatNotation::Fixed);
        bytes += '\n';
    });
    strokes_.clear();
    return outputSaved(out_);
}

} // namespace quillane
