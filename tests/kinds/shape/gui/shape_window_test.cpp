// The kind "Shape" in the main window, end to end: an ink file of a drawn
// line, circle and arrow opened, a field laid over it, the page recognized
// through the substitute engine, and the recognized shapes listed in the
// kind's tree and drawn on the page.
#include "kinds/shape/shape_extension.h"
#include "recognition/recognition_context.h"
#include "kinds/shape/shape_tree.h"

#include "recognition/gui/tree_support.h"
#include "tests/app/gui/kind_window_fixture.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

using Points = std::vector<std::pair<int, int>>;

Points straight(int x0, int y0, int x1, int y1)
{
    Points points;
    for (int i = 0; i <= 20; ++i)
        points.emplace_back(x0 + (x1 - x0) * i / 20, y0 + (y1 - y0) * i / 20);
    return points;
}

// The pixels of the shapes' plain colour (blue above red) and of the
// emphasis (red alone).
std::pair<int, int> shapePixels(const wxImage& image)
{
    int plain = 0;
    int emphasis = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            plain += image.GetBlue(x, y) > image.GetRed(x, y) + 20;
            emphasis += image.GetRed(x, y) > image.GetBlue(x, y) + 40;
        }
    return {plain, emphasis};
}

class ShapeWindowTest : public qztest::KindWindowTest {
protected:
    ShapeWindowTest() : KindWindowTest(L"Shape", shapeExtension())
    {
        folder_.write("res/shapes.res", R"({"qzres": 1, "type": "shape"})");
    }
};

} // namespace

TEST_F(ShapeWindowTest, ALineACircleAndAnArrowAreRecognizedAndDrawnOnThePage)
{
    Points circle;
    for (int i = 0; i <= 32; ++i)
        circle.emplace_back(static_cast<int>(std::lround(3500 + 2500 * std::cos(6.2831853 * i / 32))),
                            static_cast<int>(std::lround(5000 + 2500 * std::sin(6.2831853 * i / 32))));
    // A shaft whose end turns back by 170 degrees for a thirtieth of its length.
    Points arrow = straight(7500, 8000, 9000, 2000);
    const double c = std::cos(2.967), s = std::sin(2.967);
    arrow.emplace_back(static_cast<int>(std::lround(9000 + (c * 1500 + s * 6000) / 30)),
                       static_cast<int>(std::lround(2000 + (s * 1500 - c * 6000) / 30)));
    const std::wstring ink = inkFile("shapes.qnf", {straight(1000, 1000, 7000, 1000), circle, arrow});

    QuillaneFrame& frame = open();
    ASSERT_EQ(ExtensionRegistry::instance().activeExtension(), &shapeExtension());
    recognize(ink, L"StartField sample\nAddResource shapes.res\nAddActiveBox -500 -500 10000 10000\n");

    auto* tree = dynamic_cast<ShapeRecognitionTree*>(frame.resultTree());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(recognitionOf(frame.currentPage()).resultCount(), 1u);
    EXPECT_EQ(frame.selectedTab(), FrameTab::Recognition);
    // Every shape result is named "Field", whatever the field's name.
    EXPECT_TRUE(qztest::text(*tree, qztest::itemAt(*tree, {0})).starts_with(L"[Field]    "));
    // One segment per stroke, its first candidate the shape drawn.
    EXPECT_EQ(qztest::text(*tree, qztest::itemAt(*tree, {0, 0, 0, 2, 0})), L"* line    (rs: 0.900, nrs: 0.900)");
    EXPECT_EQ(qztest::text(*tree, qztest::itemAt(*tree, {0, 0, 1, 2, 0})), L"* circle    (rs: 0.900, nrs: 0.900)");
    EXPECT_EQ(qztest::text(*tree, qztest::itemAt(*tree, {0, 0, 2, 2, 0})), L"* arrow    (rs: 0.900, nrs: 0.900)");

    // The shapes drawn plain; the circle, once its segment is chosen, in
    // the emphasis colour.
    const auto [plain, none] = shapePixels(drawnPage());
    EXPECT_GT(plain, 1000);
    EXPECT_EQ(none, 0);
    tree->SelectItem(qztest::itemAt(*tree, {0, 0, 1}));
    qztest::processEvents();
    const auto [rest, circled] = shapePixels(drawnPage());
    EXPECT_LT(rest, plain);
    EXPECT_GT(circled, 500);
    keepScreen("shape_window.png");
}

// Each field's result counts its strokes from 0: a Ctrl+click on the second
// field's stroke selects that field's segment, not the first field's segment
// of the same number.
TEST_F(ShapeWindowTest, ACtrlClickInTheSecondFieldSelectsThatFieldsSegment)
{
    Points circle;
    for (int i = 0; i <= 32; ++i)
        circle.emplace_back(static_cast<int>(std::lround(3500 + 2500 * std::cos(6.2831853 * i / 32))),
                            static_cast<int>(std::lround(5000 + 2500 * std::sin(6.2831853 * i / 32))));
    const std::wstring ink = inkFile("fields.qnf", {straight(1000, 1000, 7000, 1000), circle});
    QuillaneFrame& frame = open();
    recognize(ink, L"StartField first\nAddResource shapes.res\nAddActiveBox -500 -500 8000 2000\n"
                   L"StartField second\nAddResource shapes.res\nAddActiveBox 500 2000 6500 6000\n");
    auto* tree = dynamic_cast<ShapeRecognitionTree*>(frame.resultTree());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(recognitionOf(frame.currentPage()).resultCount(), 2u);
    ASSERT_EQ(frame.selectedTab(), FrameTab::Recognition);
    PageView* view = frame.pageViewOf(FrameTab::Recognition);
    ASSERT_EQ(view->tool(), PageTool::Selector);

    // The circle's leftmost point.
    const DevicePoint p = view->transform().toDevicePoint({1000, 5000});
    view->tools()->leftDown({p, false, true});
    view->tools()->leftUp({p, false, true});
    qztest::processEvents();
    EXPECT_EQ(tree->GetSelection(), qztest::itemAt(*tree, {1, 0, 0}));
    EXPECT_EQ(tree->selectedResultIndex(), 1);
}
