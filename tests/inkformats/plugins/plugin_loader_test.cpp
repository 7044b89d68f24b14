// Format plug-ins beside the test executable: plugin_a.so and plugin_b.so read
// "qzt" files (see module/scripted_reader.h); the other *.so entries of the
// folder are no plug-ins and must be skipped.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/ink_loader.h"
#include "inkformats/plugin_library.h"
#include "module/scripted_reader.h"
#include "qz.h"

namespace fs = std::filesystem;

namespace {

// Claims the same extension as the plug-ins, so it competes with them for the same files, but it
// is compiled into the test and answers to the letter z.
class BuiltInZ : public qz::DocumentReader {
public:
    const wchar_t* getExtension() override { return L"qzt"; }
    const wchar_t* getDescription() override { return L"Test reader z"; }
    bool read(qz::DocumentHandler& handler, const std::wstring&, std::istream& input) override
    {
        return qztest::readScripted(handler, input, 'z');
    }
};

// Files of one test process, removed at its end.
class PluginLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("qz_plugin_test_" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        // The test readers belong to the class and not to one loader, so a list left here would
        // still be in force for the next test.
        qz::InkLoader::setTestReaders({});
        fs::remove_all(folder_);
    }

    std::wstring writeFile(const std::string& name, const std::string& bytes)
    {
        const fs::path path = folder_ / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.wstring();
    }

    fs::path folder_;
};

// Asks the library for its own readers, so the expected total in the first test stays right when a
// format is added.
size_t builtInReaderCount()
{
    std::vector<std::unique_ptr<qz::DocumentReader>> readers;
    qz::addBuiltInReaders(readers);
    return readers.size();
}

// What a scripted reader accepted: its letter, the bytes it saw, their first.
struct Winner {
    char letter;
    int size;
    char first;
};

// The fatal checks return from this helper only, and the caller runs on after them. r, g and b are
// the colour the caller passed to the load function.
void expectWinner(const qz::InkDocument& document, const Winner& winner, int r, int g, int b)
{
    ASSERT_EQ(document.pageCount(), 1);
    const qz::InkPage& page = document.pages[0];
    // Nothing of a refusing reader: no 10 mm page size, address or strokes.
    EXPECT_EQ(page.width, 53760);
    EXPECT_EQ(page.height, 76032);
    EXPECT_EQ(page.address, (std::array<uint16_t, 4>{0, 0, 0, 0}));
    ASSERT_EQ(page.strokes.strokeCount(), 1);
    const qz::InkStroke& stroke = page.strokes[0];
    ASSERT_EQ(stroke.pointCount(), 1);
    // The reader sent its letter as a coordinate, so character codes are compared: for "a:accept
    // b:accept z:accept" won by a, x is 97, y is 26 and p is 97.
    EXPECT_EQ(stroke.points[0].x, winner.letter);
    EXPECT_EQ(stroke.points[0].y, winner.size);
    EXPECT_EQ(stroke.points[0].p, winner.first);
    // An accepting scripted reader sends no resolution, pen width or colour, so these are the
    // values a stroke has without them; 100, 3 or 9 here would come from a reader that refused.
    EXPECT_EQ(stroke.scaleX, 65536);
    EXPECT_EQ(stroke.thickness, 128);
    EXPECT_EQ(stroke.alpha, 255);
    EXPECT_EQ(stroke.red, r);
    EXPECT_EQ(stroke.green, g);
    EXPECT_EQ(stroke.blue, b);
}

TEST_F(PluginLoaderTest, PluginsComeFirstInNameOrderAndAreAnnounced)
{
    testing::internal::CaptureStdout();
    QzInkLoader* loader = qzCreateInkLoader();
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_NE(loader, nullptr);

    // Both plug-ins report the same extension, hence two equal lines. A third line would mean that
    // one of the odd modules was taken for a plug-in.
    EXPECT_EQ(output, "Load format plugin: qzt\nLoad format plugin: qzt\n");
    ASSERT_EQ(qzInkLoaderGetReaderCount(loader), static_cast<int>(2 + builtInReaderCount()));
    EXPECT_STREQ(qzInkReaderGetExtension(qzInkLoaderGetReader(loader, 0)), L"qzt");
    EXPECT_STREQ(qzInkReaderGetDescription(qzInkLoaderGetReader(loader, 0)), L"Test plug-in a");
    EXPECT_STREQ(qzInkReaderGetDescription(qzInkLoaderGetReader(loader, 1)), L"Test plug-in b");
    qzInkLoaderDestroy(loader);
}

TEST_F(PluginLoaderTest, RefusingPluginsLeaveNothingAndTheNextReadsFromTheFirstByte)
{
    // With z registered for the same extension there are three candidates, tried in the order a,
    // b, z.
    qz::InkLoader::setTestReaders({[] { return std::make_unique<BuiltInZ>(); }});
    struct Case {
        std::string bytes;
        char winner; // 0: nobody accepts
    };
    // In "a:throw b:nomem z:accept" both plug-ins read the whole stream and then throw, and z must
    // still see all 24 bytes from the leading 'a'. The order of the words in the file has no
    // influence, as the fifth case shows, and in the empty file no reader finds a word, so all
    // refuse.
    const Case cases[] = {
        {"a:accept b:accept z:accept", 'a'},
        {"a:refuse b:accept", 'b'},
        {"a:throw b:accept", 'b'},
        {"a:nomem b:accept", 'b'},
        {"b:refuse z:accept a:refuse", 'z'},
        {"a:throw b:nomem z:accept", 'z'},
        {"a:refuse b:refuse z:throw", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The upper-case ending also checks that the extension is matched without regard to case,
        // since the readers name it "qzt".
        const std::wstring path = writeFile("page.QZT", c.bytes);
        testing::internal::CaptureStdout();
        QzInkDocument* loaded = qzLoadInkDocument(path.c_str(), 1, 2, 3);
        testing::internal::GetCapturedStdout();
        if (c.winner == 0) {
            EXPECT_EQ(loaded, nullptr);
            continue;
        }
        ASSERT_NE(loaded, nullptr);
        // The caller owns the loaded document; the smart pointer frees it even when a check in
        // expectWinner fails.
        const std::unique_ptr<qz::InkDocument> document(static_cast<qz::InkDocument*>(loaded));
        expectWinner(*document, {c.winner, static_cast<int>(c.bytes.size()), c.bytes[0]}, 1, 2, 3);
    }
}

TEST_F(PluginLoaderTest, BuiltInReadersFollowThePlugins)
{
    qz::InkLoader::setTestReaders({[] { return std::make_unique<BuiltInZ>(); }});
    testing::internal::CaptureStdout();
    qz::InkLoader loader;
    testing::internal::GetCapturedStdout();

    // Only the name counts here: this test writes no file x.qzt.
    const std::vector<qz::DocumentReader*> candidates = loader.findReaders(L"x.qzt");
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_STREQ(candidates[0]->getDescription(), L"Test plug-in a");
    EXPECT_STREQ(candidates[1]->getDescription(), L"Test plug-in b");
    EXPECT_STREQ(candidates[2]->getDescription(), L"Test reader z");
    // Compares addresses: the candidate is the loader's own reader object, and the test reader
    // stands last in its list.
    EXPECT_EQ(candidates[2], loader.reader(loader.readerCount() - 1));
}

TEST_F(PluginLoaderTest, StreamsTryOnlyTheFirstReader)
{
    struct Source {
        std::string bytes;
        size_t at = 0;
    };
    // Hands out at most the capacity asked for and remembers the position, so the data may be
    // fetched in pieces: "a:accept" with a capacity of 5 gives 5 bytes, then 3, then 0 for the
    // end. It captures nothing, which lets it convert to a plain function pointer; its state
    // travels in userData.
    const auto callback = [](void* buffer, size_t capacity, void* userData) -> size_t {
        auto& source = *static_cast<Source*>(userData);
        const size_t count = std::min(capacity, source.bytes.size() - source.at);
        source.bytes.copy(static_cast<char*>(buffer), count, source.at);
        source.at += count;
        return count;
    };
    // Both loads finish before the first check, so a failing assertion cannot leave the output
    // captured.
    testing::internal::CaptureStdout();
    Source accepted{"a:accept"};
    const std::unique_ptr<qz::InkDocument> document(
        static_cast<qz::InkDocument*>(qzLoadFromStreamInkDocument(callback, &accepted, L"QZT", 0, 0, 0)));
    // Reader b would accept these bytes, so a null result shows that it was not asked after a
    // refused.
    Source refused{"a:refuse b:accept"};
    QzInkDocument* none = qzLoadFromStreamInkDocument(callback, &refused, L"qzt", 0, 0, 0);
    testing::internal::GetCapturedStdout();

    ASSERT_NE(document, nullptr);
    expectWinner(*document, {'a', 8, 'a'}, 0, 0, 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(PluginLoaderTest, PluginObjectsAreDeletedBeforeTheirObjectsAreClosed)
{
    const fs::path pluginA = qz::executableFolder() / "plugin_a.so";
    // Declared outside the inner block because the plug-ins' destructors still write to it while
    // the loader is destroyed at the block's end.
    int destroyed = 0;
    {
        testing::internal::CaptureStdout();
        qz::InkLoader loader;
        testing::internal::GetCapturedStdout();
        for (int i = 0; i < 2; ++i) {
            // The plug-ins hold the first two places; a reader that is no plug-in would give null
            // here.
            auto* plugin = dynamic_cast<qz::IDRIPlugin*>(loader.reader(i));
            ASSERT_NE(plugin, nullptr);
            ASSERT_NE(plugin->getModule(), nullptr);
            // Looked up through the plug-in's own handle, because both objects export this name
            // and each has its own counter pointer to set.
            auto watch = reinterpret_cast<void (*)(int*)>(dlsym(plugin->getModule(), "qzTestPluginWatch"));
            ASSERT_NE(watch, nullptr);
            watch(&destroyed);
        }
        // RTLD_NOLOAD loads nothing: it returns the handle of an object that is already loaded, or
        // null. A handle returned this way counts as one more reference, so it must be closed
        // again or the object would stay loaded after the loader is gone.
        void* again = dlopen(pluginA.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(again, dynamic_cast<qz::IDRIPlugin*>(loader.reader(0))->getModule());
        if (again)
            dlclose(again);
    }
    // The destructors ran inside the plug-ins' code, so the objects were still
    // loaded then; now they are gone.
    EXPECT_EQ(destroyed, 2);
    // Null shows that the last reference was given back; one left open by the loader would still
    // yield a handle.
    void* after = dlopen(pluginA.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(after, nullptr);
    if (after)
        dlclose(after);
}

} // namespace
