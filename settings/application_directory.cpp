/*
 * Finds the folder the program runs from and keeps the path of its log file.
 * getApplicationDirectory tries the environment, then the link to the running executable under
 * /proc, and last the search by program name in findApplicationDirectory. Failures along the way
 * show up as empty strings, not exceptions, and an empty string sends the search on to the next
 * source.
 */
#include "settings/application_directory.h"

#include "document/file_streams.h"
#include "document/utf8_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quillane {

namespace {

std::wstring directoryPart(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return {};
    // A slash at position 0 is the root itself: "/tool" gives "/", where cutting at the slash
    // would give an empty string, which means "not found" here.
    return slash == 0 ? std::wstring(L"/") : path.substr(0, slash);
}

std::wstring joined(const std::wstring& folder, const std::wstring& name)
{
    if (!folder.empty() && folder.back() == L'/')
        return folder + name;
    return folder + L"/" + name;
}

bool isFile(const std::wstring& path)
{
    const std::optional<std::string> name = systemPath(path);
    // The error_code overload makes a missing or unreadable path count as no file instead of
    // throwing.
    std::error_code error;
    return name && !name->empty() && std::filesystem::is_regular_file(*name, error);
}

// The program's first argument as the process was given it.
std::wstring firstArgument()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string argument;
    // Arguments in this file are separated by zero bytes, so reading up to the first one yields
    // the first argument, blanks included. If the file cannot be opened, the result is empty.
    std::getline(in, argument, '\0');
    return widenUtf8(argument);
}

std::wstring currentDirectory()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::wstring() : widenUtf8(current.string());
}

} // namespace

std::wstring environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable. Callers cannot tell unset from empty, and those
    // here treat both alike.
    return value ? widenUtf8(value) : std::wstring();
}

std::wstring findApplicationDirectory(const std::wstring& argv0, const std::wstring& currentDirectory,
                                      const std::wstring& variableName)
{
    if (!variableName.empty()) {
        const std::wstring value = environmentValue(narrowToUtf8(variableName).c_str());
        if (!value.empty())
            return value;
    }
    // An absolute path is taken as it stands, without checking that the file exists.
    if (!argv0.empty() && argv0.front() == L'/')
        return directoryPart(argv0);
    // A relative path with folders works too: "bin/tool" started in "/work" gives "/work/bin".
    const std::wstring local = joined(currentDirectory, argv0);
    if (isFile(local))
        return directoryPart(local);
    const std::wstring path = environmentValue("PATH");
    std::size_t start = 0;
    // The comparison includes path.size() so that an empty last entry is still visited: for "/a:"
    // the second round starts at 3, the size, and searches the current directory. After the last
    // entry, start is size + 1 and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find(L':', start);
        if (end == std::wstring::npos)
            end = path.size();
        // An empty entry stands for the current directory.
        std::wstring folder = path.substr(start, end - start);
        // A relative entry is taken against the given directory: "bin" with "/work" becomes
        // "/work/bin".
        if (folder.empty() || folder.front() != L'/')
            folder = folder.empty() ? currentDirectory : joined(currentDirectory, folder);
        const std::wstring candidate = joined(folder, argv0);
        if (isFile(candidate))
            return directoryPart(candidate);
        start = end + 1;
    }
    return {};
}

std::wstring getApplicationDirectory()
{
    // Read on each call, ahead of the stored folder, so a changed variable takes effect at once.
    const std::wstring variable = environmentValue("APPDIR");
    if (!variable.empty())
        return variable;
    // The running program's file does not move under it: read once, as
    // every recognition run asks for the resource folders beside it.
    static const std::wstring executableDirectory = [] {
        std::error_code error;
        const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
        return !error && executable.is_absolute() ? directoryPart(widenUtf8(executable.string())) : std::wstring();
    }();
    if (!executableDirectory.empty())
        return executableDirectory;
    // The variable name is left empty because "APPDIR" has already been tried above.
    return findApplicationDirectory(firstArgument(), currentDirectory(), std::wstring());
}

namespace {

std::wstring& logFilePath()
{
    static std::wstring path;
    return path;
}

} // namespace

const std::wstring& programLogFilePath()
{
    // The reference shows later changes by setProgramLogFilePath; copy the string to keep the
    // present path.
    return logFilePath();
}

void setProgramLogFilePath(const std::wstring& path)
{
    logFilePath() = path;
}

} // namespace quillane
