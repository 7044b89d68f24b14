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
    currentPage().strokes.push_back(Stroke(points_.begin(), points_.end()));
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
    DocumentBuilder::startPage();
    document_.pages.back()->setAddress(address);
}

void DocumentBuilder::startPage()
{
    endPendingStroke();
    if (!document_.pages.empty()) {
        Page& last = *document_.pages.back();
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

void DocumentBuilder::endStroke()
{
    endPendingStroke();
}

void DocumentBuilder::addCommand(const std::wstring& line)
{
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
