// Running an outside program (latex, dvipng, a score or drawing renderer) and
// waiting for it: an argument vector and never a shell, so that no path or
// setting becomes a command; no input; its output and errors gathered apart;
// an optional working folder; and a time limit after which the program and
// every process it started are killed.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace quillane {

struct OutsideProgram {
    // The program first. A program name without "/" is looked up on PATH.
    std::vector<std::string> arguments;
    // Empty: the caller's working folder.
    std::string workingFolder;
    std::chrono::milliseconds timeLimit = std::chrono::seconds(60);
    // Set in the program's environment over the caller's, each "NAME=value".
    std::vector<std::string> environment;
    // Of each of standard output and standard error, only the last this many
    // bytes are kept (the end of a run says why it failed).
    std::size_t outputLimit = 256 * 1024;
};

struct OutsideProgramRun {
    bool started = false;
    bool timedOut = false;
    // The exit code; -1 when the program did not start, was killed or ended
    // by a signal.
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
    // Why the program did not start, when it did not.
    std::string startError;

    bool succeeded() const { return exitCode == 0; }
};

OutsideProgramRun runOutsideProgram(const OutsideProgram& program);

// The lines of a text, each without its line end, empty lines left out.
std::vector<std::string> outputLines(const std::string& text);

// Why a run failed, for the log: the program's error lines joined by blanks;
// "Cannot start <program>: <reason>" when it did not start; "<program> did
// not finish within <n> seconds" when it was stopped.
std::string failureOfRun(const OutsideProgram& program, const OutsideProgramRun& run);

// The program a setting names, as it is started: a relative path with a
// folder in it is taken against the application directory, where the
// preference rows store a browsed program, not against the working folder
// of the run; an absolute path, and a bare name to be found on PATH, stay.
std::string programOfSetting(const std::wstring& setting);

} // namespace quillane
