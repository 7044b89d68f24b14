/*
 * Computes default paths for latex and dvipng from PATH. Only latex is searched for; dvipng is
 * assumed to lie in the same folder.
 */
#include "kinds/math/tex_paths.h"

#include "settings/platform_names.h"
#include "settings/program_search.h"
#include "settings/settings.h"
#include "document/utf8_text.h"

#include <cstdlib>

namespace quillane {

std::string texProgramFolder(const std::optional<std::string>& path)
{
    if (path)
        if (std::optional<std::string> folder = folderHoldingProgram(*path, "latex" + executableExtension()))
            return *folder;
    // Reached both when PATH is unset and when none of its folders holds latex.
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
