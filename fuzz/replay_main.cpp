// Replays corpus files through the fuzz targets once each, in the ordinary
// (gcc, sanitizer) build where libFuzzer is not available.
//
//   fuzz_replay [limits] <corpus root>                 every <root>/<target>/* file
//   fuzz_replay [limits] <target> <file or folder>...  the files through one target
//
// Limits, as libFuzzer takes them: -timeout=<seconds> one input may take,
// -rss_limit_mb=<megabytes> the process may reach. Exit status 0 when every
// input returned within them; a fault aborts the process. What the targets
// print on standard output is dropped.
#include "fuzz/fuzz_targets.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Present when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The input being replayed, named when the process dies on it.
std::string currentInput;

void nameCurrentInput()
{
    static const char prefix[] = "\nwhile replaying ";
    [[maybe_unused]] ssize_t ignored = ::write(2, prefix, sizeof prefix - 1);
    ignored = ::write(2, currentInput.data(), currentInput.size());
    ignored = ::write(2, "\n", 1);
}

void onFatalSignal(int signal)
{
    nameCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onTimeout(int)
{
    static const char message[] = "\nan input took longer than the time limit";
    [[maybe_unused]] ssize_t ignored = ::write(2, message, sizeof message - 1);
    nameCurrentInput();
    ::_exit(70);
}

struct Limits {
    unsigned seconds = 0;     // 0: none
    long residentMegabytes = 0;  // 0: none
};

// Takes the leading -timeout= and -rss_limit_mb= arguments; false on others
// that start with "-".
bool readLimits(int& argc, char**& argv, Limits& limits)
{
    while (argc > 1 && argv[1][0] == '-') {
        const std::string argument = argv[1];
        const auto value = [&](const char* name) { return std::atol(argument.c_str() + std::strlen(name)); };
        if (argument.starts_with("-timeout="))
            limits.seconds = static_cast<unsigned>(value("-timeout="));
        else if (argument.starts_with("-rss_limit_mb="))
            limits.residentMegabytes = value("-rss_limit_mb=");
        else
            return false;
        --argc;
        ++argv;
    }
    return true;
}

long residentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

std::vector<fs::path> filesOf(const fs::path& path)
{
    std::vector<fs::path> files;
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    return files;
}

bool replay(const qzfuzz::Target& target, const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    currentInput = std::string(target.name) + " " + file.string();
    target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: fuzz_replay [-timeout=<s>] [-rss_limit_mb=<MB>] <corpus root> | <target> <file or "
                         "folder>...\ntargets:");
    for (const qzfuzz::Target& t : qzfuzz::targets())
        std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Limits limits;
    if (!readLimits(argc, argv, limits) || argc < 2)
        return usage();
    std::vector<std::pair<const qzfuzz::Target*, fs::path>> inputs;
    if (argc == 2) {
        const fs::path root = argv[1];
        if (!fs::is_directory(root))
            return usage();
        for (const qzfuzz::Target& target : qzfuzz::targets())
            if (fs::is_directory(root / target.name))
                for (const fs::path& file : filesOf(root / target.name))
                    inputs.emplace_back(&target, file);
    } else {
        const qzfuzz::Target* target = qzfuzz::findTarget(argv[1]);
        if (target == nullptr)
            return usage();
        for (int i = 2; i < argc; ++i)
            for (const fs::path& file : filesOf(argv[i]))
                inputs.emplace_back(target, file);
    }
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nameCurrentInput);
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, onFatalSignal);
    std::signal(SIGALRM, onTimeout);
    std::fflush(stdout);
    const int output = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (output >= 0 && null >= 0)
        ::dup2(null, 1);
    bool ok = true;
    for (const auto& [target, file] : inputs) {
        ::alarm(limits.seconds);
        ok = replay(*target, file) && ok;
        ::alarm(0);
        if (limits.residentMegabytes > 0 && residentMegabytes() > limits.residentMegabytes) {
            std::fprintf(stderr, "the process grew to %ld MB, past the limit of %ld MB, while replaying %s\n",
                         residentMegabytes(), limits.residentMegabytes, currentInput.c_str());
            return 1;
        }
    }
    std::fflush(stdout);
    if (output >= 0 && null >= 0)
        ::dup2(output, 1);
    std::printf("replayed %zu inputs\n", inputs.size());
    return ok ? 0 : 1;
}
