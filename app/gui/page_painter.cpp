#include "app/gui/page_painter.h"

#include "app/core/draw_geometry.h"
#include "app/gui/cairo_target.h"
#include "dialogs/common/image_files.h"
#include "settings/settings.h"
#include "document/number_text.h"

#include <cairo.h>

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace quillane {

namespace {

// The layers outlive the painters: a paint pass after another finds them
// allocated and empty, as each flush leaves them. One painter at a time holds
// them; another makes its own.
template <typename Pixel>
struct SpareLayer {
    std::vector<Pixel> pixels;
    IntRect area;

    // Hands the spare over when it covers the area.
    bool give(std::vector<Pixel>& layer, const IntRect& wanted)
    {
        if (pixels.empty() || !(area == wanted))
            return false;
        layer.swap(pixels);
        pixels.clear();
        return true;
    }
    void keep(std::vector<Pixel>& layer, const IntRect& at)
    {
        if (!layer.empty() && pixels.empty()) {
            pixels.swap(layer);
            area = at;
        }
    }
};
SpareLayer<std::uint8_t> spareLayer;

// So do the pending strokes' storage and the composite's pixels: megabytes of
// fresh memory on every paint cost a page fault per page touched, a tenth of
// a dense page's paint. A painter takes them when made and leaves them when
// done; one made meanwhile starts empty.
struct SpareScratch {
    InkBatch batch;
    InkBatch lines;
    std::vector<std::uint32_t> premultiplied;

    void swap(InkBatch& otherBatch, InkBatch& otherLines, std::vector<std::uint32_t>& otherPremultiplied)
    {
        std::swap(batch, otherBatch);
        std::swap(lines, otherLines);
        premultiplied.swap(otherPremultiplied);
    }
};
SpareScratch spareScratch;

// Smaller batches are drawn on the calling thread alone: threads would cost
// more than they save.
constexpr std::size_t kPointsWorthThreads = 4096;


wxColour colourOf(int rgb)
{
    return wxColour(static_cast<unsigned char>((rgb >> 16) & 255), static_cast<unsigned char>((rgb >> 8) & 255),
                    static_cast<unsigned char>(rgb & 255));
}

// Composites premultiplied ARGB pixels (rows strideBytes apart) onto the
// context at the rectangle.
void paintPremultiplied(cairo_t* cr, std::uint32_t* pixels, const IntRect& at, int strideBytes)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_ARGB32, at.width, at.height,
                                                                   strideBytes);
    cairo_save(cr);
    cairo_set_source_surface(cr, surface, at.x, at.y);
    cairo_rectangle(cr, at.x, at.y, at.width, at.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// Wider pens are few; their lines go to the context one by one.
constexpr int kWidestGathered = 64;

// Lines the toolkit strokes as strokeLines does: a solid opaque pen with
// round ends, put over what is there.
bool gathersLines(const wxPen& pen)
{
    return pen.IsOk() && pen.GetStyle() == wxPENSTYLE_SOLID && pen.GetWidth() >= 1 && pen.GetWidth() <= kWidestGathered
        && pen.GetCap() == wxCAP_ROUND && pen.GetJoin() == wxJOIN_ROUND && pen.GetColour().Alpha() == wxALPHA_OPAQUE;
}

// The cairo drawing's pixels, when it draws unclipped into an image surface
// through a translation by whole pixels alone.
struct ImageTarget {
    cairo_surface_t* surface = nullptr;
    int dx = 0;
    int dy = 0;
};

bool imageTargetOf(cairo_t* cr, ImageTarget& target)
{
    cairo_surface_t* surface = imageSurfaceOf(cr);
    if (!surface)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) || m.y0 != std::floor(m.y0)
        || std::abs(m.x0) > 1e6 || std::abs(m.y0) > 1e6)
        return false;
    // A clip changes how cairo composites; such a context strokes its own.
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (x1 + m.x0 > 0 || y1 + m.y0 > 0 || x2 + m.x0 < width || y2 + m.y0 < height)
        return false;
    target = {surface, static_cast<int>(m.x0), static_cast<int>(m.y0)};
    return true;
}

int clampedRow(long long row)
{
    return static_cast<int>(std::clamp<long long>(row, std::numeric_limits<int>::min() / 2,
                                                  std::numeric_limits<int>::max() / 2));
}

} // namespace

PagePainter::PagePainter(wxDC& dc, const ViewTransform& transform, bool renderInk)
    : renderInk(renderInk), dc_(&dc), transform_(&transform),
      rendering_{getPressureFactor(), getSmoothingFactor(), getEnableSoftAliasing()}
{
    dc_->SetPen(*wxBLACK_PEN);
    dc_->SetBrush(*wxTRANSPARENT_BRUSH);
    spareScratch.swap(batch_, lines_, premultiplied_);
}

PagePainter::~PagePainter()
{
    flush();
    spareLayer.keep(layer_, layerArea_);
    batch_.clear();
    lines_.clear();
    spareScratch.swap(batch_, lines_, premultiplied_);
}

void PagePainter::takeLayer(const IntRect& area)
{
    layerArea_ = area;
    if (spareLayer.give(layer_, area))
        return;
    const std::size_t bytes = static_cast<std::size_t>(area.width) * area.height * 4;
    layer_.resize(bytes);
    for (std::size_t i = 0; i < bytes; i += 4) {
        layer_[i] = 0;
        layer_[i + 1] = layer_[i + 2] = layer_[i + 3] = 255;
    }
}

IntRect PagePainter::inkLayer() const
{
    const wxSize size = dc_->GetSize();
    IntRect visible{dc_->DeviceToLogicalX(0), dc_->DeviceToLogicalY(0), size.x, size.y};
    // A repaint of a part draws no ink beyond it.
    wxRect clip;
    if (dc_->GetClippingBox(clip))
        visible = intersect(visible, {clip.x, clip.y, clip.width, clip.height});
    return inkLayerArea(visible);
}

wxPoint PagePainter::device(const Point& p) const
{
    const DevicePoint d = transform_->toDevicePoint(p);
    return {d.x, d.y};
}

void PagePainter::setPen(int colour, int width, bool dotted)
{
    // The pending ink holds its own colours and widths.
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
    // In the path's own numbers: a point at the end of the device range
    // has no pixel after it in an int.
    path.AddLineToPoint(last.x + 1.0, last.y);
    gc->SetPen(dc_->GetPen());
    gc->StrokePath(path);
}

void PagePainter::drawPolyline(const Point* points, std::size_t count) { drawPoints(points, count, false); }

void PagePainter::drawKeptPolyline(const Point* points, std::size_t count) { drawPoints(points, count, true); }

void PagePainter::drawPoints(const Point* points, std::size_t count, bool kept)
{
    if (renderInk) {
        renderStroke(points, count);
        return;
    }
    if (count == 0 || gatherLine(points, count, kept))
        return;
    points_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        points_[i] = device(points[i]);
    flush();
    strokeDeviceLines(count);
}

bool PagePainter::gatherLine(const Point* points, std::size_t count, bool kept)
{
    const wxPen& pen = dc_->GetPen();
    if (!pen.IsSameAs(gatheredPen_.pen))
        gatheredPen_ = {pen, gathersLines(pen), penColour(), pen.IsOk() ? pen.GetWidth() : 1};
    if (!gatheredPen_.gathers || dc_->GetLogicalFunction() != wxCOPY)
        return false;
    cairo_t* cr = cairoOf(*dc_);
    if (!cr)
        return false;
    ImageTarget target{static_cast<cairo_surface_t*>(linesPlace_.surface), linesPlace_.dx, linesPlace_.dy};
    // While lines are pending nothing else was drawn (anything else puts them
    // on the context first): the context's target, matrix and clip are those
    // found for the first line.
    if ((lines_.empty() || cr != linesPlace_.cairo) && !imageTargetOf(cr, target))
        return false;
    // The line's bounds on the page give its bounds on the surface, the
    // transform never falling as a coordinate grows; a coordinate that is
    // not finite has no place in that order, and its line is converted point
    // by point.
    const std::optional<PointBounds> bounds = finiteBounds(points, count);
    if (!bounds)
        return false;
    const auto [left, top] = bounds->low;
    const auto [right, bottom] = bounds->high;
    const long long deviceLeft = static_cast<long long>(transform_->toDeviceX(left)) + target.dx;
    const long long deviceRight = static_cast<long long>(transform_->toDeviceX(right)) + target.dx;
    const long long deviceTop = static_cast<long long>(transform_->toDeviceY(top)) + target.dy;
    const long long deviceBottom = static_cast<long long>(transform_->toDeviceY(bottom)) + target.dy;
    // Far off the surface, beyond what its pixels hold exactly: left to the
    // toolkit.
    constexpr long long kFar = 1 << 22;
    if (std::max(std::abs(deviceLeft), std::abs(deviceRight + 1)) > kFar
        || std::max(std::abs(deviceTop), std::abs(deviceBottom)) > kFar)
        return false;
    const LinesPlace place{cr, target.surface, target.dx, target.dy};
    if (!batch_.empty() || (!lines_.empty() && !(place == linesPlace_)))
        flush();
    linesPlace_ = place;
    // Half the pen and a pixel of anti-aliasing around the points, which
    // are converted when the lines are drawn, on every core.
    const int width = gatheredPen_.width;
    const long long reach = width / 2 + 2;
    lines_.addOnPage(points, count, gatheredPen_.colour,
                     {clampedRow(deviceTop - reach), clampedRow(deviceBottom + 1 + reach)}, width, kept);
    return true;
}

void PagePainter::flushLines()
{
    if (lines_.empty())
        return;
    cairo_surface_t* surface = static_cast<cairo_surface_t*>(linesPlace_.surface);
    cairo_surface_flush(surface);
    const ImagePixels pixels{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                             cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                             cairo_image_surface_get_format(surface)};
    const PaintSplit split = lines_.pointCount() >= kPointsWorthThreads ? paintSplit(pixels.height) : PaintSplit{};
    lines_.placeOnPage(*transform_, linesPlace_.dx, linesPlace_.dy);
    strokeLines(lines_, pixels, split);
    cairo_surface_mark_dirty(surface);
    lines_.clear();
    linesPlace_ = {};
}

void PagePainter::addToBatch(std::size_t count, int colour, const IntRect& layer, const IntRect& reach, int rowMargin)
{
    const RowSpan rows{reach.y - layer.y - rowMargin, reach.y + reach.height - layer.y + rowMargin};
    DevicePoint* moved = batch_.add(count, colour, rows);
    for (std::size_t i = 0; i < count; ++i)
        moved[i] = {points_[i].x - layer.x, points_[i].y - layer.y};
    layerDirty_ = unite(layerDirty_, reach);
}

void PagePainter::renderStroke(const Point* points, std::size_t count)
{
    if (count == 0)
        return;
    FloatBox box;
    for (std::size_t i = 0; i < count; ++i)
        box.unite(points[i]);
    const IntRect layer = inkLayer();
    const IntRect strokeRect = transform_->toDevice(box);
    const StrokeBitmap plan = planStrokeBitmap(strokeRect, layer);
    if (!plan.visible)
        return;
    // A band draws the stroke a layer's height higher up at most, which must
    // still fit the renderer's coordinates.
    if (!plan.render || !fitsInt16(static_cast<long long>(strokeRect.y) - layer.y - layer.height)) {
        const bool saved = renderInk;
        renderInk = false;
        drawPolyline(points, count);
        renderInk = saved;
        return;
    }
    if (layer_.empty() || !(layerArea_ == layer)) {
        flush();
        takeLayer(layer);
    }
    flushLines();
    points_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        points_[i] = device(points[i]);
    // The stroke's area has a border of 4 pixels, room for the ink at the
    // usual pressure factors with soft anti-aliasing; larger factors widen
    // the ink by about a third of a pixel each.
    addToBatch(count, penColour(), layer, plan.area, std::max(rendering_.pressureFactor, 0) / 2);
}

void PagePainter::flush()
{
    flushLines();
    const IntRect dirty = layerDirty_;
    layerDirty_ = {};
    if (batch_.empty())
        return;
    if (dirty.width > 0 && dirty.height > 0)
        flushRendered(dirty);
    batch_.clear();
}

void PagePainter::flushRendered(const IntRect& dirty)
{
    const PaintSplit split = batch_.pointCount() >= kPointsWorthThreads ? paintSplit(layerArea_.height) : PaintSplit{};
    const IntRect area{dirty.x - layerArea_.x, dirty.y - layerArea_.y, dirty.width, dirty.height};
    if (cairo_t* cr = cairoOf(*dc_)) {
        // Straight onto the context's cairo surface: one composite, no
        // conversion through the toolkit's images.
        const int words = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, dirty.width) / 4;
        premultiplied_.resize(static_cast<std::size_t>(words) * dirty.height);
        renderBatch(batch_, rendering_, layer_.data(), layerArea_.width, layerArea_.height, area,
                    [&](const std::uint8_t* pixels, int row) {
                        premultiplyRenderedPixels(pixels, static_cast<std::size_t>(dirty.width),
                                                  premultiplied_.data() + static_cast<std::size_t>(row) * words);
                    },
                    split);
        paintPremultiplied(cr, premultiplied_.data(), dirty, words * 4);
        return;
    }
    wxImage image(dirty.width, dirty.height, false);
    image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    renderBatch(batch_, rendering_, layer_.data(), layerArea_.width, layerArea_.height, area,
                [&](const std::uint8_t* pixels, int row) {
                    const std::size_t offset = static_cast<std::size_t>(row) * dirty.width;
                    splitRenderedPixels(pixels, static_cast<std::size_t>(dirty.width), rgb + offset * 3,
                                        alpha + offset);
                },
                split);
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
    anchoredToView_ = true;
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
    if (sx != 1.0 || sy != 1.0)
        anchoredToView_ = true;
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
