/*
 * Classifies ink strokes by geometry alone and straightens lines that are nearly level or upright.
 * StrokeRecognition measures the box of each stroke once; segment() then builds one stroke's
 * candidates, asking overlapped() for the earlier strokes a zig-zag covers and shape() for the
 * best fitting figure. The order of the candidates matters, because the selected index stays 0.
 * alignedSegment() is a separate step that works on a finished segment and returns a changed copy.
 */
#include "engine/kinds/shape/shape_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qzengine {

namespace {

constexpr double kPi = std::numbers::pi;

float lastPoint(const ShapeStroke& stroke)
{
    // Five points give 4; an empty stroke gives 0, the same as a single point.
    return stroke.empty() ? 0.0f : static_cast<float>(stroke.size() - 1);
}

ShapePrimitive line(ShapePoint from, ShapePoint to)
{
    ShapePrimitive primitive;
    primitive.type = QZ_T_SHAPE_LINE;
    primitive.values = {from.x, from.y, to.x, to.y};
    return primitive;
}

float direction(ShapePoint from, ShapePoint to)
{
    // Radians from atan2; two equal points give 0.
    return static_cast<float>(std::atan2(double{to.y} - from.y, double{to.x} - from.x));
}

// The tip of an arrow drawn as a shaft and a stroke turning back at its end:
// the point furthest along the shaft. None when the end does not turn back.
std::optional<ShapePoint> arrowTip(const ShapeStroke& stroke, double length)
{
    if (stroke.size() < 3 || length <= 0)
        return std::nullopt;
    const auto step = [&stroke](size_t i) {
        return std::hypot(double{stroke[i + 1].x} - stroke[i].x, double{stroke[i + 1].y} - stroke[i].y);
    };
    // Stays at the last point if rounding keeps the sum below 80 %; the search for a turn then has
    // nothing to look at.
    size_t shaftEnd = stroke.size() - 1;
    double run = 0;
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        run += step(i);
        // With steps of 50, 40 and 10 the sum reaches 90 at the second step, so the shaft ends at
        // point 2 and only the last step can turn back.
        if (run >= 0.8 * length) {
            shaftEnd = i + 1;
            break;
        }
    }
    const ShapePoint first = stroke.front();
    const double shaftX = double{stroke[shaftEnd].x} - first.x;
    const double shaftY = double{stroke[shaftEnd].y} - first.y;
    const double shaft = std::hypot(shaftX, shaftY);
    // The path has returned to its first point, so there is no direction to compare with, and the
    // cosine below would divide by zero.
    if (shaft == 0)
        return std::nullopt;
    bool turnsBack = false;
    for (size_t i = shaftEnd; i + 1 < stroke.size() && !turnsBack; ++i) {
        const double piece = step(i);
        // Jitter of the pen is no turn.
        if (piece < 0.02 * length)
            continue;
        // Cosine of the angle between piece and shaft: for shaft (10, 0), piece (-3, 0) gives -1
        // and counts as a turn, while piece (0, 3) gives 0 and does not.
        const double along =
            ((double{stroke[i + 1].x} - stroke[i].x) * shaftX + (double{stroke[i + 1].y} - stroke[i].y) * shaftY) /
            (piece * shaft);
        turnsBack = along < -0.5; // cos 120 degrees
    }
    if (!turnsBack)
        return std::nullopt;
    const auto reach = [&](ShapePoint p) {
        // Not divided by the shaft's length, as only the order of the results counts.
        return (double{p.x} - first.x) * shaftX + (double{p.y} - first.y) * shaftY;
    };
    return *std::max_element(stroke.begin(), stroke.end(),
                             [&](ShapePoint a, ShapePoint b) { return reach(a) < reach(b); });
}

// The point furthest from the line through the stroke's ends (from its first
// point when they meet); the first of equals.
ShapePoint corner(const ShapeStroke& stroke)
{
    // Needs at least one point; segment() deals with empty strokes before it gets here.
    const ShapePoint a = stroke.front();
    const ShapePoint b = stroke.back();
    const double dx = double{b.x} - a.x;
    const double dy = double{b.y} - a.y;
    const double chord = std::hypot(dx, dy);
    const auto distance = [&](ShapePoint p) {
        const double px = double{p.x} - a.x;
        const double py = double{p.y} - a.y;
        // Cross product over chord length: for a chord from (0, 0) to (10, 0), point (4, 3) gives
        // 30 / 10 = 3.
        return chord > 0 ? std::fabs(dx * py - dy * px) / chord : std::hypot(px, py);
    };
    ShapePoint best = a;
    double bestDistance = -1;
    for (ShapePoint p : stroke)
        if (const double d = distance(p); d > bestDistance) {
            best = p;
            bestDistance = d;
        }
    return best;
}

} // namespace

bool ShapeRules::produces(std::string_view label) const
{
    return std::find(disabledModels.begin(), disabledModels.end(), label) == disabledModels.end();
}

StrokeRecognition::StrokeRecognition(std::span<const ShapeStroke> strokes, ShapeRules rules)
    : strokes_(strokes), rules_(std::move(rules))
{
    // One box per stroke, empty ones included, so that boxes_[i] belongs to strokes_[i]. The span
    // does not own the strokes: they must outlive this object.
    boxes_.reserve(strokes.size());
    for (const ShapeStroke& stroke : strokes)
        boxes_.push_back(StrokeGeometry(stroke).box());
}

std::vector<qzInkRangeF> StrokeRecognition::overlapped(size_t index) const
{
    std::vector<qzInkRangeF> erased;
    // Walks back from the stroke just before index, so that the cap drops the oldest: if all
    // strokes before 300 overlap it, 44 to 299 remain.
    for (size_t j = index; j-- > 0 && erased.size() < kMaxErasedStrokes;)
        if (!strokes_[j].empty() && boxes_[j].overlaps(boxes_[index]))
            erased.push_back({static_cast<int32_t>(j), 0.0f, lastPoint(strokes_[j])});
    // Back to the order in which the strokes were drawn.
    std::reverse(erased.begin(), erased.end());
    return erased;
}

ShapeCandidate StrokeRecognition::shape(const ShapeStroke& stroke, const StrokeGeometry& geometry) const
{
    ShapeCandidate candidate;
    candidate.type = QZ_T_SHAPE_RECOGNIZED;
    candidate.score = candidate.normalizedScore = 0.9f;
    if (geometry.closed()) {
        const StrokeBox& box = geometry.box();
        const double minRadius = std::min(box.width(), box.height()) / 2;
        const double maxRadius = std::max(box.width(), box.height()) / 2;
        // A box of 100 by 90 gives 45 / 50 = 0.9, a circle; 100 by 70 gives 0.7, an ellipse. If
        // the chosen label is disabled the other is not tried; the stroke goes on to the straight
        // test.
        const char* label = minRadius / maxRadius > 0.8 ? "circle" : "ellipse";
        if (rules_.produces(label)) {
            ShapePrimitive arc;
            arc.type = QZ_T_SHAPE_ARC;
            arc.values = {static_cast<float>((box.minX + box.maxX) / 2),
                          static_cast<float>((box.minY + box.maxY) / 2),
                          static_cast<float>(minRadius),
                          static_cast<float>(maxRadius),
                          box.width() >= box.height() ? 0.0f : static_cast<float>(kPi / 2),
                          0.0f,
                          static_cast<float>(2 * kPi)};
            candidate.label = label;
            candidate.primitives = {arc};
            return candidate;
        }
    }
    if (geometry.straight()) {
        const std::optional<ShapePoint> tip = arrowTip(stroke, geometry.length());
        if (tip && rules_.produces("arrow")) {
            ShapePrimitive arrow = line(stroke.front(), *tip);
            // line() made a plain line; the type has to change for the decorations and angles to
            // count.
            arrow.type = QZ_T_SHAPE_DECORATED_LINE;
            arrow.decorations = {0, QZ_SHAPE_DECORATION_ARROW};
            const float angle = direction(stroke.front(), *tip);
            arrow.angles = {angle, angle};
            candidate.label = "arrow";
            candidate.primitives = {arrow};
            return candidate;
        }
        if (rules_.produces("line")) {
            candidate.label = "line";
            candidate.primitives = {line(stroke.front(), stroke.back())};
            return candidate;
        }
    }
    // Reached by bent strokes and by those whose closer figures are disabled, so a shape always
    // comes out.
    const ShapePoint p = corner(stroke);
    candidate.label = "polyline";
    candidate.primitives = {line(stroke.front(), p), line(p, stroke.back())};
    return candidate;
}

ShapeSegment StrokeRecognition::segment(size_t index) const
{
    const ShapeStroke& stroke = strokes_[index];
    const StrokeGeometry geometry(stroke);
    ShapeSegment segment;
    segment.ranges.push_back({static_cast<int32_t>(index), 0.0f, lastPoint(stroke)});
    // shape() reads the first and last point, so an empty stroke must leave here. The reject is
    // added whatever rejectSensitivity says, to keep at least one candidate.
    if (stroke.empty()) {
        // Nothing to see: only a reject says so.
        segment.candidates.push_back({.type = QZ_T_SHAPE_REJECT});
        return segment;
    }
    if (rules_.scratchOutSensitivity > 0 && geometry.zigZag()) {
        std::vector<qzInkRangeF> erased = overlapped(index);
        // A zig-zag that covers no earlier stroke is judged as an ordinary shape only.
        if (!erased.empty())
            segment.candidates.push_back({.type = QZ_T_SHAPE_SCRATCH_OUT, .erased = std::move(erased)});
    }
    segment.candidates.push_back(shape(stroke, geometry));
    if (rules_.rejectSensitivity > 0)
        segment.candidates.push_back({.type = QZ_T_SHAPE_REJECT});
    return segment;
}

std::optional<ShapeSegment> alignedSegment(const ShapeSegment& segment)
{
    constexpr double kSnapDegrees = 5;
    ShapeSegment aligned = segment;
    bool moved = false;
    for (ShapeCandidate& candidate : aligned.candidates) {
        // A polyline has two primitives and is left alone, since moving one would part it from the
        // other.
        if (candidate.type != QZ_T_SHAPE_RECOGNIZED || candidate.primitives.size() != 1)
            continue;
        ShapePrimitive& p = candidate.primitives.front();
        if (p.type != QZ_T_SHAPE_LINE && p.type != QZ_T_SHAPE_DECORATED_LINE)
            continue;
        // References into p.values: writing to them changes the primitive.
        auto& [x1, y1, x2, y2, unused0, unused1, unused2] = p.values;
        // The absolute values fold all directions into 0 to 90 degrees, so a line drawn leftwards
        // is treated like one drawn rightwards.
        const double degrees = std::atan2(std::fabs(double{y2} - y1), std::fabs(double{x2} - x1)) * 180 / kPi;
        float& a = degrees <= kSnapDegrees ? y1 : x1;
        float& b = degrees <= kSnapDegrees ? y2 : x2;
        // Slanted lines and lines already on the axis do not count as moved.
        if ((degrees > kSnapDegrees && degrees < 90 - kSnapDegrees) || a == b)
            continue;
        // From (0, 0) to (100, 4) is about 2.3 degrees, so both y become 2.
        a = b = static_cast<float>((double{a} + b) / 2);
        // Must follow the move, as the angle is taken from the new coordinates.
        if (p.type == QZ_T_SHAPE_DECORATED_LINE)
            p.angles.fill(direction({x1, y1}, {x2, y2}));
        moved = true;
    }
    if (!moved)
        return std::nullopt;
    return aligned;
}

} // namespace qzengine
