/*
 * Opens the modal dialogs that work on the current page; viewStrokes and the frame's viewStroke
 * both go through viewStrokeAt, which limits the index.
 */
#include "app/gui/frame_page_dialogs.h"

#include "app/gui/quillane_frame.h"
#include "dialogs/insert_boxed_fields_dialog.h"
#include "dialogs/stroke_viewer.h"

#include <algorithm>

namespace quillane {

void viewStrokes(QuillaneFrame& frame)
{
    // The position counts strokes, so 3 opens index 2; at 0 this gives -1, raised to 0 before the
    // cast could wrap it to a huge index.
    const int position = frame.selectedTab() == FrameTab::InkEdition ? frame.timeLinePosition() - 1 : 0;
    viewStrokeAt(frame, static_cast<std::size_t>(std::max(position, 0)));
}

void viewStrokeAt(QuillaneFrame& frame, std::size_t index)
{
    // The menu item is greyed without strokes, but only at the next idle time.
    const StrokeList& strokes = frame.currentPage().strokes;
    if (strokes.empty())
        return;
    // Index 9 of 4 strokes opens 3; the subtraction relies on the empty check above.
    StrokeViewer viewer(&frame, strokes, std::min(index, strokes.size() - 1));
    viewer.ShowModal();
}

void QuillaneFrame::viewStroke(std::size_t index)
{
    viewStrokeAt(*this, index);
}

void insertBoxedFields(QuillaneFrame& frame)
{
    InsertBoxedFieldsDialog dialog(&frame, "Insert contiguous boxed fields", wxDefaultPosition, wxSize(381, 647));
    if (dialog.ShowModal() != wxID_OK)
        return;
    frame.editor().layout().appendBoxedFields(dialog.boxes());
}

} // namespace quillane
