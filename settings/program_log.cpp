/*
 * Directs the toolkit's log to a file, or to standard error when there is none, between open and
 * close. The log target writes through the file handle but this class closes it, so the target has
 * to be gone first. The text helpers go through whichever target is active.
 */
#include "settings/program_log.h"

#include "settings/application_directory.h"

#include "settings/program_files.h"
#include "document/file_streams.h"

#include <wx/log.h>

#include <ctime>
#include <filesystem>

namespace quillane {

namespace {

void replaceTarget(wxLog* target)
{
    // SetActiveTarget hands back the former target, which then belongs to the caller.
    delete wxLog::SetActiveTarget(target);
}

} // namespace

ProgramLog::~ProgramLog()
{
    close();
}

void ProgramLog::open(const ProgramFiles& files, const std::wstring& applicationDirectory)
{
    if (open_)
        return;
    const std::optional<std::string> folder = systemPath(files.logFolder);
    const std::optional<std::string> name = systemPath(files.logFile);
    if (folder && name && !folder->empty() && !name->empty()) {
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        if (std::filesystem::is_directory(*folder, error))
            file_ = std::fopen(name->c_str(), logOpenMode(files.logFile));
    }
    if (file_) {
        // The log is UTF-8 whatever the process locale.
        replaceTarget(new wxLogStderr(file_, wxConvUTF8));
        path_ = files.logFile;
        setProgramLogFilePath(path_);
    } else {
        replaceTarget(new wxLogStderr(nullptr, wxConvUTF8));
    }
    open_ = true;
    // These lines come after the target is installed, so they land in the new log.
    logText(bannerLine());
    logText(sessionStartLine(std::time(nullptr)));
    logText(directoryLine(applicationDirectory));
}

void ProgramLog::close()
{
    if (!open_)
        return;
    // The closing banner still needs the target that the next step deletes.
    logText(bannerLine());
    replaceTarget(nullptr);
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    path_.clear();
    setProgramLogFilePath(path_);
    open_ = false;
}

void logText(const std::wstring& text)
{
    wxLogMessage("%s", wxString(text));
}

void logErrorText(const std::wstring& text)
{
    wxLogError("%s", wxString(text));
}

} // namespace quillane
