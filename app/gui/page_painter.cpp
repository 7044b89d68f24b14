#include "app/gui/page_painter.h"

#include "app/core/draw_geometry.h"
#include "dialogs/common/image_files.h"
#include "settings/settings.h"
#include "document/number_text.h"
#include "inklib/qz.h"

#include <cairo.h>

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillane {

namespace {

// The layer of rendered ink outlives the painters: a paint pass after another
// finds it allocated and transparent white, as each flush leaves it. One
// painter at a time holds it; another makes its own.
struct SpareLayer {
    std::vector<std::uint8_t> pixels;
    IntRect area;
};
SpareLayer spareLayer;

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
    flush();
    qzRendererDestroy(rendererOf(renderer_));
    if (!layer_.empty() && spareLayer.pixels.empty()) {
        spareLayer.pixels.swap(layer_);
        spareLayer.area = layerArea_;
    }
}

void PagePainter::takeLayer(const IntRect& area)
{
    layerArea_ = area;
    const std::size_t bytes = static_cast<std::size_t>(area.width) * area.height * 4;
    if (!spareLayer.pixels.empty() && spareLayer.area == area) {
        layer_.swap(spareLayer.pixels);
        spareLayer.pixels.clear();
        return;
    }
    layer_.resize(bytes);
    for (std::size_t i = 0; i < bytes; i += 4) {
        layer_[i] = 0;
        layer_[i + 1] = layer_[i + 2] = layer_[i + 3] = 255;
    }
}

wxPoint PagePainter::device(const Point& p) const
{
    const DevicePoint d = transform_->toDevicePoint(p);
    return {d.x, d.y};
}

void PagePainter::setPen(int colour, int width, bool dotted)
{
    flush();
    dc_->SetPen(wxPen(colourOf(colour), width, dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
}

void PagePainter::setBrush(int colour)
{
    flush();
    dc_->SetBrush(wxBrush(colourOf(colour)));
}

void PagePainter::setTextColour(int colour)
{
    flush();
    dc_->SetTextForeground(colourOf(colour));
}

void PagePainter::setFont(float size, const std::wstring& faceName)
{
    flush();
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
    flush();
    dc_->SetPen(*wxTRANSPARENT_PEN);
}

void PagePainter::clearBrush()
{
    flush();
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

void PagePainter::strokeDeviceLines(std::size_t count)
{
    wxGraphicsContext* gc = dc_->GetGraphicsContext();
    if (!gc) {
        drawDeviceLines(count);
        return;
    }
    // The polyline and its last pixel in one path: one stroke of the context
    // rather than two.
    wxGraphicsPath path = gc->CreatePath();
    if (count > 1) {
        path.MoveToPoint(points_[0].x, points_[0].y);
        for (std::size_t i = 1; i < count; ++i)
            path.AddLineToPoint(points_[i].x, points_[i].y);
    }
    const wxPoint last = points_[count - 1];
    path.MoveToPoint(last.x, last.y);
    path.AddLineToPoint(last.x + 1, last.y);
    gc->SetPen(dc_->GetPen());
    gc->StrokePath(path);
}

void PagePainter::drawPolyline(const Point* points, std::size_t count)
{
    if (renderInk) {
        renderStroke(points, count);
        return;
    }
    if (count == 0)
        return;
    flush();
    points_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        points_[i] = device(points[i]);
    strokeDeviceLines(count);
}

void PagePainter::renderStroke(const Point* points, std::size_t count)
{
    if (count == 0)
        return;
    FloatBox box;
    for (std::size_t i = 0; i < count; ++i)
        box.unite(points[i]);
    const wxSize size = dc_->GetSize();
    const IntRect layer = inkLayerArea({0, 0, size.x, size.y});
    const StrokeBitmap plan = planStrokeBitmap(transform_->toDevice(box), layer);
    if (!plan.visible)
        return;
    if (!plan.render) {
        const bool saved = renderInk;
        renderInk = false;
        drawPolyline(points, count);
        renderInk = saved;
        return;
    }
    QzRenderer* renderer = rendererOf(renderer_);
    if (layer_.empty() || !(layerArea_ == layer)) {
        flush();
        takeLayer(layer);
        qzRendererSetBuffer(renderer, layer_.data(), layer.width * 4, layer.width, layer.height);
    }
    QzInkStroke* stroke = qzCreateInkStroke();
    const int colour = penColour();
    qzInkStrokeSetColor(stroke, 255, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
    for (std::size_t i = 0; i < count; ++i) {
        const DevicePoint d = transform_->toDevicePoint(points[i]);
        qzInkStrokeAddPoint(stroke, d.x - layer.x, d.y - layer.y, 1, 1);
    }
    qzInkStrokeRender(stroke, 0, -1, renderer);
    qzInkStrokeDestroy(stroke);
    if (layerDirty_.width <= 0) {
        layerDirty_ = plan.area;
    } else {
        const int right = std::max(layerDirty_.x + layerDirty_.width, plan.area.x + plan.area.width);
        const int bottom = std::max(layerDirty_.y + layerDirty_.height, plan.area.y + plan.area.height);
        layerDirty_.x = std::min(layerDirty_.x, plan.area.x);
        layerDirty_.y = std::min(layerDirty_.y, plan.area.y);
        layerDirty_.width = right - layerDirty_.x;
        layerDirty_.height = bottom - layerDirty_.y;
    }
}

void PagePainter::flush()
{
    const IntRect dirty = layerDirty_;
    if (dirty.width <= 0 || dirty.height <= 0)
        return;
    layerDirty_ = {};
    const std::size_t stride = static_cast<std::size_t>(layerArea_.width) * 4;
    const auto row = [&](int y) {
        return layer_.data() + static_cast<std::size_t>(dirty.y - layerArea_.y + y) * stride
             + static_cast<std::size_t>(dirty.x - layerArea_.x) * 4;
    };
    const auto clearRow = [&](std::uint8_t* source) {
        // Transparent white again, ready for the next strokes.
        for (int x = 0; x < dirty.width; ++x) {
            source[4 * x] = 0;
            source[4 * x + 1] = source[4 * x + 2] = source[4 * x + 3] = 255;
        }
    };
    wxGraphicsContext* gc = dc_->GetGraphicsContext();
    if (gc && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()) {
        // Straight onto the context's cairo surface: one composite, no
        // conversion through the toolkit's images.
        cairo_t* cr = static_cast<cairo_t*>(gc->GetNativeContext());
        const int words = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, dirty.width) / 4;
        premultiplied_.resize(static_cast<std::size_t>(words) * dirty.height);
        for (int y = 0; y < dirty.height; ++y) {
            premultiplyRenderedPixels(row(y), static_cast<std::size_t>(dirty.width),
                                      premultiplied_.data() + static_cast<std::size_t>(y) * words);
            clearRow(row(y));
        }
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(premultiplied_.data()),
                                                CAIRO_FORMAT_ARGB32, dirty.width, dirty.height, words * 4);
        cairo_save(cr);
        cairo_set_source_surface(cr, surface, dirty.x, dirty.y);
        cairo_rectangle(cr, dirty.x, dirty.y, dirty.width, dirty.height);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
        return;
    }
    wxImage image(dirty.width, dirty.height, false);
    image.SetAlpha();
    for (int y = 0; y < dirty.height; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * dirty.width;
        splitRenderedPixels(row(y), static_cast<std::size_t>(dirty.width), image.GetData() + offset * 3,
                            image.GetAlpha() + offset);
        clearRow(row(y));
    }
    dc_->DrawBitmap(wxBitmap(image), dirty.x, dirty.y, true);
}

void PagePainter::drawLine(const Point& a, const Point& b)
{
    flush();
    dc_->DrawLine(device(a), device(b));
}

void PagePainter::drawPoint(const Point& point)
{
    flush();
    setPen(0xA00000, 1, false);
    const wxPoint d = device(point);
    dc_->DrawLine(d.x - 3, d.y, d.x + 4, d.y);
    dc_->DrawLine(d.x, d.y - 3, d.x, d.y + 4);
}

void PagePainter::drawMarker(const Point& point, int kind, unsigned size)
{
    flush();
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
    flush();
    if (box.isUnset())
        return;
    const IntRect r = transform_->toDevice(box);
    dc_->DrawRectangle(r.x, r.y, r.width, r.height);
}

void PagePainter::drawText(const std::wstring& text, const Point& anchor)
{
    if (text.empty())
        return;
    flush();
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
    flush();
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
    const double s = static_cast<double>(dc_->GetSize().x) / image.GetWidth();
    const double scale = s < 1 ? s : 1;
    // At device (10, 10) whatever the scale.
    const int at = static_cast<int>(10 / scale);
    drawScaled(wxBitmap(image), at, at, scale, scale, true);
}

bool PagePainter::drawImageFile(const std::wstring& path)
{
    const wxImage image = loadImageFile(path);
    if (!image.IsOk())
        return false;
    drawBitmap(image);
    return true;
}

void PagePainter::drawBackground(const wxBitmap& bitmap, int offsetX, int offsetY, double zoom, int pageWidth,
                                 int pageHeight)
{
    if (!bitmap.IsOk() || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        return;
    double sx = static_cast<double>(pageWidth) / bitmap.GetWidth() * zoom;
    double sy = static_cast<double>(pageHeight) / bitmap.GetHeight() * zoom;
    if (!(sx > 0))
        sx = 1.0;
    if (!(sy > 0))
        sy = 1.0;
    drawScaled(bitmap, saturatingTruncate(offsetX / sx), saturatingTruncate(offsetY / sy), sx, sy, false);
}

void PagePainter::drawScaled(const wxBitmap& bitmap, int x, int y, double sx, double sy, bool useMask)
{
    flush();
    // Scaling a large image can take a moment.
    const wxBusyCursor busy;
    double savedX = 1;
    double savedY = 1;
    dc_->GetUserScale(&savedX, &savedY);
    dc_->SetUserScale(sx, sy);
    dc_->DrawBitmap(bitmap, x, y, useMask);
    dc_->SetUserScale(savedX, savedY);
}

} // namespace quillane
