// The loader's text and XML readers against a baseline from a well-kept
// library on the same bytes:
// - the qnf and UNIPEN readers against std::from_chars over the same lines
//   (keyword lines skipped, two numbers per point line): the lower bound of
//   any reader of these files; ours are timed into a handler that ignores the
//   events and into the document builder (the whole load);
// - the XML parser against expat, both with handlers that only count, over a
//   pen-file-like document of strokes with attribute-heavy elements and long
//   point texts, and over a document of small elements.
// Ends with a table of the ratios (above 1: ours is faster).
#include "inkformats/document_builder.h"
#include "inkformats/quillane_reader.h"
#include "inkformats/unp_reader.h"
#include "inkformats/xml_parser.h"
#include "recording_reporter.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <charconv>
#include <cstring>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 2000 strokes of 100 points make 200,000 points per text file; elementXml() also scales its
// element count from kStrokes.
constexpr int kStrokes = 2000;
constexpr int kPointsPerStroke = 100;

struct TextFile {
    std::string name;
    std::string bytes;
    int64_t points = 0;
};

// Strokes of a smooth pen path with the numbers as each format's writer
// prints them: qnf "%f %f", UNIPEN "%g %g".
TextFile penFile(bool qnf)
{
    // The fixed seed gives both formats the same walk, so their files differ only in keywords and
    // number notation. x and y carry on from one stroke to the next.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    TextFile file{qnf ? "qnf" : "unp", "", 0};
    std::string& out = file.bytes;
    out += qnf ? "StartPage\nSetPageBox 0.000000 0.000000 5600.000000 7920.000000\n" : ".VERSION 1.0\n.COORD X Y\n";
    // Large enough for any line: 200,000 steps of at most 3 keep a coordinate below 601,001 in
    // size, so two "%f" numbers with signs, space and newline take about 30 characters. Nothing is
    // cut off, and snprintf's result is the number of bytes to append.
    char line[64];
    double x = 1000, y = 1000;
    for (int s = 0; s < kStrokes; ++s) {
        out += qnf ? "AddStroke\n" : ".PEN_DOWN\n";
        for (int i = 0; i < kPointsPerStroke; ++i) {
            x += step(rng);
            y += step(rng);
            // "%f" keeps six decimals and "%g" six significant digits: 1002.345678 becomes
            // "1002.345678" in qnf but "1002.35" in UNIPEN, so the UNIPEN file has fewer digits to
            // parse.
            const int n = qnf ? std::snprintf(line, sizeof line, "%f %f\n", x, y)
                              : std::snprintf(line, sizeof line, "%g %g\n", x, y);
            out.append(line, static_cast<size_t>(n));
            ++file.points;
        }
        if (!qnf)
            out += ".PEN_UP\n";
    }
    return file;
}

// A handler that keeps nothing: the reader's own cost.
class NullHandler : public qz::DocumentHandler {
public:
    // The arguments are ignored; they are there because ourReader() constructs every handler type
    // with three ints.
    NullHandler(int, int, int) {}
    int64_t points = 0;
    void addPoint(int, int, int, int) override { ++points; }
};

// Handler, stream and reader are made afresh in each iteration, so the time includes their set-up
// and tear-down and the copy of the bytes into the stream. With DocumentBuilder as the handler it
// also includes building the document.
template <class Reader, class Handler>
void ourReader(benchmark::State& state, const TextFile& file)
{
    for (auto _ : state) {
        Handler handler(0, 0, 0);
        std::istringstream input(file.bytes);
        Reader reader;
        // A run marked with an error is left out by RecordingReporter, so its row in the final
        // table shows NaN instead of a speed.
        if (!reader.read(handler, L"bench", input))
            state.SkipWithError("the reader refused the file");
        benchmark::DoNotOptimize(&handler);
    }
    // This produces the items_per_second counter that RecordingReporter stores. fromChars() must
    // count the same points, or the ratio between the two would mean nothing.
    state.SetItemsProcessed(state.iterations() * file.points);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}

// The lower bound: lines split in place, keyword lines skipped, two numbers
// converted with std::from_chars into a point list.
void fromChars(benchmark::State& state, const TextFile& file)
{
    // Kept outside the loop: clear() leaves the capacity in place, so later iterations do not pay
    // for growing the list.
    std::vector<std::pair<int, int>> points;
    for (auto _ : state) {
        points.clear();
        const char* p = file.bytes.data();
        const char* end = p + file.bytes.size();
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            // A last line without a newline ends at the end of the buffer; p then moves beyond end
            // and the loop stops.
            if (eol == nullptr)
                eol = end;
            double x = 0, y = 0;
            // from_chars does not skip blanks and fails on a line that starts with a letter or
            // with ".P", which is how keyword lines drop out. For "1002.35 998.5" it stops at the
            // space, + 1 steps over it, and (1002, 998) is stored. The test against eol keeps that
            // step within the line when only one number is there.
            const auto rx = std::from_chars(p, eol, x);
            if (rx.ec == std::errc() && rx.ptr < eol) {
                const auto ry = std::from_chars(rx.ptr + 1, eol, y);
                if (ry.ec == std::errc())
                    points.emplace_back(static_cast<int>(x), static_cast<int>(y));
            }
            p = eol + 1;
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * file.points);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}

// ---- XML ----

struct XmlFile {
    std::string name;
    std::string bytes;
};

// Few elements with long texts: each Points element holds 100 triples of at most 16 bytes, so up
// to 1600 bytes of character data.
XmlFile strokeXml()
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coordinate(0, 20000);
    XmlFile file{"strokes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document version=\"2\">\n"};
    std::string& out = file.bytes;
    for (int s = 0; s < kStrokes; ++s) {
        out += "  <Stroke Color=\"FF0000\" LineWidth=\"1\" StartTime=\"2024-05-17 10:11:12.345\">\n    <Points>";
        for (int i = 0; i < kPointsPerStroke; ++i)
            out += std::to_string(coordinate(rng)) + "," + std::to_string(coordinate(rng)) + ",128 ";
        out += "</Points>\n  </Stroke>\n";
    }
    out += "</Document>\n";
    return file;
}

// The opposite load: 40,000 empty elements with three attributes each, so the cost lies in tags
// and attributes rather than in text.
XmlFile elementXml()
{
    XmlFile file{"elements", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n"};
    std::string& out = file.bytes;
    for (int i = 0; i < kStrokes * 20; ++i)
        out += "<path id=\"p" + std::to_string(i) + "\" d=\"M 1 2 L 3 4\" style=\"stroke:#000\"/>\n";
    out += "</svg>\n";
    return file;
}

// Counts one event per callback, attributes included, to match the handlers given to expat. The
// totals need not agree, since a parser may deliver one text in several pieces.
class CountingParser : public qz::XmlParser {
public:
    using XmlParser::XmlParser;
    int64_t events = 0;
    void startElement(const std::string&) override { ++events; }
    void attribute(const std::string&, const std::string&) override { ++events; }
    void endElement(const std::string&) override { ++events; }
    void characters(const std::string&) override { ++events; }
};

void ourXml(benchmark::State& state, const XmlFile& file)
{
    for (auto _ : state) {
        std::istringstream input(file.bytes);
        CountingParser parser(input.rdbuf());
        parser.parse();
        if (!parser.ok())
            state.SkipWithError("the parser failed");
        benchmark::DoNotOptimize(parser.events);
    }
    // The items here are bytes, so items_per_second divided by 1e6 is the MB per second that
    // printRatios() shows.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}

// The parser is created and freed in each iteration, as in ourXml(). Expat reads the whole string
// in place in one call, whereas ourXml() first copies it into a stream.
void expatXml(benchmark::State& state, const XmlFile& file)
{
    for (auto _ : state) {
        int64_t events = 0;
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &events);
        // The lambdas capture nothing, so they convert to the plain function pointers expat takes;
        // the counter reaches them through the user data pointer.
        XML_SetElementHandler(
            parser,
            [](void* data, const XML_Char*, const XML_Char** attributes) {
                auto& n = *static_cast<int64_t*>(data);
                ++n;
                // The array holds name and value pointers in turn and ends with a null, so steps
                // of two count each attribute once: a path element adds 1 + 3 here.
                for (; *attributes != nullptr; attributes += 2)
                    ++n;
            },
            [](void* data, const XML_Char*) { ++*static_cast<int64_t*>(data); });
        XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int) { ++*static_cast<int64_t*>(data); });
        if (XML_Parse(parser, file.bytes.data(), static_cast<int>(file.bytes.size()), 1) != XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}

// Finds the speeds by benchmark name, so the names built here must match those registered in
// main(). A benchmark that was filtered out gives NaN, which carries through the division.
// Example: 30 against a base of 40 prints 0.750, so ours is slower.
void printRatios(const std::vector<TextFile>& texts, const std::vector<XmlFile>& xmls, const RecordingReporter& r)
{
    std::printf("\nText readers, million points per second, and ours against std::from_chars (x faster):\n");
    std::printf("%-10s %10s %10s %10s %12s %12s\n", "format", "ours", "ours+doc", "from_chars", "ours/fc",
                "ours+doc/fc");
    for (const TextFile& f : texts) {
        const double ours = r.speed("Text/Ours/" + f.name) / 1e6, built = r.speed("Text/OursBuilt/" + f.name) / 1e6,
                     base = r.speed("Text/FromChars/" + f.name) / 1e6;
        std::printf("%-10s %10.2f %10.2f %10.2f %12.3f %12.3f\n", f.name.c_str(), ours, built, base, ours / base,
                    built / base);
        benchSummary("loader text reader " + f.name, "std::from_chars", ours / base);
    }
    std::printf("\nXML parser, MB per second, and ours against expat (x faster):\n");
    std::printf("%-10s %10s %10s %10s\n", "document", "ours", "expat", "ours/expat");
    for (const XmlFile& f : xmls) {
        const double ours = r.speed("Xml/Ours/" + f.name) / 1e6, expat = r.speed("Xml/Expat/" + f.name) / 1e6;
        std::printf("%-10s %10.1f %10.1f %10.3f\n", f.name.c_str(), ours, expat, ours / expat);
        benchSummary("XML parser, " + f.name, "expat", ours / expat);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken its own flags out of argv, so whatever is left is an unknown
    // argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The registered lambdas keep pointers to these elements, so both vectors must outlive the
    // runs and must not be resized.
    const std::vector<TextFile> texts = {penFile(true), penFile(false)};
    const std::vector<XmlFile> xmls = {strokeXml(), elementXml()};
    const auto reg = [](const std::string& name, auto fn) { benchmark::RegisterBenchmark(name.c_str(), fn); };
    for (const TextFile& f : texts) {
        const TextFile* p = &f;
        const bool qnf = f.name == "qnf";
        // Reader and handler are template arguments, so the format has to be chosen by a branch
        // rather than passed as a value. The literal names must end in the file's name for the
        // table to find them.
        if (qnf) {
            reg("Text/Ours/qnf", [p](benchmark::State& s) { ourReader<qz::QuillaneReader, NullHandler>(s, *p); });
            reg("Text/OursBuilt/qnf",
                [p](benchmark::State& s) { ourReader<qz::QuillaneReader, qz::DocumentBuilder>(s, *p); });
        } else {
            reg("Text/Ours/unp", [p](benchmark::State& s) { ourReader<qz::UnpReader, NullHandler>(s, *p); });
            reg("Text/OursBuilt/unp",
                [p](benchmark::State& s) { ourReader<qz::UnpReader, qz::DocumentBuilder>(s, *p); });
        }
        reg("Text/FromChars/" + f.name, [p](benchmark::State& s) { fromChars(s, *p); });
    }
    for (const XmlFile& f : xmls) {
        const XmlFile* p = &f;
        reg("Xml/Ours/" + f.name, [p](benchmark::State& s) { ourXml(s, *p); });
        reg("Xml/Expat/" + f.name, [p](benchmark::State& s) { expatXml(s, *p); });
    }

    RecordingReporter reporter;
    // The table is printed only after this returns, because the reporter's map is filled during
    // the runs.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(texts, xmls, reporter);
    return 0;
}
