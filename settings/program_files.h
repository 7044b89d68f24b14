// Where the program keeps its own files, and the fixed lines of its log.
// The places follow the environment (XDG_DATA_HOME, XDG_CONFIG_HOME, HOME),
// so a test points them at a folder of its own.
#pragma once

#include <ctime>
#include <string>

namespace quillane {

struct ProgramFiles {
    // The executable's file name without folder and extension: "quillane".
    std::wstring applicationName;
    // The user's data folder ($XDG_DATA_HOME, else ~/.local/share) followed
    // by "/Quillane/"; empty when there is no home to put it in.
    std::wstring logFolder;
    // The log folder, the application name and ".log".
    std::wstring logFile;
    // The application name, "_", the architecture and ".cfg", in the user's
    // configuration folder ($XDG_CONFIG_HOME, else ~/.config) when the user
    // has a home, otherwise in the log folder; empty when neither exists.
    std::wstring configFile;
};

ProgramFiles locateProgramFiles(const std::wstring& applicationName);

// The application name of the running executable.
std::wstring runningApplicationName();

// A log larger than this many bytes is started afresh, a smaller one is
// appended to.
constexpr long long kLogSizeLimit = 50000;
// The mode in which the log file is opened: "w" or "a".
const char* logOpenMode(const std::wstring& logFile);

// A line of 80 "#": the log's first line of a session and its last.
std::wstring bannerLine();
// "Quillane. Session " with the local date and time ("%Y-%m-%d %H:%M:%S").
std::wstring sessionStartLine(std::time_t now);
// "Executable path : " with the application directory.
std::wstring directoryLine(const std::wstring& applicationDirectory);

} // namespace quillane
