/*
 * Runs the path functions on real entries in a temporary folder and on plain strings, and compares
 * the results with expected values. Some take a terminated string, others a begin and end pointer,
 * and several ranges stop inside a longer text, so that reading past the end would change the
 * answer. Making directories and opening files act on disk, so the order of calls in those tests
 * matters; splitting and joining work on characters alone.
 */
#include "document/path_functions.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace quillane;

namespace {

// Returns by value, so text(...).c_str() is valid just until the end of the full expression;
// longer-lived pointers need a named string.
std::string text(const std::filesystem::path& path)
{
    return path.string();
}

} // namespace

TEST(PathFunctions, MakeDirectories)
{
    qztest::TempFolder folder;
    const std::string root = text(folder.path());
    std::ofstream(folder.path() / "file") << "x";
    struct Case {
        const char* name;
        std::string path;
        int flags;
        int result;
        bool existsAfter;
    };
    // The cases share one folder, and those that name new entries use different first letters, so
    // none finds a parent made by an earlier one. For /c/d/e the flag lets the call make c and d
    // before e; for /a/b without it the result is 0. An existing directory counts as success, a
    // file at the same place does not.
    const std::vector<Case> cases = {
        {"existing directory", root, 0, 1, true},
        {"existing directory with a separator", root + "/", 0, 1, true},
        {"one new level", root + "/one", 0, 1, true},
        {"missing parent without the flag", root + "/a/b", 0, 0, false},
        {"missing parents with the flag", root + "/c/d/e", MakeParentDirectories, 1, true},
        {"doubled separators", root + "/f//g/", MakeParentDirectories, 1, true},
        {"a file in the way", root + "/file", 0, 0, false},
        {"a file as a parent", root + "/file/h", MakeParentDirectories, 0, false},
        {"empty path", "", MakeParentDirectories, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeDirectories(c.path.data(), c.path.data() + c.path.size(), c.flags), c.result) << c.name;
        EXPECT_EQ(isDirectory(c.path.c_str()), c.existsAfter) << c.name;
    }
    EXPECT_FALSE(isDirectory((root + "/a").c_str())) << "nothing made when the parent is missing";
    EXPECT_TRUE(makeDirectories(root + "/i/j", MakeParentDirectories));
    EXPECT_FALSE(makeDirectories(root + "/k/l", 0));
    EXPECT_EQ(makeDirectory((root + "/m").c_str()), 1);
    EXPECT_TRUE(isDirectory((root + "/m").c_str()));
}

TEST(PathFunctions, QueriesLeaveTheCallersTextAlone)
{
    qztest::TempFolder folder;
    std::ofstream(folder.path() / "file") << "x";
    // The ranges end inside constant texts; writing a terminator there would
    // fault or change them.
    const std::string dirText = text(folder.path()) + "/file-and-more";
    const char* dir = dirText.c_str();
    // Taking 9 characters off the end stops right after file, and taking 5 more stops at the end
    // of the folder's own path. A function that read on to the terminator would look for
    // file-and-more, which does not exist.
    const char* fileEnd = dir + dirText.size() - std::strlen("-and-more");
    const char* dirEnd = fileEnd - std::strlen("/file");
    const std::string before = dirText;

    EXPECT_TRUE(rangeExists(dir, fileEnd));
    EXPECT_TRUE(isRegularFileRange(dir, fileEnd));
    EXPECT_FALSE(isDirectoryRange(dir, fileEnd));
    EXPECT_TRUE(isDirectoryRange(dir, dirEnd));
    EXPECT_TRUE(isDirectoryRange(dir, dirEnd + 1)) << "a trailing separator";
    EXPECT_FALSE(isRegularFileRange(dir, dirEnd));
    EXPECT_FALSE(isDirectoryRange(dir, dir));
    EXPECT_FALSE(rangeExists(dir, fileEnd + 1));
    EXPECT_EQ(dirText, before);

    const char* literal = "/no-such-place-at-all/x";
    EXPECT_FALSE(rangeExists(literal, literal + 5));
    EXPECT_FALSE(pathExists(literal));
    EXPECT_TRUE(pathExists(text(folder.path()).c_str()));
    EXPECT_TRUE(isRegularFile(text(folder.path() / "file").c_str()));
}

TEST(PathFunctions, SeparatorsAndAbsolutePaths)
{
    EXPECT_TRUE(isSeparator('/'));
    EXPECT_FALSE(isSeparator('\\')) << "a backslash is part of a name on this platform";
    EXPECT_TRUE(isAbsolute("/x"));
    EXPECT_FALSE(isAbsolute("x/y"));
    EXPECT_FALSE(isAbsolute("C:x"));
    EXPECT_FALSE(isAbsolute(""));
    const char* slash = "/";
    EXPECT_TRUE(isAbsoluteRange(slash, slash + 1));
    // The character under the pointer is a slash, so false can come just from comparing the two
    // pointers before reading.
    EXPECT_FALSE(isAbsoluteRange(slash, slash));
}

TEST(PathFunctions, Splitting)
{
    struct Case {
        const char* path;
        std::ptrdiff_t lastSeparator;
        std::ptrdiff_t nameStart;
        std::ptrdiff_t extensionStart;
    };
    // Offsets count from the start of the text. In /a/b.txt the last separator is at 2, the name
    // begins at 3 and the extension, dot included, at 4. A missing extension gives the end, as 10
    // for dir.x/name, and leading dots do not start one, so ..x.y gives 3. Without a separator the
    // offset is 0, the same as for /x, and the name start tells the two apart: 0 against 1.
    const std::vector<Case> cases = {
        {"a.b.c", 0, 0, 3},
        {".bashrc", 0, 0, 7},
        {"..x.y", 0, 0, 3},
        {"/a/b.txt", 2, 3, 4},
        {"dir.x/name", 5, 6, 10},
        {"a/", 1, 2, 2},
        {"/x", 0, 1, 2},
        {"a\\b.c", 0, 0, 3},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const char* p = c.path;
        const char* end = p + std::strlen(p);
        EXPECT_EQ(lastSeparator(p, end) - p, c.lastSeparator) << c.path;
        EXPECT_EQ(nameStart(p, end) - p, c.nameStart) << c.path;
        EXPECT_EQ(extensionStart(p, end) - p, c.extensionStart) << c.path;
        EXPECT_EQ(lastSeparator(p) - p, c.lastSeparator) << c.path;
        EXPECT_EQ(nameStart(p) - p, c.nameStart) << c.path;
        EXPECT_EQ(extensionStart(p) - p, c.extensionStart) << c.path;
    }
}

TEST(PathFunctions, JoinPath)
{
    struct Case {
        const char* directory;
        const char* name;
        std::string joined;
    };
    const std::vector<Case> cases = {
        {"/d", "x", "/d/x"},
        {"/d", "/x", "/x"},
        {"", "x", "x"},
        {"d", "", "d/"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // The return value is the joined length without the terminator, even when the buffer is
        // too small. A caller can therefore ask for the size with a null buffer first, and needs
        // one byte more for a terminated string.
        EXPECT_EQ(joinPath(c.directory, c.name, buffer, sizeof buffer), c.joined.size()) << c.joined;
        EXPECT_STREQ(buffer, c.joined.c_str());
    }
    char small[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(joinPath("/d", "xy", small, 3), 5u);
    EXPECT_EQ(std::string(small, 4), "####") << "too small: nothing copied";
    EXPECT_EQ(joinPath("/d", "x", small, 4), 4u);
    EXPECT_EQ(std::string(small, 4), "/d/x") << "exactly the length: no terminator";
    EXPECT_EQ(joinPath("/d", "x", nullptr, 0), 4u);
    const char* both = "/dirname";
    // The halves are /dir and name, with no terminator between them; a separator is added, giving
    // /dir/name, which is 9 characters.
    EXPECT_EQ(joinPath(both, both + 4, both + 4, both + 8, small, 4), 9u) << "ranges within one text";
}

TEST(PathFunctions, OpenFile)
{
    qztest::TempFolder folder;
    const std::string deep = text(folder.path() / "p" / "q" / "out.txt");
    const auto open = [](const std::string& path, int mode) { return openFile(path.data(), path.data() + path.size(), mode); };

    EXPECT_EQ(open(deep, FileNoAccess), nullptr);
    EXPECT_EQ(open("-", FileRead), stdin);
    EXPECT_EQ(open("-", FileWrite), stdout);
    EXPECT_EQ(open("-", FileUpdate), nullptr);
    EXPECT_EQ(open(deep, FileWrite), nullptr) << "the directories are missing";
    EXPECT_FALSE(isDirectory(text(folder.path() / "p").c_str()));

    std::FILE* out = open(deep, FileWrite | FileCreateDirectories);
    ASSERT_NE(out, nullptr);
    std::fputs("hello", out);
    std::fclose(out);

    std::FILE* update = open(deep, FileUpdate);
    ASSERT_NE(update, nullptr);
    // Update mode keeps the content and starts at the beginning, so J replaces the h of hello and
    // the later read finds five bytes, Jello.
    std::fputc('J', update);
    std::fclose(update);

    std::FILE* in = openForReading(deep.c_str());
    ASSERT_NE(in, nullptr);
    char read[8] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof read, in), 5u);
    EXPECT_STREQ(read, "Jello");
    std::fclose(in);
    EXPECT_EQ(openForReading("-"), stdin);
    EXPECT_EQ(openForReading(text(folder.path() / "missing").c_str()), nullptr);
}

TEST(PathFunctions, FindFile)
{
    qztest::TempFolder folder;
    const std::string root = text(folder.path());
    std::filesystem::create_directories(folder.path() / "sub");
    std::filesystem::create_directories(folder.path() / "other");
    std::ofstream(folder.path() / "sub" / "a.ink") << "x";
    std::ofstream(folder.path() / "other" / "b") << "x";
    std::ofstream(folder.path() / "top") << "x";
    struct Case {
        const char* name;
        std::string searchPath;
        const char* extensions;
        const char* base;
        const char* file;
        std::optional<std::string> found;
    };
    // Semicolons separate both search entries and extensions. For a with .txt;.ink, sub holds
    // neither a nor a.txt, so a.ink answers. Relative entries are resolved against the base, and a
    // leading ./ does not show in the result. An absolute name and - come back unchanged with an
    // empty search path, though /abs/name is not created here.
    const std::vector<Case> cases = {
        {"absolute search entries", "/nowhere;;" + root + "/sub", nullptr, nullptr, "a.ink", root + "/sub/a.ink"},
        {"an extension appended", root + "/sub", ".txt;.ink", nullptr, "a", root + "/sub/a.ink"},
        {"the plain name first", root + "/other", ".x", nullptr, "b", root + "/other/b"},
        {"entries relative to a base", "nope;./sub;other", nullptr, root.c_str(), "b", root + "/other/b"},
        {"the base itself", ".", nullptr, root.c_str(), "top", root + "/top"},
        {"an absolute name", "", nullptr, nullptr, "/abs/name", std::string("/abs/name")},
        {"standard input", "", nullptr, nullptr, "-", std::string("-")},
        {"nothing found", root + "/sub", ".ink", nullptr, "zzz", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findFile(c.searchPath.c_str(), c.extensions, c.base, c.file), c.found) << c.name;
}
