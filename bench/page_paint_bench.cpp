// Opening a qnf document of 10,000 strokes and painting its first page as the
// page view paints it, into an off-screen bitmap of 1280 x 1024, side by side
// with the ink library's renderer drawing the same strokes straight into a
// pixel buffer: the lower bound of any painting path.
//
// It needs a display: scripts/bench runs it under Xvfb when there is none.
#include "app/core/document_session.h"
#include "app/gui/page_view.h"
#include "app/gui/page_view_host.h"
#include "settings/config_access.h"
#include "settings/config_store.h"
#include "settings/settings.h"
#include "document/document.h"
#include "inklib/qz.h"
#include "recording_reporter.h"

#include <cairo.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

// Outside the unnamed namespace: the toolkit's macro below defines a
// wxGetApp() for it, which would otherwise be an unused function here.
class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

namespace {

using namespace quillane;

constexpr int kStrokes = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// 100 lines of 100 handwriting-like strokes over an A4 page: small loops of
// 24 to 40 points each.
std::filesystem::path writeDocument()
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qz_bench_page_" + std::to_string(getpid()) + ".qnf");
    std::ofstream out(path);
    std::mt19937 random(31);
    std::uniform_real_distribution<double> jitter(-0.5, 0.5);
    out << "StartPage\n";
    for (int s = 0; s < kStrokes; ++s) {
        const double x0 = 60 + (s % 100) * 19.5;
        const double y0 = 80 + (s / 100) * 28.5;
        const int points = 24 + s % 17;
        out << "AddStroke\n";
        for (int i = 0; i < points; ++i) {
            const double t = static_cast<double>(i) / (points - 1);
            out << x0 + 14 * t + 4 * std::sin(t * 9) + jitter(random) << ' '
                << y0 - 10 * std::sin(t * 6.3) * (0.5 + t) + jitter(random) << '\n';
        }
    }
    return path;
}

struct Host : PageViewHost {
    Page* page = nullptr;
    Page& currentPage() override { return *page; }
    FrameTab selectedTab() const override { return FrameTab::InkEdition; }
    int timeLinePosition() const override { return kStrokes; }
    bool isStrokeSelected(std::size_t) const override { return false; }
    bool hasStrokeSelection() const override { return false; }
    void clearStrokeSelection() override {}
    RecognitionTree* resultTree() const override { return nullptr; }
    FloatBox selectionBox() const override { return {}; }
    void updateTitle() override {}
    void showCursorPosition(Point) override {}
};

// Reads the file and installs it, as the main window's open does.
bool openDocument(DocumentSession& session, const std::filesystem::path& file)
{
    Document fresh;
    if (!session.readers().read(fresh, file.wstring()))
        return false;
    session.replaceDocument(fresh);
    return true;
}

// What every benchmark shares: the document's file, a session with it open,
// a page view fitted to the bitmap, and the settings store.
struct Fixture {
    std::filesystem::path file = writeDocument();
    ConfigStore store{wxString()};
    DocumentSession session;
    Host host;
    wxFrame* frame = nullptr;
    PageView* view = nullptr;

    Fixture()
    {
        setSettingsStore(&store);
        openDocument(session, file);
        host.page = &session.currentPage();
        frame = new wxFrame(nullptr, wxID_ANY, "bench");
        view = new PageView(frame, host);
        view->SetSize(0, 0, kWidth, kHeight);
        fit(view->viewport().transform);
    }
    ~Fixture()
    {
        frame->Destroy();
        setSettingsStore(nullptr);
        std::filesystem::remove(file);
    }
    void fit(ViewTransform& t) const
    {
        const FloatBox page(0, 0, 2100, 2970);
        t.fitBox(page, {0, 0, kWidth, kHeight});
        t.centreBox(page, {0, 0, kWidth, kHeight});
    }
    void setRenderInk(bool on) { writeConfigFlag(store, "RenderInk", on); }
};

Fixture* fixture = nullptr;

// A first paint as the paint handler does it: the page, not yet kept, into
// the view's kept bitmap, and that onto the context.
void paint(PageView& view)
{
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    view.Refresh();
    view.paintTo(dc);
}

void BM_OpenDocument(benchmark::State& state)
{
    for (auto _ : state) {
        DocumentSession session;
        benchmark::DoNotOptimize(openDocument(session, fixture->file));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PaintFirstPage(benchmark::State& state)
{
    fixture->setRenderInk(state.range(0) != 0);
    for (auto _ : state)
        paint(*fixture->view);
    fixture->setRenderInk(false);
    state.SetItemsProcessed(state.iterations());
}

// Opening a file in the running program: its page views stay and show the
// new document's page. The old document is freed within the loop, as
// opening another file frees it.
void BM_OpenAndFirstPaint(benchmark::State& state)
{
    Page* const shown = fixture->host.page;
    for (auto _ : state) {
        DocumentSession session;
        openDocument(session, fixture->file);
        fixture->host.page = &session.currentPage();
        fixture->fit(fixture->view->viewport().transform);
        paint(*fixture->view);
    }
    fixture->host.page = shown;
    state.SetItemsProcessed(state.iterations());
}

// A scroll by a tenth of the view after a paint of the whole, painted as the
// paint handler paints it: the kept page moved, the rows it uncovers painted.
// Scrolls go down and up by turns, so the page stays in view.
void BM_ScrollByTenth(benchmark::State& state)
{
    fixture->setRenderInk(state.range(0) != 0);
    PageView& view = *fixture->view;
    const wxSize size = view.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    view.Refresh();
    view.paintTo(dc);
    int step = size.y / 10;
    for (auto _ : state) {
        view.viewport().transform.offsetY += step;
        step = -step;
        view.paintTo(dc);
    }
    fixture->setRenderInk(false);
    state.SetItemsProcessed(state.iterations());
    state.counters["width"] = size.x;
    state.counters["height"] = size.y;
}

// The same strokes at the same device points, rendered straight into one
// pixel buffer by the ink library.
void BM_RendererLowerBound(benchmark::State& state)
{
    ViewTransform t;
    fixture->fit(t);
    std::vector<QzInkStroke*> strokes;
    for (const Stroke& s : fixture->session.currentPage().strokes) {
        QzInkStroke* stroke = qzCreateInkStroke();
        qzInkStrokeSetColor(stroke, 255, 0, 0, 160);
        for (const Point& p : s) {
            const DevicePoint d = t.toDevicePoint(p);
            qzInkStrokeAddPoint(stroke, d.x, d.y, 1, 1);
        }
        strokes.push_back(stroke);
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    // The painter's renderer settings.
    QzRenderer* renderer = qzCreateRenderer(4);
    qzRendererSetPressureFactor(renderer, getPressureFactor());
    qzRendererSetSmoothing(renderer, getSmoothingFactor());
    qzRendererEnableSoftAntialiasing(renderer, getEnableSoftAliasing() ? 1 : 0);
    qzRendererSetBuffer(renderer, pixels.data(), kWidth * 4, kWidth, kHeight);
    for (auto _ : state) {
        qzRendererClear(renderer, 255, 255, 255, 255);
        for (QzInkStroke* stroke : strokes)
            qzInkStrokeRender(stroke, 0, -1, renderer);
        benchmark::DoNotOptimize(pixels.data());
    }
    qzRendererDestroy(renderer);
    for (QzInkStroke* stroke : strokes)
        qzInkStrokeDestroy(stroke);
    state.SetItemsProcessed(state.iterations());
}

// The peer of a cairo-based ink program: cairo stroking the same strokes at
// the same device points as polylines of width 1 with round caps and joins,
// on an image surface of the same size; the painting alone.
void BM_CairoStrokes(benchmark::State& state)
{
    ViewTransform t;
    fixture->fit(t);
    std::vector<std::vector<DevicePoint>> strokes;
    for (const Stroke& s : fixture->session.currentPage().strokes) {
        std::vector<DevicePoint>& points = strokes.emplace_back();
        for (const Point& p : s)
            points.push_back(t.toDevicePoint(p));
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 160 / 255.0);
        for (const std::vector<DevicePoint>& points : strokes) {
            cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
            for (std::size_t i = 1; i < points.size(); ++i)
                cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);
// Painting uses every core: the CPU time is that of all threads, and the
// time is the wall clock's.
BENCHMARK(BM_PaintFirstPage)->Arg(0)->Arg(1)->ArgName("RenderInk")->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollByTenth)->Arg(0)->Arg(1)->ArgName("RenderInk")->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndFirstPaint)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererLowerBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoStrokes)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "bench_page_paint needs a display (xvfb-run).\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    {
        Fixture shared;
        fixture = &shared;
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double lowerBound = reporter.speed("BM_RendererLowerBound");
        const double plain = reporter.speed("BM_PaintFirstPage/RenderInk:0");
        const double rendered = reporter.speed("BM_PaintFirstPage/RenderInk:1");
        if (!std::isnan(lowerBound) && !std::isnan(plain)) {
            std::printf("\npaint of the first page against the renderer alone: %.2f times its time (plain ink), "
                        "%.2f (RenderInk)\n", lowerBound / plain, lowerBound / rendered);
            benchSummary("first page paint, 10,000 strokes", "renderer alone, same strokes", plain / lowerBound);
            benchSummary("first page paint with RenderInk", "renderer alone, same strokes", rendered / lowerBound);
        }
        const double cairo = reporter.speed("BM_CairoStrokes");
        const double openAndPaint = reporter.speed("BM_OpenAndFirstPaint");
        if (!std::isnan(cairo) && !std::isnan(plain) && !std::isnan(openAndPaint)) {
            std::printf("against cairo stroking the strokes: first paint %.2f of its time (plain ink), %.2f "
                        "(RenderInk); open and first paint %.2f\n",
                        cairo / plain, cairo / rendered, cairo / openAndPaint);
            benchSummary("first page paint, 10,000 strokes", "cairo stroking the strokes", plain / cairo);
            benchSummary("open and first paint", "cairo stroking the strokes", openAndPaint / cairo);
        }
        fixture = nullptr;
    }
    wxEntryCleanup();
    benchmark::Shutdown();
    return 0;
}
