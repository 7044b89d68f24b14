/*
 * Replaces, walks and saves the session's document and tells the window what to refresh. Reading
 * goes into a separate Document, which install puts in the session once the read has succeeded, so
 * a failed read leaves the open one alone. The session's file list, filled from a list file or
 * from the document's folder, gives the moves their reader, index and count. It has to be set up
 * before install, which looks at it to choose the path, the script and the folder listing.
 * Commands report a failed write in a box, while saveTo, savePageTo and appendInk just return
 * false.
 */
#include "app/core/document_flows.h"

#include "app/core/script_list.h"
#include "app/core/script_text.h"
#include "settings/config_access.h"
#include "settings/settings.h"
#include "document/document_builder.h"
#include "document/file_streams.h"
#include "document/ink_reader.h"
#include "document/path_extension.h"
#include "document/utf8_text.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

namespace quillane {

namespace {

// Ends the busy state on every way out, an exception included. A copy would end it twice for one
// start, hence no copying.
class BusyScope {
public:
    explicit BusyScope(DocumentWindow& window) : window_(window) { window_.beginBusy(); }
    ~BusyScope() { window_.endBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    DocumentWindow& window_;
};

// Paths are kept absolute: the working folder follows the files opened and
// the save dialogs, and a relative path would then name another file.
std::wstring absolutePath(const std::wstring& path)
{
    const std::optional<std::string> name = systemPath(path);
    // An empty path or one with no system name comes back unchanged, as does one that fails below.
    if (path.empty() || !name)
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*name, error);
    return error ? path : widenUtf8(absolute.lexically_normal().string());
}

std::wstring folderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    // "/a.qnf" lies in "/", not in an empty folder; a bare name gives an empty one.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash == 0 ? 1 : slash);
}

std::wstring fileNameOf(const std::wstring& path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    return path.substr(path.find_last_of(L'/') + 1);
}

void setWorkingFolder(const std::wstring& path)
{
    const std::optional<std::string> folder = systemPath(folderOf(path));
    std::error_code ignored;
    if (folder && !folder->empty())
        std::filesystem::current_path(*folder, ignored);
}

bool isSetModeLine(const ScriptLine& line)
{
    return line.command.size() == 7 && equalsIgnoringCase(line.command, L"setmode");
}

} // namespace

// The page index counts from 0: "/d/a.ink" with 0 gives "a_p1.ink", ".a" gives ".a_p1.qnf" and
// "a." gives "a_p1.qnf".
std::wstring pageFileName(const std::wstring& name, std::size_t pageIndex)
{
    std::wstring base = fileNameOf(name);
    std::wstring extension;
    // A leading dot starts a hidden file's name, not an extension.
    const std::size_t dot = base.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) {
        extension = base.substr(dot + 1);
        base.resize(dot);
    }
    if (extension.empty())
        extension = L"qnf";
    return base + L"_p" + std::to_wstring(pageIndex + 1) + L"." + extension;
}

DocumentFlows::DocumentFlows(DocumentSession& session, Script& sessionScript, wxConfigBase& store,
                             DocumentWindow& window)
    : session_(session), sessionScript_(sessionScript), store_(store), window_(window)
{
}

bool DocumentFlows::confirmSave()
{
    if (!session_.modified())
        return true;
    switch (window_.askToSave(L"Save " + session_.name() + L"?")) {
    // A cancelled dialog or a failed write gives false here too, so the caller stops and the
    // unsaved document stays open.
    case DocumentWindow::Answer::Yes: return session_.path().empty() ? saveAs() : save();
    case DocumentWindow::Answer::No: return true;
    case DocumentWindow::Answer::Cancel: break;
    }
    return false;
}

DocumentFlows::OpenResult DocumentFlows::open(const std::wstring& given)
{
    if (!confirmSave())
        return OpenResult::Declined;
    const std::wstring path = absolutePath(given);
    bool listTried = false;
    try {
        Document fresh;
        bool single = false;
        bool list = false;
        {
            // The inner block ends the busy state before any message box or window update below.
            const BusyScope busy(window_);
            single = session_.readers().read(fresh, path);
            if (!single) {
                // Set before the call, so that a list reader that throws counts as tried.
                listTried = true;
                list = session_.listReaders().open(fresh, path);
            }
        }
        if (!single && !list) {
            window_.showError(path + L"\n\nCannot read this file!", L"Error", true);
            closeList();
            return OpenResult::Unreadable;
        }
        if (list) {
            openList(path, fresh);
        } else {
            // Closed first, since install takes a remaining reader for the list the file belongs
            // to and would not list its folder.
            closeList();
            install(fresh, path, path);
            window_.addToFileHistory(path);
        }
        return OpenResult::Opened;
    } catch (const std::exception& e) {
        // The list reader may hold another list now.
        if (listTried)
            closeList();
        window_.showError(L"Cannot open file " + path + L". " + widenUtf8(e.what()), L"Error", true);
        return OpenResult::Failed;
    }
}

void DocumentFlows::openWithDialog()
{
    const std::optional<DocumentWindow::ChosenFile> chosen =
        window_.chooseFile({false, L"Open", getLastOpenedInkDir(store_), L"", session_.readers().openFilter()});
    if (chosen && openFile(chosen->path))
        setLastOpenedInkDir(store_, chosen->folder);
}

// A declined save says nothing against the file, so its entry stays. After a failure with a reason
// the entry stays as long as the file exists.
bool DocumentFlows::openRecentFile(const std::wstring& path)
{
    switch (open(path)) {
    case OpenResult::Opened:
    case OpenResult::Declined: return true;
    case OpenResult::Unreadable: return false;
    case OpenResult::Failed: break;
    }
    std::error_code error;
    const std::optional<std::string> name = systemPath(path);
    return name && std::filesystem::exists(*name, error);
}

void DocumentFlows::openList(const std::wstring& path, Document& fresh)
{
    // The list is filled in before install, which reads its reader, origin and scripts. Old
    // scripts go first: matched by index, they would otherwise attach to entries of the new list.
    DocumentSession::FileList& list = session_.fileList();
    list.scripts.clear();
    list.reader = session_.listReaders().current();
    list.fromListFile = list.reader != nullptr;
    list.count = list.reader ? list.reader->count() : 0;
    if (list.count == 0) {
        window_.showError(path + L" contains no document", L"Error", true);
        return;
    }
    readScriptList(path);
    install(fresh, path, list.reader->currentTitle());
}

void DocumentFlows::readScriptList(const std::wstring& listPath)
{
    const std::wstring path = scriptListPath(listPath);
    const std::optional<std::string> name = systemPath(path);
    std::error_code error;
    if (!name || !std::filesystem::exists(*name, error))
        return;
    std::ifstream in;
    // Only a plain file: a pipe would wait for a writer for ever.
    if (std::filesystem::is_regular_file(*name, error))
        openInput(in, path);
    if (!in.is_open()) {
        // The list opens without its scripts.
        window_.showError(path + L"\n\nCannot read this file!", L"Error", true);
        return;
    }
    // Qualified because the member of the same name hides the free function.
    ScriptList scripts = quillane::readScriptList(in);
    session_.fileList().scripts = std::move(scripts.fileScripts);
    if (scripts.sessionScript)
        sessionScript_ = std::move(*scripts.sessionScript);
}

void DocumentFlows::install(Document& fresh, const std::wstring& path, const std::wstring& name)
{
    DocumentSession::FileList& list = session_.fileList();
    const bool listFile = list.fromListFile;
    session_.replaceDocument(fresh);
    // Before anything that may fail: the old document's undo history must
    // not act on the new pages, nor its path receive them.
    window_.forgetDocumentState();
    session_.setModified(false);
    // With a DbdReader the path is that of the current entry, so a save writes to it and not to
    // the list file. The cast gives null for another reader or none, and the given path is used.
    const auto* entries = dynamic_cast<const DbdReader*>(list.reader);
    session_.setPath(absolutePath(entries ? entries->currentPath() : path));
    session_.setName(name);
    if (!listFile)
        setWorkingFolder(session_.path());
    session_.setCurrentPageIndex(0);
    window_.syncTimeLine();
    // Needs the page index set above: it reads the current page's script.
    applyPageMode();
    if (list.reader) {
        list.index = list.reader->index();
        // The index may be negative or lie beyond the scripts: with 2 scripts, the entry at index
        // 2 opens without one.
        if (list.index >= 0 && static_cast<std::size_t>(list.index) < list.scripts.size())
            addScriptText(session_.currentPage().script,
                          list.scripts[static_cast<std::size_t>(list.index)].toText(), true);
    } else {
        // A single file gets its folder as the list, so next and previous work from it.
        browseFileDirectory();
    }
    window_.selectInkEditionTab();
    window_.syncTimeLine();
    window_.updateTitle();
}

void DocumentFlows::closeList()
{
    session_.closeFileList();
}

void DocumentFlows::browseFileDirectory()
{
    if (session_.path().empty())
        return;
    closeList();
    DirReader& folder = sharedDirReader();
    DocumentSession::FileList& list = session_.fileList();
    list.reader = &folder;
    {
        const BusyScope busy(window_);
        folder.load(session_.path());
    }
    list.index = folder.index();
    list.count = folder.count();
    window_.updateTitle();
}

bool DocumentFlows::moveInList(int index, const std::wstring& failure)
{
    DocumentListReader* reader = session_.fileList().reader;
    Document fresh;
    bool moved = false;
    std::wstring reason;
    {
        const BusyScope busy(window_);
        try {
            // By index from the window's own position, which a failed move
            // leaves where it was, wherever it left the reader's.
            moved = reader->openAt(fresh, index);
        } catch (const std::exception& e) {
            // Kept for later: the box must wait until the busy state has ended.
            reason = widenUtf8(e.what());
        }
    }
    if (!moved) {
        window_.showError(reason.empty() ? failure : failure + L"\n\n" + reason, L"Loading failed", false);
        return false;
    }
    const std::wstring title = reader->currentTitle();
    // In a folder list the title doubles as the new path. A list file passes the session's path,
    // which install replaces when the entries have their own.
    install(fresh, reader == &sharedDirReader() ? title : session_.path(), title);
    return true;
}

// Asks no save question: a caller that could lose changes has to call confirmSave first.
bool DocumentFlows::openFileAt(int index)
{
    if (!session_.fileList().reader)
        return false;
    wchar_t failure[64];
    std::swprintf(failure, std::size(failure), L"Loading file which index is %d failed", index);
    return moveInList(index, failure);
}

void DocumentFlows::openPreviousFile()
{
    const DocumentSession::FileList& list = session_.fileList();
    // The question comes last, so the user is not asked when there is nowhere to go.
    if (list.index > 0 && list.reader && confirmSave())
        moveInList(list.index - 1, L"Loading previous failed");
}

bool DocumentFlows::openNextFile()
{
    const DocumentSession::FileList& list = session_.fileList();
    if (list.index >= list.count - 1 || !list.reader || !confirmSave())
        return false;
    return moveInList(list.index + 1, L"Loading next failed");
}

void DocumentFlows::openFileByIndex()
{
    const DocumentSession::FileList& list = session_.fileList();
    if (!list.reader || list.count < 1 || !confirmSave())
        return;
    // The dialog counts from 1, the list from 0: index 4 shows as 5, and a chosen 5 opens index 4.
    if (const std::optional<int> chosen = window_.chooseFileIndex(list.index + 1, list.count))
        openFileAt(*chosen - 1);
}

void DocumentFlows::applyPageMode()
{
    // A copy: making a kind active rebuilds the window.
    const Script script = session_.currentPage().script;
    for (const ScriptLine& line : script) {
        if (!isSetModeLine(line))
            continue;
        const std::wstring name = line.argumentText();
        // Success clears the field, and with it an earlier failure message.
        window_.setStatusText(0, setCurrentExtensionName(name) ? L"" : L"Failed to set current mode to " + name);
        return;
    }
}

bool DocumentFlows::appendInk(const std::wstring& path)
{
    if (pathExtension(path) != L"ink")
        return false;
    try {
        InkReader reader;
        // The builder collects the strokes apart from the document, which stays untouched if the
        // read fails or throws.
        DocumentBuilder builder;
        if (!reader.read(builder, path))
            return false;
        session_.document().appendInkOf(builder.finish());
    } catch (const std::exception&) {
        return false;
    }
    window_.syncTimeLine();
    return true;
}

void DocumentFlows::newDocument()
{
    if (!confirmSave())
        return;
    Document fresh(1);
    session_.replaceDocument(fresh);
    window_.forgetDocumentState();
    // An empty path makes the next save ask for a name; the list is closed below, as this document
    // has no folder.
    session_.setPath(L"");
    session_.setName(L"unnamed");
    session_.setModified(false);
    window_.selectInkEditionTab();
    session_.setCurrentPageIndex(0);
    window_.syncTimeLine();
    closeList();
    window_.updateTitle();
}

bool DocumentFlows::write(const std::wstring& path, bool wholeDocument)
{
    const WriterRegistry& writers = session_.writers();
    std::wstring reason;
    try {
        if (wholeDocument ? writers.save(session_.document(), path) : writers.savePage(session_.currentPage(), path))
            return true;
        // A writer that returns false gives its reason through problem(), one that throws gives it
        // in the exception. Either way the box names the path first.
        if (const DocumentWriter* writer = writers.writerFor(path))
            reason = writer->problem();
    } catch (const std::exception& e) {
        reason = widenUtf8(e.what());
    }
    std::wstring text = path + L"\n\nCannot write to this file!";
    if (!reason.empty())
        text += L"\n\n" + reason;
    window_.showError(text, L"Error", true);
    return false;
}

bool DocumentFlows::save()
{
    // The path must not be empty; callers go to saveAs() in that case. A failed write keeps the
    // modified flag, so the save question comes up again.
    if (!write(session_.path(), true))
        return false;
    session_.setModified(false);
    window_.addToFileHistory(session_.path());
    return true;
}

bool DocumentFlows::saveAs()
{
    // The name of an opened file is its full path; the dialog takes a name.
    const std::wstring& name = session_.name();
    std::wstring folder = getLastSavedInkDir(store_);
    if (folder.empty())
        folder = folderOf(name);
    const std::optional<DocumentWindow::ChosenFile> chosen =
        window_.chooseFile({true, L"Save As", folder, fileNameOf(name), session_.writers().saveFilter()});
    if (!chosen)
        return false;
    // save() writes to the session's path, so name and path are set before it.
    session_.setName(chosen->fileName);
    session_.setPath(chosen->path);
    setLastSavedInkDir(store_, chosen->folder);
    return save();
}

void DocumentFlows::saveCommand()
{
    if (session_.path().empty() ? saveAs() : save())
        window_.updateTitle();
}

void DocumentFlows::saveAsCommand()
{
    if (saveAs())
        window_.updateTitle();
}

bool DocumentFlows::saveTo(const std::wstring& path)
{
    try {
        if (!session_.writers().save(session_.document(), path))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // The document counts as saved, but unlike saveAs() this leaves the session's path, its name
    // and the file history alone.
    session_.setModified(false);
    return true;
}

// The modified flag stays, since the other pages are not in the file.
bool DocumentFlows::savePageTo(const std::wstring& path)
{
    try {
        return session_.writers().savePage(session_.currentPage(), path);
    } catch (const std::exception&) {
        return false;
    }
}

void DocumentFlows::savePageAs()
{
    const std::optional<DocumentWindow::ChosenFile> chosen = window_.chooseFile(
        {true, L"Save Page As", L"", pageFileName(session_.name(), session_.currentPageIndex()),
         session_.writers().saveFilter()});
    if (chosen)
        write(chosen->path, false);
}

} // namespace quillane
