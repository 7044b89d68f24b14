/*
 * Supplies the fixed name parts of a Linux x64 build and composes library file names from them;
 * the temporary folder alone depends on the environment, which is asked at each call.
 */
#include "settings/platform_names.h"

#include <cstdlib>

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

std::string executableExtension()
{
    return {};
}

std::string temporaryDirectory()
{
    const char* value = std::getenv("TEMP");
    return value ? std::string(value) : std::string("/tmp");
}

std::string sharedLibraryFileName(const std::string& name)
{
    return sharedLibraryPrefix() + name + "." + sharedLibraryExtension();
}

} // namespace quillane
