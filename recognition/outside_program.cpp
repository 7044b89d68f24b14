/*
 * Starts a program with posix_spawnp, drains its two output pipes and reaps it, all under one
 * deadline. runOutsideProgram builds the argument and environment arrays, reads until both pipes
 * close and then waits for the exit; a time-out in either phase kills the process group and leaves
 * the exit code unset. failureOfRun turns the resulting record into a message with the help of
 * outputLines. programOfSetting works before the run: its answer is meant as the first argument.
 */
#include "recognition/outside_program.h"

#include "settings/application_directory.h"
#include "document/utf8_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillane {

namespace {

// The caller's environment with the entries given set over it.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& entries)
{
    // An entry without "=" is a name as a whole, since find gives npos and substr then takes
    // everything.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> merged;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // With PATH=/bin inherited and PATH=/opt given, the names match, so the inherited entry is
        // dropped and only PATH=/opt is passed on.
        const bool replaced = std::any_of(entries.begin(), entries.end(),
                                          [&](const std::string& given) { return nameOf(given) == nameOf(text); });
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), entries.begin(), entries.end());
    return merged;
}

// Owns both ends and closes what is still open on destruction, which covers the early returns of
// runOutsideProgram. A closed end becomes -1, so closing it again does nothing. Copies are barred
// because two owners would close the same descriptor number.
class Pipe {
public:
    // O_CLOEXEC keeps these descriptors out of the started program; the dup2 actions give it
    // copies without that flag.
    Pipe() { ok_ = ::pipe2(ends_, O_CLOEXEC) == 0; }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool ok() const { return ok_; }
    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    void closeRead() { closeEnd(ends_[0]); }
    void closeWrite() { closeEnd(ends_[1]); }

private:
    static void closeEnd(int& end)
    {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    int ends_[2] = {-1, -1};
    bool ok_ = false;
};

// With a limit of 10, 8 bytes held and 5 new ones make 13, so the oldest 3 are erased.
void keepTail(std::string& text, const char* bytes, std::size_t count, std::size_t limit)
{
    text.append(bytes, count);
    if (text.size() > limit)
        text.erase(0, text.size() - limit);
}

void waitForChild(pid_t child, int& status)
{
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

OutsideProgramRun runOutsideProgram(const OutsideProgram& program)
{
    OutsideProgramRun run;
    if (program.arguments.empty() || program.arguments.front().empty()) {
        run.startError = "no program";
        return run;
    }
    std::vector<char*> argv;
    for (const std::string& argument : program.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    Pipe output;
    Pipe errors;
    if (!output.ok() || !errors.ok()) {
        run.startError = std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.writeEnd(), STDERR_FILENO);
    if (!program.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, program.workingFolder.c_str());
    // A group of its own, so that a time-out also ends what it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const std::vector<std::string> environment = mergedEnvironment(program.environment);
    // Points into environment, which must stay unchanged until the spawn returns; like argv, the
    // array has to end with a null pointer.
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    // The error number is the return value, not errno, so strerror is given spawned below.
    const int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write ends, or the reads would never meet end of file after the
    // program exits.
    output.closeWrite();
    errors.closeWrite();
    if (spawned != 0) {
        run.startError = std::strerror(spawned);
        return run;
    }
    run.started = true;

    const auto deadline = std::chrono::steady_clock::now() + program.timeLimit;
    bool outputOpen = true;
    bool errorsOpen = true;
    while (outputOpen || errorsOpen) {
        // Computed anew each round, so steady output cannot stretch the limit. The cast truncates:
        // less than a millisecond left counts as expired.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(-child, SIGKILL);
            run.timedOut = true;
            break;
        }
        // poll skips an entry whose descriptor is -1 and sets its revents to 0, so a finished pipe
        // is not read again.
        pollfd ready[2] = {{outputOpen ? output.readEnd() : -1, POLLIN, 0},
                           {errorsOpen ? errors.readEnd() : -1, POLLIN, 0}};
        // The cap of 1000 keeps the value within int however long the limit is; a round without
        // events just starts the next one.
        const int count = ::poll(ready, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (count < 0 && errno != EINTR)
            break;
        char buffer[4096];
        for (int k = 0; k < 2 && count > 0; ++k) {
            if (ready[k].revents == 0)
                continue;
            // A hang-up also sets revents; once the data is used up, read gives 0 and that side is
            // marked closed.
            const ssize_t n = ::read(ready[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                keepTail(k == 0 ? run.standardOutput : run.standardError, buffer, static_cast<std::size_t>(n),
                         program.outputLimit);
            } else if (n == 0 || errno != EINTR) {
                (k == 0 ? outputOpen : errorsOpen) = false;
            }
        }
    }
    // The program may have closed its outputs and still run: the limit holds
    // for it as well.
    int status = 0;
    while (!run.timedOut) {
        // WNOHANG keeps the deadline test below reachable while the program still runs.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return run;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-child, SIGKILL);
            run.timedOut = true;
            break;
        }
        ::usleep(10000);
    }
    if (run.timedOut) {
        // Reaps the killed child so that no zombie stays behind.
        waitForChild(child, status);
        return run;
    }
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

std::vector<std::string> outputLines(const std::string& text)
{
    // The text "a\r\n\nb" gives "a" and "b": a missing last line end is taken as the end of the
    // text, and start then passes the size and ends the loop.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string failureOfRun(const OutsideProgram& program, const OutsideProgramRun& run)
{
    const std::string name = program.arguments.empty() ? std::string() : program.arguments.front();
    if (!run.started)
        return "Cannot start " + name + ": " + run.startError;
    // The seconds are truncated, so a limit of 1500 ms is reported as 1.
    if (run.timedOut)
        return name + " did not finish within "
               + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(program.timeLimit).count())
               + " seconds";
    std::string message;
    for (const std::string& line : outputLines(run.standardError))
        message += (message.empty() ? "" : " ") + line;
    return message;
}

// "latex" has no parent path and stays as it is, while "tools/latex" is joined to the application
// directory and normalized.
std::string programOfSetting(const std::wstring& setting)
{
    const std::filesystem::path path(narrowToUtf8(setting));
    if (path.is_absolute() || !path.has_parent_path())
        return path.string();
    return (std::filesystem::path(narrowToUtf8(getApplicationDirectory())) / path).lexically_normal().string();
}

} // namespace quillane
