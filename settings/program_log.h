// The program's log: every message of the toolkit's log goes to the log file
// from start-up to exit, each session framed by banner lines. When the log
// folder cannot be made or the file cannot be opened, the log goes to
// standard error and the program goes on.
#pragma once

#include <cstdio>
#include <string>

namespace quillane {

struct ProgramFiles;

class ProgramLog {
public:
    ProgramLog() = default;
    // Closes the log when it is still open.
    ~ProgramLog();
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

    // Makes the log folder with its parents, opens the log file (afresh when
    // it is larger than the size limit), installs it as the log's target and
    // writes the banner, session and directory lines. Does nothing while a
    // log is open.
    void open(const ProgramFiles& files, const std::wstring& applicationDirectory);
    // Writes the banner line, removes and deletes the log's target and closes
    // the file.
    void close();

    // The log file's path; empty when the log goes to standard error or is
    // closed.
    const std::wstring& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::wstring path_;
    bool open_ = false;
};

// Passes a text to the log as it is: a "%" in it is no format.
void logText(const std::wstring& text);
// The same as an error.
void logErrorText(const std::wstring& text);

} // namespace quillane
