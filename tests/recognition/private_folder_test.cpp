// The process's own folder for the renderers' files: made locked, and the
// folders that earlier runs left behind when they were killed removed when
// one is next made, while those of running programs and anything else stay.
#include "recognition/private_folder.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace quillane {
namespace {

namespace fs = std::filesystem;

// A lock on the folder, as a running program holds on its own; -1 when
// another holds it.
int lockOf(const fs::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

TEST(PrivateFolder, FoldersOfRunsThatWereKilledGoWhenTheNextIsMade)
{
    const qztest::TempFolder temp;
    // A run that made its folder and ended without its destructors, as a
    // program ended by SIGTERM does.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const fs::path made = privateFolderIn(temp.path(), "math");
        std::ofstream(made / "math_1.png") << "PNG";
        ::_exit(made.empty() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    fs::path killed;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp.path()))
        killed = entry.path();
    ASSERT_TRUE(fs::exists(killed / "math_1.png"));

    // A running program's folder, and what only looks like one.
    const fs::path running = temp.path() / "quillane-music-Ab3dE9";
    fs::create_directories(running);
    const int held = lockOf(running);
    ASSERT_GE(held, 0);
    const fs::path elsewhere = temp.path() / "elsewhere";
    fs::create_directories(elsewhere / "kept");
    fs::create_directory_symlink(elsewhere, temp.path() / "quillane-text-Zz9yY8");
    const fs::path otherName = temp.path() / "quillane-Notes-abcdef";
    fs::create_directories(otherName);

    const fs::path mine = privateFolderIn(temp.path(), "analyzer");
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(mine.filename().string().rfind("quillane-analyzer-", 0), 0u);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(elsewhere / "kept"));
    EXPECT_TRUE(fs::is_symlink(temp.path() / "quillane-text-Zz9yY8"));
    EXPECT_TRUE(fs::exists(otherName));
    // This run holds its own, so that the next run leaves it alone.
    EXPECT_EQ(lockOf(mine), -1);
    ::close(held);
}

} // namespace
} // namespace quillane
