/*
 * Carries out command-line requests by passing each one to the main window or its page view. Texts
 * go through shownText before they are displayed, logged or added to the script, while file paths
 * are passed on unchanged. The success results of the window's openFile and appendInk are not
 * handed back.
 */
#include "app/gui/frame_command_line.h"

#include "settings/program_log.h"
#include "dialogs/common/image_files.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace quillane {

// The image test loads the file and keeps only whether that worked.
CommandLineFiles commandLineFiles()
{
    // A name that is not text names no file here: it is said, not opened.
    return {[](const std::wstring& path) {
                // The tests run left to right, so an empty or non-text path never reaches the file
                // system.
                return !path.empty() && holdsOnlyCharacters(path) && wxFileName::FileExists(path);
            },
            [](const std::wstring& path) { return holdsOnlyCharacters(path) && loadImageFile(path).IsOk(); }};
}

void FrameCommandLine::showMessage(const std::wstring& text, const std::wstring& caption)
{
    wxMessageBox(shownText(text), shownText(caption), wxOK | wxCENTRE);
}

void FrameCommandLine::log(const std::wstring& text)
{
    logText(shownText(text));
}

void FrameCommandLine::maximize()
{
    frame_.Maximize(true);
}

// The page view must exist by the time this runs, as for the two background calls below.
void FrameCommandLine::setFitBackground()
{
    frame_.pageView()->setFitBackground(true);
}

void FrameCommandLine::clearGeneralScript()
{
    frame_.clearGeneralScript();
}

void FrameCommandLine::openFile(const std::wstring& path)
{
    frame_.openFile(path);
}

void FrameCommandLine::selectInkEditionTab()
{
    frame_.selectTab(FrameTab::InkEdition);
}

void FrameCommandLine::selectAll()
{
    frame_.selectAll();
}

void FrameCommandLine::moveSelection(float dx, float dy)
{
    frame_.moveSelection(dx, dy);
}

void FrameCommandLine::resizeSelection(float sx, float sy)
{
    frame_.resizeSelection({0, 0}, sx, sy);
}

void FrameCommandLine::appendInk(const std::wstring& path)
{
    frame_.appendInk(path);
}

void FrameCommandLine::addScriptText(const std::wstring& text)
{
    frame_.addScriptText(shownText(text), false);
}

void FrameCommandLine::setBackgroundImage(const std::wstring& path)
{
    frame_.pageView()->setBackgroundImage(path);
}

void FrameCommandLine::setBackgroundSize(int width, int height)
{
    frame_.pageView()->setBackgroundSize(width, height);
}

} // namespace quillane
