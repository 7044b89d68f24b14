// Helpers of the tests of the application's engine side: the substitute
// configured as the engine library, the program's log captured, and
// scenarios that need a process of their own (the engine table is
// process-wide and a loaded library stays loaded).
#pragma once

#include "settings/config_store.h"
#include "engine/engine_fixture.h"
#include "recognition/engine_library.h"
#include "recognition/engine_object_ref.h"
#include "document/quillane_exception.h"

#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qztest {

inline std::wstring widePath(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::wstring(text.begin(), text.end());
}

inline std::filesystem::path libraryWithoutRelease()
{
    return buildFolder() / "tests/fixtures/libqztest_engine_without_release.so";
}

// The setting "DravelinEngine" names the substitute of this build while the
// object lives (an in-memory store that is never written).
class ConfiguredEngine {
public:
    explicit ConfiguredEngine(const std::wstring& library = widePath(engineLibraryPath()))
        : store_(std::make_unique<quillane::ConfigStore>(wxString()))
    {
        store_->Write("DravelinEngine", wxString(library));
        quillane::setSettingsStore(store_.get());
    }
    ~ConfiguredEngine() { quillane::setSettingsStore(nullptr); }
    ConfiguredEngine(const ConfiguredEngine&) = delete;
    ConfiguredEngine& operator=(const ConfiguredEngine&) = delete;

private:
    std::unique_ptr<quillane::ConfigStore> store_;
};

// The debug interface of the substitute, for its live-object counts.
inline const qzDebugTable& debugTable(qzEngine engine)
{
    const void* table = quillane::engineApi().qzGetInterface(engine, QZ_IF_DEBUG);
    if (table == nullptr) {
        std::fprintf(stderr, "the engine has no debug interface\n");
        std::abort();
    }
    return *static_cast<const qzDebugTable*>(table);
}

inline int32_t liveObjects(qzEngine engine)
{
    return debugTable(engine).liveObjectCount(engine);
}

// The text of the QuillaneException the call throws, or "nothing thrown".
inline std::string thrownBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const quillane::QuillaneException& e) {
        return e.what();
    }
    return "nothing thrown";
}

// The object qzLoadObject reads from bytes in memory, held (empty when the
// engine refused them).
inline quillane::EngineObjectRef loadFromMemory(const quillane::EngineHandle& engine, std::string_view bytes)
{
    MemoryReader reader{bytes};
    return quillane::EngineObjectRef(engine,
                                     quillane::engineApi().qzLoadObject(engine.get(), MemoryReader::read, &reader));
}

// Whether the engine was destroyed: tokens are never reused.
inline bool destroyed(qzEngine engine)
{
    return quillane::engineApi().qzGetError(engine) == QZ_E_NO_SUCH_ENGINE;
}

// The text of every log message while the object lives.
class CapturedLog : public wxLog {
public:
    CapturedLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~CapturedLog() override { wxLog::SetActiveTarget(previous_); }

    std::string text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message.utf8_string() + "\n"; }

private:
    wxLog* previous_;
};

// What a scenario found wrong, one line per failed expectation.
class Failures {
public:
    void expect(bool condition, const std::string& what)
    {
        if (!condition)
            text_ += what + "\n";
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Runs the scenario in a new process started afresh from this test program,
// so that nothing loaded before (or by another test) is in it; what it found
// wrong comes back as the child's error output.
inline void runInFreshProcess(const std::function<std::string()>& scenario)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failures = scenario();
            std::fputs(failures.c_str(), stderr);
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace qztest
