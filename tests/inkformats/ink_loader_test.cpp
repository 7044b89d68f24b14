/*
 * Checks how qz::InkLoader picks readers by extension, hands them a file or a stream, and replaces
 * the caller's document only when a load succeeds. Each test sets up its own TestReaders before it
 * constructs the loader. The reader bodies refuse, echo the input back as ink, or follow a script
 * held in the input itself. Results are read from the document or from locals that the lambdas
 * capture by reference. loadFile moves on through the candidates, while loadFromIOStream stops at
 * the first one.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/callback_read_stream_buf.h"
#include "inkformats/ink_loader.h"
#include "inkformats/plugins/module/scripted_reader.h"
#include "loader_test_support.h"

namespace {

using qztest::echoBytes;
using qztest::echoed;
using qztest::ReadBody;
using qztest::TempFolder;
using qztest::TestReaders;

// The letter tells readScripted which part of the input is meant for this reader, so one text such
// as "a:refuse b:throw" can steer several readers differently. It is captured by value because the
// body runs after this function has returned.
ReadBody scripted(char letter)
{
    return [letter](qz::DocumentHandler& handler, const std::wstring&, std::istream& input) {
        return qztest::readScripted(handler, input, letter);
    };
}

// For tests where the reader only has to be found: the body neither reads the input nor touches
// the handler.
ReadBody refuse()
{
    return [](qz::DocumentHandler&, const std::wstring&, std::istream&) { return false; };
}

// Keeps the order of the readers, and copies into std::wstring so that comparisons are by text and
// not by pointer.
std::vector<std::wstring> descriptions(const std::vector<qz::DocumentReader*>& readers)
{
    std::vector<std::wstring> result;
    for (qz::DocumentReader* reader : readers)
        result.push_back(reader->getDescription());
    return result;
}

// The blank pages serve as a marker: a count that is unchanged after a load shows that the
// caller's document was left alone.
qz::InkDocument documentOfPages(int count)
{
    qz::InkDocument document;
    for (int i = 0; i < count; ++i)
        document.addPage(qz::InkPage());
    return document;
}

TEST(InkLoader, TestReadersFollowTheBuiltInReaders)
{
    TestReaders readers({{L"tst", L"one", refuse()}, {L"tst", L"two", refuse()}});
    qz::InkLoader loader;
    std::vector<std::unique_ptr<qz::DocumentReader>> builtIn;
    qz::addBuiltInReaders(builtIn);
    // The built-in list is counted here instead of being written as a number, so adding a built-in
    // reader does not break the test. The two test readers must then hold the last two indexes, in
    // the order they were given.
    ASSERT_EQ(loader.readerCount(), static_cast<int>(builtIn.size() + 2));
    EXPECT_STREQ(loader.reader(loader.readerCount() - 2)->getDescription(), L"one");
    EXPECT_STREQ(loader.reader(loader.readerCount() - 1)->getDescription(), L"two");
}

TEST(InkLoader, ReadersAreChosenByTheLowerCasedTextAfterTheLastDot)
{
    // The path's extension is lower-cased but the reader's is not. A reader registered as "PNG" is
    // therefore found by neither page.png nor page.PNG, since both look for "png".
    TestReaders readers({{L"pgd", L"pgd", refuse()},
                         {L"xml", L"first xml", refuse()},
                         {L"PNG", L"capital", refuse()},
                         {L"xml", L"second xml", refuse()}});
    qz::InkLoader loader;
    struct Case {
        std::wstring path;
        std::vector<std::wstring> found;
    };
    // In "/data/my.folder/page" the last dot belongs to the folder, and no reader may match what
    // follows it.
    const Case cases[] = {
        // The built-in reader of the extension comes before the test reader.
        {L"/data/page.pgd", {L"Anoto PGD Files", L"pgd"}},
        {L"/data/page.PGD", {L"Anoto PGD Files", L"pgd"}},
        {L"/data/page.tar.Pgd", {L"Anoto PGD Files", L"pgd"}},
        {L"/data/page.xml", {L"dppML Files", L"Anoto Xml Files", L"first xml", L"second xml"}},
        {L"/data/page.png", {}},
        {L"/data/page.PNG", {}},
        {L"notes", {}},
        {L"/data/my.folder/page", {}},
        {L"/data/page.", {}},
        {L"/data/page.pgdx", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(descriptions(loader.findReaders(c.path)), c.found);
    }
    EXPECT_EQ(descriptions(loader.findReadersByExtension(L"XML")),
              (std::vector<std::wstring>{L"dppML Files", L"Anoto Xml Files", L"first xml", L"second xml"}));
    // This call takes a bare extension and does not split at a dot, so "my.xml" does not match
    // "xml".
    EXPECT_TRUE(loader.findReadersByExtension(L"my.xml").empty());
}

// Each candidate gets a fresh builder and the file from its first byte; a
// refusal, an exception or exhausted memory all just move on to the next.
TEST(InkLoader, EveryCandidateStartsAfreshFromTheFirstByte)
{
    // Leaves as much behind as a reader can: a throwing exception mask, whitespace skipping turned
    // off, the position at the end and a finished page. If any of it reached the echo reader, the
    // echoed bytes or the page count would be wrong.
    const ReadBody spoilStream = [](qz::DocumentHandler& handler, const std::wstring&, std::istream& input) {
        input.exceptions(std::ios::failbit | std::ios::badbit);
        input.unsetf(std::ios::skipws);
        input.seekg(0, std::ios::end);
        handler.startPage();
        handler.endPage();
        return false;
    };
    TestReaders readers({{L"tst", L"a", scripted('a')},
                         {L"tst", L"b", scripted('b')},
                         {L"tst", L"c", scripted('c')},
                         {L"tst", L"spoil", spoilStream},
                         {L"tst", L"echo", echoBytes}});
    TempFolder folder;
    const std::string bytes = "a:refuse b:throw c:nomem";
    const std::wstring path = folder.write("page.tst", bytes);
    qz::InkLoader loader;
    // Starting with three pages shows that a successful load replaces the document: one page must
    // remain, not four.
    qz::InkDocument document = documentOfPages(3);

    ASSERT_TRUE(loader.loadFile(document, path, 7, 8, 9));

    ASSERT_EQ(document.pageCount(), 1);
    const qz::InkPage& page = document.pages[0];
    EXPECT_EQ(page.width, 53760);
    EXPECT_EQ(page.address, (std::array<uint16_t, 4>{0, 0, 0, 0}));
    ASSERT_EQ(page.strokes.strokeCount(), 1);
    const qz::InkStroke& stroke = page.strokes[0];
    EXPECT_EQ(echoed(document), bytes);
    EXPECT_EQ(stroke.scaleX, 65536);
    EXPECT_EQ(stroke.thickness, 128);
    EXPECT_EQ(stroke.alpha, 255);
    EXPECT_EQ(stroke.red, 7);
    EXPECT_EQ(stroke.green, 8);
    EXPECT_EQ(stroke.blue, 9);
}

TEST(InkLoader, ReaderGetsThePathAndAStreamAtItsStart)
{
    std::wstring seenName;
    // Starts at -1 so that the check for position 0 also fails if the reader was never called.
    std::streamoff seenPosition = -1;
    const ReadBody look = [&](qz::DocumentHandler&, const std::wstring& name, std::istream& input) {
        seenName = name;
        seenPosition = input.tellg();
        return false;
    };
    TestReaders readers({{L"tst", L"look", look}});
    TempFolder folder;
    const std::wstring path = folder.write("page.tst", "abc");
    qz::InkLoader loader;
    qz::InkDocument document;
    EXPECT_FALSE(loader.loadFile(document, path, 0, 0, 0));
    EXPECT_EQ(seenName, path);
    EXPECT_EQ(seenPosition, 0);
}

// Whatever fails, the caller's pages stay, and readers see no input that is
// not a regular file (a directory would otherwise "open" as an empty file).
TEST(InkLoader, FailedLoadsKeepTheCallersPages)
{
    int reads = 0;
    const ReadBody counting = [&](qz::DocumentHandler& handler, const std::wstring& name, std::istream& input) {
        ++reads;
        return echoBytes(handler, name, input);
    };
    TestReaders readers({{L"tst", L"a", scripted('a')}, {L"cnt", L"counting", counting}});
    TempFolder folder;
    folder.write("refused.tst", "a:refuse");
    folder.write("thrown.tst", "a:throw");
    std::filesystem::create_directory(folder.path() / "folder.cnt");
    folder.write("page.none", "x");
    const std::wstring base = folder.path().wstring() + L"/";
    // The two .tst files reach a reader that refuses or throws. The three .cnt paths are a
    // directory, a missing file and a name with a lone surrogate, which has no UTF-8 form, so the
    // counting reader must not run for them. No reader is registered for page.none.
    const std::wstring paths[] = {
        base + L"refused.tst", base + L"thrown.tst", base + L"folder.cnt",
        base + L"missing.cnt",  base + L"page.none",  base + std::wstring(1, wchar_t(0xD800)) + L".cnt",
    };
    qz::InkLoader loader;
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(std::string(path.begin() + static_cast<long>(base.size()), path.end()));
        qz::InkDocument document = documentOfPages(2);
        EXPECT_FALSE(loader.loadFile(document, path, 0, 0, 0));
        EXPECT_EQ(document.pageCount(), 2);
    }
    EXPECT_EQ(reads, 0);
}

TEST(InkLoader, PathsAreOpenedAsUtf8)
{
    TestReaders readers({{L"tst", L"echo", echoBytes}});
    TempFolder folder;
    // The file is created under its UTF-8 bytes and loaded below by the same name in wide
    // characters.
    folder.write("\xC3\xA9t\xC3\xA9.tst", "ok");
    qz::InkLoader loader;
    qz::InkDocument document;
    ASSERT_TRUE(loader.loadFile(document, folder.path().wstring() + L"/\u00E9t\u00E9.tst", 0, 0, 0));
    EXPECT_EQ(echoed(document), "ok");
}

TEST(InkLoader, StreamsGoToTheFirstReaderOfTheExtensionOnly)
{
    int secondReads = 0;
    const ReadBody second = [&](qz::DocumentHandler& handler, const std::wstring& name, std::istream& input) {
        ++secondReads;
        return echoBytes(handler, name, input);
    };
    std::wstring seenName;
    const ReadBody first = [&](qz::DocumentHandler& handler, const std::wstring& name, std::istream& input) {
        seenName = name;
        return qztest::readScripted(handler, input, 'a');
    };
    TestReaders readers({{L"tst", L"first", first}, {L"tst", L"second", second}});
    qz::InkLoader loader;

    struct Case {
        std::string bytes;
        bool loaded;
    };
    // The second reader would accept any of these inputs, so the three failures also prove that
    // there is no fallback. The upper-case "TST" passed below must still find "tst".
    const Case cases[] = {{"a:accept", true}, {"a:refuse", false}, {"a:throw", false}, {"a:nomem", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::istringstream input(c.bytes);
        qz::InkDocument document = documentOfPages(2);
        EXPECT_EQ(loader.loadFromIOStream(document, input, L"TST", 0, 0, 0), c.loaded);
        EXPECT_EQ(document.pageCount(), c.loaded ? 1 : 2);
    }
    // A stream has no path, so the reader is given this fixed name instead.
    EXPECT_EQ(seenName, L"loadFromIOStream");
    EXPECT_EQ(secondReads, 0);

    std::istringstream input("x");
    qz::InkDocument document;
    EXPECT_FALSE(loader.loadFromIOStream(document, input, L"page.tst", 0, 0, 0));
}

// The caller's stream is read on from where it stands, and a reader may seek
// in it even when the caller's stream cannot.
TEST(InkLoader, StreamsAreNotRewoundAndAreSeekable)
{
    const ReadBody seekBack = [](qz::DocumentHandler& handler, const std::wstring& name, std::istream& input) {
        input.seekg(0, std::ios::end);
        // Four is the length of "DATA" alone: the "skip" already consumed must not be part of what
        // the reader sees.
        if (input.tellg() != 4)
            return false;
        input.seekg(0);
        return echoBytes(handler, name, input);
    };
    TestReaders readers({{L"tst", L"seek back", seekBack}});
    qz::InkLoader loader;

    struct Source {
        std::string bytes;
        size_t at = 0;
    };
    Source source{"skipDATA"};
    // Delivers one byte per call whatever size is asked for, and 0 at the end, so the loader has
    // to keep reading after short reads.
    const QzReadCallback callback = [](void* buffer, size_t, void* userData) -> size_t {
        auto& s = *static_cast<Source*>(userData);
        if (s.at == s.bytes.size())
            return 0;
        static_cast<char*>(buffer)[0] = s.bytes[s.at++];
        return 1;
    };
    qz::callbackReadStreamBuf unseekable(callback, &source);
    std::istream input(&unseekable);
    char skipped[4];
    input.read(skipped, 4);
    // A failed tellg returns -1 without setting failbit, so the stream can still be read by the
    // load below.
    ASSERT_EQ(input.tellg(), -1); // the caller's stream cannot tell or seek

    qz::InkDocument document;
    ASSERT_TRUE(loader.loadFromIOStream(document, input, L"tst", 0, 0, 0));
    EXPECT_EQ(echoed(document), "DATA");
}

} // namespace
