// The program's main window. It owns what the user edits in a run (the
// document session, the general and session scripts, the undo history, the
// file history and the time line) and holds the display consistent; the
// work of each command lives in a piece of its own that the frame calls.
#pragma once

#include "app/core/document_session.h"
#include "app/core/time_line.h"
#include "app/core/ui_rules.h"
#include "app/gui/page_view_host.h"
#include "document/script.h"

#include <wx/cmdproc.h>
#include <wx/filehistory.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>

#include <string>

class wxBoxSizer;
class wxChoice;
class wxConfigBase;
class wxNotebook;
class wxSlider;

namespace quillane {

class PageView;

class QuillaneFrame : public wxFrame, public PageViewHost {
public:
    // Builds the whole window from the settings of the store; the frame is
    // not shown.
    explicit QuillaneFrame(wxConfigBase& store);
    // Writes the window and view settings into the store.
    ~QuillaneFrame() override;

    // Rebuilds the menus, the tool bar and the tabs for the active kind.
    void rebuildForExtension();
    void createNotebook();
    void createMenuBar();
    void createToolBar();
    void setUpStatusBar();

    // Lays the page view out again and refreshes the slider, the status
    // fields and the title.
    void updateTitle() override;
    // The item count of the selected tab's time line: active-box lines,
    // strokes or results of the current page.
    int timeLineLength() const;
    // Makes the selected tab's time line current, moving its position to the
    // end when its item count changed; returns the count.
    int syncTimeLine();
    void setTimeLinePosition(int position);
    void updateTimeLineStatus();
    void updateZoomStatus();
    void showCursorPosition(Point p) override;
    void setCurrentPage(std::size_t index);
    void setModified(bool modified);
    // Selects the tab unless it is selected already.
    void selectTab(FrameTab tab);
    // Empties the general script for this run; the setting stays.
    void clearGeneralScript();

    // Reads the file into a fresh document that replaces the open one; a
    // file that cannot be read is reported and changes nothing.
    bool openFile(const std::wstring& path);
    // Asks whether to save a modified document; false stops the operation
    // that asked.
    bool confirmSave();

    // Entry points of the command line that the edit, document and
    // recognition pieces provide.
    void selectAll();
    void moveSelection(float dx, float dy);
    void resizeSelection(Point fixedPoint, float sx, float sy);
    void addScriptText(const std::wstring& text, bool append);
    bool appendInk(const std::wstring& path);
    void recognizeNow();

    // What the page views read.
    Page& currentPage() override { return session_.currentPage(); }
    FrameTab selectedTab() const override;
    int timeLinePosition() const override;
    bool isStrokeSelected(std::size_t index) const override;
    bool hasStrokeSelection() const override;
    void clearStrokeSelection() override;

    // The state the update rules of the menus and tools read.
    FrameState frameState() const;

    DocumentSession& session() { return session_; }
    wxConfigBase& store() { return store_; }
    PageView* pageView() const { return pageView_; }
    PageView* pageViewOf(FrameTab tab) const;
    wxNotebook* notebook() const { return notebook_; }
    wxSlider* slider() const { return slider_; }
    wxBoxSizer* timeLineBox() const { return timeLineBox_; }
    wxBoxSizer* treeBox() const { return treeBox_; }
    wxChoice* kindChoice() const { return kindChoice_; }
    wxCommandProcessor& commandProcessor() { return commandProcessor_; }
    wxFileHistory& fileHistory() { return fileHistory_; }
    TimeLine& timeLine() { return timeLine_; }
    Script& generalScript() { return generalScript_; }
    Script& sessionScript() { return sessionScript_; }
    const std::wstring& applicationDirectory() const { return applicationDirectory_; }
    bool resultDetailsShown() const { return resultDetailsShown_; }

private:
    void onSize(wxSizeEvent& event);
    void onClose(wxCloseEvent& event);
    void onTabChanged(wxBookCtrlEvent& event);
    void onUpdateUi(wxUpdateUIEvent& event);
    void onExit(wxCommandEvent& event);
    void onKindChosen(wxCommandEvent& event);
    void setStatus(int field, const std::wstring& text);

    wxConfigBase& store_;
    DocumentSession session_;
    TimeLine timeLine_;
    std::wstring applicationDirectory_;
    wxFileHistory fileHistory_;
    Script sessionScript_;
    Script generalScript_;
    wxCommandProcessor commandProcessor_;
    wxNotebook* notebook_ = nullptr;
    wxWindow* resultTree_ = nullptr;
    wxBoxSizer* treeBox_ = nullptr;
    bool resultDetailsShown_ = false;
    PageView* pageView_ = nullptr;
    wxSlider* slider_ = nullptr;
    wxBoxSizer* timeLineBox_ = nullptr;
    wxChoice* kindChoice_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

} // namespace quillane
