/*
 * Turns command ids into tool bitmaps through a fixed table of XPM arrays, and builds the
 * program's icon from an array of its own. Only the table is kept between calls; the bitmap or
 * icon is built from its array on each call.
 */
#include "dialogs/common/tool_pictures.h"

#include "dialogs/common/command_ids.h"
#include "dialogs/common/picture_data.h"

#include <map>

namespace quillane {

wxBitmap toolPicture(int id)
{
    using namespace pictures;
    // Built on the first call. It holds bare pointers, which stay valid because the arrays live as
    // long as the program. An id entered twice would silently keep its first picture, and the
    // twelve page-view entries must follow the order of the tool numbers.
    static const std::map<int, const char* const*> table = {
        {ids::New, newPicture},
        {ids::Open, openPicture},
        {ids::Save, savePicture},
        {ids::PreviousFile, previousFilePicture},
        {ids::NextFile, nextFilePicture},
        {ids::FileByIndex, fileIndexPicture},
        {ids::Cut, cutPicture},
        {ids::Copy, copyPicture},
        {ids::Paste, pastePicture},
        {ids::Clear, clearPicture},
        {ids::ClearAll, clearAllPicture},
        {ids::Undo, undoPicture},
        {ids::Redo, redoPicture},
        {ids::FitInWindow, fitPicture},
        // The navigation and zoom tools show the pictures of their cursors.
        {ids::FirstTool + 0, openHandPicture},
        {ids::FirstTool + 1, zoomInPicture},
        {ids::FirstTool + 2, zoomOutPicture},
        {ids::FirstTool + 3, addActiveBoxPicture},
        {ids::FirstTool + 4, addGuideBoxPicture},
        {ids::FirstTool + 5, addGuideLinePicture},
        {ids::FirstTool + 6, pencilPicture},
        {ids::FirstTool + 7, eraserPicture},
        {ids::FirstTool + 8, spacerPicture},
        {ids::FirstTool + 9, wordSpacerPicture},
        {ids::FirstTool + 10, lassoPicture},
        {ids::FirstTool + 11, selectorPicture},
        {ids::Find, findPicture},
        {ids::ResultDetails, resultTreePicture},
        {ids::StrokeViewer, viewStrokesPicture},
        {ids::Source, viewSourcePicture},
        {ids::Script, scriptPicture},
        {ids::Recognize, recognizePicture},
        {ids::FirstPage, firstPagePicture},
        {ids::PreviousPage, previousPagePicture},
        {ids::NextPage, nextPagePicture},
        {ids::LastPage, lastPagePicture},
        {ids::TimeLineBeginning, timeLineBeginningPicture},
        {ids::TimeLineBackward, timeLineBackwardPicture},
        {ids::TimeLineForward, timeLineForwardPicture},
        {ids::TimeLineEnd, timeLineEndPicture},
    };
    const auto found = table.find(id);
    // An id with no entry, such as ids::SaveAs, gives a bitmap whose IsOk() is false.
    return found == table.end() ? wxBitmap() : wxBitmap(found->second);
}

wxIcon programIcon()
{
    return wxIcon(pictures::programIconPicture);
}

} // namespace quillane
