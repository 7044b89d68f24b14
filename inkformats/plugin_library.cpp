/*
 * Locates shared objects beside the running executable and wraps dlopen, dlsym and dlclose for
 * them. An absolute folder, as executableFolder gives, makes findSharedObjects return absolute
 * paths, the only kind openModule accepts.
 */
#include "plugin_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <system_error>

namespace qz {

namespace fs = std::filesystem;

fs::path executableFolder()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute())
        return {};
    return executable.parent_path();
}

std::vector<fs::path> findSharedObjects(const fs::path& folder)
{
    std::vector<fs::path> found;
    if (folder.empty())
        return found;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return found;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        // A file whose type cannot be read counts as not regular and is passed over, without
        // ending the listing.
        std::error_code typeError;
        if (it->path().extension() == ".so" && it->is_regular_file(typeError))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

ModuleHandle openModule(const fs::path& path)
{
    // An absolute path, so dlopen never searches the library path or the
    // current directory.
    if (!path.is_absolute())
        return nullptr;
    // RTLD_NOW makes an unresolved symbol fail the load here instead of a later call.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findModuleSymbol(ModuleHandle module, const char* name)
{
    return module ? dlsym(module, name) : nullptr;
}

void closeModule(ModuleHandle module)
{
    if (module)
        dlclose(module);
}

} // namespace qz
