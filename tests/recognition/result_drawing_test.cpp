// Drawing of two-dimensional results through the painter interface: labels,
// frames and images, character boxes and the red ink of a selected node.
#include "recognition/result_drawing.h"

#include "document/recording.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::testing::RecordingPainter;
using ::testing::ElementsAre;

namespace {

// Two strokes in one list: (0,0)-(10,0)-(20,0) and (0,10)-(10,10)-(20,10).
std::vector<StrokeList> twoStrokes()
{
    StrokeList list;
    list.append(Stroke{{0, 0}, {10, 0}, {20, 0}});
    list.append(Stroke{{0, 10}, {10, 10}, {20, 10}});
    // The box round both strokes is (0, 0, 20, 10), width and height last, which is where "box 0 0
    // 20 10" in the tests below comes from.
    return {list};
}

} // namespace

TEST(ResultDrawing, BoxOfAllListsAndUnsetWithoutPoints)
{
    std::vector<StrokeList> ink = twoStrokes();
    StrokeList second;
    second.append(Stroke{{-5, 30}});
    ink.push_back(second);
    // x runs from -5 to 20 and y from 0 to 30 over both lists, so the width is 25 and the height
    // 30.
    EXPECT_EQ(strokeListsBoundingBox(ink), FloatBox(-5, 0, 25, 30));
    EXPECT_EQ(strokeListsBoundingBox({}), FloatBox(0, 0, -1, -1));
    // Strokes without points leave the box as unset as no list at all: width and height stay at
    // -1.
    EXPECT_EQ(strokeListsBoundingBox({StrokeList(2)}), FloatBox(0, 0, -1, -1));
}

TEST(ResultDrawing, LabelIsCentredAboveTheBoxInTheTreeFont)
{
    for (const bool highlighted : {true, false}) {
        RecordingPainter painter;
        // The anchor is the middle of the top edge: x = 10 + 30 / 2 = 25, y = 20.
        drawResultLabel(L"x+1", FloatBox(10, 20, 30, 40), painter, highlighted);
        EXPECT_THAT(painter.calls, ElementsAre("font 8 Arial Unicode MS",
                                               highlighted ? "textColour ff0000" : "textColour 7f0000",
                                               "text (25 20) x+1"));
        EXPECT_EQ(painter.horizontalAlignment, 1);
        EXPECT_EQ(painter.verticalAlignment, 2);
    }
}

TEST(ResultDrawing, OverlaySkipsRangesOutsideTheInk)
{
    RecordingPainter painter;
    // A range is a stroke, a start and an end, and its ends may fall between points: 1.5 lies
    // halfway from (10,0) to (20,0), hence (15 0). Strokes 5, -1 and 2 are not among the two
    // given, so those ranges draw nothing, and the valid range after them is still drawn.
    drawInkRangeOverlay(painter, {{0, 0, 1.5f}, {5, 0, 2}, {-1, 0, 2}, {2, 0, 1}, {1, 1, 2}}, twoStrokes());
    EXPECT_THAT(painter.calls,
                ElementsAre("pen ff0000 2 solid", "polyline (0 0) (10 0) (15 0)", "polyline (10 10) (20 10)"));

    RecordingPainter empty;
    // Without ink not even the pen is set.
    drawInkRangeOverlay(empty, {{0, 0, 2}}, {});
    EXPECT_TRUE(empty.calls.empty());
}

TEST(ResultDrawing, CharacterBoxesWithASizeOnly)
{
    RecordingPainter painter;
    // A negative width or height skips the box, while a size of zero is still drawn. The pen is
    // set once before the boxes and changed again after them.
    drawCharacterBoxes(painter, {{1, 2, 3, 4, 0}, {0, 0, -1, 5, 0}, {0, 0, 5, -1, 0}, {5, 6, 0, 0, 7}});
    EXPECT_THAT(painter.calls, ElementsAre("pen 999999 1 solid", "box 1 2 3 4", "box 5 6 0 0", "pen 0 1 solid"));
}

TEST(ResultDrawing, FrameAndLabelWithoutImages)
{
    RecordingPainter plain;
    drawResultFrameAndLabel(plain, false, twoStrokes(), L"ab", {}, 0);
    // The label takes the painter's current font, colour and anchor.
    EXPECT_THAT(plain.calls, ElementsAre("pen ff0000 1 dotted", "box 0 0 20 10", "text (10 0) ab"));

    RecordingPainter highlighted;
    // Index 3 does no harm while the image list is empty. The highlighted frame takes the darker
    // 7f0000, the opposite of the label colours in drawResultLabel.
    drawResultFrameAndLabel(highlighted, true, twoStrokes(), L"ab", {}, 3);
    EXPECT_THAT(highlighted.calls, ElementsAre("pen 7f0000 1 dotted", "box 0 0 20 10", "text (10 0) ab"));

    // No ink: the box (0, 0, -1, -1) is not drawn.
    RecordingPainter empty;
    // The label is still drawn, at the middle of the unset box: 0 + -1 / 2 = -0.5.
    drawResultFrameAndLabel(empty, false, {}, L"ab", {}, 0);
    EXPECT_THAT(empty.calls, ElementsAre("pen ff0000 1 dotted", "text (-0.5 0) ab"));
}

TEST(ResultDrawing, ImageOfTheResultOrItsLabelInTheTreeFont)
{
    qztest::TempFolder folder;
    const std::wstring image = folder.write("math_1.png", "png bytes");
    const std::wstring missing = image + L".gone";
    // Once images are listed, the fallback label sets its own font and colour, unlike the label
    // drawn with an empty list.
    const std::vector<std::string> label = {"pen ff0000 1 dotted", "box 0 0 20 10", "font 8 Arial Unicode MS",
                                            "textColour 7f0000", "text (10 0) ab"};

    RecordingPainter shown;
    // The index picks the second path, and a loaded image replaces the label.
    drawResultFrameAndLabel(shown, false, twoStrokes(), L"ab", {missing, image}, 1);
    EXPECT_THAT(shown.calls, ElementsAre("pen ff0000 1 dotted", "box 0 0 20 10",
                                         "image " + std::string(image.begin(), image.end())));

    RecordingPainter gone;
    drawResultFrameAndLabel(gone, false, twoStrokes(), L"ab", {missing, image}, 0);
    EXPECT_EQ(gone.calls, label);

    // Results without an entry of their own, before the list is filled.
    for (const long index : {2L, -1L}) {
        RecordingPainter unlisted;
        drawResultFrameAndLabel(unlisted, false, twoStrokes(), L"ab", {missing, image}, index);
        EXPECT_EQ(unlisted.calls, label) << index;
    }

    RecordingPainter unreadable;
    // The file exists here but the painter refuses it, so the attempt is recorded before the
    // label.
    unreadable.imagesLoad = false;
    drawResultFrameAndLabel(unreadable, false, twoStrokes(), L"ab", {image}, 0);
    std::vector<std::string> tried = label;
    // Position 2 is just after the pen and the box, where the image is tried.
    tried.insert(tried.begin() + 2, "image " + std::string(image.begin(), image.end()));
    EXPECT_EQ(unreadable.calls, tried);
}
