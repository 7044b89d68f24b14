/*
 * Checks how the program's own folder is found: from a named environment variable, else from the
 * path the program was started with, else along PATH. The first test feeds
 * findApplicationDirectory a table of these inputs over a temporary folder tree. The second calls
 * getApplicationDirectory inside the running test, where only APPDIR is changed.
 */
#include "settings/application_directory.h"

#include "app_test_support.h"
#include "temp_folder.h"

#include "document/utf8_text.h"

#include <cstdlib>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::ScopedEnv;
using qztest::TempFolder;

TEST(ApplicationDirectory, FoundFromTheVariableTheArgumentOrThePath)
{
    const TempFolder folder;
    const std::wstring base = widenUtf8(folder.path().string());
    std::filesystem::create_directories(folder.path() / "local");
    folder.write("local/prog", "");
    std::filesystem::create_directories(folder.path() / "bin");
    folder.write("bin/tool", "");
    // A folder named like the program, placed earlier in PATH than "bin": a lookup that asked only
    // whether the name exists would answer "bin2" for "prog" instead of nothing.
    std::filesystem::create_directories(folder.path() / "bin2" / "prog");
    const ScopedEnv variable("QZ_TEST_APPDIR", std::string("relative/dir/"));
    const ScopedEnv emptyVariable("QZ_TEST_EMPTY", std::string());
    const ScopedEnv path("PATH", "/nonexistent:" + (folder.path() / "bin2").string() + ":" + (folder.path() / "bin").string());
    const struct {
        std::wstring argv0, current, variable, expected;
    } cases[] = {
        // The variable wins, unchanged; set but empty it counts as unset.
        {L"/usr/bin/quillane", base, L"QZ_TEST_APPDIR", L"relative/dir/"},
        {L"/usr/bin/quillane", base, L"QZ_TEST_EMPTY", L"/usr/bin"},
        {L"/quillane", base, L"", L"/"},
        // Relative to the current directory, with or without its slash.
        {L"local/prog", base, L"", base + L"/local"},
        {L"local/prog", base + L"/", L"", base + L"/local"},
        // Along PATH: the first folder holding such a file (a folder of that
        // name does not count).
        {L"tool", L"/nonexistent", L"", base + L"/bin"},
        {L"prog", L"/nonexistent", L"", L""},
        {L"missing", base, L"", L""},
        {L"", base, L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrowToUtf8(c.argv0 + L" in " + c.current));
        EXPECT_EQ(findApplicationDirectory(c.argv0, c.current, c.variable), c.expected);
    }
}

TEST(ApplicationDirectory, IsAPPDIROrTheExecutablesFolder)
{
    const char* build = std::getenv("QZ_TEST_BINARY_DIR");
    // The path below is built from this pointer, so a null one has to end the test here.
    ASSERT_NE(build, nullptr);
    {
        const ScopedEnv appdir("APPDIR", std::string("/opt/quillane/bin/"));
        EXPECT_EQ(getApplicationDirectory(), L"/opt/quillane/bin/");
    }
    // An empty APPDIR falls through to the executable's folder, expected with symbolic links
    // resolved and no last slash, while a set value comes back with its slash.
    const ScopedEnv appdir("APPDIR", std::string());
    const std::filesystem::path expected = std::filesystem::canonical(std::filesystem::path(build) / "tests" / "app");
    EXPECT_EQ(getApplicationDirectory(), widenUtf8(expected.string()));
}
