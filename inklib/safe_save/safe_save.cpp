/*
 * Writes content to a path and reports failure as a sentence. saveFile follows symbolic links,
 * checks the target and picks one of two routes. Normally replaceByRename streams the content into
 * a TemporaryFile in the target's folder, syncs it and renames it over the target, which stays
 * untouched until then. writeInPlace serves files with several hard links, and existing files for
 * which a temporary cannot be created or given the same owner and mode; it builds the content in
 * memory first. The route is chosen before the producer is called, so one save runs it at most
 * once.
 */
#include "inklib/safe_save/safe_save.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <locale>
#include <new>
#include <ostream>
#include <sstream>
#include <system_error>
#include <vector>

namespace qz {

namespace {

// The kernel's own limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The reason is the middle of a sentence, without capital or full stop: Cannot save "a.ink": no
// space left on device.
SaveResult refused(const std::string& path, const std::string& reason)
{
    return {false, "Cannot save " + quoted(path) + ": " + reason + "."};
}

std::string systemReason(int error)
{
    std::string text = std::error_code(error, std::generic_category()).message();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".", so the result can always be opened
// as a folder.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A path ending in a slash gives an empty name, which saveFile refuses.
std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Follows a chain of symbolic links to the file at its end (which need not
// exist yet). 0 or the errno that stopped it.
int followLinks(std::string& path)
{
    std::vector<char> buffer(4096);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        // A failing lstat ends the chain without an error: the file may just not exist yet, and
        // the stat in saveFile reports other causes.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOENT;
        // readlink cuts a long target without saying so, so a full buffer may hold only part of
        // it.
        if (static_cast<std::size_t>(n) == buffer.size())
            return ENAMETOOLONG;
        const std::string target(buffer.data(), static_cast<std::size_t>(n));
        // A relative target counts from the folder of the link, not from the working directory:
        // "/a/b/link" to "../c" becomes "/a/b/../c".
        path = target[0] == '/' ? target : inFolder(folderOf(path), target);
    }
    // A link that leads back to itself ends up here.
    return ELOOP;
}

std::string randomLetters(int count)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[16] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Exclusive creation keeps a guessable name safe; it only has to differ.
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                                  (static_cast<unsigned long long>(::getpid()) << 32);
        for (unsigned char& b : bytes) {
            // One step of a linear congruential generator; the top byte is taken because the low
            // bits of such a generator repeat after short periods.
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string text;
    for (int i = 0; i < count; ++i)
        text.push_back(letters[bytes[i % sizeof bytes] % (sizeof letters - 1)]);
    return text;
}

// The temporary file, removed unless it took the target's place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates it exclusively, under a short name unrelated to the target's
    // so that a target name near the length limit still has room. 0 or the
    // errno of the failure.
    int create(const std::string& folder, mode_t mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = inFolder(folder, ".qz" + randomLetters(8) + ".tmp");
            // O_EXCL fails on a name that is already there, even a symbolic link, so no existing
            // file is opened or cut. Only that failure is worth another name; others would come
            // back each time.
            fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                path_ = candidate;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    // Gives it the owner, group and permission bits of the file it replaces;
    // false when the process may not.
    bool takeIdentityOf(const struct stat& target)
    {
        struct stat own {};
        if (::fstat(fd_, &own) != 0)
            return false;
        // An owner and group that already match skip fchown, which an ordinary process may often
        // not call with other values.
        if ((own.st_uid != target.st_uid || own.st_gid != target.st_gid) &&
            ::fchown(fd_, target.st_uid, target.st_gid) != 0)
            return false;
        // After the owner: changing it clears the set-id bits.
        return ::fchmod(fd_, target.st_mode & 07777) == 0;
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // 0 or the errno of a failed close.
    int close()
    {
        const int fd = fd_;
        // Forgotten before the close, whose result does not matter here, so that discard cannot
        // close the number a second time. The path stays, and the file is still removed if the
        // rename fails.
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

    // Called once the rename has succeeded: the old name is no longer ours to unlink.
    void release() { path_.clear(); }

    // May be called repeatedly, as both members are reset; the destructor relies on this after an
    // explicit call.
    void discard()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (!path_.empty())
            ::unlink(path_.c_str());
        path_.clear();
    }

private:
    int fd_ = -1;
    std::string path_;
};

// An output stream buffer straight into a file descriptor that keeps the
// errno of the first failed write.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd), buffer_(1 << 16)
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override
    {
        // Emptying the buffer makes room for c. An eof argument asks only for the flush, and
        // not_eof keeps the answer from looking like a failure.
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    // Writes out all pending bytes, going on after a short write and repeating one broken off by a
    // signal. After another error the pending bytes are dropped, but error_ stays set, so every
    // later drain fails too.
    bool drain()
    {
        const char* p = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0 && error_ == 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno != EINTR)
                    error_ = errno;
                continue;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0;
    }

    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
};

int writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pwrite names its own offset, so the file is overwritten from byte 0 whatever the
        // descriptor's position.
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void syncFolder(const std::string& folder)
{
    // The new name is durable once the folder is; failing that is no reason
    // to call the save failed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// On every early return the temporary still has its path, so its destructor in saveFile removes
// the file.
SaveResult replaceByRename(const std::string& path, const std::string& target, TemporaryFile& temporary,
                           const std::function<bool(std::ostream&)>& produce)
{
    DescriptorBuffer buffer(temporary.fd());
    std::ostream out(&buffer);
    // Numbers come out the same whatever the program's global locale.
    out.imbue(std::locale::classic());
    if (!produce(out))
        return refused(path, "its content could not be made");
    out.flush();
    // Asked before the stream's own state, because only the buffer knows the errno behind a failed
    // write.
    if (buffer.error() != 0)
        return refused(path, systemReason(buffer.error()));
    if (!out)
        return refused(path, "its content could not be written");
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    if (::fsync(temporary.fd()) != 0)
        return refused(path, systemReason(errno));
    if (const int error = temporary.close())
        return refused(path, systemReason(error));
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        return refused(path, systemReason(errno));
    temporary.release();
    syncFolder(folderOf(target));
    return {true, {}};
}

SaveResult writeInPlace(const std::string& path, const std::string& target,
                        const std::function<bool(std::ostream&)>& produce)
{
    // All of it first: the file itself is touched only once nothing can
    // fail for want of content.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (!produce(out))
        return refused(path, "its content could not be made");
    if (!out)
        return refused(path, "its content could not be written");
    const std::string content = std::move(out).str();

    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return refused(path, systemReason(errno));
    struct stat info {};
    int error = ::fstat(fd, &info) != 0 ? errno : 0;
    const off_t size = static_cast<off_t>(content.size());
    // Only growth is reserved: from 3000 to 5000 bytes, 2000 are requested at offset 3000.
    // posix_fallocate returns its error instead of setting errno.
    if (error == 0 && size > info.st_size) {
        // A full disk is found before the old content is overwritten.
        const int reserve = ::posix_fallocate(fd, info.st_size, size - info.st_size);
        // Other errors, such as a file system without this call, do not stop the save. These three
        // do, and the file goes back to its old length with its content unchanged.
        if (reserve == ENOSPC || reserve == EDQUOT || reserve == EFBIG) {
            (void)::ftruncate(fd, info.st_size);
            error = reserve;
        }
    }
    if (error == 0)
        error = writeAll(fd, content);
    // Cuts the old tail when the new content is shorter: 3000 bytes over 5000 leave 2000 to
    // remove.
    if (error == 0 && ::ftruncate(fd, size) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Closes on every path, yet an earlier error is kept as the reason.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return refused(path, systemReason(error));
    return {true, {}};
}

} // namespace

SaveResult saveFile(const std::string& path, const std::function<bool(std::ostream&)>& produce)
{
    // The system calls take C strings and would stop at an embedded null, naming another file.
    if (path.empty() || path.find('\0') != std::string::npos)
        return refused(path, "the path names no file");
    std::string target = path;
    if (const int error = followLinks(target))
        return refused(path, error == ELOOP ? "too many symbolic links" : systemReason(error));
    if (nameOf(target).empty())
        return refused(path, "the path names no file");

    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    // ENOENT may mean a new file or a missing folder; creating the temporary tells them apart.
    if (!exists && errno != ENOENT)
        return refused(path, systemReason(errno));
    if (exists) {
        if (S_ISDIR(info.st_mode))
            return refused(path, "it is a folder");
        if (!S_ISREG(info.st_mode))
            return refused(path, "it is not a regular file");
        // Checked apart from access, which lets root write even a file with no write bits.
        if ((info.st_mode & 0222) == 0)
            return refused(path, "the file is read-only");
        if (::access(target.c_str(), W_OK) != 0)
            return refused(path, errno == EROFS ? "its file system is read-only"
                                                : errno == EACCES ? "there is no permission to write it"
                                                                  : systemReason(errno));
    }

    try {
        // Another name of the same file would keep the old content.
        if (exists && info.st_nlink > 1)
            return writeInPlace(path, target, produce);
        const std::string folder = folderOf(target);
        TemporaryFile temporary;
        // Until it takes the target's bits, nobody else reads the new content.
        if (const int error = temporary.create(folder, exists ? 0600 : 0666)) {
            // A folder may forbid new files while the file itself is writable.
            if (exists && (error == EACCES || error == EPERM))
                return writeInPlace(path, target, produce);
            if (error == ENOENT)
                return refused(path, "the folder " + quoted(folder) + " does not exist");
            if (error == EACCES)
                return refused(path, "there is no permission to create files in the folder " + quoted(folder));
            return refused(path, systemReason(error));
        }
        if (exists && !temporary.takeIdentityOf(info)) {
            // Removed now, not at the end of the scope, so no empty temporary lies in the folder
            // during the other write.
            temporary.discard();
            return writeInPlace(path, target, produce);
        }
        return replaceByRename(path, target, temporary, produce);
    } catch (const std::bad_alloc&) {
        return refused(path, "there is not enough memory");
    }
}

SaveResult saveFile(const std::string& path, std::string_view bytes)
{
    // The view is captured without copying its bytes, which is enough because the producer runs
    // before saveFile returns.
    return saveFile(path, [bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return true;
    });
}

} // namespace qz
