/*
 * Checks that the text format is read into the right events and that a saved document reads back
 * the same. The reader gets short files with their event lists, then a large mixed file that is
 * read under several window, run and thread settings and must give the same events and documents
 * as one plain pass. The writer is tested on exact bytes, on a save followed by a load, and on
 * coordinates it has to refuse. Its documents are made by builder callbacks and saved through the
 * registry.
 */
#include "recognition/engine_formats.h"
#include "document/quillane_format.h"
#include "document/reader_registry.h"
#include "document/writer_registry.h"
#include "app_fuzz_seed.h"
#include "io_support.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>

using namespace quillane;
using namespace quillane::testing;

namespace {

std::string joined(const std::vector<std::string>& events)
{
    std::string text;
    for (const std::string& e : events)
        text += (text.empty() ? "" : "; ") + e;
    return text;
}

} // namespace

TEST(QuillaneReader, LinesBecomeEvents)
{
    struct Case {
        const char* name;
        std::string file;
        bool result;
        std::string events;
    };
    // AddSession starts a page and sends again the strokes read so far: in the session form case
    // the first one repeats one stroke and the second repeats two, each once, so replayed strokes
    // are not collected again. A line that begins with two numbers becomes a point, while 12 abc
    // has one and is kept as a script line.
    const std::vector<Case> cases = {
        {"empty file", "", true, ""},
        {"zero-width box is skipped", "StartPage\nSetPageBox 0 0 0 10\nAddStroke\n1 2\n", true,
         "startPage; startStroke; addPoint 1 2"},
        {"box", "StartPage\nSetPageBox 1 2 30 40\n", true, "startPage; setPageBox 1 2 30 40"},
        {"box with three numbers is skipped", "StartPage\nSetPageBox 1 2 30\n", true, "startPage"},
        {"box before any page fails", "SetPageBox 0 0 100 100\nAddStroke\n1 1\n", false, ""},
        {"keywords in any case", "ADDSTROKE\n1 1\naddStroke\n2 2\n", true,
         "startStroke; addPoint 1 1; startStroke; addPoint 2 2"},
        {"AddStroke2 is a script line", "AddStroke2 1 2 3\n", true, "addCommand AddStroke2 1 2 3"},
        {"comment keeps its blanks", "  # word\n", true, "addCommand   # word"},
        {"point with trailing text", "12 34 extra\n", true, "addPoint 12 34"},
        {"number and word", "12 abc\n", true, "addCommand 12 abc"},
        {"exponents and signs", "1e2 -3.5\n+4 .5\n", true, "addPoint 100 -3.5; addPoint 4 0.5"},
        {"empty line is an empty script line", "\n", true, "addCommand "},
        {"session form", "AddStroke\n0 0\n1 1\nAddSession\nAddStroke\n2 2\nAddSession\n", true,
         "startStroke; addPoint 0 0; addPoint 1 1; startPage; startStroke; addPoint 0 0; addPoint 1 1; startStroke; "
         "addPoint 2 2; startPage; startStroke; addPoint 0 0; addPoint 1 1; startStroke; addPoint 2 2"},
        {"session pages repeat script lines, not comments", "# c\nX 1\nAddSession\n", true,
         "addCommand # c; addCommand X 1; startPage; addCommand X 1"},
        {"comments before the first page stay on it", "# c\nStartPage\nAddStroke\n1 1\nStartPage\n", true,
         "addCommand # c; startStroke; addPoint 1 1; startPage"},
        {"comments before the first stroke without pages", "# c\nAddStroke\n1 1\n", true,
         "addCommand # c; startPage; startStroke; addPoint 1 1"},
        // Mended: the first page start is sent, so an empty first page stays.
        {"empty first page", "StartPage\nStartPage\nAddStroke\n1 1\n", true,
         "startPage; startPage; startStroke; addPoint 1 1"},
        // Mended: the writer never puts text after these words, so such a
        // line is a script line and keeps its arguments.
        {"AddStroke with arguments", "StartPage\nAddStroke 1 2 3 4\n", true, "startPage; addCommand AddStroke 1 2 3 4"},
        {"StartPage with arguments", "StartPage x\n", true, "addCommand StartPage x"},
        {"trailing blanks after a keyword", "StartPage \nAddStroke\t\n", true, "startPage; startStroke"},
        // Mended: CRLF line ends read like LF.
        {"CRLF", "StartPage\r\nSetPageBox 0 0 10 10\r\nAddStroke\r\n1 2\r\nX a\r\n", true,
         "startPage; setPageBox 0 0 10 10; startStroke; addPoint 1 2; addCommand X a"},
        {"no line end at the end", "StartPage\nAddStroke\n1 2", true, "startPage; startStroke; addPoint 1 2"},
        // Mended: a bad byte costs one character, not the line.
        {"invalid UTF-8 after a point", "AddStroke\n1 2\xff\n", true, "startStroke; addPoint 1 2"},
        {"invalid UTF-8 after a keyword", "StartPage\xC3\nAddStroke\n", true, "addCommand StartPage\xFD; startStroke"},
    };
    qztest::TempFolder folder;
    QuillaneReader reader;
    for (const Case& c : cases) {
        quillane::testing::appReaderFuzzSeed("a.qnf", c.file);
        RecordingReceiver receiver;
        EXPECT_EQ(reader.read(receiver, folder.write("a.qnf", c.file)), c.result) << c.name;
        // Events sent before a refusal are not compared, so the empty text of a failing case does
        // not claim that none were sent.
        if (c.result) {
            EXPECT_EQ(joined(receiver.events), c.events) << c.name;
        }
    }
}

TEST(QuillaneReader, InvalidBytesKeepTheRestOfAScriptLine)
{
    qztest::TempFolder folder;
    Document document;
    // Each bad byte, 0xFF and 0xFE, turns into one U+FFFD, while the valid pair 0xC3 0xA9 after
    // them is still read as one character.
    ASSERT_TRUE(createAllReaders().read(document, folder.write("a.qnf", "StartPage\nLabel \xff\xfe text \xC3\xA9\n")));
    ASSERT_EQ(document.page(0).script.size(), 1u);
    EXPECT_EQ(document.page(0).script.begin()->toText(), L"Label \uFFFD\uFFFD text \u00E9");
}

TEST(QuillaneReader, NumbersIgnoreTheProcessLocale)
{
    // A named variable, so that it lives until the end of the test. The point must stay the
    // decimal sign, so 1,5 2 is no pair of numbers and becomes a script line.
    GlobalCommaLocale comma;
    qztest::TempFolder folder;
    RecordingReceiver receiver;
    ASSERT_TRUE(QuillaneReader().read(receiver, folder.write("a.qnf", "1.5 2.5\n1,5 2\nStartPage\nSetPageBox 0.5 0 1000.25 2\n")));
    EXPECT_EQ(joined(receiver.events), "addPoint 1.5 2.5; addCommand 1,5 2; startPage; setPageBox 0.5 0 1000.25 2");
}

TEST(QuillaneReader, UnreadableFiles)
{
    qztest::TempFolder folder;
    RecordingReceiver receiver;
    QuillaneReader reader;
    EXPECT_FALSE(reader.read(receiver, folder.write("x", "") + L"/missing.qnf"));
    EXPECT_FALSE(reader.read(receiver, widePath(folder.path())));
    // The length 7 counts the zero and the b; without it the string would end at a.qnf.
    EXPECT_FALSE(reader.read(receiver, std::wstring(L"a.qnf\0b", 7)));
    EXPECT_TRUE(receiver.events.empty());
}

// Each session page replays all the strokes read before it; a small file must
// not make that grow without bound.
TEST(QuillaneReader, SessionReplayHasALimit)
{
    // One stroke of 20000 points replayed by 1000 session lines would come to 20 million points
    // from a file of about 91 kilobytes, so the read has to give false.
    std::string file = "AddStroke\n";
    for (int i = 0; i < 20000; ++i)
        file += "1 1\n";
    for (int i = 0; i < 1000; ++i)
        file += "AddSession\n";
    qztest::TempFolder folder;
    DocumentReceiver ignore;
    EXPECT_FALSE(QuillaneReader().read(ignore, folder.write("a.qnf", file)));
}

namespace {

// Events with every number's bits, so that readings compare exactly.
class BitsRecording : public RecordingReceiver {
public:
    // Printed floats could hide small differences. The bits tell 0 from -0, which give 0 and
    // 2147483648, and 2 gives 1073741824.
    void addPoint(float x, float y) override
    {
        events.push_back("addPoint " + std::to_string(std::bit_cast<std::uint32_t>(x)) + " "
                         + std::to_string(std::bit_cast<std::uint32_t>(y)));
    }
};

// Strokes of point lines as the writer makes them, with lines the quick
// reading refuses among them: script lines, numbers only the stream reads,
// bad bytes, CRLF, keywords, a session page, a long script line and no line
// end at the end. With `failing`, a page box before any page ends the read
// half-way.
std::string mixedFile(bool failing)
{
    std::string file = failing ? "AddStroke\n" : "# comment\nStartPage\nSetPageBox 0 0 2100 2970\n";
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-50.0, 3000.0);
    const char* odd[] = {"12 abc", "1e-50 2", "3.4e99999 1", "+4 .5", "-0 0", "7 8 extra", "\xff\xfe 1 2", "",
                         "1.5 2.5\r", "AddStroke 1 2", "  addSTROKE  ", "X \xC3\xA9", "0.1e1 2E-1"};
    for (int s = 0; s < 120; ++s) {
        file += s % 3 ? "AddStroke\n" : "addstroke \r\n";
        if (s == 1)
            file += "1e-50 2\n";  // a point only the stream reads, before the session page
        for (int i = 0; i < 20 + s % 13; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%f %f\n", coordinate(random), coordinate(random));
            file += line;
            // The remainder is 0 at shifting places in the strokes: stroke 0 gets an odd line
            // after its first point, stroke 1 after its seventh, where (1 + 6) % 13 picks the
            // empty line.
            if ((s * 31 + i) % 37 == 0)
                file += std::string(odd[(s + i) % std::size(odd)]) + "\n";
        }
        // The failing file has no StartPage before this place, as its first one would follow
        // stroke 80, so the box is refused after 51 strokes. The other file gets a session page
        // here.
        if (s == 50)
            file += failing ? "SetPageBox 0 0 10 10\n" : "AddSession\n";
        // The script line has over 300 characters, which is longer than a whole window in the
        // splits of 100 bytes and less.
        if (s == 80)
            file += "StartPage\nLabel " + std::string(300, 'w') + "\n";
    }
    file += "5 6";
    return file;
}

} // namespace

// The lines of a file are converted in runs, on several threads, and a large
// file in windows; whatever the split, the events are those of one run read
// on one thread.
TEST(QuillaneReader, RunsAndWindowsReadAsOneRun)
{
    // The reference: a window of 16 MiB and runs of 1 GiB are far above the file's size, so one
    // thread reads it as a single run.
    const QnfReadSplit whole{std::size_t{1} << 24, std::size_t{1} << 30, 1};
    // The first two cut one window into small runs for several threads, the next two also shrink
    // the window to 100 bytes and to 1 byte, and the last has small windows on one thread.
    const QnfReadSplit splits[] = {
        {std::size_t{1} << 24, 1, 4},
        {std::size_t{1} << 24, 500, 16},
        {100, 1, 3},
        {1, 1, 2},
        {4096, 1000, 1},
    };
    qztest::TempFolder folder;
    for (const bool failing : {false, true}) {
        const std::wstring path = folder.write("mixed.qnf", mixedFile(failing));
        BitsRecording expected;
        ASSERT_EQ(QuillaneReader(whole).read(expected, path), !failing);
        ASSERT_GT(expected.events.size(), 1000u);
        ASSERT_NE(std::find(expected.events.begin(), expected.events.end(), "addPoint 0 1073741824"),
                  expected.events.end());
        // The same file is read again into a builder, because the finished documents are compared
        // as well as the events. For the failing file this compares what was built before the
        // refusal.
        DocumentBuilder expectedBuilder;
        QuillaneReader(whole).read(expectedBuilder, path);
        const Document& expectedDocument = expectedBuilder.finish();
        for (const QnfReadSplit& split : splits) {
            const std::string name = "window " + std::to_string(split.windowBytes) + ", runs of "
                                     + std::to_string(split.runBytes) + ", threads " + std::to_string(split.threads)
                                     + (failing ? ", failing" : "");
            BitsRecording read;
            EXPECT_EQ(QuillaneReader(split).read(read, path), !failing) << name;
            EXPECT_EQ(read.events, expected.events) << name;
            DocumentBuilder builder;
            QuillaneReader(split).read(builder, path);
            const Document& document = builder.finish();
            EXPECT_EQ(describe(document), describe(expectedDocument)) << name;
            ASSERT_EQ(document.pageCount(), expectedDocument.pageCount()) << name;
            for (std::size_t p = 0; p < document.pageCount(); ++p)
                EXPECT_TRUE(document.page(p).strokes == expectedDocument.page(p).strokes) << name << ", page " << p;
        }
    }
}

TEST(QuillaneWriter, WritesLinesAsTheReaderExpects)
{
    GlobalCommaLocale comma;
    Document document;
    // No startPage is sent first, yet the file has to begin with StartPage, since a box before a
    // page makes the reader fail.
    buildDocument(document, [](DocumentBuilder& b) {
        b.setPageBox(0, 0, 2100, 2970);
        b.addCommand(L"AddActiveBox 1 2 3 4");
        b.addCommand(L"# note");
        b.startStroke();
        b.addPoint(120.5f, 300);
        b.addPoint(-1.25f, 1234567);
        b.startStroke();
        b.addPoint(0.1f, 2);
        b.startPage();
        // These characters take two, three and four bytes in UTF-8, so each longer form of the
        // encoding is covered.
        b.addCommand(L"AddString \u00E9\u20AC\U0001D11E");
    });
    qztest::TempFolder folder;
    const std::filesystem::path path = folder.path() / "out.qnf";
    ASSERT_TRUE(createAllWriters().save(document, widePath(path)));
    EXPECT_EQ(fileBytes(path),
              "StartPage\nSetPageBox 0.000000 0.000000 2100.000000 2970.000000\nAddActiveBox 1 2 3 4\n# note\n"
              "AddStroke\n120.500000 300.000000\n-1.250000 1234567.000000\nAddStroke\n0.100000 2.000000\n"
              "StartPage\nAddString \xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\n");
}

TEST(QuillaneWriter, RoundTrip)
{
    Document document;
    buildDocument(document, [](DocumentBuilder& b) {
        b.startPage();  // an empty first page
        b.startPage();
        b.setPageBox(-10, 5, 2100, 2970);
        b.addCommand(L"AddActiveBox 0 0 100 50");
        b.addCommand(L"# comment");
        // This line and the next look like keywords, but the arguments after them make the reader
        // keep them as script lines, so they must not turn into a stroke or a page.
        b.addCommand(L"AddStroke 1 2 3 4");
        b.addCommand(L"StartPage next");
        b.startStroke();
        b.addPoint(0.5f, -3.25f);
        b.addPoint(1e6f, 2e-3f);
        b.startPage();
        b.addCommand(L"# only a comment");
        b.startPage();
        b.startStroke();
        b.addPoint(7, 8);
    });
    const std::string before = describe(document);
    qztest::TempFolder folder;
    const std::wstring path = widePath(folder.path() / "round.qnf");
    ASSERT_TRUE(createAllWriters().save(document, path));
    Document back;
    ASSERT_TRUE(createAllReaders().read(back, path));
    EXPECT_EQ(describe(back), before);
    EXPECT_EQ(back.pageCount(), 4u);
    // A page without a set box gets one from its points: the single point 7 8 gives a corner there
    // and the size 0 0. Pages with neither points nor a set box show none.
    EXPECT_EQ(before, "[page][page box -10 5 2100 2970 {AddActiveBox 0 0 100 50} {# comment} {AddStroke 1 2 3 4} "
                      "{StartPage next} (0.5,-3.25 1e+06,0.002)][page {# only a comment}][page box 7 8 0 0 (7,8)]");
}

TEST(QuillaneWriter, CoordinatesThatCannotComeBackFailTheSave)
{
    struct Case {
        const char* name;
        float x, y;
    };
    const Case cases[] = {
        {"infinity", std::numeric_limits<float>::infinity(), 0},
        {"not a number", 0, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        Document document;
        buildDocument(document, [&](DocumentBuilder& b) {
            b.startStroke();
            b.addPoint(c.x, c.y);
        });
        qztest::TempFolder folder;
        const std::filesystem::path path = folder.path() / "out.qnf";
        // An old file stands at the target, so the test can see that a refused save leaves it
        // untouched.
        folder.write("out.qnf", "old");
        // The registry is kept in a variable because its writer is asked for the problem text
        // after the save; x.qnf just picks the writer by its extension.
        const WriterRegistry writers = createAllWriters();
        EXPECT_FALSE(writers.save(document, widePath(path))) << c.name;
        EXPECT_EQ(fileBytes(path), "old") << c.name;
        EXPECT_NE(writers.writerFor(L"x.qnf")->problem().find(L"cannot be stored"), std::wstring::npos) << c.name;
    }
}
