/*
 * Builds the main window and keeps its parts in step: three tabs with a page view each, the result
 * tree, the slider, the tool bar and the status fields. pageView_ stands for the selected tab's
 * view, so a tab change first sets it, then syncs the time line, then refreshes through
 * updateTitle. Document data comes from session_ and ink edits go to editor_. When the active kind
 * changes, rebuildForExtension replaces the menus, the tool bar and the tabs, while the session
 * and the scripts stay.
 */
#include "app/gui/quillane_frame.h"

#include "dialogs/common/command_ids.h"
#include "app/core/document_flows.h"
#include "app/core/frame_texts.h"
#include "app/core/menu_tables.h"
#include "app/core/script_text.h"
#include "app/gui/frame_page_dialogs.h"
#include "app/gui/frame_script_editor.h"
#include "settings/application_directory.h"
#include "settings/config_access.h"
#include "settings/settings.h"
#include "app/gui/frame_document_window.h"
#include "app/gui/page_view.h"
#include "app/gui/quillane_tab.h"
#include "dialogs/common/tool_pictures.h"
#include "dialogs/time_tool_bar.h"
#include "document/script_layout.h"
#include "recognition/extension_registry.h"
#include "recognition/recognizer.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

namespace quillane {

// A range entry sends every id between its two ends to one handler, so the numbering of the
// command ids matters: an id inserted inside a range lands in that range's handler. The update
// range ends one before RecentFile1, so the recent files get no update rule. The Script,
// StrokeViewer and BoxedFields commands are bound in the constructor instead.
wxBEGIN_EVENT_TABLE(QuillaneFrame, wxFrame)
    EVT_SIZE(QuillaneFrame::onSize)
    EVT_CLOSE(QuillaneFrame::onClose)
    EVT_NOTEBOOK_PAGE_CHANGED(ids::Notebook, QuillaneFrame::onTabChanged)
    EVT_MENU(ids::Exit, QuillaneFrame::onExit)
    EVT_MENU(ids::Preferences, QuillaneFrame::onEditPreferences)
    EVT_MENU(ids::ResultDetails, QuillaneFrame::toggleResultDetails)
    EVT_MENU(ids::Recognize, QuillaneFrame::onRecognize)
    EVT_MENU(ids::FitInWindow, QuillaneFrame::onFitInWindow)
    EVT_MENU_RANGE(ids::ShowToolBar, ids::ShowStatusBar, QuillaneFrame::onShowBar)
    EVT_MENU(ids::Source, QuillaneFrame::onSource)
    EVT_MENU_RANGE(ids::FirstPage, ids::LastPage, QuillaneFrame::onPageMove)
    EVT_MENU_RANGE(ids::TimeLineBeginning, ids::TimeLineEnd, QuillaneFrame::onTimeLineMove)
    EVT_SLIDER(ids::Slider, QuillaneFrame::onSliderMoved)
    EVT_MOUSEWHEEL(QuillaneFrame::onMouseWheel)
    EVT_TREE_SEL_CHANGED(ids::ResultTree, QuillaneFrame::onResultSelected)
    EVT_TREE_KEY_DOWN(ids::ResultTree, QuillaneFrame::onResultTreeKey)
    EVT_MENU(ids::Undo, QuillaneFrame::onEditCommand)
    EVT_MENU(ids::Redo, QuillaneFrame::onEditCommand)
    EVT_MENU_RANGE(ids::Cut, ids::Find, QuillaneFrame::onEditCommand)
    EVT_MENU(ids::SelectAll, QuillaneFrame::onEditCommand)
    EVT_MENU_RANGE(ids::ClearAll, ids::MoveSelectionDown, QuillaneFrame::onEditCommand)
    EVT_MENU(ids::InsertPage, QuillaneFrame::onEditCommand)
    EVT_MENU(ids::DeletePage, QuillaneFrame::onEditCommand)
    EVT_MENU_RANGE(ids::FirstTool, ids::LastTool, QuillaneFrame::onToolChosen)
    EVT_FIND(wxID_ANY, QuillaneFrame::onFind)
    EVT_FIND_NEXT(wxID_ANY, QuillaneFrame::onFindNext)
    EVT_FIND_CLOSE(wxID_ANY, QuillaneFrame::onFindClose)
    EVT_CLIPBOARD_CHANGED(QuillaneFrame::onClipboardChanged)
    EVT_MENU_OPEN(QuillaneFrame::onMenuOpen)
    EVT_CHAR_HOOK(QuillaneFrame::onCharHook)
    EVT_ACTIVATE(QuillaneFrame::onActivate)
    EVT_MENU(ids::New, QuillaneFrame::onNew)
    EVT_MENU(ids::Open, QuillaneFrame::onOpen)
    EVT_MENU(ids::Save, QuillaneFrame::onSave)
    EVT_MENU(ids::SaveAs, QuillaneFrame::onSaveAs)
    EVT_MENU(ids::SavePageAs, QuillaneFrame::onSavePageAs)
    EVT_MENU(ids::PreviousFile, QuillaneFrame::onPreviousFile)
    EVT_MENU(ids::NextFile, QuillaneFrame::onNextFile)
    EVT_MENU(ids::FileByIndex, QuillaneFrame::onFileByIndex)
    EVT_MENU_RANGE(ids::RecentFile1, ids::RecentFile1 + ids::RecentFileCount - 1, QuillaneFrame::onRecentFile)
    EVT_MENU(ids::ConvertFiles, QuillaneFrame::onConvertFiles)
    EVT_MENU(ids::LoadBackground, QuillaneFrame::onLoadBackground)
    EVT_UPDATE_UI_RANGE(ids::PreviousFile, ids::RecentFile1 - 1, QuillaneFrame::onUpdateUi)
wxEND_EVENT_TABLE()

QuillaneFrame::QuillaneFrame(wxConfigBase& store)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame"),
      store_(store),
      applicationDirectory_(getApplicationDirectory()),
      fileHistory_(ids::RecentFileCount, ids::RecentFile1),
      commandProcessor_(-1),
      editor_(*this, commandProcessor_),
      documentWindow_(std::make_unique<FrameDocumentWindow>(*this)),
      documents_(std::make_unique<DocumentFlows>(session_, sessionScript_, store_, *documentWindow_))
{
    generalScript_ = Script::parse(getRecognitionPreferences());
    // The provider hands out the addresses of two members and the kind switch below holds this, so
    // the destructor has to withdraw both.
    setLayoutScriptsProvider([this] { return std::vector<const Script*>{&generalScript_, &sessionScript_}; });
    setKindSwitch(registryKindSwitch([this] { rebuildForExtension(); }));
    // The start-up kind is made active before the menus, the tool bar and the tabs are built,
    // since these depend on the active kind.
    ExtensionRegistry::instance().activateStartupExtension();
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { editScripts(*this); }, ids::Script);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { viewStrokes(*this); }, ids::StrokeViewer);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { insertBoxedFields(*this); }, ids::BoxedFields);

    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    SetIcon(programIcon());
    createMenuBar();
    createToolBar();
    setUpStatusBar();

    // The range of 0 to 1 is a placeholder; showOnSlider sets the real one at each refresh.
    slider_ = new wxSlider(this, ids::Slider, 0, 0, 1, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL,
                           wxDefaultValidator, "slider");
    slider_->SetToolTip("Time Line");
    timeToolBar_ = new TimeToolBar(this);
    // Made before createNotebook, which ends by creating the result tree.
    treeBox_ = new wxBoxSizer(wxHORIZONTAL);
    createNotebook();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine"), 0,
             wxEXPAND);
    auto* pages = new wxBoxSizer(wxHORIZONTAL);
    // The equal proportions give the tabs and the tree half the width each while both are shown.
    pages->Add(notebook_, 1, wxEXPAND);
    pages->Add(treeBox_, 1, wxEXPAND);
    top->Add(pages, 1, wxEXPAND);
    timeLineBox_ = new wxBoxSizer(wxHORIZONTAL);
    timeLineBox_->Add(slider_, 1, wxEXPAND);
    timeLineBox_->Add(timeToolBar_, 0);
    top->Add(timeLineBox_, 0, wxEXPAND);
    SetSizer(top);

    // Fills the File menu given to the history when the bar was made.
    fileHistory_.Load(store_);

    pageView_->setZoomFit(getZoomFit());
    // A stored -1 in either direction leaves the toolkit's default size.
    const FrameSize size = readFrameGeometry(store_);
    if (size.width != -1 && size.height != -1)
        SetSize(size.width, size.height);
    // Maximized after the size is set, so that restoring the window returns to the stored size.
    if (getMaximize(store_))
        Maximize(true);

    if (wxToolBar* tools = GetToolBar())
        tools->Show(getShowToolBar());
    slider_->Show(getShowSliderBar());
    timeToolBar_->Show(getShowSliderBar());
    if (wxStatusBar* status = GetStatusBar())
        status->Show(getShowStatusBar());
    // Hiding a bar does not by itself give its room to the others; this layout does, so it follows
    // the Show calls.
    Layout();
    syncTimeLine();
    askClipboardForText();
}

QuillaneFrame::~QuillaneFrame()
{
    // The settings are read off the live controls, so all of this comes before the tabs are
    // deleted.
    fileHistory_.Save(store_);
    if (pageView_)
        quillane::setZoomFit(pageView_->zoomFit());
    setMaximize(store_, IsMaximized());
    // A maximized or minimized window does not have its normal size and position, so the geometry
    // stored earlier is kept then.
    if (!IsMaximized() && !IsIconized()) {
        const wxPoint position = GetPosition();
        const wxSize size = GetSize();
        writeFrameGeometry(store_, {position.x, position.y}, {size.x, size.y});
    }
    setShowToolBar(GetToolBar() && GetToolBar()->IsShown());
    setShowSliderBar(slider_ && slider_->IsShown());
    setShowStatusBar(GetStatusBar() && GetStatusBar()->IsShown());
    // In tab order: each view stores its zoom-fit mode, the last one's stays.
    pageView_ = nullptr;
    // The views use this frame as their host. Left to the base class, they would be deleted after
    // the frame's own members, so they go here while those still exist.
    if (notebook_) {
        while (notebook_->GetPageCount() > 0)
            notebook_->DeletePage(0);
    }
    // Both callbacks point into this frame and must not outlive it.
    setLayoutScriptsProvider(nullptr);
    setKindSwitch({});
    // The menus go with the frame; the processor must not touch them after.
    commandProcessor_.SetEditMenu(nullptr);
}

// Swaps the controls that depend on the active kind in a running window. The old menu bar is held
// until the new one is in place, and the old tool bar is deleted later still, because its own
// event may be running.
void QuillaneFrame::rebuildForExtension()
{
    // Nothing is drawn half built: the new tabs have no size until the layout.
    const wxWindowUpdateLocker frozen(this);
    wxMenuBar* oldBar = GetMenuBar();
    if (oldBar) {
        // Menu 0 is the File menu. The history lets go of it before it is deleted, or it would
        // later write recent files into a dead menu.
        fileHistory_.RemoveMenu(oldBar->GetMenu(0));
        fileHistory_.Save(store_);
    }
    // The new bar takes the processor's edit menu before the old one goes.
    createMenuBar();
    // The history's list outlived the old menu, so the new File menu is filled from memory rather
    // than loaded from the store.
    if (wxMenuBar* bar = GetMenuBar())
        fileHistory_.AddFilesToMenu(bar->GetMenu(0));
    // Once replaced, the old bar no longer belongs to the frame, so it is deleted here; with no
    // old bar this does nothing.
    delete oldBar;
    if (wxToolBar* oldTools = GetToolBar()) {
        // The kind choice on it may be handling the event that led here.
        SetToolBar(nullptr);
        // The deletion comes only after the current event, so the bar is hidden to keep it from
        // showing beside the new one.
        oldTools->Hide();
        // The choice sits on the old bar, so its pointer is dropped with it.
        kindChoice_ = nullptr;
        wxTheApp->ScheduleForDestruction(oldTools);
    }
    createToolBar();
    createNotebook();
    Layout();
    if (kindChoice_)
        kindChoice_->SetSelection(kindChoiceSelection(ExtensionRegistry::instance().names(), getCurrentExtensionName()));
    // createNotebook has gone back to the Ink Edition tab, so the time line is matched to that tab
    // before updateTitle draws it.
    syncTimeLine();
    updateTitle();
}

// Serves the first build and each rebuild: the notebook window is kept and its pages are replaced.
// The key handler is therefore bound to the notebook once, but to every new page view again.
void QuillaneFrame::createNotebook()
{
    // The old views are about to be deleted; the pointer is set again once the new tabs exist.
    pageView_ = nullptr;
    if (notebook_) {
        while (notebook_->GetPageCount() > 0)
            notebook_->DeletePage(0);
    } else {
        notebook_ = new wxNotebook(this, ids::Notebook, wxDefaultPosition, wxDefaultSize, 0, "notebook");
        notebook_->Bind(wxEVT_CHAR, &QuillaneFrame::onMenuCharacter, this);
    }
    // The order of the three pages must match the values of FrameTab, since pageViewOf and
    // selectedTab convert between tab and page index by a plain cast.
    notebook_->AddPage(new QuillaneTab(notebook_, *this), "Layout", false);
    notebook_->AddPage(new QuillaneTab(notebook_, *this), "Ink Edition", false);
    notebook_->AddPage(new QuillaneTab(notebook_, *this), "Recognition", false);
    for (const FrameTab tab : {FrameTab::Layout, FrameTab::InkEdition, FrameTab::Recognition})
        pageViewOf(tab)->Bind(wxEVT_CHAR, &QuillaneFrame::onMenuCharacter, this);
    // ChangeSelection sends no page-changed event, so onTabChanged does not run for it and
    // pageView_ is set by hand.
    notebook_->ChangeSelection(static_cast<std::size_t>(FrameTab::InkEdition));
    pageView_ = pageViewOf(FrameTab::InkEdition);

    createResultTree();
}

// Null while the notebook or that tab's page does not exist yet. The cast relies on every page
// being a QuillaneTab, as createNotebook adds them.
PageView* QuillaneFrame::pageViewOf(FrameTab tab) const
{
    const auto index = static_cast<std::size_t>(tab);
    if (!notebook_ || index >= notebook_->GetPageCount())
        return nullptr;
    return static_cast<QuillaneTab*>(notebook_->GetPage(index))->getPageView();
}

void QuillaneFrame::setUpStatusBar()
{
    statusFields_.create(*this);
}

void QuillaneFrame::setStatus(int field, const std::wstring& text)
{
    statusFields_.setText(*this, field, text);
}

FrameTab QuillaneFrame::selectedTab() const
{
    // No notebook, or one without a selected page, counts as Ink Edition, so callers get a valid
    // tab at any time.
    const int selection = notebook_ ? notebook_->GetSelection() : wxNOT_FOUND;
    if (selection < 0 || selection >= kFrameTabCount)
        return FrameTab::InkEdition;
    return static_cast<FrameTab>(selection);
}

int QuillaneFrame::timeLinePosition() const
{
    return timeLine_.position(selectedTab());
}

int QuillaneFrame::timeLineLength() const
{
    const Page& page = session_.currentPage();
    switch (selectedTab()) {
    case FrameTab::Layout: {
        int count = 0;
        // Counts the lines whose command is "addactivebox" in any case. The name has 12
        // characters, so the size test drops other lengths before the text is compared: two
        // AddActiveBox lines and one AddResource line, which has 11, give 2.
        for (const ScriptLine& line : page.script) {
            if (line.command.size() == 12 && equalsIgnoringCase(line.command, L"addactivebox"))
                ++count;
        }
        return count;
    }
    case FrameTab::InkEdition: return static_cast<int>(page.strokes.size());
    case FrameTab::Recognition: return static_cast<int>(recognitionOf(page).resultCount());
    }
    return 0;
}

int QuillaneFrame::syncTimeLine()
{
    return timeLine_.sync(selectedTab(), timeLineLength());
}

void QuillaneFrame::setTimeLinePosition(int position)
{
    timeLine_.setPosition(position, timeLineLength());
}

// Called last of what a move changes: where the page was refreshed and a
// status text set after the value in the same event, the toolkit left the
// knob drawn one move behind until something else redrew it.
void QuillaneFrame::showOnSlider(int position, int length)
{
    // A slider needs a range of at least one step.
    slider_->SetRange(0, std::max(length, 1));
    // Set after the range, since the new value may lie outside the old one. Position 5 with length
    // 3 shows as 3; an empty time line has the range 0 to 1.
    slider_->SetValue(std::min(position, std::max(length, 1)));
}

// The common refresh after a change of document, page or tab. It shows the time line's position as
// it stands, so where the item count or the tab has changed, syncTimeLine must run first.
void QuillaneFrame::updateTitle()
{
    // Laid out before the status fields are written, because updateZoomStatus reads the zoom from
    // the view.
    if (pageView_)
        pageView_->relayout();
    if (GetStatusBar()) {
        const DocumentSession::FileList& list = session_.fileList();
        setStatus(2, fileStatusText(list.index, list.count));
        updateZoomStatus();
        setStatus(4, pageStatusText(session_.currentPageIndex(), session_.document().pageCount()));
        updateTimeLineStatus();
    }
    SetTitle(frameTitle(session_.name(), session_.modified()));
    if (slider_) {
        const int length = timeLineLength();
        showOnSlider(timeLine_.position(), length);
        // An empty time line has nothing to move.
        slider_->Enable(length > 0);
    }
}

void QuillaneFrame::updateTimeLineStatus()
{
    if (!GetStatusBar())
        return;
    const FrameTab tab = selectedTab();
    const int position = timeLine_.position();
    setStatus(5, timeLineStatusText(tab, position, timeLineLength()));
    if (tab == FrameTab::Recognition) {
        const RecognitionContext& results = recognitionOf(session_.currentPage());
        // The position may equal the result count, which is the end of the time line and names no
        // result: with 3 results, positions 0 to 2 show a name and 3 empties the field.
        // showCursorPosition writes to the same field, so the latest of the two stays visible.
        const bool valid = position >= 0 && static_cast<std::size_t>(position) < results.resultCount();
        setStatus(1, valid ? results.result(static_cast<std::size_t>(position))->name() : L"");
    }
}

void QuillaneFrame::updateZoomStatus()
{
    if (GetStatusBar() && pageView_)
        setStatus(3, zoomStatusText(pageView_->transform().zoom));
}

void QuillaneFrame::showCursorPosition(Point p)
{
    setStatus(1, cursorPositionText(p));
}

void QuillaneFrame::setCurrentPage(std::size_t index)
{
    // Choosing the page that is already current keeps the time line where it is.
    if (index == session_.currentPageIndex())
        return;
    // The time line is synced when the session accepts the index. Nothing is redrawn here; that is
    // left to updateTitle.
    if (session_.setCurrentPageIndex(index))
        syncTimeLine();
}

void QuillaneFrame::setModified(bool modified)
{
    session_.setModified(modified);
}

void QuillaneFrame::selectTab(FrameTab tab)
{
    if (!notebook_ || selectedTab() == tab)
        return;
    // Unlike ChangeSelection, this sends the page-changed event, and onTabChanged then adapts the
    // tools, the result tree and the title.
    notebook_->SetSelection(static_cast<std::size_t>(tab));
    // The edits rely on the tab's view and time line, whenever the
    // notebook's own event comes.
    if (PageView* view = pageViewOf(tab))
        pageView_ = view;
    syncTimeLine();
}

void QuillaneFrame::clearGeneralScript()
{
    generalScript_.clear();
}

void QuillaneFrame::selectAll()
{
    editor_.ink().selectAll();
}

void QuillaneFrame::moveSelection(float dx, float dy)
{
    editor_.moveSelection(dx, dy);
}

void QuillaneFrame::resizeSelection(Point fixedPoint, float sx, float sy)
{
    editor_.ink().resizeSelection(fixedPoint, sx, sy);
}

void QuillaneFrame::addScriptText(const std::wstring& text, bool append)
{
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    quillane::addScriptText(session_.currentPage().script, text, append);
}

bool QuillaneFrame::isStrokeSelected(std::size_t index) const
{
    return editor_.selection().isSelected(index);
}

bool QuillaneFrame::hasStrokeSelection() const
{
    return editor_.selection().any();
}

void QuillaneFrame::clearStrokeSelection()
{
    editor_.ink().clearSelection();
}

FloatBox QuillaneFrame::selectionBox() const
{
    return editor_.selection().box();
}

LayoutEditState& QuillaneFrame::layoutEdit()
{
    // The state is reached through the current view, so the reference should be fetched again
    // after a tab change or a rebuild rather than kept.
    return pageView_ ? pageView_->layoutEdit() : spareLayoutEdit_;
}

void QuillaneFrame::reapplyTool()
{
    if (pageView_)
        pageView_->reapplyTool();
}

void QuillaneFrame::refreshView()
{
    // Lays out the view alone; the status fields, the slider and the title wait for updateTitle.
    if (pageView_)
        pageView_->relayout();
}

void QuillaneFrame::showStatus(const std::wstring& text)
{
    setStatus(0, text);
}

// Gathers a fresh snapshot for the rules that enable and check commands. onUpdateUi asks for one
// per item at idle time, so whatever is added here should be cheap and free of side effects.
FrameState QuillaneFrame::frameState() const
{
    FrameState s;
    const Page& page = session_.currentPage();
    s.modified = session_.modified();
    s.hasPath = !session_.path().empty();
    s.fileIndex = session_.fileList().index;
    s.fileCount = session_.fileList().count;
    s.openedThroughListFile = session_.fileList().fromListFile;
    s.currentPage = session_.currentPageIndex();
    s.pageCount = session_.document().pageCount();
    s.strokeCount = static_cast<int>(page.strokes.size());
    s.resultCount = static_cast<int>(recognitionOf(page).resultCount());
    s.canUndo = commandProcessor_.CanUndo();
    s.canRedo = commandProcessor_.CanRedo();
    s.selectionBoxSet = !editor_.selection().box().isUnset();
    // Without a view the three box fields keep the defaults of FrameState.
    if (pageView_) {
        const LayoutEditState& layout = pageView_->layoutEdit();
        s.activeBoxSelected = !layout.currentActiveBox.isUnset() && layout.currentActiveBox.viewFlags.selected;
        s.guideBoxSelected = !layout.currentGuideBox.isUnset() && layout.currentGuideBox.viewFlags.selected;
        s.activeBoxCopied = !layout.copiedActiveBox.isUnset();
    }
    // The remembered answer, not a new question to the clipboard, since this runs at idle time.
    s.clipboardHasText = clipboardHasText_;
    s.tab = selectedTab();
    s.tool = pageView_ ? static_cast<int>(pageView_->tool()) : 0;
    s.zoomFit = pageView_ && pageView_->zoomFit();
    s.toolBarShown = GetToolBar() && GetToolBar()->IsShown();
    s.sliderShown = slider_ && slider_->IsShown();
    s.statusBarShown = GetStatusBar() && GetStatusBar()->IsShown();
    s.resultTreeShown = resultTree_ && resultTree_->IsShown();
    s.resultTreeHasRoot = resultTree_ && resultTree_->GetRootItem().IsOk();
    s.resultTreeHasSelection = shownResultSelection().IsOk();
    s.resultDetailsShown = resultDetailsShown_;
    s.timeLinePosition = timeLinePosition();
    s.timeLineLength = timeLineLength();
    // Counted on the Layout tab alone, with the same test as in timeLineLength; each match adds 1,
    // the bool taken as a number.
    if (s.tab == FrameTab::Layout) {
        for (const ScriptLine& line : page.script)
            s.activeBoxLines += line.command.size() == 12 && equalsIgnoringCase(line.command, L"addactivebox");
    }
    return s;
}

void QuillaneFrame::onSize(wxSizeEvent& event)
{
    // Skipped so that the toolkit's own handling still lays out the controls in the new size.
    event.Skip();
    // Size events also come while the constructor is still making the controls, and a minimized
    // window may have an empty client area; neither has a zoom worth showing.
    if (notebook_ && pageView_ && slider_ && GetClientSize().x > 0 && GetClientSize().y > 0)
        updateZoomStatus();
}

void QuillaneFrame::onClose(wxCloseEvent& event)
{
    // confirmSave stands first, so the user is asked even when the close cannot be refused; in
    // that case the window goes whatever the answer.
    if (confirmSave() || !event.CanVeto())
        Destroy();
    else
        event.Veto();
}

void QuillaneFrame::onTabChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    // Pages are added one by one while the notebook is built.
    PageView* view = pageViewOf(selectedTab());
    // The selected tab's page may not exist yet, and then there is nothing to adapt.
    if (!view)
        return;
    // Set before the calls below, because updateTitle lays out whatever view pageView_ points to.
    pageView_ = view;
    if (selectedTab() == FrameTab::Recognition)
        setStatus(0, L"");
    // A view may have no tools, as when its host offers no edit target.
    if (PageToolController* tools = view->tools())
        tools->adaptToTab(selectedTab());
    view->layoutEdit().clearViewFlags();
    followTabWithResultTree();
    // Gives the time line the new tab's count and position, which updateTitle then puts on the
    // slider and in the status field.
    syncTimeLine();
    updateTitle();
}

void QuillaneFrame::onUpdateUi(wxUpdateUIEvent& event)
{
    const std::optional<ItemState> state = itemState(event.GetId(), frameState());
    // An id without a rule keeps the state it has.
    if (!state)
        return;
    event.Enable(state->enabled);
    // The check mark is touched only when the rule gives one, since plain commands cannot be
    // checked.
    if (state->checked)
        event.Check(*state->checked);
}

void QuillaneFrame::onExit(wxCommandEvent&)
{
    // Goes through onClose as a close that may be refused, so Exit asks about unsaved changes just
    // as the window's close button does.
    Close(false);
}

void QuillaneFrame::onKindChosen(wxCommandEvent& event)
{
    // The kind switch set in the constructor can lead from here to rebuildForExtension, which
    // retires the choice control that sent this event, so nothing after this call should use that
    // control.
    setCurrentExtensionName(event.GetString().ToStdWstring());
}

} // namespace quillane
