#include "recognition/engine_object_ref.h"

#include "document/file_streams.h"
#include "document/quillane_exception.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>

namespace quillane {

EngineObjectRef::EngineObjectRef(EngineHandle engine, qzObject object, qzTypeId expected)
    : engine_(std::move(engine)), object_(object)
{
    check(expected);
}

EngineObjectRef::EngineObjectRef(EngineObjectRef&& other) noexcept
    : engine_(std::move(other.engine_)), object_(std::exchange(other.object_, nullptr))
{
}

EngineObjectRef& EngineObjectRef::operator=(EngineObjectRef&& other) noexcept
{
    if (this != &other) {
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
    const qzObject object = std::exchange(object_, nullptr);
    if (const qzPfnReleaseObject releaseObject = engineApi().qzReleaseObject)
        releaseObject(engine_.get(), object);
}

void EngineObjectRef::check(qzTypeId expected)
{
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

} // namespace

EngineObjectRef loadEngineResource(const EngineHandle& engine, const std::vector<std::wstring>& directories,
                                   const std::wstring& fileName)
{
    std::optional<ReadOnlyFile> file;
    file.emplace(fileName);
    for (auto directory = directories.begin(); !file->isOpen() && directory != directories.end(); ++directory)
        file.emplace(inDirectory(*directory, fileName));
    if (!file->isOpen())
        throw QuillaneException(L"Cannot open file " + fileName);
    return EngineObjectRef(engine, engineApi().qzLoadObject(engine.get(), ReadOnlyFile::read, &*file));
}

} // namespace quillane
