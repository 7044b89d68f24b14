/*
 * Assembles pages from incoming events. Points gather in one pending stroke, which is flushed into
 * the current page by a stroke start or end, a page start, a page box, a command or the finish.
 * Once segmentation starts, strokes go to the page and to a script buffer, while commands go to
 * the buffer alone. The buffer passes to the page when the next page starts or at the finish,
 * which has to come last.
 */
#include "document/document_builder.h"

#include "document/number_text.h"

namespace quillane {

Page& DocumentBuilder::currentPage()
{
    if (document_.pages.empty())
        document_.appendPage();
    return *document_.pages.back();
}

void DocumentBuilder::endPendingStroke()
{
    if (points_.empty())
        return;
    // The x and y values alternate in one argument text, so two points give four numbers separated
    // by blanks.
    if (segmenting_) {
        std::wstring arguments;
        for (const Point& p : points_) {
            if (!arguments.empty())
                arguments += L' ';
            arguments += formatNumber(p.x);
            arguments += L' ';
            arguments += formatNumber(p.y);
        }
        segmentation_.append(ScriptLine(L"AddStroke", std::move(arguments)));
    }
    // Points given in one run are sized once and move into the page as they
    // are; points given one by one are copied to their size.
    if (points_.size() == points_.capacity())
        currentPage().strokes.push_back(std::move(points_));
    else
        currentPage().strokes.push_back(points_);
    // A moved-from stroke has no guaranteed contents, so clearing makes it empty for the next
    // points.
    points_.clear();
}

void DocumentBuilder::handOverSegmentation(Page& page)
{
    page.scriptInk.script = segmentation_;
    page.scriptInk.rebuild();
    segmentation_.clear();
}

void DocumentBuilder::startPage(const PageAddress& address)
{
    // The qualified call ends the previous page and appends the new one, so back() is valid below.
    DocumentBuilder::startPage();
    document_.pages.back()->setAddress(address);
}

void DocumentBuilder::startPage()
{
    endPendingStroke();
    if (!document_.pages.empty()) {
        Page& last = *document_.pages.back();
        // The handover comes before the box is fitted, because the segmentation units count
        // towards the content box.
        if (!segmentation_.empty())
            handOverSegmentation(last);
        last.fitBoxToContent();
    }
    document_.appendPage();
}

void DocumentBuilder::setPageBox(float x, float y, float width, float height)
{
    endPendingStroke();
    currentPage().box = FloatBox(x, y, width, height);
}

void DocumentBuilder::startStroke()
{
    endPendingStroke();
}

void DocumentBuilder::addPoint(float x, float y)
{
    points_.push_back({x, y});
}

void DocumentBuilder::addPoints(const Point* points, std::size_t count)
{
    // Reserving only for an empty stroke lets a single run fill its capacity: 500 points in new
    // storage are moved, but 200 points reusing that storage are copied.
    if (points_.empty() && points_.capacity() < count)
        points_.reserve(count);
    points_.insert(points_.end(), points, points + count);
}

void DocumentBuilder::endStroke()
{
    endPendingStroke();
}

void DocumentBuilder::addCommand(const std::wstring& line)
{
    // Flushing before the flag changes keeps a stroke begun before the segmentation out of its
    // script.
    endPendingStroke();
    if (line == L"StartSegmentation") {
        segmenting_ = true;
        return;
    }
    if (segmenting_)
        segmentation_.append(ScriptLine::fromText(line));
    else
        currentPage().script.append(ScriptLine::fromText(line));
}

Document& DocumentBuilder::finish()
{
    endPendingStroke();
    if (document_.pages.empty())
        document_.appendPage();
    else
        document_.pages.back()->fitBoxToContent();
    if (segmenting_)
        handOverSegmentation(*document_.pages.back());
    return document_;
}

} // namespace quillane
