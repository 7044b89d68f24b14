// The engine as the application meets it: libDravelinEngine.so of this build,
// loaded once per process with dlopen and never unloaded, its 22 entry points
// looked up by name. EngineTest gives each test a fresh engine and, after the
// test, checks through the debug interface that every object the test made
// was released, then destroys the engine.
//
//   class InkTest : public qztest::EngineTest {};
//   TEST_F(InkTest, Something)
//   {
//       qzObject ink = api.CreateObject(engine, QZ_T_TRAK_INK);
//       const auto& sequence = table<qzTraksonSequenceTable>(QZ_IF_TRAK_SEQUENCE);
//       EXPECT_EQ(sequence.count(engine, ink), 0);
//       release(ink);
//   }
#pragma once

#include "engine/include/qz_engine.h"
#include "fuzz_seeds.h"
#include "scoped_env.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace qztest {

struct EngineApi {
#define QZ_ENGINE_API_MEMBER(name) qzPfn##name name = nullptr;
    QZ_ENGINE_ENTRY_POINTS(QZ_ENGINE_API_MEMBER)
#undef QZ_ENGINE_API_MEMBER
};

// CTest names the build folder; run by hand, a test program finds it from
// its own place, <build>/tests/.
inline std::filesystem::path buildFolder()
{
    const char* build = std::getenv("QZ_TEST_BINARY_DIR");
    std::error_code error;
    return build ? std::filesystem::path(build)
                 : std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

inline std::string engineLibraryPath()
{
    return (buildFolder() / "engine/bin/lin-x64/libDravelinEngine.so").string();
}

// The entry points of the loaded library; a library that cannot be loaded or
// lacks one ends the test program with the reason.
inline const EngineApi& engineApi()
{
    static const EngineApi api = [] {
        const std::string path = engineLibraryPath();
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), ::dlerror());
            std::abort();
        }
        EngineApi loaded;
#define QZ_ENGINE_API_LOOKUP(name)                                                               \
    loaded.name = reinterpret_cast<qzPfn##name>(::dlsym(library, "qz" #name));                  \
    if (loaded.name == nullptr) {                                                                \
        std::fprintf(stderr, "%s lacks qz" #name "\n", path.c_str());                           \
        std::abort();                                                                            \
    }
        QZ_ENGINE_ENTRY_POINTS(QZ_ENGINE_API_LOOKUP)
#undef QZ_ENGINE_API_LOOKUP
        return loaded;
    }();
    return api;
}

// A text record over bytes that outlive it.
inline qzText engineText(std::string_view bytes) { return {bytes.data(), bytes.size()}; }
inline qzText zeroTerminated(const char* bytes) { return {bytes, QZ_TEXT_ZERO_TERMINATED}; }

// Bytes handed out in pieces of at most `piece` bytes, as a file would be.
struct MemoryReader {
    std::string_view bytes;
    size_t piece = 4096;

    static size_t read(void* buffer, size_t size, void* user)
    {
        auto* self = static_cast<MemoryReader*>(user);
        const size_t n = std::min({size, self->piece, self->bytes.size()});
        if (n > 0)
            std::memcpy(buffer, self->bytes.data(), n);
        self->bytes.remove_prefix(n);
        return n;
    }
};

struct MemoryWriter {
    std::string bytes;

    static size_t write(const void* data, size_t size, void* user)
    {
        static_cast<MemoryWriter*>(user)->bytes.append(static_cast<const char*>(data), size);
        return size;
    }
};

// The fuzz target that loads documents into the engine; its seeds are the
// documents the tests load.
constexpr const char* kEngineLoadFuzzTarget = "engine_load";

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = api.CreateEngine(QZ_API_VERSION);
        ASSERT_NE(engine, nullptr) << "engine refused: " << std::hex << api.GetError(nullptr);
        debug = static_cast<const qzDebugTable*>(api.GetInterface(engine, QZ_IF_DEBUG));
        ASSERT_NE(debug, nullptr);
    }
    void TearDown() override
    {
        if (engine == nullptr)
            return;
        EXPECT_EQ(liveObjects(), 0) << "objects the test did not release";
        api.DestroyEngine(engine);
    }

    int32_t liveObjects() const { return debug->liveObjectCount(engine); }
    int32_t liveObjects(qzTypeId type) const { return debug->liveObjectCountOfType(engine, type); }
    qzErrorCode error() const { return api.GetError(engine); }

    // An interface table of the engine; without it the tests cannot go on.
    template <class Table>
    const Table& table(qzInterfaceId id) const
    {
        const void* found = api.GetInterface(engine, id);
        if (found == nullptr) {
            std::fprintf(stderr, "the engine has no interface %u\n", id);
            std::abort();
        }
        return *static_cast<const Table*>(found);
    }

    void release(qzObject object) const
    {
        EXPECT_EQ(api.ReleaseObject(engine, object), 1) << "release failed: " << std::hex << error();
    }

    // Loads a document through qzLoadObject, handing the bytes out in pieces;
    // the bytes also seed the loading fuzz target.
    qzObject load(std::string_view bytes, size_t piece = 4096) const
    {
        fuzzSeed(kEngineLoadFuzzTarget, bytes);
        MemoryReader reader{bytes, piece};
        return api.LoadObject(engine, MemoryReader::read, &reader);
    }
    // The document qzStoreObject writes; fails the test when it fails.
    std::string store(qzObject object) const
    {
        MemoryWriter writer;
        EXPECT_EQ(api.StoreObject(engine, object, MemoryWriter::write, &writer), 1)
            << "store failed: " << std::hex << error();
        return writer.bytes;
    }

    const EngineApi& api = engineApi();
    qzEngine engine = nullptr;
    const qzDebugTable* debug = nullptr;
};

} // namespace qztest
