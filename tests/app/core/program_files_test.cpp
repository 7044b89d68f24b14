/*
 * Checks where the program keeps its log and configuration, and how the log is opened and begun.
 * locateProgramFiles works out the places from the XDG variables and HOME, so each case sets all
 * three to be independent of the machine. logOpenMode chooses between appending and starting over
 * by the size of the file.
 */
#include "settings/program_files.h"

#include "app_test_support.h"
#include "temp_folder.h"

#include "document/utf8_text.h"

#include <gtest/gtest.h>

using namespace quillane;
using qztest::ScopedEnv;
using qztest::TempFolder;

TEST(ProgramFiles, PlacesFollowTheEnvironment)
{
    const TempFolder folder;
    const std::string base = folder.path().string();
    // Only this folder is created. The last case relies on no-home not existing.
    std::filesystem::create_directories(folder.path() / "home");
    const std::wstring home = widenUtf8(base + "/home");
    // The slash at the end of the first data path must not be doubled. In the last case
    // XDG_CONFIG_HOME is a valid absolute path, yet the missing home still sends the configuration
    // file to the log folder.
    const struct {
        std::optional<std::string> data, config, home;
        std::wstring logFolder, configFile;
    } cases[] = {
        {base + "/data/", base + "/conf", base + "/home", widenUtf8(base + "/data/Quillane/"),
         widenUtf8(base + "/conf/quillane_x64.cfg")},
        // Unset, empty or relative XDG variables give the folders in the home.
        {std::nullopt, std::nullopt, base + "/home", home + L"/.local/share/Quillane/", home + L"/.config/quillane_x64.cfg"},
        {std::string(), std::string("conf"), base + "/home", home + L"/.local/share/Quillane/",
         home + L"/.config/quillane_x64.cfg"},
        // Without a home folder the configuration file goes to the log folder.
        {base + "/data", base + "/conf", base + "/no-home", widenUtf8(base + "/data/Quillane/"),
         widenUtf8(base + "/data/Quillane/quillane_x64.cfg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrowToUtf8(c.logFolder + L" " + c.configFile));
        const ScopedEnv data("XDG_DATA_HOME", c.data);
        const ScopedEnv config("XDG_CONFIG_HOME", c.config);
        const ScopedEnv homeVariable("HOME", c.home);
        const ProgramFiles files = locateProgramFiles(L"quillane");
        EXPECT_EQ(files.applicationName, L"quillane");
        EXPECT_EQ(files.logFolder, c.logFolder);
        EXPECT_EQ(files.logFile, c.logFolder + L"quillane.log");
        EXPECT_EQ(files.configFile, c.configFile);
    }
}

TEST(ProgramFiles, TheApplicationIsNamedAfterTheExecutable)
{
    // This is the name of the test program, so renaming its build target means changing it here.
    EXPECT_EQ(runningApplicationName(), L"tests_app_core");
}

TEST(ProgramFiles, ALogBeyondTheLimitStartsAfresh)
{
    const TempFolder folder;
    const struct {
        std::size_t size;
        const char* mode;
    } cases[] = {{0, "a"}, {49999, "a"}, {50000, "a"}, {50001, "w"}};
    // The limit itself still appends: 50000 bytes give "a", and one more gives "w", which empties
    // the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        folder.write("quillane.log", std::string(c.size, 'x'));
        EXPECT_STREQ(logOpenMode(widenUtf8((folder.path() / "quillane.log").string())), c.mode);
    }
    // A missing log is no error, as "a" creates the file.
    EXPECT_STREQ(logOpenMode(widenUtf8((folder.path() / "missing.log").string())), "a");
}

TEST(ProgramFiles, LogLines)
{
    EXPECT_EQ(bannerLine(), std::wstring(80, L'#'));
    const std::string start = narrowToUtf8(sessionStartLine(std::time(nullptr)));
    // The time differs on each run, so the line is checked by its shape and not its text.
    EXPECT_TRUE(qztest::hasShape(start, "Quillane. Session 9999-99-99 99:99:99")) << start;
    EXPECT_EQ(directoryLine(L"/opt/q"), L"Executable path : /opt/q");
}
