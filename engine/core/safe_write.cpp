#include "engine/core/safe_write.h"

#include "engine/core/error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace qzengine {

namespace {

std::string temporaryName(const std::string& folder, const std::string& name)
{
    static std::mt19937_64 generator{std::random_device{}()};
    char tag[20];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(generator()));
    return folder + "/.~" + tag + "-" + name;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

void replaceFile(const std::string& path, std::string_view bytes)
{
    std::string target = path;
    struct stat status {};
    bool exists = ::lstat(target.c_str(), &status) == 0;
    if (exists && S_ISLNK(status.st_mode)) {
        // The link stays; the file it leads to is replaced.
        char resolved[PATH_MAX];
        require(::realpath(target.c_str(), resolved) != nullptr, QZ_E_IO_FAILURE);
        target = resolved;
        exists = ::stat(target.c_str(), &status) == 0;
    }
    require(!exists || S_ISREG(status.st_mode), QZ_E_IO_FAILURE);

    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    require(!name.empty(), QZ_E_IO_FAILURE);

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryName(folder, name);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    require(fd >= 0, QZ_E_IO_FAILURE);

    bool ok = writeAll(fd, bytes);
    if (ok && exists)
        ::fchmod(fd, status.st_mode & 07777);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        fail(QZ_E_IO_FAILURE);
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

} // namespace qzengine
