/*
 * Works out from the environment where the log and the configuration file belong, and produces the
 * texts and the open mode the log needs. An empty string stands for "no such place" all the way
 * through: it starts at the home folder, passes through the XDG lookup and ends as empty fields in
 * the result. Nothing is created on the disk here.
 */
#include "settings/program_files.h"

#include "settings/application_directory.h"
#include "settings/platform_names.h"
#include "document/file_streams.h"
#include "document/utf8_text.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace quillane {

namespace {

std::wstring homeFolder()
{
    std::wstring home = environmentValue("HOME");
    if (!home.empty())
        return home;
    // The user database is asked only when HOME is unset or empty; a user without an entry leaves
    // the result empty.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        home = widenUtf8(entry->pw_dir);
    return home;
}

bool isFolder(const std::wstring& path)
{
    const std::optional<std::string> name = systemPath(path);
    std::error_code error;
    return name && !name->empty() && std::filesystem::is_directory(*name, error);
}

// An XDG variable counts only when it holds an absolute path.
std::wstring xdgFolder(const char* variable, const std::wstring& home, const wchar_t* fallback)
{
    const std::wstring value = environmentValue(variable);
    if (!value.empty() && value.front() == L'/')
        return value;
    return home.empty() ? std::wstring() : home + fallback;
}

std::wstring withoutTrailingSlashes(std::wstring path)
{
    // "/data//" becomes "/data", while the root "/" keeps its only slash.
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

} // namespace

ProgramFiles locateProgramFiles(const std::wstring& applicationName)
{
    ProgramFiles files;
    files.applicationName = applicationName;
    const std::wstring home = homeFolder();
    const std::wstring data = xdgFolder("XDG_DATA_HOME", home, L"/.local/share");
    if (!data.empty()) {
        files.logFolder = withoutTrailingSlashes(data) + L"/Quillane/";
        files.logFile = files.logFolder + applicationName + L".log";
    }
    const std::wstring configName = applicationName + L"_" + widenUtf8(platformArchitecture()) + L".cfg";
    // The home has to be an existing folder for either choice: with a missing home even an
    // absolute XDG_CONFIG_HOME is passed over, and the file goes to the log folder.
    const std::wstring config = isFolder(home) ? xdgFolder("XDG_CONFIG_HOME", home, L"/.config") : std::wstring();
    if (!config.empty())
        files.configFile = withoutTrailingSlashes(config) + L"/" + configName;
    else if (!files.logFolder.empty())
        files.configFile = files.logFolder + configName;
    return files;
}

std::wstring runningApplicationName()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // The stem drops the last extension, so "/opt/quillane.bin" gives "quillane".
    return error ? std::wstring(L"quillane") : widenUtf8(executable.stem().string());
}

const char* logOpenMode(const std::wstring& logFile)
{
    const std::optional<std::string> name = systemPath(logFile);
    std::error_code error;
    const std::uintmax_t size = name ? std::filesystem::file_size(*name, error) : 0;
    // A missing file sets the error and gives "a", which creates it. A file of exactly 50000 bytes
    // is still appended to.
    return !error && name && size > static_cast<std::uintmax_t>(kLogSizeLimit) ? "w" : "a";
}

std::wstring bannerLine()
{
    return std::wstring(80, L'#');
}

std::wstring sessionStartLine(std::time_t now)
{
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    // The formatted time takes 19 characters for a four-digit year, and strftime's result gives
    // the length without the terminator.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return L"Quillane. Session " + widenUtf8(std::string(text, length));
}

std::wstring directoryLine(const std::wstring& applicationDirectory)
{
    return L"Executable path : " + applicationDirectory;
}

} // namespace quillane
