/*
 * Checks the path of an ink script from a file to a document, and its two inner steps alone.
 * InkReader turns the script into receiver events, which a recorder lists, CommandReceiver keeps
 * as wide text and DocumentBuilder collects into pages. The ReadInk tests call the stream function
 * directly to see which failures become exceptions, and the Adapter test passes unit codes to the
 * class that turns them into command lines.
 */
#include "document/document_builder.h"
#include "document/ink_reader.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quillane;
using quillane::testing::lineTexts;
using quillane::testing::RecordingReceiver;

namespace {

// Widens char by char, which is right for ASCII paths only.
std::wstring widePath(const std::filesystem::path& path)
{
    const std::string narrow = path.string();
    return std::wstring(narrow.begin(), narrow.end());
}

// Keeps the wide script lines as they are, for texts beyond ASCII.
struct CommandReceiver : DocumentReceiver {
    std::vector<std::wstring> commands;
    // Other events keep the base class behaviour, so strokes and pages leave no trace here.
    void addCommand(const std::wstring& line) override { commands.push_back(line); }
};

} // namespace

TEST(InkReader, EventsOfScripts)
{
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> events;
    };
    // Segmentation starts once, ahead of the first page. A script that names no page or field
    // still gets both, the field with an empty name, which leaves the blank at the end of
    // "StartField ". Strokes are held back: in the second case they arrive just before the string
    // that follows them.
    const std::vector<Case> cases = {
        {"empty file", "", {"addCommand StartSegmentation", "startPage", "addCommand StartField "}},
        {"a field with a unit, strokes, a string, guides and a resource",
         "START_FIELD \"f\" START_INPUT_UNIT WORD STROKES 1 2 0.5 1 2 3 ADD_STRING \"hello world\" "
         "SET_GUIDE_BOX 1,2,3.25,4 SET_GUIDE_LINES 2,10.5,20,5 ADD_RESOURCE \"en.res\"",
         {"addCommand StartSegmentation", "startPage", "addCommand StartField f", "addCommand StartInputUnit WORD",
          "startStroke", "addPoint 0.5 1", "addPoint 2 3", "addCommand AddString hello world",
          "addCommand SetGuideBox 1 2 3.25 4", "addCommand SetGuideLines 2 10.5 20 5",
          "addCommand AddResource en.res"}},
        {"unit type words",
         "INPUT CHAR INPUT CHARACTER INPUT WORD INPUT LINE INPUT TEXT RECOGNITION_UNIT INK RECOGNITION_UNIT SPACE",
         {"addCommand StartSegmentation", "startPage", "addCommand StartField ", "addCommand StartInputUnit CHAR",
          "addCommand StartInputUnit CHAR", "addCommand StartInputUnit WORD",
          "addCommand StartInputUnit SINGLE_LINE_TEXT", "addCommand StartInputUnit MULTI_LINE_TEXT",
          "addCommand StartInputUnit INK", "addCommand StartInputUnit SPACE"}},
        {"two pages", "START_PAGE \"a\" STROKE 1 1 2 START_PAGE \"b\"",
         {"addCommand StartSegmentation", "startPage", "addCommand StartField ", "startStroke", "addPoint 1 2",
          "startPage", "addCommand StartField "}},
    };
    qztest::TempFolder folder;
    // One reader takes all the scripts in turn, so state left over from one would show up in the
    // events of the next.
    InkReader reader;
    for (const Case& c : cases) {
        RecordingReceiver receiver;
        EXPECT_TRUE(reader.read(receiver, folder.write("case.ink", c.script))) << c.name;
        EXPECT_EQ(receiver.events, c.events) << c.name;
    }
}

TEST(InkReader, FailedReads)
{
    struct Case {
        const char* name;
        std::string script;
    };
    // In order: a guide box with one number instead of four, a stroke without points, a coordinate
    // too large for its token, and a command without its argument. Events may already have been
    // sent before the failure, so only the result is checked.
    const std::vector<Case> cases = {
        {"parse error after a page started", "START_FIELD \"f\" GUIDE_BOX 1"},
        {"invalid ink range", "ADD_STROKE 0"},
        {"number beyond 32 bits", "STROKES 1 1 0 99999999999"},
        {"command word at the end", "START_PAGE"},
    };
    qztest::TempFolder folder;
    InkReader reader;
    for (const Case& c : cases) {
        RecordingReceiver receiver;
        EXPECT_FALSE(reader.read(receiver, folder.write("case.ink", c.script))) << c.name;
    }
    RecordingReceiver receiver;
    // A missing file, a folder in place of a file, and a path with a zero in it have to fail as
    // well. Cut at its zero, the last path would name zero.ink, which exists and would read as an
    // empty script.
    EXPECT_FALSE(reader.read(receiver, widePath(folder.path() / "missing.ink")));
    EXPECT_FALSE(reader.read(receiver, widePath(folder.path())));
    EXPECT_FALSE(reader.read(receiver, folder.write("zero.ink", "") + std::wstring(1, L'\0') + L"x"));
}

TEST(InkReader, TextsAreWidenedFromUtf8)
{
    qztest::TempFolder folder;
    CommandReceiver receiver;
    // The two bytes C3 A9 form one character, while FF can't occur in UTF-8 and becomes U+FFFD;
    // the text after it is kept.
    ASSERT_TRUE(InkReader().read(receiver, folder.write("t.ink", "START_FIELD \"caf\xC3\xA9\" ADD_STRING \"\xFF!\"")));
    EXPECT_EQ(receiver.commands,
              (std::vector<std::wstring>{L"StartSegmentation", L"StartField caf\u00e9", L"AddString \uFFFD!"}));
}

TEST(InkReader, NumbersIgnoreTheProcessLocale)
{
    qztest::TempFolder folder;
    const std::wstring path = folder.write("n.ink", "SET_GUIDE_BOX 1.5,2,1234.5,0.25 STROKE 1 0.5 -1.5");
    // Created after the file is written, so it covers the reading and recording. With a comma as
    // the decimal sign, 1.5 could be read as 1 or printed as 1,5.
    const quillane::testing::GlobalCommaLocale comma;
    RecordingReceiver receiver;
    ASSERT_TRUE(InkReader().read(receiver, path));
    EXPECT_EQ(receiver.events,
              (std::vector<std::string>{"addCommand StartSegmentation", "startPage", "addCommand StartField ",
                                        "addCommand SetGuideBox 1.5 2 1234.5 0.25", "startStroke",
                                        "addPoint 0.5 -1.5"}));
}

TEST(InkReader, BuildsPagesWithSegmentation)
{
    qztest::TempFolder folder;
    const std::wstring path = folder.write(
        "doc.ink", "START_PAGE \"1\" START_FIELD \"f\" INPUT WORD SET_GUIDE_BOX 0,0,10,10 STROKES 1 2 0.5 1 2 3 "
                   "START_PAGE \"2\" STROKE 1 7 8");
    DocumentBuilder builder;
    ASSERT_TRUE(InkReader().read(builder, path));
    const Document& doc = builder.finish();
    ASSERT_EQ(doc.pageCount(), 2u);

    const Page& first = doc.page(0);
    // The commands of an ink script are kept in scriptInk, not in the page's own script.
    EXPECT_TRUE(first.script.empty());
    EXPECT_EQ(first.strokes, (StrokeList{Stroke{{0.5f, 1}, {2, 3}}}));
    // Strokes are kept twice, in the page's stroke list and as AddStroke lines among the commands,
    // so both have to agree.
    EXPECT_EQ(lineTexts(first.scriptInk.script),
              (std::vector<std::wstring>{L"StartField f", L"StartInputUnit WORD", L"SetGuideBox 0 0 10 10",
                                         L"AddStroke 0.5 1 2 3"}));
    ASSERT_EQ(first.scriptInk.units().size(), 1u);
    EXPECT_EQ(first.scriptInk.units()[0].type, L"WORD");
    // The stroke came after INPUT WORD, so it belongs to that unit.
    EXPECT_EQ(first.scriptInk.units()[0].strokes.size(), 1u);

    const Page& second = doc.page(1);
    EXPECT_EQ(second.strokes, (StrokeList{Stroke{{7, 8}}}));
    // The second page names no field, so one without a name is opened before its stroke.
    EXPECT_EQ(lineTexts(second.scriptInk.script), (std::vector<std::wstring>{L"StartField", L"AddStroke 7 8"}));
}

// An empty script is a valid one: the page and field opened at the end of the input make it a
// document of one page.
TEST(InkReader, EmptyFileGivesOneEmptyPage)
{
    qztest::TempFolder folder;
    DocumentBuilder builder;
    ASSERT_TRUE(InkReader().read(builder, folder.write("empty.ink", "")));
    const Document& doc = builder.finish();
    ASSERT_EQ(doc.pageCount(), 1u);
    EXPECT_TRUE(doc.page(0).strokes.empty());
    EXPECT_TRUE(doc.page(0).script.empty());
    EXPECT_EQ(lineTexts(doc.page(0).scriptInk.script), (std::vector<std::wstring>{L"StartField"}));
}

TEST(InkReader, NameAndLabel)
{
    const InkReader reader;
    const DocumentReader& asReader = reader;
    EXPECT_STREQ(asReader.extension(), L"ink");
    EXPECT_STREQ(asReader.label(), L"Dravelin Builder INK Files");
}

TEST(ReadInk, FailuresBecomeExceptionsWithMessages)
{
    // Fails in addString only, so scripts without a string run through to the end or to an error
    // of their own.
    struct Throwing : kestrane::utils::ReadInkHandler {
        void addString(const char*) override { throw std::runtime_error("refused"); }
    };
    struct Case {
        const char* name;
        std::string script;
        std::string message;  // empty: no exception
    };
    // With the leading 0 the list names the one-point stroke 40,001 times. At one point plus one
    // per piece that comes to 80,002, against a single point and a single stroke stored.
    std::string manyReferences;
    for (int k = 0; k < 40000; ++k)
        manyReferences += ",0";
    const std::vector<Case> cases = {
        {"success", "ADD_RESOURCE \"r\"", ""},
        {"parse error", "START_PAGE", "readInk: parse error"},
        {"invalid ink range", "ADD_STROKE 0", "readInk: invalid ink range"},
        {"handler failure", "ADD_STRING \"x\"", "readInk: user failure"},
        {"a stroke named past the limit", "ADD_STROKE 1 0 0 START_FIELD \"f\" SET_STROKES 0" + manyReferences,
         "readInk: ink ranges deliver too much ink"},
    };
    for (const Case& c : cases) {
        std::istringstream input(c.script);
        Throwing handler;
        try {
            // Reached only when nothing was thrown, so a case that expects a message fails here if
            // the exception is missing.
            kestrane::utils::readInk(input, handler);
            EXPECT_EQ(c.message, "") << c.name;
        } catch (const kestrane::utils::ReadInkHandler::Exception& e) {
            // The handler's own text, "refused", is not passed on; the caller sees the general
            // user failure message.
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(ReadInk, OtherExceptionsPassThrough)
{
    struct Odd : kestrane::utils::ReadInkHandler {
        // The empty script still starts a page, so this runs. An int is not a std::exception and
        // has to reach the caller unchanged, unlike the runtime_error above.
        void startPage(const char*) override { throw 42; }
    };
    std::istringstream input("");
    Odd handler;
    EXPECT_THROW(kestrane::utils::readInk(input, handler), int);
}

TEST(Adapter, TypeWordsOfOtherCodes)
{
    CommandReceiver receiver;
    Adapter adapter(receiver);
    // Codes without a word of their own, here 0 and 7, are written as GROUP, while 0x2000001 is
    // the code the parser gives for WORD.
    adapter.startInputUnit(0);
    adapter.startInputUnit(7);
    adapter.endInputUnit(0x2000001);
    EXPECT_EQ(receiver.commands, (std::vector<std::wstring>{L"StartInputUnit GROUP", L"StartInputUnit GROUP",
                                                            L"EndInputUnit WORD"}));
}
