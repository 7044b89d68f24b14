// The main window's document commands: each hands over to the document
// operations, and the conversion and background dialogs.
#include "dialogs/common/command_ids.h"
#include "app/core/document_flows.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_frame.h"
#include "dialogs/file_conversion_dialog.h"
#include "dialogs/load_background_dialog.h"

namespace quillane {

// The calls from here to savePageAs hold no logic: documents_ does the work, and a bool result is
// passed back as it comes. A rule about opening or saving therefore belongs there, where the menu
// handlers below meet it too.
bool QuillaneFrame::confirmSave()
{
    return documents_->confirmSave();
}

bool QuillaneFrame::openFile(const std::wstring& path)
{
    return documents_->openFile(path);
}

void QuillaneFrame::closeList()
{
    documents_->closeList();
}

void QuillaneFrame::browseFileDirectory()
{
    documents_->browseFileDirectory();
}

bool QuillaneFrame::openFileAt(int index)
{
    return documents_->openFileAt(index);
}

void QuillaneFrame::openPreviousFile()
{
    documents_->openPreviousFile();
}

bool QuillaneFrame::openNextFile()
{
    return documents_->openNextFile();
}

void QuillaneFrame::applyPageMode()
{
    documents_->applyPageMode();
}

bool QuillaneFrame::appendInk(const std::wstring& path)
{
    return documents_->appendInk(path);
}

void QuillaneFrame::newDocument()
{
    documents_->newDocument();
}

bool QuillaneFrame::save()
{
    return documents_->save();
}

bool QuillaneFrame::saveAs()
{
    return documents_->saveAs();
}

bool QuillaneFrame::saveTo(const std::wstring& path)
{
    return documents_->saveTo(path);
}

bool QuillaneFrame::savePageTo(const std::wstring& path)
{
    return documents_->savePageTo(path);
}

void QuillaneFrame::savePageAs()
{
    documents_->savePageAs();
}

void QuillaneFrame::onNew(wxCommandEvent&)
{
    documents_->newDocument();
}

void QuillaneFrame::onOpen(wxCommandEvent&)
{
    documents_->openWithDialog();
}

// The menu saves go through saveCommand and saveAsCommand, not through save and saveAs, so a
// change to one route may not reach the other.
void QuillaneFrame::onSave(wxCommandEvent&)
{
    documents_->saveCommand();
}

void QuillaneFrame::onSaveAs(wxCommandEvent&)
{
    documents_->saveAsCommand();
}

void QuillaneFrame::onSavePageAs(wxCommandEvent&)
{
    documents_->savePageAs();
}

void QuillaneFrame::onPreviousFile(wxCommandEvent&)
{
    documents_->openPreviousFile();
}

void QuillaneFrame::onNextFile(wxCommandEvent&)
{
    documents_->openNextFile();
}

void QuillaneFrame::onFileByIndex(wxCommandEvent&)
{
    documents_->openFileByIndex();
}

void QuillaneFrame::onRecentFile(wxCommandEvent& event)
{
    // The recent-file ids run upward from RecentFile1, so RecentFile1 + 2 is entry 2. An id below
    // it would turn into a huge unsigned number and be stopped by the same range test.
    const std::size_t entry = static_cast<std::size_t>(event.GetId() - ids::RecentFile1);
    if (entry >= fileHistory_.GetCount())
        return;
    // Copied before opening, because the open can reorder the history and the index may then name
    // another file.
    const wxString path = fileHistory_.GetHistoryFile(entry);
    if (!documents_->openRecentFile(path.ToStdWstring())) {
        // The open may have moved entries: remove this path's own.
        for (std::size_t i = 0; i < fileHistory_.GetCount(); ++i) {
            if (fileHistory_.GetHistoryFile(i) == path) {
                fileHistory_.RemoveFileFromHistory(i);
                // One removal is enough, and it has shifted the entries after i.
                break;
            }
        }
    }
}

void QuillaneFrame::onConvertFiles(wxCommandEvent&)
{
    FileConversionDialog dialog(this, wxID_ANY, "Ink File Conversion", wxDefaultPosition, wxSize(600, 450));
    dialog.ShowModal();
}

void QuillaneFrame::onLoadBackground(wxCommandEvent&)
{
    LoadBackgroundDialog dialog(this, "Load a background file", wxDefaultPosition, wxSize(471, 160));
    // A cancelled dialog or an absent page view leaves background and title as they were.
    if (dialog.ShowModal() != wxID_OK || !pageView_)
        return;
    // Confirming with an empty path is how the background is removed.
    if (dialog.getImagePath().empty()) {
        pageView_->clearBackground();
    } else {
        // Page units are tenths of a millimetre.
        pageView_->setBackgroundImage(dialog.getImagePath());
        // The dialog's sizes are in millimetres: a width of 210 becomes 2100.
        pageView_->setBackgroundSize(dialog.getPageWidth() * 10, dialog.getPageHeight() * 10);
    }
    updateTitle();
}

} // namespace quillane
