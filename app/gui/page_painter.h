// The drawing back end on a device context: page coordinates go through the
// view's transform, and ink is drawn as plain polylines or, when asked,
// anti-aliased by the ink library's renderer into a bitmap that is then
// blended onto the context. A painter lives for one drawing pass.
//
// Rendered ink is the bulk of a page: consecutive rendered strokes are
// gathered and drawn together into a layer over the visible area, in bands on
// every core (ink_bands.h), and go to the context as one bitmap of the area
// they cover. Plain lines on a context that draws into an image surface are
// gathered too and stroked in bands straight onto its pixels, as the toolkit
// would stroke them one by one; on any other context the toolkit strokes
// them. Whatever else is drawn, and the end of the painter, puts the pending
// ink on the context first, so the order of drawing stays as it was asked.
#pragma once

#include "app/gui/ink_bands.h"
#include "document/painter.h"
#include "document/view_transform.h"

#include <wx/dc.h>

#include <cstdint>
#include <string>
#include <vector>

class wxBitmap;
class wxImage;

namespace quillane {

class PagePainter : public Painter {
public:
    // Reads the renderer settings ("PressureFactor", "SmoothingFactor",
    // "EnableSoftAliasing") afresh; leaves the black pen and no brush set.
    PagePainter(wxDC& dc, const ViewTransform& transform, bool renderInk);
    ~PagePainter() override;
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Polylines go through the renderer.
    bool renderInk;

    void setPen(int colour, int width, bool dotted) override;
    void setBrush(int colour) override;
    void setTextColour(int colour) override;
    void setFont(float size, const std::wstring& faceName) override;
    int penColour() const override;
    void clearPen();
    void clearBrush();

    void drawPolyline(const Point* points, std::size_t count) override;
    // A polyline whose points stay as they are while the painter lives, as a
    // page's strokes do: pending plain lines keep them without a copy.
    void drawKeptPolyline(const Point* points, std::size_t count);
    void drawLine(const Point& a, const Point& b) override;
    void drawPoint(const Point& point) override;
    void drawMarker(const Point& point, int kind, unsigned size) override;
    void drawBox(const FloatBox& box) override;
    void drawText(const std::wstring& text, const Point& anchor) override;
    void drawArrowHead(const Point& tip, float direction, float length) override;
    void drawArc(const Point& centre, float rx, float ry, float rotation, float start, float sweep) override;

    // The points as one anti-aliased stroke in the pen's colour.
    void renderStroke(const Point* points, std::size_t count);
    // Puts the pending rendered ink on the context.
    void flush();
    // The image at device (10, 10), scaled down to the context's width.
    void drawBitmap(const wxImage& image);
    bool drawImageFile(const std::wstring& path) override;
    // The page's background: its top-left corner on page (0, 0), covering the
    // page size (its own pixel size when the page has none).
    void drawBackground(const wxBitmap& bitmap, int offsetX, int offsetY, double zoom, int pageWidth,
                        int pageHeight);

    // Whether something was drawn in place on the context rather than on the
    // page (an image at a fixed spot, a background scaled from a rounded
    // corner): it does not simply move with the offsets.
    bool anchoredToView() const { return anchoredToView_; }

    // The context, with the pending ink on it.
    wxDC& dc()
    {
        flush();
        return *dc_;
    }

private:
    wxPoint device(const Point& p) const;
    void drawDeviceLines(std::size_t count);
    void strokeDeviceLines(std::size_t count);
    // The bitmap at (x, y) in a user scale of (sx, sy).
    void drawScaled(const wxBitmap& bitmap, int x, int y, double sx, double sy, bool useMask);
    // A layer over the area, transparent white.
    void takeLayer(const IntRect& area);
    // Where the pending ink goes: the visible area (within the context's
    // clipping) and a small border.
    IntRect inkLayer() const;
    // Adds the device points in points_ to the pending ink.
    void addToBatch(std::size_t count, int colour, const IntRect& layer, const IntRect& reach, int rowMargin);
    void flushRendered(const IntRect& dirty);
    // Adds the line to the pending plain lines, when the context and its pen
    // allow it.
    bool gatherLine(const Point* points, std::size_t count, bool kept);
    void drawPoints(const Point* points, std::size_t count, bool kept);
    void flushLines();

    wxDC* dc_;
    const ViewTransform* transform_;
    InkRendering rendering_;
    std::vector<wxPoint> points_;
    int fontSize_ = -1;
    std::wstring faceName_;
    bool anchoredToView_ = false;
    // Rendered strokes not yet on the context; the area they may touch.
    InkBatch batch_;
    IntRect layerDirty_;
    // The renderer's layer over the visible area.
    std::vector<std::uint8_t> layer_;
    IntRect layerArea_;
    std::vector<std::uint32_t> premultiplied_;
    // Plain lines not yet on the context, in page points (the painter's
    // transform takes them to the device); where they go: the context and
    // its surface, moved by (dx, dy).
    struct LinesPlace {
        void* cairo = nullptr;
        void* surface = nullptr;
        int dx = 0;
        int dy = 0;

        bool operator==(const LinesPlace&) const = default;
    };
    InkBatch lines_;
    LinesPlace linesPlace_;
    // The pen whose lines were last offered, whether they are gathered, its
    // colour and width: a dense page asks for every stroke.
    struct GatheredPen {
        wxPen pen;
        bool gathers = false;
        int colour = 0;
        int width = 1;
    };
    GatheredPen gatheredPen_;
};

} // namespace quillane
