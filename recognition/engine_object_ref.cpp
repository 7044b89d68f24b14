/*
 * Each holder takes over one engine reference and gives it back through the engine's release entry
 * point; a typed holder also asks the engine whether the object fits before keeping it. Resources
 * reach the engine through a read callback, fed either from an open descriptor or from bytes in
 * memory. A load tries the kept bytes first, then the name as given, then the directories in
 * order. A file that fits in the remaining budget is kept and loaded from memory; a larger one
 * streams from its descriptor.
 */
#include "recognition/engine_object_ref.h"

#include "document/file_streams.h"
#include "document/quillane_exception.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace quillane {

EngineObjectRef::EngineObjectRef(EngineHandle engine, qzObject object, qzTypeId expected)
    : engine_(std::move(engine)), object_(object)
{
    // The members already own the object here, so check can release it through engine_ before it
    // throws.
    check(expected);
}

EngineObjectRef::EngineObjectRef(EngineObjectRef&& other) noexcept
    : engine_(std::move(other.engine_)), object_(std::exchange(other.object_, nullptr))
{
}

EngineObjectRef& EngineObjectRef::operator=(EngineObjectRef&& other) noexcept
{
    // Without this test a self-move would release the object and leave the holder empty.
    if (this != &other) {
        // The old object goes first, while engine_ still names the engine that made it: the next
        // assignment may drop that engine's last share.
        release();
        engine_ = std::move(other.engine_);
        object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
}

void EngineObjectRef::reset(qzObject object, qzTypeId expected, bool checked)
{
    release();
    object_ = object;
    if (checked)
        check(expected);
}

void EngineObjectRef::release() noexcept
{
    if (object_ == nullptr)
        return;
    // Cleared before the call, so that a second release, such as the destructor's, finds null and
    // does nothing.
    const qzObject object = std::exchange(object_, nullptr);
    if (const qzPfnReleaseObject releaseObject = engineApi().qzReleaseObject)
        releaseObject(engine_.get(), object);
}

void EngineObjectRef::check(qzTypeId expected)
{
    // Null passes unchecked, so a refused load gives an empty holder rather than a type error.
    if (object_ == nullptr)
        return;
    const EngineApi& api = engineApi();
    const qzTypeId type = api.qzGetType(engine_.get(), object_);
    if (api.qzIsCompatible(engine_.get(), type, expected))
        return;
    // Thrown from a constructor, the holder's destructor would not run.
    release();
    throw std::logic_error("incompatible reference type");
}

namespace {

class ReadOnlyFile {
public:
    // Devices and FIFOs are never opened: reading them could block the
    // program or have effects of their own.
    explicit ReadOnlyFile(const std::wstring& path)
    {
        const std::optional<std::string> name = systemPath(path);
        struct stat info;
        if (!name || name->empty() || ::stat(name->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return;
        // The name may have come to stand for a FIFO since stat: O_NONBLOCK keeps open from
        // waiting for a writer, and fstat then judges what was really opened.
        fd_ = ::open(name->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ReadOnlyFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // The whole file when it holds at most limit bytes; none otherwise, or
    // when it grew since its size was read (it is then read from its start
    // again).
    std::optional<std::string> readAll(std::size_t limit)
    {
        struct stat info;
        // A negative size is refused before the cast, which would turn it into a huge one.
        if (::fstat(fd_, &info) != 0 || info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit)
            return std::nullopt;
        const auto size = static_cast<std::size_t>(info.st_size);
        // A byte more than its size, to see it end there.
        std::string bytes(size + 1, '\0');
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const std::size_t count = read(bytes.data() + filled, bytes.size() - filled, this);
            if (count == 0)
                break;
            filled += count;
        }
        // For a size of 10 the buffer has 11 bytes: 11 filled means that the file grew, 10 or
        // fewer that its end was met.
        if (filled > size) {
            ::lseek(fd_, 0, SEEK_SET);
            return std::nullopt;
        }
        bytes.resize(filled);
        return bytes;
    }

    // Serves readAll and, as a callback, the engine; user is the ReadOnlyFile. Zero stands for the
    // end and for a failed read alike, while a read interrupted by a signal is repeated.
    static size_t read(void* buffer, size_t size, void* user)
    {
        const int fd = static_cast<ReadOnlyFile*>(user)->fd_;
        for (;;) {
            const ssize_t count = ::read(fd, buffer, size);
            if (count >= 0)
                return static_cast<size_t>(count);
            if (errno != EINTR)
                return 0;
        }
    }

private:
    int fd_ = -1;
};

std::wstring inDirectory(const std::wstring& directory, const std::wstring& name)
{
    if (!directory.empty() && directory.back() == L'/')
        return directory + name;
    return directory + L'/' + name;
}

// Bytes in memory, read as the engine reads a file.
class BytesReader {
public:
    explicit BytesReader(const std::string& bytes) : rest_(bytes) {}

    // Ten bytes asked for in fours come as 4, 4, 2 and then 0, the end.
    static size_t read(void* buffer, size_t size, void* user)
    {
        std::string_view& rest = static_cast<BytesReader*>(user)->rest_;
        const std::size_t count = std::min(size, rest.size());
        std::memcpy(buffer, rest.data(), count);
        rest.remove_prefix(count);
        return count;
    }

private:
    // A view of the caller's string, which must outlive the reader; it shrinks from the front as
    // bytes are handed out.
    std::string_view rest_;
};

// The name and the directories it is looked for in: the same key finds the
// same file.
std::wstring resourceKey(const std::vector<std::wstring>& directories, const std::wstring& fileName)
{
    std::wstring key = fileName;
    for (const std::wstring& directory : directories) {
        // No path can hold a null character, so name "a" with directory "bc" and name "ab" with
        // directory "c" get different keys.
        key += L'\0';
        key += directory;
    }
    return key;
}

} // namespace

const std::string* ResourceFiles::find(const std::wstring& key) const
{
    const auto found = files_.find(key);
    return found == files_.end() ? nullptr : &found->second;
}

const std::string& ResourceFiles::keep(const std::wstring& key, std::string bytes)
{
    // used_ must not pass budget_: room() subtracts unsigned values and would wrap to a huge
    // number.
    used_ += bytes.size();
    // Map nodes do not move, so the reference stays valid while files are added under other keys.
    return files_.insert_or_assign(key, std::move(bytes)).first->second;
}

EngineObjectRef loadEngineResource(const EngineHandle& engine, const std::vector<std::wstring>& directories,
                                   const std::wstring& fileName, ResourceFiles* kept)
{
    const auto fromBytes = [&engine](const std::string& bytes) {
        // The reader ends with this lambda, so the engine has to do its reading inside
        // qzLoadObject.
        BytesReader reader(bytes);
        return EngineObjectRef(engine, engineApi().qzLoadObject(engine.get(), BytesReader::read, &reader));
    };
    const std::wstring key = kept ? resourceKey(directories, fileName) : std::wstring();
    if (kept)
        if (const std::string* bytes = kept->find(key))
            return fromBytes(*bytes);
    // ReadOnlyFile can be neither copied nor assigned; emplace destroys the last attempt and opens
    // the next in its place.
    std::optional<ReadOnlyFile> file;
    file.emplace(fileName);
    for (auto directory = directories.begin(); !file->isOpen() && directory != directories.end(); ++directory)
        file.emplace(inDirectory(*directory, fileName));
    if (!file->isOpen())
        throw QuillaneException(L"Cannot open file " + fileName);
    // When readAll gives nothing, the descriptor stands at the file's start, so the load below can
    // stream the same file.
    if (kept)
        if (std::optional<std::string> bytes = file->readAll(kept->room()))
            return fromBytes(kept->keep(key, std::move(*bytes)));
    return EngineObjectRef(engine, engineApi().qzLoadObject(engine.get(), ReadOnlyFile::read, &*file));
}

} // namespace quillane
