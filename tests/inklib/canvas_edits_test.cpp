/*
 * Checks the edits that act on the selected strokes of an ink: selecting, deleting, restyling,
 * copying, pasting, moving, scaling and rotating, along with space insertion, which needs no
 * selection. Most tests build a small ink, mark strokes in a CanvasSelection, call one edit and
 * compare the strokes with literal values. The selection keeps a flag per stroke index and a box
 * of its own, so edits that move strokes must update both the ink and that box. The edits return
 * whether they changed anything, and several tests repeat a call to see false.
 */
#include "canvas_edits.h"
#include "canvas_handles.h"
#include "canvas_tools.h"
#include "ink_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

using namespace qz;

namespace {

// Points in millimetres (identity transform).
InkStroke strokeAt(const std::vector<std::pair<int, int>>& xy, int alpha = 255)
{
    InkStroke s = qztest::strokeAt(xy);
    s.alpha = static_cast<uint8_t>(alpha);
    return s;
}

// Three strokes in a row: 0..10, 20..30 and 40..50 mm along x, each 5 mm high.
Ink threeStrokes()
{
    Ink ink;
    for (int i = 0; i < 3; ++i)
        ink.addStroke(strokeAt({{20 * i, 0}, {20 * i + 10, 5}}));
    return ink;
}

// Looks only at indices below n. Passing an n above the stroke count also catches flags set for
// strokes that don't exist.
std::vector<int> selectedOf(const CanvasSelection& s, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        if (s.isSelected(i))
            v.push_back(i);
    return v;
}

// Compares with a tolerance of 1e-3 mm, since boxes of transformed strokes are subject to
// rounding.
void expectBox(const BoundingBox& box, double x0, double y0, double x1, double y1, const char* what = "")
{
    EXPECT_NEAR(box.xMin, x0, 1e-3) << what;
    EXPECT_NEAR(box.yMin, y0, 1e-3) << what;
    EXPECT_NEAR(box.xMax, x1, 1e-3) << what;
    EXPECT_NEAR(box.yMax, y1, 1e-3) << what;
}

} // namespace

TEST(CanvasEdits, SelectRangeKeepsToTheStrokesThatExist)
{
    struct Case {
        int first, last;
        std::vector<int> selected;
    };
    // Both ends are inclusive and are cut to the strokes 0..2, so 2..4 leaves only stroke 2. A
    // reversed range selects nothing, and INT_MAX as the last index must not overflow.
    const Case cases[] = {
        {2, 4, {2}},       {0, 1, {0, 1}},      {-1, 1, {0, 1}},  {-5, -1, {}},
        {1, 0, {}},        {0, INT_MAX, {0, 1, 2}}, {INT_MIN, INT_MAX, {0, 1, 2}}, {3, 3, {}},
    };
    const Ink ink = threeStrokes();
    for (const Case& c : cases) {
        CanvasSelection s;
        // Stroke 0 is selected beforehand to show that the range replaces the old selection: 2..4
        // must give {2} and not {0, 2}.
        s.select(0, ink[0].computeBoundingBox(0, -1));
        selectRange(ink, s, c.first, c.last);
        EXPECT_EQ(selectedOf(s, 10), c.selected) << c.first << ".." << c.last;
        EXPECT_EQ(s.isEmpty(), c.selected.empty()) << c.first << ".." << c.last;
    }
}

TEST(CanvasEdits, SelectAllAndInvert)
{
    const Ink ink = threeStrokes();
    CanvasSelection s;
    s.select(1, ink[1].computeBoundingBox(0, -1));
    invertSelection(ink, s);
    EXPECT_EQ(selectedOf(s, 3), (std::vector<int>{0, 2}));
    // One box covers both selected strokes, so it also spans the gap where the unselected middle
    // stroke lies.
    expectBox(s.box, 0, 0, 50, 5);

    selectAll(ink, s);
    EXPECT_EQ(selectedOf(s, 3), (std::vector<int>{0, 1, 2}));
    invertSelection(ink, s);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(selectedOf(s, 3).empty());
}

TEST(CanvasEdits, BitsBeyondTheInkAreIgnored)
{
    Ink ink = threeStrokes();
    CanvasSelection s;
    selectAll(ink, s);
    // The flags for strokes 1 and 2 stay set while the ink shrinks to one stroke. Edits must
    // compare indices with the current stroke count, or they would reach past the end of the ink.
    ink.removeStroke(2); // the caller shrinks the page behind the canvas
    ink.removeStroke(1);
    EXPECT_TRUE(recolourSelected(ink, s, true, CanvasColour::of(255, 255, 0, 0)));
    EXPECT_EQ(ink[0].red, 255);
    EXPECT_TRUE(deleteSelected(ink, s));
    EXPECT_EQ(ink.strokeCount(), 0);
    // Deleting also clears the selection. Otherwise its flags would refer to whichever strokes
    // take over the freed indices.
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(deleteSelected(ink, s));
}

TEST(CanvasEdits, DeleteRemovesOnlyTheSelected)
{
    Ink ink = threeStrokes();
    CanvasSelection s;
    s.select(0, ink[0].computeBoundingBox(0, -1));
    s.select(2, ink[2].computeBoundingBox(0, -1));
    EXPECT_TRUE(deleteSelected(ink, s));
    ASSERT_EQ(ink.strokeCount(), 1);
    // Removing stroke 0 shifts the later indices down by one, so a forward loop without correction
    // would miss stroke 2. The survivor must be the old middle stroke, which starts at x = 20.
    EXPECT_EQ(ink[0].points[0].x, 20);
}

TEST(CanvasEdits, RestylingTellsPenFromHighlighterStrokes)
{
    Ink ink;
    ink.addStroke(strokeAt({{0, 0}}, 255)); // pen
    ink.addStroke(strokeAt({{1, 1}}, 128)); // highlighter
    ink.addStroke(strokeAt({{2, 2}}, 241)); // pen: alpha above 240
    ink.addStroke(strokeAt({{3, 3}}, 240)); // highlighter
    ink.addStroke(strokeAt({{4, 4}}, 255)); // pen, not selected
    CanvasSelection s;
    // Stroke 4 is a pen left out of the selection, to show that matching the kind alone isn't
    // enough to be restyled.
    selectRange(ink, s, 0, 3);

    EXPECT_TRUE(recolourSelected(ink, s, true, CanvasColour::of(255, 10, 20, 30)));
    // Packed as alpha, red, green, blue. The selected pens 0 and 2 take the whole new colour,
    // alpha included, so 241 becomes 255. The highlighters keep 0x80 and 0xF0 because the flag
    // true picks pens only.
    const uint32_t colours[] = {0xFF0A141Eu, 0x80000000u, 0xFF0A141Eu, 0xF0000000u, 0xFF000000u};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((CanvasColour{ink[i].alpha, ink[i].red, ink[i].green, ink[i].blue}.packed()), colours[i]) << i;
    EXPECT_FALSE(recolourSelected(ink, s, true, CanvasColour::of(255, 10, 20, 30))) << "nothing changes twice";

    // The kind is read before the change: a pen stroke made translucent is
    // restyled with the pens this once.
    EXPECT_TRUE(recolourSelected(ink, s, true, CanvasColour::of(100, 0, 0, 0)));
    EXPECT_EQ(ink[0].alpha, 100);
    // With alpha 100, strokes 0 and 2 now count as highlighters, so the flag false reaches all
    // four selected strokes.
    EXPECT_TRUE(setSelectedThickness(ink, s, false, 512));
    EXPECT_EQ(ink[0].thickness, 512);
    EXPECT_EQ(ink[1].thickness, 512);
    EXPECT_EQ(ink[4].thickness, 128);
    EXPECT_FALSE(setSelectedThickness(ink, s, false, 512));
}

TEST(CanvasEdits, ClipboardHoldsOneBitPackedInk)
{
    const Ink ink = threeStrokes();
    ByteWriter clipboard;
    // The leftover byte shows that copying replaces the old clipboard content. With nothing
    // selected the clipboard ends up empty, not unchanged.
    clipboard.putByte(7);
    CanvasSelection none;
    copySelected(ink, none, clipboard);
    EXPECT_EQ(clipboard.length(), 0);
    EXPECT_EQ(clipboard.data(), nullptr);

    CanvasSelection s;
    // Selected in the order 2, 0, while the expected ink holds 0, 2: the order of selecting must
    // not affect the copy.
    s.select(2, ink[2].computeBoundingBox(0, -1));
    s.select(0, ink[0].computeBoundingBox(0, -1));
    copySelected(ink, s, clipboard);
    Ink expected;
    expected.addStroke(ink[0]);
    expected.addStroke(ink[2]);
    ByteWriter packed;
    expected.write(packed, true);
    EXPECT_EQ(clipboard.bytes(), packed.bytes()) << "copies in page order, bit-packed";

    const qztest::Bytes bytes = clipboard.bytes();
    Ink pasted;
    ASSERT_TRUE(readPastedInk(bytes.data(), static_cast<int>(bytes.size()), pasted));
    EXPECT_EQ(qztest::inkFields(pasted), qztest::inkFields(expected));
}

TEST(CanvasEdits, PasteAcceptsExactlyOneInkWithStrokes)
{
    ByteWriter w;
    threeStrokes().write(w, true);
    const qztest::Bytes good = w.bytes();
    ByteWriter emptyWriter;
    Ink().write(emptyWriter, true);
    const qztest::Bytes empty = emptyWriter.bytes();
    qztest::Bytes trailing = good;
    trailing.push_back(0);
    // Together with the trailing byte above, this pins the accepted length from both sides: the
    // ink record must use up the given bytes exactly.
    const qztest::Bytes truncated(good.begin(), good.end() - 1);
    qztest::Bytes badVersion = good;
    badVersion[0] ^= 0xFF;

    struct Case {
        const char* what;
        const uint8_t* data;
        int length;
        bool accepted;
    };
    // The null and negative-length cases must be refused before any byte is read. A readable ink
    // without strokes is refused as well, as there would be nothing to paste.
    const Case cases[] = {
        {"whole record", good.data(), static_cast<int>(good.size()), true},
        {"one trailing byte", trailing.data(), static_cast<int>(trailing.size()), false},
        {"one byte short", truncated.data(), static_cast<int>(truncated.size()), false},
        {"bad version", badVersion.data(), static_cast<int>(badVersion.size()), false},
        {"no strokes", empty.data(), static_cast<int>(empty.size()), false},
        {"null bytes", nullptr, 12, false},
        {"negative length", good.data(), -1, false},
        {"nothing", good.data(), 0, false},
    };
    for (const Case& c : cases) {
        Ink pasted;
        EXPECT_EQ(readPastedInk(c.data, c.length, pasted), c.accepted) << c.what;
    }
}

TEST(CanvasEdits, MovingAndSpaceInsertion)
{
    Ink ink = threeStrokes();
    CanvasSelection s;
    s.select(1, ink[1].computeBoundingBox(0, -1));
    // A move by nothing reports no change and leaves the selection as it is.
    EXPECT_FALSE(moveSelected(ink, s, 0, 0));
    EXPECT_TRUE(moveSelected(ink, s, 1.5, -2));
    expectBox(s.box, 21.5, -2, 31.5, 3);
    expectBox(ink[1].computeBoundingBox(0, -1), 21.5, -2, 31.5, 3);
    expectBox(ink[0].computeBoundingBox(0, -1), 0, 0, 10, 5);

    // Middles at 2.5 mm: at 2 pixels per mm and 10 pixels down, row 15.
    Ink rows;
    // The mapping gives row = 2 * y + 10, so a middle at 2.5 mm lands on row 15 and one at 3 mm on
    // row 16.
    rows.addStroke(strokeAt({{0, 0}, {0, 5}}));   // middle at row 15
    rows.addStroke(strokeAt({{0, 1}, {0, 5}}));   // middle at row 16
    rows.addStroke(InkStroke());                  // no points, no place
    const CanvasMapping m{2.0, 0.0, 10.0};
    EXPECT_FALSE(insertSpace(rows, m, 15, 0));
    // The row is given in pixels, but the amount goes into the translation unscaled: 20 stays 20
    // and isn't halved by the 2 pixels per mm.
    EXPECT_TRUE(insertSpace(rows, m, 15, 20));
    EXPECT_EQ(rows[0].getTranslationY(), 0) << "a middle on the row stays";
    EXPECT_EQ(rows[1].getTranslationY(), 20) << "a middle below the row moves";
    EXPECT_EQ(rows[2].getTranslationY(), 0);
}

TEST(CanvasHandles, ScalingTableOfTheHandles)
{
    // Box 10..20 x 20..40 mm (w 10, h 20), dragged by (5, 4) mm.
    const BoundingBox box(10, 20, 20, 40);
    struct Case {
        int cursor;
        double ax, ay, sx, sy;
    };
    // The first two numbers are the point that stays fixed, opposite the dragged handle; the last
    // two are the factors. The top edge moves down 4 of 20 mm, giving 16 / 20 = 0.8, and the left
    // edge moves in 5 of 10 mm, giving 0.5. A corner uses the larger of its two axis factors for
    // both axes, so the top left takes 0.8 from 0.5 and 0.8. An edge leaves the other axis at
    // anchor 0 and factor 1.
    const Case cases[] = {
        {kCursorTopEdge, 0, 40, 1, 0.8},         {kCursorBottomEdge, 0, 20, 1, 1.2},
        {kCursorLeftEdge, 20, 0, 0.5, 1},        {kCursorRightEdge, 10, 0, 1.5, 1},
        {kCursorTopLeft, 20, 40, 0.8, 0.8},      {kCursorTopRight, 10, 40, 1.5, 1.5},
        {kCursorBottomLeft, 20, 20, 1.2, 1.2},   {kCursorBottomRight, 10, 20, 1.5, 1.5},
    };
    for (const Case& c : cases) {
        const auto s = handleScale(c.cursor, box, 5, 4);
        ASSERT_TRUE(s) << c.cursor;
        EXPECT_DOUBLE_EQ(s->ax, c.ax) << c.cursor;
        EXPECT_DOUBLE_EQ(s->ay, c.ay) << c.cursor;
        EXPECT_DOUBLE_EQ(s->sx, c.sx) << c.cursor;
        EXPECT_DOUBLE_EQ(s->sy, c.sy) << c.cursor;
    }
    for (int cursor : {kCursorBox, kCursorMove, kCursorRotate})
        EXPECT_FALSE(handleScale(cursor, box, 5, 4)) << cursor;
    EXPECT_FALSE(handleScale(kCursorRightEdge, BoundingBox(), 5, 4)) << "empty box";

    // A flat box can still be stretched along its length, but not across.
    const BoundingBox flat(0, 10, 10, 10);
    // The right edge divides by the width of 10 only. The top edge and the corner would have to
    // divide by the height of 0, so they give no scale.
    EXPECT_TRUE(handleScale(kCursorRightEdge, flat, 5, 4));
    EXPECT_FALSE(handleScale(kCursorTopEdge, flat, 5, 4));
    EXPECT_FALSE(handleScale(kCursorBottomRight, flat, 5, 4));
}

TEST(CanvasHandles, ScalingMovesStrokesAndBox)
{
    Ink ink;
    ink.addStroke(strokeAt({{10, 0}, {20, 10}}));
    ink.addStroke(strokeAt({{0, 0}, {1, 1}}));
    CanvasSelection s;
    s.select(0, ink[0].computeBoundingBox(0, -1));

    // The right edge of the 10 mm wide selection dragged 5 mm to the right.
    ASSERT_TRUE(scaleSelected(ink, s, *handleScale(kCursorRightEdge, s.box, 5, 0)));
    // The factor is (10 + 5) / 10 = 1.5 about x = 10, which takes 20 to 25 and leaves y alone.
    expectBox(ink[0].computeBoundingBox(0, -1), 10, 0, 25, 10);
    expectBox(s.box, 10, 0, 25, 10);
    expectBox(ink[1].computeBoundingBox(0, -1), 0, 0, 1, 1, "not selected");

    // Flattening a stroke to zero width could not be undone by scaling again, so the call is
    // refused and the box stays as it was.
    EXPECT_FALSE(scaleSelected(ink, s, {10, 0, 0, 1})) << "a factor of 0 collapses nothing";
    expectBox(s.box, 10, 0, 25, 10);
}

TEST(CanvasHandles, MirroringKeepsTheSelectionBoxOrdered)
{
    Ink ink;
    ink.addStroke(strokeAt({{10, 0}, {20, 10}}));
    CanvasSelection s;
    s.select(0, ink[0].computeBoundingBox(0, -1));
    // The left edge dragged 30 mm to the right, past the right edge.
    const auto scale = handleScale(kCursorLeftEdge, s.box, 30, 0);
    ASSERT_TRUE(scale);
    // (10 - 30) / 10 = -2 about x = 20: the left end at 10 lands on 40 while 20 stays. Minimum and
    // maximum trade places, so the box has to be put in order again.
    EXPECT_DOUBLE_EQ(scale->sx, -2);
    ASSERT_TRUE(scaleSelected(ink, s, *scale));
    EXPECT_FALSE(s.isEmpty());
    expectBox(s.box, 20, 0, 40, 10);
    expectBox(ink[0].computeBoundingBox(0, -1), 20, 0, 40, 10);
    EXPECT_TRUE(s.isSelected(0));
}

TEST(CanvasHandles, RotationAboutTheBoxCentre)
{
    Ink ink;
    ink.addStroke(strokeAt({{0, 0}, {10, 0}})); // centre (5, 0)
    CanvasSelection s;
    s.select(0, ink[0].computeBoundingBox(0, -1));
    // Set before rotating, because the edit gives the selection a new box and must not reset its
    // colours on the way.
    s.handleColour = CanvasColour::of(1, 2, 3, 4);
    // Start and end of the drag are equal, so the angle is 0 and nothing is changed.
    EXPECT_FALSE(rotateSelected(ink, s, {5, -10}, {5, -10}));
    expectBox(s.box, 0, 0, 10, 0);

    // From straight above the centre to straight right of it: a quarter turn
    // clockwise on screen.
    ASSERT_TRUE(rotateSelected(ink, s, {5, -10}, {15, 0}));
    // With y growing downwards, a clockwise quarter turn takes an offset (x, y) to (-y, x). The
    // end (0, 0) has offset (-5, 0) from the centre and lands on (5, -5); the end (10, 0) lands on
    // (5, 5).
    expectBox(ink[0].computeBoundingBox(0, -1), 5, -5, 5, 5);
    expectBox(s.box, 5, -5, 5, 5);
    EXPECT_TRUE(s.isSelected(0));
    EXPECT_EQ(s.handleColour.packed(), 0x01020304u) << "the caller's colours survive";
    EXPECT_NEAR(rotationAngle({5, 0}, {5, -10}, {15, 0}), M_PI / 2, 1e-12);
}
