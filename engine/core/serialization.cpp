/*
 * Moves documents between callbacks or files and the registered formats. Both readers go through
 * readAll, which enforces the size limit. loadDocument surveys the bytes once and gives them to
 * the first format that recognises them; storeDocument asks the formats in the same order and
 * holds the result to the same limit.
 */
#include "engine/core/serialization.h"

#include "engine/core/engine.h"
#include "engine/core/json_survey.h"
#include "engine/core/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace qzengine {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

// Closes the descriptor on every way out, exceptions included. It cannot be copied, since two
// owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads in pieces until read() answers 0; read(buffer, size) answers what it
// put there.
template <class Read>
std::string readAll(Read read)
{
    std::string bytes;
    for (;;) {
        // One byte past the limit tells a source that is too long.
        const size_t want = std::min(kChunkBytes, kMaxReadBytes + 1 - bytes.size());
        require(want > 0, QZ_E_LIMIT_EXCEEDED);
        const size_t before = bytes.size();
        bytes.resize(before + want);
        // The string is grown first and then cut to what arrived. This needs got <= want, which
        // the callers ensure.
        const size_t got = read(bytes.data() + before, want);
        bytes.resize(before + got);
        if (got == 0)
            return bytes;
    }
}

} // namespace

std::string readStream(qzReadCallback read, void* userData)
{
    require(read != nullptr, QZ_E_INVALID_CALLBACK);
    return readAll([&](char* buffer, size_t size) {
        const size_t got = read(buffer, size, userData);
        // A short answer is fine and reading goes on; a claim beyond the buffer would pass bytes
        // off as read that were not delivered.
        require(got <= size, QZ_E_IO_FAILURE);
        return got;
    });
}

void writeStream(qzWriteCallback write, void* userData, std::string_view bytes)
{
    require(write != nullptr, QZ_E_INVALID_CALLBACK);
    // 150000 bytes go out as 65536, 65536 and 18928; empty input makes no call at all. A partly
    // taken piece is not offered again.
    while (!bytes.empty()) {
        const size_t size = std::min(kChunkBytes, bytes.size());
        const size_t taken = write(bytes.data(), size, userData);
        require(taken == size, QZ_E_IO_FAILURE);
        bytes.remove_prefix(size);
    }
}

std::string readRegularFile(const std::string& path)
{
    // Nothing but a regular file is opened (a device may act on an open);
    // non-blocking, so that what turns into a FIFO meanwhile does not wait
    // for a writer.
    struct stat before {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &before) != 0)
        fail(errno == ENOENT || errno == ENOTDIR ? QZ_E_NO_SUCH_FILE : QZ_E_IO_FAILURE);
    require(S_ISREG(before.st_mode), QZ_E_IO_FAILURE);
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        fail(errno == ENOENT || errno == ENOTDIR ? QZ_E_NO_SUCH_FILE : QZ_E_IO_FAILURE);
    struct stat status {};
    // Asked again of the open descriptor, because the path may have come to name something else
    // since the first test.
    require(::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode), QZ_E_IO_FAILURE);
    // Refuses a file that is too long before reading any of it.
    require(static_cast<uint64_t>(status.st_size) <= kMaxReadBytes, QZ_E_LIMIT_EXCEEDED);
    // The file may grow while it is read.
    return readAll([&](char* buffer, size_t size) {
        ssize_t got;
        // A signal may interrupt the read before any data arrives; that is not a failure, so it is
        // repeated.
        do
            got = ::read(file.get(), buffer, size);
        while (got < 0 && errno == EINTR);
        require(got >= 0, QZ_E_IO_FAILURE);
        return static_cast<size_t>(got);
    });
}

std::string pathArgument(const qzText* path)
{
    std::string text = readText(path, Charset::Encoding::Utf8, PATH_MAX);
    // A zero byte would end the path early at c_str(), and a file other than the one named would
    // be opened.
    require(!text.empty() && text.find('\0') == std::string::npos, QZ_E_INVALID_ARGUMENT);
    return text;
}

std::optional<std::string> contentTypeArgument(const qzText* contentType)
{
    if (contentType == nullptr)
        return std::nullopt;
    std::string text = readText(contentType, Charset::Encoding::Utf8, 16);
    // The names must match the contentType of registered formats; a new format can be asked for by
    // name only once it is listed here.
    require(text == "trakson" || text == "qzres", QZ_E_INVALID_ARGUMENT);
    return text;
}

Ref<Object> loadDocument(Engine& engine, std::string_view bytes, const std::optional<std::string>& contentType)
{
    // The members of all formats are gathered, so that one survey serves every recognizes call.
    std::vector<std::string> surveyed;
    for (const FileFormat& format : engine.registry().fileFormats())
        surveyed.insert(surveyed.end(), format.surveyed.begin(), format.surveyed.end());
    const JsonSurvey survey(bytes, surveyed);
    for (const FileFormat& format : engine.registry().fileFormats()) {
        if (contentType && format.contentType != *contentType)
            continue;
        // A requested content type only narrows the choice: the document must still be recognised,
        // or the call ends in UNSUPPORTED_SERIALIZATION.
        if (format.recognizes(survey))
            return format.load(engine, bytes, survey);
    }
    fail(QZ_E_UNSUPPORTED_SERIALIZATION);
}

std::string storeDocument(const Engine& engine, const Object& object, const std::optional<std::string>& contentType)
{
    for (const FileFormat& format : engine.registry().fileFormats()) {
        if (contentType && format.contentType != *contentType)
            continue;
        // stores has to agree first, since a format's store may cast the object without testing
        // it.
        if (format.stores(object)) {
            std::string bytes = format.store(object);
            require(bytes.size() <= kMaxReadBytes, QZ_E_LIMIT_EXCEEDED);
            return bytes;
        }
    }
    fail(QZ_E_UNSUPPORTED_SERIALIZATION);
}

} // namespace qzengine
