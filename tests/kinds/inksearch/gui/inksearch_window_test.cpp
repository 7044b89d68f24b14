// The kind "InkSearch" in the main window, end to end: a page of four
// written words opened, searched for one of them through the substitute
// engine, the occurrence listed in the kind's tree and, once chosen there,
// drawn in red over the page.
#include "kinds/inksearch/inksearch_extension.h"
#include "recognition/recognition_context.h"
#include "kinds/inksearch/inksearch_tree.h"

#include "tests/app/gui/kind_window_fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// A written word: a zig-zag between two heights.
std::vector<std::pair<int, int>> word(int from, int to)
{
    std::vector<std::pair<int, int>> points;
    for (int x = from, i = 0; x <= to; x += 100, ++i)
        points.emplace_back(x, i % 2 == 0 ? 3000 : 3600);
    return points;
}

// The red pixels and the leftmost column that holds one (-1 for none).
std::pair<int, int> redPixels(const wxImage& image)
{
    int count = 0;
    int left = -1;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80) {
                ++count;
                if (left < 0)
                    left = x;
            }
    return {count, left};
}

class InkSearchWindowTest : public qztest::KindWindowTest {
protected:
    InkSearchWindowTest() : KindWindowTest(L"InkSearch", inkSearchExtension())
    {
        // The words the index finds: "Hello" (strokes 0 and 1), "world" (2), "café" (3).
        folder_.write("res/index.res", R"({"qzres": 1, "type": "inksearch", "answer": {"kind": "inksearch", "words": [
            {"label": "Hello", "ranges": [[0, 0, 0, 0, 1, -1]]},
            {"label": "world", "ranges": [[0, 2, 0, 0, 2, -1]]},
            {"label": "café", "ranges": [[0, 3, 0, 0, 3, -1]]}]}})");
    }
};

} // namespace

TEST_F(InkSearchWindowTest, APageSearchedForAWordDrawsTheOccurrenceChosen)
{
    const std::wstring ink = inkFile("words.qnf", {word(1000, 2000), word(2200, 3000), word(4000, 6000),
                                                   word(7000, 9000)});
    QuillaneFrame& frame = open();
    ASSERT_EQ(ExtensionRegistry::instance().activeExtension(), &inkSearchExtension());
    recognize(ink, L"StartField page\nAddResource index.res\nAddActiveBox -500 -500 10000 10000\nStringQuery café\n");

    auto* tree = dynamic_cast<InkSearchRecognitionTree*>(frame.resultTree());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(recognitionOf(frame.currentPage()).resultCount(), 1u);
    EXPECT_EQ(frame.selectedTab(), FrameTab::Recognition);
    // Nothing is red until an occurrence is chosen.
    EXPECT_EQ(redPixels(drawnPage()).first, 0);
    ASSERT_TRUE(tree->findCandidate(L"café", true, true, true));
    qztest::processEvents();
    const wxImage page = drawnPage();
    const auto [red, left] = redPixels(page);
    EXPECT_GT(red, 50);
    // Only the last word is red: it lies in the last fifth of the ink.
    int inkLeft = page.GetWidth();
    int inkRight = 0;
    for (int x = 0; x < page.GetWidth(); ++x)
        for (int y = 0; y < page.GetHeight(); ++y)
            if (page.GetRed(x, y) < 230 || page.GetGreen(x, y) < 230 || page.GetBlue(x, y) < 230) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    EXPECT_GT(left, inkLeft + (inkRight - inkLeft) * 7 / 10) << inkLeft << " " << inkRight;
    keepScreen("inksearch_window.png");
}
