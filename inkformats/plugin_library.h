// The platform layer under format plug-ins: where they live and how their
// shared objects are opened, searched and closed.
#pragma once

#include <filesystem>
#include <vector>

#include "document_reader.h"

namespace qz {

// The folder of the running executable (from /proc/self/exe); empty when it
// cannot be found. Plug-ins are only ever taken from here.
std::filesystem::path executableFolder();

// The regular files of the folder whose names end in ".so", sorted by name so
// that the plug-in order does not depend on the file system.
std::vector<std::filesystem::path> findSharedObjects(const std::filesystem::path& folder);

// dlopen with RTLD_NOW | RTLD_LOCAL; null when the object does not load.
ModuleHandle openModule(const std::filesystem::path& path);
void* findModuleSymbol(ModuleHandle module, const char* name);
void closeModule(ModuleHandle module);

} // namespace qz
