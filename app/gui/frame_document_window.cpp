/*
 * Answers the document operations' requests with the main window's own dialogs, status bar and
 * state. The questions are modal and return once the user has answered; a cancelled file or index
 * dialog comes back as an empty optional. The remaining calls go straight to the frame or the
 * toolkit.
 */
#include "app/gui/frame_document_window.h"

#include "dialogs/common/dialog_wildcard.h"
#include "app/gui/quillane_frame.h"
#include "dialogs/go_to_file_dialog.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace quillane {

DocumentWindow::Answer FrameDocumentWindow::askToSave(const std::wstring& caption)
{
    switch (wxMessageBox("Save your changes?", caption, wxYES_NO | wxCANCEL | wxICON_WARNING, &frame_)) {
    case wxYES: return Answer::Yes;
    case wxNO: return Answer::No;
    // Closing the box without choosing counts as Cancel, so it is not taken for a No.
    default: return Answer::Cancel;
    }
}

void FrameDocumentWindow::showError(const std::wstring& text, const std::wstring& caption, bool overWindow)
{
    wxMessageBox(text, caption, wxOK | wxICON_ERROR, overWindow ? &frame_ : nullptr);
}

std::optional<DocumentWindow::ChosenFile> FrameDocumentWindow::chooseFile(const FileRequest& request)
{
    // wxFD_CHANGE_DIR moves the program's working directory to the chosen file's folder, so
    // relative paths resolve from there afterwards.
    const long style = request.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR
                                    : wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR;
    wxFileDialog dialog(&frame_, request.message, request.folder, request.fileName,
                        toolkitWildcard(request.wildcard), style, wxDefaultPosition, wxDefaultSize, "filedlg");
    // The toolkit's dialog here names itself whatever name it is given.
    dialog.SetName("filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    const wxFileName chosen(dialog.GetPath());
    // For /a/b.ink the three parts are /a/b.ink, /a and b.ink.
    return ChosenFile{chosen.GetFullPath().ToStdWstring(), chosen.GetPath().ToStdWstring(),
                      chosen.GetFullName().ToStdWstring()};
}

std::optional<int> FrameDocumentWindow::chooseFileIndex(int initial, int count)
{
    GoToFileDialog dialog(&frame_, initial, count, wxID_ANY, "Open File By Index", wxDefaultPosition,
                          wxSize(220, 113));
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.getIndex();
}

void FrameDocumentWindow::beginBusy()
{
    // The toolkit counts nested calls, so each beginBusy needs its own endBusy before the normal
    // cursor returns.
    wxBeginBusyCursor();
}

void FrameDocumentWindow::endBusy()
{
    wxEndBusyCursor();
}

void FrameDocumentWindow::setStatusText(int field, const std::wstring& text)
{
    // The toolkit needs a status bar to set a text, so without one the text is dropped.
    if (frame_.GetStatusBar())
        frame_.SetStatusText(text, field);
}

void FrameDocumentWindow::addToFileHistory(const std::wstring& path)
{
    frame_.fileHistory().AddFileToHistory(path);
}

void FrameDocumentWindow::forgetDocumentState()
{
    // The history's commands name pages of the document that went.
    frame_.editor().history().forget();
    // Its items stand for the results of the document that is gone.
    frame_.clearResultTree();
}

void FrameDocumentWindow::selectInkEditionTab()
{
    frame_.selectTab(FrameTab::InkEdition);
}

void FrameDocumentWindow::syncTimeLine()
{
    frame_.syncTimeLine();
}

void FrameDocumentWindow::updateTitle()
{
    frame_.updateTitle();
}

} // namespace quillane
