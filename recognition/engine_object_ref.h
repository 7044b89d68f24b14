// Holders of engine objects: each releases its one reference exactly once,
// through the engine that made the object, also when an exception passes.
// A holder keeps a share of that engine, so the engine outlives its objects.
#pragma once

#include "recognition/engine_library.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quillane {

class EngineObjectRef {
public:
    EngineObjectRef() = default;
    // Takes over the caller's reference to the object (which may be null).
    EngineObjectRef(EngineHandle engine, qzObject object) : engine_(std::move(engine)), object_(object) {}
    ~EngineObjectRef() { release(); }
    EngineObjectRef(EngineObjectRef&& other) noexcept;
    EngineObjectRef& operator=(EngineObjectRef&& other) noexcept;
    EngineObjectRef(const EngineObjectRef&) = delete;
    EngineObjectRef& operator=(const EngineObjectRef&) = delete;

    // Releases the held object, then holds the given one of the same engine.
    void reset(qzObject object = nullptr) { reset(object, 0, false); }
    // Releases the held object, if any, ignoring the engine's answer.
    void release() noexcept;
    // Hands the reference to the caller, who releases it; the holder is empty.
    qzObject detach() noexcept { return std::exchange(object_, nullptr); }

    qzEngine engine() const { return engine_.get(); }
    const EngineHandle& sharedEngine() const { return engine_; }
    qzObject object() const { return object_; }

protected:
    // A holder of objects of one expected type: an object the engine does
    // not call compatible with it is released and std::logic_error
    // "incompatible reference type" thrown.
    EngineObjectRef(EngineHandle engine, qzObject object, qzTypeId expected);
    void reset(qzObject object, qzTypeId expected, bool checked);

private:
    void check(qzTypeId expected);

    EngineHandle engine_;
    qzObject object_ = nullptr;
};

template <qzTypeId Expected>
class CheckedEngineObjectRef : public EngineObjectRef {
public:
    CheckedEngineObjectRef() = default;
    CheckedEngineObjectRef(EngineHandle engine, qzObject object) : EngineObjectRef(std::move(engine), object, Expected) {}
    void reset(qzObject object = nullptr) { EngineObjectRef::reset(object, Expected, true); }
};

// The resource files read during one recognition run, so that the fields
// that name the same file load it from memory rather than finding, opening
// and reading it again (four or five system calls apiece, a fifth of a page's
// own time with a field a line). Files beyond the budget are read from disk
// each time.
class ResourceFiles {
public:
    explicit ResourceFiles(std::size_t budget = std::size_t{64} << 20) : budget_(budget) {}

    // The bytes kept under the key, or null.
    const std::string* find(const std::wstring& key) const;
    // Keeps bytes of at most room() under a key not kept yet.
    const std::string& keep(const std::wstring& key, std::string bytes);
    std::size_t room() const { return budget_ - used_; }

private:
    std::size_t budget_;
    std::size_t used_ = 0;
    std::map<std::wstring, std::string> files_;
};

// The engine object read from a resource file: the name as given (relative
// to the current directory), else the name in each directory in order; only
// regular files are opened. Throws QuillaneException "Cannot open file " and
// the name when none opens. The holder is empty when the engine refused the
// file: the caller checks it. With kept, a file found and read once is not
// looked for again.
EngineObjectRef loadEngineResource(const EngineHandle& engine, const std::vector<std::wstring>& directories,
                                   const std::wstring& fileName, ResourceFiles* kept = nullptr);

} // namespace quillane
