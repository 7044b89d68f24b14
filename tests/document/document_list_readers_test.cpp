/*
 * Checks stepping through lists of ink files: DirReader lists a folder, DbdReader lists the
 * entries of a text file, and DocumentListReaders picks a reader by extension. load() fills the
 * list and sets the position; openNext(), openPrevious() and openAt() then move the position and
 * replace the document. The position and the document can part ways: a step onto an unreadable
 * entry moves the position but leaves the document as it was. The files written here hold their
 * own name, so a document shows which entry was opened.
 */
#include "document/document_list_readers.h"
#include "io_support.h"
#include "document/quillane_exception.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::testing;

namespace {

// A one-page qnf file whose page holds the script line "File <tag>".
std::wstring tagged(const qztest::TempFolder& folder, const std::string& name)
{
    folder.write(name, "StartPage\nFile " + name + "\n");
    return widePath(folder.path() / name);
}

std::string shown(const Document& document)
{
    return document.pageCount() ? describe(document) : "";
}

} // namespace

// b.txt is left out, and the extension matches in either case. Names sort by character code, so
// "B.QNF" comes before "a.qnf".
TEST(DirReader, ListsReadableFilesInNameOrder)
{
    qztest::TempFolder folder;
    for (const char* name : {"c.qnf", "b.txt", "a.qnf", "B.QNF"})
        tagged(folder, name);
    std::filesystem::create_directory(folder.path() / "sub.qnf");  // listed like a file
    DirReader reader;
    // load() is given a file, lists the folder around it and places the position on that file, so
    // the first openNext() opens the one after it.
    reader.load(widePath(folder.path() / "a.qnf"));
    std::vector<std::string> names;
    for (const std::wstring& file : reader.files())
        names.push_back(std::filesystem::path(narrowToUtf8(file)).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"B.QNF", "a.qnf", "c.qnf", "sub.qnf"}));
    EXPECT_EQ(reader.count(), 4);
    EXPECT_EQ(reader.index(), 1);

    Document document;
    ASSERT_TRUE(reader.openNext(document));
    EXPECT_EQ(shown(document), "[page {File c.qnf}]");
    EXPECT_EQ(reader.currentTitle(), widePath(folder.path() / "c.qnf"));
    // The folder cannot be read: the position still moves onto it.
    EXPECT_FALSE(reader.openNext(document));
    EXPECT_EQ(reader.index(), 3);
    EXPECT_EQ(shown(document), "[page {File c.qnf}]");
    EXPECT_FALSE(reader.openNext(document));  // the end: no wrap
    EXPECT_EQ(reader.index(), 3);
    // Steps back from index 3 over c.qnf and a.qnf to B.QNF at index 0, where a further step is
    // refused without moving.
    ASSERT_TRUE(reader.openPrevious(document));
    ASSERT_TRUE(reader.openPrevious(document));
    ASSERT_TRUE(reader.openPrevious(document));
    EXPECT_EQ(shown(document), "[page {File B.QNF}]");
    EXPECT_FALSE(reader.openPrevious(document));
    EXPECT_EQ(reader.index(), 0);
}

TEST(DirReader, PositionsOutsideTheListAreRefused)
{
    qztest::TempFolder folder;
    tagged(folder, "a.qnf");
    tagged(folder, "b.qnf");
    DirReader reader;
    reader.load(widePath(folder.path() / "b.qnf"));
    EXPECT_EQ(reader.index(), 1);
    // A file the folder does not list puts the position before the first.
    reader.load(widePath(folder.path() / "other.txt"));
    EXPECT_EQ(reader.index(), -1);
    EXPECT_FALSE(reader.hasCurrent());
    Document document;
    // With two files the valid positions are 0 and 1. A refused position changes neither the index
    // nor the document, unlike a valid one whose file cannot be read.
    for (int position : {-1, 2, 1000})
        EXPECT_FALSE(reader.openAt(document, position)) << position;
    EXPECT_EQ(reader.index(), -1);
    EXPECT_EQ(document.pageCount(), 0u);
    ASSERT_TRUE(reader.openNext(document));
    EXPECT_EQ(shown(document), "[page {File a.qnf}]");
    EXPECT_TRUE(reader.hasCurrent());

    // A missing folder does not throw; it replaces the earlier list with an empty one.
    reader.load(widePath(folder.path() / "missing" / "a.qnf"));
    EXPECT_EQ(reader.count(), 0);
    EXPECT_FALSE(reader.openNext(document));
    EXPECT_FALSE(reader.openPrevious(document));
}

// A blank or a tab parts the path from its label, yet the path may hold a blank itself. The empty
// line ends the list, which is why four entries are written and three counted. A file named twice
// stays two entries, and the position starts before the first.
TEST(DbdReader, EntriesLabelsAndSteps)
{
    qztest::TempFolder folder;
    const std::string a = narrowToUtf8(tagged(folder, "a.qnf"));
    const std::string b = narrowToUtf8(tagged(folder, "b\xC3\xA9 x.qnf"));
    const std::wstring list = folder.write(
        "list.dbd", a + " first label\r\n" + b + "\tsecond \xC3\xA9\n" + a + "\n\n" + b + "\n");
    DbdReader reader;
    reader.load(list);
    EXPECT_EQ(reader.count(), 3);
    EXPECT_EQ(reader.index(), -1);
    EXPECT_FALSE(reader.hasCurrent());

    Document document;
    ASSERT_TRUE(reader.openNext(document));
    EXPECT_EQ(shown(document), "[page {File a.qnf}]");
    EXPECT_EQ(reader.currentTitle(), list + L" - " + widenUtf8(a) + L" - first label");
    ASSERT_TRUE(reader.openNext(document));
    EXPECT_EQ(shown(document), "[page {File b\xC3\xA9 x.qnf}]");
    EXPECT_EQ(reader.currentLabel(), L"second \u00E9");
    ASSERT_TRUE(reader.openNext(document));
    // An entry without a label leaves out the last part of the title, separator included.
    EXPECT_EQ(reader.currentTitle(), list + L" - " + widenUtf8(a));
    EXPECT_FALSE(reader.openNext(document));
    EXPECT_EQ(reader.index(), 2);
    ASSERT_TRUE(reader.openPrevious(document));
    EXPECT_EQ(reader.index(), 1);
    for (int position : {-1, 3})
        EXPECT_FALSE(reader.openAt(document, position)) << position;
    EXPECT_EQ(reader.index(), 1);
}

// Failed steps still move from entry to entry, so a caller can get past bad ones by calling
// openNext() again. A list file that is missing throws, where DirReader gives an empty list.
TEST(DbdReader, UnreadableEntriesAndLists)
{
    qztest::TempFolder folder;
    const std::wstring list = folder.write("l.dbd", "missing.qnf\nnoreader.txt label\n");
    DbdReader reader;
    reader.load(list);
    Document document;
    EXPECT_FALSE(reader.openNext(document));
    EXPECT_EQ(reader.index(), 0);
    EXPECT_FALSE(reader.openNext(document));
    EXPECT_EQ(reader.index(), 1);
    EXPECT_EQ(document.pageCount(), 0u);

    const std::wstring missing = widePath(folder.path() / "gone.dbd");
    try {
        reader.load(missing);
        FAIL() << "no exception";
    } catch (const QuillaneException& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to load file " + narrowToUtf8(missing));
    }
}

TEST(DocumentListReaders, ChoiceByExtensionAndOpen)
{
    DocumentListReaders lists;
    EXPECT_EQ(lists.dialogFilter(), L"All files (*.*)|*.*");
    Document document(1);
    // Without a registered reader open() just returns false.
    EXPECT_FALSE(lists.open(document, L"x.dbd"));
    lists.add(std::make_unique<DbdReader>());
    lists.add(std::make_unique<DirReader>());
    EXPECT_EQ(lists.dialogFilter(),
              L"All files (*.*)|*.*|Dbd files (*.dbd)|*.dbd|Ink files directory (*.)|*.");
    // The extension is what follows the last dot, in either case. A path ending in a dot has an
    // empty extension and goes to the folder reader; a path without a dot finds no reader.
    EXPECT_STREQ(lists.find(L"a.DBD")->extension(), L"dbd");
    EXPECT_STREQ(lists.find(L"/x/folder.")->extension(), L"");
    EXPECT_EQ(lists.find(L"/x/folder"), nullptr);
    EXPECT_FALSE(lists.canOpen(L"a.qnf"));

    qztest::TempFolder folder;
    const std::string a = narrowToUtf8(tagged(folder, "a.qnf"));
    // open() loads the list and opens its first entry at once, so its result tells whether that
    // entry could be read.
    EXPECT_TRUE(lists.open(document, folder.write("l.dbd", a + "\n")));
    EXPECT_EQ(shown(document), "[page {File a.qnf}]");
    EXPECT_STREQ(lists.current()->extension(), L"dbd");
    // A list whose first entry fails leaves the document as it was.
    EXPECT_FALSE(lists.open(document, folder.write("m.dbd", "nothing.qnf\n")));
    EXPECT_EQ(shown(document), "[page {File a.qnf}]");
    // A list that names no file is open, with nothing to show.
    EXPECT_TRUE(lists.open(document, folder.write("empty.dbd", "")));
    EXPECT_EQ(shown(document), "[page {File a.qnf}]");
    EXPECT_EQ(lists.current()->count(), 0);
}

// Callers get the same object, so they also share its list and position.
TEST(DirReader, OneSharedReader)
{
    EXPECT_EQ(&sharedDirReader(), &sharedDirReader());
}
