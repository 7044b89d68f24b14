// Where the TeX programs are by default: the first folder of PATH that holds
// an executable latex, else /usr/bin, where Debian installs them. The math
// preference page computes the defaults each time it is built, a rendering
// when none has been computed yet.
#pragma once

#include <optional>
#include <string>

namespace quillane {

// The folder of the programs for a PATH value (none: PATH is not set).
std::string texProgramFolder(const std::optional<std::string>& path);

// Sets the default program paths of "LaTeXExecutable" and
// "DvipngExecutable" from the process's PATH; true.
bool defaultTeXPaths();

} // namespace quillane
