/*
 * Checks how the folder of the TeX programs is found from a PATH value, given directly as an
 * optional string and then through the environment, and how the computed defaults for latex and
 * dvipng are built from that folder.
 */
#include "kinds/math/tex_paths.h"

#include "app/core/app_test_support.h"
#include "settings/settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace quillane;
namespace fs = std::filesystem;

TEST(TeXPaths, TheFirstFolderOfPathHoldingAnExecutableLatex)
{
    const qztest::TempFolder temp;
    for (const char* folder : {"plain", "notexec", "tex", "later"})
        fs::create_directories(temp.path() / folder);
    // A file made by a stream gets no execute bit, so this folder has the right name in it and
    // must still be passed over.
    std::ofstream(temp.path() / "notexec" / "latex") << "";
    for (const char* folder : {"tex", "later"}) {
        std::ofstream(temp.path() / folder / "latex") << "#!/bin/sh\n";
        fs::permissions(temp.path() / folder / "latex", fs::perms::owner_all);
    }
    const std::string t = temp.path().string();
    struct Case {
        std::optional<std::string> path;
        std::string folder;
    };
    // Empty items are skipped, and a path that is unset, empty or without a match gives /usr/bin.
    const Case cases[] = {
        // The third item, whatever the items after it hold.
        {t + "/plain:" + t + "/notexec:" + t + "/tex:" + t + "/later", t + "/tex"},
        {"::" + t + "/later", t + "/later"},
        {t + "/plain", "/usr/bin"},
        {std::string(), "/usr/bin"},
        {std::nullopt, "/usr/bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texProgramFolder(c.path), c.folder) << c.path.value_or("(unset)");

    // The defaults follow PATH each time they are computed; an unset PATH
    // computes them all the same.
    const qztest::ScopedEnv path("PATH", t + "/tex");
    EXPECT_TRUE(defaultTeXPaths());
    EXPECT_EQ(computedDefault("LaTeXExecutable"), std::wstring(t.begin(), t.end()) + L"/tex/latex");
    EXPECT_EQ(computedDefault("DvipngExecutable"), std::wstring(t.begin(), t.end()) + L"/tex/dvipng");
    const qztest::ScopedEnv unset("PATH", std::nullopt);
    EXPECT_TRUE(defaultTeXPaths());
    EXPECT_EQ(computedDefault("LaTeXExecutable"), L"/usr/bin/latex");
    // The computed defaults outlive this test's objects, so both are emptied for whatever runs
    // next.
    setComputedDefault("LaTeXExecutable", L"");
    setComputedDefault("DvipngExecutable", L"");
}
