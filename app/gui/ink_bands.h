// Ink drawn many strokes at a time, in bands painted on every core
// (paint_bands.h): rendered ink in a layer over the visible area, plain lines
// straight onto the pixels of an image surface. Each band has its own
// renderer or cairo context and draws, in page order, the strokes that reach
// into it, so a pixel gets the same strokes in the same order as when the
// surface is drawn whole.
#pragma once

#include "app/core/paint_bands.h"
#include "document/float_geometry.h"
#include "document/view_transform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillane {

// Polylines waiting to be drawn, in layer pixels.
class InkBatch {
public:
    struct Line {
        std::size_t first = 0;
        std::size_t count = 0;
        int colour = 0;  // 0xRRGGBB
        RowSpan rows;  // the rows its pixels may reach
        int width = 1;  // the pen's, for plain lines
        bool onPage = false;  // points on the page, to be placed
        const Point* kept = nullptr;  // its page points where they were not copied
    };

    // Room for the line's points, to be filled before the next add.
    DevicePoint* add(std::size_t count, int colour, RowSpan rows, int width = 1);
    // A line of points on the page instead, which the placement set by
    // placeOnPage takes to the surface as the line is drawn; a batch holds
    // lines of one kind. The points are copied, unless `kept` says they stay
    // as they are until the batch is cleared.
    void addOnPage(const Point* points, std::size_t count, int colour, RowSpan rows, int width, bool kept = false);
    // Lines on the page go through the transform, moved by (dx, dy); the
    // transform must outlive the drawing.
    void placeOnPage(const ViewTransform& transform, int dx, int dy);
    bool empty() const { return lines_.empty(); }
    void clear();
    const std::vector<Line>& lines() const { return lines_; }
    std::size_t pointCount() const { return pointCount_; }
    // The line's points on the surface, converted into `room` for a line on
    // the page.
    const DevicePoint* points(const Line& line, std::vector<DevicePoint>& room) const;

private:
    std::vector<DevicePoint> points_;
    std::vector<Point> pagePoints_;
    std::vector<Line> lines_;
    std::size_t pointCount_ = 0;
    const ViewTransform* transform_ = nullptr;
    int dx_ = 0;
    int dy_ = 0;
};

// The renderer settings of a paint.
struct InkRendering {
    int pressureFactor = 1;
    int smoothing = 1;
    bool softAntialiasing = false;
};

// Renders the batch as ink strokes through the ink library's renderer into
// `layer`, pixels of four bytes alpha, red, green, blue (format 4), width x
// height, transparent white where there is no ink. Then each row of `area`
// (within the layer) is handed to takeRow (its first pixel of the area, its
// row index within the area), on the band's thread, and made transparent
// white again.
using LayerRowTaker = std::function<void(const std::uint8_t* pixels, int row)>;
void renderBatch(const InkBatch& batch, const InkRendering& rendering, std::uint8_t* layer, int width, int height,
                 const IntRect& area, const LayerRowTaker& takeRow, PaintSplit split);

// Pixels of a cairo image surface (format RGB24 or ARGB32), rows `stride`
// bytes apart.
struct ImagePixels {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    int format = 0;  // a cairo_format_t
};

// Strokes the batch's lines (points in surface pixels, rows the surface rows
// they reach) onto the pixels as the toolkit's cairo context strokes a solid
// pen: round caps and joins, through pixel centres for odd widths (half a
// pixel off), each line's last pixel added as a segment one pixel long, the
// colour put over what is there. A band's cairo context draws on the band's
// own rows of the same pixels, so the result is the toolkit's, byte for byte.
void strokeLines(const InkBatch& batch, const ImagePixels& pixels, PaintSplit split);

} // namespace quillane
