// The page view's twelve tools and the cursor each shows when it is chosen.
#pragma once

namespace quillane {

enum class PageTool {
    Navigate = 0,
    ZoomIn,
    ZoomOut,
    AddActiveBox,
    AddGuideBox,
    AddGuideLine,
    Pencil,
    Eraser,
    Spacer,
    WordSpacer,
    Lasso,
    Selector,
};
constexpr int kPageToolCount = 12;

// The page view's cursors, in the order the view makes them, and the
// toolkit's standard arrow.
enum class ToolCursor {
    OpenHand,
    ClosedHand,
    ZoomIn,
    ZoomOut,
    Cross,
    Hand,
    NoEntry,
    Pencil,
    Eraser,
    VerticalSpace,
    WordSpace,
    Crosshair,
    Arrow,
};
constexpr int kToolCursorCount = 12;  // the arrow is the toolkit's own

// The cursor a tool shows as soon as it is chosen; the guide-box and
// guide-line tools show the cross only while the pointer is over an active box.
ToolCursor cursorForTool(PageTool tool);

} // namespace quillane
