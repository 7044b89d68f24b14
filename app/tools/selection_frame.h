// The frame drawn around the selected strokes on the "Ink Edition" tab, in
// device pixels, with its eight handles: which handle lies under a point, and
// how a handle drag moves the frame's edges.
#pragma once

#include "document/float_geometry.h"
#include "document/view_transform.h"

namespace quillane {

// 0 none, 1 inside, 2 top-left, 3 bottom-right, 4 top-right, 5 bottom-left,
// 6 top middle, 7 bottom middle, 8 left middle, 9 right middle.
enum class FrameHandle { None, Inside, TopLeft, BottomRight, TopRight, BottomLeft, Top, Bottom, Left, Right };

struct SelectionFrame {
    static constexpr int kTolerance = 3;
    // No edge lies farther out, far beyond any screen.
    static constexpr int kEdgeLimit = 1 << 28;

    bool empty = true;
    int top = 0;
    int left = 0;
    int bottom = 0;  // inclusive
    int right = 0;   // inclusive
    FrameHandle handle = FrameHandle::None;

    static SelectionFrame fromRect(const IntRect& rect);
    // The frame of a page box as the view shows it. The edges come from the
    // box's corners, as a device rectangle's width cannot span two far ends
    // of the int range.
    static SelectionFrame around(const ViewTransform& transform, const FloatBox& box);
    FrameHandle hitTest(DevicePoint p) const;
    // Moves the edges the handle drags by the delta.
    void moveHandle(FrameHandle h, int dx, int dy);
    // The point that stays put while the handle is dragged.
    DevicePoint anchor(FrameHandle h) const;
    void normalise();
    // The side of the squares drawn on the eight handles.
    static constexpr int kHandleSize = 7;

private:
    static SelectionFrame fromEdges(long long left, long long top, long long right, long long bottom);
};

} // namespace quillane
