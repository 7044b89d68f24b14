// What every kind's recognizer does the same way: "AddResDir" against the
// program's folder, and the page's one engine, created on first need.
#include "recognition/engine_support.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/recognizer.h"

#include "document/script.h"
#include "document/utf8_text.h"
#include "temp_folder.h"

#include <unistd.h>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The least a recognizer needs to be created. The tests call the inherited operations directly, so
// processLine has nothing to do.
class Plain : public Recognizer {
public:
    using Recognizer::Recognizer;
    bool processLine(const ScriptLine&) override { return false; }
};

std::wstring wide(const std::filesystem::path& path)
{
    return widenUtf8(path.string());
}

// The current directory while the object lives.
class ScopedCurrentDirectory {
public:
    // The old directory is saved in the initializer, before the body changes it. If the change
    // throws, the destructor does not run, and nothing needs to be restored.
    explicit ScopedCurrentDirectory(const std::filesystem::path& path) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    // A test's local object ends before the fixture's temporary folder, so the process has left
    // that folder when it is removed.
    ~ScopedCurrentDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

class AddResourceDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "../res" exists both from app/bin and from elsewhere/cwd, so a path taken against the
        // wrong folder gives a wrong entry and not merely a missing one.
        for (const char* folder : {"app/bin", "app/res", "home/res", "elsewhere/cwd", "elsewhere/res"})
            std::filesystem::create_directories(temp.path() / folder);
        temp.write("app/res/file.res", "{}");
    }

    std::vector<std::wstring> added(const RecognitionContext& context) const
    {
        // Skips the first entry, the current directory that each context starts with. The two
        // iterators must come from the same list, so this relies on resourceDirectories giving
        // access to one list and not a copy per call.
        return {context.resourceDirectories().begin() + 1, context.resourceDirectories().end()};
    }

    const qztest::TempFolder temp;
};

} // namespace

TEST_F(AddResourceDirectory, FoldersAreTakenAgainstTheBaseDirectoryAndListedOnce)
{
    const qztest::ScopedEnv home("HOME", (temp.path() / "home").string());
    RecognitionContext context;
    Plain recognizer(context);
    recognizer.setBaseDirectory(wide(temp.path() / "app/bin"));
    // The current folder has a "../res" of its own, which plays no part.
    const ScopedCurrentDirectory current(temp.path() / "elsewhere/cwd");

    const std::wstring res = wide(temp.path() / "app/res");
    // One recognizer serves all rows, so "after" is the whole list up to that row: the other
    // spellings of app/res, the file, the missing folder and the empty text must leave it
    // unchanged.
    struct Case {
        std::wstring argument;
        std::vector<std::wstring> after;
    };
    const Case cases[] = {
        {L"../res", {res}},
        {L"../res/", {res}},
        {res, {res}},
        {wide(temp.path() / "app/bin/../res/."), {res}},
        {L"./../res", {res}},
        {L"../res/file.res", {res}},  // a file
        {L"../missing", {res}},
        {L"", {res}},
        {L"~/res", {res, wide(temp.path() / "home/res")}},
    };
    for (const Case& c : cases) {
        recognizer.addResourceDirectory(c.argument);
        EXPECT_EQ(added(context), c.after) << narrowToUtf8(c.argument);
    }
    // Absolute paths alone, each in a fresh list.
    const Case absolute[] = {
        {res, {res}},
        {res + L"/", {res}},
        {res + L"//", {res}},
        {res + L"/../res", {res}},
        {res + L"/file.res", {}},
        {wide(temp.path() / "app/missing"), {}},
        {L"/", {L"/"}},
    };
    for (const Case& c : absolute) {
        // With a list of its own for each row, a refused path shows as an empty list. In the
        // shared list above, it could not be told from one that was already there.
        RecognitionContext fresh;
        Plain alone(fresh);
        alone.setBaseDirectory(wide(temp.path() / "app/bin"));
        alone.addResourceDirectory(c.argument);
        EXPECT_EQ(added(fresh), c.after) << narrowToUtf8(c.argument);
    }
}

TEST_F(AddResourceDirectory, WithoutBaseDirectoryTheApplicationDirectoryServes)
{
    // No base directory is set here, so the folder named by APPDIR takes its place; the current
    // directory would have led to elsewhere/res.
    const qztest::ScopedEnv appdir("APPDIR", (temp.path() / "app/bin").string());
    RecognitionContext context;
    Plain recognizer(context);
    const ScopedCurrentDirectory current(temp.path() / "elsewhere/cwd");
    recognizer.addResourceDirectory(L"../res");
    EXPECT_EQ(added(context), std::vector<std::wstring>{wide(temp.path() / "app/res")});
}

TEST(RecognizerEngine, RecognizersOfOnePageShareOneEngineMadeOnFirstNeed)
{
    const qztest::ConfiguredEngine configured;
    // Taken as a base, so that engines still living elsewhere in the process do not disturb the
    // counts.
    const int before = liveEngineCount();
    RecognitionContext context;
    Plain first(context);
    Plain second(context);
    // Making the context and both recognizers must not create an engine yet.
    EXPECT_EQ(liveEngineCount(), before);
    const qzEngine engine = first.getEngine().get();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(second.getEngine().get(), engine);
    EXPECT_EQ(context.engine().get(), engine);
    // The handles returned above were temporaries and are gone, yet the engine still lives, and
    // asking three times made only one.
    EXPECT_EQ(liveEngineCount(), before + 1);
}

TEST(RecognizerEngine, AnEngineThatCannotBeMadeThrowsAndIsTriedAgain)
{
    struct Case {
        const char* what;
        std::wstring library;  // empty: the substitute
        const char* refusal;   // the hook's code, or null
        std::string error;
    };
    const Case cases[] = {
        {"refused", L"", "0x03080000", "CONFIGURATION_BUNDLE_NOT_FOUND"},
        {"not loaded", L"/nonexistent/libDravelinEngine.so", nullptr, "Cannot load /nonexistent/libDravelinEngine.so"},
    };
    for (const Case& c : cases) {
        // Read anew for each case, since the count is compared both after the failure and after
        // the later success.
        const int before = liveEngineCount();
        RecognitionContext context;
        Plain recognizer(context);
        {
            // Holds for the inner block only, so the failing setup is withdrawn before the second
            // attempt.
            const qztest::ConfiguredEngine configured(c.library.empty() ? qztest::widePath(qztest::engineLibraryPath())
                                                                        : c.library);
            // An optional lets the variable be set for the refusing case alone, and still be
            // restored at the end of the block.
            std::optional<qztest::ScopedEnv> refuse;
            if (c.refusal)
                refuse.emplace("QZ_SUBSTITUTE_REFUSE_ENGINE", c.refusal);
            EXPECT_EQ(qztest::thrownBy([&] { recognizer.getEngine(); }), c.error) << c.what;
            EXPECT_EQ(liveEngineCount(), before) << c.what;
        }
        const qztest::ConfiguredEngine configured;
        // The same recognizer and context are asked again, so the earlier failure must not have
        // been remembered.
        EXPECT_NE(recognizer.getEngine(), nullptr) << c.what;
        EXPECT_EQ(liveEngineCount(), before + 1) << c.what;
    }
}
