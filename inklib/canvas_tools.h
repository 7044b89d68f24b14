// Tools of the canvas and the pointer states it reports as cursors.
#pragma once

#include "canvas_selection.h"

namespace qz {

enum CanvasTool {
    kToolPen = 0,
    kToolHighlighter = 1,
    kToolEraser = 2,
    kToolSpacer = 3,
    kToolLasso = 4,
    kToolBox = 5,
    kToolView = 6,
};

// 0 to 5 as the tools; the others say what a drag with the lasso or box tool
// will do.
enum CanvasCursor {
    kCursorPen = 0,
    kCursorHighlighter = 1,
    kCursorEraser = 2,
    kCursorSpacer = 3,
    kCursorLasso = 4,
    kCursorBox = 5,
    kCursorMove = 6,
    kCursorTopEdge = 7,
    kCursorBottomEdge = 8,
    kCursorLeftEdge = 9,
    kCursorRightEdge = 10,
    kCursorTopLeft = 11,
    kCursorTopRight = 12,
    kCursorBottomLeft = 13,
    kCursorBottomRight = 14,
    kCursorRotate = 15,
};

inline bool isSelectionTool(int tool) { return tool == kToolLasso || tool == kToolBox; }

// The cursor over a zone of the selection frame with the lasso or box tool.
inline int cursorForZone(FrameZone zone, int tool)
{
    switch (zone) {
    case kZoneOutside: return tool == kToolLasso ? kCursorLasso : kCursorBox;
    case kZoneInside: return kCursorMove;
    default: return kCursorTopEdge + (zone - kZoneTopEdge);
    }
}

} // namespace qz
