// The names this build gives its platform, from which the default engine
// library path and the configuration file name are made.
#pragma once

#include <string>

namespace quillane {

std::string platformName();          // "lin"
std::string platformArchitecture();  // "x64"
std::string sharedLibraryPrefix();   // "lib"
std::string sharedLibraryExtension(); // "so"

// Prefix, name, "." and extension: "libDravelinEngine.so".
std::string sharedLibraryFileName(const std::string& name);

} // namespace quillane
