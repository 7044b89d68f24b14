// The eraser: removes or cuts the strokes of a page that come within half the
// eraser's width of its path.
#include "ink_model.h"

#include <iterator>
#include <vector>

namespace qz {

namespace {

// The pieces left of a stroke of two or more points: runs of untouched
// segments, each keeping the end point it shares with the touched segment next
// to it. Returns false when no segment is touched.
bool cutStroke(const InkStroke& stroke, const InkStroke& eraser, double limit,
               std::vector<InkStroke>& pieces)
{
    const int n = stroke.pointCount();
    bool touched = false;
    int runStart = 0;
    MmPoint a = stroke.position(0);
    for (int i = 0; i < n - 1; ++i) {
        const MmPoint b = stroke.position(i + 1);
        if (eraser.touchesSegment(a, b, limit)) {
            touched = true;
            if (runStart < i)
                pieces.emplace_back(stroke, runStart, i);
            runStart = i + 1;
        }
        a = b;
    }
    if (touched && runStart < n - 1)
        pieces.emplace_back(stroke, runStart, n - 1);
    return touched;
}

} // namespace

bool InkPage::erase(const InkStroke& eraser)
{
    const double r = eraser.getThickness() * 0.5;
    const double limit = r * r;
    BoundingBox area = eraser.computeBoundingBox(0, -1);
    area.inflate(2 * r, 2 * r, 2 * r, 2 * r);

    std::vector<InkStroke>& list = strokes.strokes;
    bool changed = false;
    // Last to first, so that replacing a stroke by its pieces never shifts a
    // stroke still to be visited.
    for (int s = strokes.strokeCount() - 1; s >= 0; --s) {
        const InkStroke& stroke = strokes[s];
        const int n = stroke.pointCount();
        if (n == 0)
            continue;
        const auto at = list.begin() + s;
        if (n == 1) {
            const MmPoint p = stroke.position(0);
            if (limit > eraser.squaredDistance(p.x, p.y)) {
                list.erase(at);
                changed = true;
            }
            continue;
        }
        if (!area.containsAnyPointOf(stroke))
            continue;
        std::vector<InkStroke> pieces;
        if (!cutStroke(stroke, eraser, limit, pieces))
            continue;
        changed = true;
        if (pieces.empty()) {
            list.erase(at);
            continue;
        }
        // Reserve first: a failed allocation must not lose the stroke.
        list.reserve(list.size() + pieces.size() - 1);
        InkStroke& slot = list[static_cast<size_t>(s)];
        slot = std::move(pieces.front());
        list.insert(list.begin() + s + 1, std::make_move_iterator(pieces.begin() + 1),
                    std::make_move_iterator(pieces.end()));
    }
    return changed;
}

} // namespace qz
