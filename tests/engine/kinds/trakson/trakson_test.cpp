// Trakson ink through the loaded engine, in the order the document's reader
// and writer call it: a builder and an ink written to a file, the file read
// back stroke by stroke (points lent or copied), staffs queried as JSON
// values, and files the engine must refuse.
#include "engine/engine_fixture.h"
#include "engine/include/qz_engine_error_reason.h"
#include "temp_folder.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

using qztest::EngineTest;
using qztest::zeroTerminated;

namespace {

using Stroke = std::vector<float>; // x, y pairs

// inkOf and strokesOf work in opposite directions, so a test can compare what it drew with what it
// reads back. Both go through the function tables that SetUp fetches. A table call names its
// engine as the first argument, which lets one test use the same tables with a second engine.
class TraksonTest : public EngineTest {
protected:
    // Makes no expectation of its own: a refused channel text comes back as null, and a caller
    // that passes its own channels has to check for it.
    qzObject newBuilder(const char* channels = R"({"channels":[{"name":"X"},{"name":"Y"}]})") const
    {
        const qzChannelParams params{0, zeroTerminated(channels)};
        return api.CreateObjectEx(engine, QZ_T_TRAK_STROKE_BUILDER, &params, sizeof params);
    }

    // An ink of these strokes, built as the document writer builds it.
    qzObject inkOf(const std::vector<Stroke>& strokes) const
    {
        // One builder serves the whole ink, so its points have to be cleared between strokes.
        qzObject builder = newBuilder();
        qzObject ink = api.CreateObject(engine, QZ_T_TRAK_INK);
        for (const Stroke& stroke : strokes) {
            // Reads stroke[i + 1], so a stroke must hold an even number of floats: six floats make
            // three points. An empty stroke adds no point, but a stroke is still made and appended
            // for it.
            for (size_t i = 0; i < stroke.size(); i += 2)
                EXPECT_EQ(builders->addPoint(engine, builder, "FF", double{stroke[i]}, double{stroke[i + 1]}), 1);
            qzObject made = builders->makeStroke(engine, builder);
            EXPECT_EQ(inks->appendStroke(engine, ink, made), 1);
            // makeStroke keeps the builder's points. Without the reset the second stroke would
            // begin with the points of the first.
            EXPECT_EQ(builders->reset(engine, builder), 1);
            // The ink holds the stroke by now, so the caller's reference can go.
            release(made);
        }
        release(builder);
        return ink;
    }

    // The strokes of an ink, read as the document reader reads them.
    std::vector<Stroke> strokesOf(qzObject ink) const
    {
        std::vector<Stroke> out;
        const int32_t count = sequences->count(engine, ink);
        // A negative count is reported here and then skips the loop, so the caller gets an empty
        // list instead of a wild index.
        EXPECT_GE(count, 0);
        for (int32_t i = 0; i < count; ++i) {
            qzObject stroke = sequences->elementAt(engine, ink, static_cast<uint32_t>(i));
            const int32_t n = strokes->pointCount(engine, stroke);
            // Two floats for a point: n = 3 gives a vector of 6, which is also how far the lent
            // array is read.
            Stroke points(2 * static_cast<size_t>(n));
            // An answer of 1 means the points can be read where they lie. Otherwise copyPoints
            // fills the vector; its range counts points, not floats, hence n and not
            // points.size().
            if (strokes->pointsInPlace(engine, stroke) == 1) {
                const float* lent = strokes->points(engine, stroke);
                EXPECT_NE(lent, nullptr);
                std::copy(lent, lent + points.size(), points.begin());
            } else {
                EXPECT_EQ(strokes->copyPoints(engine, stroke, 0, n, points.data()), 1);
            }
            out.push_back(points);
            // The stroke goes after its points are copied, because the lent pointer points into
            // what the stroke holds.
            release(stroke);
        }
        return out;
    }

    // Gives null when the file is refused and leaves the code for error(). No content type is
    // named, so the engine has to tell the format from the file itself.
    qzObject loadFile(const std::string& path) const
    {
        const qzText text = qztest::engineText(path);
        return api.LoadObjectFromFile(engine, 0, &text, nullptr);
    }

    qzObject loadText(const std::string& document) const { return load(document); }

    void SetUp() override
    {
        // The six table pointers are null until this has run, so no helper of this class may be
        // used from a constructor.
        EngineTest::SetUp();
        builders = &table<qzTraksonBuilderTable>(QZ_IF_TRAK_STROKE_BUILDER);
        inks = &table<qzTraksonInkTable>(QZ_IF_TRAK_INK);
        sequences = &table<qzTraksonSequenceTable>(QZ_IF_TRAK_SEQUENCE);
        strokes = &table<qzTraksonStrokeTable>(QZ_IF_TRAK_STROKE);
        results = &table<qzTraksonQueryResultTable>(QZ_IF_TRAK_QUERY_RESULT);
        values = &table<qzJsonValueTable>(QZ_IF_JSON_VALUE);
    }

    const qzTraksonBuilderTable* builders = nullptr;
    const qzTraksonInkTable* inks = nullptr;
    const qzTraksonSequenceTable* sequences = nullptr;
    const qzTraksonStrokeTable* strokes = nullptr;
    const qzTraksonQueryResultTable* results = nullptr;
    const qzJsonValueTable* values = nullptr;
};

// Compares bytes and not values: -0.0f == 0.0f is true, yet the two differ here. The sizes are
// compared first so that memcmp stays inside both arrays, and empty strokes skip it because data()
// of an empty vector may be null.
bool sameBits(const std::vector<Stroke>& a, const std::vector<Stroke>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t s = 0; s < a.size(); ++s)
        if (a[s].size() != b[s].size() ||
            (!a[s].empty() && std::memcmp(a[s].data(), b[s].data(), a[s].size() * sizeof(float)) != 0))
            return false;
    return true;
}

// Several of these floats catch a careless writer. 16777217 is 2^24 + 1, which a float rounds to
// 16777216. The sign of -0.0f is lost if it is written as plain 0. The smallest denormal vanishes
// if too few digits or too small an exponent is kept. The third stroke is empty and has to come
// back as a stroke, or the last one would move up a place.
TEST_F(TraksonTest, InkWrittenToAFileReadsBackBitForBit)
{
    // Floats whose decimal forms are easy to get wrong.
    const std::vector<Stroke> drawn = {
        {10.5f, 20.0f, 11.0f, 21.25f, 0.1f, 1.0f / 3.0f},
        {-0.0f, FLT_MIN, FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min(), 16777217.0f, 1e-30f, 3e30f},
        {},
        {2100.0f, 2970.0f},
    };
    qztest::TempFolder folder;
    const std::string path = (folder.path() / "ink.trak").string();
    qzObject ink = inkOf(drawn);
    // A qzText is a pointer with a length and owns nothing, so path has to live until the last
    // load through target, further down.
    const qzText target = qztest::engineText(path);
    ASSERT_EQ(api.StoreObjectToFile(engine, ink, 0, &target, nullptr), 1);
    release(ink);

    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qztest::fuzzSeed(qztest::kEngineLoadFuzzTarget, text);
    EXPECT_NE(text.find(R"("format": "trakson")"), std::string::npos) << text;

    qzObject loaded = loadFile(path);
    ASSERT_NE(loaded, nullptr) << std::hex << error();
    EXPECT_EQ(api.GetType(engine, loaded), QZ_T_TRAK_INK);
    EXPECT_TRUE(sameBits(strokesOf(loaded), drawn));
    release(loaded);

    // The copy path reads the same points.
    qzEngine copying;
    {
        // The variable is set just while the engine is created. The engine still declines to lend
        // points after the scope ends, so the choice is made at creation and holds from then on.
        qztest::ScopedEnv noInPlace("QZ_SUBSTITUTE_TRAK_NO_INPLACE", "1");
        copying = api.CreateEngine(QZ_API_VERSION);
    }
    qzObject copied = api.LoadObjectFromFile(copying, 0, &target, nullptr);
    // Index 1 is the stroke of eight floats, which is why four points are copied below into a
    // vector of eight.
    qzObject first = sequences->elementAt(copying, copied, 1);
    EXPECT_EQ(strokes->pointsInPlace(copying, first), 0);
    // Asking for the pointer without regard to pointsInPlace is answered with null and an error,
    // so a reader has to ask pointsInPlace first.
    EXPECT_EQ(strokes->points(copying, first), nullptr);
    EXPECT_EQ(api.GetError(copying), QZ_E_INVALID_OPERATION);
    Stroke points(8);
    EXPECT_EQ(strokes->copyPoints(copying, first, 0, 4, points.data()), 1);
    EXPECT_TRUE(sameBits({points}, {drawn[1]}));
    api.DestroyEngine(copying);
}

TEST_F(TraksonTest, EmptyInkIsAFileWithoutStrokes)
{
    qzObject ink = inkOf({});
    const std::string text = store(ink);
    // The member is written even when there is nothing in it, because a file without "strokes" is
    // refused on loading.
    EXPECT_NE(text.find(R"("strokes": [])"), std::string::npos) << text;
    release(ink);
    qzObject loaded = loadText(text);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(sequences->count(engine, loaded), 0);
    release(loaded);
}

TEST_F(TraksonTest, ChannelsGiveTheOrderOfEachPointsValues)
{
    qzObject builder = newBuilder(R"({"channels":[{"name":"Y"},{"name":"X"}]})");
    ASSERT_NE(builder, nullptr);
    // With Y named first, the values (2, 1) mean y = 2 and x = 1. Strokes give their points back
    // as x, y whatever the channel order, so xy becomes {1, 2}.
    ASSERT_EQ(builders->addPoint(engine, builder, "FF", 2.0, 1.0), 1);
    qzObject stroke = builders->makeStroke(engine, builder);
    // makeStroke leaves the builder as it was.
    ASSERT_EQ(builders->addPoint(engine, builder, "FF", 4.0, 3.0), 1);
    // Two points: the one from before the first makeStroke and the one just added. The first
    // stroke keeps its single point.
    qzObject longer = builders->makeStroke(engine, builder);
    ASSERT_EQ(builders->reset(engine, builder), 1);
    // The reset drops both points from the builder but does not touch the two strokes already made
    // from it.
    qzObject empty = builders->makeStroke(engine, builder);

    float xy[4];
    ASSERT_EQ(strokes->copyPoints(engine, stroke, 0, 1, xy), 1);
    EXPECT_EQ(xy[0], 1.0f);
    EXPECT_EQ(xy[1], 2.0f);
    EXPECT_EQ(strokes->pointCount(engine, longer), 2);
    EXPECT_EQ(strokes->pointCount(engine, empty), 0);
    EXPECT_NE(strokes->points(engine, empty), nullptr) << "an empty stroke still lends its points";
    for (qzObject o : {builder, stroke, longer, empty})
        release(o);
}

TEST_F(TraksonTest, BuilderBlocksThatAreRefused)
{
    // The size column is passed in place of sizeof params, so 23 is one byte short of what the
    // other rows give. The codes tell two kinds of bad channel text apart: text that is not whole
    // JSON is an invalid argument, while good JSON that does not name X and Y once each, and
    // nothing else, is a missing element.
    const struct {
        const char* what;
        int64_t reserved;
        const char* channels;
        size_t size;
        qzErrorCode code;
    } cases[] = {
        {"short block", 0, R"({"channels":[{"name":"X"},{"name":"Y"}]})", 23, QZ_E_INVALID_SIZE},
        {"first field set", 1, R"({"channels":[{"name":"X"},{"name":"Y"}]})", 24, QZ_E_INVALID_OPTION},
        {"no JSON", 0, "channels X Y", 24, QZ_E_INVALID_ARGUMENT},
        {"cut JSON", 0, R"({"channels":[{"name":"X"})", 24, QZ_E_INVALID_ARGUMENT},
        {"no text", 0, nullptr, 24, QZ_E_INVALID_ARGUMENT},
        {"no Y", 0, R"({"channels":[{"name":"X"}]})", 24, QZ_E_NO_SUCH_ELEMENT},
        {"a third channel", 0, R"({"channels":[{"name":"X"},{"name":"Y"},{"name":"T"}]})", 24, QZ_E_NO_SUCH_ELEMENT},
        {"lower case", 0, R"({"channels":[{"name":"x"},{"name":"y"}]})", 24, QZ_E_NO_SUCH_ELEMENT},
        {"twice X", 0, R"({"channels":[{"name":"X"},{"name":"X"}]})", 24, QZ_E_NO_SUCH_ELEMENT},
        {"channels not a list", 0, R"({"channels":{"name":"X"}})", 24, QZ_E_NO_SUCH_ELEMENT},
        {"nameless channel", 0, R"({"channels":[{"name":"X"},{"label":"Y"},{"name":"Y"}]})", 24,
         QZ_E_NO_SUCH_ELEMENT},
    };
    for (const auto& c : cases) {
        // The row without text claims five bytes at a null pointer, so the pointer itself has to
        // be checked; a look at the length alone would lead to a read from null.
        qzChannelParams params{c.reserved, {c.channels, c.channels ? QZ_TEXT_ZERO_TERMINATED : 5}};
        EXPECT_EQ(api.CreateObjectEx(engine, QZ_T_TRAK_STROKE_BUILDER, &params, c.size), nullptr) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
}

TEST_F(TraksonTest, PointsThatCannotBeWrittenAreRefused)
{
    qzObject builder = newBuilder();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(builders->addPoint(engine, builder, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    // A point of two channels takes exactly "FF". Too few or too many letters are refused, and so
    // are another letter and the lower case.
    for (const char* format : {"", "F", "FFF", "FI", "ff", "FFFFFFFFFFFFFFFFF"}) {
        // Enough values for any of them; only the format's count is read.
        EXPECT_EQ(builders->addPoint(engine, builder, format, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0,
                                    12.0, 13.0, 14.0, 15.0, 16.0, 17.0),
                  0)
            << format;
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT) << format;
    }
    // Besides NaN and the infinities, 1e39 and -3.5e38 are refused. Both are finite doubles, but
    // the largest float is about 3.4028e38, so they would not survive being kept as floats.
    for (const auto& [x, y] : {std::pair{nan, 0.0}, {0.0, inf}, {-inf, 0.0}, {1e39, 0.0}, {0.0, -3.5e38}}) {
        EXPECT_EQ(builders->addPoint(engine, builder, "FF", x, y), 0) << x << " " << y;
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    }
    qzObject stroke = builders->makeStroke(engine, builder);
    EXPECT_EQ(strokes->pointCount(engine, stroke), 0) << "refused points are not kept";
    release(stroke);
    release(builder);
}

TEST_F(TraksonTest, StrokesIndexesAndBuffersAreChecked)
{
    // Three points in one stroke: index 0 is the last valid stroke index, and 3 is the point count
    // that the ranges below are measured against.
    qzObject ink = inkOf({{1, 2, 3, 4, 5, 6}});
    EXPECT_EQ(sequences->elementAt(engine, ink, 1), nullptr);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    // Read as a signed number this index is -1, which would slip through a test for index < count.
    // The check has to be made unsigned.
    EXPECT_EQ(sequences->elementAt(engine, ink, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);

    qzObject stroke = sequences->elementAt(engine, ink, 0);
    float xy[8] = {};
    // first and count are in points. Row {3, 0} succeeds: it starts just behind the last point and
    // asks for nothing. {3, 1} and {0, 4} both reach one point too far. With {INT32_MAX,
    // INT32_MAX} the sum first + count does not fit in 32 bits, so a check that adds them in that
    // width would go wrong. A null buffer with a valid range has a code of its own.
    const struct {
        int32_t first, count;
        float* buffer;
        qzErrorCode code;
    } copies[] = {
        {0, 3, xy, QZ_E_NO_ERROR},  {2, 1, xy, QZ_E_NO_ERROR},        {3, 0, xy, QZ_E_NO_ERROR},
        {0, 4, xy, QZ_E_INDEX_OUT_OF_BOUNDS}, {3, 1, xy, QZ_E_INDEX_OUT_OF_BOUNDS},
        {-1, 1, xy, QZ_E_INDEX_OUT_OF_BOUNDS}, {0, -1, xy, QZ_E_INDEX_OUT_OF_BOUNDS},
        {INT32_MAX, INT32_MAX, xy, QZ_E_INDEX_OUT_OF_BOUNDS}, {0, 1, nullptr, QZ_E_INVALID_USER_BUFFER},
    };
    for (const auto& c : copies) {
        // The comparison c.code == 0 yields the expected return value, 1 for the rows without an
        // error and 0 for the others.
        EXPECT_EQ(strokes->copyPoints(engine, stroke, c.first, c.count, c.buffer), c.code == 0) << c.first << " " << c.count;
        EXPECT_EQ(error(), c.code) << c.first << " " << c.count;
    }
    // Row {0, 3} put 1 here, then row {2, 1} wrote the third point, (5, 6), over the start of the
    // buffer. Had a refused row written something before failing, the 5 would be gone.
    EXPECT_EQ(xy[0], 5.0f);

    // The stroke keeps its points after the ink goes.
    release(ink);
    const float* lent = strokes->points(engine, stroke);
    ASSERT_NE(lent, nullptr);
    // Float 5 is the y of the third point, the last value the stroke holds.
    EXPECT_EQ(lent[5], 6.0f);
    release(stroke);
}

TEST_F(TraksonTest, OnlyStrokesGoIntoAnInk)
{
    qzObject ink = api.CreateObject(engine, QZ_T_TRAK_INK);
    qzObject builder = newBuilder();
    EXPECT_EQ(inks->appendStroke(engine, ink, builder), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    // An ink is refused as a part of itself with the same code as the builder, so inks cannot be
    // nested.
    EXPECT_EQ(inks->appendStroke(engine, ink, ink), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    // A stroke may go in twice; the ink holds it after the caller let go.
    qzObject stroke = builders->makeStroke(engine, builder);
    EXPECT_EQ(inks->appendStroke(engine, ink, stroke), 1);
    EXPECT_EQ(inks->appendStroke(engine, ink, stroke), 1);
    release(stroke);
    EXPECT_EQ(sequences->count(engine, ink), 2);
    release(builder);
    release(ink);
}

// The two staffs differ in all their numbers, so a test can tell that it was handed the first. The
// second has no clef, which shows that the member may be left out.
const char* const kStaffFile = R"({"format": "trakson", "version": 1, "strokes": [],
  "staffs": [{"count": 5, "top": 12.25, "gap": 2.5, "clef": "G"}, {"count": 4, "top": 80, "gap": 3}]})";

TEST_F(TraksonTest, StaffsAreFoundByQueryAndReadAsJsonValues)
{
    qzObject ink = loadText(kStaffFile);
    ASSERT_NE(ink, nullptr) << std::hex << error();
    const qzTraksonQuery query{-1, 0, zeroTerminated("STAFF"), 0, 0};
    qzObject result = inks->query(engine, ink, &query);
    ASSERT_NE(result, nullptr);
    // The reader lets go of the ink before it reads the staff.
    release(ink);
    EXPECT_EQ(results->status(engine, result), 0);
    // The item outlives the result it came from, as well as the ink released above. The reading
    // below works on the staff after both are gone.
    qzObject staff = results->item(engine, result);
    release(result);
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(api.GetType(engine, staff), QZ_T_JSON_VALUE);

    // The values 12.25 and 2.5 are exact in binary, so the doubles can be compared with plain
    // equality.
    const std::pair<const char*, double> members[] = {{"count", 5}, {"top", 12.25}, {"gap", 2.5}};
    for (const auto& [name, expected] : members) {
        const qzText key = zeroTerminated(name);
        qzObject value = values->member(engine, staff, nullptr, &key);
        ASSERT_NE(value, nullptr) << name;
        double number = 0;
        EXPECT_EQ(values->asDouble(engine, value, &number), 1);
        EXPECT_EQ(number, expected) << name;
        release(value);
    }

    const qzText absent = zeroTerminated("lines");
    // Null alone does not tell a missing member from a failed call. A reader has to look at the
    // error as well, and 0 means that the member is not there.
    EXPECT_EQ(values->member(engine, staff, nullptr, &absent), nullptr);
    EXPECT_EQ(error(), 0) << "absent, not failed";
    const qzText clefKey = qztest::engineText("clef");
    qzObject clef = values->member(engine, staff, nullptr, &clefKey);
    double number = 0;
    // The clef is the text "G", so it has no number to give and the call fails, unlike the lookup
    // of an absent member.
    EXPECT_EQ(values->asDouble(engine, clef, &number), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(values->member(engine, clef, nullptr, &clefKey), nullptr) << "a text has no members";
    EXPECT_EQ(error(), 0);
    // The staff is no number either, yet the code names the buffer: the missing target is reported
    // ahead of the wrong kind of value.
    EXPECT_EQ(values->asDouble(engine, staff, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    release(clef);

    // A key in UTF-32, as a charset object says.
    const qzCharsetName utf32Name{"UTF-32"};
    qzObject utf32 = api.CreateObjectEx(engine, QZ_T_CHARSET, &utf32Name, sizeof utf32Name);
    // The first unit is the byte order mark, in the machine's own byte order. The array has no
    // closing zero, so its length is 4 units of 4 bytes, 16 in all. The mark has to be dropped
    // before the key is compared with "gap".
    const char32_t gap[] = {0xFEFF, 'g', 'a', 'p'};
    const qzText wideKey{reinterpret_cast<const char*>(gap), sizeof gap};
    qzObject wide = values->member(engine, staff, utf32, &wideKey);
    EXPECT_NE(wide, nullptr) << std::hex << error();
    release(wide);
    release(utf32);
    release(staff);
}

TEST_F(TraksonTest, QueriesThatMatchNothingAnswerNoObjectAndNoError)
{
    qzObject withStaffs = loadText(kStaffFile);
    qzObject without = loadText(R"({"format": "trakson", "version": 1, "strokes": []})");
    qzObject emptyStaffs = loadText(R"({"format": "trakson", "version": 1, "strokes": [], "staffs": []})");
    const qzTraksonQuery staff{-1, 0, zeroTerminated("STAFF"), 0, 0};
    const qzTraksonQuery other{-1, 0, zeroTerminated("STAVE"), 0, 0};
    // Three ways to find nothing: no "staffs" member, an empty list, and a name that matches no
    // staff in a file that has two.
    const std::pair<qzObject, const qzTraksonQuery*> cases[] = {
        {without, &staff}, {emptyStaffs, &staff}, {withStaffs, &other}};
    for (const auto& [ink, query] : cases) {
        // An error is planted before the query, so the 0 read afterwards shows that the query
        // cleared it and not merely that none was set.
        api.SetError(engine, QZ_E_RUNTIME_ERROR);
        EXPECT_EQ(inks->query(engine, ink, query), nullptr);
        EXPECT_EQ(error(), 0);
    }
    // A missing query is a failure and not an empty answer, so here null does come with an error.
    EXPECT_EQ(inks->query(engine, withStaffs, nullptr), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    for (qzObject ink : {withStaffs, without, emptyStaffs})
        release(ink);
}

TEST_F(TraksonTest, StaffsSurviveAStoreAndLoad)
{
    qzObject ink = loadText(kStaffFile);
    const std::string text = store(ink);
    release(ink);
    qzObject again = loadText(text);
    ASSERT_NE(again, nullptr) << text;
    const qzTraksonQuery query{-1, 0, zeroTerminated("STAFF"), 0, 0};
    qzObject result = inks->query(engine, again, &query);
    // A result is enough here: it shows that the "staffs" member was written out. The members of
    // the staff are not compared again.
    EXPECT_NE(result, nullptr);
    release(result);
    release(again);
}

TEST_F(TraksonTest, FilesThatAreNotInkAreRefusedByName)
{
    // The codes form groups. What cannot be recognised as Trakson, an empty file included, is an
    // unsupported serialization. A Trakson file with missing, repeated or misshapen members is an
    // invalid configuration. A version number other than 1 has its own code, and so does JSON that
    // breaks off in the middle. In the nesting row the 64 lists lie inside the outer object, which
    // makes 65 levels.
    const struct {
        const char* what;
        std::string file;
        qzErrorCode code;
    } cases[] = {
        {"another version", R"({"format":"trakson","version":2,"strokes":[]})", QZ_E_INVALID_VERSION},
        {"no version", R"({"format":"trakson","strokes":[]})", QZ_E_INVALID_CONFIGURATION},
        {"version as text", R"({"format":"trakson","version":"1","strokes":[]})", QZ_E_INVALID_CONFIGURATION},
        {"no strokes", R"({"format":"trakson","version":1})", QZ_E_INVALID_CONFIGURATION},
        {"strokes twice", R"({"format":"trakson","version":1,"strokes":[],"strokes":[]})", QZ_E_INVALID_CONFIGURATION},
        {"strokes an object", R"({"format":"trakson","version":1,"strokes":{}})", QZ_E_INVALID_CONFIGURATION},
        {"stroke a list", R"({"format":"trakson","version":1,"strokes":[[1,2]]})", QZ_E_INVALID_CONFIGURATION},
        {"stroke a number", R"({"format":"trakson","version":1,"strokes":[1]})", QZ_E_INVALID_CONFIGURATION},
        {"unequal X and Y", R"({"format":"trakson","version":1,"strokes":[{"X":[1,2],"Y":[1]}]})",
         QZ_E_INVALID_CONFIGURATION},
        {"no Y", R"({"format":"trakson","version":1,"strokes":[{"X":[]}]})", QZ_E_INVALID_CONFIGURATION},
        {"X twice", R"({"format":"trakson","version":1,"strokes":[{"X":[],"X":[],"Y":[]}]})",
         QZ_E_INVALID_CONFIGURATION},
        {"text for a point", R"({"format":"trakson","version":1,"strokes":[{"X":["1"],"Y":[1]}]})",
         QZ_E_INVALID_CONFIGURATION},
        {"null for a point", R"({"format":"trakson","version":1,"strokes":[{"X":[null],"Y":[1]}]})",
         QZ_E_INVALID_CONFIGURATION},
        {"list in a list", R"({"format":"trakson","version":1,"strokes":[{"X":[[1]],"Y":[1]}]})",
         QZ_E_INVALID_CONFIGURATION},
        {"X a number", R"({"format":"trakson","version":1,"strokes":[{"X":1,"Y":[1]}]})", QZ_E_INVALID_CONFIGURATION},
        {"beyond a float", R"({"format":"trakson","version":1,"strokes":[{"X":[1e39],"Y":[1]}]})",
         QZ_E_INVALID_CONFIGURATION},
        {"staffs not a list", R"({"format":"trakson","version":1,"strokes":[],"staffs":{}})",
         QZ_E_INVALID_CONFIGURATION},
        {"another format", R"({"format":"inkml","version":1,"strokes":[]})", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"format not a text", R"({"format":1,"version":1,"strokes":[]})", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"a list", R"([{"format":"trakson"}])", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"empty", "", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"not JSON", "trakson 1\n10 20\n", QZ_E_UNSUPPORTED_SERIALIZATION},
        {"cut short", R"({"format":"trakson","version":1,"strokes":[{"X":[1,)", QZ_E_PREMATURE_END_OF_DATA},
        {"nested too deep",
         R"({"format":"trakson","version":1,"strokes":[],"x":)" + std::string(64, '[') + std::string(64, ']') + "}",
         QZ_E_INVALID_CONFIGURATION},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loadText(c.file), nullptr) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
}

TEST_F(TraksonTest, UnknownMembersAreSkipped)
{
    // The skipped members stand before, between and after the ones that count, and hold nested
    // values of several kinds. Version 1.0 is taken as 1. "channels" is a text here and is not
    // looked into.
    qzObject ink = loadText(R"({"comment": {"by": ["pen", 1, null, true]}, "format": "trakson", "version": 1.0,
        "strokes": [{"T": [1, 2], "X": [1, 2], "pressure": {"max": 1}, "Y": [3, 4]}], "channels": "any"})");
    ASSERT_NE(ink, nullptr) << std::hex << error();
    // The file keeps X and Y apart while a stroke is read in pairs: X 1, 2 and Y 3, 4 become (1,
    // 3) and (2, 4).
    EXPECT_TRUE(sameBits(strokesOf(ink), {{1, 3, 2, 4}}));
    release(ink);
}

// A refused store says why in words, the save routine's sentence; reading it
// leaves the error as it was, and the next call clears both.
TEST_F(TraksonTest, ARefusedStoreSaysWhy)
{
    const qztest::TempFolder folder;
    const auto& reasons = table<qzErrorReasonTable>(QZ_IF_ERROR_REASON);
    qzObject ink = inkOf({{1, 2}});
    // The folder "no" is never created, so the store cannot write there, and the sentence has to
    // name both the file and that folder.
    const std::string path = (folder.path() / "no" / "ink.trak").string();
    const qzText text = qztest::engineText(path);
    EXPECT_EQ(api.StoreObjectToFile(engine, ink, 0, &text, nullptr), 0);
    EXPECT_EQ(std::string(reasons.lastErrorReason(engine)),
              "Cannot save \"" + path + "\": the folder \"" + (folder.path() / "no").string() + "\" does not exist.");
    EXPECT_EQ(error(), QZ_E_IO_FAILURE);
    EXPECT_EQ(api.GetType(engine, ink), QZ_T_TRAK_INK);
    EXPECT_STREQ(reasons.lastErrorReason(engine), "");
    release(ink);
}

// The members that make a file Trakson, and its points, are found after any
// number of other members.
TEST_F(TraksonTest, MembersCountWhereverTheyStand)
{
    // Grows to "m0": 0, "m1": 1 and so on up to "m99": 99. The comma after the last one lets
    // "format" follow directly.
    std::string others;
    for (int i = 0; i < 100; ++i)
        others += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    // More numbers in the points than other values may be.
    std::string xs, ys;
    // 60 000 in each list makes 120 000 numbers. Both lists must grow in step, because a stroke
    // with unequal X and Y is refused.
    for (int i = 0; i < 60000; ++i) {
        xs += (i ? "," : "") + std::to_string(i % 2100);
        ys += (i ? "," : "") + std::to_string(i % 2970);
    }
    qzObject ink = loadText("{" + others + R"("format": "trakson", "version": 1, "strokes": [{"X": [)" + xs
                            + "], \"Y\": [" + ys + "]}]}");
    ASSERT_NE(ink, nullptr) << std::hex << error();
    qzObject stroke = sequences->elementAt(engine, ink, 0);
    // The full count shows that the points were read to the end and not cut at a limit.
    EXPECT_EQ(strokes->pointCount(engine, stroke), 60000);
    release(stroke);
    release(ink);
}

TEST_F(TraksonTest, PointsDoNotCountTowardsTheJsonLimitsButOtherValuesDo)
{
    // 150 000 numbers in the points: more values than a resource may hold.
    std::string xs, ys;
    for (int i = 0; i < 75000; ++i) {
        xs += (i ? "," : "") + std::to_string(i % 2100);
        ys += (i ? "," : "") + std::to_string(i % 2970);
    }
    qzObject ink = loadText(R"({"format":"trakson","version":1,"strokes":[{"X":[)" + xs + "],\"Y\":[" + ys + "]}]}");
    ASSERT_NE(ink, nullptr) << std::hex << error();
    qzObject stroke = sequences->elementAt(engine, ink, 0);
    EXPECT_EQ(strokes->pointCount(engine, stroke), 75000);
    release(stroke);
    release(ink);

    // The same 150 000 numbers are refused when they stand under "staffs". What frees them from
    // the limit is their place in a stroke's X and Y, not their being plain numbers.
    EXPECT_EQ(loadText(R"({"format":"trakson","version":1,"strokes":[],"staffs":[)" + xs + "," + ys + "]}"), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION);
}

} // namespace
