// The analyzer result tree in a window, filled from a scripted analysis of a
// mixed page (text lines, a table, shapes, a group) run by the substitute
// engine: its nodes and pictures, the ink each node stands for, what it
// draws for a selection, and the node a clicked stroke selects.
#include "tests/kinds/analyzer/analyzer_kind_fixture.h"

#include "document/recording.h"
#include "app/gui/dialog_expectations.h"
#include "kinds/analyzer/analyzer_extension.h"
#include "kinds/analyzer/analyzer_tree.h"
#include "kinds/analyzer/analyzer_viewer.h"
#include "recognition/recognition_context.h"
#include "recognition/gui/tree_support.h"
#include "toolkit_tests.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <algorithm>

using namespace quillane;
using nlohmann::json;
using quillane::testing::RecordingPainter;
using qztest::strokeLine;

namespace {

class AnalyzerTreeTest : public qztest::AnalyzerKindTest {
protected:
    void SetUp() override
    {
        AnalyzerKindTest::SetUp();
        store.Write("TreeFontSize", 11L);
        store.Write("TreeFontName", wxString("DejaVu Sans"));
        store.Write("ShowSelectedCandidateIndex", 0L);
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 600));
        tree = new AnalyzerRecognitionTree(frame, wxID_ANY);
        frame->Show();
        qztest::processEvents();
        tree->clear();
    }
    void TearDown() override
    {
        frame->Destroy();
        qztest::processEvents();
        AnalyzerKindTest::TearDown();
    }

    // Six strokes of five points: text, text, table, shape, correction, and
    // one of a type the tree does not group.
    static std::wstring sixStrokes()
    {
        std::wstring strokes;
        for (int s = 0; s < 6; ++s)
            strokes += strokeLine({{0, 10.0f * s}, {10, 10.0f * s}, {20, 10.0f * s}, {30, 10.0f * s},
                                   {40, 10.0f * s}});
        return strokes;
    }
    static json mixedPage()
    {
        return {{"strokeTypes", {1, 1, 4, 5, 6, 0}},
                {"textLines",
                 {{{"geometry", {10, 10, 80, 20, 0, 28, 16}},
                   {"ranges", {{0, 0, 4}, {1, 0, 4}}},
                   {"label", "hello world"},
                   {"underlines", {{{"chars", {0, 4}}, {"ranges", json::array()}}}}},
                  {{"geometry", {10, 40, 80, 20, 0, 58, 16}}, {"ranges", json::array()}, {"label", nullptr}}}},
                {"tables",
                 {{{"size", {1, 2}},
                   {"ranges", {{2, 0, 4}}},
                   {"rulingLines", {{0, 100, 100, 100}}},
                   {"cells",
                    {{{"position", {0, 0, 0, 0}}, {"box", {0, 90, 50, 20, 0}}, {"borders", {0, 1, 0, 1}}},
                     {{"position", {0, 0, 1, 1}}, {"box", {50, 90, 50, 20, 0}}, {"borders", {1, 1, 1, 1}}}}}}}},
                {"shapes", {{{"ranges", {{3, 0, 4}}}, {"candidates", {{{"type", 4015}}}}}}},
                {"groups",
                 {{{"type", 1}, {"elements", {{{"textLine", 0}}, {{"cell", {0, 1}}}, {{"shape", 0}}}}}}}};
    }
    void analyse(const json& analysis, const std::wstring& strokes = sixStrokes())
    {
        writeAnalysis("scripted.res", analysis);
        ASSERT_EQ(runAnalyzer(L"AddResource scripted.res\n" + strokes), "");
        ASSERT_EQ(context->resultCount(), 1u);
        addResultItem(*tree, analyzerResult(0));
    }

    // The tree as indented lines, each with its picture's kind name.
    std::string dump(const wxTreeItemId& item, int depth = 0) const
    {
        std::string out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            const std::string text = tree->GetItemText(child).ToStdString();
            out += std::string(2 * depth, ' ') + text + " [" + kindOf(child) + "]\n";
            // What the text and shape trees show below is theirs to test.
            if (text != "Text recognition" && text != "Candidates")
                out += dump(child, depth + 1);
        }
        return out;
    }
    std::string kindOf(const wxTreeItemId& item) const
    {
        const int image = tree->GetItemImage(item);
        for (const char* kind : {"Root", "ItemInfo", "Strokes", "Stroke", "TextLines", "TextLine", "Underlines",
                                 "Underline", "Shapes", "Shape", "Tables", "Table", "Cells", "Cell", "Lines", "Line",
                                 "List", "Correction", "Candidates", "Candidate", "Segment", "Segments"})
            if (image >= 0 && tree->imageIndex(kind) == image)
                return kind;
        return std::to_string(image);
    }
    // The item reached by whole texts from the root.
    wxTreeItemId find(std::initializer_list<const wchar_t*> path) const
    {
        wxTreeItemId item = tree->GetRootItem();
        for (const wchar_t* text : path) {
            item = tree->childWithText(item, text);
            if (!item.IsOk())
                return item;
        }
        return item;
    }
    wxTreeItemId resultItem() const
    {
        wxTreeItemIdValue cookie;
        return tree->GetFirstChild(tree->GetRootItem(), cookie);
    }
    std::vector<InputRange> inkOf(const wxTreeItemId& item) const
    {
        return tree->collectInkRanges(item, analyzerResult(0).ink().front());
    }

    wxFrame* frame = nullptr;
    AnalyzerRecognitionTree* tree = nullptr;
};

} // namespace

TEST_F(AnalyzerTreeTest, RegistersItsNineteenPictures)
{
    for (const char* kind : {"Strokes", "Stroke", "TextLines", "TextLine", "Underlines", "Underline", "Shapes",
                             "Shape", "Tables", "Table", "Paragraph", "Cells", "Cell", "Lines", "Line", "List",
                             "TextInsideGraphics", "Correction", "Erased"})
        EXPECT_GE(tree->imageIndex(kind), 0) << kind;
    EXPECT_EQ(tree->imageIndex("Text"), -1);
}

TEST_F(AnalyzerTreeTest, MixedPageListsItsGroupsTextLinesTableShapeAndGroup)
{
    analyse(mixedPage());
    // Strokes grouped in the listed order (stroke 5's type is in none, and
    // the text group has no picture); a line without label has no text
    // recognition; an underline without ink only its character range; the
    // group's elements found again among the document's objects.
    const std::string expected = R"([Field 1]     [Root]
  STROKES (6) [Strokes]
    TEXT: 2 strokes [-1]
      Stroke 0 [Stroke]
      Stroke 1 [Stroke]
    TABLES: 1 strokes [Tables]
      Stroke 2 [Stroke]
    CORRECTION: 1 strokes [Correction]
      Stroke 4 [Stroke]
    SHAPES: 1 strokes [Shapes]
      Stroke 3 [Stroke]
  TEXT LINES (2) [TextLines]
    Text line 0 [TextLine]
      Ink range: 0:0-4,1:0-4 [ItemInfo]
      Left top point (x=10.00, y=10.00) [ItemInfo]
      Width = 80.00 [ItemInfo]
      Height = 20.00 [ItemInfo]
      Orientation = 0.00 [ItemInfo]
      Baseline position = 28.00 [ItemInfo]
      Text height = 16.00 [ItemInfo]
      Text recognition [Root]
      UNDERLINES (1) [Underlines]
        Underline 0 [Underline]
          Character range = 0:4 [ItemInfo]
    Text line 1 [TextLine]
      Ink range:  [ItemInfo]
      Left top point (x=10.00, y=40.00) [ItemInfo]
      Width = 80.00 [ItemInfo]
      Height = 20.00 [ItemInfo]
      Orientation = 0.00 [ItemInfo]
      Baseline position = 58.00 [ItemInfo]
      Text height = 16.00 [ItemInfo]
  TABLES (1) [Tables]
    Table 0 (1 rows x 2 columns) [Table]
      Ink range: 2:0-4 [ItemInfo]
      LINES (1) [Lines]
        Line 0 [Line]
          P1 (x=0.00, y=100.00) [ItemInfo]
          P2 (x=100.00, y=100.00) [ItemInfo]
      CELLS (2) [Cells]
        Cell 0 [Cell]
          Position = 0-0:0-0 [ItemInfo]
          Left top point (x=0.00, y=90.00) [ItemInfo]
          Width = 50.00 [ItemInfo]
          Height = 20.00 [ItemInfo]
          Orientation = 0.00 [ItemInfo]
          Top border traced [ItemInfo]
          Bottom border traced [ItemInfo]
        Cell 1 [Cell]
          Position = 0-0:1-1 [ItemInfo]
          Left top point (x=50.00, y=90.00) [ItemInfo]
          Width = 50.00 [ItemInfo]
          Height = 20.00 [ItemInfo]
          Orientation = 0.00 [ItemInfo]
          Left border traced [ItemInfo]
          Top border traced [ItemInfo]
          Right border traced [ItemInfo]
          Bottom border traced [ItemInfo]
  SHAPES [Shapes]
    Shape 0 [Shape]
      Shape recognition [Root]
        Segments [Segments]
          Segment 0 [Segment]
            Shape Ink range: 3:0 - 3:4 [ItemInfo]
            Candidates [Candidates]
  GROUPS [ItemInfo]
    Group 0 [ItemInfo]
      Type of group is LIST [List]
      ELEMENTS (3) [ItemInfo]
        Element 0 [ItemInfo]
          Text line 0 [TextLine]
            Ink range: 0:0-4,1:0-4 [ItemInfo]
            Left top point (x=10.00, y=10.00) [ItemInfo]
            Width = 80.00 [ItemInfo]
            Height = 20.00 [ItemInfo]
            Orientation = 0.00 [ItemInfo]
            Baseline position = 28.00 [ItemInfo]
            Text height = 16.00 [ItemInfo]
            Text recognition [Root]
            UNDERLINES (1) [Underlines]
              Underline 0 [Underline]
                Character range = 0:4 [ItemInfo]
        Element 1 [ItemInfo]
          Cell 1 : Table 0 [ItemInfo]
        Element 2 [ItemInfo]
          Shape 0 [ItemInfo]
)";
    EXPECT_EQ(dump(tree->GetRootItem()), expected);
    EXPECT_TRUE(tree->IsExpanded(resultItem()));
    EXPECT_FALSE(tree->IsExpanded(tree->childWithText(resultItem(), L"TEXT LINES (2)")));
}

TEST_F(AnalyzerTreeTest, WhatADocumentLacksItDoesNotList)
{
    // No stroke types (every stroke is then text), nothing else; a table
    // without lines and cells.
    analyse({{"strokeTypes", json::array()},
             {"tables", {{{"size", {0, 0}}, {"ranges", json::array()}, {"rulingLines", json::array()},
                          {"cells", json::array()}}}}});
    const std::string expected = R"([Field 1]     [Root]
  STROKES (6) [Strokes]
    TEXT: 6 strokes [-1]
      Stroke 0 [Stroke]
      Stroke 1 [Stroke]
      Stroke 2 [Stroke]
      Stroke 3 [Stroke]
      Stroke 4 [Stroke]
      Stroke 5 [Stroke]
  TABLES (1) [Tables]
    Table 0 (0 rows x 0 columns) [Table]
      Ink range:  [ItemInfo]
      CELLS (0) [Cells]
)";
    EXPECT_EQ(dump(tree->GetRootItem()), expected);
}

TEST_F(AnalyzerTreeTest, EachNodeStandsForTheInkItsTextsName)
{
    analyse(mixedPage());
    const std::vector<InputRange> line{{0, 0, 4}, {1, 0, 4}};
    const std::vector<InputRange> table{{2, 0, 4}};
    const std::vector<InputRange> shape{{3, 0, 4}};
    struct Case {
        std::vector<const wchar_t*> path;
        std::vector<InputRange> ink;
    };
    const wchar_t* result = L"[Field 1]    ";
    const std::vector<Case> cases{
        {{L"STROKES (6)", L"CORRECTION: 1 strokes", L"Stroke 4"}, {{4, 0, 4}}},
        {{L"STROKES (6)", L"TEXT: 2 strokes"}, line},
        // A measure of a text line stands for the line's ink range before it.
        {{L"TEXT LINES (2)", L"Text line 0", L"Width = 80.00"}, line},
        {{L"TEXT LINES (2)", L"Text line 0"}, line},
        {{L"TEXT LINES (2)"}, line},
        {{L"TEXT LINES (2)", L"Text line 1", L"Height = 20.00"}, {}},
        // Inside the tables, the first table's ink.
        {{L"TABLES (1)", L"Table 0 (1 rows x 2 columns)", L"CELLS (2)", L"Cell 1"}, table},
        {{L"SHAPES", L"Shape 0"}, shape},
        // The group's type stands for its elements, the next sibling: a text
        // line, a cell found in its table and a shape found among the shapes.
        {{L"GROUPS", L"Group 0", L"Type of group is LIST"}, {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}}},
        {{L"GROUPS", L"Group 0", L"ELEMENTS (3)", L"Element 1", L"Cell 1 : Table 0"}, table},
        {{L"GROUPS", L"Group 0", L"ELEMENTS (3)", L"Element 2", L"Shape 0"}, shape},
    };
    for (const Case& c : cases) {
        wxTreeItemId item = tree->childWithText(tree->GetRootItem(), result);
        std::wstring where;
        for (const wchar_t* text : c.path) {
            item = tree->childWithText(item, text);
            where += std::wstring(L" / ") + text;
        }
        ASSERT_TRUE(item.IsOk()) << wxString(where);
        EXPECT_EQ(inkOf(item), c.ink) << wxString(where);
    }
    EXPECT_TRUE(inkOf(tree->GetRootItem()).empty());
    EXPECT_TRUE(inkOf(wxTreeItemId()).empty());
}

// Each field's result numbers its own strokes from 0: the clicked result's
// node of the stroke, not an earlier result's of the same number.
TEST_F(AnalyzerTreeTest, AClickedStrokeSelectsTheStrokeNodeOfItsOwnResult)
{
    analyse(mixedPage());
    tree->Delete(resultItem());
    tree->AppendItem(tree->GetRootItem(), "[other]");
    addResultItem(*tree, analyzerResult(0));
    addResultItem(*tree, analyzerResult(0));
    wxTreeItemIdValue cookie;
    tree->GetFirstChild(tree->GetRootItem(), cookie);
    const wxTreeItemId first = tree->GetNextChild(tree->GetRootItem(), cookie);
    const wxTreeItemId second = tree->GetNextChild(tree->GetRootItem(), cookie);
    const auto resultOfSelection = [&] {
        return tree->GetItemParent(tree->GetItemParent(tree->GetItemParent(tree->GetSelection())));
    };

    struct Case {
        long result;
        int stroke;
        const char* text;
        wxTreeItemId under;
    };
    const std::vector<Case> cases{
        {1, 4, "Stroke 4", first},
        {2, 4, "Stroke 4", second},
        {2, 2, "Stroke 2", second},
        // Stroke 5 has a type no group lists; 20 lies past the result's.
        {1, 5, nullptr, {}},
        {2, 20, nullptr, {}},
        {1, -1, nullptr, {}},
        // A result without strokes, and no result.
        {0, 4, nullptr, {}},
        {3, 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        tree->SelectItem(first);
        tree->selectItemAtStroke(c.result, c.stroke, false);
        if (c.text == nullptr) {
            EXPECT_FALSE(tree->GetSelection().IsOk()) << c.result << " " << c.stroke;
            continue;
        }
        ASSERT_TRUE(tree->GetSelection().IsOk()) << c.result << " " << c.stroke;
        EXPECT_EQ(tree->GetItemText(tree->GetSelection()), c.text);
        EXPECT_EQ(resultOfSelection(), c.under) << c.result << " " << c.stroke;
    }
}

TEST_F(AnalyzerTreeTest, WithShiftTheDeepestNodeOfTheStrokeIsSelected)
{
    analyse(mixedPage());
    tree->selectItemAtStroke(0, 2, true);
    ASSERT_TRUE(tree->GetSelection().IsOk());
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Ink range: 2:0-4");
    tree->selectItemAtStroke(0, 3, true);
    ASSERT_TRUE(tree->GetSelection().IsOk());
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Segment 0");
    tree->selectItemAtStroke(0, 1, true);
    ASSERT_TRUE(tree->GetSelection().IsOk());
    EXPECT_NE(tree->findAncestorItem(tree->GetSelection(), L"Text recognition", true, true), wxTreeItemId());
    // The correction stroke is held by no text, table or shape.
    tree->selectItemAtStroke(0, 4, true);
    EXPECT_FALSE(tree->GetSelection().IsOk());

    // A second field's result: its own nodes.
    addResultItem(*tree, analyzerResult(0));
    for (const int stroke : {1, 2, 3}) {
        tree->selectItemAtStroke(1, stroke, true);
        ASSERT_TRUE(tree->GetSelection().IsOk()) << stroke;
        EXPECT_EQ(tree->selectedResultIndex(), 1) << stroke;
    }
    tree->selectItemAtStroke(2, 2, true);
    EXPECT_FALSE(tree->GetSelection().IsOk());
}

TEST_F(AnalyzerTreeTest, DrawsTheInkAndWhatTheSelectedNodeStandsFor)
{
    analyse(mixedPage());
    const AnalyzerRecognitionResult& result = analyzerResult(0);
    const auto drawn = [&](std::initializer_list<const wchar_t*> path, bool highlighted) {
        wxTreeItemId item = resultItem();
        for (const wchar_t* text : path)
            item = tree->childWithText(item, text);
        EXPECT_TRUE(item.IsOk());
        tree->SelectItem(item);
        RecordingPainter painter;
        tree->drawResult(result, painter, highlighted, 0);
        return painter.calls;
    };
    const auto has = [](const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    // The result's own item: the dotted frame and the ink alone.
    std::vector<std::string> calls = drawn({}, false);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "pen 666666 1 dotted");
    EXPECT_FALSE(has(calls, "pen ff0000 2 solid"));
    EXPECT_EQ(drawn({}, true).front(), "pen cccccc 1 dotted");

    calls = drawn({L"STROKES (6)", L"CORRECTION: 1 strokes", L"Stroke 4"}, false);
    EXPECT_TRUE(has(calls, "pen ff0000 2 solid"));

    // A text line's outline is black when highlighted, a cell's green.
    calls = drawn({L"TEXT LINES (2)", L"Text line 0", L"Width = 80.00"}, true);
    auto box = std::find(calls.begin(), calls.end(), "box 10 10 80 20");
    ASSERT_NE(box, calls.end());
    EXPECT_EQ(*(box - 1), "pen 0 1 solid");
    calls = drawn({L"TEXT LINES (2)", L"Text line 0", L"Width = 80.00"}, false);
    box = std::find(calls.begin(), calls.end(), "box 10 10 80 20");
    ASSERT_NE(box, calls.end());
    EXPECT_EQ(*(box - 1), "pen dd00 1 solid");

    calls = drawn({L"TABLES (1)", L"Table 0 (1 rows x 2 columns)", L"CELLS (2)"}, true);
    EXPECT_TRUE(has(calls, "box 0 90 50 20"));
    EXPECT_TRUE(has(calls, "box 50 90 50 20"));
    calls = drawn({L"TABLES (1)", L"Table 0 (1 rows x 2 columns)", L"LINES (1)"}, true);
    EXPECT_TRUE(has(calls, "line (0 100) (100 100)"));

    // Another kind's result is not drawn.
    RecordingPainter painter;
    qztest::PlainResult other(L"x", L"y");
    tree->drawResult(other, painter, false, 0);
    EXPECT_TRUE(painter.calls.empty());
}

// The page analysed, drawn by Inkscape and shown: the viewer opens over the
// window with the picture on its white panel. The screen is kept in the build
// folder to be looked at.
TEST_F(AnalyzerTreeTest, AMixedPageIsShownInTheViewer)
{
    const std::filesystem::path home = temp.path() / "home";
    std::filesystem::create_directories(home);
    const qztest::ScopedEnv homeVariable{"HOME", home.string()};
    const qztest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
    const qztest::ScopedEnv cache{"XDG_CACHE_HOME", (home / "cache").string()};
    store.Write("InkscapeTemporaryDirectory", wxString(temp.path().string()));
    store.Write("InkscapeExecutable", "inkscape");
    std::wstring strokes;
    for (int s = 0; s < 6; ++s)
        strokes += strokeLine(qztest::straight({20, 40.0f * s + 20}, {300, 40.0f * s + 20}));
    analyse(mixedPage(), strokes);
    int inked = 0;
    wxTEST_DIALOG(
        analyzerExtension().showResult(frame, const_cast<AnalyzerRecognitionResult&>(analyzerResult(0))),
        qztest::ExpectDialog<AnalyzerResultViewer>([&](AnalyzerResultViewer& viewer) {
            EXPECT_TRUE(viewer.hasImage());
            viewer.Show();
            viewer.Raise();
            for (int i = 0; i < 20; ++i) {
                qztest::processEvents();
                wxMilliSleep(20);
            }
            const wxRect area(viewer.panel()->GetScreenPosition(), viewer.panel()->GetSize());
            wxScreenDC screen;
            wxBitmap shot(area.width, area.height);
            wxMemoryDC memory(shot);
            memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
            memory.SelectObject(wxNullBitmap);
            const wxImage image = shot.ConvertToImage();
            image.SaveFile("analyzer_viewer_shot.png", wxBITMAP_TYPE_PNG);
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x)
                    inked += image.GetRed(x, y) < 200;
            viewer.Hide();
            return wxID_OK;
        }));
    EXPECT_GT(inked, 100) << "the picture shows on the panel";
}
