// The folder of this process inside a temporary directory, where the kinds'
// outside renderers write their working files and the results' images: made
// with access for its owner only under a name no other process gets, so that
// another user or another running copy of the program can neither plant
// links on our file names nor delete our images. Removed with what is left
// in it when the process ends. The process holds a lock on it while it runs,
// so that the folders of runs that ended without removing theirs (killed, or
// stopped by a signal) are known and removed when a folder is next made.
#pragma once

#include <filesystem>
#include <string>

namespace quillane {

// "quillane-<kind>-XXXXXX" inside the parent, made on first need for each
// parent and kind, after removing this user's unlocked folders of that form
// there (of any kind); empty when it cannot be made.
std::filesystem::path privateFolderIn(const std::filesystem::path& parent, const std::string& kind);

} // namespace quillane
