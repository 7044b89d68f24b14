// The recognition engine library: loaded with dlopen on the first need of an
// engine, its entry points looked up by name into the one process-wide table
// through which the application makes every engine call, and kept loaded until
// the process ends.
#pragma once

#include "engine/include/qz_engine.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace quillane {

// The loaded library and its 22 entry points, all null while nothing is
// loaded. Only the three the application never calls (qzImplements,
// qzGetTypeProperty, qzCloneObject) may be null once a library is loaded.
struct EngineApi {
    void* module = nullptr;
    std::string path;  // the absolute path the module was loaded from
#define QZ_ENGINE_API_MEMBER(name) qzPfn##name qz##name = nullptr;
    QZ_ENGINE_ENTRY_POINTS(QZ_ENGINE_API_MEMBER)
#undef QZ_ENGINE_API_MEMBER
};

const EngineApi& engineApi();

// The engine's function table of an interface, typed as the header's struct
// of that interface; null when the engine has none.
template <class Table>
const Table* engineInterface(qzEngine engine, qzInterfaceId id)
{
    return static_cast<const Table*>(engineApi().qzGetInterface(engine, id));
}

// Loads the library at a UTF-8 path (relative paths are taken against the
// current directory; null names the default library file in the application
// directory) and fills the table. False, with the reason in the log, when the
// library cannot be loaded, when it lacks an entry point the application
// calls, or when engines of another library still live: their calls must keep
// going to the library that made them. The table then stays as it was.
bool loadEngineLibrary(const char* path);

// Frees the loaded library and clears the table; does nothing while engines
// live.
void unloadEngineLibrary();

// A share of one engine. The engine is destroyed when its last share goes:
// the contexts, object holders and results that use it each keep one, so no
// object is ever released into a destroyed engine. Empty when the engine
// refused to be created.
using EngineHandle = std::shared_ptr<std::remove_pointer_t<qzEngine>>;

// Engines made by the registry that are not destroyed yet.
int liveEngineCount();

class EngineLibraryRegistry {
public:
    static EngineLibraryRegistry& instance();

    // Loads the library at the path (empty: the setting "DravelinEngine")
    // once; throws QuillaneException "Cannot load " and the normalised path
    // when that fails, and the next request tries again.
    void loadLibrary(const std::wstring& path);

    // A new engine of the library at the path (loaded as loadLibrary does),
    // or an empty handle when the engine refused to be created: the caller
    // checks it.
    EngineHandle createEngine(const std::wstring& path);
    EngineHandle createDefaultEngine() { return createEngine(std::wstring()); }

    // The path normalised as the key of a library: empty stands for the
    // setting; ".", ".." and a leading "~" are resolved and a relative path
    // is taken against the application directory.
    static std::wstring libraryKey(const std::wstring& path);

private:
    EngineLibraryRegistry() = default;

    // Never unloads at exit: objects held by late destructors may still be
    // released through the library.
    std::map<std::wstring, bool> libraries_;
};

} // namespace quillane
