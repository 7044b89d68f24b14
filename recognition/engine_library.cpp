#include "recognition/engine_library.h"

#include "settings/application_directory.h"
#include "settings/platform_names.h"
#include "settings/settings.h"
#include "document/file_streams.h"
#include "document/utf8_text.h"
#include "document/quillane_exception.h"

#include <dlfcn.h>

#include <wx/filename.h>
#include <wx/log.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quillane {

namespace {

// Never destroyed: holders released by late destructors at exit still
// read it.
EngineApi& table()
{
    static EngineApi* const api = new EngineApi;
    return *api;
}

std::atomic<int> liveEngines{0};

// Looked up but never called, so a library may lack them.
bool neverCalled(std::string_view name)
{
    return name == "qzImplements" || name == "qzGetTypeProperty" || name == "qzCloneObject";
}

void logRefusal(const std::string& path, const std::string& reason)
{
    wxLogWarning("%s", wxString::FromUTF8("Cannot load the engine library " + path + ": " + reason));
}

// The default file, from the application directory, never from the current
// one: a library planted there must not be loaded.
std::string defaultLibraryPath()
{
    const std::filesystem::path folder(narrowToUtf8(getApplicationDirectory()));
    return (folder / sharedLibraryFileName("DravelinEngine")).string();
}

// dlopen searches the library path for a bare name; an absolute path is
// taken as it is.
std::optional<std::string> absolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return std::nullopt;
    return absolute.string();
}

// Opens the file and looks its entry points up into api; the reason when
// it is refused, the library then closed again.
std::optional<std::string> openLibrary(const std::string& file, EngineApi& loaded)
{
    // Opening a FIFO or a device would block the program.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::is_regular_file(status))
        return std::filesystem::exists(status) ? "not a regular file" : "no such file";
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        return reason ? reason : "not a library";
    }
    loaded.module = module;
    loaded.path = file;
    std::string missing;
#define QZ_ENGINE_API_LOOKUP(name)                                                              \
    loaded.qz##name = reinterpret_cast<qzPfn##name>(::dlsym(module, "qz" #name));               \
    if (loaded.qz##name == nullptr && !neverCalled("qz" #name))                                 \
        missing += (missing.empty() ? "" : ", ") + std::string("qz" #name);
    QZ_ENGINE_ENTRY_POINTS(QZ_ENGINE_API_LOOKUP)
#undef QZ_ENGINE_API_LOOKUP
    if (!missing.empty()) {
        ::dlclose(module);
        loaded = EngineApi();
        return "it lacks the entry points " + missing;
    }
    return std::nullopt;
}

EngineHandle adoptEngine(qzEngine engine, qzPfnDestroyEngine destroy)
{
    if (engine == nullptr)
        return {};
    ++liveEngines;
    return EngineHandle(engine, [destroy](qzEngine e) {
        destroy(e);
        --liveEngines;
    });
}

} // namespace

const EngineApi& engineApi()
{
    return table();
}

int liveEngineCount()
{
    return liveEngines;
}

bool loadEngineLibrary(const char* path)
{
    const std::optional<std::string> file = absolutePath(path ? std::string(path) : defaultLibraryPath());
    if (!file) {
        logRefusal(path ? path : "", "no absolute path");
        return false;
    }
    EngineApi& current = table();
    if (current.module != nullptr && current.path == *file)
        return true;
    if (current.module != nullptr && liveEngines > 0) {
        logRefusal(*file, "engines of " + current.path
                              + " are still in use and must keep calling it; restart the program to switch libraries");
        return false;
    }
    EngineApi loaded;
    if (std::optional<std::string> reason = openLibrary(*file, loaded)) {
        logRefusal(*file, *reason);
        return false;
    }
    // A library loaded before is not freed: nothing may call into it, but
    // nothing is gained by unmapping it either.
    current = std::move(loaded);
    return true;
}

std::optional<std::string> engineLibraryRefusal(const std::wstring& path)
{
    const std::optional<std::string> file = systemPath(EngineLibraryRegistry::libraryKey(path));
    if (!file)
        return "no file name";
    if (engineApi().module != nullptr && engineApi().path == *file)
        return std::nullopt;
    EngineApi probe;
    std::optional<std::string> reason = openLibrary(*file, probe);
    if (!reason)
        ::dlclose(probe.module);
    return reason;
}

void unloadEngineLibrary()
{
    EngineApi& current = table();
    if (current.module == nullptr)
        return;
    if (liveEngines > 0) {
        wxLogWarning("%s", wxString::FromUTF8("The engine library " + current.path
                                              + " stays loaded: engines made through it are still in use."));
        return;
    }
    ::dlclose(current.module);
    current = EngineApi();
}

EngineLibraryRegistry& EngineLibraryRegistry::instance()
{
    static EngineLibraryRegistry registry;
    return registry;
}

std::wstring EngineLibraryRegistry::libraryKey(const std::wstring& path)
{
    wxFileName name(wxString(path.empty() ? getEngineLibraryPath() : path));
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, wxString(getApplicationDirectory()));
    return name.GetFullPath().ToStdWstring();
}

void EngineLibraryRegistry::loadLibrary(const std::wstring& path)
{
    const std::wstring key = libraryKey(path);
    const std::optional<std::string> file = systemPath(key);
    const EngineApi& current = engineApi();
    if (file && libraries_.contains(key) && current.module != nullptr && current.path == *file)
        return;
    if (!file || !loadEngineLibrary(file->c_str()))
        throw QuillaneException("Cannot load " + narrowToUtf8(key));
    libraries_[key] = true;
}

EngineHandle EngineLibraryRegistry::createEngine(const std::wstring& path)
{
    loadLibrary(path);
    const EngineApi& api = engineApi();
    return adoptEngine(api.qzCreateEngine(QZ_API_VERSION), api.qzDestroyEngine);
}

} // namespace quillane
