/*
 * Gives the platform's names as constants and builds a library's file name from the prefix and
 * extension functions, so changing either changes it too.
 */
#include "app/settings/platform_names.h"

namespace quillane {

std::string platformName()
{
    return "lin";
}

std::string platformArchitecture()
{
    return "x64";
}

std::string sharedLibraryPrefix()
{
    return "lib";
}

std::string sharedLibraryExtension()
{
    return "so";
}

std::string sharedLibraryFileName(const std::string& name)
{
    return sharedLibraryPrefix() + name + "." + sharedLibraryExtension();
}

} // namespace quillane
