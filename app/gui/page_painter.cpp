#include "app/gui/page_painter.h"

#include "app/core/draw_geometry.h"
#include "app/settings/settings.h"
#include "document/number_text.h"
#include "inklib/qz.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillane {

namespace {

// The ink library's pixel format of four bytes alpha, red, green, blue, where
// anti-aliased drawing writes the coverage into the alpha byte.
constexpr int kArgbWithCoverage = 4;

wxColour colourOf(int rgb)
{
    return wxColour(static_cast<unsigned char>((rgb >> 16) & 255), static_cast<unsigned char>((rgb >> 8) & 255),
                    static_cast<unsigned char>(rgb & 255));
}

QzRenderer* rendererOf(void* handle)
{
    return static_cast<QzRenderer*>(handle);
}

} // namespace

PagePainter::PagePainter(wxDC& dc, const ViewTransform& transform, bool renderInk)
    : renderInk(renderInk), dc_(&dc), renderer_(qzCreateRenderer(kArgbWithCoverage)), transform_(&transform)
{
    qzRendererSetPressureFactor(rendererOf(renderer_), getPressureFactor());
    qzRendererSetSmoothing(rendererOf(renderer_), getSmoothingFactor());
    qzRendererEnableSoftAntialiasing(rendererOf(renderer_), getEnableSoftAliasing() ? 1 : 0);
    dc_->SetPen(*wxBLACK_PEN);
    dc_->SetBrush(*wxTRANSPARENT_BRUSH);
}

PagePainter::~PagePainter()
{
    qzRendererDestroy(rendererOf(renderer_));
}

wxPoint PagePainter::device(const Point& p) const
{
    const DevicePoint d = transform_->toDevicePoint(p);
    return {d.x, d.y};
}

void PagePainter::setPen(int colour, int width, bool dotted)
{
    dc_->SetPen(wxPen(colourOf(colour), width, dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
}

void PagePainter::setBrush(int colour)
{
    dc_->SetBrush(wxBrush(colourOf(colour)));
}

void PagePainter::setTextColour(int colour)
{
    dc_->SetTextForeground(colourOf(colour));
}

void PagePainter::setFont(float size, const std::wstring& faceName)
{
    const int points = fontPointSize(size, transform_->zoom);
    if (points == fontSize_ && faceName == faceName_)
        return;
    dc_->SetFont(wxFont(wxFontInfo(points).FaceName(faceName)));
    fontSize_ = points;
    faceName_ = faceName;
}

int PagePainter::penColour() const
{
    const wxColour c = dc_->GetPen().GetColour();
    if (!c.IsOk())
        return 0;
    return (c.Red() << 16) | (c.Green() << 8) | c.Blue();
}

void PagePainter::clearPen()
{
    dc_->SetPen(*wxTRANSPARENT_PEN);
}

void PagePainter::clearBrush()
{
    dc_->SetBrush(*wxTRANSPARENT_BRUSH);
}

void PagePainter::drawDeviceLines(std::size_t count)
{
    if (count == 0)
        return;
    if (count > 1)
        dc_->DrawLines(static_cast<int>(count), points_.data());
    // The context's polyline leaves out its last pixel.
    dc_->DrawPoint(points_[count - 1]);
}

void PagePainter::drawPolyline(const Point* points, std::size_t count)
{
    if (renderInk) {
        renderStroke(points, count);
        return;
    }
    points_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        points_[i] = device(points[i]);
    drawDeviceLines(count);
}

void PagePainter::renderStroke(const Point* points, std::size_t count)
{
    if (count == 0)
        return;
    FloatBox box;
    for (std::size_t i = 0; i < count; ++i)
        box.unite(points[i]);
    const wxSize size = dc_->GetSize();
    const StrokeBitmap plan = planStrokeBitmap(transform_->toDevice(box), {0, 0, size.x, size.y});
    if (!plan.visible)
        return;
    if (!plan.render) {
        const bool saved = renderInk;
        renderInk = false;
        drawPolyline(points, count);
        renderInk = saved;
        return;
    }
    const int w = plan.area.width;
    const int h = plan.area.height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    QzRenderer* renderer = rendererOf(renderer_);
    qzRendererSetBuffer(renderer, pixels.data(), w * 4, w, h);
    qzRendererClear(renderer, 0, 255, 255, 255);
    QzInkStroke* stroke = qzCreateInkStroke();
    const int colour = penColour();
    qzInkStrokeSetColor(stroke, 255, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
    for (std::size_t i = 0; i < count; ++i) {
        const DevicePoint d = transform_->toDevicePoint(points[i]);
        qzInkStrokeAddPoint(stroke, d.x - plan.area.x, d.y - plan.area.y, 1, 1);
    }
    qzInkStrokeRender(stroke, 0, -1, renderer);
    qzInkStrokeDestroy(stroke);

    wxImage image(w, h, false);
    image.SetAlpha();
    splitRenderedPixels(pixels.data(), pixels.size() / 4, image.GetData(), image.GetAlpha());
    dc_->DrawBitmap(wxBitmap(image), plan.area.x, plan.area.y, true);
}

void PagePainter::drawLine(const Point& a, const Point& b)
{
    dc_->DrawLine(device(a), device(b));
}

void PagePainter::drawPoint(const Point& point)
{
    setPen(0xA00000, 1, false);
    const wxPoint d = device(point);
    dc_->DrawLine(d.x - 3, d.y, d.x + 4, d.y);
    dc_->DrawLine(d.x, d.y - 3, d.x, d.y + 4);
}

void PagePainter::drawMarker(const Point& point, int kind, unsigned size)
{
    const DevicePoint at = transform_->toDevicePoint(point);
    if (kind == 3) {
        const IntRect r = markerCircle(at, size);
        dc_->DrawEllipse(r.x, r.y, r.width, r.height);
        return;
    }
    for (const DeviceSegment& s : markerSegments(kind, at, size))
        dc_->DrawLine(s.a.x, s.a.y, s.b.x, s.b.y);
}

void PagePainter::drawBox(const FloatBox& box)
{
    if (box.isUnset())
        return;
    const IntRect r = transform_->toDevice(box);
    dc_->DrawRectangle(r.x, r.y, r.width, r.height);
}

void PagePainter::drawText(const std::wstring& text, const Point& anchor)
{
    if (text.empty())
        return;
    std::wstring line = text;
    std::replace(line.begin(), line.end(), L'\n', L' ');
    wxPoint at = device(anchor);
    if (horizontalAlignment != 0) {
        wxCoord w = 0;
        wxCoord h = 0;
        dc_->GetTextExtent(line, &w, &h);
        at.x -= horizontalAlignment == 1 ? w / 2 : horizontalAlignment == 2 ? w : 0;
        at.y -= verticalAlignment == 1 ? h / 2 : verticalAlignment == 2 ? h : 0;
    }
    dc_->DrawText(line, at);
}

void PagePainter::drawArrowHead(const Point& tip, float direction, float length)
{
    dc_->SetBrush(wxBrush(colourOf(penColour())));
    const std::array<Point, 3> head = arrowHeadPoints(tip, direction, length);
    const wxPoint corners[] = {device(head[0]), device(head[1]), device(head[2])};
    dc_->DrawPolygon(3, corners, 0, 0, wxODDEVEN_RULE);
    dc_->SetBrush(*wxTRANSPARENT_BRUSH);
}

void PagePainter::drawArc(const Point& centre, float rx, float ry, float rotation, float start, float sweep)
{
    const std::vector<Point> points = arcPoints(centre, rx, ry, rotation, start, sweep);
    drawPolyline(points.data(), points.size());
}

void PagePainter::drawBitmap(const wxImage& image)
{
    if (!image.IsOk() || image.GetWidth() <= 0)
        return;
    const wxBusyCursor busy;
    double savedX = 1;
    double savedY = 1;
    dc_->GetUserScale(&savedX, &savedY);
    const double s = static_cast<double>(dc_->GetSize().x) / image.GetWidth();
    const double scale = s < 1 ? s : 1;
    if (s < 1)
        dc_->SetUserScale(s, s);
    // At device (10, 10) whatever the scale.
    const int at = static_cast<int>(10 / scale);
    dc_->DrawBitmap(wxBitmap(image), at, at, true);
    if (s < 1)
        dc_->SetUserScale(savedX, savedY);
}

void PagePainter::drawBackground(const wxBitmap& bitmap, int offsetX, int offsetY, double zoom, int pageWidth,
                                 int pageHeight)
{
    if (!bitmap.IsOk() || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        return;
    const wxBusyCursor busy;
    double savedX = 1;
    double savedY = 1;
    dc_->GetUserScale(&savedX, &savedY);
    double sx = static_cast<double>(pageWidth) / bitmap.GetWidth() * zoom;
    double sy = static_cast<double>(pageHeight) / bitmap.GetHeight() * zoom;
    if (!(sx > 0))
        sx = 1.0;
    if (!(sy > 0))
        sy = 1.0;
    dc_->SetUserScale(sx, sy);
    dc_->DrawBitmap(bitmap, saturatingTruncate(offsetX / sx), saturatingTruncate(offsetY / sy), false);
    dc_->SetUserScale(savedX, savedY);
}

} // namespace quillane
