// Saving a file without risk to the file it replaces. Every writer of the
// system saves through here; it depends on nothing else of the tree.
//
// - A symbolic link is followed: the file it points to is saved and the link
//   stays.
// - An existing file that cannot be written (no write permission, or no write
//   bit at all, which marks a file read-only even for root) is refused and
//   never replaced; so are folders and other non-regular files.
// - Normally the new content goes to a temporary file with a short name of
//   its own in the file's folder, which takes the file's permission bits,
//   owner and group, is flushed to the disk and renamed over the file, so the
//   file is either old or new, never half-written.
// - Where a rename could not keep the file what it was (it has other hard
//   links, or its owner or group cannot be given to a new file) or cannot be
//   made (no file can be created in the folder), the whole content is first
//   made in memory and then written over the file in place, with the space
//   for it reserved first.
// - On any failure before that last write the file stays exactly as it was
//   and no temporary file is left behind; a file that did not exist is not
//   created.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qz {

struct SaveResult {
    bool saved = false;
    // Empty when saved; otherwise a sentence that names the file and says
    // why it was not saved.
    std::string error;

    explicit operator bool() const { return saved; }
};

// Saves what produce writes to the stream (in the classic "C" locale) as
// the file at path, a file-system path in UTF-8. produce returns false to
// abandon the save; an exception from it passes through, leaving the file
// as it was.
SaveResult saveFile(const std::string& path, const std::function<bool(std::ostream&)>& produce);
SaveResult saveFile(const std::string& path, std::string_view bytes);

} // namespace qz
