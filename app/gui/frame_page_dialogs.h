// The main window's dialogs on the current page: the stroke viewer and the
// grid of boxed fields.
#pragma once

#include <cstddef>

namespace quillane {

class QuillaneFrame;

// Stroke Viewer: on the "Ink Edition" tab the stroke before the time-line
// position, elsewhere the first. Nothing while the page has no stroke.
void viewStrokes(QuillaneFrame& frame);
// The viewer from the given stroke, kept within the page's strokes.
void viewStrokeAt(QuillaneFrame& frame, std::size_t index);
// Add Contiguous Boxed Fields: with OK each box becomes an input unit, its
// active box and its guide box at the end of the page's script.
void insertBoxedFields(QuillaneFrame& frame);

} // namespace quillane
