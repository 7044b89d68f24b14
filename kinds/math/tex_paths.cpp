#include "kinds/math/tex_paths.h"

#include "app/settings/platform_names.h"
#include "app/settings/settings.h"
#include "document/utf8_text.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string texProgramFolder(const std::optional<std::string>& path)
{
    if (path) {
        std::size_t start = 0;
        while (start <= path->size()) {
            std::size_t end = path->find(':', start);
            if (end == std::string::npos)
                end = path->size();
            // An empty item is the current folder, which is no place to find
            // the programs by default.
            const std::string folder = path->substr(start, end - start);
            if (!folder.empty() && isExecutableFile(folder + "/latex" + executableExtension()))
                return folder;
            start = end + 1;
        }
    }
    return "/usr/bin";
}

bool defaultTeXPaths()
{
    const char* path = std::getenv("PATH");
    const std::string folder = texProgramFolder(path ? std::optional<std::string>(path) : std::nullopt);
    setComputedDefault("LaTeXExecutable", widenUtf8(folder + "/latex" + executableExtension()));
    setComputedDefault("DvipngExecutable", widenUtf8(folder + "/dvipng" + executableExtension()));
    return true;
}

} // namespace quillane
