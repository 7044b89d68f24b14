/*
 * Runs the modal editor of three scripts, general, session and sample, each in a styled text box
 * of its own. Tools, shortcuts and command insertions act on the box numbered currentBox_, which
 * follows the focus. A typed change queues one check of the three texts together; it fills the
 * message list, marks the lines and leaves in lineMap_ the way from a message back to its box and
 * line. The edited texts become scripts again only when runModal ends with OK. The recent files
 * are loaded by the constructor and saved by the destructor.
 */
#include "dialogs/script_editor/code_editor.h"

#include "settings/config_access.h"
#include "settings/config_store.h"
#include "settings/settings.h"
#include "dialogs/preferences/preference_rules.h"
#include "dialogs/script_editor/code_fields.h"
#include "dialogs/script_editor/find_bar.h"
#include "dialogs/script_editor/script_box.h"
#include "dialogs/script_editor/script_files.h"
#include "dialogs/script_editor/script_text_operations.h"
#include "dialogs/script_editor/view_code_error_ctrl.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace quillane {

namespace {

// Both file dialogs pass this through chooserFilter, which turns the last pattern into "*".
const wchar_t* const scriptFilter = L"Script files (*.script)|*.script|Text files (*.txt)|*.txt|All (*.*)|*.*";

wxBitmap toolPicture(const wxArtID& id)
{
    return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxSize(16, 16));
}

FindOptions findOptions(int flags)
{
    // Only the letter case and whole word bits are carried over; the search direction in the flags
    // is dropped.
    return {(flags & wxFR_MATCHCASE) != 0, (flags & wxFR_WHOLEWORD) != 0};
}

} // namespace

CodeEditor::CodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
                       const Script& sessionScript, const std::wstring& directory,
                       const std::vector<std::wstring>* commandTabs)
    : wxDialog(parent, wxID_ANY, "Script edition", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      sampleScript_(sampleScript), generalScript_(generalScript), sessionScript_(sessionScript),
      directory_(directory)
{
    SetIcon(wxArtProvider::GetIcon(wxART_EDIT, wxART_FRAME_ICON, wxSize(16, 16)));
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    buildToolBar();

    recentMenu_ = new wxMenu;
    std::vector<std::wstring> recentPaths;
    // Without a settings store the history stays empty and the editor still works, with an empty
    // recent menu.
    if (wxConfigBase* store = settingsStore()) {
        loadScriptHistory(*store, recentScripts_);
        for (std::size_t i = 0; i < recentScripts_.GetCount(); ++i)
            recentPaths.push_back(recentScripts_.GetHistoryFile(i).ToStdWstring());
    }
    recentItems_ = RecentScriptItems(recentPaths);
    for (const auto& item : recentItems_.items())
        recentMenu_->Append(recentMenuBase + item.id, menuLabelOfPath(item.path), wxString());
    // One handler serves the whole range of recent items. The base is added to an item's id for
    // the menu and taken off again here, so item 3 travels as recentMenuBase + 3.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { loadRecentScript(event.GetId() - recentMenuBase); },
         recentMenuBase, recentMenuBase + 10000);

    auto* grid = new wxFlexGridSizer(1, 2, 0, 0);
    // Only the script column grows with the dialog; the command column keeps its own width.
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(0);
    scriptColumn_ = new wxBoxSizer(wxVERTICAL);
    buildScriptColumn(scriptColumn_);
    grid->Add(scriptColumn_, 1, wxEXPAND);

    errorList_ = new ViewCodeErrorCtrl(this);
    // Selecting a message selects its line in the script, while activating it puts the caret at
    // the end of that line.
    errorList_->list()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { goToMessageLine(true); });
    errorList_->list()->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { goToMessageLine(false); });

    auto* commandColumn = new wxBoxSizer(wxVERTICAL);
    buildCommandColumn(commandColumn, commandTabs);
    grid->Add(commandColumn, 0, wxEXPAND);

    mainSizer_->Add(toolBar_, 0, wxEXPAND);
    // The bar has its place between the tool bar and the scripts from the start, but takes no room
    // while hidden.
    findBar_ = new FindBar(this);
    findBar_->Hide();
    findBar_->Bind(wxEVT_FIND_NEXT, &CodeEditor::onFind, this);
    findBar_->Bind(wxEVT_FIND_REPLACE, &CodeEditor::onReplace, this);
    findBar_->Bind(wxEVT_FIND_REPLACE_ALL, &CodeEditor::onReplaceAll, this);
    findBar_->Bind(wxEVT_FIND_CLOSE, &CodeEditor::onFindClose, this);
    mainSizer_->Add(findBar_, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    mainSizer_->Add(grid, 1, wxEXPAND);
    mainSizer_->Add(errorList_, 0, wxEXPAND);
    mainSizer_->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 2);
    mainSizer_->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(mainSizer_);
    Centre(wxBOTH);

    Bind(wxEVT_BUTTON, &CodeEditor::onOk, this, wxID_OK);
    // These handlers are bound after the boxes have received their texts, so filling them doesn't
    // count as an edit.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        wxStyledTextCtrl* box = boxes_[i];
        box->Bind(wxEVT_SET_FOCUS, [this, i](wxFocusEvent& event) {
            // Between saveCursor and restoreCursor, focus events must not change which box the
            // commands write to.
            if (!keepingCursor_)
                makeCurrentBox(static_cast<int>(i));
            event.Skip();
        });
        box->Bind(wxEVT_KEY_DOWN, &CodeEditor::onScriptKeyDown, this);
        box->Bind(wxEVT_STC_CHANGE, &CodeEditor::onScriptChanged, this);
    }
    // Set directly rather than left to the focus event, because the tools already read currentBox_
    // when they are updated.
    makeCurrentBox(sampleBox);
    boxes_[sampleBox]->SetInsertionPoint(0);
    boxes_[sampleBox]->SetFocus();
    resourceDirectories_ = getResourceDirectories();
}

CodeEditor::~CodeEditor()
{
    if (wxConfigBase* store = settingsStore()) {
        saveScriptHistory(*store, recentScripts_);
        // Of the directories remembered per command, this is the one the destructor writes to the
        // settings; it is skipped when no directory was set for that command.
        if (const auto found = commandDirectories_.find(L"AddResource"); found != commandDirectories_.end())
            setLastOpenedResDir(*store, found->second);
    }
    // The widgets go before the controls they listen to.
    codeFields_.clear();
    // The menu is only popped up and never attached to a menu bar, so no window owns it and it has
    // to be deleted here.
    delete recentMenu_;
}

void CodeEditor::buildToolBar()
{
    toolBar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    toolBar_->SetToolBitmapSize(wxSize(16, 16));
    auto* recent = new wxButton(toolBar_, wxID_ANY, "-> Recent", wxDefaultPosition, wxSize(80, -1));
    // The menu is popped up on the dialog itself, so the choice arrives at the range handler bound
    // in the constructor.
    recent->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PopupMenu(recentMenu_); });
    toolBar_->AddControl(recent);
    const auto tool = [this](int id, const wxString& label, const wxArtID& art, const wxString& help) {
        toolBar_->AddTool(id, label, toolPicture(art), help);
    };
    tool(wxID_OPEN, "Load", wxART_FILE_OPEN, "Load a new script");
    tool(wxID_SAVEAS, "Save", wxART_FILE_SAVE_AS, "Save current script");
    toolBar_->AddSeparator();
    tool(wxID_CUT, "Cut", wxART_CUT, "Cut selection");
    tool(wxID_COPY, "Copy", wxART_COPY, "Copy selection");
    tool(wxID_PASTE, "Paste", wxART_PASTE, "Paste selection");
    tool(wxID_CLEAR, "Clear", wxART_DELETE, "Delete selection");
    tool(editor_ids::clearAll, "Clear all", wxART_NEW, "Clear text");
    toolBar_->AddSeparator();
    tool(wxID_UNDO, "Undo", wxART_UNDO, "Undo last action");
    tool(wxID_REDO, "Redo", wxART_REDO, "Redo last action");
    toolBar_->AddSeparator();
    tool(editor_ids::toggleComment, "Toggle Comment", wxART_EDIT, "Toggle comment on selected lines");
    tool(editor_ids::findAndReplace, "Find and replace", wxART_FIND_AND_REPLACE, "Find and replace");
    toolBar_->AddSeparator();
    toolBar_->AddCheckTool(editor_ids::showAdvanced, "Show advanced", toolPicture(wxART_LIST_VIEW), wxNullBitmap,
                           "Show advanced commands");
    toolBar_->AddSeparator();
    // The tool bar shows its tools only after Realize, so new tools have to be added above this
    // call.
    toolBar_->Realize();

    // Tool events travel up from the tool bar to the dialog, which is why they are bound here by
    // id.
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { importScript(); }, wxID_OPEN);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { exportScript(); }, wxID_SAVEAS);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { scriptBox(currentBox_)->Cut(); }, wxID_CUT);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { scriptBox(currentBox_)->Copy(); }, wxID_COPY);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { scriptBox(currentBox_)->Paste(); }, wxID_PASTE);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) {
        long from = 0;
        long to = 0;
        // Both ends are equal when nothing is selected, and then nothing is removed.
        scriptBox(currentBox_)->GetSelection(&from, &to);
        if (from != to)
            scriptBox(currentBox_)->Remove(from, to);
    }, wxID_CLEAR);
    // Empties the current box; the check runs as for any change.
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { scriptBox(currentBox_)->SetValue(wxString()); },
         editor_ids::clearAll);
    Bind(wxEVT_TOOL, &CodeEditor::onUndoRedo, this, wxID_UNDO);
    Bind(wxEVT_TOOL, &CodeEditor::onUndoRedo, this, wxID_REDO);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { toggleComment(); }, editor_ids::toggleComment);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { toggleFindDialog(); }, editor_ids::findAndReplace);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { toggleAdvancedCommands(); }, editor_ids::showAdvanced);
    // Only these tools follow the state of the editor. A tool that should be greyed or checked
    // needs its id here and a case in onUpdateTools.
    for (const int id : std::initializer_list<int>{wxID_CUT, wxID_COPY, wxID_PASTE, wxID_CLEAR, wxID_UNDO, wxID_REDO,
                                                   editor_ids::showAdvanced})
        Bind(wxEVT_UPDATE_UI, &CodeEditor::onUpdateTools, this, id);
}

void CodeEditor::buildScriptColumn(wxBoxSizer* column)
{
    // The order of both arrays must match the values of generalBox, sessionBox and sampleBox, by
    // which other methods index boxes_.
    const std::array<const Script*, scriptBoxCount> scripts{&generalScript_, &sessionScript_, &sampleScript_};
    const std::array<const char*, scriptBoxCount> labels{"General configuration", "Session configuration",
                                                          "Sample configuration"};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        column->Add(new wxStaticText(this, wxID_ANY, labels[i]), 0, wxLEFT | wxTOP, 5);
        boxes_[i] = createScriptBox(this, scripts[i]->toText());
        // The sample box gets the spare height at first; makeCurrentBox moves it to whichever box
        // becomes current.
        column->Add(boxes_[i], i == sampleBox ? 1 : 0, wxEXPAND | wxALL, 5);
    }
}

void CodeEditor::buildCommandColumn(wxBoxSizer* column, const std::vector<std::wstring>* commandTabs)
{
    // Without tabs the two groups are children of the dialog itself. fitToCommands relies on this
    // to tell them from groups on a notebook page.
    if (commandTabs == nullptr) {
        mainCommandPanels_.push_back(commandGroup(this, "Main commands"));
        advancedCommandPanels_.push_back(commandGroup(this, "Advanced commands"));
        column->Add(mainCommandPanels_.back(), 1, wxEXPAND);
        column->Add(advancedCommandPanels_.back(), 1, wxEXPAND);
        return;
    }
    auto* notebook = new wxNotebook(this, wxID_ANY);
    notebook->SetBackgroundColour(GetBackgroundColour());
    for (const auto& name : *commandTabs) {
        auto* page = new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxHSCROLL | wxVSCROLL);
        page->SetScrollRate(5, 5);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Both vectors grow together, so the groups at one index belong to the same tab, in the
        // order of the tab names.
        mainCommandPanels_.push_back(commandGroup(page, "Main commands"));
        advancedCommandPanels_.push_back(commandGroup(page, "Advanced commands"));
        sizer->Add(mainCommandPanels_.back(), 0, wxEXPAND);
        sizer->Add(advancedCommandPanels_.back(), 0, wxEXPAND);
        page->SetSizer(sizer);
        notebook->AddPage(page, name);
    }
    column->Add(notebook, 1, wxEXPAND);
}

wxPanel* CodeEditor::commandGroup(wxWindow* parent, const wxString& title)
{
    auto* panel = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    panel->SetScrollRate(5, 5);
    panel->SetForegroundColour(*wxBLACK);
    // The static box sizer becomes the panel's sizer, so rows added to it are what fitToCommands
    // measures and toggleAdvancedCommands shows or hides.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, title);
    wxFont font = panel->GetFont();
    // Bold and Underlined return changed copies, so the panel's own font stays plain.
    box->GetStaticBox()->SetFont(font.Bold().Underlined());
    panel->SetSizer(box);
    return panel;
}

CodeField& CodeEditor::addCodeField(std::unique_ptr<CodeField> field)
{
    // The field lives on the heap behind its pointer, so the returned reference stays good when
    // the vector grows, until the destructor clears it.
    codeFields_.push_back(std::move(field));
    return *codeFields_.back();
}

void CodeEditor::fitToCommands()
{
    // A scrolled group asks for no room of its own: it is given the size of
    // its rows, up to a height beyond which it scrolls.
    constexpr int tallestGroup = 420;
    // Rows needing 300 pixels get a group 300 high; rows needing 900 get 420 and the group
    // scrolls. The width isn't limited.
    const auto fit = [](wxWindow* window, int tallest) {
        wxSize size = window->GetSizer()->CalcMin();
        size.y = std::min(size.y, tallest);
        window->SetMinSize(size);
    };
    // Groups come before their pages, because a page's smallest size is worked out from the sizes
    // its groups have just been given.
    for (const auto* groups : {&mainCommandPanels_, &advancedCommandPanels_})
        for (wxPanel* group : *groups)
            fit(group, tallestGroup);
    // On a tab the main and advanced groups share one page, hence a limit of two groups, 840
    // pixels. Each page is reached once, through its main group.
    for (wxPanel* group : mainCommandPanels_)
        if (wxWindow* page = group->GetParent(); page != this)
            fit(page, 2 * tallestGroup);
    mainSizer_->Fit(this);
    Centre(wxBOTH);
}

int CodeEditor::runModal()
{
    const int result = ShowModal();
    // On any other result the scripts stay as they were passed in, whatever was typed in the
    // boxes.
    if (result == wxID_OK) {
        sampleScript_ = Script::parse(boxes_[sampleBox]->GetValue().ToStdWstring());
        generalScript_ = Script::parse(boxes_[generalBox]->GetValue().ToStdWstring());
        sessionScript_ = Script::parse(boxes_[sessionBox]->GetValue().ToStdWstring());
    }
    return result;
}

void CodeEditor::validateScripts()
{
    // Texts are collected in the order of boxes_, so a text's position is also its box number.
    std::vector<std::wstring> texts;
    for (const wxStyledTextCtrl* box : boxes_)
        texts.push_back(box->GetValue().ToStdWstring());
    // Each check starts with a parser of its own, so nothing is carried over from the check
    // before.
    const auto parser = createConfigurationParser();
    ScriptValidation result = validateScriptTexts(*parser, texts);
    valid_ = result.valid;
    lineMap_ = std::move(result.lineMap);
    errorList_->setMessages(result.messages);
    std::array<std::vector<std::pair<std::int32_t, int>>, scriptBoxCount> marks;
    // A message whose line isn't in the map still appears in the list, but marks no line in a box.
    for (const ParseMessage& message : result.messages)
        if (const auto found = lineMap_.find(message.line); found != lineMap_.end())
            marks.at(static_cast<std::size_t>(found->second.box)).emplace_back(found->second.line, message.level);
    // Each box is given its marks even when there are none, so that a box whose last message is
    // gone is dealt with too.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        markMessageLines(*boxes_[i], marks[i]);
}

void CodeEditor::onScriptChanged(wxCommandEvent& event)
{
    event.Skip();
    // Change events raised while the check runs must not queue another check, or the two could
    // keep each other going.
    if (validating_ || undoing_)
        return;
    // Typed keys waiting in the queue are taken first, so that a burst of
    // them is checked once.
    if (!validationPending_) {
        validationPending_ = true;
        // CallAfter puts the check off until control is back in the event loop. The flag keeps it
        // to one call: ten changes before it runs still lead to a single check.
        CallAfter(&CodeEditor::runPendingValidation);
    }
}

void CodeEditor::runPendingValidation()
{
    // Lowered here so that the next edit can queue a check again.
    validationPending_ = false;
    // The boxes keep their view, caret and selection by themselves; freezing
    // them would reset all three.
    validating_ = true;
    // The flag is up for the whole check; onScriptChanged and onUpdateTools both look at it.
    validateScripts();
    validating_ = false;
    undoing_ = false;
}

void CodeEditor::makeCurrentBox(int box)
{
    currentBox_ = box;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const bool current = static_cast<int>(i) == box;
        // With proportions 2 and 0 the current box takes all the spare height and the others
        // shrink to their smallest size. The new proportions take effect at the Layout call below.
        if (wxSizerItem* item = scriptColumn_->GetItem(boxes_[i]))
            item->SetProportion(current ? 2 : 0);
        showAsCurrentBox(*boxes_[i], current);
    }
    scriptColumn_->Layout();
}

wxStyledTextCtrl& CodeEditor::currentStyledBox() const
{
    // An index outside the three boxes throws instead of reaching past the array.
    return *boxes_.at(static_cast<std::size_t>(currentBox_));
}

void CodeEditor::onScriptKeyDown(wxKeyEvent& event)
{
    // The comparison is exact, so Ctrl+Shift+F isn't taken as Ctrl+F. Key-down events report
    // letters in upper case, hence the capitals below.
    if (event.GetModifiers() == wxMOD_CONTROL) {
        switch (event.GetKeyCode()) {
        case 'F':
            toggleFindDialog();
            break;
        case 'O':
            importScript();
            break;
        case 'S':
            exportScript();
            break;
        case 'T':
            toggleComment();
            break;
        default:
            break;
        }
    }
    event.Skip();
}

void CodeEditor::onUpdateTools(wxUpdateUIEvent& event)
{
    const wxStyledTextCtrl* box = scriptBox(currentBox_);
    // The check mark is answered first, as it depends on no box and stays right even while a check
    // is running.
    switch (event.GetId()) {
    case editor_ids::showAdvanced:
        event.Check(advancedShown_);
        return;
    default:
        break;
    }
    // During a check the remaining tools keep the state they last had.
    if (validating_)
        return;
    switch (event.GetId()) {
    case wxID_UNDO:
        event.Enable(box->CanUndo());
        break;
    case wxID_REDO:
        event.Enable(box->CanRedo());
        break;
    case wxID_CUT:
        event.Enable(box->CanCut());
        break;
    case wxID_COPY:
        event.Enable(box->CanCopy());
        break;
    case wxID_PASTE:
        event.Enable(box->CanPaste());
        break;
    case wxID_CLEAR: {
        long from = 0;
        long to = 0;
        box->GetSelection(&from, &to);
        event.Enable(from != to);
        break;
    }
    default:
        break;
    }
}

void CodeEditor::onUndoRedo(wxCommandEvent& event)
{
    undoing_ = true;
    if (event.GetId() == wxID_UNDO)
        scriptBox(currentBox_)->Undo();
    else
        scriptBox(currentBox_)->Redo();
    undoing_ = false;
}

void CodeEditor::onOk(wxCommandEvent&)
{
    // valid_ holds the outcome of the last check. "No" is the preset answer, so pressing Enter by
    // reflex goes back to editing.
    if (!valid_ &&
        wxMessageBox(L"The script validation failed. Are you sure you want to apply these modifications ?",
                     L"Validation failed", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    // The event isn't skipped, so the dialog's own handling of OK never runs and this call alone
    // closes it.
    EndModal(wxID_OK);
}

void CodeEditor::importScript()
{
    wxConfigBase* store = settingsStore();
    // Without a store the start directory is empty and the choice is left to the file dialog.
    const std::wstring start = store != nullptr ? getLastOpenedScriptDir(*store) : std::wstring();
    wxFileDialog dialog(this, "Import a script", start, wxString(), chooserFilter(scriptFilter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        importScriptFrom(dialog.GetPath().ToStdWstring());
}

void CodeEditor::importScriptFrom(const std::wstring& path)
{
    // The directory is remembered before the file is read, so it is kept even when reading fails.
    if (wxConfigBase* store = settingsStore())
        setLastOpenedScriptDir(*store, wxFileName(path).GetPath().ToStdWstring());
    // A file that can't be read never enters the recent list, and one already listed keeps its
    // place.
    if (!loadIntoCurrentBox(path) || recentItems_.contains(path))
        return;
    // The history is what gets saved, recentItems_ finds the path for an id, and the menu shows
    // the label. All three have to receive the new path.
    recentScripts_.AddFileToHistory(path);
    const int id = recentItems_.addFront(path);
    // The entry goes to the top of the menu, yet its id comes from addFront and not from its
    // position.
    recentMenu_->Insert(0, recentMenuBase + id, menuLabelOfPath(path), wxString());
}

void CodeEditor::loadRecentScript(int id)
{
    // The menu handler covers far more ids than there are items, so an id without a path is
    // ignored.
    const std::wstring* path = recentItems_.pathOf(id);
    if (path == nullptr)
        return;
    loadIntoCurrentBox(*path);
}

bool CodeEditor::loadIntoCurrentBox(const std::wstring& path)
{
    const auto text = readScriptFile(path);
    // On failure the box keeps its text, and the false result stops importScriptFrom from listing
    // the file.
    if (!text) {
        wxMessageBox(L"Cannot import script from " + path, L"Import error", wxOK | wxICON_ERROR, this);
        return false;
    }
    scriptBox(currentBox_)->SetValue(*text);
    return true;
}

void CodeEditor::exportScript()
{
    // The dialog itself asks before an existing file is chosen, so exportScriptTo writes without
    // asking again.
    wxFileDialog dialog(this, "Save current script", wxString(), wxString(), chooserFilter(scriptFilter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK)
        exportScriptTo(dialog.GetPath().ToStdWstring());
}

void CodeEditor::exportScriptTo(const std::wstring& path)
{
    if (!writeScriptFile(path, scriptBox(currentBox_)->GetValue().ToStdWstring()))
        wxMessageBox(L"Cannot export script into " + path, L"Export error", wxOK | wxICON_ERROR, this);
}

void CodeEditor::toggleAdvancedCommands()
{
    // onUpdateTools takes the tool's check mark from this flag, so the flag is flipped here and
    // not read from the tool.
    advancedShown_ = !advancedShown_;
    // What is hidden is the content of each advanced group, on all tabs at once; the panels
    // themselves aren't touched.
    for (wxPanel* panel : advancedCommandPanels_)
        panel->GetSizer()->ShowItems(advancedShown_);
    Layout();
}

void CodeEditor::goToMessageLine(bool select)
{
    const ParseMessage message = errorList_->getSelectedMessage();
    const auto found = lineMap_.find(message.line);
    // Some messages belong to no line of a box; choosing one does nothing.
    if (found == lineMap_.end())
        return;
    ScriptBoxBuffer box(*scriptBox(found->second.box));
    const std::wstring text = box.text();
    // The text is read afresh while the map dates from the last check, so the line may be missing
    // by now.
    const auto start = lineStart(text, found->second.line);
    if (!start)
        return;
    box.setFocus();
    // Called outright because the focus handler leaves the current box alone while a cursor is
    // being kept.
    makeCurrentBox(found->second.box);
    const long end = lineEnd(text, *start);
    if (select)
        box.setSelection(*start, end);
    else
        box.setInsertionPoint(end);
}

std::wstring CodeEditor::getCommandDirectory(const std::wstring& command) const
{
    const auto found = commandDirectories_.find(command);
    // An empty text means that no directory has been set for the command yet.
    return found == commandDirectories_.end() ? std::wstring() : found->second;
}

void CodeEditor::setCommandDirectory(const std::wstring& command, const std::wstring& directory)
{
    commandDirectories_[command] = directory;
}

void CodeEditor::insertCommandLine(const std::wstring& text, bool addBlank)
{
    ScriptBoxBuffer buffer(currentStyledBox());
    // The namespace is spelled out because the member of the same name hides the free function.
    // The same holds for the other calls written this way below.
    quillane::insertCommandLine(buffer, text, addBlank);
}

void CodeEditor::setCommandValue(const std::wstring& command, const std::wstring& value)
{
    ScriptBoxBuffer buffer(currentStyledBox());
    quillane::setCommandValue(buffer, command, value);
}

void CodeEditor::appendCommandValue(const std::wstring& command, const std::wstring& value)
{
    ScriptBoxBuffer buffer(currentStyledBox());
    // savedCursor_ has to be a position in the current box, so saveCursor comes before this call.
    quillane::appendCommandValue(buffer, savedCursor_, command, value);
}

void CodeEditor::saveCursor()
{
    // From here on a box that gains the focus doesn't become current, so restoreCursor goes back
    // to the box the position was taken from. Each call needs its restoreCursor, or the current
    // box stops following the focus.
    keepingCursor_ = true;
    savedCursor_ = ScriptBoxBuffer(currentStyledBox()).insertionPoint();
}

void CodeEditor::restoreCursor()
{
    ScriptBoxBuffer buffer(currentStyledBox());
    buffer.setFocus();
    buffer.setInsertionPoint(savedCursor_);
    // Lowered last, after the focus has been requested, so that getting it back doesn't count as
    // the user switching boxes.
    keepingCursor_ = false;
}

void CodeEditor::toggleComment()
{
    ScriptBoxBuffer buffer(currentStyledBox());
    quillane::toggleComment(buffer);
}

bool CodeEditor::findShown() const
{
    return findBar_->IsShown();
}

void CodeEditor::toggleFindDialog()
{
    if (findShown()) {
        // A close event is made up so that the tool and the bar's own closing run through the same
        // handler.
        wxFindDialogEvent close(wxEVT_FIND_CLOSE, findBar_->GetId());
        onFindClose(close);
        return;
    }
    // The selected text is handed to the bar as it opens; with no selection this is empty.
    findBar_->open(scriptBox(currentBox_)->GetStringSelection());
}

bool CodeEditor::findText(const std::wstring& search, int flags)
{
    ScriptBoxBuffer buffer(currentStyledBox());
    return quillane::findText(buffer, search, findOptions(flags));
}

void CodeEditor::onFind(wxFindDialogEvent& event)
{
    if (!findText(event.GetFindString().ToStdWstring(), event.GetFlags()))
        wxMessageBox(noMoreMatchesText, L"Message", wxOK, this);
}

void CodeEditor::onReplace(wxFindDialogEvent& event)
{
    ScriptBoxBuffer buffer(currentStyledBox());
    // A false result means that no match was left to replace, which gets the same message as a
    // failed search.
    if (!replaceNext(buffer, event.GetFindString().ToStdWstring(), event.GetReplaceString().ToStdWstring(),
                     findOptions(event.GetFlags())))
        wxMessageBox(noMoreMatchesText, L"Message", wxOK, this);
}

void CodeEditor::onReplaceAll(wxFindDialogEvent& event)
{
    ScriptBoxBuffer buffer(currentStyledBox());
    // The count goes into the report, which is shown whatever the number is.
    const int count = replaceAll(buffer, event.GetFindString().ToStdWstring(),
                                 event.GetReplaceString().ToStdWstring(), findOptions(event.GetFlags()));
    wxMessageBox(replaceAllReport(count), L"Message", wxOK, this);
}

void CodeEditor::onFindClose(wxFindDialogEvent&)
{
    findBar_->Hide();
    // Hiding alone would leave a gap, so the layout is run again to give the bar's room back to
    // the scripts. The focus then returns to the current box, ready for typing.
    Layout();
    scriptBox(currentBox_)->SetFocus();
}

} // namespace quillane
