// The recognition-script editor: a modal dialog over the general, session
// and sample scripts, with the active kind's command widgets beside them,
// a tool bar, a list of the messages of the live check, and the scripts
// written back only when the user leaves with OK. Each kind derives its
// editor, fills the command panels and names its parser.
#pragma once

#include "dialogs/script_editor/recent_scripts.h"
#include "dialogs/script_editor/script_validation.h"
#include "document/script.h"

#include <wx/dialog.h>
#include <wx/stc/stc.h>
#include <wx/filehistory.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ViewCodeErrorCtrl;
class wxBoxSizer;
class wxMenu;
class wxPanel;
class wxFindDialogEvent;
class wxToolBar;

namespace quillane {

class CodeField;
class FindBar;

namespace editor_ids {
constexpr int clearAll = 104;
constexpr int showAdvanced = 202;
constexpr int toggleComment = 203;
constexpr int findAndReplace = 204;
} // namespace editor_ids

class CodeEditor : public wxDialog {
public:
    // commandTabs: one tab of command groups per name, or null for one pair
    // of groups without tabs. The scripts are copied; runModal writes the
    // copies back from the texts on OK.
    CodeEditor(wxWindow* parent, const Script& sampleScript, const Script& generalScript,
               const Script& sessionScript, const std::wstring& directory,
               const std::vector<std::wstring>* commandTabs = nullptr);
    ~CodeEditor() override;

    // A new parser of the editor's kind.
    virtual std::unique_ptr<RecognitionConfigurationParser> createConfigurationParser() const = 0;

    int runModal();
    const Script& sampleScript() const { return sampleScript_; }
    const Script& generalScript() const { return generalScript_; }
    const Script& sessionScript() const { return sessionScript_; }
    Script& sampleScript() { return sampleScript_; }
    Script& generalScript() { return generalScript_; }
    Script& sessionScript() { return sessionScript_; }

    // Checks the three texts now and lists the messages.
    void validateScripts();
    bool isValid() const { return valid_; }

    std::wstring getCommandDirectory(const std::wstring& command) const;
    void setCommandDirectory(const std::wstring& command, const std::wstring& directory);

    // What the kinds' editors fill.
    const std::vector<wxPanel*>& mainCommandPanels() const { return mainCommandPanels_; }
    const std::vector<wxPanel*>& advancedCommandPanels() const { return advancedCommandPanels_; }
    // Takes the widget; it lives as long as the editor.
    CodeField& addCodeField(std::unique_ptr<CodeField> field);
    const std::vector<std::unique_ptr<CodeField>>& codeFields() const { return codeFields_; }
    // Sizes the command groups to their widgets and fits and centres the
    // dialog again; the kinds' editors call it once their widgets are in.
    void fitToCommands();
    const std::vector<std::wstring>& resourceDirectories() const { return resourceDirectories_; }
    wxBoxSizer* mainSizer() const { return mainSizer_; }
    const std::wstring& directory() const { return directory_; }

    // The text operations of the command widgets, on the current box.
    void insertCommandLine(const std::wstring& text, bool addBlank);
    void setCommandValue(const std::wstring& command, const std::wstring& value);
    void appendCommandValue(const std::wstring& command, const std::wstring& value);
    void saveCursor();
    void restoreCursor();

    void toggleComment();
    void toggleFindDialog();
    bool findText(const std::wstring& search, int flags);
    void importScript();
    void exportScript();
    // What follows the file dialogs: the chosen path loaded into (or the
    // current box saved to) the file, failures reported in a box.
    void importScriptFrom(const std::wstring& path);
    void exportScriptTo(const std::wstring& path);
    // The recent menu's entry with this identifier.
    void loadRecentScript(int id);
    void toggleAdvancedCommands();
    void goToMessageLine(bool select);

    wxStyledTextCtrl* scriptBox(int box) const { return boxes_.at(static_cast<std::size_t>(box)); }
    int currentBox() const { return currentBox_; }
    // Makes the box the one the tools act on, as its gaining the focus does.
    void makeCurrentBox(int box);
    ViewCodeErrorCtrl* errorList() const { return errorList_; }
    const std::map<std::int32_t, ScriptBoxLine>& lineMap() const { return lineMap_; }
    wxToolBar* toolBar() const { return toolBar_; }
    wxMenu* recentMenu() const { return recentMenu_; }
    const RecentScriptItems& recentItems() const { return recentItems_; }
    bool advancedShown() const { return advancedShown_; }
    FindBar* findBar() const { return findBar_; }
    bool findShown() const;

    // The identifier of the recent menu's entry with this item identifier.
    static constexpr int recentMenuBase = wxID_HIGHEST + 200;

private:
    void buildToolBar();
    void buildScriptColumn(wxBoxSizer* column);
    void buildCommandColumn(wxBoxSizer* column, const std::vector<std::wstring>* commandTabs);
    wxPanel* commandGroup(wxWindow* parent, const wxString& title);
    bool loadIntoCurrentBox(const std::wstring& path);
    wxStyledTextCtrl& currentStyledBox() const;

    void onScriptChanged(wxCommandEvent& event);
    void runPendingValidation();
    void onScriptKeyDown(wxKeyEvent& event);
    void onOk(wxCommandEvent& event);
    void onUpdateTools(wxUpdateUIEvent& event);
    void onUndoRedo(wxCommandEvent& event);
    void onFind(wxFindDialogEvent& event);
    void onReplace(wxFindDialogEvent& event);
    void onReplaceAll(wxFindDialogEvent& event);
    void onFindClose(wxFindDialogEvent& event);

    Script sampleScript_;
    Script generalScript_;
    Script sessionScript_;
    std::wstring directory_;
    std::array<wxStyledTextCtrl*, scriptBoxCount> boxes_{};
    wxBoxSizer* scriptColumn_ = nullptr;
    int currentBox_ = sampleBox;
    bool valid_ = false;
    bool validating_ = false;
    bool validationPending_ = false;
    bool keepingCursor_ = false;
    bool undoing_ = false;
    long savedCursor_ = 0;
    std::map<std::int32_t, ScriptBoxLine> lineMap_;
    ViewCodeErrorCtrl* errorList_ = nullptr;
    std::vector<std::unique_ptr<CodeField>> codeFields_;
    std::vector<wxPanel*> mainCommandPanels_;
    std::vector<wxPanel*> advancedCommandPanels_;
    bool advancedShown_ = true;
    std::vector<std::wstring> resourceDirectories_;
    std::map<std::wstring, std::wstring> commandDirectories_;
    wxFileHistory recentScripts_{5};
    wxMenu* recentMenu_ = nullptr;
    RecentScriptItems recentItems_{{}};
    FindBar* findBar_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    wxBoxSizer* mainSizer_ = nullptr;
};

} // namespace quillane
