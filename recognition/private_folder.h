// The folder of this process inside a temporary directory, where the kinds'
// outside renderers write their working files and the results' images: made
// with access for its owner only under a name no other process gets, so that
// another user or another running copy of the program can neither plant
// links on our file names nor delete our images. Removed with what is left
// in it when the process ends.
#pragma once

#include <filesystem>
#include <string>

namespace quillane {

// "quillane-<kind>-XXXXXX" inside the parent, made on first need for each
// parent and kind; empty when it cannot be made.
std::filesystem::path privateFolderIn(const std::filesystem::path& parent, const std::string& kind);

} // namespace quillane
