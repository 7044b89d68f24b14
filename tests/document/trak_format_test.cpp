// Trakson files read and written through the substitute engine, loaded with
// dlopen as the program loads it: what reaches the document, what the engine
// is given, and that every read and save destroys the engine it made.
#include "recognition/engine_formats.h"
#include "document/reader_registry.h"
#include "recognition/trak_format.h"
#include "document/writer_registry.h"
#include "io_support.h"
#include "recognition/engine_library.h"
#include "recognition/engine_object_ref.h"
#include "recognition/engine_support.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace quillane;
using namespace quillane::testing;

namespace {

// The music kind's document, whose type tells whether the engine has music
// support.
constexpr qzTypeId musicDocumentType = 9000;

std::string trakson(const std::string& strokes, const std::string& more = "")
{
    return R"({"format": "trakson", "version": 1, "channels": [{"name": "X"}, {"name": "Y"}], "strokes": [)" + strokes
           + "]" + more + "}\n";
}

const std::string twoStrokes = R"({"X": [10.5, 30], "Y": [20.25, 40]}, {"X": [50], "Y": [60]})";
// Their page as describe() gives it: the box fitted to the strokes.
const std::string twoStrokesPage = "[page box 10.5 20.25 39.5 39.75 (10.5,20.25 30,40) (50,60)]";

bool engineHasMusic()
{
    const EngineHandle engine = EngineLibraryRegistry::instance().createDefaultEngine();
    const EngineObjectRef music(engine, engineApi().qzCreateObject(engine.get(), musicDocumentType));
    return music.object() != nullptr;
}

std::vector<std::string> readEvents(const std::wstring& path, bool* result = nullptr)
{
    RecordingReceiver receiver;
    const bool read = TrakReader().read(receiver, path);
    if (result)
        *result = read;
    return receiver.events;
}

// Fails the test when a read or save left an engine alive.
class EngineCount {
public:
    ~EngineCount() { EXPECT_EQ(liveEngineCount(), before_) << "an engine outlived its file"; }

private:
    int before_ = liveEngineCount();
};

} // namespace

// Every value a float holds comes back as it was, whether the reader takes
// the points in place or has the engine copy them.
TEST(TrakFormat, PointsComeBackExactlyThroughBothWaysOfReadingThem)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float huge = std::numeric_limits<float>::max();
    const StrokeList strokes{Stroke{{10.5f, 20.25f}, {-3.0f, 1e-7f}, {123456.789f, 0.1f}},
                             Stroke{{huge, -huge}, {tiny, -tiny}}, Stroke{{-0.0f, 7.0f}}};
    Document document;
    buildDocument(document, [&](DocumentBuilder& b) {
        for (const Stroke& stroke : strokes)
            stroke.sendTo(b);
    });
    const std::wstring path = widePath(folder.path() / "points.trak");
    ASSERT_TRUE(createAllWriters().save(document, path));

    std::vector<std::string> expected{"startPage"};
    for (const Stroke& stroke : strokes) {
        expected.push_back("startStroke");
        for (const Point& p : stroke)
            expected.push_back("addPoint " + numberText(p.x) + " " + numberText(p.y));
    }
    for (const char* inPlace : {"", "1"}) {
        std::optional<qztest::ScopedEnv> copyPath;
        if (*inPlace)
            copyPath.emplace("QZ_SUBSTITUTE_TRAK_NO_INPLACE", inPlace);
        bool read = false;
        EXPECT_EQ(readEvents(path, &read), expected) << "copy path: " << *inPlace;
        EXPECT_TRUE(read);
        Document back;
        ASSERT_TRUE(createAllReaders().read(back, path));
        ASSERT_EQ(back.pageCount(), 1u);
        ASSERT_EQ(back.page(0).strokes.size(), strokes.size());
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            ASSERT_EQ(back.page(0).strokes[s].size(), strokes[s].size());
            for (std::size_t k = 0; k < strokes[s].size(); ++k) {
                const Point got = back.page(0).strokes[s][k], want = strokes[s][k];
                // Bit for bit, so that -0 stays -0.
                EXPECT_EQ(std::signbit(got.x), std::signbit(want.x));
                EXPECT_EQ(got, want) << "stroke " << s << " point " << k;
            }
        }
    }
}

// Pages, page boxes and script lines are not stored: the strokes of every
// page follow one another in one ink, which reads back as one page.
TEST(TrakFormat, EveryStrokeOfEveryPageGoesIntoOneInk)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    Document document;
    buildDocument(document, [](DocumentBuilder& b) {
        b.setPageBox(0, 0, 2100, 2970);
        b.addCommand(L"AddActiveBox 10 10 100 50");
        b.addPoint(1, 2);
        b.addPoint(3, 4);
        b.startPage();
        b.addCommand(L"AddStaff 5 12.25 2.50");
        b.addPoint(5, 6);
    });
    const WriterRegistry writers = createAllWriters();
    const std::wstring path = widePath(folder.path() / "two pages.trak");
    ASSERT_TRUE(writers.save(document, path));
    EXPECT_TRUE(writers.writerFor(path)->problem().empty());
    EXPECT_EQ(readEvents(path), (std::vector<std::string>{"startPage", "startStroke", "addPoint 1 2", "addPoint 3 4",
                                                          "startStroke", "addPoint 5 6"}));

    // One page alone.
    const std::wstring second = widePath(folder.path() / "second.trak");
    ASSERT_TRUE(writers.savePage(document.page(1), second));
    EXPECT_EQ(readEvents(second), (std::vector<std::string>{"startPage", "startStroke", "addPoint 5 6"}));
}

// A stroke without points between two others is left out, not stored as an
// empty stroke that an engine may refuse, failing the whole save.
TEST(TrakFormat, AStrokeWithoutPointsIsLeftOut)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    Document document;
    buildDocument(document, [](DocumentBuilder& b) {
        b.addPoint(1, 2);
        b.startStroke();
        b.addPoint(3, 4);
    });
    StrokeList& strokes = document.page(0).strokes;
    ASSERT_EQ(strokes.size(), 2u);
    strokes.insert(strokes.begin() + 1, Stroke());
    const std::wstring path = widePath(folder.path() / "gap.trak");
    ASSERT_TRUE(createAllWriters().save(document, path));
    const std::string bytes = fileBytes(folder.path() / "gap.trak");
    std::size_t stored = 0;
    for (std::size_t at = bytes.find("{\"X\":"); at != std::string::npos; at = bytes.find("{\"X\":", at + 1))
        ++stored;
    EXPECT_EQ(stored, 2u) << bytes;
    EXPECT_EQ(readEvents(path), (std::vector<std::string>{"startPage", "startStroke", "addPoint 1 2", "startStroke",
                                                          "addPoint 3 4"}));
}

// An empty document stores an ink without strokes, which reads back without
// a single event: the registry's document then has one empty page.
TEST(TrakFormat, AnEmptyDocumentStoresAnEmptyInk)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    Document document;
    buildDocument(document, [](DocumentBuilder& b) { b.addCommand(L"SetMode Text"); });
    const std::wstring path = widePath(folder.path() / "empty.trak");
    ASSERT_TRUE(createAllWriters().save(document, path));
    EXPECT_NE(fileBytes(folder.path() / "empty.trak").find("\"strokes\": []"), std::string::npos);
    bool read = false;
    EXPECT_TRUE(readEvents(path, &read).empty());
    EXPECT_TRUE(read);
    Document back;
    ASSERT_TRUE(createAllReaders().read(back, path));
    EXPECT_EQ(describe(back), "[page]");
}

// Without music support the engine has no staffs to give: the strokes are
// read and the read succeeds.
TEST(TrakFormat, StaffsNeedMusicSupport)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    const qztest::ScopedEnv noMusic("QZ_SUBSTITUTE_DISABLE_TYPES", std::to_string(musicDocumentType));
    for (const std::string& strokes : {twoStrokes, std::string()}) {
        const std::wstring path = folder.write("staff.trak", trakson(strokes, R"(, "staffs": [{"count": 5, "top": 12.25, "gap": 2.5}])"));
        Document document;
        ASSERT_TRUE(createAllReaders().read(document, path)) << strokes;
        EXPECT_EQ(describe(document), strokes.empty() ? "[page]" : twoStrokesPage);
    }
}

// The first staff item becomes one script line of the page: the count
// truncated, top and gap as floats with two decimals, whatever the locale.
// A staff that cannot be read leaves the strokes as they are.
TEST(TrakFormat, TheFirstStaffBecomesAnAddStaffLine)
{
    const qztest::ConfiguredEngine configured;
    if (!engineHasMusic())
        GTEST_SKIP() << "the engine of this build has no music support yet";
    const qztest::TempFolder folder;
    const EngineCount engines;
    const GlobalCommaLocale comma;
    struct Case {
        const char* staffs;
        const char* line;  // null: none
    };
    const Case cases[] = {
        {R"([{"count": 5, "top": 12.25, "gap": 2.5}, {"count": 1, "top": 0, "gap": 1}])", "AddStaff 5 12.25 2.50"},
        // 1.115 is 1.11499... as a double but 1.11500... as a float.
        {R"([{"gap": 3, "top": 1.115, "count": 4.9}])", "AddStaff 4 1.12 3.00"},
        {R"([{"count": -2.5, "top": -0.004, "gap": 1e6}])", "AddStaff -2 -0.00 1000000.00"},
        {R"([{"count": 1e12, "top": 1, "gap": 1}])", "AddStaff 2147483647 1.00 1.00"},
        {R"([{"count": 5, "top": 1e300, "gap": 1}])", nullptr},
        {R"([{"count": 5, "top": 12.25}])", nullptr},
        {R"([{"count": "five", "top": 12.25, "gap": 2.5}])", nullptr},
        {R"([])", nullptr},
    };
    for (const Case& c : cases) {
        const std::wstring path = folder.write("staff.trak", trakson(twoStrokes, std::string(", \"staffs\": ") + c.staffs));
        Document document;
        ASSERT_TRUE(createAllReaders().read(document, path)) << c.staffs;
        std::string expected = twoStrokesPage;
        if (c.line)
            expected.insert(expected.find(" (10.5"), " {" + std::string(c.line) + "}");
        EXPECT_EQ(describe(document), expected) << c.staffs;
    }
    // A file of a staff and no strokes still gives its line.
    Document document;
    ASSERT_TRUE(createAllReaders().read(
        document, folder.write("staff only.trak", trakson("", R"(, "staffs": [{"count": 5, "top": 12.25, "gap": 2.5}])"))));
    EXPECT_EQ(describe(document), "[page {AddStaff 5 12.25 2.50}]");
}

// Whatever the engine refuses gives the registry's read error: the document
// keeps what it had.
TEST(TrakFormat, FilesTheEngineRefusesAreNotRead)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    std::filesystem::create_directory(folder.path() / "folder.trak");
    const std::string good = trakson(twoStrokes);
    struct Case {
        const char* name;
        std::wstring path;
    };
    const Case cases[] = {
        {"not Trakson", folder.write("qnf.trak", "StartPage\nAddStroke\n1 2\n")},
        {"another JSON", folder.write("other.trak", R"({"format": "other", "version": 1, "strokes": []})")},
        {"a later version", folder.write("v2.trak", R"({"format": "trakson", "version": 2, "strokes": []})")},
        {"truncated", folder.write("cut.trak", good.substr(0, good.size() / 2))},
        {"unequal X and Y", folder.write("xy.trak", trakson(R"({"X": [1, 2, 3], "Y": [1, 2]})"))},
        {"a coordinate that is no number", folder.write("text.trak", trakson(R"({"X": ["1"], "Y": [1]})"))},
        {"no strokes member", folder.write("none.trak", R"({"format": "trakson", "version": 1})")},
        {"empty", folder.write("empty.trak", "")},
        {"missing", widePath(folder.path() / "gone.trak")},
        {"a folder", widePath(folder.path() / "folder.trak")},
        {"a zero in the path", std::wstring(L"a\0b.trak", 8)},
    };
    for (const Case& c : cases) {
        Document document;
        buildDocument(document, [](DocumentBuilder& b) { b.addCommand(L"Kept"); });
        EXPECT_FALSE(createAllReaders().read(document, c.path)) << c.name;
        EXPECT_EQ(describe(document), "[page {Kept}]") << c.name;
    }
}

// A library that cannot be loaded, and an engine that refuses to start,
// fail the read and the save like a file the engine refuses: no exception
// escapes, the document stays, the old file stays, and the save says why.
TEST(TrakFormat, WithoutAnEngineNothingIsReadOrSaved)
{
    const qztest::TempFolder folder;
    const std::wstring readable = folder.write("in.trak", trakson(twoStrokes));
    const std::wstring missing = qztest::widePath(folder.path() / "no/libDravelinEngine.so");
    const std::wstring lacking = qztest::widePath(qztest::libraryWithoutRelease());
    struct Case {
        const char* name;
        std::wstring library;
        const char* refusal;  // the engine's refusal code, or null
        std::wstring problem;
    };
    const Case cases[] = {
        {"missing library", missing, nullptr, L"Cannot load " + missing},
        {"library without an entry point", lacking, nullptr, L"Cannot load " + lacking},
        {"engine refused", qztest::widePath(qztest::engineLibraryPath()), "0x04000001",
         L"The recognition engine refused to start: OUT_OF_MEMORY."},
    };
    for (const Case& c : cases) {
        const qztest::ConfiguredEngine configured(c.library);
        std::optional<qztest::ScopedEnv> refusal;
        if (c.refusal)
            refusal.emplace("QZ_SUBSTITUTE_REFUSE_ENGINE", c.refusal);
        const EngineCount engines;
        Document document;
        buildDocument(document, [](DocumentBuilder& b) { b.addPoint(1, 2); });
        EXPECT_FALSE(createAllReaders().read(document, readable)) << c.name;
        EXPECT_EQ(describe(document), "[page box 1 2 0 0 (1,2)]") << c.name;

        const WriterRegistry writers = createAllWriters();
        const std::wstring out = folder.write("out.trak", "old");
        EXPECT_FALSE(writers.save(document, out)) << c.name;
        EXPECT_EQ(writers.writerFor(out)->problem(), c.problem) << c.name;
        EXPECT_EQ(fileBytes(folder.path() / "out.trak"), "old") << c.name;
    }
}

// A save the engine cannot finish leaves the file that was there, and says
// why as the save of a native file does.
TEST(TrakFormat, AFailedSaveKeepsTheOldFile)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float x;
        std::filesystem::path file;
        std::wstring problem;
    };
    const Case cases[] = {
        {"infinite coordinate", infinity, folder.path() / "inf.trak",
         L"The coordinate inf cannot be stored in this format."},
        {"NaN", std::nanf(""), folder.path() / "nan.trak", L"The coordinate nan cannot be stored in this format."},
        {"missing folder", 1, folder.path() / "no" / "out.trak",
         L"Cannot save \"" + widePath(folder.path() / "no" / "out.trak") + L"\": the folder \""
             + widePath(folder.path() / "no") + L"\" does not exist."},
        {"read-only file", 1, folder.path() / "read-only.trak",
         L"Cannot save \"" + widePath(folder.path() / "read-only.trak") + L"\": the file is read-only."},
    };
    for (const Case& c : cases) {
        if (std::filesystem::exists(c.file.parent_path()))
            folder.write(c.file.filename().string(), "old");
        if (c.file.filename() == "read-only.trak")
            std::filesystem::permissions(c.file, std::filesystem::perms::owner_read);
        Document document;
        buildDocument(document, [&](DocumentBuilder& b) {
            b.addPoint(1, 2);
            b.startStroke();
            b.addPoint(c.x, 2);
            b.addPoint(3, 4);
        });
        const WriterRegistry writers = createAllWriters();
        EXPECT_FALSE(writers.save(document, widePath(c.file))) << c.name;
        EXPECT_EQ(writers.writerFor(widePath(c.file))->problem(), c.problem) << c.name;
        if (std::filesystem::exists(c.file.parent_path()))
            EXPECT_EQ(fileBytes(c.file), "old") << c.name;
        else
            EXPECT_FALSE(std::filesystem::exists(c.file)) << c.name;
    }
}

// Objects the engine refuses to make fail the save with the engine's reason
// for that refusal, whatever was called after it.
TEST(TrakFormat, ObjectsTheEngineRefusesAreNamed)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    for (const qzTypeId refused : {qzTypeId{QZ_T_TRAK_STROKE_BUILDER}, qzTypeId{QZ_T_TRAK_INK}}) {
        const qztest::ScopedEnv disabled("QZ_SUBSTITUTE_DISABLE_TYPES", std::to_string(refused));
        Document document;
        buildDocument(document, [](DocumentBuilder& b) { b.addPoint(1, 2); });
        const WriterRegistry writers = createAllWriters();
        const std::wstring path = folder.write("out.trak", "old");
        EXPECT_FALSE(writers.save(document, path)) << refused;
        EXPECT_EQ(writers.writerFor(path)->problem(), L"The recognition engine cannot make Trakson ink: NO_SUCH_TYPE.")
            << refused;
        EXPECT_EQ(fileBytes(folder.path() / "out.trak"), "old") << refused;
    }
}

// A writer left open is let go of with the next open, and one instance saves
// file after file.
TEST(TrakFormat, AWriterSavesFileAfterFile)
{
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    const EngineCount engines;
    TrakWriter writer;
    ASSERT_TRUE(writer.open(widePath(folder.path() / "abandoned.trak")));
    writer.startStroke();
    writer.addPoint(9, 9);
    for (int i = 0; i < 2; ++i) {
        const std::wstring path = widePath(folder.path() / ("file" + std::to_string(i) + ".trak"));
        ASSERT_TRUE(writer.open(path));
        writer.startPage();
        writer.startStroke();
        writer.addPoint(static_cast<float>(i), 1);
        writer.endStroke();
        writer.endPage();
        EXPECT_TRUE(writer.close());
        EXPECT_EQ(readEvents(path), (std::vector<std::string>{"startPage", "startStroke",
                                                              "addPoint " + std::to_string(i) + " 1"}));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abandoned.trak"));
}
