/*
 * Builds an inclusive device-pixel frame from a rectangle or a transformed page box, finds which
 * handle a point hits, and moves the edges that handle drags. Both builders pass through
 * fromEdges, which clamps the edges and marks the frame non-empty. A drag may carry one edge past
 * its opposite; normalise puts them back in order, which the inside test of hitTest relies on.
 */
#include "app/tools/selection_frame.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quillane {

namespace {

// Widened before subtracting, since a point may lie anywhere in the int range. The tolerance is
// inclusive: for an edge at 100, 103 hits and 104 does not.
bool near(int value, int a)
{
    return std::abs(static_cast<long long>(value) - a) <= SelectionFrame::kTolerance;
}

} // namespace

SelectionFrame SelectionFrame::fromEdges(long long left, long long top, long long right, long long bottom)
{
    // Strokes may lie anywhere a float reaches: the edges are held where
    // the frame's sums, differences and handle moves stay within an int.
    const auto held = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -kEdgeLimit, kEdgeLimit)); };
    SelectionFrame f;
    f.empty = false;
    f.top = held(top);
    f.left = held(left);
    f.bottom = held(bottom);
    f.right = held(right);
    return f;
}

SelectionFrame SelectionFrame::fromRect(const IntRect& rect)
{
    // The far edges are inclusive: x 10 and width 5 give right 14. A zero width gives right = left
    // - 1.
    return fromEdges(rect.x, rect.y, static_cast<long long>(rect.x) + rect.width - 1,
                     static_cast<long long>(rect.y) + rect.height - 1);
}

SelectionFrame SelectionFrame::around(const ViewTransform& transform, const FloatBox& box)
{
    // The transformed corners may come out in either order, so min and max sort them before the
    // clamp.
    const int x0 = transform.toDeviceX(box.x);
    const int x1 = transform.toDeviceX(box.x + box.width);
    const int y0 = transform.toDeviceY(box.y);
    const int y1 = transform.toDeviceY(box.y + box.height);
    return fromEdges(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

FrameHandle SelectionFrame::hitTest(DevicePoint p) const
{
    if (empty)
        return FrameHandle::None;
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    // The order of the tests decides overlaps on small frames: top before middle before bottom,
    // left before middle before right. With left 0 and right 4, x = 2 is near all three columns
    // and counts as left.
    if (near(p.y, top)) {
        if (near(p.x, left))
            return FrameHandle::TopLeft;
        if (near(p.x, midX))
            return FrameHandle::Top;
        if (near(p.x, right))
            return FrameHandle::TopRight;
    }
    if (near(p.y, midY)) {
        if (near(p.x, left))
            return FrameHandle::Left;
        if (near(p.x, right))
            return FrameHandle::Right;
    }
    if (near(p.y, bottom)) {
        if (near(p.x, left))
            return FrameHandle::BottomLeft;
        if (near(p.x, midX))
            return FrameHandle::Bottom;
        if (near(p.x, right))
            return FrameHandle::BottomRight;
    }
    if (left <= p.x && p.x <= right && top <= p.y && p.y <= bottom)
        return FrameHandle::Inside;
    return FrameHandle::None;
}

void SelectionFrame::moveHandle(FrameHandle h, int dx, int dy)
{
    switch (h) {
    case FrameHandle::None: break;
    case FrameHandle::Inside: top += dy; bottom += dy; left += dx; right += dx; break;
    case FrameHandle::TopLeft: top += dy; left += dx; break;
    case FrameHandle::BottomRight: bottom += dy; right += dx; break;
    case FrameHandle::TopRight: top += dy; right += dx; break;
    case FrameHandle::BottomLeft: bottom += dy; left += dx; break;
    case FrameHandle::Top: top += dy; break;
    case FrameHandle::Bottom: bottom += dy; break;
    case FrameHandle::Left: left += dx; break;
    case FrameHandle::Right: right += dx; break;
    }
}

DevicePoint SelectionFrame::anchor(FrameHandle h) const
{
    switch (h) {
    case FrameHandle::None:
    case FrameHandle::Inside: return {0, 0};
    case FrameHandle::TopLeft:
    case FrameHandle::Top:
    // A side handle also anchors at a corner, one on the opposite side that its drag leaves alone.
    case FrameHandle::Left: return {right, bottom};
    case FrameHandle::BottomRight:
    case FrameHandle::Bottom:
    case FrameHandle::Right: return {left, top};
    case FrameHandle::TopRight: return {left, bottom};
    case FrameHandle::BottomLeft: return {right, top};
    }
    return {0, 0};
}

void SelectionFrame::normalise()
{
    if (bottom < top)
        std::swap(top, bottom);
    if (right < left)
        std::swap(left, right);
}

} // namespace quillane
