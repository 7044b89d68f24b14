/*
 * Starts a child process with posix_spawn and collects its standard output through a pipe whose
 * read end the object owns. pid_ stays at -1 when nothing was started, and wait and the destructor
 * check it before they touch a process. wait both empties the pipe and reaps the child, so output_
 * is empty until it is called. closeWindow works apart from pid_: it finds a window on the X
 * display by its title alone.
 */
#include "program_run.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace qztest {

namespace {

// The top-level window whose name is the title, searched from a window down.
Window findWindow(Display* display, Window from, const std::string& title)
{
    char* name = nullptr;
    // The whole name must match. A window is tested before its children, so an outer match wins
    // over one inside it.
    if (XFetchName(display, from, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return from;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, from, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = findWindow(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

void readAvailable(int fd, std::string& into)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Ends at end of file and, as the pipe is nonblocking, also when nothing is waiting (read
        // gives -1), so a silent child does not hold the caller here.
        if (n <= 0)
            return;
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

std::string programPath()
{
    const char* path = std::getenv("QZ_QUILLANE_PROGRAM");
    return path ? path : "";
}

ProgramRun::ProgramRun(const std::vector<std::string>& args, const std::map<std::string, std::string>& changes)
{
    std::map<std::string, std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos)
            environment[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty())
            environment.erase(name);
        else
            environment[name] = value;
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : environment)
        envText.push_back(name + "=" + value);
    // The pointers are taken once envText is complete: a later push_back could move the strings
    // and leave them dangling. The list ends with a null pointer, as posix_spawn expects.
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argText = {programPath()};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on standard
    // output does not carry the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    outputPipe_ = fds[0];
    ::fcntl(outputPipe_, F_SETFL, O_NONBLOCK);
}

ProgramRun::~ProgramRun()
{
    // After SIGKILL the blocking waitpid reaps the child, so no zombie stays. ended_ guards a pid
    // that wait has already reaped and the system may have reused.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (outputPipe_ >= 0)
        ::close(outputPipe_);
}

bool ProgramRun::closeWindow(const std::string& title, std::chrono::seconds wait)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto end = std::chrono::steady_clock::now() + wait;
    Window window = 0;
    while (!window && std::chrono::steady_clock::now() < end) {
        window = findWindow(display, DefaultRootWindow(display), title);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (window) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    // True means the request was sent; whether the program then ends is for wait to tell.
    return window != 0;
}

int ProgramRun::wait(std::chrono::seconds wait)
{
    if (pid_ <= 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + wait;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // Emptied on each round, because a child that fills the pipe blocks in its write and would
        // not end.
        readAvailable(outputPipe_, output_);
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            // Takes what was written between the last read and the exit.
            readAvailable(outputPipe_, output_);
            // A child ended by a signal gives 128 plus the signal's number, as in a shell: SIGKILL
            // (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

} // namespace qztest
