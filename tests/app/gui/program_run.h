// Runs the program as a user starts it: a process of its own with an argument
// vector and an environment, under the tests' display, closed through its
// window like a user closes it.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace qztest {

class ProgramRun {
public:
    // Starts the program with the arguments after its own; the environment is
    // the test's with the given variables changed (an empty value removes
    // one).
    ProgramRun(const std::vector<std::string>& args, const std::map<std::string, std::string>& changes);
    // Kills the program when it still runs.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Sends the window titled so the request to close that a window manager
    // sends; false when no such window appeared in time.
    bool closeWindow(const std::string& title, std::chrono::seconds wait = std::chrono::seconds(60));
    // The exit status, or -1 when the program did not end in time.
    int wait(std::chrono::seconds wait = std::chrono::seconds(60));
    // What it wrote on standard output, once it ended.
    const std::string& output() const { return output_; }

private:
    int pid_ = -1;
    int outputPipe_ = -1;
    std::string output_;
    bool ended_ = false;
};

// The program the build made.
std::string programPath();

} // namespace qztest
