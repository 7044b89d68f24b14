// The guide-line estimation on lines of ink made here.
#include "document/guide_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace quillane;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

namespace {

// The heights of a written line at x = 0 and the slope it climbs or falls by.
struct Writing {
    double descender = 1070;
    double baseline = 1000;
    double midline = 900;
    double ascender = 820;
    double slope = 0;

    double at(double height, double x) const { return height + slope * x; }
};

// A stroke from one height to another, a point per unit of x.
void addRun(Stroke& stroke, const Writing& w, double x0, double from, double x1, double to)
{
    const int steps = std::max(1, static_cast<int>(std::abs(x1 - x0)));
    for (int i = stroke.empty() ? 0 : 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = x0 + (x1 - x0) * t;
        stroke.addPoint({static_cast<float>(x), static_cast<float>(w.at(from + (to - from) * t, x))});
    }
}

// Letters of zigzags between the baseline and the midline, every third one
// with an ascender and every fifth with a descender.
StrokeList writeLine(const Writing& w, int letters)
{
    StrokeList strokes;
    double x = 100;
    for (int i = 0; i < letters; ++i) {
        Stroke s;
        const double top = i % 3 == 0 ? w.ascender : w.midline;
        const double bottom = i % 5 == 0 ? w.descender : w.baseline;
        addRun(s, w, x, w.baseline, x + 10, top);
        addRun(s, w, x + 10, top, x + 20, w.baseline);
        addRun(s, w, x + 20, w.baseline, x + 30, w.midline);
        addRun(s, w, x + 30, w.midline, x + 40, bottom);
        addRun(s, w, x + 40, bottom, x + 50, w.midline);
        strokes.append(s);
        x += 70;
    }
    return strokes;
}

Stroke points(std::initializer_list<Point> list)
{
    return Stroke(list);
}

} // namespace

TEST(GuideLineEstimator, FindsTheFourLinesOfWrittenText)
{
    for (const double slope : {0.0, 0.05, -0.08}) {
        Writing w;
        w.slope = slope;
        const GuideLineEstimate e = estimateGuideLines(writeLine(w, 24));
        SCOPED_TRACE(slope);
        EXPECT_NEAR(e.slope, slope, 1e-3);
        // Bottom to top: descender, baseline, midline, ascender.
        EXPECT_THAT(e.positions, ElementsAre(DoubleNear(w.descender, 1.0), DoubleNear(w.baseline, 1.0),
                                             DoubleNear(w.midline, 1.0), DoubleNear(w.ascender, 1.0)));
        EXPECT_GE(e.rounds, 1);
        EXPECT_LE(e.rounds, 20);
    }
}

TEST(GuideLineEstimator, TurnsOfAStroke)
{
    struct Case {
        const char* name;
        Stroke stroke;
        std::vector<Point> shownTops, shownBottoms, tops, bottoms;
    };
    const std::vector<Case> cases = {
        // Down, up, down: starts at a top, turns at a bottom and a top, ends
        // at a bottom.
        {"zigzag", points({{0, 0}, {1, 10}, {2, 3}, {3, 12}}), {{0, 0}, {2, 3}}, {{1, 10}, {3, 12}},
         {{0, 0}, {2, 3}}, {{1, 10}, {3, 12}}},
        // A flat run at a turn: shown in its middle; estimated at the point
        // the pen leaves it from.
        {"flat top", points({{0, 10}, {2, 0}, {6, 0}, {8, 10}}), {{4, 0}}, {{0, 10}, {8, 10}}, {{6, 0}},
         {{0, 10}, {8, 10}}},
        // Moving in y by less than a unit is no move for the estimation.
        {"fraction", points({{0, 5.2f}, {1, 5.9f}, {2, 5.1f}, {3, 9}}), {{0, 5.2f}, {2, 5.1f}}, {{1, 5.9f}, {3, 9}},
         {{0, 5.2f}}, {{3, 9}}},
        // Level: one shown point at the middle of the ends for both lists;
        // nothing for the estimation but its fallback.
        {"level", points({{0, 4}, {10, 4}, {30, 4}}), {{15, 4}}, {{15, 4}}, {{0, 4}}, {{0, 4}}},
        {"one point", points({{7, 8}}), {{7, 8}}, {{7, 8}}, {{7, 8}}, {{7, 8}}},
        {"empty", Stroke(), {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StrokeList strokes{c.stroke};
        const StrokeTurns shown = displayedTurns(strokes);
        EXPECT_EQ(shown.tops, c.shownTops);
        EXPECT_EQ(shown.bottoms, c.shownBottoms);
        const StrokeTurns used = estimationTurns(strokes);
        EXPECT_EQ(used.tops, c.tops);
        EXPECT_EQ(used.bottoms, c.bottoms);
    }
}

TEST(GuideLineEstimator, StrokesOfOnePointTakeNoPart)
{
    StrokeList strokes = writeLine(Writing(), 12);
    const GuideLineEstimate plain = estimateGuideLines(strokes);
    strokes.insert(0, points({{500, 5000}}));
    strokes.append(points({{900, -3000}}));
    const GuideLineEstimate dotted = estimateGuideLines(strokes);
    EXPECT_EQ(dotted.slope, plain.slope);
    EXPECT_EQ(dotted.positions, plain.positions);
    // They are shown all the same.
    EXPECT_EQ(displayedTurns(strokes).tops.front(), (Point{500, 5000}));
}

TEST(GuideLineEstimator, ALevelStrokeGivesFourLinesAtItsHeight)
{
    const GuideLineEstimate e = estimateGuideLines({points({{0, 40}, {100, 40}, {200, 40}})});
    EXPECT_EQ(e.slope, 0.0);
    for (const double p : e.positions)
        EXPECT_NEAR(p, 40.0, 0.01);
}

TEST(GuideLineEstimator, NoPointsGiveNoEstimate)
{
    for (const StrokeList& strokes : {StrokeList(), StrokeList{Stroke(), Stroke()}}) {
        const GuideLineEstimate e = estimateGuideLines(strokes);
        EXPECT_EQ(e.slope, 0.0);
        EXPECT_THAT(e.positions, ElementsAre(0.0, 0.0, 0.0, 0.0));
        EXPECT_EQ(e.rounds, 0);
    }
}

TEST(GuideLineEstimator, HorizontalizeLevelsTheLinesOnce)
{
    Writing w;
    w.slope = 0.1;
    StrokeList strokes = writeLine(w, 12);
    StrokeTurns turns = displayedTurns(strokes);
    GuideLineEstimate e = estimateGuideLines(strokes);
    const double c = std::sqrt(1.0 + e.slope * e.slope);
    const double baseline = e.positions[1];
    const Point firstTop = turns.tops.front();
    horizontalize(strokes, turns, e);
    EXPECT_EQ(e.slope, 0.0);
    EXPECT_NEAR(e.positions[1], baseline / c, 1e-9);
    // The strokes turn with the lines: a fresh estimate finds them level.
    EXPECT_NEAR(estimateGuideLines(strokes).slope, 0.0, 1e-3);
    EXPECT_NEAR(turns.tops.front().x, (firstTop.x + 0.1 * firstTop.y) / std::sqrt(1.01), 0.01);

    const StrokeList before = strokes;
    const GuideLineEstimate levelled = e;
    horizontalize(strokes, turns, e);
    EXPECT_EQ(strokes, before);
    EXPECT_EQ(e.positions, levelled.positions);
}
