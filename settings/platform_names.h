// The names this build gives its platform, from which the default engine
// library path, the configuration file name, the outside programs' file names
// and the default temporary folders are made.
#pragma once

#include <string>

namespace quillane {

std::string platformName();          // "lin"
std::string platformArchitecture();  // "x64"
std::string sharedLibraryPrefix();   // "lib"
std::string sharedLibraryExtension(); // "so"
std::string executableExtension();    // empty

// The value of "TEMP" whenever the variable exists, even empty; else "/tmp".
std::string temporaryDirectory();

// Prefix, name, "." and extension: "libDravelinEngine.so".
std::string sharedLibraryFileName(const std::string& name);

} // namespace quillane
