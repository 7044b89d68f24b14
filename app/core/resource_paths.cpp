/*
 * Shortens a resource's path to the part below the first listed directory that contains it, and
 * builds the AddResource line from that text.
 */
#include "app/core/resource_paths.h"

namespace quillane {

std::wstring resourceText(const std::wstring& path, const std::vector<std::wstring>& directories)
{
    for (std::wstring directory : directories) {
        while (!directory.empty() && directory.back() == L'/')
            directory.pop_back();
        // An empty text (or "/" alone) would hold every absolute path.
        if (directory.empty())
            continue;
        // Exactly one slash ends the prefix: "/res//" becomes "/res/", and "/res/a.res" gives
        // "a.res".
        directory += L'/';
        if (path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0)
            return path.substr(directory.size());
    }
    return path;
}

std::wstring addResourceLineText(const std::wstring& path, const std::vector<std::wstring>& directories)
{
    return L"AddResource " + resourceText(path, directories);
}

} // namespace quillane
