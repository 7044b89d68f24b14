// Engine object holders and resource files, run through the substitute.
#include "engine_support.h"
#include "recognition/engine_object_ref.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "temp_folder.h"

#include "document/utf8_text.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

namespace fs = std::filesystem;

// Members are built in the order they are declared, and that order matters: configured names the
// substitute library before context.engine() asks for an engine, and e and api serve every test
// body. Destruction runs backwards, so the setting outlives the context and the engine handle.
class EngineObjects : public ::testing::Test {
protected:
    // Runs after the locals of the test body are gone, so holders declared there have already
    // released. What is still counted is a leaked reference, or one the test took itself and did
    // not give back.
    void TearDown() override { EXPECT_EQ(qztest::liveObjects(e), 0) << "objects left unreleased"; }

    // The returned object carries a reference that the caller must hand to a holder or release
    // through the engine, or TearDown reports it.
    qzObject create(qzTypeId type) const { return api.qzCreateObject(e, type); }

    const qztest::ConfiguredEngine configured;
    RecognitionContext context;
    const EngineHandle engine = context.engine();
    const qzEngine e = engine.get();
    const EngineApi& api = engineApi();
};

// The current directory for the life of the object.
class WorkingDirectory {
public:
    // The initializer reads the old directory before the body changes it.
    explicit WorkingDirectory(const fs::path& path) : previous_(fs::current_path()) { fs::current_path(path); }
    // Declare this after the TempFolder it points into: locals are destroyed in reverse, so the
    // process leaves the folder before the folder's own destructor runs.
    ~WorkingDirectory() { fs::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path previous_;
};

} // namespace

TEST_F(EngineObjects, AHolderReleasesItsReferenceExactlyOnce)
{
    const qzObject ink = create(QZ_T_TRAK_INK);
    // Creation gave one reference and this adds a second. The holder may give back one of them; if
    // its second release(), or its destructor after that, reached the engine again, the live count
    // would fall from 1 to 0 in the checks below.
    ASSERT_EQ(api.qzAcquireObject(e, ink), ink);  // the test's own reference
    {
        EngineObjectRef ref(engine, ink);
        ref.release();
        ref.release();
        EXPECT_EQ(ref.object(), nullptr);
        EXPECT_EQ(qztest::liveObjects(e), 1);
    }
    EXPECT_EQ(qztest::liveObjects(e), 1);
    EXPECT_EQ(api.qzReleaseObject(e, ink), 1);

    // Moves hand the reference on; reset and assignment release what was held.
    EngineObjectRef a(engine, create(QZ_T_TRAK_INK));
    // The moved-from holder must end up null, otherwise both destructors would release the same
    // object.
    EngineObjectRef b(std::move(a));
    EXPECT_EQ(a.object(), nullptr);
    // The argument is created first, so two objects live for a moment; a count of 1 afterwards
    // shows that the old one was released.
    b.reset(create(QZ_T_TRAK_INK));
    EXPECT_EQ(qztest::liveObjects(e), 1);
    b = EngineObjectRef(engine, create(QZ_T_CHARACTER_CANDIDATES));
    EXPECT_EQ(qztest::liveObjects(e), 1);
    EXPECT_EQ(api.qzGetType(b.engine(), b.object()), QZ_T_CHARACTER_CANDIDATES);
    // detach() gives the object up without releasing it. The reset() that follows therefore finds
    // nothing to release, the count stays at 1, and the test has to release the object itself.
    const qzObject detached = b.detach();
    b.reset();
    EXPECT_EQ(qztest::liveObjects(e), 1);
    EXPECT_EQ(api.qzReleaseObject(e, detached), 1);
}

TEST_F(EngineObjects, ACheckingHolderReleasesAnObjectOfAnotherTypeBeforeItThrows)
{
    CheckedEngineObjectRef<QZ_T_TRAK_INK> ink(engine, create(QZ_T_TRAK_INK));
    EXPECT_NE(ink.object(), nullptr);
    try {
        // The constructor owns the object from the moment it is called, even when it throws. The
        // destructor of a holder whose constructor threw does not run, so the release has to come
        // before the exception; the 1 counted below is ink alone.
        CheckedEngineObjectRef<QZ_T_TRAK_INK> wrong(engine, create(QZ_T_CHARACTER_CANDIDATES));
        ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "incompatible reference type");
    }
    EXPECT_EQ(qztest::liveObjects(e), 1);

    // A refused reset() costs both objects: the one held before and the one of the wrong type. The
    // holder is left null, hence 0 live objects, and can be filled again.
    EXPECT_THROW(ink.reset(create(QZ_T_CHARACTER_CANDIDATES)), std::logic_error);
    EXPECT_EQ(ink.object(), nullptr);
    EXPECT_EQ(qztest::liveObjects(e), 0);
    ink.reset(create(QZ_T_TRAK_INK));
    ink.reset();  // null needs no check
    CheckedEngineObjectRef<QZ_T_TRAK_INK> empty(engine, nullptr);
    EXPECT_EQ(empty.object(), nullptr);
}

TEST_F(EngineObjects, ResourcesAreFoundAsGivenThenInTheDirectoriesInOrder)
{
    const qztest::TempFolder temp;
    const std::string resource = R"({"qzres": 1, "type": "text"})";
    const std::string unreadable = "not a resource";
    for (const char* folder : {"cwd", "one", "two"})
        fs::create_directories(temp.path() / folder);
    // One directory is given without a trailing slash and the other with one, so both spellings
    // have to lead to the file.
    const std::wstring one = qztest::widePath(temp.path() / "one");
    const std::wstring two = qztest::widePath(temp.path() / "two") + L"/";
    // The bare name r.res is resolved against the current directory, which makes cwd the place of
    // the "as given" step.
    const WorkingDirectory cwd(temp.path() / "cwd");

    // Refused means that a file was found but the engine would not read it: the holder comes back
    // empty and no exception is thrown. NotFound is the outcome that throws.
    enum Outcome { Loaded, Refused, NotFound };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // path below temp, content ("fifo", "folder")
        std::vector<std::wstring> directories;
        Outcome outcome;
    };
    // Where two places hold the file, one copy is unreadable and so tells which was opened. In the
    // second case, reading two/r.res instead of one/r.res would give Refused, not Loaded.
    const std::vector<Case> cases = {
        {"as given, though a directory holds one too", {{"cwd/r.res", resource}, {"one/r.res", unreadable}}, {one},
         Loaded},
        {"the first directory that holds it", {{"one/r.res", resource}, {"two/r.res", unreadable}}, {one, two}, Loaded},
        {"only the first directory is read", {{"one/r.res", unreadable}, {"two/r.res", resource}}, {one, two}, Refused},
        {"in the second directory", {{"two/r.res", resource}}, {one, two}, Loaded},
        {"a FIFO is passed over", {{"cwd/r.res", "fifo"}, {"one/r.res", "fifo"}, {"two/r.res", resource}}, {one, two},
         Loaded},
        {"a folder is passed over", {{"one/r.res", "folder"}, {"two/r.res", resource}}, {one, two}, Loaded},
        {"nowhere", {}, {one, two}, NotFound},
        {"no directories", {{"one/r.res", resource}}, {}, NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [path, content] : c.files) {
            const fs::path file = temp.path() / path;
            // Opening a FIFO for reading blocks until a writer comes, so a search that failed to
            // pass it over would hang here. Regular files are written through a temporary stream,
            // which is closed, and so flushed, before the load.
            if (content == "fifo")
                ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            else if (content == "folder")
                fs::create_directories(file);
            else
                std::ofstream(file, std::ios::binary) << content;
        }
        try {
            const EngineObjectRef ref = loadEngineResource(engine, c.directories, L"r.res");
            EXPECT_NE(c.outcome, NotFound);
            EXPECT_EQ(ref.object() != nullptr, c.outcome == Loaded);
            EXPECT_EQ(ref.engine(), e);
            if (c.outcome == Refused) {
                // This inner try keeps the engine's error away from the outer handler, which would
                // take it for a missing file.
                try {
                    context.check(ref.object() != nullptr);
                    ADD_FAILURE() << "the check passed";
                } catch (const QuillaneException& error) {
                    EXPECT_STREQ(error.what(), "UNSUPPORTED_SERIALIZATION");
                }
            }
        } catch (const QuillaneException& error) {
            EXPECT_EQ(c.outcome, NotFound);
            EXPECT_STREQ(error.what(), "Cannot open file r.res");
        }
        // Each case starts from empty folders; remove_all takes files, FIFOs and folders alike.
        for (const auto& [path, content] : c.files)
            fs::remove_all(temp.path() / path);
    }
}

TEST_F(EngineObjects, TheContextsDirectoriesAreSearchedAfterTheCurrentOne)
{
    const qztest::TempFolder temp;
    fs::create_directories(temp.path() / "cwd");
    fs::create_directories(temp.path() / "res");
    // The name holds a two-byte UTF-8 character, so the wide name passed to the loader must become
    // the same bytes on disk, and the same bytes again in the error text below.
    std::ofstream(temp.path() / "res/r\xC3\xA9.res", std::ios::binary) << R"({"qzres": 1, "type": "shape"})";
    const WorkingDirectory cwd(temp.path() / "cwd");
    RecognitionContext local;
    local.addResourceDirectory(qztest::widePath(temp.path() / "res"));
    // One directory was added and two are listed, so the context brings an entry of its own.
    ASSERT_EQ(local.resourceDirectories().size(), 2u);

    const EngineObjectRef ref = loadEngineResource(engine, local.resourceDirectories(), widenUtf8("r\xC3\xA9.res"));
    EXPECT_EQ(api.qzGetType(e, ref.object()), QZ_T_SHAPE_RESOURCE);
    try {
        loadEngineResource(engine, local.resourceDirectories(), widenUtf8("missing \xC3\xA9.res"));
        ADD_FAILURE() << "found";
    } catch (const QuillaneException& error) {
        EXPECT_STREQ(error.what(), "Cannot open file missing \xC3\xA9.res");
    }
}

// A kept resource file, once found and read, loads from memory, also after
// it left the disk; looked for in other directories, or beyond the budget,
// a file is found and read again.
TEST_F(EngineObjects, KeptResourceFilesLoadFromMemory)
{
    const qztest::TempFolder temp;
    fs::create_directories(temp.path() / "one");
    fs::create_directories(temp.path() / "two");
    const fs::path file = temp.path() / "one/r.res";
    const std::string resource = R"({"qzres": 1, "type": "shape"})";
    const std::wstring one = qztest::widePath(temp.path() / "one");
    const std::wstring two = qztest::widePath(temp.path() / "two");

    std::ofstream(file, std::ios::binary) << resource;
    ResourceFiles kept;
    ASSERT_NE(loadEngineResource(engine, {one}, L"r.res", &kept).object(), nullptr);
    fs::remove(file);
    const EngineObjectRef again = loadEngineResource(engine, {one}, L"r.res", &kept);
    EXPECT_EQ(api.qzGetType(e, again.object()), QZ_T_SHAPE_RESOURCE);
    // The same file name with another directory list is a different request: the kept copy for
    // {one} does not answer it, the disk is searched, and the file is gone.
    EXPECT_THROW(loadEngineResource(engine, {two, one}, L"r.res", &kept), QuillaneException);

    std::ofstream(file, std::ios::binary) << resource;
    // The resource is 29 bytes long, so a budget of 28 cannot keep it. The first load still
    // succeeds from disk; the second, after the removal, has nothing to fall back on.
    ResourceFiles small(resource.size() - 1);
    ASSERT_NE(loadEngineResource(engine, {one}, L"r.res", &small).object(), nullptr);
    fs::remove(file);
    EXPECT_THROW(loadEngineResource(engine, {one}, L"r.res", &small), QuillaneException);
}
