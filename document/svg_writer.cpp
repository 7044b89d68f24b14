/*
 * Gathers strokes and their bounds while the events arrive, and writes the whole document on
 * closing. A stroke is built in currentStroke_ and moves to strokes_ when it ends; buildSvgText
 * then joins them all into a single path with coordinates rounded to whole numbers. The footer has
 * to be asked for after that text is built, because the animated variant takes its duration from
 * the stroke count set there.
 */
#include "document/svg_writer.h"

#include "document/file_streams.h"

#include <algorithm>
#include <charconv>

namespace quillane {

namespace {

// "%.0f" of the value, in the classic form whatever the process locale is.
std::wstring whole(float value)
{
    // The largest float has 39 digits before the point, so even with a sign the result fits and
    // the error code needs no check.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 0);
    return std::wstring(buffer, result.ptr);
}

} // namespace

bool SvgWriter::open(const std::wstring& path)
{
    pageX_ = pageY_ = pageWidth_ = pageHeight_ = 0.0f;
    currentStroke_.reset();
    strokes_.clear();
    // The minima start high and the maxima at 0, so the first ordinary point pulls the minima down
    // to itself.
    minX_ = minY_ = 1000000.0f;
    maxX_ = maxY_ = 0.0f;
    svgText_.clear();
    strokeCount_ = 0;
    openUtf8Output(out_, path);
    return outputReady(out_);
}

void SvgWriter::setPageBox(float x, float y, float width, float height)
{
    pageX_ = x;
    pageY_ = y;
    pageWidth_ = width;
    pageHeight_ = height;
}

void SvgWriter::startStroke()
{
    currentStroke_ = std::make_unique<std::vector<Point>>();
    ++strokeCount_;
}

void SvgWriter::addPoint(float x, float y)
{
    if (!currentStroke_)
        currentStroke_ = std::make_unique<std::vector<Point>>();
    currentStroke_->push_back({x, y});
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

void SvgWriter::endStroke()
{
    // A stroke without points has no place to move to.
    if (currentStroke_ && !currentStroke_->empty())
        strokes_.push_back(std::move(currentStroke_));
    // A stroke that was moved has already left the pointer null; this drops one that had no
    // points.
    currentStroke_.reset();
}

std::wstring SvgWriter::header() const
{
    return std::wstring();
}

std::wstring SvgWriter::footer() const
{
    return L"</svg>\n";
}

void SvgWriter::buildSvgText()
{
    // The maxima start at 0, so the width and height are at least 50 even
    // when every point is negative.
    if (pageWidth_ == 0.0f || pageHeight_ == 0.0f) {
        // Without a usable page box the bounds supply the view: points from (100, 50) to (300,
        // 200) give the origin 80, 30 and the size 350 by 250.
        pageX_ = minX_ - 20.0f;
        pageY_ = minY_ - 20.0f;
        pageWidth_ = maxX_ + 50.0f;
        pageHeight_ = maxY_ + 50.0f;
    }
    // Counted afresh because startStroke also counted strokes that endStroke dropped as empty, and
    // addPoint can begin a stroke without counting it.
    strokeCount_ = 0;
    svgText_ = L"<svg \n  width='" + whole(pageWidth_) + L"' \n  height='" + whole(pageHeight_)
               + L"' \n  preserveAspectRatio='xMinYMin meet' \n  style='border: 1px solid #cccccc;' \n  viewBox='"
               + whole(pageX_) + L" " + whole(pageY_) + L" " + whole(pageWidth_) + L" " + whole(pageHeight_)
               + L"'> \n";
    svgText_ += L"<path id=\"motionPath\" fill=\"none\" stroke=\"#000000\" stroke-miterlimit=\"10\" d=\"";
    for (const auto& stroke : strokes_) {
        ++strokeCount_;
        const std::vector<Point>& points = *stroke;
        // endStroke keeps only strokes with points, so the first one exists. Pairs after the move
        // are implied lines: (1, 2) and (3, 4) give "M 1,2 3,4".
        svgText_ += L" M " + whole(points[0].x) + L"," + whole(points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i)
            svgText_ += L" " + whole(points[i].x) + L"," + whole(points[i].y);
    }
    svgText_ += L"\"/>\n";
}

bool SvgWriter::close()
{
    // A last stroke that was not ended still belongs to the path.
    endStroke();
    out_ << header();
    buildSvgText();
    out_ << svgText_ << L'\n';
    out_ << footer();
    return outputSaved(out_);
}

std::wstring AnimatedSvgWriter::header() const
{
    return L"<html>\n";
}

std::wstring AnimatedSvgWriter::footer() const
{
    // buildSvgText leaves the svg element open, so the circle and its motion land inside it before
    // it is closed. The mpath refers to the id of the path written there; three strokes give a
    // duration of 3s.
    return L"<circle id='circle' r='4' cx='0' cy='0' fill='none' stroke='red' />\n   <animateMotion \n"
           L"      xlink:href='#circle'\n      dur='"
           + std::to_wstring(strokeCount()) + L"s'\n      begin='1s'\n      fill='freeze'\n      repeatCount='1'>\n"
           L"      <mpath xlink:href='#motionPath' />\n   </animateMotion>\n</svg>\n</html>\n";
}

} // namespace quillane
