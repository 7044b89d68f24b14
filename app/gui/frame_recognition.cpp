// The recognition run of the current page and the resources an active box
// asks for; what is sent and how a run goes are app/core/recognition_run's.
#include "dialogs/common/command_ids.h"
#include "dialogs/common/dialog_wildcard.h"
#include "app/core/recognition_run.h"
#include "app/core/resource_paths.h"
#include "app/gui/quillane_frame.h"
#include "settings/config_access.h"
#include "settings/settings.h"
#include "recognition/extension_registry.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <optional>
#include <string>

namespace quillane {

void QuillaneFrame::onRecognize(wxCommandEvent&)
{
    recognize();
}

void QuillaneFrame::recognizeNow()
{
    recognize();
}

void QuillaneFrame::recognize()
{
    std::optional<std::string> failure;
    {
        const wxBusyCursor busy;
        applyGeneralConfiguration();
        // The tree places its items once, when the run ends, rather than
        // again for each result it expands.
        wxWindowUpdateLocker frozen;
        if (resultTree_)
            frozen.Lock(resultTree_);
        clearResultTree();
        failure = runRecognition(ExtensionRegistry::instance().activeExtension(), currentPage(), applicationDirectory_,
                                 [this](RecognitionResult* result) { onRecognitionResult(result); });
        if (!failure)
            selectTab(FrameTab::Recognition);
        // The page's results changed, also when the run failed part way.
        syncTimeLine();
        updateTitle();
    }
    if (failure)
        wxMessageBox(wxString::FromUTF8(*failure), "Recognition Exception", wxOK | wxICON_ERROR, this);
}

void QuillaneFrame::applyGeneralConfiguration()
{
    const wxBusyCursor busy;
    quillane::applyGeneralConfiguration(currentPage(), getRecognitionPreferences(), sessionScript_);
    updateTitle();
}

void QuillaneFrame::onRecognitionResult(const RecognitionResult* result)
{
    if (!result)
        return;
    if (resultTree_) {
        const wxTreeItemId root = resultTree_->GetRootItem();
        const std::size_t before = root.IsOk() ? resultTree_->GetChildrenCount(root, false) : 0;
        try {
            addResultItem(*resultTree_, *result);
        } catch (...) {
            // The page drops the result, so the tree must not list it.
            const wxTreeItemId top = resultTree_->GetRootItem();
            if (top.IsOk() && resultTree_->GetChildrenCount(top, false) > before)
                resultTree_->Delete(resultTree_->GetLastChild(top));
            throw;
        }
    }
    listedResults_.add(result);
}

void QuillaneFrame::clearResultTree()
{
    if (resultTree_)
        resultTree_->clear();
    listedResults_.clear();
}

long QuillaneFrame::selectedResultIndex() const
{
    if (!resultTree_)
        return -1;
    return listedResults_.indexOn(recognitionOf(session_.currentPage()), resultTree_->selectedResultIndex());
}

bool QuillaneFrame::resultTreeListsCurrentPage() const
{
    return listedResults_.listedOn(recognitionOf(session_.currentPage()));
}

void QuillaneFrame::addResourcesToActiveBox(const ActiveBox& box)
{
    if (box.isUnset())
        return;
    wxFileDialog dialog(this, "Choose a file", wxString(getLastOpenedResDir(store_)), wxEmptyString,
                        wxString(toolkitWildcard(L"Resources files (*.res)|*.res|All (*.*)|*.*")),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    // The toolkit's dialog here names itself whatever name it is given.
    dialog.SetName("filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    setLastOpenedResDir(store_, dialog.GetDirectory().ToStdWstring());
    wxArrayString paths;
    dialog.GetPaths(paths);
    const std::vector<std::wstring> directories = getResourceDirectories();
    // The history marks the document modified when it keeps a command.
    for (const wxString& path : paths)
        editor_.layout().addResourceToActiveBox(box, addResourceLineText(path.ToStdWstring(), directories));
    updateTitle();
}

} // namespace quillane
