// XPM images of the program's cursors, tool pictures and icon.
#pragma once

namespace quillane::pictures {

// The arrays have no bound here, so sizeof cannot measure them; a reader finds the counts of rows
// and colours in the XPM text itself. The extern matters: a const array at namespace scope is
// otherwise local to its source file. This array and the two zoom ones also serve as tool
// pictures.
extern const char* const openHandPicture[];
extern const char* const closedHandPicture[];
extern const char* const zoomInPicture[];
extern const char* const zoomOutPicture[];
// From here to the crosshair, toolPicture uses none of the arrays: the pencil, eraser and spacer
// tools have pictures of their own below.
extern const char* const pencilCursorPicture[];
extern const char* const eraserCursorPicture[];
extern const char* const verticalSpaceCursorPicture[];
extern const char* const wordSpaceCursorPicture[];
extern const char* const crosshairCursorPicture[];
extern const char* const newPicture[];
extern const char* const openPicture[];
extern const char* const savePicture[];
extern const char* const previousFilePicture[];
extern const char* const nextFilePicture[];
extern const char* const fileIndexPicture[];
extern const char* const cutPicture[];
extern const char* const copyPicture[];
extern const char* const pastePicture[];
extern const char* const clearPicture[];
extern const char* const clearAllPicture[];
extern const char* const undoPicture[];
extern const char* const redoPicture[];
extern const char* const fitPicture[];
extern const char* const addActiveBoxPicture[];
extern const char* const addGuideBoxPicture[];
extern const char* const addGuideLinePicture[];
extern const char* const pencilPicture[];
extern const char* const eraserPicture[];
extern const char* const spacerPicture[];
extern const char* const wordSpacerPicture[];
extern const char* const lassoPicture[];
extern const char* const selectorPicture[];
extern const char* const findPicture[];
// Shown for ids::ResultDetails; ids::ResultTree has no entry in the table of toolPicture.
extern const char* const resultTreePicture[];
extern const char* const viewStrokesPicture[];
extern const char* const viewSourcePicture[];
extern const char* const scriptPicture[];
extern const char* const recognizePicture[];
extern const char* const firstPagePicture[];
extern const char* const previousPagePicture[];
extern const char* const nextPagePicture[];
extern const char* const lastPagePicture[];
// Reached through programIcon and not through a command id.
extern const char* const programIconPicture[];
extern const char* const timeLineBeginningPicture[];
extern const char* const timeLineBackwardPicture[];
extern const char* const timeLineForwardPicture[];
extern const char* const timeLineEndPicture[];

} // namespace quillane::pictures
