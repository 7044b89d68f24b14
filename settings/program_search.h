// Finding an outside program's default path on PATH (LaTeX, Inkscape).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// The folders of a PATH value in their order, empty items kept.
std::vector<std::string> pathFolders(std::string_view path);

// The first folder of a PATH value that holds an executable file of that
// name. Empty items are skipped: the current folder is no place to find a
// program by default.
std::optional<std::string> folderHoldingProgram(std::string_view path, const std::string& program);

} // namespace quillane
