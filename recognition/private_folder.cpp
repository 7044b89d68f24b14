#include "recognition/private_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string_view>
#include <vector>

namespace quillane {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "quillane-";
// mkdtemp's "XXXXXX".
constexpr std::size_t kUniquePart = 6;

// "quillane-<kind>-XXXXXX": a kind of lower-case letters.
bool isPrivateFolderName(std::string_view name)
{
    if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + 2 + kUniquePart)
        return false;
    const std::string_view kind = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kUniquePart - 1);
    if (name[name.size() - kUniquePart - 1] != '-' || kind.empty())
        return false;
    for (const char c : kind)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

// A folder's lock, held as long as the descriptor is open: the owner holds
// it for its whole life, and the system lets go of it however the owner
// ends, even killed.
int lockedFolder(const fs::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Folders of this user's earlier runs that ended without removing theirs
// (killed, or stopped by a signal): a folder whose lock no running program
// holds. Another user's folders, links and other names are left alone.
void removeLeftFolders(const fs::path& parent)
{
    std::error_code error;
    for (fs::directory_iterator entry(parent, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path folder = entry->path();
        struct stat status {};
        if (!isPrivateFolderName(folder.filename().string()) || ::lstat(folder.c_str(), &status) != 0
            || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        const int lock = lockedFolder(folder);
        if (lock < 0)
            continue;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        ::close(lock);
    }
}

class PrivateFolders {
public:
    ~PrivateFolders()
    {
        for (const Made& made : folders_) {
            std::error_code ignored;
            fs::remove_all(made.folder, ignored);
            ::close(made.lock);
        }
    }

    fs::path folderIn(const fs::path& parent, const std::string& kind)
    {
        const std::lock_guard lock(mutex_);
        for (const Made& made : folders_)
            if (made.parent == parent && made.kind == kind && fs::is_directory(made.folder))
                return made.folder;
        removeLeftFolders(parent);
        // Another program's sweep may take a folder between its making and
        // its locking: one that is gone once locked is made anew.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // mkdtemp makes it with mode 0700 and never reuses a name.
            std::string name = (parent / (std::string(kPrefix) + kind + "-XXXXXX")).string();
            if (::mkdtemp(name.data()) == nullptr)
                return {};
            const int held = lockedFolder(name);
            struct stat opened {};
            struct stat named {};
            if (held >= 0 && ::fstat(held, &opened) == 0 && ::stat(name.c_str(), &named) == 0
                && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
                folders_.push_back({parent, kind, fs::path(name), held});
                return fs::path(name);
            }
            if (held >= 0)
                ::close(held);
        }
        return {};
    }

private:
    struct Made {
        fs::path parent;
        std::string kind;
        fs::path folder;
        int lock;
    };
    std::mutex mutex_;
    std::vector<Made> folders_;
};

} // namespace

fs::path privateFolderIn(const fs::path& parent, const std::string& kind)
{
    static PrivateFolders folders;
    return folders.folderIn(parent, kind);
}

} // namespace quillane
