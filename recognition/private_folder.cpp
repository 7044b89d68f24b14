#include "recognition/private_folder.h"

#include <stdlib.h>

#include <mutex>
#include <tuple>
#include <vector>

namespace quillane {

namespace {

namespace fs = std::filesystem;

class PrivateFolders {
public:
    ~PrivateFolders()
    {
        for (const Made& made : folders_) {
            std::error_code ignored;
            fs::remove_all(made.folder, ignored);
        }
    }

    fs::path folderIn(const fs::path& parent, const std::string& kind)
    {
        const std::lock_guard lock(mutex_);
        for (const Made& made : folders_)
            if (made.parent == parent && made.kind == kind && fs::is_directory(made.folder))
                return made.folder;
        // mkdtemp makes it with mode 0700 and never reuses a name.
        std::string name = (parent / ("quillane-" + kind + "-XXXXXX")).string();
        if (::mkdtemp(name.data()) == nullptr)
            return {};
        folders_.push_back({parent, kind, fs::path(name)});
        return fs::path(name);
    }

private:
    struct Made {
        fs::path parent;
        std::string kind;
        fs::path folder;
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
