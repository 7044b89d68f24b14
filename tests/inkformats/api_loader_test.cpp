/*
 * Exercises the C-style loading interface from outside, with small test readers standing in for
 * real formats, and checks both the returned codes or handles and the resulting documents. Each
 * test first sets up a TestReaders object whose extensions choose which reader body runs, then
 * loads from a temporary file or from a callback. Loading into an existing document reports 1 or
 * 0, while the functions that create a document return a handle or null, which adopt turns into an
 * owning pointer. ChunkedSource plays the part of the caller's stream and records what it was
 * asked for.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/ink_loader.h"
#include "inkformats/plugins/module/scripted_reader.h"
#include "loader_test_support.h"
#include "qz.h"

namespace {

using qztest::echoBytes;
using qztest::echoed;
using qztest::TempFolder;
using qztest::TestReaders;

// Fits readScripted to the reader signature by fixing its last argument to 'a' and dropping the
// wide string, so the file's bytes alone decide the outcome.
const qztest::ReadBody scriptedA = [](qz::DocumentHandler& handler, const std::wstring&, std::istream& input) {
    return qztest::readScripted(handler, input, 'a');
};

// Takes over a document handle from the API.
std::unique_ptr<qz::InkDocument> adopt(QzInkDocument* document)
{
    // The cast goes from the API's handle type to the C++ class, so the unique_ptr deletes a
    // complete InkDocument. A null handle stays null and can be tested as usual.
    return std::unique_ptr<qz::InkDocument>(static_cast<qz::InkDocument*>(document));
}

TEST(LoaderApi, LoaderHandsOutItsReaders)
{
    TestReaders readers({{L"tst", L"Test Files", echoBytes}});
    QzInkLoader* loader = qzCreateInkLoader();
    ASSERT_NE(loader, nullptr);
    // Other readers may come earlier in the list, so the test looks from the end: with n readers,
    // index n - 1 has to be the one registered here.
    const int count = qzInkLoaderGetReaderCount(loader);
    ASSERT_GE(count, 1);
    QzInkReader* last = qzInkLoaderGetReader(loader, count - 1);
    EXPECT_STREQ(qzInkReaderGetExtension(last), L"tst");
    EXPECT_STREQ(qzInkReaderGetDescription(last), L"Test Files");
    qzInkLoaderDestroy(loader);
    qzInkLoaderDestroy(nullptr);
}

TEST(LoaderApi, LoadFileReplacesPagesOnlyOnSuccessAndDefaultsToBlack)
{
    TestReaders readers({{L"tst", L"a", scriptedA}});
    TempFolder folder;
    const std::wstring accepted = folder.write("yes.tst", "a:accept");
    const std::wstring refused = folder.write("no.tst", "a:refuse");
    QzInkLoader* loader = qzCreateInkLoader();
    ASSERT_NE(loader, nullptr);
    qz::InkDocument document;
    // Two pages at the start make the outcomes distinct: a failed load has to leave 2, and a
    // successful one has to leave 1, not 3.
    document.addPage(qz::InkPage());
    document.addPage(qz::InkPage());

    EXPECT_EQ(qzInkLoaderLoadFile(loader, refused.c_str(), &document), 0);
    EXPECT_EQ(document.pageCount(), 2);
    EXPECT_EQ(qzInkLoaderLoadFile(loader, nullptr, &document), 0);
    EXPECT_EQ(document.pageCount(), 2);
    EXPECT_EQ(qzInkLoaderLoadFile(loader, accepted.c_str(), &document), 1);
    ASSERT_EQ(document.pageCount(), 1);
    const qz::InkStroke& stroke = document.pages[0].strokes[0];
    // This call has no colour arguments, so the stroke is expected in opaque black.
    EXPECT_EQ(stroke.alpha, 255);
    EXPECT_EQ(stroke.red, 0);
    EXPECT_EQ(stroke.green, 0);
    EXPECT_EQ(stroke.blue, 0);
    qzInkLoaderDestroy(loader);
}

TEST(LoaderApi, LoadInkDocumentNeedsAnAcceptedFileWithAPage)
{
    TestReaders readers({{L"tst", L"a", scriptedA}, {L"echo", L"echo", echoBytes}});
    TempFolder folder;
    struct Case {
        std::string name;
        std::string bytes;
        bool loaded;
    };
    // The bytes "a:accept" load under .tst but not under .other, so the extension decides too. A
    // reader that throws or runs out of memory has to end in a null handle, not in an exception
    // that reaches the caller.
    const Case cases[] = {
        {"page.tst", "a:accept", true},   {"page.echo", "xyz", true},    {"page.tst", "a:refuse", false},
        {"page.tst", "a:throw", false},   {"page.tst", "a:nomem", false}, {"empty.echo", "", false},
        {"page.other", "a:accept", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.bytes);
        const std::wstring path = folder.write(c.name, c.bytes);
        const auto document = adopt(qzLoadInkDocument(path.c_str(), 1, 2, 3));
        ASSERT_EQ(document != nullptr, c.loaded);
        if (document) {
            EXPECT_EQ(document->pageCount(), 1);
            // 3 is the last colour argument of the call above, which shows that the caller's
            // colour reaches the stroke.
            EXPECT_EQ(document->pages[0].strokes[0].blue, 3);
        }
    }
    EXPECT_EQ(qzLoadInkDocument(nullptr, 0, 0, 0), nullptr);
}

// A source that delivers its bytes in pieces of a fixed size, and may claim
// to have delivered more than it was asked for.
struct ChunkedSource {
    std::string bytes;
    size_t chunk;
    bool overClaims = false;
    size_t at = 0;
    std::vector<size_t> capacities{};

    // Static, so that it converts to a plain callback pointer; the object itself travels through
    // userData.
    static size_t read(void* buffer, size_t capacity, void* userData)
    {
        auto& source = *static_cast<ChunkedSource*>(userData);
        source.capacities.push_back(capacity);
        // Limited by the room offered, the piece size and what is left. With 10000 bytes and
        // pieces of 4096 the calls deliver 4096, 4096, 1808 and then 0. Since at never passes the
        // end, the subtraction cannot wrap.
        const size_t count = std::min({capacity, source.chunk, source.bytes.size() - source.at});
        source.bytes.copy(static_cast<char*>(buffer), count, source.at);
        source.at += count;
        // Only a completely filled buffer is over-claimed: 4096 bytes are written but 9096
        // reported. A loader that believed the number would read past its buffer.
        return source.overClaims && count == capacity ? capacity + 5000 : count;
    }
};

TEST(LoaderApi, StreamsReadTheSameWhateverTheCallbackDeliversPerCall)
{
    TestReaders readers({{L"echo", L"echo", echoBytes}});
    std::string bytes;
    // Multiples of 7 repeat after 256 bytes, and i / 256 shifts each further block by one: byte 0
    // is 0 and byte 256 is 1. A block that is lost, doubled or swapped therefore changes the text.
    for (int i = 0; i < 10000; ++i)
        bytes.push_back(static_cast<char>(i * 7 + i / 256));

    struct Case {
        size_t chunk;
        bool overClaims;
    };
    // Pieces of 1, 7 and 4095 stay below the 4096 requested, so a short delivery must not be taken
    // for the end of the stream.
    for (const Case& c : {Case{1, false}, Case{7, false}, Case{4095, false}, Case{4096, false}, Case{4096, true}}) {
        SCOPED_TRACE(std::to_string(c.chunk) + (c.overClaims ? " over-claiming" : ""));
        ChunkedSource source{bytes, c.chunk, c.overClaims};
        const auto document = adopt(qzLoadFromStreamInkDocument(&ChunkedSource::read, &source, L"echo", 0, 0, 0));
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(echoed(*document), bytes);
        // The request stays at 4096 even after short deliveries; the loader does not ask merely
        // for the remainder of a buffer.
        for (size_t capacity : source.capacities)
            EXPECT_EQ(capacity, 4096u);
    }
}

TEST(LoaderApi, StreamFailures)
{
    TestReaders readers({{L"echo", L"echo", echoBytes}});
    ChunkedSource empty{"", 4096};
    EXPECT_EQ(qzLoadFromStreamInkDocument(&ChunkedSource::read, &empty, L"echo", 0, 0, 0), nullptr);
    // This source does have bytes, so the first refusal below comes from the unknown extension and
    // not from an empty stream.
    ChunkedSource data{"abc", 4096};
    EXPECT_EQ(qzLoadFromStreamInkDocument(&ChunkedSource::read, &data, L"none", 0, 0, 0), nullptr);
    EXPECT_EQ(qzLoadFromStreamInkDocument(&ChunkedSource::read, &data, nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(qzLoadFromStreamInkDocument(nullptr, &data, L"echo", 0, 0, 0), nullptr);
}

TEST(LoaderApi, WritingToAStreamIsNotSupported)
{
    // ADD_FAILURE records the failure without returning, which a callback with a size_t result
    // needs; the fatal ASSERT macros only work in functions returning void.
    const QzWriteCallback mustNotRun = [](const void*, size_t, void*) -> size_t {
        ADD_FAILURE() << "the write callback ran";
        return 0;
    };
    qz::InkDocument document;
    // With a page present, the -1 cannot be put down to an empty document.
    document.addPage(qz::InkPage());
    EXPECT_EQ(qzWriteToStreamInkDocument(mustNotRun, nullptr, L"notes", &document), -1);
    EXPECT_EQ(qzWriteToStreamInkDocument(nullptr, nullptr, nullptr, nullptr), -1);
}

} // namespace
