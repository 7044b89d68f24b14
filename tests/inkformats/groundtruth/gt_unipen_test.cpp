/*
 * Tests three readers that turn UNIPEN text into ink strokes and labelled units, and the writers
 * that save float and short inks as such text. The reading tests pass their content through
 * readWith, which calls the chosen reader with guarded buffers, copies what it returns into a
 * Result and frees the originals, so that tables of cases can be compared by value. The writing
 * tests compare whole files, feed written files back to the readers, and check that a refused save
 * leaves the old file as it was. A directory made anew for each test holds the files.
 */
#include "fuzz_seeds.h"
#include "gt_test_context.h"
#include "gt_unipen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh directory per test.
class UnipenFiles : public ::testing::Test {
protected:
    // The directory name joins the process id and the test name, so tests running in parallel do
    // not share files. Leftovers of an earlier run that had the same id are removed first, because
    // entries() counts on an empty start.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("gt_unipen_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    // The output stream is a temporary that closes at the end of its statement, so the returned
    // path can be read at once.
    std::string write(const std::string& content, const char* name = "in.unp") const
    {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    // Binary mode keeps carriage returns and line feeds as they are stored. A file that cannot be
    // opened gives an empty string, just like an empty file.
    static std::string read(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts what lies directly in the directory; a symbolic link counts as one entry, apart from
    // its target.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
};

// The first two read a file and the third reads a string in memory. Several expectations below
// differ along that line.
enum class Reader { full, simple, memory };
const Reader allReaders[] = {Reader::full, Reader::simple, Reader::memory};

const char* nameOf(Reader r)
{
    return r == Reader::full ? "full" : r == Reader::simple ? "simple" : "memory";
}

// Coordinates are compared exactly, so the expected values must be ones a float can hold, such as
// 3.5 or -4.25.
struct FPt {
    float x, y;
    bool operator==(const FPt&) const = default;
};

// Lets a failed comparison print coordinates instead of raw bytes; the test library finds it
// through the argument's namespace.
std::ostream& operator<<(std::ostream& os, const FPt& p)
{
    return os << "(" << p.x << "," << p.y << ")";
}

// A copy of a unit that stays valid after the reader's units are freed. Each range is a pair of
// begin and end stroke as the reader gave them. A real label "-" would look like a missing one, so
// test data must not use it.
struct UnitOut {
    int32_t kind;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    std::string label; // "-" for none
    bool operator==(const UnitOut&) const = default;
};

std::ostream& operator<<(std::ostream& os, const UnitOut& u)
{
    os << "{kind " << u.kind << " '" << u.label << "'";
    for (const auto& r : u.ranges)
        os << " " << r.first << "-" << r.second;
    return os << "}";
}

struct Result {
    bool ok = false;
    std::vector<std::vector<FPt>> strokes;
    std::string encoding, text, message;
    std::vector<UnitOut> units;
};

// Turning off ink or units passes null for those outputs. A size of zero still passes a valid
// pointer, but tells the reader that there is no room behind it.
struct Options {
    bool ink = true;
    bool units = true;
    size_t encodingSize = 32;
    size_t textSize = 64;
    size_t messageSize = 256;
};

// Copies the labels and ranges, so the result does not point into the units. With a count of zero
// the array is not touched and may be null.
std::vector<UnitOut> describe(const GtUnit* units, uint32_t count)
{
    std::vector<UnitOut> out;
    for (uint32_t u = 0; u < count; ++u) {
        UnitOut o{units[u].kind, {}, units[u].label ? units[u].label : "-"};
        for (uint32_t r = 0; r < units[u].rangeCount; ++r)
            o.ranges.emplace_back(units[u].beginStrokes[r], units[u].endStrokes[r]);
        out.push_back(o);
    }
    return out;
}

// Reads content through one of the readers; the file readers get it in a file.
// The content seeds the UNIPEN fuzz target.
Result readWith(GtContext* context, Reader reader, const std::string& content, const std::string& filePath,
                Options options = {})
{
    qztest::fuzzSeed("gt_unipen", content);
    // A failure to write is not reported. Tests use this to aim a reader at a missing directory or
    // at a directory itself: no file is made, and the reader meets the bad path.
    if (reader != Reader::memory)
        std::ofstream(filePath, std::ios::binary) << content;
    GtFloatInk ink{};
    // Each buffer is one byte longer than the reader is told, and filled with '#'. The last byte
    // must still be '#' afterwards, which shows a write past the stated size.
    std::vector<char> encoding(options.encodingSize + 1, '#'), text(options.textSize + 1, '#'),
        message(options.messageSize + 1, '#');
    // The odd start value catches a reader that returns without setting the count, as describe()
    // would then walk 12345 units from a null pointer.
    uint32_t count = 12345;
    GtUnit* units = nullptr;
    GtFloatInk* inkArgument = options.ink ? &ink : nullptr;
    uint32_t* countArgument = options.units ? &count : nullptr;
    GtUnit** unitsArgument = options.units ? &units : nullptr;
    Result r;
    switch (reader) {
    case Reader::full:
        r.ok = gtReadUnipenFile(context, inkArgument, filePath.c_str(), encoding.data(), options.encodingSize,
                                text.data(), options.textSize, countArgument, unitsArgument, message.data(),
                                options.messageSize);
        break;
    case Reader::simple:
        r.ok = gtReadUnipenFileSimple(context, inkArgument, filePath.c_str(), encoding.data(), options.encodingSize,
                                      text.data(), options.textSize, countArgument, unitsArgument, message.data(),
                                      options.messageSize);
        break;
    case Reader::memory:
        r.ok = gtReadUnipenText(context, inkArgument, content.c_str(), encoding.data(), options.encodingSize,
                                text.data(), options.textSize, countArgument, unitsArgument, message.data(),
                                options.messageSize);
        break;
    }
    EXPECT_EQ(encoding[options.encodingSize], '#');
    EXPECT_EQ(text[options.textSize], '#');
    EXPECT_EQ(message[options.messageSize], '#');
    // The search for the terminator stops at the stated size. A reader that forgets to terminate
    // therefore yields a string with '#' characters in it, not a read past the buffer.
    auto terminated = [](const std::vector<char>& b, size_t size) {
        return size == 0 ? std::string() : std::string(b.data(), strnlen(b.data(), size));
    };
    r.encoding = terminated(encoding, options.encodingSize);
    r.text = terminated(text, options.textSize);
    r.message = terminated(message, options.messageSize);
    // This also runs after a failed read. The ink began zeroed, so a reader that added nothing
    // leaves no strokes to copy.
    for (uint32_t i = 0; i < ink.strokeCount; ++i) {
        std::vector<FPt> s;
        for (const GtFloatPoint* p = gtInkStrokeBegin(&ink, i); p < gtInkStrokeEnd(&ink, i); ++p)
            s.push_back({p->x, p->y});
        r.strokes.push_back(s);
    }
    if (options.units) {
        r.units = describe(units, count);
        // The units belong to the caller even when the read failed, and freeing them takes the
        // same context and the count that came with them.
        gtFreeUnits(context, units, count);
    }
    gtInkFree(context, &ink);
    return r;
}

using UnipenRead = UnipenFiles;

TEST_F(UnipenRead, PenDataAndKeywords)
{
    struct Case {
        const char* name;
        std::string content;
        bool ok;
        std::vector<std::vector<FPt>> strokes;
        const char* encoding; // null: the reader's default
    };
    // A stroke begins at a pen-down and is kept once it has a point. Lines after it that do not
    // hold two numbers are passed over, and further numbers on a line are dropped, so "5 6 7"
    // gives (5, 6).
    const Case cases[] = {
        {"one stroke", ".PEN_DOWN\n1 2\n.PEN_UP\n", true, {{{1, 2}}}, nullptr},
        {"no line feed at the end", ".PEN_DOWN\n1 2", true, {{{1, 2}}}, nullptr},
        {"byte order mark", "\xEF\xBB\xBF.ENCODING UTF8\n.PEN_DOWN\n1 2\n.PEN_UP\n", true, {{{1, 2}}}, "UTF-8"},
        {"encoding UTF8", ".ENCODING UTF8\n.PEN_DOWN\n1 2\n", true, {{{1, 2}}}, "UTF-8"},
        {"other encoding", ".ENCODING \tISO-8859-1 more\r\n.PEN_DOWN\n1 2\n", true, {{{1, 2}}}, "ISO-8859-1"},
        {"carriage returns", ".PEN_DOWN\r\n1 2\r\n3.5 -4.25\r\n.PEN_UP\r\n", true, {{{1, 2}, {3.5f, -4.25f}}},
         nullptr},
        {"two pen-downs make one stroke; a last one without points none",
         "# comment\n.PEN_DOWN\n.PEN_DOWN\n1 2\n3 4\n.PEN_UP\n.PEN_DOWN\n", true, {{{1, 2}, {3, 4}}}, nullptr},
        {"pen-down without pen-up", ".PEN_DOWN\n1 2\n.PEN_DOWN\n3 4\n", true, {{{1, 2}}, {{3, 4}}}, nullptr},
        {"lines that are not points are skipped", ".PEN_DOWN\n1 2\nfoo\n3\n\n5 6 7\n", true, {{{1, 2}, {5, 6}}},
         nullptr},
        {"points after pen-up are ignored", ".PEN_DOWN\n1 2\n.PEN_UP\n7 8\n", true, {{{1, 2}}}, nullptr},
        {"unknown keywords and blank data", ".COORD X Y\n  \t\r\n.PEN_DOWN\n1 2\n", true, {{{1, 2}}}, nullptr},
        {"no points", ".COORD X Y\n.PEN_DOWN\n.PEN_UP\n", false, {}, nullptr},
        {"comments only", "# a\n#.PEN_DOWN\n", false, {}, nullptr},
    };
    IcuContext context;
    for (const Case& c : cases)
        for (Reader reader : allReaders) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(reader));
            const Result r = readWith(context, reader, c.content, path("in.unp"));
            EXPECT_EQ(r.ok, c.ok);
            EXPECT_EQ(r.strokes, c.strokes);
            // Without an .ENCODING line the memory reader reports UTF-8 and the file readers
            // windows-1252.
            EXPECT_EQ(r.encoding, c.encoding ? c.encoding : reader == Reader::memory ? "UTF-8" : "windows-1252");
            EXPECT_EQ(r.message, "");
            EXPECT_TRUE(r.units.empty());
            // Without an ink the same input succeeds.
            Options noInk;
            // This includes the two cases that failed above: having no points is an error only if
            // the caller asked for ink.
            noInk.ink = false;
            EXPECT_TRUE(readWith(context, reader, c.content, path("in.unp"), noInk).ok);
        }
    for (Reader reader : allReaders) {
        SCOPED_TRACE(nameOf(reader));
        EXPECT_FALSE(readWith(context, reader, "", path("in.unp")).ok) << "empty input";
    }
}

// Ahead of the first pen-down, a line that is neither blank, a comment nor a keyword stops the
// file readers. After a pen-down the same kind of line is skipped, as the "foo" case in the test
// above shows.
TEST_F(UnipenRead, UnexpectedLines)
{
    struct Case {
        std::string content;
        const char* message; // of the file readers; the memory reader ignores such lines
    };
    // The message quotes the line whole, with its leading blanks and its carriage return.
    const Case cases[] = {
        {".SEGMENT ? ? ? \"x\"\nstray\n.PEN_DOWN\n1 2\n", "Unexpected line: stray\n"},
        {"1 2\n.PEN_DOWN\n1 2\n", "Unexpected line: 1 2\n"},
        {".COORD X Y\n  x\r\n.PEN_DOWN\n1 2\n", "Unexpected line:   x\r\n"},
    };
    IcuContext context;
    for (const Case& c : cases)
        for (Reader reader : allReaders) {
            SCOPED_TRACE(c.content + nameOf(reader));
            Result r = readWith(context, reader, c.content, path("in.unp"));
            const bool file = reader != Reader::memory;
            EXPECT_EQ(r.ok, !file);
            EXPECT_EQ(r.message, file ? c.message : "");
            Options noMessage;
            // The message buffer decides the outcome: with no room for a message the file readers
            // carry on past the line and succeed.
            noMessage.messageSize = 0;
            r = readWith(context, reader, c.content, path("in.unp"), noMessage);
            EXPECT_TRUE(r.ok) << "ignored without a message buffer";
            // In the second case the stray "1 2" comes before the pen-down and adds no point, so
            // one stroke with one point is left.
            EXPECT_EQ(r.strokes, (std::vector<std::vector<FPt>>{{{1, 2}}}));
        }
}

constexpr int32_t C = gtUnitCharacter;
constexpr int32_t S = gtUnitSpace;

TEST_F(UnipenRead, FullSyntaxUnits)
{
    const std::string content = ".SEGMENT ? ? ? \"a b\"\n"
                                ".PEN_DOWN\n0 0\n1 1\n.PEN_UP\n"
                                ".PEN_DOWN\n2 2\n.PEN_UP\n"
                                ".PEN_DOWN\n3 3\n.PEN_UP\n"
                                ".SEGMENT CHARACTER 0 ? \"a\"\n"         // sample text: no unit
                                ".SEGMENT LINE_SEGMENT 0-2 ? \"a b\"\n"
                                ".SEGMENT WORD 1-2 ? \"b\"\n"            // sample text again
                                ".SEGMENT space 1 ? \" \"\n"
                                ".SEGMENT SENTENCE 0-2 ? ?\n"            // no label: no unit
                                ".DIACRITIC x 1-2 ? \"\xC2\xB4\"\n";
    IcuContext context;
    const Result r = readWith(context, Reader::full, content, path("in.unp"));
    EXPECT_TRUE(r.ok) << r.message;
    // The CHARACTER and WORD lines carry labels of sample text too, but these neither replace nor
    // extend the text of the first line.
    EXPECT_EQ(r.text, "a b");
    EXPECT_EQ(r.strokes.size(), 3u);
    // Units keep the order of the file. Segment ranges stay as written, so 0-2 gives {0, 2} and
    // the lone 1 gives {1, 1}, while the diacritic's 1-2 becomes {1, 3}, with the end one past its
    // last stroke.
    const std::vector<UnitOut> expected = {
        {gtUnitLineSegment, {{0, 2}}, "a b"},
        {S, {{1, 1}}, " "},
        {gtUnitDiacritic, {{1, 3}}, "\xC2\xB4"},
    };
    EXPECT_EQ(r.units, expected);

    Options noUnits;
    noUnits.units = false;
    EXPECT_TRUE(readWith(context, Reader::full, content, path("in.unp"), noUnits).ok);
    EXPECT_FALSE(readWith(context, Reader::full, content + ".SEGMENT LINE_SEGMENT 0-x ? \"a\"\n", path("in.unp")).ok)
        << "a malformed segment line fails the read";
}

TEST_F(UnipenRead, SimpleSyntaxAssignsTheTextToUnits)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<UnitOut> units;
        const char* message;
    };
    // Three strokes of one point each, numbered 0 to 2. In the cases that use them the segment
    // lines come first, so ranges name strokes that have not been read yet.
    const std::string strokes = ".PEN_DOWN\n0 0\n.PEN_UP\n.PEN_DOWN\n1 1\n.PEN_UP\n.PEN_DOWN\n2 2\n.PEN_UP\n";
    // Ends are stored one past the last stroke, so 1-2 becomes {1, 3} and the space's 1-0 becomes
    // the empty {1, 1}. The characters of the sample text are dealt out in order, "a" to the first
    // unit and "b" to the next. In the last two cases CHARACTER 0 names one stroke, but its range
    // runs to the end of the ink, {0, 3}.
    const Case cases[] = {
        {"delineations", ".SEGMENT ? ? ? \"ab\"\n.SEGMENT CHARACTER 0\n.SEGMENT CHARACTER 1-2\n" + strokes,
         {{C, {{0, 1}}, "a"}, {C, {{1, 3}}, "b"}}, ""},
        {"implicit units follow the strokes",
         ".SEGMENT ? ? ? \"ab\"\n.SEGMENT CHARACTER\n.PEN_DOWN\n0 0\n.PEN_UP\n.SEGMENT CHARACTER ?\n"
         ".PEN_DOWN\n1 1\n.PEN_UP\n.PEN_DOWN\n2 2\n.PEN_UP\n",
         {{C, {{0, 1}}, "a"}, {C, {{1, 3}}, "b"}}, ""},
        {"a blank label makes a space", ".SEGMENT ? ? ? \"a b\"\n.SEGMENT CHARACTER 0\n.SEGMENT space 1-0\n"
         ".SEGMENT CHARACTER 1-2\n" + strokes,
         {{C, {{0, 1}}, "a"}, {S, {{1, 1}}, " "}, {C, {{1, 3}}, "b"}}, ""},
        {"counts that differ give no labels", ".SEGMENT ? ? ? \"abc\"\n.SEGMENT CHARACTER 0\n" + strokes,
         {{C, {{0, 3}}, "-"}}, ""},
        {"ranges outside the ink warn", ".SEGMENT ? ? ? \"ab\"\n.SEGMENT WORD 5\n.SEGMENT CHARACTER 0\n" + strokes,
         {{gtUnitWord, {{5, 6}}, "-"}, {C, {{0, 3}}, "-"}},
         "Warning: unit 0: inkrange num: 0, invalid inkrange: begin: 5, end: 6\n"},
    };
    IcuContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = readWith(context, Reader::simple, c.content, path("in.unp"));
        // A warning does not fail the read: WORD 5 gives {5, 6}, outside the three strokes, and
        // the result is still true with the message filled in.
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.units, c.units);
        EXPECT_EQ(r.message, c.message);
    }
}

// For the memory reader a segment line marks a border between units, whatever stands on it. The
// strokes since the last border form a character, and two borders with no stroke between them form
// a space. The end of the input closes the last unit, here {1, 3}. The diacritic and the stray
// line add nothing.
TEST_F(UnipenRead, MemorySegmentsSplitTheStrokes)
{
    const std::string content = ".SEGMENT ? ? ? \"ab\"\n"
                                ".SEGMENT\n" // no stroke yet: the first unit goes on
                                ".PEN_DOWN\n1 2\n.PEN_UP\n"
                                ".SEGMENT\n"
                                ".SEGMENT\n" // nothing between: a space
                                ".PEN_DOWN\n3 4\n.PEN_UP\n.PEN_DOWN\n5 6\n.PEN_UP\n"
                                ".DIACRITIC x 0\nstray\n";
    IcuContext context;
    const Result r = readWith(context, Reader::memory, content, "");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, "") << "the memory reader reads no sample text";
    EXPECT_EQ(r.units, (std::vector<UnitOut>{{C, {{0, 1}}, "-"}, {S, {{1, 1}}, "-"}, {C, {{1, 3}}, "-"}}));

    Options noInk;
    noInk.ink = false;
    // Without an ink there are no strokes for the ranges to span, and the same text comes down to
    // a single empty space at stroke 0.
    EXPECT_EQ(readWith(context, Reader::memory, content, "", noInk).units,
              (std::vector<UnitOut>{{S, {{0, 0}}, "-"}}));

    // The text ends right after the keyword, with no line feed to close the line.
    const Result three = readWith(context, Reader::memory, ".PEN_DOWN\n1 2\n.PEN_UP", "");
    EXPECT_TRUE(three.ok);
    EXPECT_EQ(three.strokes, (std::vector<std::vector<FPt>>{{{1, 2}}}));
}

TEST_F(UnipenRead, CallerBuffersAreCutToTheirSize)
{
    // The caller's encoding buffer is too small for the name; the labels are
    // still decoded in the named encoding.
    const std::string content =
        ".ENCODING ISO-8859-1\n.SEGMENT ? ? ? \"\xE9t\xE9\"\n.SEGMENT CHARACTER 0\n"
        ".SEGMENT CHARACTER 1\n.SEGMENT CHARACTER 2\n"
        ".PEN_DOWN\n0 0\n.PEN_UP\n.PEN_DOWN\n1 1\n.PEN_UP\n.PEN_DOWN\n2 2\n.PEN_UP\n";
    IcuContext context;
    Options small;
    // Four bytes hold "ISO" and the terminator.
    small.encodingSize = 4;
    Result r = readWith(context, Reader::simple, content, path("in.unp"), small);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.encoding, "ISO");
    // The sample text is returned in the bytes of the file, while the unit labels are converted to
    // UTF-8: 0xE9 becomes C3 A9. Splitting the text into three labels needs the full encoding
    // name, not the cut one.
    EXPECT_EQ(r.text, "\xE9t\xE9");
    EXPECT_EQ(r.units, (std::vector<UnitOut>{{C, {{0, 1}}, "\xC3\xA9"}, {C, {{1, 2}}, "t"},
                                             {C, {{2, 3}}, "\xC3\xA9"}}));

    // One character and the terminator fit; the encoding size stays at 4 from above.
    small.textSize = 2;
    r = readWith(context, Reader::simple, content, path("in.unp"), small);
    EXPECT_EQ(r.text, "\xE9");

    Options tiny;
    // The message is cut to eleven characters, "Failed to o", and a terminator.
    tiny.messageSize = 12;
    r = readWith(context, Reader::full, "", path("missing/in.unp"), tiny);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Failed to o");
    tiny.messageSize = 256;
    r = readWith(context, Reader::full, "", path("missing/in.unp"), tiny);
    EXPECT_EQ(r.message, "Failed to open the unipen file " + path("missing/in.unp") + "\n");

    // The path exists but cannot be read as a file, so the message speaks of reading and not of
    // opening.
    r = readWith(context, Reader::full, "", dir_.string());
    EXPECT_FALSE(r.ok) << "a directory is not a file";
    EXPECT_EQ(r.message, "Failed to read the unipen file " + dir_.string() + "\n");

    // Nothing but the path.
    EXPECT_TRUE(gtReadUnipenFile(context, nullptr, write(".PEN_DOWN\n1 2\n").c_str(), nullptr, 0, nullptr, 0,
                                 nullptr, nullptr, nullptr, 0));
    // With null for the text itself the read fails, even though no output is asked for.
    EXPECT_FALSE(gtReadUnipenText(context, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0));
}

// Odd and cut lines read without a crash by every reader.
TEST_F(UnipenRead, HostileInput)
{
    // Far longer than the 32, 64 and 256 bytes the caller's buffers offer by default, so the guard
    // bytes in readWith check the cutting of text and encoding.
    const std::string longLine(100000, 'x');
    // The list holds keywords cut at different points, quotes that are never closed, a stroke
    // number too large for 32 bits, coordinates outside the range of a float, and a zero byte. The
    // last entry gives its length because a string built from the bare literal would end at the
    // zero.
    const std::string lines[] = {
        ".\n", ".SEGMENT\n", ".SEGMENT", ".SEGMENT ", ".DIACRITIC\n", ".DIACRITIC", ".ENCODING\n", ".ENCODING",
        "\"\n", ".SEGMENT ? ? ? \"\n", ".SEGMENT ? ? ? \"", ".SEGMENT LINE_SEGMENT 1:", ".SEGMENT space 1 ?",
        ".SEGMENT space 1 ? ", ".SEGMENT WORD 1 ? \"", ".SEGMENT LINE_SEGMENT 99999999999999-2 ? \"x\"\n",
        ".DIACRITIC x " + std::string(5000, ',') + "\n", ".PEN_DOWN\n1e40 -1e40\nnan inf\n",
        ".SEGMENT ? ? ? \"" + longLine + "\"\n", "." + longLine + "\n", ".ENCODING " + longLine + "\n",
        std::string("\0\n", 2),
    };
    IcuContext context;
    const std::string prefix = ".PEN_DOWN\n1 2\n.PEN_UP\n";
    for (const std::string& line : lines)
        for (Reader reader : allReaders) {
            SCOPED_TRACE(line.substr(0, 40) + nameOf(reader));
            // The results are not compared, since what counts is that the readers return and the
            // guard bytes survive. Here the odd line is the very end of the input, so a scan for a
            // closing quote or line feed finds none.
            readWith(context, reader, prefix + line, path("in.unp"));
            // Here more text follows. An entry without a line feed runs into the next keyword, as
            // in ".SEGMENT.PEN_DOWN".
            readWith(context, reader, line + prefix, path("in.unp"));
        }
}

// Lets the read have no allocation, then one, then two, until it succeeds, so that each allocation
// on the way is once the one that fails. readWith frees the outputs after each attempt, so they
// must be fit for freeing wherever the read broke off.
TEST_F(UnipenRead, MemoryFailures)
{
    const std::string content = ".SEGMENT ? ? ? \"ab\"\n.SEGMENT CHARACTER 0\n.SEGMENT CHARACTER 1\n"
                                ".PEN_DOWN\n0 0\n.PEN_UP\n.PEN_DOWN\n1 1\n.PEN_UP\n";
    for (Reader reader : allReaders) {
        SCOPED_TRACE(nameOf(reader));
        bool completed = false;
        // The bound of 100 keeps a reader that never succeeds from looping forever; the check
        // after the loop then fails.
        for (long left = 0; !completed && left < 100; ++left) {
            // Made anew in each round, because only one fake may exist at a time and its allowance
            // is used up by the read.
            FakeContext context;
            context.allocationsLeft = left;
            const Result r = readWith(context, reader, content, path("in.unp"));
            completed = r.ok;
            // Of the three readers, the simple one is held to a message for this failure.
            if (!r.ok && reader == Reader::simple) {
                EXPECT_EQ(r.message, "Out of memory\n");
            }
            // A read that reports success must have its units complete, with no failed allocation
            // passed over in silence.
            if (completed && reader == Reader::simple) {
                EXPECT_EQ(r.units, (std::vector<UnitOut>{{C, {{0, 1}}, "a"}, {C, {{1, 2}}, "b"}}));
            }
        }
        EXPECT_TRUE(completed);
    }
}

using UnipenWrite = UnipenFiles;

// A float ink of two strokes and an empty one, and units of every writing form.
struct WriteFixture {
    // Kept because the destructor must free the ink with the context that allocated it.
    GtContext* context;
    GtFloatInk ink{};
    std::vector<GtUnit> units;
    // One list for each unit, holding begin and end by turns: {0, 2, 3, 3} stands for the two
    // ranges 0-2 and 3-3.
    std::vector<std::vector<uint32_t>> ranges;

    explicit WriteFixture(GtContext* c) : context(c)
    {
        gtInkStartStroke(context, &ink);
        // The values try the rounding to whole numbers: 2.5 and -2.5 are written as 3 and -3, 0.4
        // as 0 and -0.6 as -1. The 1e12 further down is beyond 32 bits and is written as the
        // nearest limit.
        gtFloatInkAddPoint(context, &ink, 2.5, -2.5);
        gtFloatInkAddPoint(context, &ink, 0.4, -0.6);
        // This stroke gets no point before the next one starts, and it must not appear in the
        // file.
        gtInkStartStroke(context, &ink);
        gtInkStartStroke(context, &ink);
        gtFloatInkAddPoint(context, &ink, 1e12, -1e12);
        ranges = {{0, 2, 3, 3}, {1, 1}, {0, 0}};
        units.resize(3);
        // The label field is not const, hence the casts. The labels are string literals and must
        // be neither changed nor freed. Kind 99 in the third unit is one the writer has no keyword
        // for.
        units[0] = unit(gtUnitUnknown, 0, const_cast<char*>("x"));
        units[1] = unit(gtUnitLineSegment, 1, nullptr);
        units[2] = unit(99, 2, const_cast<char*>("z y"));
    }
    // Only the ink is freed. The units point into this struct's own vectors and at literals, so
    // they must not be handed to gtFreeUnits.
    ~WriteFixture() { gtInkFree(context, &ink); }

    // Splits list r into separate begins and ends and points the unit at them. Later calls may
    // make the outer vectors grow, but that moves the inner vectors without moving their elements,
    // so pointers handed out earlier stay valid.
    GtUnit unit(int32_t kind, size_t r, char* label)
    {
        GtUnit u{};
        u.kind = kind;
        u.rangeCount = static_cast<uint32_t>(ranges[r].size() / 2);
        begins.push_back({});
        ends.push_back({});
        for (size_t k = 0; k < ranges[r].size(); k += 2) {
            begins.back().push_back(ranges[r][k]);
            ends.back().push_back(ranges[r][k + 1]);
        }
        u.beginStrokes = begins.back().data();
        u.endStrokes = ends.back().data();
        u.label = label;
        return u;
    }
    // Storage behind the units' range pointers; it has to live as long as the units are in use.
    std::vector<std::vector<uint32_t>> begins, ends;
};

TEST_F(UnipenWrite, Layout)
{
    IcuContext context;
    WriteFixture f(context);
    const std::string p = path("out.unp");
    ASSERT_TRUE(gtWriteUnipenFloat(context, &f.ink, p.c_str(), "UTF-8", "sample", 3, f.units.data()));
    // The units come after the strokes. A missing label leaves the line ending in a blank, the
    // unknown kind is written as "?", and 99 as "unknown". Range ends are written just as the unit
    // holds them.
    EXPECT_EQ(read(p), ".ENCODING UTF-8\n"
                       ".COORD X Y\n"
                       ".SEGMENT ? ? ? \"sample\"\n"
                       ".PEN_DOWN\n3 -3\n0 -1\n.PEN_UP\n"
                       ".PEN_DOWN\n2147483647 -2147483648\n.PEN_UP\n"
                       ".SEGMENT ? 0-2,3-3 ? \"x\"\n"
                       ".SEGMENT LINE_SEGMENT 1-1 ? \n"
                       ".SEGMENT unknown 0-0 ? \"z y\"\n");

    GtShortInk shortInk{};
    gtShortInkStartStroke(context, &shortInk);
    gtShortInkAddPoint(context, &shortInk, -32768, 32767);
    // A trailing stroke without points, which the short writer must leave out as well.
    gtShortInkStartStroke(context, &shortInk);
    // Without an encoding the .ENCODING line is dropped, whereas a missing sample text still gives
    // its line, with empty quotes. The call writes over the file of the first half.
    ASSERT_TRUE(gtWriteUnipenShort(context, &shortInk, p.c_str(), nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(read(p), ".COORD X Y\n.SEGMENT ? ? ? \"\"\n.PEN_DOWN\n-32768 32767\n.PEN_UP\n");
    gtShortInkFree(context, &shortInk);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(UnipenWrite, RoundTrips)
{
    IcuContext context;
    GtFloatInk ink{};
    // Whole numbers, because the writer rounds and fractions would not come back equal.
    const std::vector<std::vector<FPt>> strokes = {{{1, 2}, {3, 4}, {-5, 6}}, {{7, 8}}, {{-9, -10}, {11, 12}}};
    for (const auto& s : strokes) {
        gtInkStartStroke(context, &ink);
        for (const FPt& p : s)
            gtFloatInkAddPoint(context, &ink, p.x, p.y);
    }
    // Each unit has one range and points at its own element of both arrays.
    uint32_t b[] = {0, 1, 2}, e[] = {1, 1, 3};
    GtUnit units[3] = {};
    units[0] = {1, &b[0], &e[0], nullptr, nullptr, const_cast<char*>("{"), gtUnitLineSegment};
    units[1] = {1, &b[1], &e[1], nullptr, nullptr, const_cast<char*>(" "), gtUnitSpace};
    units[2] = {1, &b[2], &e[2], nullptr, nullptr, const_cast<char*>("\xC3\xA9"), gtUnitDrawing};
    const std::string p = path("out.unp");
    ASSERT_TRUE(gtWriteUnipenFloat(context, &ink, p.c_str(), "UTF-8", "{ \xC3\xA9", 3, units));

    const std::vector<UnitOut> written = {
        {gtUnitLineSegment, {{0, 1}}, "{"}, {S, {{1, 1}}, " "}, {gtUnitDrawing, {{2, 3}}, "\xC3\xA9"}};
    // The content is read into a string before readWith writes it to the same path, so the file is
    // replaced by its own text.
    Result r = readWith(context, Reader::full, read(p), p);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.strokes, strokes);
    EXPECT_EQ(r.encoding, "UTF-8");
    EXPECT_EQ(r.text, "{ \xC3\xA9");
    EXPECT_EQ(r.units, written);

    // The simple syntax reads the ends as exclusive and its units keep their labels.
    r = readWith(context, Reader::simple, read(p), p);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.strokes, strokes);
    EXPECT_EQ(r.text, "{ \xC3\xA9");
    // Each end comes back one higher than written, so 0-1 gives {0, 2} and 2-3 gives {2, 4},
    // although the ink has three strokes. The space's 1-1 is returned as gtNoStroke on both sides.
    EXPECT_EQ(r.units, (std::vector<UnitOut>{{gtUnitLineSegment, {{0, 2}}, "{"},
                                             {S, {{gtNoStroke, gtNoStroke}}, " "},
                                             {gtUnitDrawing, {{2, 4}}, "\xC3\xA9"}}));

    // Only the strokes are compared, as this reader takes neither sample text nor labels from the
    // file.
    r = readWith(context, Reader::memory, read(p), "");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.strokes, strokes);

    // A short ink comes back as it was written.
    GtShortInk shortInk{};
    // The coordinates are small whole numbers, so turning them into 16-bit values loses nothing.
    ASSERT_TRUE(gtShortInkFromFloatInk(context, &ink, &shortInk));
    ASSERT_TRUE(gtWriteUnipenShort(context, &shortInk, p.c_str(), nullptr, "t", 0, nullptr));
    r = readWith(context, Reader::full, read(p), p);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.strokes, strokes);
    EXPECT_EQ(r.text, "t");
    // No encoding was written, so the file reader reports its default.
    EXPECT_EQ(r.encoding, "windows-1252");
    gtShortInkFree(context, &shortInk);
    gtInkFree(context, &ink);
}

TEST_F(UnipenWrite, FailuresLeaveTheOldFile)
{
    IcuContext context;
    WriteFixture f(context);
    const std::string p = write("old contents\n", "out.unp");
    ::chmod(p.c_str(), 0640);
    struct Case {
        const char* name;
        const char* encoding;
        const char* text;
        const char* label;
    };
    // The format is made of lines, so a line break inside a string would start a new one. The
    // third label would put a pen-down of its own into the file.
    const Case cases[] = {
        {"line feed in the text", nullptr, "two\nlines", nullptr},
        {"carriage return in the encoding", "UTF-8\r", nullptr, nullptr},
        {"line feed in a label", nullptr, nullptr, "a\n.PEN_DOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that the fixture's unit keeps its label. It is passed with a count of 1 only
        // in the label case; in the others the count is 0.
        GtUnit unit = f.units[0];
        unit.label = const_cast<char*>(c.label);
        EXPECT_FALSE(gtWriteUnipenFloat(context, &f.ink, p.c_str(), c.encoding, c.text, c.label ? 1 : 0, &unit));
        EXPECT_EQ(read(p), "old contents\n");
    }
    EXPECT_FALSE(gtWriteUnipenFloat(context, &f.ink, p.c_str(), nullptr, nullptr, 1, nullptr)) << "units missing";
    EXPECT_FALSE(gtWriteUnipenFloat(context, &f.ink, path("no/such/dir.unp").c_str(), nullptr, nullptr, 0, nullptr));
    EXPECT_FALSE(gtWriteUnipenFloat(context, &f.ink, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_FALSE(gtWriteUnipenFloat(context, nullptr, p.c_str(), nullptr, nullptr, 0, nullptr));
    // Checked once more after the calls with missing arguments, two of which name this same file.
    EXPECT_EQ(read(p), "old contents\n");

    // After the refusals a valid save to the same path must still work, replacing the old
    // contents.
    ASSERT_TRUE(gtWriteUnipenFloat(context, &f.ink, p.c_str(), nullptr, "new", 0, nullptr));
    EXPECT_EQ(read(p).substr(0, 11), ".COORD X Y\n");
    struct stat st{};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(entries(), 1u);

    // A file made read-only is not replaced; one reached through a link is
    // saved where the link points, and the link stays.
    ::chmod(p.c_str(), 0444);
    const std::string before = read(p);
    // On POSIX systems a rename over a read-only file succeeds if the directory is writable, so
    // replacing the file that way would not by itself give this refusal.
    EXPECT_FALSE(gtWriteUnipenFloat(context, &f.ink, p.c_str(), nullptr, "again", 0, nullptr));
    EXPECT_EQ(read(p), before);
    ::chmod(p.c_str(), 0644);
    // The target is relative and is resolved from the link's own directory, not from the working
    // directory.
    fs::create_symlink("out.unp", dir_ / "link.unp");
    ASSERT_TRUE(gtWriteUnipenFloat(context, &f.ink, path("link.unp").c_str(), nullptr, "linked", 0, nullptr));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.unp"));
    // Read through the target's own path, which shows that the new text went there.
    EXPECT_NE(read(p).find("\"linked\""), std::string::npos);
    // The link and its target, with no temporary file beside them.
    EXPECT_EQ(entries(), 2u);
}

} // namespace
