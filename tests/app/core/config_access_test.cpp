/*
 * Runs the settings accessors against configuration text held in memory and compares what they
 * return, or leave in the store, with expected values. A test builds a store with storeOf, hands
 * it to a getter or setter, and in places reads the raw entry back through the store itself.
 * Environment variables and folders that a result depends on are set up first and held in scoped
 * objects. The history tests also follow the store's current path, which has to end at the root.
 */
#include "settings/config_access.h"

#include "app_test_support.h"
#include "temp_folder.h"

#include "document/utf8_text.h"

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::ScopedEnv;
using qztest::TempFolder;

namespace {

// A store over the text of a configuration file, never written.
std::unique_ptr<wxFileConfig> storeOf(const char* text)
{
    // The constructor parses the whole stream, so the stream may end with this function.
    wxStringInputStream in(wxString::FromUTF8(text));
    return std::make_unique<wxFileConfig>(in, wxConvUTF8);
}

} // namespace

TEST(ConfigAccess, ReadConfigStringExpandsStoredTextsButNotTheDefault)
{
    const ScopedEnv dir("QZ_TEST_DIR", std::string("/data/ink"));
    // The C++ literal puts two backslashes before the last variable. The file parser turns them
    // into one, and the expansion then reads backslash-dollar as a plain dollar sign, so the name
    // comes out unexpanded.
    const auto store = storeOf("plain=a b\nvariable=$QZ_TEST_DIR/x\nbraced=${QZ_TEST_DIR}x\nescaped=\\\\$QZ_TEST_DIR\n"
                               "empty=\n");
    EXPECT_EQ(readConfigString(*store, "plain", L"d"), L"a b");
    EXPECT_EQ(readConfigString(*store, "variable", L"d"), L"/data/ink/x");
    EXPECT_EQ(readConfigString(*store, "braced", L"d"), L"/data/inkx");
    EXPECT_EQ(readConfigString(*store, "escaped", L"d"), L"$QZ_TEST_DIR");
    // A key that is present but empty gives the empty text; the default is for absent keys.
    EXPECT_EQ(readConfigString(*store, "empty", L"d"), L"");
    EXPECT_EQ(readConfigString(*store, "absent", L"$QZ_TEST_DIR"), L"$QZ_TEST_DIR");
}

TEST(ConfigAccess, ListsSplitAtSemicolons)
{
    // Empty items at the front or in the middle count, while those at the end are dropped: "a;;"
    // gives one item. Text made of semicolons alone still leaves one empty item, and empty text
    // gives no items.
    const struct {
        const char* stored;
        std::vector<std::wstring> items;
    } cases[] = {
        {"a;b", {L"a", L"b"}},
        {"a;;b", {L"a", L"", L"b"}},
        {";a", {L"", L"a"}},
        {"a;", {L"a"}},
        {"a;;", {L"a"}},
        {";", {L""}},
        {";;;", {L""}},
        {"", {}},
        {"one item", {L"one item"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The parser strips these quotes, so the list code sees exactly the characters of the
        // case.
        const std::string text = std::string("list=\"") + c.stored + "\"\n";
        EXPECT_EQ(readConfigList(*storeOf(text.c_str()), "list", {L"default"}), c.items);
    }
    // The default list comes back through the same split.
    const auto empty = storeOf("");
    EXPECT_EQ(readConfigList(*empty, "list", {L"x", L"y"}), (std::vector<std::wstring>{L"x", L"y"}));
    // Joined, this default reads "x;;", so its empty tail is lost just as in a stored list.
    EXPECT_EQ(readConfigList(*empty, "list", {L"x", L"", L""}), std::vector<std::wstring>{L"x"});
    EXPECT_EQ(readConfigList(*empty, "list", {L"a;b"}), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(readConfigList(*empty, "list", {}), std::vector<std::wstring>{});
}

TEST(ConfigAccess, FrameSizeNeedsAllFourIntegers)
{
    // One entry that is absent or not a number discards the other three: with y=abc9 the stored
    // 800 by 600 is ignored and 400 by 300 comes back. A negative position is valid.
    const struct {
        const char* stored;
        int width, height;
    } cases[] = {
        {"x=10\ny=20\nwidth=800\nheight=600\n", 800, 600},
        {"x=-5000\ny=abc9\nwidth=800\nheight=600\n", 400, 300},
        {"x=-5000\ny=0\nwidth=800\nheight=600\n", 800, 600},
        {"width=800\nheight=600\n", 400, 300},
        {"x=1\ny=2\nwidth=800\n", 400, 300},
        {"x=1\ny=2\nwidth=wide\nheight=600\n", 400, 300},
        {"", 400, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const FrameSize size = readFrameGeometry(*storeOf(c.stored));
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
    const auto store = storeOf("");
    writeFrameGeometry(*store, {-8, 12}, {1024, 768});
    const FrameSize size = readFrameGeometry(*store);
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 768);
    // The position is read from the store directly because readFrameGeometry returns the size
    // alone.
    EXPECT_EQ(store->Read("x", 0L), -8);
    EXPECT_EQ(store->Read("y", 0L), 12);
}

TEST(ConfigAccess, MaximizeAndTheLastFolders)
{
    const auto store = storeOf("Maximize=abc\n");
    EXPECT_FALSE(getMaximize(*store));
    setMaximize(*store, true);
    EXPECT_TRUE(getMaximize(*store));
    wxString raw;
    store->Read("Maximize", &raw);
    EXPECT_EQ(raw, "1");

    const ScopedEnv dir("QZ_TEST_DIR", std::string("/data"));
    const struct {
        std::wstring (*get)(const wxConfigBase&);
        void (*set)(wxConfigBase&, const std::wstring&);
    } folders[] = {{getLastOpenedInkDir, setLastOpenedInkDir},
                   {getLastOpenedScriptDir, setLastOpenedScriptDir},
                   {getLastSavedInkDir, setLastSavedInkDir},
                   {getLastOpenedResDir, setLastOpenedResDir}};
    for (const auto& f : folders) {
        // The setter stores the variable unexpanded; the getter expands it, so a later change of
        // the variable would change the folder.
        f.set(*store, L"$QZ_TEST_DIR/in k");
        EXPECT_EQ(f.get(*store), L"/data/in k");
    }
    EXPECT_EQ(getLastOpenedInkDir(*storeOf("")), L"");
}

TEST(ConfigAccess, LastResourceFolderDefaultsToTheFirstResourceDirectory)
{
    const TempFolder folder;
    std::filesystem::create_directories(folder.path() / "one");
    std::filesystem::create_directories(folder.path() / "two");
    const std::wstring base = widenUtf8(folder.path().string());
    const ScopedEnv appdir("APPDIR", folder.path().string());
    const std::string list = "ResourceDirectories=missing;two;one\n";
    // Relative names are resolved against APPDIR. "missing" is not on disk and is skipped, and
    // "two" wins over "one" by its place in the list, not by name. The result ends in a slash.
    EXPECT_EQ(getLastOpenedResDir(*storeOf(list.c_str())), base + L"/two/");
    EXPECT_EQ(getLastOpenedResDir(*storeOf("ResourceDirectories=missing\n")), L"");
    EXPECT_EQ(getLastOpenedResDir(*storeOf((list + "LastOpenedResDir=/elsewhere\n").c_str())), L"/elsewhere");
}

namespace {

// Stands for the toolkit's recent-file list, which reads and writes "file1",
// "file2", ... in the store's current group.
struct FakeHistory {
    std::vector<wxString> files;
    bool failing = false;
    void Load(const wxConfigBase& store)
    {
        wxString file;
        // Numbering starts at 1 and the first absent number ends the list, so entries after a gap
        // are not loaded.
        for (int k = 1; store.Read(wxString::Format("file%d", k), &file); ++k)
            files.push_back(file);
        if (failing)
            throw std::runtime_error("load failed");
    }
    void Save(wxConfigBase& store)
    {
        for (std::size_t k = 0; k < files.size(); ++k)
            store.Write(wxString::Format("file%d", static_cast<int>(k + 1)), files[k]);
    }
};

} // namespace

TEST(ConfigAccess, ScriptHistoryLivesInItsGroupAndLeavesThePathAtTheRoot)
{
    // The root has its own "file1", so loading from the wrong group would show up as a different
    // name.
    const auto store = storeOf("file1=/root-level.script\n[Recognition_Script]\nfile1=/a.script\nfile2=/b.script\n");
    FakeHistory history;
    loadScriptHistory(*store, history);
    EXPECT_EQ(history.files, (std::vector<wxString>{"/a.script", "/b.script"}));
    EXPECT_EQ(store->GetPath(), "");

    history.files = {"/c.script"};
    // Starting in another group shows that saving finds its group from anywhere and ends at the
    // root, not where it began.
    store->SetPath("/Elsewhere");
    saveScriptHistory(*store, history);
    EXPECT_EQ(store->GetPath(), "");
    EXPECT_EQ(store->Read("/Recognition_Script/file1", ""), "/c.script");
    EXPECT_EQ(store->Read("/file1", ""), "/root-level.script");

    FakeHistory failing;
    failing.failing = true;
    EXPECT_THROW(loadScriptHistory(*store, failing), std::runtime_error);
    EXPECT_EQ(store->GetPath(), "");
}
