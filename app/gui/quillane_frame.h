// The program's main window. It owns what the user edits in a run (the
// document session, the general and session scripts, the undo history, the
// file history and the time line) and holds the display consistent; the
// work of each command lives in a piece of its own that the frame calls.
#pragma once

#include "app/core/document_session.h"
#include "app/core/result_order.h"
#include "app/core/time_line.h"
#include "app/core/ui_rules.h"
#include "app/edit/edit_target.h"
#include "app/edit/frame_editor.h"
#include "app/edit/layout_edit_state.h"
#include "app/gui/page_view_host.h"
#include "app/gui/status_fields.h"
#include "document/script.h"

#include <wx/cmdproc.h>
#include <wx/fdrepdlg.h>
#include <wx/filehistory.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/treebase.h>

#include <functional>
#include <memory>
#include <string>

class wxBoxSizer;
class wxChoice;
class wxClipboardEvent;
class wxConfigBase;
class wxNotebook;
class wxSlider;
class wxTreeEvent;

namespace quillane {

class DocumentFlows;
class FrameDocumentWindow;
struct MenuKey;
class PageView;
class RecognitionResult;
class RecognitionTree;
class TimeToolBar;

class QuillaneFrame : public wxFrame, public PageViewHost, public EditTarget {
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
    int timeLineLength() const override;
    // Makes the selected tab's time line current, moving its position to the
    // end when its item count changed; returns the count.
    int syncTimeLine() override;
    void setTimeLinePosition(int position) override;
    void updateTimeLineStatus();
    void updateZoomStatus();
    // The modal preferences dialog with every kind's pages; after "&OK" the
    // view, the status bar and the title follow the stored values.
    void editPreferences();
    void showCursorPosition(Point p) override;
    void setCurrentPage(std::size_t index) override;
    void setModified(bool modified) override;
    // Selects the tab unless it is selected already.
    void selectTab(FrameTab tab) override;
    // View Result Details: flips the flag that shows the result tree beside
    // the Recognition tab.
    void toggleResultDetails(wxCommandEvent& event);
    void showResultTree();

    // Empties the general script for this run; the setting stays.
    void clearGeneralScript();

    // The document operations (document_flows.h): creating, opening,
    // walking the file list and saving.
    bool confirmSave();
    bool openFile(const std::wstring& path);
    void closeList();
    void browseFileDirectory();
    bool openFileAt(int index);
    void openPreviousFile();
    bool openNextFile();
    void applyPageMode();
    bool appendInk(const std::wstring& path);
    void newDocument();
    bool save();
    bool saveAs();
    bool saveTo(const std::wstring& path);
    bool savePageTo(const std::wstring& path);
    void savePageAs();
    DocumentFlows& documents() { return *documents_; }

    // Entry points of the command line that the edit, document and
    // recognition pieces provide.
    void selectAll();
    void moveSelection(float dx, float dy);
    void resizeSelection(Point fixedPoint, float sx, float sy);
    void addScriptText(const std::wstring& text, bool append);
    void recognizeNow();

    // The recognition run (frame_recognition.cpp): the current page's
    // segmentation rebuilt, the active kind run over it, its results listed
    // in the tree; a failure is shown in a box and keeps what came before it.
    void recognize();
    // The current page's segmentation script from the setting
    // "RecognitionPreferences" (read afresh), the session script and the
    // page's script.
    void applyGeneralConfiguration();
    // Lists a result of the run in the tree.
    void onRecognitionResult(const RecognitionResult* result);
    // Asks for resource files and adds an "AddResource" line per file to the
    // box; nothing for an unset box.
    void addResourcesToActiveBox(const ActiveBox& box);
    void addResourcesTo(const ActiveBox& box) override { addResourcesToActiveBox(box); }
    // Empties the tree and forgets which results it listed.
    void clearResultTree();
    long selectedResultIndex() const override;
    bool resultTreeListsCurrentPage() const override;

    // The Edit menu (frame_edit.cpp); the edits themselves are the editor's.
    FrameEditor& editor() { return editor_; }
    void undo();
    void redo();
    // Ink Edition: the selected strokes as clipboard text; Layout: the current
    // active box, kept by the page view; Recognition: the result text.
    void copy();
    // Layout with a copied box: that box; otherwise the clipboard's strokes.
    void paste();
    void clear();
    void clearAll();
    void unskew();
    void onSelectAll();
    void invertSelection();
    // Opens the find dialog, or closes it when it is open.
    void toggleFindDialog();
    // The find dialog searches the result tree's candidates (text, match
    // case, whole text, new search), or with a finder set, that finder.
    using CandidateFinder = std::function<bool(const std::wstring&, bool, bool, bool)>;
    void setCandidateFinder(CandidateFinder finder) { candidateFinder_ = std::move(finder); }
    // Reports the copy in the status bar, or its failure in a box.
    void copyTextToClipboard(const std::wstring& text);
    // The selected item of the focused result tree, else every result's label.
    void copyResultText();
    // The active kind shows the result selected in the tree (an index into
    // the current page's results, -1 for none), else the result at the point.
    void showResultAt(Point p, long long selectedResult = -1);

    // What the page views and the edits read.
    Document& document() override { return session_.document(); }
    std::size_t currentPageIndex() const override { return session_.currentPageIndex(); }
    Page& currentPage() override { return session_.currentPage(); }
    FrameTab selectedTab() const override;
    int timeLinePosition() const override;
    bool isStrokeSelected(std::size_t index) const override;
    bool hasStrokeSelection() const override;
    void clearStrokeSelection() override;
    RecognitionTree* resultTree() const override { return resultTree_; }
    FloatBox selectionBox() const override;
    LayoutEditState& layoutEdit() override;
    void reapplyTool() override;
    void refreshView() override;
    void showStatus(const std::wstring& text) override;
    // What the page views' tools reach of the window.
    EditTarget* toolEditTarget() override { return this; }
    FrameEditor* toolEditor() override { return &editor_; }
    void showResultOf(Point p) override { showResultAt(p); }
    void viewStroke(std::size_t index) override;

    // The state the update rules of the menus and tools read.
    FrameState frameState() const;

    DocumentSession& session() { return session_; }
    wxConfigBase& store() { return store_; }
    PageView* pageView() const { return pageView_; }
    PageView* pageViewOf(FrameTab tab) const;
    wxNotebook* notebook() const { return notebook_; }
    wxSlider* slider() const { return slider_; }
    wxBoxSizer* timeLineBox() const { return timeLineBox_; }
    TimeToolBar* timeToolBar() const { return timeToolBar_; }
    wxBoxSizer* treeBox() const { return treeBox_; }
    wxChoice* kindChoice() const { return kindChoice_; }
    wxCommandProcessor& commandProcessor() { return commandProcessor_; }
    wxFileHistory& fileHistory() { return fileHistory_; }
    TimeLine& timeLine() override { return timeLine_; }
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
    void onEditPreferences(wxCommandEvent& event);
    void onEditCommand(wxCommandEvent& event);
    // The twelve tools of the page view (frame_tools.cpp).
    void onToolChosen(wxCommandEvent& event);
    void onFind(wxFindDialogEvent& event);
    void onFindNext(wxFindDialogEvent& event);
    void onFindClose(wxFindDialogEvent& event);
    void findCandidate(wxFindDialogEvent& event, bool newSearch);
    void onClipboardChanged(wxClipboardEvent& event);
    // Asks the clipboard, without waiting, whether it offers text: at the
    // start, when a menu opens, when the window becomes active (another
    // program may have copied) and when the pointer comes to the tool bar.
    // Never from the update handlers, which run at every idle time: each
    // answer would bring the next question.
    void askClipboardForText();
    void onMenuOpen(wxMenuEvent& event);
    // The menus' keys, taken before the page view or the tab strip would
    // take them for themselves (frame_keys.cpp): the keys as pressed, and
    // the signs as typed, which reach only the focused page view or tab
    // strip.
    void onCharHook(wxKeyEvent& event);
    void onMenuCharacter(wxKeyEvent& event);
    // Runs the first menu item whose accelerator matches, when enabled;
    // whether one matched.
    bool runMenuKey(const std::function<bool(const MenuKey&)>& matches);
    void onActivate(wxActivateEvent& event);
    void onNew(wxCommandEvent& event);
    void onOpen(wxCommandEvent& event);
    void onSave(wxCommandEvent& event);
    void onSaveAs(wxCommandEvent& event);
    void onSavePageAs(wxCommandEvent& event);
    void onPreviousFile(wxCommandEvent& event);
    void onNextFile(wxCommandEvent& event);
    void onFileByIndex(wxCommandEvent& event);
    void onRecentFile(wxCommandEvent& event);
    void onConvertFiles(wxCommandEvent& event);
    void onLoadBackground(wxCommandEvent& event);
    void setStatus(int field, const std::wstring& text);
    // Replaces the result tree by a new one of the active kind.
    void createResultTree();
    // The result tree shows on the Recognition tab when the result details
    // are asked for, and never on the other tabs.
    void followTabWithResultTree();
    void onResultSelected(wxTreeEvent& event);
    void onResultTreeKey(wxTreeEvent& event);
    void onRecognize(wxCommandEvent& event);

    // The View, page and time-line commands (frame_view_commands.cpp).
    void onFitInWindow(wxCommandEvent& event);
    void onShowBar(wxCommandEvent& event);
    void onSource(wxCommandEvent& event);
    void onPageMove(wxCommandEvent& event);
    void onTimeLineMove(wxCommandEvent& event);
    void onSliderMoved(wxCommandEvent& event);
    void onMouseWheel(wxMouseEvent& event);
    // Beginning and End walk the shown result tree while it has a
    // selection; otherwise they move the time line to its ends.
    void timeLineBeginning();
    void timeLineEnd();
    // The selected item of the result tree while it is shown; not ok when
    // none is selected or the toolkit left its hidden root selected.
    wxTreeItemId shownResultSelection() const;
    // The time line's position moved to a new value, with the slider, the
    // view and the status following.
    void moveTimeLine(int position);
    void showOnSlider(int position, int length);

    wxConfigBase& store_;
    DocumentSession session_;
    TimeLine timeLine_;
    std::wstring applicationDirectory_;
    wxFileHistory fileHistory_;
    Script sessionScript_;
    Script generalScript_;
    wxCommandProcessor commandProcessor_;
    FrameEditor editor_;
    // The edited boxes while no page view exists.
    LayoutEditState spareLayoutEdit_;
    // Forward: the greyed direction choice shows the way the search goes.
    wxFindReplaceData findData_{wxFR_DOWN};
    wxFindReplaceDialog* findDialog_ = nullptr;
    CandidateFinder candidateFinder_;
    bool clipboardHasText_ = false;
    bool clipboardAsked_ = false;
    wxNotebook* notebook_ = nullptr;
    RecognitionTree* resultTree_ = nullptr;
    ListedResults listedResults_;
    wxBoxSizer* treeBox_ = nullptr;
    bool resultDetailsShown_ = false;
    PageView* pageView_ = nullptr;
    wxSlider* slider_ = nullptr;
    wxBoxSizer* timeLineBox_ = nullptr;
    TimeToolBar* timeToolBar_ = nullptr;
    wxChoice* kindChoice_ = nullptr;
    StatusFields statusFields_;
    std::unique_ptr<FrameDocumentWindow> documentWindow_;
    std::unique_ptr<DocumentFlows> documents_;

    wxDECLARE_EVENT_TABLE();
};

} // namespace quillane
