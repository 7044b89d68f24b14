// Creating, opening, walking and saving the main window's document: the
// operations behind the File menu, the save question and the start-up's file
// arguments. They work on the document session and ask the window, through
// its DocumentWindow side, for everything that shows.
#pragma once

#include "app/core/document_session.h"
#include "app/core/document_window.h"

#include <string>

class wxConfigBase;

namespace quillane {

class Script;

class DocumentFlows {
public:
    // The session script may be replaced by a list's companion file; the
    // store holds the dialogs' folders.
    DocumentFlows(DocumentSession& session, Script& sessionScript, wxConfigBase& store, DocumentWindow& window);

    // True when the caller may go on: nothing to save, saved, or the user
    // declined to save.
    bool confirmSave();

    enum class OpenResult {
        Opened,
        Declined,    // the save question stopped it
        Unreadable,  // no reader accepted the file
        Failed,      // a reader or the list failed with a reason
    };
    // Reads the file (or the list file) into a fresh document that replaces
    // the open one; on failure the open document and its history stay.
    OpenResult open(const std::wstring& path);
    bool openFile(const std::wstring& path) { return open(path) == OpenResult::Opened; }
    // The Open command: the dialog, then the file.
    void openWithDialog();
    // A recent file; false when its entry should leave the history (the file
    // is gone or no reader takes it).
    bool openRecentFile(const std::wstring& path);

    void closeList();
    // Makes the folder of the document's file the list.
    void browseFileDirectory();
    // Moves in the list; a move that fails is said and changes nothing.
    bool openFileAt(int index);
    void openPreviousFile();
    bool openNextFile();
    // The Open File By Index command: the save question, the dialog, the move.
    void openFileByIndex();

    // The first "SetMode" line of the current page chooses the active kind.
    void applyPageMode();
    // Adds the strokes of an "ink" file to the pages of the same index; no
    // message, no history entry, the modified flag unchanged.
    bool appendInk(const std::wstring& path);
    void newDocument();

    bool save();
    bool saveAs();
    // The Save and Save As commands.
    void saveCommand();
    void saveAsCommand();
    bool saveTo(const std::wstring& path);
    bool savePageTo(const std::wstring& path);
    void savePageAs();

private:
    void openList(const std::wstring& path, Document& fresh);
    void readScriptList(const std::wstring& listPath);
    // Every document that replaces the open one comes through here.
    void install(Document& fresh, const std::wstring& path, const std::wstring& name);
    bool moveInList(int index, const std::wstring& failure);
    bool write(const std::wstring& path, bool wholeDocument);

    DocumentSession& session_;
    Script& sessionScript_;
    wxConfigBase& store_;
    DocumentWindow& window_;
};

// The default file name of Save Page As: the name's base (without folder
// and extension), "_p", the 1-based page number, "." and the name's
// extension ("qnf" when it has none).
std::wstring pageFileName(const std::wstring& name, std::size_t pageIndex);

} // namespace quillane
