// The SVG writer on analyses the engine made from scripted answers: the
// document it writes, valid SVG 1.1 for xmllint against the DTD found
// through the catalog and drawn by rsvg-convert where the writer put it; the
// frame it fits the ink into; its pieces of underlined text, arcs and arrow
// heads; and the documents it refuses to write.
#include "tests/kinds/analyzer/analyzer_kind_fixture.h"

#include "kinds/analyzer/analyzer_image.h"
#include "kinds/analyzer/analyzer_svg_writer.h"
#include "outside_program.h"

#include <wx/image.h>

#include <cmath>
#include <regex>

using namespace quillane;
using nlohmann::json;
using qztest::strokeLine;

namespace {

std::wstring stroke(std::initializer_list<Point> points)
{
    return strokeLine(points);
}

class AnalyzerSvgTest : public qztest::AnalyzerKindTest {
protected:
    // The SVG of the one result of the script, run with the analysis
    // scripted; empty when the writer refused it.
    std::string svgOf(const json& analysis, const std::wstring& strokes)
    {
        writeAnalysis("scripted.res", analysis);
        EXPECT_EQ(runAnalyzer(L"AddResource scripted.res\n" + strokes), "");
        EXPECT_EQ(context->resultCount(), 1u);
        if (context->resultCount() != 1)
            return {};
        const AnalyzerRecognitionResult& result = analyzerResult(0);
        return analyzerSvgText(result.engine(), result.getDocument()).value_or(std::string());
    }
    std::int32_t lengthOf(const std::wstring& strokes, char* buffer = nullptr, std::int32_t capacity = -1)
    {
        EXPECT_EQ(runAnalyzer(L"AddResource layout.res\n" + strokes), "");
        const AnalyzerRecognitionResult& result = analyzerResult(0);
        return analyzerDocumentToSVG(result.engine(), result.getDocument(), buffer, capacity);
    }

    // xmllint's complaints against the SVG 1.1 DTD, which it finds through
    // the catalog from the document's own identifiers; empty when valid.
    std::string validationProblems(const std::string& svg) const
    {
        const std::filesystem::path file = temp.path() / "checked.svg";
        std::ofstream(file, std::ios::binary) << svg;
        const qztest::ProgramRun run = qztest::runProgram({"xmllint", "--noout", "--nonet", "--valid", file.string()});
        return run.status == 0 ? std::string() : run.output + "\n" + svg;
    }

    // The drawing as rsvg-convert renders it, at the frame's size the
    // document states.
    wxImage rendered(const std::string& svg) const
    {
        const std::filesystem::path file = temp.path() / "drawn.svg";
        const std::filesystem::path png = temp.path() / "drawn.png";
        std::ofstream(file, std::ios::binary) << svg;
        const qztest::ProgramRun run =
            qztest::runProgram({"rsvg-convert", "--background-color=white",
                                "--format=png", "--output=" + png.string(), file.string()});
        EXPECT_EQ(run.status, 0) << run.output;
        wxImage::AddHandler(new wxPNGHandler);
        wxImage image(wxString(png.string()), wxBITMAP_TYPE_PNG);
        wxImage::CleanUpHandlers();
        if (const char* keep = std::getenv("QZ_KEEP_DRAWING"))
            for (const auto& kept : {file, png})
                std::filesystem::copy_file(kept, std::filesystem::path(keep) / kept.filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        return image;
    }
};

// Whether some pixel within two of (x, y) is dark.
bool inkNear(const wxImage& image, double x, double y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
            if (px >= 0 && py >= 0 && px < image.GetWidth() && py < image.GetHeight()
                && image.GetRed(px, py) + image.GetGreen(px, py) + image.GetBlue(px, py) < 3 * 128)
                return true;
        }
    return false;
}

// The frame transform the document states: scale, then x and y offsets.
std::array<double, 3> frameOf(const std::string& svg)
{
    std::smatch m;
    const std::regex frame(R"re(<g transform="scale\(([^)]*)\) translate\(([^,]*),([^)]*)\)">)re");
    if (!std::regex_search(svg, m, frame))
        return {0, 0, 0};
    return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
}

} // namespace

TEST_F(AnalyzerSvgTest, ADocumentWithoutAnalysisIsItsHeadInkAndEnd)
{
    // The second stroke is a single point, drawn one unit to its right.
    const std::string svg = svgOf({{"strokeTypes", {1, 1}}}, stroke({{0, 0}, {100, 50}}) + stroke({{20, 30}}));
    // Ink 110 x 60 with its margin: fitted to the frame's width, centred
    // vertically.
    EXPECT_EQ(svg, "<?xml version=\"1.0\" standalone=\"no\"?>\n"
                   "  <!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                   "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
                   "  <svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"744\" height=\"1052\"\n"
                   "    stroke=\"black\" fill=\"none\" stroke-width=\"2\">\n"
                   "\n"
                   "  <g transform=\"scale(6.76364) translate(5,52.7688)\">\n"
                   "    <g stroke=\"grey\" display=\"none\"> <!-- original ink strokes -->\n"
                   "      <path d=\"M 0 0 L 100 50\" />\n"
                   "      <path d=\"M 20 30 L 21 30\" />\n"
                   "    </g>\n"
                   "  </g>\n"
                   "</svg>\n");
    EXPECT_EQ(validationProblems(svg), "");
}

TEST_F(AnalyzerSvgTest, InkIsFittedToTheFrameAndCentredAcross)
{
    struct Case {
        const char* what;
        std::wstring strokes;
        double scale, x, y;
    };
    const Case cases[] = {
        // 120 x 220 with the margin: the height decides, centred across.
        {"taller than the frame", stroke({{0, 0}, {100, 200}}), 1052.0 / 220, 10 + (744 / (1052.0 / 220) - 120) / 2,
         10},
        // 220 x 120: the width decides, centred down.
        {"wider than the frame", stroke({{0, 0}, {200, 100}}), 744.0 / 220, 10, 10 + (1052 / (744.0 / 220) - 120) / 2},
        // All in one point: nothing to scale, one unit each way.
        {"a single point", stroke({{7, 8}}), 744.0, -7, -8 + (1052 / 744.0 - 1) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string svg = svgOf({{"strokeTypes", {1}}}, c.strokes);
        const auto [scale, x, y] = frameOf(svg);
        EXPECT_NEAR(scale, c.scale, 1e-4 * c.scale);
        EXPECT_NEAR(x, c.x, 1e-3);
        EXPECT_NEAR(y, c.y, 1e-3);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(validationProblems(svg), "");
        analyzerRecognizer.reset();
        context.reset();
    }
}

TEST_F(AnalyzerSvgTest, TextLinesShapesAndTablesAreValidAndDrawnWhereWritten)
{
    const float pi = 3.1415927f;
    const json analysis = {
        {"textLines",
         {{{"geometry", {10, 10, 80, 20, 0, 28, 16}}, {"ranges", {{0, 0, -1}}}, {"label", "abcdefghi"},
           {"underlines", {{{"chars", {0, 2}}, {"ranges", json::array()}},
                           {{"chars", {5, 6}}, {"ranges", json::array()}},
                           {{"chars", {5, 6}}, {"ranges", json::array()}}}}},
          {{"geometry", {10, 40, 80, 20, 0, 58, 16}}, {"ranges", json::array()}, {"label", "Tom & <Jerry>"}},
          {{"geometry", {10, 70, 80, 20, 0, 88, 16}}, {"ranges", json::array()}, {"label", nullptr}}}},
        {"shapes",
         {{{"ranges", {{1, 0, -1}}},
           {"candidates",
            {{{"type", 4012},
              {"primitives",
               {{{"line", {0, 100, 100, 100}}},
                {{"dline", {0, 120, 100, 120}}, {"decorations", {1, 1}}, {"angles", {pi, 0}}},
                {{"darc", {50, 150, 10, 10, 0, 0, 2 * pi}}, {"decorations", {1, 1}}, {"angles", {0, 0}}},
                {{"arc", {50, 150, 10, 20, 0.5, 0, 7}}},
                {{"arc", {50, 150, 10, 10, 0, 0, pi}}},
                {{"darc", {50, 150, 10, 10, 0, 0, -1}}, {"decorations", {0, 0}}, {"angles", {0, 0}}},
                {{"darc", {50, 150, 10, 10, 0, 0, 4}}, {"decorations", {0, 1}}, {"angles", {0, 1}}}}}}}}},
          {{"ranges", {{2, 0, -1}}}, {"candidates", {{{"type", 4015}}}}}}},
        {"tables",
         {{{"size", {1, 1}}, {"ranges", json::array()}, {"rulingLines", {{0, 190, 100, 190}, {0, 195, 100, 195}}},
           {"cells", json::array()}}}},
    };
    const std::string svg = svgOf(analysis, stroke({{0, 0}, {100, 200}}) + stroke({{0, 100}, {100, 100}})
                                                + stroke({{60, 160}, {80, 180}}));
    ASSERT_FALSE(svg.empty());
    EXPECT_EQ(validationProblems(svg), "");

    const auto has = [&svg](const std::string& text) { return svg.find(text) != std::string::npos; };
    // Underlined pieces; the repeated range adds nothing and loses nothing.
    EXPECT_TRUE(has("<text x=\"10\" y=\"28\" textLength=\"80\" font-size=\"24\" fill=\"black\" stroke-width=\"1\">\n"
                    "      <tspan text-decoration=\"underline\">abc</tspan>\n"
                    "      <tspan>de</tspan>\n"
                    "      <tspan text-decoration=\"underline\">fg</tspan>\n"
                    "      <tspan>hi</tspan>\n"
                    "    </text>\n"))
        << svg;
    EXPECT_TRUE(has(">Tom &amp; &lt;Jerry&gt;</text>\n"));
    EXPECT_EQ(svg.find("y=\"88\""), std::string::npos) << "a line without a label is left out";
    // A full arrowed arc of equal radii is a circle without arrows; unequal
    // radii an ellipse turned about its centre.
    EXPECT_TRUE(has("<circle cx=\"50\" cy=\"150\" r=\"10\" />"));
    EXPECT_TRUE(has("<ellipse cx=\"50\" cy=\"150\" rx=\"20\" ry=\"10\" transform=\"rotate(28.6479,50,150)\" />"));
    // A half turn is no large arc; a negative sweep runs the other way.
    EXPECT_TRUE(has("<path d=\"M 60 150 A 10 10 0 0 1 40 150\" />"));
    EXPECT_TRUE(has("A 10 10 0 0 0 "));
    EXPECT_TRUE(has("A 10 10 0 1 1 "));
    // Arrow heads of the shape's primitives 1 and 6, numbered apart.
    EXPECT_TRUE(has("<path d=\"M 0 120 L 100 120\" marker-start=\"url(#arrowStart1)\" marker-end=\"url(#arrowEnd1)\" />"));
    EXPECT_TRUE(has("<marker id=\"arrowStart1\"\n"));
    EXPECT_TRUE(has("orient=\"180\"\n"));
    EXPECT_TRUE(has("marker-end=\"url(#arrowEnd6)\" />"));
    EXPECT_EQ(svg.find("arrowStart6"), std::string::npos);
    EXPECT_EQ(svg.find("arrowStart2"), std::string::npos);
    EXPECT_EQ(svg.find("arrowStart5"), std::string::npos);
    // The rejected shape's stroke drawn as written.
    EXPECT_TRUE(has("<path d=\"M 60 160 L 80 180\" />"));

    const wxImage image = rendered(svg);
    ASSERT_TRUE(image.IsOk());
    const auto [scale, x, y] = frameOf(svg);
    const auto page = [&, s = scale, tx = x, ty = y](double px, double py) {
        return std::pair<double, double>{(px + tx) * s, (py + ty) * s};
    };
    // The table's ruling lines, the plain line, the circle's top and the
    // rejected stroke's middle carry ink; the hidden ink group does not.
    for (const auto& [px, py] : {page(50, 190), page(50, 195), page(20, 100), page(50, 140), page(70, 170)})
        EXPECT_TRUE(inkNear(image, px, py)) << px << " " << py;
    const auto [hx, hy] = page(90, 180);
    EXPECT_FALSE(inkNear(image, hx, hy)) << "the original ink is hidden";
}

TEST_F(AnalyzerSvgTest, CountingAndFillingAgreeAndNothingGoesPastTheCapacity)
{
    const std::wstring strokes = stroke({{0, 0}, {100, 50}}) + stroke({{20, 30}, {40, 10}});
    const std::int32_t length = lengthOf(strokes);
    ASSERT_GT(length, 200);
    std::string buffer(static_cast<std::size_t>(length) + 8, '#');
    EXPECT_EQ(lengthOf(strokes, buffer.data(), length), length);
    EXPECT_EQ(buffer.substr(static_cast<std::size_t>(length)), "########");
    EXPECT_EQ(buffer.substr(0, 5), "<?xml");
    std::string small(108, '#');
    EXPECT_EQ(lengthOf(strokes, small.data(), 100), 100);
    EXPECT_EQ(small.substr(100), "########");
}

TEST_F(AnalyzerSvgTest, DocumentsItCannotWrite)
{
    struct Case {
        const char* what;
        json analysis;
        std::wstring strokes;
    };
    const Case cases[] = {
        {"no strokes", {{"strokeTypes", json::array()}}, L""},
        // The ink's extent is beyond a float.
        {"ink too wide for a number", {{"strokeTypes", {1}}}, stroke({{-3e38f, 0}, {3e38f, 1}})},
        {"a rejected shape naming a stroke the document lacks",
         {{"shapes", {{{"ranges", {{5, 0, -1}}}, {"candidates", {{{"type", 4015}}}}}}}},
         stroke({{0, 0}, {1, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAnalysis("scripted.res", c.analysis);
        ASSERT_EQ(runAnalyzer(L"AddResource scripted.res\n" + c.strokes), "");
        ASSERT_EQ(context->resultCount(), 1u);
        const AnalyzerRecognitionResult& result = analyzerResult(0);
        std::string buffer(64, '#');
        EXPECT_EQ(analyzerDocumentToSVG(result.engine(), result.getDocument(), nullptr, -1), -1);
        EXPECT_EQ(analyzerDocumentToSVG(result.engine(), result.getDocument(), buffer.data(), 64), -1);
        EXPECT_EQ(analyzerSvgText(result.engine(), result.getDocument()), std::nullopt);
        analyzerRecognizer.reset();
        context.reset();
    }
}

TEST(AnalyzerEllipsePoint, PolarAnglesOnTurnedEllipses)
{
    // Second radius along the ellipse's own x axis, first along its y axis.
    const SvgPoint right = ellipsePoint(10, 20, 5, 8, 0, 0);
    EXPECT_NEAR(right.x, 18, 1e-5);
    EXPECT_NEAR(right.y, 20, 1e-5);
    const SvgPoint down = ellipsePoint(10, 20, 5, 8, 0, 3.14159265f / 2);
    EXPECT_NEAR(down.x, 10, 1e-5);
    EXPECT_NEAR(down.y, 25, 1e-5);
    // Turned a quarter: the x axis now points down.
    const SvgPoint turned = ellipsePoint(0, 0, 5, 8, 3.14159265f / 2, 0);
    EXPECT_NEAR(turned.x, 0, 1e-5);
    EXPECT_NEAR(turned.y, 8, 1e-5);
    // Under 45 degrees the point lies on the diagonal, not at the parameter.
    const SvgPoint diagonal = ellipsePoint(0, 0, 5, 8, 0, 3.14159265f / 4);
    EXPECT_NEAR(diagonal.x, diagonal.y, 1e-5);
    EXPECT_NEAR(diagonal.x * diagonal.x / 64 + diagonal.y * diagonal.y / 25, 1, 1e-5);
}
