/*
 * Builds a flat toolbar from a small table, whose row order is the button order.
 */
#include "dialogs/time_tool_bar.h"

#include "dialogs/common/command_ids.h"
#include "dialogs/common/tool_pictures.h"

namespace quillane {

TimeToolBar::TimeToolBar(wxWindow* parent)
    : wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER,
                "toolbar")
{
    SetToolBitmapSize(wxSize(16, 16));
    struct Tool {
        int id;
        const char* label;
        const char* tooltip;
    };
    static constexpr Tool tools[] = {
        {ids::TimeLineBeginning, "Beginning", "Go to the beginning of ink"},
        {ids::TimeLineBackward, "Backward", "Go backward"},
        {ids::TimeLineForward, "Forward", "Go forward"},
        {ids::TimeLineEnd, "End", "Go to the end of ink"},
    };
    // The id serves twice, for the event a button sends and for choosing its picture.
    for (const Tool& tool : tools)
        AddTool(tool.id, tool.label, toolPicture(tool.id), tool.tooltip);
    // wxWidgets needs Realize after the tools are added, or they may not appear.
    Realize();
}

} // namespace quillane
