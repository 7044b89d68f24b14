// Recognizing a page of 1,000 handwriting-like strokes with each of the seven
// kinds, from the page's script to the kind's filled result tree, as the main
// window does it: the general configuration applied, the run of the active
// kind over the engine this build makes, and every result added to a real
// tree window as it comes. Beside it, the time spent inside the engine's
// calls during the same work (its timing hook), which is not ours to speed
// up. Images made by outside programs (LaTeX) are turned off: the point is
// our code's share. A third row per kind makes every item the tree can show
// after the run, as expanding them all does (without the toolkit's own work of
// opening them).
//
// It needs a display: scripts/bench runs it under Xvfb when there is none.
#include "app/core/recognition_run.h"
#include "recognition/recognition_context.h"
#include "settings/config_store.h"
#include "settings/settings.h"
#include "document/document.h"
#include "document/script.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine.h"
#include "kinds/keyboard/keyboard_layouts.h"
#include "kinds/kind_registration.h"
#include "kinds/music/music_result.h"
#include "recognition/engine_library.h"
#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/wupdlock.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

// Outside the unnamed namespace: the toolkit's macro below defines a
// wxGetApp() for it, which would otherwise be an unused function here.
class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

namespace {

using namespace quillane;

constexpr int kStrokes = 1000;

std::wstring number(double value) { return std::to_wstring(static_cast<long>(std::lround(value))); }

std::wstring box(double x, double y, double w, double h)
{
    return L"AddActiveBox " + number(x) + L" " + number(y) + L" " + number(w) + L" " + number(h) + L"\n";
}

// A letter-like loop of 24 to 40 points from (x, y), about 14 wide and 20
// high, jittered.
Stroke letter(double x, double y, int index, std::mt19937& random)
{
    std::uniform_real_distribution<double> jitter(-0.5, 0.5);
    const int points = 24 + index % 17;
    Stroke stroke;
    for (int i = 0; i < points; ++i) {
        const double t = static_cast<double>(i) / (points - 1);
        stroke.push_back({static_cast<float>(x + 10 * t + 4 * std::sin(t * 9) + jitter(random)),
                          static_cast<float>(y - 10 * std::sin(t * 6.3) * (0.5 + t) + jitter(random))});
    }
    return stroke;
}

Stroke polyline(std::initializer_list<Point> corners, int perSide)
{
    Stroke stroke;
    const Point* previous = nullptr;
    for (const Point& corner : corners) {
        if (previous)
            for (int i = 1; i <= perSide; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(perSide);
                stroke.push_back({previous->x + (corner.x - previous->x) * t, previous->y + (corner.y - previous->y) * t});
            }
        else
            stroke.push_back(corner);
        previous = &corner;
    }
    return stroke;
}

Stroke circle(double cx, double cy, double radius, int points)
{
    Stroke stroke;
    for (int i = 0; i <= points; ++i) {
        const double a = 2 * M_PI * i / points;
        stroke.push_back({static_cast<float>(cx + radius * std::cos(a)), static_cast<float>(cy + radius * std::sin(a))});
    }
    return stroke;
}

// Lines of four-letter words; each line a field of its own when asked, else
// one field over the whole page.
void writtenLines(Page& page, const std::wstring& resources, bool fieldPerLine, const std::wstring& fieldEnd = {})
{
    std::mt19937 random(31);
    constexpr int kLines = 25, kPerLine = kStrokes / kLines;
    std::wstring script;
    if (!fieldPerLine)
        script = L"StartField page\n" + resources + box(-100, -100, 5000, 5000) + fieldEnd;
    for (int line = 0; line < kLines; ++line) {
        const double y = 100 + 60 * line;
        if (fieldPerLine)
            script += L"StartField line " + std::to_wstring(line + 1) + L"\n" + resources +
                box(0, y - 30, 2000, 45) + fieldEnd;
        for (int s = 0; s < kPerLine; ++s) {
            const int word = s / 4, inWord = s % 4;
            page.strokes.push_back(letter(50 + word * 110 + inWord * 18, y, line * kPerLine + s, random));
        }
    }
    page.script = Script::parse(script);
}

// Taps of a few points on the keys of the built-in layout.
void typedKeys(Page& page)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(90, 680), y(570, 900);
    for (int s = 0; s < kStrokes; ++s) {
        const float px = static_cast<float>(x(random)), py = static_cast<float>(y(random));
        page.strokes.push_back(Stroke{{px, py}, {px + 2, py + 1}, {px + 4, py + 3}, {px + 5, py + 2}, {px + 6, py + 4}});
    }
    page.script = Script::parse(L"StartField typing\n" + box(0, 500, 800, 450) + keyboardLayoutText(0));
}

// A grid of circles, lines, triangles and rectangles.
void drawnShapes(Page& page)
{
    for (int s = 0; s < kStrokes; ++s) {
        const float x = static_cast<float>(60 + (s % 40) * 50), y = static_cast<float>(60 + (s / 40) * 50);
        switch (s % 4) {
        case 0: page.strokes.push_back(circle(x + 18, y + 18, 16, 32)); break;
        case 1: page.strokes.push_back(polyline({{x, y + 36}, {x + 36, y}}, 12)); break;
        case 2: page.strokes.push_back(polyline({{x, y + 36}, {x + 18, y}, {x + 36, y + 36}, {x, y + 36}}, 8)); break;
        default: page.strokes.push_back(polyline({{x, y}, {x + 36, y}, {x + 36, y + 30}, {x, y + 30}, {x, y}}, 6)); break;
        }
    }
    page.script = Script::parse(L"StartField shapes\nAddResource shape.res\n" + box(0, 0, 3000, 3000));
}

// Twenty formulas of fifty symbols: minus signs, ones, zeros and letters.
void writtenFormulas(Page& page)
{
    std::mt19937 random(5);
    constexpr int kFormulas = 20, kSymbols = kStrokes / kFormulas;
    std::wstring script;
    for (int f = 0; f < kFormulas; ++f) {
        const float y = static_cast<float>(100 + 80 * f);
        script += L"StartField formula " + std::to_wstring(f + 1) + L"\nAddResource math.res\n" +
            box(0, y - 40, 2000, 70);
        for (int s = 0; s < kSymbols; ++s) {
            const float x = static_cast<float>(50 + 30 * s);
            switch (s % 4) {
            case 0: page.strokes.push_back(polyline({{x, y - 10}, {x + 20, y - 10}}, 10)); break;
            case 1: page.strokes.push_back(polyline({{x + 10, y - 25}, {x + 10, y + 5}}, 10)); break;
            case 2: page.strokes.push_back(circle(x + 10, y - 10, 10, 24)); break;
            default: page.strokes.push_back(letter(x, y, f * kSymbols + s, random)); break;
            }
        }
    }
    page.script = Script::parse(script);
}

// Ten staves of fifty quarter notes, a head and a stem stroke each, with the
// typed elements the music kind reads.
void writtenStaves(Page& page)
{
    constexpr int kStaves = 10, kNotes = kStrokes / (2 * kStaves);
    std::wstring script;
    for (int staff = 0; staff < kStaves; ++staff) {
        const double top = 100 + 150 * staff, gap = 10;
        script += L"StartField staff " + std::to_wstring(staff + 1) + L"\n" + box(0, top - 50, 3000, 150) +
            L"AddResource music.res\nAddStaff 5 " + number(top) + L" " + number(gap) + L"\nAddClef G 0 " +
            number(top + 30) + L" 10 " + number(top - 10) + L" 20 60\n";
        for (int n = 0; n < kNotes; ++n) {
            const double x = 60 + 45 * n, y = top + 5 * (n % 9);
            script += L"AddHead black " + number(x) + L" " + number(y) + L" 12 10\nAddStem up " + number(x + 11) +
                L" " + number(y - 35) + L" 2 38\n";
            page.strokes.push_back(circle(x + 6, y + 5, 5, 16));
            page.strokes.push_back(polyline({{static_cast<float>(x + 12), static_cast<float>(y + 3)},
                                             {static_cast<float>(x + 12), static_cast<float>(y - 34)}},
                                            12));
        }
    }
    page.script = Script::parse(script);
}

struct KindPage {
    const wchar_t* kind;
    std::function<void(Page&)> make;
};

const std::vector<KindPage>& kindPages()
{
    static const std::vector<KindPage> pages{
        {L"Keyboard", typedKeys},
        {L"Text", [](Page& page) { writtenLines(page, L"AddResource text-en.res\n", true); }},
        {L"Shape", drawnShapes},
        {L"InkSearch",
         [](Page& page) { writtenLines(page, L"AddResource inksearch.res\n", false, L"StringQuery the\n"); }},
        {L"Math", writtenFormulas},
        {L"Analyzer",
         [](Page& page) {
             writtenLines(page, L"AddResource analyzer.res\nAddResource text-en.res\nAddResource shape.res\n", false);
         }},
        {L"Music", writtenStaves},
    };
    return pages;
}

// The settings, the window that holds the trees, and an engine of the
// library whose debug interface reads the timing hook's sum.
struct Fixture {
    ConfigStore store{wxString()};
    wxFrame* frame = nullptr;
    EngineHandle engine;
    const qzDebugTable* debug = nullptr;

    Fixture()
    {
        setSettingsStore(&store);
        store.Write("DravelinEngine", wxString::FromUTF8(QZ_BENCH_ENGINE_LIBRARY));
        store.Write("ResourceDirectories", wxString::FromUTF8(QZ_BENCH_RESOURCE_DIRECTORY));
        store.Write("LaTeXRendering", 0L);
        registerRecognitionKinds();
        // With its image turned off, each music result says so in a box that
        // waits for the user.
        setMusicMessageHandler([](const MusicRenderMessage&) {});
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(600, 800));
        frame->Show();
    }
    // The hook stays on for the process once an engine is made with it, so
    // the runs without it come first.
    bool startEngineTiming()
    {
        if (!engine) {
            ::setenv("QZ_SUBSTITUTE_TIMING", "1", 1);
            engine = EngineLibraryRegistry::instance().createDefaultEngine();
            if (engine)
                debug = engineInterface<qzDebugTable>(engine.get(), QZ_IF_DEBUG);
        }
        return debug != nullptr;
    }
    ~Fixture()
    {
        setMusicMessageHandler({});
        engine.reset();
        frame->Destroy();
        setSettingsStore(nullptr);
    }
    std::int64_t engineNanoseconds() const { return debug ? debug->timedNanoseconds(engine.get()) : 0; }
};

Fixture* fixture = nullptr;

enum class Row { Run, EngineTimed, AllItems };

// With the engine's timing hook off, the whole run as the program runs it;
// with it on, the same beside the time inside the engine's calls; then the
// run with every item of the tree made at its end, as expanding them all
// makes them.
void BM_RecognizePage(benchmark::State& state, const KindPage& kindPage, Row row)
{
    const bool engineTimed = row != Row::Run;
    // Active, as the window's run takes it.
    ExtensionRegistry::instance().setActive(kindPage.kind);
    QuillaneExtension* kind = ExtensionRegistry::instance().activeExtension();
    if (!kind || kind != ExtensionRegistry::instance().find(kindPage.kind) ||
        (engineTimed && !fixture->startEngineTiming())) {
        state.SkipWithError("no such kind, or no engine");
        return;
    }
    Page page;
    kindPage.make(page);
    RecognitionTree* tree = kind->createRecognitionTree(fixture->frame, wxID_ANY);
    if (!tree) {
        state.SkipWithError("the kind makes no tree");
        return;
    }
    tree->SetSize(fixture->frame->GetClientSize());
    const std::wstring applicationDirectory = widenUtf8(QZ_BENCH_APPLICATION_DIRECTORY);
    std::size_t results = 0;
    std::int64_t engineTotal = 0;
    std::chrono::steady_clock::duration wholeTotal{};
    for (auto _ : state) {
        // Each run is the page's first: an earlier run's segmentation would
        // give its stroke lines again (what running again on the same ink
        // gains), which the user's first run does not have.
        state.PauseTiming();
        page.scriptInk = ScriptInk();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t engineBefore = fixture->engineNanoseconds();
        applyGeneralConfiguration(page, getRecognitionPreferences(), Script());
        // As the window's run: the tree places its items once, at the end.
        std::optional<wxWindowUpdateLocker> frozen(tree);
        tree->clear();
        results = 0;
        const std::optional<std::string> failure =
            runRecognition(kind, page, applicationDirectory, [&](RecognitionResult* result) {
                if (result) {
                    addResultItem(*tree, *result);
                    ++results;
                }
            });
        frozen.reset();
        if (row == Row::AllItems && !failure)
            tree->GetCount();
        engineTotal += fixture->engineNanoseconds() - engineBefore;
        wholeTotal += std::chrono::steady_clock::now() - start;
        if (failure) {
            state.SkipWithError(failure->c_str());
            break;
        }
    }
    // The toolkit's own count: the items made so far; then every item the
    // tree can show.
    const unsigned made = tree->wxTreeCtrl::GetCount();
    const unsigned items = tree->GetCount();
    tree->Destroy();
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double whole = std::chrono::duration<double, std::milli>(wholeTotal).count() / iterations;
    const double engine = static_cast<double>(engineTotal) / 1e6 / iterations;
    state.counters["whole_ms"] = whole;
    if (engineTimed) {
        state.counters["engine_ms"] = engine;
        state.counters["ours_ms"] = whole - engine;
    }
    state.counters["results"] = static_cast<double>(results);
    state.counters["tree_items"] = static_cast<double>(items);
    state.counters["items_made"] = static_cast<double>(made);
    state.counters["strokes"] = static_cast<double>(page.strokes.size());
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "bench_kind_recognition needs a display (xvfb-run).\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    // Logged errors on the console, not in a box that waits.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    {
        Fixture shared;
        fixture = &shared;
        for (const auto& [row, suffix] : {std::pair{Row::Run, ""}, std::pair{Row::EngineTimed, "/engine_timed"},
                                          std::pair{Row::AllItems, "/all_items"}})
            for (const KindPage& kindPage : kindPages())
                benchmark::RegisterBenchmark(("BM_RecognizePage/" + narrowToUtf8(kindPage.kind) + suffix).c_str(),
                                             BM_RecognizePage, kindPage, row)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
        benchmark::RunSpecifiedBenchmarks();
        fixture = nullptr;
    }
    wxEntryCleanup();
    benchmark::Shutdown();
    return 0;
}
