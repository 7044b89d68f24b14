#include "recognition/engine_formats.h"
#include "document/path_extension.h"
#include "document/reader_registry.h"
#include "io_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace quillane;
using namespace quillane::testing;

TEST(PathExtension, TextAfterTheLastDot)
{
    struct Case {
        const wchar_t* path;
        std::optional<std::wstring> extension;
    };
    const Case cases[] = {
        {L"a.qnf", L"qnf"},
        {L"/x/A.QNF", L"qnf"},
        {L"a.b.Notes", L"notes"},
        {L"noextension", std::nullopt},
        {L"folder.d/name", L"d/name"},
        {L"ends.", L""},
        {L".hidden", L"hidden"},
        {L"a.\u0130NK", L"\u0130nk"},  // only ASCII letters change
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathExtension(c.path), c.extension) << narrowToUtf8(c.path);
}

TEST(ReaderRegistry, ReadersForAPath)
{
    const ReaderRegistry readers = createAllReaders();
    struct Case {
        const wchar_t* path;
        const wchar_t* extension;  // null: no reader
    };
    const Case cases[] = {
        {L"/d/a.QNF", L"qnf"}, {L"a.ink", L"ink"},     {L"a.xml", L"xml"}, {L"noextension", nullptr},
        {L"dir.qnf/file", nullptr}, {L"a.qnf.", nullptr}, {L"a.notes2", nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<DocumentReader*> found = readers.readersFor(c.path);
        if (!c.extension) {
            EXPECT_TRUE(found.empty()) << narrowToUtf8(c.path);
            EXPECT_FALSE(readers.canRead(c.path)) << narrowToUtf8(c.path);
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << narrowToUtf8(c.path);
        EXPECT_STREQ(found[0]->extension(), c.extension);
    }
}

TEST(ReaderRegistry, AFailedReadLeavesTheDocumentAlone)
{
    qztest::TempFolder folder;
    const ReaderRegistry readers = createAllReaders();
    Document document;
    buildDocument(document, [](DocumentBuilder& b) { b.addCommand(L"Kept"); });
    struct Case {
        const char* name;
        std::wstring path;
    };
    const Case cases[] = {
        {"reader refuses", folder.write("bad.qnf", "AddStroke\n1 1\nSetPageBox 0 0 1 1\n")},
        {"no reader", folder.write("a.txt", "StartPage\n")},
        {"no file", widePath(folder.path() / "gone.qnf")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(readers.read(document, c.path)) << c.name;
        EXPECT_EQ(describe(document), "[page {Kept}]") << c.name;
    }
    // SetPageBox before any page is what the reader refuses; after a page it
    // is read.
    ASSERT_TRUE(readers.read(document, folder.write("good.qnf", "StartPage\nSetPageBox 0 0 1 1\nAddStroke\n1 1\n")));
    EXPECT_EQ(describe(document), "[page box 0 0 1 1 (1,1)]");
}

namespace {

// A reader of "two" files that sends a page, a script line and a stroke, and
// then says whether the read worked.
class EventsReader : public DocumentReader {
public:
    EventsReader(float x, bool works) : x_(x), works_(works) {}
    const wchar_t* extension() const override { return L"two"; }
    const wchar_t* label() const override { return L"Two"; }
    bool read(DocumentReceiver& receiver, const std::wstring&) override
    {
        receiver.startPage();
        receiver.addCommand(L"From " + std::to_wstring(static_cast<int>(x_)));
        receiver.startStroke();
        receiver.addPoint(x_, x_);
        return works_;
    }

private:
    float x_;
    bool works_;
};

} // namespace

// Mended: the events of a reader that failed half-way went on into the
// document of the next reader of the same extension.
TEST(ReaderRegistry, AFailedCandidateLeavesNothingForTheNext)
{
    ReaderRegistry readers;
    readers.add(std::make_unique<EventsReader>(1, false));
    readers.add(std::make_unique<EventsReader>(2, true));
    Document document;
    ASSERT_TRUE(readers.read(document, L"a.two"));
    EXPECT_EQ(describe(document), "[page box 2 2 0 0 {From 2} (2,2)]");
}

// Mended: a name of a reader's format that leads to a device or a pipe was
// read until the device ended (never, for /dev/zero, while the line grew) or
// until the pipe had a writer (never).
TEST(ReaderRegistry, OnlyRegularFilesAreRead)
{
    const qztest::TempFolder folder;
    const std::filesystem::path endless = folder.path() / "endless.qnf";
    std::filesystem::create_symlink("/dev/zero", endless);
    const std::filesystem::path pipe = folder.path() / "pipe.ink";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path directory = folder.path() / "folder.qnf";
    std::filesystem::create_directory(directory);
    const ReaderRegistry readers = createAllReaders();
    for (const std::filesystem::path& path : {endless, pipe, directory}) {
        Document document;
        EXPECT_FALSE(readers.read(document, path.wstring())) << path;
    }
}
