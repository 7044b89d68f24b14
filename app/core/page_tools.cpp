/*
 * Maps each page tool to the cursor shown at the moment it is chosen, as a plain switch without
 * state.
 */
#include "app/core/page_tools.h"

namespace quillane {

ToolCursor cursorForTool(PageTool tool)
{
    switch (tool) {
    case PageTool::Navigate: return ToolCursor::OpenHand;
    case PageTool::ZoomIn: return ToolCursor::ZoomIn;
    case PageTool::ZoomOut: return ToolCursor::ZoomOut;
    case PageTool::AddActiveBox: return ToolCursor::Cross;
    case PageTool::AddGuideBox:
    case PageTool::AddGuideLine: return ToolCursor::NoEntry;
    case PageTool::Pencil: return ToolCursor::Pencil;
    case PageTool::Eraser: return ToolCursor::Eraser;
    case PageTool::Spacer: return ToolCursor::VerticalSpace;
    case PageTool::WordSpacer: return ToolCursor::WordSpace;
    case PageTool::Lasso: return ToolCursor::Crosshair;
    case PageTool::Selector: return ToolCursor::Arrow;
    }
    // Reached only by a value outside the enumeration, such as an integer cast to PageTool, since
    // every enumerator returns above.
    return ToolCursor::Arrow;
}

} // namespace quillane
