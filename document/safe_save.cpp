/*
 * Writes a replacement beside its target and swaps it in with a rename. The constructor works out
 * the real target and creates an empty temporary file, a writer then fills it through
 * temporaryPath(), and commit flushes and renames it. A non-empty temporary_ marks a usable
 * object, and committed_ tells the destructor that the temporary name is gone, so a failed commit
 * leaves the cleanup to the destructor.
 */
#include "document/safe_save.h"

#include "document/file_streams.h"
#include "document/utf8_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace quillane {

namespace {

std::string randomTag()
{
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // sizeof counts the closing NUL: 63 for 62 letters and digits, so the last index to pick is
    // 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string tag;
    for (int i = 0; i < 8; ++i)
        tag.push_back(letters[pick(generator)]);
    return tag;
}

// Sets ok to false on failure and otherwise leaves it alone, so the caller starts it as true.
void syncFile(const std::string& path, int flags, bool& ok)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        ok = false;
        return;
    }
    if (::fsync(fd) != 0)
        ok = false;
    ::close(fd);
}

} // namespace

SafeSave::SafeSave(const std::wstring& target)
{
    const std::optional<std::string> name = systemPath(target);
    if (!name || name->empty())
        return;
    std::filesystem::path resolved(*name);
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(resolved, error))) {
        // Kept only when its name survives the application's wide form.
        const std::filesystem::path real = std::filesystem::weakly_canonical(resolved, error);
        if (!error && narrowToUtf8(widenUtf8(real.string())) == real.string())
            resolved = real;
    }
    // A path that ends in a slash has no file name to replace, and ready() stays false.
    if (!resolved.has_filename())
        return;
    const std::filesystem::path folder = resolved.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / (".~" + randomTag() + "-" + resolved.filename().string());
        // Created here, exclusively, so that no other file is ever written
        // through this name; the writer then reopens it.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            target_ = resolved.string();
            temporary_ = candidate.string();
            wideTemporary_ = widenUtf8(temporary_);
            return;
        }
        // Only a name already in use is worth another tag; an error such as a folder without write
        // permission would just come back.
        if (errno != EEXIST)
            return;
    }
}

SafeSave::~SafeSave()
{
    if (ready() && !committed_)
        ::unlink(temporary_.c_str());
}

bool SafeSave::commit()
{
    if (!ready() || committed_)
        return false;
    struct stat old {};
    // The mask 07777 drops the file type bits from the mode. With no regular file at the target,
    // the temporary file keeps the mode it was created with.
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(temporary_.c_str(), old.st_mode & 07777);
    bool ok = true;
    // Flushed before the rename, or a crash could leave the target's name on content that had not
    // reached the disk.
    syncFile(temporary_, O_RDONLY, ok);
    if (!ok || std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return false;
    committed_ = true;
    // The new name is durable once the folder is; failing that is no reason
    // to report the save as failed.
    bool folderOk = true;
    const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
    // A bare name such as "a.qnf" has an empty parent path, which open would refuse; "." stands
    // for the same folder.
    syncFile(folder.empty() ? std::string(".") : folder.string(), O_RDONLY | O_DIRECTORY, folderOk);
    return true;
}

} // namespace quillane
