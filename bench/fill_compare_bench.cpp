// Our fills and strokes against AGG and cairo in a 1024 x 1024 buffer of
// 4-byte pixels, opaque colours, timing the drawing only:
// - the same pre-flattened polygons (stars, glyph-like contours, stroke
//   outlines) filled by our rasteriser, by AGG (rasterizer_scanline_aa,
//   scanline_u8, renderer_scanline_aa_solid) and by cairo (winding rule,
//   default antialias), in Mpixel/s of polygon area;
// - pen strokes of 200 points at uniform pressure drawn by our renderer (with
//   and without curve fitting) and by cairo_stroke with round caps and joins,
//   in strokes/s.
// Ends with a table of the ratios (above 1: ours is faster).
#include "ink_model.h"
#include "polygon_workloads.h"
#include "recording_reporter.h"
#include "renderer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 1024;
constexpr int kStride = kSize * 4;

// Starts with all bytes at 255, opaque white. The benchmarks do not clear it between iterations,
// so later ones paint over the earlier result.
struct Buffer {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kStride) * kSize, 255);
};

void setCounters(benchmark::State& state, double itemsPerIteration)
{
    // Multiplied as doubles because a polygon area need not be whole; only the final product is
    // cut to an integer.
    state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * itemsPerIteration));
}

// ---- polygon fills ----

template <class Fill>
void fillPolygons(benchmark::State& state, const workloads::PolygonSet& set)
{
    Buffer buffer;
    // Fill needs a constructor taking pixels, width, height and stride, and a fill method for one
    // polygon. It is built before the loop, so setting up a library's surface is not timed.
    Fill fill(buffer.pixels.data(), kSize, kSize, kStride);
    for (auto _ : state) {
        for (const workloads::Polygon& p : set.polygons)
            fill.fill(p);
        benchmark::DoNotOptimize(buffer.pixels.data());
        // Makes the compiler treat the pixels as read, so the drawing cannot be dropped as unused
        // work.
        benchmark::ClobberMemory();
    }
    // The set's area is the work of one iteration, which turns items per second into pixels per
    // second.
    setCounters(state, set.area);
}

// Draws through cairo straight into the caller's pixels without owning them, so the buffer must
// outlive this object. The users here declare the buffer first, which destroys it last.
class CairoFill {
public:
    CairoFill(uint8_t* pixels, int width, int height, int stride)
        : surface_(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride)),
          cr_(cairo_create(surface_))
    {
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    }
    ~CairoFill()
    {
        // Releases this object's references to the context and then to the surface it draws on.
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // A copy would hold the same two handles and release them a second time.
    CairoFill(const CairoFill&) = delete;
    CairoFill& operator=(const CairoFill&) = delete;

    void fill(const workloads::Polygon& p)
    {
        cairo_new_path(cr_);
        for (const workloads::Contour& c : p.contours) {
            // The first vertex is read without a check, so a contour must have at least one.
            cairo_move_to(cr_, c[0].x, c[0].y);
            for (size_t i = 1; i < c.size(); ++i)
                cairo_line_to(cr_, c[i].x, c[i].y);
            cairo_close_path(cr_);
        }
        // cairo takes colour channels from 0 to 1, so the 8-bit values are scaled: 255 becomes
        // 1.0.
        cairo_set_source_rgb(cr_, p.r / 255.0, p.g / 255.0, p.b / 255.0);
        cairo_fill(cr_);
    }

    // Lends the context for drawing other than fills; it stays owned by this object and must not
    // be destroyed by the caller.
    cairo_t* context() { return cr_; }

private:
    // Declared before cr_ because members are initialised in this order and the context is created
    // from the surface.
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// ---- pen strokes ----

constexpr double kScale = 5.0;      // pixels per millimetre
// With kScale this makes 0.05 pixel per unit, or 20 units per pixel: the 1024-pixel width spans
// 20480 units, which fits the 16-bit coordinates.
constexpr double kUnit = 0.01;      // millimetres per device unit
constexpr double kThickness = 0.5;  // millimetres

// Pen strokes of 200 points in device units at uniform pressure.
std::vector<qz::InkStroke> penStrokes(int count)
{
    // The fixed seed gives our renderer and cairo the same strokes, although each benchmark
    // generates its own copy.
    workloads::Generator gen(21);
    std::vector<qz::InkStroke> strokes;
    for (int k = 0; k < count; ++k) {
        qz::InkStroke s;
        s.setScale(kUnit, kUnit);
        s.setThickness(kThickness);
        // Only red is set from the generator; cairoStrokes likewise passes this red with zero
        // green and blue.
        s.red = static_cast<uint8_t>(gen.uniform(0, 255));
        const double perPixel = 1.0 / (kScale * kUnit);
        // Converts pixels to device units, dropping the fraction: 512.5 pixels becomes 10250
        // units.
        for (const workloads::Vertex& v : workloads::penPath(gen, kSize))
            s.points.push_back({static_cast<int16_t>(v.x * perPixel), static_cast<int16_t>(v.y * perPixel), 0, 1});
        strokes.push_back(std::move(s));
    }
    return strokes;
}

// The renderer is configured and the strokes are generated before the loop, so the time covers
// rendering alone. The flag is the only difference between the fitted and unfitted runs.
void ourStrokes(benchmark::State& state, bool curveFitting)
{
    Buffer buffer;
    qz::Renderer renderer(5);
    renderer.setBuffer(buffer.pixels.data(), kStride, kSize, kSize);
    renderer.setScale(kScale);
    renderer.enableCurveFitting(curveFitting);
    const std::vector<qz::InkStroke> strokes = penStrokes(100);
    for (auto _ : state) {
        for (const qz::InkStroke& s : strokes)
            s.render(0, -1, renderer);
        benchmark::DoNotOptimize(buffer.pixels.data());
        benchmark::ClobberMemory();
    }
    setCounters(state, static_cast<double>(strokes.size()));
}

void cairoStrokes(benchmark::State& state)
{
    Buffer buffer;
    CairoFill cairo(buffer.pixels.data(), kSize, kSize, kStride);
    cairo_t* cr = cairo.context();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The width ours draws at a pressure equal to the maximum: 1.25 times the thickness.
    cairo_set_line_width(cr, kThickness * kScale * 1.25);
    const std::vector<qz::InkStroke> strokes = penStrokes(100);
    // The inverse of the conversion in penStrokes: 10250 units are 512.5 pixels again. It is
    // applied point by point inside the timed loop, so its small cost counts towards cairo.
    const double toPixels = kScale * kUnit;
    for (auto _ : state) {
        for (const qz::InkStroke& s : strokes) {
            cairo_new_path(cr);
            cairo_move_to(cr, s.points[0].x * toPixels, s.points[0].y * toPixels);
            for (size_t i = 1; i < s.points.size(); ++i)
                cairo_line_to(cr, s.points[i].x * toPixels, s.points[i].y * toPixels);
            cairo_set_source_rgb(cr, s.red / 255.0, 0, 0);
            cairo_stroke(cr);
        }
        benchmark::DoNotOptimize(buffer.pixels.data());
        benchmark::ClobberMemory();
    }
    setCounters(state, static_cast<double>(strokes.size()));
}

// Fill speeds are divided by a million to give megapixels, while stroke speeds are printed as they
// are. In both tables ours is divided by the other library's speed.
void printRatios(const std::vector<workloads::PolygonSet>& sets, const RecordingReporter& reporter)
{
    std::printf("\nFill speed, Mpixel/s of polygon area, and ours against each (x faster):\n");
    std::printf("%-16s %9s %9s %9s %9s %9s\n", "polygons", "ours", "AGG", "cairo", "ours/AGG", "ours/cairo");
    for (const workloads::PolygonSet& set : sets) {
        // Rebuilds the name under which main registered the run, "Fill/Cairo/" and the set's name
        // for instance; the two places have to change together.
        const auto s = [&](const char* who) { return reporter.speed(std::string("Fill/") + who + "/" + set.name) / 1e6; };
        const double ours = s("Ours"), agg = s("AGG"), cairo = s("Cairo");
        std::printf("%-16s %9.1f %9.1f %9.1f %9.2f %9.2f\n", set.name.c_str(), ours, agg, cairo, ours / agg,
                    ours / cairo);
    }
    const double fitted = reporter.speed("Stroke/Ours/Fitted"), raw = reporter.speed("Stroke/Ours/Unfitted"),
                 cairo = reporter.speed("Stroke/Cairo");
    std::printf("\nPen strokes of 200 points, strokes/s, and ours against cairo_stroke (x faster):\n");
    std::printf("%-16s %9s %9s\n", "", "strokes/s", "ours/cairo");
    std::printf("%-16s %9.0f %9.2f\n", "ours, fitted", fitted, fitted / cairo);
    std::printf("%-16s %9.0f %9.2f\n", "ours, unfitted", raw, raw / cairo);
    std::printf("%-16s %9.0f\n", "cairo", cairo);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The registered functions keep pointers into this vector, so it has to stay alive and
    // unchanged until the benchmarks have run.
    const std::vector<workloads::PolygonSet> sets = {
        workloads::stars(200, kSize, 300, 1),
        workloads::glyphs(3000, kSize, 48, 2),
        workloads::strokeOutlines(100, kSize, 3),
    };
    for (const workloads::PolygonSet& set : sets) {
        const workloads::PolygonSet* p = &set;
        const auto reg = [](const std::string& name, auto fn) { benchmark::RegisterBenchmark(name.c_str(), fn); };
        // The same set goes to all three fills, so their rates share one area and differ only by
        // the time taken.
        reg("Fill/Ours/" + set.name, [p](benchmark::State& s) { fillPolygons<workloads::OurFill>(s, *p); });
        reg("Fill/AGG/" + set.name, [p](benchmark::State& s) { fillPolygons<workloads::AggFill>(s, *p); });
        reg("Fill/Cairo/" + set.name, [p](benchmark::State& s) { fillPolygons<CairoFill>(s, *p); });
    }
    benchmark::RegisterBenchmark("Stroke/Ours/Fitted", [](benchmark::State& s) { ourStrokes(s, true); });
    benchmark::RegisterBenchmark("Stroke/Ours/Unfitted", [](benchmark::State& s) { ourStrokes(s, false); });
    benchmark::RegisterBenchmark("Stroke/Cairo", cairoStrokes);

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Has to follow the run, since the reporter holds no speeds before it.
    printRatios(sets, reporter);
    return 0;
}
