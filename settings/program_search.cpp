/*
 * Splits a PATH value at its colons and asks the file system, folder by folder, for the first one
 * that holds a given program.
 */
#include "settings/program_search.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat status {};
    // The regular-file test matters because a directory usually passes the execute check too.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::vector<std::string> pathFolders(std::string_view path)
{
    std::vector<std::string> folders;
    // The "<=" yields the empty item after a final colon: "/bin:" gives "/bin" and "", and an
    // empty value gives one empty item.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        folders.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::optional<std::string> folderHoldingProgram(std::string_view path, const std::string& program)
{
    for (const std::string& folder : pathFolders(path))
        if (!folder.empty() && isExecutableFile(folder + "/" + program))
            return folder;
    return std::nullopt;
}

} // namespace quillane
