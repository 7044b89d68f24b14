#include "ink_model.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qz;

namespace {

InkStroke strokeOf(const std::vector<std::pair<int, int>>& xy, double thickness = 0.5)
{
    InkStroke s;
    for (const auto& [x, y] : xy)
        s.addPoint({static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 1});
    s.setThickness(thickness);
    return s;
}

// Ten points along y = 0, 2 mm apart (x = 0 .. 18 mm), one tick apart.
InkStroke tenPoints()
{
    InkStroke s;
    for (int i = 0; i < 10; ++i)
        s.addPoint({static_cast<int16_t>(2 * i), 0, static_cast<int16_t>(i), 1});
    s.startTime = 1000;
    s.timeRate = 100;
    s.red = 7;
    return s;
}

struct Piece {
    int firstX; // x of the first point, in mm
    int count;
};

} // namespace

TEST(Eraser, CutsStrokesIntoPieces)
{
    struct Case {
        const char* what;
        InkStroke eraser;
        bool changed;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        // Width 2 mm across x = 10 touches the segments 8..10 and 10..12 only.
        {"across the middle", strokeOf({{10, -5}, {10, 5}}, 2), true, {{0, 5}, {12, 4}}},
        {"first segment only", strokeOf({{1, -5}, {1, 5}}, 1), true, {{2, 9}}},
        {"last segment only", strokeOf({{17, -5}, {17, 5}}, 1), true, {{0, 9}}},
        {"a single point eraser on a point", strokeOf({{6, 1}}, 2), true, {{0, 3}, {8, 6}}},
        {"along the whole stroke", strokeOf({{-1, 0}, {19, 0}}, 1), true, {}},
        {"beside the stroke", strokeOf({{0, 3}, {18, 3}}, 2), false, {{0, 10}}},
        {"an eraser without points", InkStroke(), false, {{0, 10}}},
        // At exactly r from the segments 8..10 and 10..12: touched.
        {"at the limit", strokeOf({{9, 1}, {11, 1}}, 2), true, {{0, 5}, {12, 4}}},
    };
    for (const auto& c : cases) {
        InkPage page;
        page.strokes.addStroke(tenPoints());
        EXPECT_EQ(page.erase(c.eraser), c.changed) << c.what;
        ASSERT_EQ(page.strokes.strokeCount(), static_cast<int>(c.pieces.size())) << c.what;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const InkStroke& piece = page.strokes[static_cast<int>(i)];
            ASSERT_EQ(piece.pointCount(), c.pieces[i].count) << c.what << ", piece " << i;
            const int firstIndex = c.pieces[i].firstX / 2;
            EXPECT_EQ(piece.points[0].x, c.pieces[i].firstX) << c.what << ", piece " << i;
            EXPECT_EQ(piece.points[0].t, firstIndex) << c.what << ", points keep their times";
            EXPECT_EQ(piece.startTime, 1000 + 10 * firstIndex) << c.what << ", piece " << i;
            EXPECT_EQ(piece.red, 7) << c.what;
        }
    }
}

TEST(Eraser, KeepsOrderAndVisitsEveryStroke)
{
    InkPage page;
    page.strokes.addStroke(strokeOf({{0, 0}, {4, 0}, {8, 0}}));   // cut in two
    page.strokes.addStroke(strokeOf({{0, 20}, {8, 20}}));         // far away
    page.strokes.addStroke(strokeOf({{0, -2}, {4, -2}, {8, -2}})); // cut in two
    page.strokes.addStroke(strokeOf({{2, 30}}));                   // far away
    page.strokes[1].red = 1;
    page.strokes[3].red = 3;
    // A vertical eraser 2 mm wide at x = 6 only meets the second segments.
    EXPECT_TRUE(page.erase(strokeOf({{6, -5}, {6, 5}}, 2)));
    ASSERT_EQ(page.strokes.strokeCount(), 4);
    EXPECT_EQ(page.strokes[0].pointCount(), 2);
    EXPECT_EQ(page.strokes[0].points[0].y, 0);
    EXPECT_EQ(page.strokes[1].red, 1);
    EXPECT_EQ(page.strokes[2].pointCount(), 2);
    EXPECT_EQ(page.strokes[2].points[0].y, -2);
    EXPECT_EQ(page.strokes[3].red, 3);
}

TEST(Eraser, SinglePointStrokesAndTheGrownBox)
{
    struct Case {
        const char* what;
        InkStroke target;
        bool erased;
    };
    const Case cases[] = {
        // The eraser runs along y = 0 from x = 0 to 20 with r = 1 mm.
        {"single point exactly r away stays", strokeOf({{10, 1}}), false},
        {"single point on the path goes", strokeOf({{10, 0}}), true},
        {"single point beyond the start, exactly r away, stays", strokeOf({{-1, 0}}), false},
        {"segment exactly r away is touched", strokeOf({{0, 1}, {20, 1}}), true},
        // Crosses the path, but its points lie outside the box grown by 2r.
        {"long segment with points outside the grown box", strokeOf({{10, -30}, {10, 30}}), false},
        {"the same segment with a point inside the box", strokeOf({{10, -30}, {10, 30}, {5, 2}}), true},
        {"stroke without points", InkStroke(), false},
    };
    const InkStroke eraser = strokeOf({{0, 0}, {20, 0}}, 2);
    for (const auto& c : cases) {
        InkPage page;
        page.strokes.addStroke(c.target);
        EXPECT_EQ(page.erase(eraser), c.erased) << c.what;
        if (c.target.pointCount() == 1) {
            EXPECT_EQ(page.strokes.strokeCount(), c.erased ? 0 : 1) << c.what;
        }
    }
}

TEST(Eraser, UsesTransformedPositions)
{
    // Device units of 0.1 mm, shifted by 100 mm: the eraser at x = 105 mm,
    // 1.5 mm wide, meets only the segment between 104 and 106 mm.
    InkStroke target = strokeOf({{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}});
    target.setScale(0.1, 0.1);
    target.setTranslation(100, 0);
    InkStroke eraser = strokeOf({{1050, -50}, {1050, 50}}, 1.5);
    eraser.setScale(0.1, 0.1);
    InkPage page;
    page.strokes.addStroke(target);
    EXPECT_TRUE(page.erase(eraser));
    ASSERT_EQ(page.strokes.strokeCount(), 2);
    EXPECT_EQ(page.strokes[0].pointCount(), 3);
    EXPECT_EQ(page.strokes[1].pointCount(), 2);
    EXPECT_EQ(page.strokes[1].points[0].x, 60);
}
