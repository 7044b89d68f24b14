// Loading the engine library. Each scenario runs in a process of its own:
// the entry-point table is process-wide and a loaded library stays loaded.
#include "engine_support.h"
#include "recognition/engine_object_ref.h"
#include "document/quillane_exception.h"
#include "temp_folder.h"

#include "document/utf8_text.h"

#include <unistd.h>

#include <fstream>
#include <optional>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::ConfiguredEngine;
using qztest::Failures;
using qztest::runInFreshProcess;
using qztest::widePath;

namespace {

namespace fs = std::filesystem;

// Gives a test a library at a path of its own, making the folders as needed and replacing a file
// already there. The target is returned so that it can serve as the expected path.
fs::path copySubstitute(const fs::path& target)
{
    fs::create_directories(target.parent_path());
    fs::copy_file(qztest::engineLibraryPath(), target, fs::copy_options::overwrite_existing);
    return target;
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement and
// complete before anything tries to load it.
void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The message of the QuillaneException the call throws; none when it throws
// nothing.
template <class Call>
std::optional<std::string> refusal(Call call)
{
    // Only the program's own exception counts as a refusal. Any other type passes through and is
    // reported by scenario as unexpected.
    try {
        call();
    } catch (const QuillaneException& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// Runs a scenario body, turning an exception it lets through into a failure.
template <class Body>
std::string scenario(Body body)
{
    // A body reports through this collector instead of the gtest macros, and what it gathers is
    // returned as text. A failed expectation does not end the body, so later ones still run.
    Failures failures;
    try {
        body(failures);
    } catch (const std::exception& e) {
        failures.expect(false, std::string("unexpected exception: ") + e.what());
    }
    return failures.text();
}

} // namespace

TEST(EngineLibrary, EachPathLoadsOnceAndEachRequestMakesAnotherEngine)
{
    runInFreshProcess([] {
        return scenario([](Failures& f) {
            const qztest::TempFolder temp;
            const fs::path library = copySubstitute(temp.path() / "a/libDravelinEngine.so");
            EngineLibraryRegistry& registry = EngineLibraryRegistry::instance();
            registry.loadLibrary(widePath(library));
            // Loaded once: the same path through "." and ".." needs the file no more.
            fs::remove(library);
            // Both spellings come down to the path already loaded. With the file gone a second
            // load could not succeed, so the absence of a refusal shows that the registry compares
            // normalized paths.
            for (const char* same : {"a/../a/libDravelinEngine.so", "./a/libDravelinEngine.so"})
                f.expect(!refusal([&] { registry.loadLibrary(widePath(temp.path() / same)); }),
                         std::string("loaded again through ") + same);

            // Also made after the file was removed: creating an engine relies on the loaded
            // library, not on the file.
            EngineHandle first = registry.createEngine(widePath(library));
            EngineHandle second = registry.createEngine(widePath(library));
            f.expect(first && second && first != second, "two requests, two engines");
            f.expect(liveEngineCount() == 2, "two live engines");
            // The raw pointer is kept only as a token to ask the substitute about; after the reset
            // it must not be used as an engine. first was the sole share, so the live count falls
            // from 2 to 1.
            const qzEngine token = first.get();
            first.reset();
            f.expect(qztest::destroyed(token) && liveEngineCount() == 1, "the last share destroys its engine");
        });
    });
}

TEST(EngineLibrary, ARelativeSettingIsTakenAgainstTheApplicationDirectory)
{
    runInFreshProcess([] {
        return scenario([](Failures& f) {
            const qztest::TempFolder temp;
            // From temp/app the setting ../lib leads to this copy in temp/lib. From the current
            // directory temp/deep/cwd it would lead to temp/deep/lib, where the planted file would
            // make the load fail.
            const fs::path library = copySubstitute(temp.path() / "lib/libDravelinEngine.so");
            fs::create_directories(temp.path() / "app");
            // Against the current directory the setting names a file that is no library.
            writeText(temp.path() / "deep/lib/libDravelinEngine.so", "planted");
            fs::create_directories(temp.path() / "deep/cwd");
            fs::current_path(temp.path() / "deep/cwd");
            const qztest::ScopedEnv appdir("APPDIR", (temp.path() / "app").string());
            const ConfiguredEngine configured(L"../lib/libDravelinEngine.so");

            const EngineHandle engine = EngineLibraryRegistry::instance().createDefaultEngine();
            f.expect(engine != nullptr, "an engine of the configured library");
            // The path in the table is compared with the direct one, so the ".." of the setting
            // must have been resolved by then.
            f.expect(engineApi().path == library.string(), "loaded " + engineApi().path);
            fs::current_path(temp.path());
        });
    });
}

TEST(EngineLibrary, TheDefaultFileIsLoadedFromTheApplicationDirectoryNeverTheCurrentOne)
{
    runInFreshProcess([] {
        return scenario([](Failures& f) {
            const qztest::TempFolder temp;
            const fs::path library = copySubstitute(temp.path() / "app/libDravelinEngine.so");
            // Carries the default file's name but is no library. A search that tried the current
            // directory first would pick it up and fail to load.
            writeText(temp.path() / "cwd/libDravelinEngine.so", "planted");
            fs::current_path(temp.path() / "cwd");
            const qztest::ScopedEnv appdir("APPDIR", (temp.path() / "app").string());

            // Null asks for the default file; no library is configured in this scenario, so only
            // APPDIR leads to the copy.
            f.expect(loadEngineLibrary(nullptr), "the default library loads");
            f.expect(engineApi().path == library.string(), "loaded " + engineApi().path);
            fs::current_path(temp.path());
        });
    });
}

TEST(EngineLibrary, ARefusedLibraryLeavesTheProgramAbleToLoadTheRightOne)
{
    // make prepares the bad path inside the scenario's own folder and returns it. logged is a
    // fragment that the log must contain, since the reason for a refusal goes there and not into
    // the exception.
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& temp)> make;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"lacks an entry point it calls", [](const fs::path&) { return qztest::libraryWithoutRelease(); },
         "qzReleaseObject"},
        {"not a library",
         [](const fs::path& temp) {
             writeText(temp / "libDravelinEngine.so", "not a library");
             return temp / "libDravelinEngine.so";
         },
         "libDravelinEngine.so"},
        {"missing", [](const fs::path& temp) { return temp / "missing \xC3\xA9/libDravelinEngine.so"; }, "no such file"},
        {"a folder", [](const fs::path& temp) { return temp; }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One process for each case, so a library that one case loads cannot hide a refusal in the
        // next.
        runInFreshProcess([&c] {
            return scenario([&c](Failures& f) {
                const qztest::TempFolder temp;
                const fs::path bad = c.make(temp.path());
                const std::wstring key = widenUtf8(bad.string());
                // Has to exist before the load, or the line that gives the reason would be missed.
                qztest::CapturedLog log;
                const std::optional<std::string> message =
                    refusal([&] { EngineLibraryRegistry::instance().loadLibrary(key); });
                // The message names the path alone and is the same for the four kinds of refusal;
                // value_or shows "nothing" when no exception came.
                f.expect(message == "Cannot load " + bad.string(), "refused as " + message.value_or("nothing"));
                f.expect(log.text.find(c.logged) != std::string::npos, "logged " + log.text);
                // A refused library must not leave part of its entry points behind. This matters
                // most for the one that opens but lacks qzReleaseObject, because other functions
                // could already have been looked up.
                f.expect(engineApi().module == nullptr && engineApi().qzCreateEngine == nullptr,
                         "nothing of it in the table");

                // The next request for the path tries again.
                if (!fs::exists(bad)) {
                    // Reached in the "missing" case alone; in the others something already stands
                    // at the path. The copy also makes the folder with the accented name, so a
                    // path outside ASCII is loaded too.
                    copySubstitute(bad);
                    f.expect(!refusal([&] { EngineLibraryRegistry::instance().loadLibrary(key); }),
                             "loaded once the library is there");
                }
                // In the "missing" case a library was loaded just above, but no engine was made
                // from it, so changing to this path is allowed.
                const EngineHandle engine =
                    EngineLibraryRegistry::instance().createEngine(widePath(qztest::engineLibraryPath()));
                f.expect(engine != nullptr, "the substitute loads afterwards");
            });
        });
    }
}

TEST(EngineLibrary, AnotherLibraryIsRefusedWhileEnginesOfTheFirstLive)
{
    runInFreshProcess([] {
        return scenario([](Failures& f) {
            const qztest::TempFolder temp;
            const fs::path other = copySubstitute(temp.path() / "other/libDravelinEngine.so");
            EngineLibraryRegistry& registry = EngineLibraryRegistry::instance();
            // This engine is what blocks the switch. Its entry points are those in the
            // process-wide table, so replacing them now would send its later calls into the other
            // library.
            EngineHandle engine = registry.createEngine(widePath(qztest::engineLibraryPath()));

            qztest::CapturedLog log;
            const std::optional<std::string> message = refusal([&] { registry.createEngine(widePath(other)); });
            f.expect(message == "Cannot load " + other.string(), "refused as " + message.value_or("nothing"));
            // The exception reads the same as for a bad file, so the log is the place where a
            // library in use can be told from one that cannot be loaded.
            f.expect(log.text.find("still in use") != std::string::npos, "logged " + log.text);
            f.expect(engineApi().path == qztest::engineLibraryPath(), "the table stays with the first library");
            // Making and releasing an object shows that the refused request left the table usable,
            // not just its path unchanged.
            const qzObject ink = engineApi().qzCreateObject(engine.get(), QZ_T_TRAK_INK);
            f.expect(ink != nullptr && engineApi().qzReleaseObject(engine.get(), ink) == 1,
                     "the first library's engine still works");

            engine.reset();
            f.expect(registry.createEngine(widePath(other)) != nullptr, "switching once no engine lives");
            // The engine made in the line before was a temporary and is already destroyed. The
            // library stays loaded without it, so the table still names the other path.
            f.expect(engineApi().path == other.string(), "the table holds the other library");
        });
    });
}

TEST(EngineLibrary, UnloadingWaitsForTheLastEngine)
{
    runInFreshProcess([] {
        return scenario([](Failures& f) {
            EngineLibraryRegistry& registry = EngineLibraryRegistry::instance();
            const std::wstring path = widePath(qztest::engineLibraryPath());
            EngineHandle engine = registry.createEngine(path);
            // With an engine alive the call changes nothing and throws nothing. The test asks
            // again after the reset, when the same call does unload.
            unloadEngineLibrary();
            f.expect(engineApi().module != nullptr, "kept while an engine lives");
            engine.reset();
            unloadEngineLibrary();
            f.expect(engineApi().module == nullptr && engineApi().qzReleaseObject == nullptr, "unloaded");
            // The registry must not take the path for loaded because it once was; it has to fill
            // the emptied table again before it can create the engine.
            f.expect(registry.createEngine(path) != nullptr, "loaded again on the next need");
        });
    });
}

TEST(EngineLibrary, HoldersReleasedByLateDestructorsAtExitFindTheLibraryLoaded)
{
    runInFreshProcess([] {
        // Made before the registry, so destroyed after it at exit.
        static std::optional<EngineObjectRef> late;
        return scenario([](Failures& f) {
            const EngineHandle engine =
                EngineLibraryRegistry::instance().createEngine(widePath(qztest::engineLibraryPath()));
            // late keeps its own share of the engine, so the engine outlives the local handle and
            // the end of this body. The object is released only when the process destroys its
            // static objects, and that release still calls through the entry-point table.
            late.emplace(engine, engineApi().qzCreateObject(engine.get(), QZ_T_TRAK_INK));
            f.expect(late->object() != nullptr, "an object to release at exit");
        });
    });
}
