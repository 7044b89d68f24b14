/*
 * Works out what an eraser path removes without changing the page. Each stroke is first tested
 * cheaply against an enlarged box around the path, then segment by segment; segments within reach
 * are dropped and the runs between them become the surviving pieces. The result holds copies, so a
 * command can keep it and apply or reverse it later.
 */
#include "app/edit/erase_ink.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

double dotDistance(Point dot, const Stroke& path, double limit)
{
    if (path.size() == 1)
        return pointDistanceSquared(dot, path.front());
    // Starting at the limit caps the result there, so the caller's strict comparison fails unless
    // some part of the path is closer.
    double best = limit;
    for (std::size_t k = 1; k < path.size(); ++k)
        best = std::min(best, pointSegmentDistance(dot, path[k - 1], path[k]));
    return best;
}

double segmentDistance(Point a, Point b, const Stroke& path)
{
    if (path.size() == 1)
        return pointSegmentDistance(path.front(), a, b);
    double best = HUGE_VAL;
    for (std::size_t k = 1; k < path.size(); ++k)
        best = std::min(best, segmentSegmentDistance(a, b, path[k - 1], path[k]));
    return best;
}

bool anyPointIn(const Stroke& stroke, const FloatBox& box)
{
    return std::any_of(stroke.begin(), stroke.end(), [&](Point p) { return box.contains(p); });
}

} // namespace

InkErasure eraseAlongPath(const StrokeList& strokes, const Stroke& path, float radius)
{
    InkErasure erasure;
    erasure.marks.assign(strokes.size(), false);
    // An unusable path or radius gives an erasure with all marks false, still one per stroke.
    if (path.empty() || !std::isfinite(radius) || radius < 0.0f)
        return erasure;
    const double limit = double(radius) * radius;
    FloatBox reach;
    for (const Point& p : path)
        reach.unite(p);
    reach.inflate(2 * radius, 2 * radius, 2 * radius, 2 * radius);

    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const Stroke& stroke = strokes[i];
        if (stroke.empty())
            continue;
        // Marks, copies and piece lists grow together: the n-th set mark belongs to the n-th copy
        // and the n-th piece list, which stays empty if nothing survives.
        const auto touch = [&] {
            erasure.marks[i] = true;
            erasure.touchedStrokes.push_back(stroke);
            erasure.pieces.emplace_back();
        };
        if (stroke.isSinglePosition()) {
            if (dotDistance(stroke.front(), path, limit) < limit)
                touch();
            continue;
        }
        if (!anyPointIn(stroke, reach))
            continue;
        bool touched = false;
        std::size_t runStart = 0;
        bool runOpen = false;
        // Segment k joins points k and k + 1. If only segment 2 of a six-point stroke is hit, the
        // pieces are points 0 to 2 and 3 to 5; if every segment is hit, there are none.
        for (std::size_t k = 0; k + 1 < stroke.size(); ++k) {
            if (segmentDistance(stroke[k], stroke[k + 1], path) <= limit) {
                if (!touched) {
                    touch();
                    touched = true;
                }
                if (runOpen)
                    erasure.pieces.back().push_back(Stroke(stroke.begin() + runStart, stroke.begin() + k + 1));
                runOpen = false;
            } else if (!runOpen) {
                runStart = k;
                runOpen = true;
            }
        }
        // The last run has no erased segment to close it. In an untouched stroke the run is the
        // whole stroke and is dropped.
        if (touched && runOpen)
            erasure.pieces.back().push_back(Stroke(stroke.begin() + runStart, stroke.end()));
    }
    return erasure;
}

} // namespace quillane
