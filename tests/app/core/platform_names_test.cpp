/*
 * Fixes the platform names expected of a 64-bit Linux build and the choice of the temporary
 * directory.
 */
#include "settings/platform_names.h"
#include "app_test_support.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(PlatformNames, NamesOfThisBuild)
{
    EXPECT_EQ(platformName(), "lin");
    EXPECT_EQ(platformArchitecture(), "x64");
    EXPECT_EQ(executableExtension(), "");
    EXPECT_EQ(sharedLibraryFileName("DravelinEngine"), "libDravelinEngine.so");
}

TEST(PlatformNames, TemporaryDirectoryIsTempWheneverItIsSet)
{
    // An empty TEMP counts as set and is returned as it is; only an unset one gives /tmp.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "/tmp"},
        {"", ""},
        {"/var/tmp/q", "/var/tmp/q"},
    };
    for (const auto& [temp, expected] : cases) {
        const qztest::ScopedEnv variable("TEMP", temp);
        EXPECT_EQ(temporaryDirectory(), expected) << temp.value_or("(unset)");
    }
}
