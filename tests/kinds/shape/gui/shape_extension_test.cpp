// The kind "Shape" as the program reaches it: what its extension hands out
// and answers, its preference pages, and a drawn line, circle and arrow
// recognized through the substitute and drawn on a page by its tree.
#include "kinds/shape/shape_extension.h"
#include "kinds/shape/shape_field.h"
#include "kinds/shape/shape_recognizer.h"
#include "kinds/shape/shape_result.h"
#include "kinds/shape/shape_tree.h"

#include "app/gui/page_painter.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "document/script.h"
#include "recognition/engine_support.h"
#include "recognition/extension_registry.h"
#include "recognition/gui/tree_support.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/treebook.h>

#include <cmath>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The pixels of the plain colour (blue above red) and of the emphasis (red
// alone), smoothed edges included.
int plainPixels(const wxImage& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += image.GetBlue(x, y) > image.GetRed(x, y) + 20;
    return count;
}
int emphasisPixels(const wxImage& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += image.GetRed(x, y) > image.GetBlue(x, y) + 40;
    return count;
}

std::wstring strokeLine(const std::vector<Point>& points)
{
    std::wstring line = L"AddStroke";
    for (const Point& p : points)
        line += L" " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y);
    return line + L"\n";
}

std::vector<Point> straight(Point from, Point to)
{
    std::vector<Point> points;
    for (int i = 0; i <= 20; ++i)
        points.push_back({from.x + (to.x - from.x) * i / 20.0f, from.y + (to.y - from.y) * i / 20.0f});
    return points;
}

std::vector<Point> round(Point centre, float r)
{
    std::vector<Point> points;
    for (int i = 0; i <= 32; ++i)
        points.push_back({centre.x + r * std::cos(6.2831853f * i / 32), centre.y + r * std::sin(6.2831853f * i / 32)});
    return points;
}

} // namespace

TEST(ShapeExtensionTest, HandsOutTheKindsPartsAndAnswers)
{
    const ShapeExtension& kind = shapeExtension();
    EXPECT_NE(dynamic_cast<ShapeRecognitionConfigurationParser*>(kind.createConfigurationParser().get()), nullptr);
    RecognitionContext context;
    EXPECT_NE(dynamic_cast<ShapeRecognizer*>(kind.createRecognizer(context).get()), nullptr);
    const std::vector<bool> answers{kind.unnamedFlag6(),         kind.supportsBoxedFields(),
                                    kind.unnamedFlag8(),         kind.unnamedFlag9(),
                                    kind.showsNormalizedScores(), kind.showsSelectedCandidateIndex(),
                                    kind.showsSpellingDistortionRatio(), kind.unnamedFlag13(),
                                    kind.supportsGuideBoxes(),   kind.supportsGuideLines()};
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, false, true, false, false, false, false}));

    registerShapeExtension();
    EXPECT_EQ(ExtensionRegistry::instance().find(L"Shape"), &shapeExtension());

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "shape");
    RecognitionTree* tree = kind.createRecognitionTree(frame, 7);
    EXPECT_NE(dynamic_cast<ShapeRecognitionTree*>(tree), nullptr);
    EXPECT_EQ(tree->GetId(), 7);
    // Shown results: a shape one and another kind's, neither opens anything.
    const ShapeRecognitionResult shape({}, EngineObjectRef(), {});
    qztest::PlainResult other(L"text", L"label");
    kind.showResult(frame, const_cast<ShapeRecognitionResult&>(shape));
    kind.showResult(frame, other);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
    frame->Destroy();
    qztest::processEvents();
}

TEST(ShapeExtensionTest, PreferencesGetTheEnginePageOnly)
{
    qztest::ConfiguredEngine engine;
    PreferencesDlg dialog(nullptr, "Quillane Preferences");
    const std::size_t before = dialog.treebook()->GetPageCount();
    // Twice, as with a second kind that has only the engine page.
    shapeExtension().addPreferencePages(dialog);
    shapeExtension().addPreferencePages(dialog);
    ASSERT_EQ(dialog.treebook()->GetPageCount(), before + 1);
    EXPECT_EQ(dialog.treebook()->GetPageText(0), "Dravelin Builder");
}

// A line, a circle and an arrow drawn on a page, recognized through the
// substitute and drawn by the kind's tree: the recognized shapes in the
// plain colour, then the selected segment in the emphasis colour. The image
// is kept in the build folder to be looked at.
TEST(ShapeExtensionTest, ARecognizedSampleIsDrawnOnThePage)
{
    qztest::ConfiguredEngine configured;
    const qztest::TempFolder temp;
    temp.write("shapes.res", R"({"qzres": 1, "type": "shape"})");
    // A shaft whose end turns back by 170 degrees for a thirtieth of its length.
    std::vector<Point> arrow = straight({300, 160}, {360, 40});
    const float c = std::cos(2.967f), s = std::sin(2.967f);
    arrow.push_back({360 + (c * 60 + s * 120) / 30, 40 + (s * 60 - c * 120) / 30});
    const std::wstring script = L"StartField sample\nAddResource shapes.res\n" +
                                strokeLine(straight({20, 40}, {220, 40})) + strokeLine(round({120, 130}, 60)) +
                                strokeLine(arrow);
    RecognitionContext context;
    std::unique_ptr<Recognizer> recognizer = shapeExtension().createRecognizer(context);
    const std::vector<ScriptLine> prologue{ScriptLine(L"AddResDir", qztest::widePath(temp.path()))};
    context.runScript(recognizer.get(), prologue, Script::parse(script), [](RecognitionResult*) {});
    recognizer.reset();
    ASSERT_EQ(context.resultCount(), 1u);
    const RecognitionResult& result = *context.result(0);

    qztest::TreeWindow<ShapeRecognitionTree> window;
    window.store().Write("ShowSelectedCandidateIndex", 0L);
    ShapeRecognitionTree& tree = *window.tree;
    tree.clear();
    addResultItem(tree, result);
    // The circle's segment.
    tree.SelectItem(qztest::itemAt(tree, {0, 0, 1}));
    EXPECT_EQ(qztest::text(tree, qztest::itemAt(tree, {0, 0, 1, 1, 0})), L"* circle    (rs: 0.900, nrs: 0.900)");
    EXPECT_EQ(qztest::text(tree, qztest::itemAt(tree, {0, 0, 2, 1, 0})), L"* arrow    (rs: 0.900, nrs: 0.900)");
    EXPECT_EQ(qztest::text(tree, qztest::itemAt(tree, {0, 0, 2, 1, 0, 0})), L"arrow head: (360.00, 40.00), -1.11\n");

    wxBitmap bitmap(400, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ViewTransform view;
        PagePainter painter(dc, view, false);
        tree.drawResult(result, painter, false, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    image.SaveFile(wxString((qztest::buildFolder() / "tests/shape_sample.png").string()), wxBITMAP_TYPE_PNG);
    // The line and the arrow plain, the circle emphasised, the arrow's head filled.
    EXPECT_GT(plainPixels(image), 200 + 134);
    EXPECT_GT(emphasisPixels(image), 300);
    // The head at the arrow's tip.
    int head = 0;
    for (int y = 38; y < 52; ++y)
        for (int x = 350; x < 364; ++x)
            head += image.GetBlue(x, y) > image.GetRed(x, y) + 20;
    EXPECT_GT(head, 12);
    // The plain line runs along y = 40 from x = 20 to 220.
    int onLine = 0;
    for (int x = 30; x < 210; ++x)
        onLine += image.GetRed(x, 40) == 0x78 && image.GetBlue(x, 40) == 0xA0;
    EXPECT_GT(onLine, 170);
}
