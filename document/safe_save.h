// Saving without risk to the file being replaced: the new file is written
// beside the target under a fresh name and takes the target's place only when
// it was written in full. Until then, and after any failure, the target stays
// exactly as it was.
#pragma once

#include <string>

namespace quillane {

class SafeSave {
public:
    // Creates the temporary file in the folder of the target (of the file a
    // symbolic link points to, so that the link stays). ready() tells whether
    // that worked.
    explicit SafeSave(const std::wstring& target);
    // Removes the temporary file unless it replaced the target.
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    bool ready() const { return !temporary_.empty(); }
    // Where the writer writes; it ends with the target's extension.
    const std::wstring& temporaryPath() const { return wideTemporary_; }

    // Call after the writer closed the temporary file successfully: it gets
    // the permissions of the file it replaces, is flushed to the disk and
    // renamed over the target in one step. False leaves the target alone.
    bool commit();

private:
    std::string target_;
    std::string temporary_;
    std::wstring wideTemporary_;
    bool committed_ = false;
};

} // namespace quillane
