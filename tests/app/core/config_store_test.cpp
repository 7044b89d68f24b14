/*
 * Checks a settings store that loads its file when constructed and writes changed values back on
 * Flush or when destroyed. Tests put bytes into a temporary folder, open a store on them in an
 * inner scope, and look at the file once the scope has ended and the destructor has run. Many then
 * open a second store on the same path to see what a later run of the program would read.
 */
#include "settings/config_store.h"

#include "app_test_support.h"
#include "temp_folder.h"

#include <wx/log.h>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::readBytes;
using qztest::TempFolder;
using qztest::writeBytes;

namespace {

wxString pathOf(const std::filesystem::path& path)
{
    return wxString::FromUTF8(path.string());
}

// The marker text tells a key that is absent from one that holds an empty value.
wxString readKey(ConfigStore& store, const char* key)
{
    return store.Read(key, "<absent>");
}

std::size_t fileCount(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

TEST(ConfigStore, WritesOnlyWhenChangedAndKeepsEveryValue)
{
    const TempFolder folder;
    // Neither parent folder exists yet; the store has to create both when it writes.
    const std::filesystem::path file = folder.path() / "deep" / "er" / "quillane_x64.cfg";
    {
        ConfigStore store(pathOf(file));
        EXPECT_EQ(readKey(store, "TreeFontName"), "<absent>");
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "a store that was only read writes nothing";

    // Quotes, a line break, a tab, backslashes and a non-ASCII letter all have a chance to be lost
    // or altered between writing and parsing.
    const wxString script = wxString::FromUTF8("StartField \"a\"\n\tAddResource r\u00e9s.res  \\ \"x\"");
    {
        ConfigStore store(pathOf(file));
        store.Write("RecognitionPreferences", script);
        store.Write("TreeFontName", wxString::FromUTF8("\u6f22\u5b57 Sans"));
        store.Write("/Recognition_Script/file1", "/a b.script");
        store.Write("ZoomFit", 1L);
    }
    ConfigStore store(pathOf(file));
    EXPECT_EQ(readKey(store, "RecognitionPreferences"), script);
    EXPECT_EQ(readKey(store, "TreeFontName"), wxString::FromUTF8("\u6f22\u5b57 Sans"));
    EXPECT_EQ(readKey(store, "/Recognition_Script/file1"), "/a b.script");
    EXPECT_EQ(readKey(store, "ZoomFit"), "1");
    EXPECT_EQ(fileCount(file.parent_path()), 1u) << "no temporary file stays behind";
}

TEST(ConfigStore, FlushWritesAtOnceAndThroughALink)
{
    const TempFolder folder;
    const std::filesystem::path real = folder.path() / "real.cfg";
    const std::filesystem::path link = folder.path() / "link.cfg";
    writeBytes(real, "Kept=1\n");
    std::filesystem::create_symlink(real, link);
    ConfigStore store(pathOf(link));
    store.Write("Added", "2");
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The store is still alive here, so these bytes come from Flush and not from the destructor.
    const std::string written = readBytes(real);
    EXPECT_NE(written.find("Kept=1"), std::string::npos);
    EXPECT_NE(written.find("Added=2"), std::string::npos);
}

// Files that cannot be taken whole give what could be read (or nothing) and
// stay exactly as they are until the program writes its settings.
TEST(ConfigStore, DamagedFilesGiveDefaultsAndStayUntilTheProgramWrites)
{
    // Two cases pass a length because their bytes contain NUL, where a plain literal would end.
    // The binary case yields nothing although its first line is complete. The others keep what is
    // readable: a lone byte E9 is taken as "é", and the UTF-16 text is recognised and converted.
    const struct {
        const char* name;
        std::string bytes;
        const char* key;
        wxString value;
    } cases[] = {
        {"binary", std::string("TreeFontSize=12\n\0\x01\x02\xff", 20), "TreeFontSize", "<absent>"},
        {"cut inside a character", "TreeFontName=Caf\xc3\xa9\nLastOpenedInkDir=/d\xc3", "TreeFontName",
         wxString::FromUTF8("Caf\xc3\xa9")},
        {"cut inside a line", "TreeFontSize=12\n[Recognition_Scr", "TreeFontSize", "12"},
        {"malformed lines", "TreeFontSize=12\n=value\nno equal sign\n\"\n[]\n[[x]\n[a]]\n=\n", "TreeFontSize", "12"},
        {"not UTF-8", "TreeFontName=Caf\xe9\n", "TreeFontName", wxString::FromUTF8("Caf\xc3\xa9")},
        {"UTF-16", std::string("\xff\xfeZ\0=\0\xe9\0\n\0", 10), "Z", wxString::FromUTF8("\xc3\xa9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const std::filesystem::path file = folder.path() / "quillane_x64.cfg";
        writeBytes(file, c.bytes);
        {
            // Declared before the store and so destroyed after it, which also silences messages
            // from the store's destructor.
            wxLogNull quiet;
            ConfigStore store(pathOf(file));
            EXPECT_EQ(readKey(store, c.key), c.value);
            EXPECT_EQ(readKey(store, "ZoomFactor"), "<absent>");
        }
        EXPECT_EQ(readBytes(file), c.bytes);
        {
            wxLogNull quiet;
            ConfigStore store(pathOf(file));
            // One changed value is enough to have the file rewritten, now holding the new key
            // together with whatever was recovered from the damaged text.
            store.Write("ZoomFactor", "2.000000");
        }
        wxLogNull quiet;
        ConfigStore reopened(pathOf(file));
        EXPECT_EQ(readKey(reopened, "ZoomFactor"), "2.000000");
        EXPECT_EQ(readKey(reopened, c.key), c.value);
    }
}

namespace {

int assertions = 0;

void countAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    ++assertions;
}

} // namespace

// The program's own assertions stay on; a line read from outside never
// triggers one (in the window an assertion is a dialog box).
TEST(ConfigStore, MalformedLinesAreReportedNotAsserted)
{
    const TempFolder folder;
    writeBytes(folder.path() / "bad.cfg", "=value\n[]\n=\n");
    const wxAssertHandler_t previous = wxSetAssertHandler(countAssertion);
    assertions = 0;
    {
        wxLogNull quiet;
        ConfigStore store(pathOf(folder.path() / "bad.cfg"));
    }
    // This deliberate assertion proves that the handler was in place and counting. The total of 1
    // then means that the three malformed lines added none; without it, a handler that was not
    // called at all would look like success.
    wxFAIL_MSG("still counted");
    wxSetAssertHandler(previous);
    EXPECT_EQ(assertions, 1);
}

TEST(ConfigStore, AFileTooLargeOrNoFileIsNoConfiguration)
{
    const TempFolder folder;
    const std::filesystem::path large = folder.path() / "large.cfg";
    writeBytes(large, "TreeFontSize=12\n");
    // 16u << 20 is 16777216, so the file is one byte longer than 16 MiB. Its first line is still
    // well formed, and its value is absent because the file is refused as a whole.
    std::filesystem::resize_file(large, (16u << 20) + 1);
    wxLogNull quiet;
    {
        ConfigStore store(pathOf(large));
        EXPECT_EQ(readKey(store, "TreeFontSize"), "<absent>");
    }
    EXPECT_EQ(std::filesystem::file_size(large), (16u << 20) + 1);

    // A device gives bytes without end.
    const std::filesystem::path device = folder.path() / "device.cfg";
    // Reading to the end would not finish here, so the store has to stop at a bound of its own.
    std::filesystem::create_symlink("/dev/zero", device);
    {
        ConfigStore store(pathOf(device));
        EXPECT_EQ(readKey(store, "TreeFontSize"), "<absent>");
    }

    // A folder where the file should be: nothing to read, and a write fails
    // without touching it.
    const std::filesystem::path taken = folder.path() / "taken.cfg";
    std::filesystem::create_directories(taken / "inside");
    ConfigStore store(pathOf(taken));
    store.Write("ZoomFit", "1");
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
    // The three entries are large.cfg, the device link and the taken.cfg folder.
    EXPECT_EQ(fileCount(folder.path()), 3u) << "no temporary file stays behind";
}

TEST(ConfigStore, AStoreWithoutAFileKeepsItsValuesInMemory)
{
    // An empty path means no file: Flush reports success with nothing to write. The braces keep
    // this line from being parsed as a function declaration.
    ConfigStore store(wxString{});
    store.Write("ZoomFit", "1");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(readKey(store, "ZoomFit"), "1");
}
