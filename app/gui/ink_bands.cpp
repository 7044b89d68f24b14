/*
 * Collects ink lines in a batch and draws them in horizontal bands that can run on several
 * threads. Lines enter as device points or as page points, and the latter are converted only while
 * a band draws them, with the transform given to placeOnPage. Each band works through its own bin
 * of line indices, so a line that crosses a border is drawn in both bands and cut at their edges.
 * renderBatch draws with the ink library into a layer and passes on its rows, while strokeLines
 * strokes with cairo straight into the image.
 */
#include "app/gui/ink_bands.h"

#include "document/parallel_tasks.h"
#include "inklib/qz.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

namespace quillane {

namespace {

// The ink library's pixel format of four bytes alpha, red, green, blue, where
// anti-aliased drawing writes the coverage into the alpha byte.
constexpr int kArgbWithCoverage = 4;

// The lowest band cut by work: a stroke drawn in two bands costs its outline
// twice.
constexpr int kLowestWorkBand = 12;

// Stroking costs by the points.
std::vector<std::size_t> workOf(const InkBatch& batch)
{
    // Entry i belongs to line i, as in rowsOf, since splitByWork takes both lists together. A line
    // of 5 points weighs 6.
    std::vector<std::size_t> work;
    work.reserve(batch.lines().size());
    for (const InkBatch::Line& line : batch.lines())
        work.push_back(line.count + 1);
    return work;
}

std::vector<RowSpan> rowsOf(const InkBatch& batch)
{
    std::vector<RowSpan> rows;
    rows.reserve(batch.lines().size());
    for (const InkBatch::Line& line : batch.lines())
        rows.push_back(line.rows);
    return rows;
}

// Coverage 0 over white, the state in which renderBatch leaves the pixels it has passed on.
void clearToTransparentWhite(std::uint8_t* pixels, int count)
{
    for (int x = 0; x < count; ++x) {
        pixels[4 * x] = 0;
        pixels[4 * x + 1] = pixels[4 * x + 2] = pixels[4 * x + 3] = 255;
    }
}

// One band's renderer over rows [band.first, band.last) of the layer. The
// renderer leaves row 0 of its buffer out of its clip, so a band's buffer
// starts a row above the band: its clip is then the band's rows exactly, and
// the first band's is the layer's own.
void renderBand(const InkBatch& batch, const std::vector<std::size_t>& lines, const InkRendering& rendering,
                std::uint8_t* layer, int width, RowSpan band)
{
    if (lines.empty())
        return;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Band 40 to 80 gets top 39 and a buffer of 41 rows, and a point at y 50 is added at 11. Row
    // 39 belongs to the band above, which another thread may be drawing; the clip keeps this band
    // out of it.
    const int top = band.first > 0 ? band.first - 1 : 0;
    const std::unique_ptr<QzRenderer, void (*)(QzRenderer*)> renderer(qzCreateRenderer(kArgbWithCoverage),
                                                                       qzRendererDestroy);
    if (!renderer)
        throw std::bad_alloc();
    qzRendererSetPressureFactor(renderer.get(), rendering.pressureFactor);
    qzRendererSetSmoothing(renderer.get(), rendering.smoothing);
    qzRendererEnableSoftAntialiasing(renderer.get(), rendering.softAntialiasing ? 1 : 0);
    qzRendererSetBuffer(renderer.get(), layer + static_cast<std::size_t>(top) * stride, static_cast<int>(stride),
                        width, band.last - top);
    std::vector<DevicePoint> room;
    for (std::size_t index : lines) {
        const InkBatch::Line& line = batch.lines()[index];
        const std::unique_ptr<QzInkStroke, void (*)(QzInkStroke*)> stroke(qzCreateInkStroke(), qzInkStrokeDestroy);
        if (!stroke)
            throw std::bad_alloc();
        qzInkStrokeSetColor(stroke.get(), 255, (line.colour >> 16) & 255, (line.colour >> 8) & 255,
                            line.colour & 255);
        const DevicePoint* points = batch.points(line, room);
        for (std::size_t i = 0; i < line.count; ++i)
            qzInkStrokeAddPoint(stroke.get(), points[i].x, points[i].y - top, 1, 1);
        qzInkStrokeRender(stroke.get(), 0, -1, renderer.get());
    }
}

void strokeBand(const InkBatch& batch, const std::vector<std::size_t>& lines, const ImagePixels& pixels, RowSpan band)
{
    if (lines.empty())
        return;
    // The surface is laid over the band's rows in the image's own memory: nothing is copied back,
    // and cairo cannot draw into another band's rows.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        pixels.data + static_cast<std::size_t>(band.first) * pixels.stride, static_cast<cairo_format_t>(pixels.format),
        pixels.width, band.last - band.first, pixels.stride);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The source and width stay while lines share them (a new source per
    // line is a pattern taken from and given back to cairo's pools, which
    // every band's thread shares); lines are placed by their points rather
    // than by a translation, which cairo would apply to every point again.
    int colour = -1;
    int width = 0;
    std::vector<DevicePoint> room;
    for (std::size_t index : lines) {
        const InkBatch::Line& line = batch.lines()[index];
        const DevicePoint* points = batch.points(line, room);
        if (line.width != width) {
            cairo_set_line_width(cr, line.width);
            width = line.width;
        }
        // An odd width is centred on the pixel: at y 10 a width of 1 then covers row 10 alone
        // instead of half of rows 9 and 10. An even width already ends on pixel edges. With
        // band.first 20, y 25 and width 1, the line is drawn at 5.5.
        const double dx = line.width % 2 == 1 ? 0.5 : 0.0;
        const double dy = dx - band.first;
        if (line.count > 1) {
            cairo_move_to(cr, points[0].x + dx, points[0].y + dy);
            for (std::size_t i = 1; i < line.count; ++i)
                cairo_line_to(cr, points[i].x + dx, points[i].y + dy);
        }
        // One more pixel to the right of the last point, which gives a line of a single point
        // something to stroke. The line must have at least one point, or count - 1 would wrap.
        const DevicePoint last = points[line.count - 1];
        cairo_move_to(cr, last.x + dx, last.y + dy);
        cairo_line_to(cr, last.x + 1.0 + dx, last.y + dy);
        if (line.colour != colour) {
            cairo_set_source_rgb(cr, ((line.colour >> 16) & 255) / 255.0, ((line.colour >> 8) & 255) / 255.0,
                                 (line.colour & 255) / 255.0);
            colour = line.colour;
        }
        // Stroking also empties the path, so the next line starts afresh.
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Finishes pending drawing into the image's memory, which outlives the surface because cairo
    // does not own it.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

} // namespace

// Makes room for count points and returns where the caller must write them. The pointer holds only
// until the next add, whose resize may move the array; lines therefore keep an offset, such as 10
// when 10 points were stored before.
DevicePoint* InkBatch::add(std::size_t count, int colour, RowSpan rows, int width)
{
    lines_.push_back({points_.size(), count, colour, rows, width});
    points_.resize(points_.size() + count);
    pointCount_ += count;
    return points_.data() + lines_.back().first;
}

// With kept, just the pointer is stored, so the caller's points must stay alive and in place until
// the batch is drawn or cleared; otherwise they are copied.
void InkBatch::addOnPage(const Point* points, std::size_t count, int colour, RowSpan rows, int width, bool kept)
{
    lines_.push_back({pagePoints_.size(), count, colour, rows, width, true, kept ? points : nullptr});
    if (!kept)
        pagePoints_.insert(pagePoints_.end(), points, points + count);
    pointCount_ += count;
}

// Keeps the transform's address, not a copy: it must live until the drawing is done or clear()
// drops it.
void InkBatch::placeOnPage(const ViewTransform& transform, int dx, int dy)
{
    transform_ = &transform;
    dx_ = dx;
    dy_ = dy;
}

// Device lines come straight from the batch and leave room untouched. Page lines are converted
// into room, so the result lasts until the next call with the same room; each band brings its own,
// which lets bands convert at the same time. The shift is added after the transform: (30, 40) with
// dx -10 and dy 5 becomes (20, 45).
const DevicePoint* InkBatch::points(const Line& line, std::vector<DevicePoint>& room) const
{
    if (!line.onPage)
        return points_.data() + line.first;
    const Point* page = line.kept ? line.kept : pagePoints_.data() + line.first;
    room.resize(line.count);
    static const ViewTransform identity;
    const ViewTransform& transform = transform_ ? *transform_ : identity;
    for (std::size_t i = 0; i < line.count; ++i) {
        const DevicePoint d = transform.toDevicePoint(page[i]);
        room[i] = {d.x + dx_, d.y + dy_};
    }
    return room.data();
}

void InkBatch::clear()
{
    points_.clear();
    pagePoints_.clear();
    lines_.clear();
    pointCount_ = 0;
    transform_ = nullptr;
}

// Each band passes on its rows as soon as it is drawn, since no other band draws in them. With
// several threads takeRow may therefore run concurrently, and rows arrive in order only within a
// band. Just the area's pixels are passed on and cleared, so it should cover the batch's ink, and
// its columns must lie within the layer, as only rows are limited here.
void renderBatch(const InkBatch& batch, const InkRendering& rendering, std::uint8_t* layer, int width, int height,
                 const IntRect& area, const LayerRowTaker& takeRow, PaintSplit split)
{
    const std::vector<RowSpan> bands = splitRows(height, split.bands);
    const std::vector<std::vector<std::size_t>> bins = binByRows(bands, rowsOf(batch));
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    paintBands(bands.size(), split.threads, [&](std::size_t b) {
        const RowSpan band = bands[b];
        renderBand(batch, bins[b], rendering, layer, width, band);
        // With area.y 10, a band of rows 0 to 32 passes on rows 10 to 31 as 0 to 21.
        const int first = std::max(band.first, area.y);
        const int last = std::min(band.last, area.y + area.height);
        for (int y = first; y < last; ++y) {
            std::uint8_t* row = layer + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(area.x) * 4;
            takeRow(row, y - area.y);
            clearToTransparentWhite(row, area.width);
        }
    });
}

// With more than one thread the bands are cut by the lines' work, so that crowded rows do not all
// fall to one thread; a single thread takes the plain split into split.bands.
void strokeLines(const InkBatch& batch, const ImagePixels& pixels, PaintSplit split)
{
    const std::vector<RowSpan> rows = rowsOf(batch);
    const std::vector<RowSpan> bands = split.threads > 1
        ? splitByWork(pixels.height, rows, workOf(batch), split.threads, kLowestWorkBand)
        : splitRows(pixels.height, split.bands);
    const std::vector<std::vector<std::size_t>> bins = binByRows(bands, rows);
    paintBands(bands.size(), split.threads, [&](std::size_t b) { strokeBand(batch, bins[b], pixels, bands[b]); });
}

} // namespace quillane
