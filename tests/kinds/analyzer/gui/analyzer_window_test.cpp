// The kind "Analyzer" in the main window, end to end: a page of text lines,
// a table and shapes analysed through the substitute engine, its analysis
// listed in the kind's tree, and its picture, drawn by Inkscape, shown in
// the viewer over the window.
#include "kinds/analyzer/analyzer_extension.h"
#include "recognition/recognition_context.h"
#include "kinds/analyzer/analyzer_tree.h"
#include "kinds/analyzer/analyzer_viewer.h"

#include "app/gui/dialog_expectations.h"
#include "outside_program.h"
#include "recognition/gui/tree_support.h"
#include "tests/app/gui/kind_window_fixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace quillane;
using nlohmann::json;

namespace {

using Points = std::vector<std::pair<int, int>>;

Points straight(int x0, int y0, int x1, int y1)
{
    Points points;
    for (int i = 0; i <= 10; ++i)
        points.emplace_back(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
    return points;
}

class AnalyzerWindowTest : public qztest::KindWindowTest {
protected:
    AnalyzerWindowTest() : KindWindowTest(L"Analyzer", analyzerExtension())
    {
        // Two written lines, a table of two cells, a box and a circle drawn
        // as the analysis says.
        const json analysis = {
            {"kind", "analyzer"},
            {"strokeTypes", {1, 1, 4, 4, 4, 5, 5}},
            {"textLines",
             {{{"geometry", {1000, 1000, 4000, 800, 0, 1800, 600}}, {"ranges", {{0, 0, 10}}}, {"label", "first line"}},
              {{"geometry", {1000, 2200, 4000, 800, 0, 3000, 600}}, {"ranges", {{1, 0, 10}}}, {"label", "second"}}}},
            {"tables",
             {{{"size", {1, 2}},
               {"ranges", {{2, 0, 10}, {3, 0, 10}, {4, 0, 10}}},
               {"rulingLines", {{1000, 4000, 7000, 4000}, {1000, 5500, 7000, 5500}, {4000, 4000, 4000, 5500}}},
               {"cells",
                {{{"position", {0, 0, 0, 0}}, {"box", {1000, 4000, 3000, 1500, 0}}, {"borders", {1, 1, 1, 1}}},
                 {{"position", {0, 0, 1, 1}}, {"box", {4000, 4000, 3000, 1500, 0}}, {"borders", {1, 1, 1, 1}}}}}}}},
            {"shapes",
             {{{"ranges", {{5, 0, 10}}},
               {"candidates", {{{"type", 4012}, {"primitives", {{{"line", {1000, 7000, 4000, 7000}}}}}}}}},
              {{"ranges", {{6, 0, 10}}}, {"candidates", {{{"type", 4015}}}}}}},
            {"groups", {{{"type", 0}, {"elements", {{{"textLine", 0}}, {{"textLine", 1}}}}}}}};
        folder_.write("res/layout.res",
                      json{{"qzres", 1}, {"type", "analyzer"}, {"answer", analysis}}.dump());
        store_.store().Write("InkscapeExecutable", "inkscape");
        store_.store().Write("InkscapeTemporaryDirectory", wxString(folder_.path().string()));
    }
};

} // namespace

TEST_F(AnalyzerWindowTest, AMixedPageIsAnalysedListedAndItsPictureShown)
{
    const std::wstring ink =
        inkFile("page.qnf", {straight(1000, 1500, 5000, 1500), straight(1000, 2700, 5000, 2700),
                             straight(1000, 4000, 7000, 4000), straight(1000, 5500, 7000, 5500),
                             straight(4000, 4000, 4000, 5500), straight(1000, 7000, 4000, 7000),
                             straight(5000, 7000, 6000, 8000)});
    // Inkscape keeps its own files under the user's folders.
    const std::filesystem::path home = folder_.path() / "home";
    std::filesystem::create_directories(home);
    const qztest::ScopedEnv homeVariable{"HOME", home.string()};
    const qztest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
    const qztest::ScopedEnv cache{"XDG_CACHE_HOME", (home / "cache").string()};
    QuillaneFrame& frame = open();
    ASSERT_EQ(ExtensionRegistry::instance().activeExtension(), &analyzerExtension());
    recognize(ink, L"StartField page\nAddResource layout.res\nAddActiveBox -500 -500 10000 10000\n");

    auto* tree = dynamic_cast<AnalyzerRecognitionTree*>(frame.resultTree());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(recognitionOf(frame.currentPage()).resultCount(), 1u);
    const wxTreeItemId result = qztest::itemAt(*tree, {0});
    for (const wchar_t* group : {L"STROKES (7)", L"TEXT LINES (2)", L"TABLES (1)", L"SHAPES", L"GROUPS"})
        EXPECT_TRUE(tree->childWithText(result, group).IsOk()) << wxString(group) << " under " << tree->GetItemText(result);
    tree->SelectItem(tree->childWithText(tree->childWithText(result, L"TABLES (1)"), L"Table 0 (1 rows x 2 columns)"));
    keepScreen("analyzer_window.png");

    bool shown = false;
    wxTEST_DIALOG(frame.showResultAt({0, 0}, 0), qztest::ExpectDialog<AnalyzerResultViewer>([&](AnalyzerResultViewer& viewer) {
                      shown = viewer.hasImage();
                      viewer.Show();
                      viewer.Raise();
                      for (int i = 0; i < 20; ++i) {
                          qztest::processEvents();
                          wxMilliSleep(20);
                      }
                      const std::string shot = (qztest::buildFolder() / "tests" / "analyzer_viewer.png").string();
                      EXPECT_EQ(qztest::runProgram({"import", "-window", "root", shot}).status, 0);
                      viewer.Hide();
                      return wxID_OK;
                  }));
    EXPECT_TRUE(shown);
}
