// What the music document takes: each element slot's word values, finite
// coordinates, strokes within their limits, character lists; a refused call
// adds nothing, and the document refuses to grow without bound.
#include "music_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

using qztest::MusicTest;

namespace {

// Gives each test one empty document and a recognizer with the plain music resource attached. A
// refused call can then be judged twice: by its return value and error code, and by what a later
// run finds in the document.
class MusicInputTest : public MusicTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the objects below are created on its engine;
        // TearDown undoes the steps in the reverse order.
        MusicTest::SetUp();
        document = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
        recognizer = recognizerWith(musicResource());
    }
    void TearDown() override
    {
        release(recognizer);
        release(document);
        MusicTest::TearDown();
    }

    // The elements the document holds, as the default recognition reads them.
    std::string recognized()
    {
        // EXPECT rather than ASSERT, since an ASSERT cannot be used in a function that returns a
        // value. After a failed run the text still describes whatever score the document holds.
        EXPECT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 1) << std::hex << error();
        return describeScoreOf(document);
    }

    qzObject document = nullptr;
    qzObject recognizer = nullptr;
};

TEST_F(MusicInputTest, EachElementTakesTheValuesOfItsWordLists)
{
    using Send = std::function<qzBool(int32_t)>;
    const qzMusicDocumentTable& d = *doc;
    qzEngine e = engine;
    qzObject o = document;
    // Each row varies one word argument and keeps the others at accepted values, so a refusal can
    // only come from the value under test. The lambdas capture the locals above by reference,
    // which outlive the table.
    const struct {
        const char* what;
        int32_t last; // values 0 ... last are accepted
        Send send;
    } cases[] = {
        {"decoration symbol", 15, [&](int32_t v) { return d.addDecoration(e, o, v, 0, 0, 0, 1, 1); }},
        {"decoration placement", 1, [&](int32_t v) { return d.addDecoration(e, o, 0, v, 0, 0, 1, 1); }},
        {"bar style", 4, [&](int32_t v) { return d.addBar(e, o, v, 0, 0, 0, 1, 1); }},
        {"bar repeat", 2, [&](int32_t v) { return d.addBar(e, o, 0, v, 0, 0, 1, 1); }},
        {"clef", 2, [&](int32_t v) { return d.addClef(e, o, v, 0, 0, 0, 0, 1, 1); }},
        {"accidental", 4, [&](int32_t v) { return d.addAccidental(e, o, v, 0, 0, 1, 1); }},
        {"time signature", 2, [&](int32_t v) { return d.addTimeSignature(e, o, v, 0, 0, 1, 1); }},
        {"head", 1, [&](int32_t v) { return d.addHead(e, o, v, 0, 0, 1, 1); }},
        {"stem", 9, [&](int32_t v) { return d.addStem(e, o, v, 0, 0, 1, 1); }},
        {"beam placement", 1, [&](int32_t v) { return d.addBeam(e, o, v, 0, 0, 0, 1, 0, 0, 1, 1); }},
        {"beam slope", 2, [&](int32_t v) { return d.addBeam(e, o, 0, 0, 0, v, 1, 0, 0, 1, 1); }},
        {"tie or slur placement", 1, [&](int32_t v) { return d.addTieOrSlur(e, o, v, 0, 0, 1, 1); }},
        {"rest", 6, [&](int32_t v) { return d.addRest(e, o, v, 0, 0, 1, 1); }},
        {"arpeggiate", 3, [&](int32_t v) { return d.addArpeggiate(e, o, v, 0, 0, 1, 1); }},
        {"tuplet bracket", 3, [&](int32_t v) { return d.addTupletBracket(e, o, v, 0, 0, 1, 1); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.send(0), 1) << c.what;
        EXPECT_EQ(c.send(c.last), 1) << c.what;
        // Both ends of the range are accepted above, and here its outer neighbours are refused.
        // For "bar style" that means 0 and 4 pass, while 5, -1 and the smallest integer fail.
        for (int32_t refused : {c.last + 1, -1, std::numeric_limits<int32_t>::min()}) {
            EXPECT_EQ(c.send(refused), 0) << c.what << " " << refused;
            EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT) << c.what;
        }
    }
    // Counts are any number from 0; a clef's octave any number at all.
    EXPECT_EQ(d.addDots(e, o, 0, 0, 0, 1, 1), 1);
    EXPECT_EQ(d.addDots(e, o, -1, 0, 0, 1, 1), 0);
    // A beam takes two counts: the largest integer passes in the first, and -1 is refused in the
    // second on the next line.
    EXPECT_EQ(d.addBeam(e, o, 0, INT32_MAX, 0, 0, 1, 0, 0, 1, 1), 1);
    EXPECT_EQ(d.addBeam(e, o, 0, 0, -1, 0, 1, 0, 0, 1, 1), 0);
    EXPECT_EQ(d.addClef(e, o, 0, INT32_MIN, 0, 0, 0, 1, 1), 1);
    EXPECT_EQ(d.addLedgerLine(e, o, 0, 0, 1, 1), 1);
    // The staff's count is unsigned, so there is no negative value to refuse and even the largest
    // one is taken.
    EXPECT_EQ(d.addStaff(e, o, UINT32_MAX, 0, 1), 1);
}

TEST_F(MusicInputTest, CoordinatesMustBeFinite)
{
    // NaN needs a test of its own: every ordering comparison with it is false, so a plain range
    // check can let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(doc->addHead(engine, document, 0, nan, 0, 8, 10), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    EXPECT_EQ(doc->addRest(engine, document, 0, 0, 0, inf, 10), 0);
    EXPECT_EQ(doc->addClef(engine, document, 0, 0, -inf, 0, 0, 1, 1), 0);
    EXPECT_EQ(doc->addBeam(engine, document, 0, 1, 1, 0, nan, 0, 0, 1, 1), 0);
    EXPECT_EQ(doc->addStaff(engine, document, 5, 0, inf), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    // Interleaved points with a stride of 8 bytes, or two floats: (0, 0) and (NaN, 1). The bad
    // value sits in the second point, so checking only the first would miss it.
    const std::vector<float> xy = {0, 0, nan, 1};
    EXPECT_EQ(doc->addStroke(engine, document, &xy[0], 8, &xy[1], 8, 2), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    // A valid candidate list, so that the refusal below is due to the coordinate and not to the
    // object.
    qzObject list = api.CreateObject(engine, QZ_T_CHARACTER_CANDIDATES);
    EXPECT_EQ(doc->addCharacter(engine, document, list, 0, 0, nan, 1), 0);
    release(list);
    // Nothing refused was kept.
    EXPECT_EQ(recognized(), "no score");
    // The view describes the recognizer's last run, so it is read after recognized(). A character
    // would show up here as an empty stroke, so a count of 0 rules out the refused character too.
    const auto& view = table<qzResultView2DTable>(QZ_IF_RESULT_VIEW_2D);
    EXPECT_EQ(view.strokeCount(engine, recognizer), 0);
}

TEST_F(MusicInputTest, StrokeArguments)
{
    const float xs[] = {1, 2, 3};
    const float ys[] = {4, 5, 6};
    // Each row breaks one rule. Strides are in bytes, so 4 means packed floats. The last row
    // claims 1000001 points over arrays of three, so the count has to be checked before the arrays
    // are touched; it also has an error code of its own.
    const struct {
        const char* what;
        const float* x;
        int32_t xStride;
        const float* y;
        int32_t yStride;
        int32_t count;
        qzErrorCode code;
    } cases[] = {
        {"no points", xs, 4, ys, 4, 0, QZ_E_INVALID_ARGUMENT},
        {"negative count", xs, 4, ys, 4, -1, QZ_E_INVALID_ARGUMENT},
        {"no x", nullptr, 4, ys, 4, 1, QZ_E_INVALID_ARGUMENT},
        {"no y", xs, 4, nullptr, 4, 1, QZ_E_INVALID_ARGUMENT},
        {"stride below a float", xs, 2, ys, 4, 1, QZ_E_INVALID_ARGUMENT},
        {"negative stride", xs, 4, ys, -8, 1, QZ_E_INVALID_ARGUMENT},
        {"stride beyond a MiB", xs, 4, ys, 1024 * 1024 + 1, 1, QZ_E_INVALID_ARGUMENT},
        // Refused before a single point is read.
        {"more points than a stroke holds", xs, 4, ys, 4, 1000001, QZ_E_INPUT_LIMIT_EXCEEDED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc->addStroke(engine, document, c.x, c.xStride, c.y, c.yStride, c.count), 0) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
    // Separate arrays with their own stride.
    ASSERT_EQ(doc->addStroke(engine, document, xs, 4, ys, 4, 3), 1);
    // The run is needed to fill the view, although a lone stroke gives no score.
    ASSERT_EQ(recognized(), "no score");
    const auto& view = table<qzResultView2DTable>(QZ_IF_RESULT_VIEW_2D);
    ASSERT_EQ(view.pointCount(engine, recognizer), 3);
    const float* points = view.points(engine, recognizer);
    // The view hands the points back as x, y pairs whatever the input layout was: x 1, 2, 3 and y
    // 4, 5, 6 become 1, 4, 2, 5, 3, 6.
    EXPECT_EQ(std::vector<float>(points, points + 6), (std::vector<float>{1, 4, 2, 5, 3, 6}));
}

TEST_F(MusicInputTest, CharactersTakeACandidateList)
{
    qzObject other = api.CreateObject(engine, QZ_T_MUSIC_DOCUMENT);
    // A live object of another type is an invalid object. Once released, the same handle counts as
    // no object at all, just like null.
    EXPECT_EQ(doc->addCharacter(engine, document, other, 0, 0, 1, 1), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    release(other);
    EXPECT_EQ(doc->addCharacter(engine, document, other, 0, 0, 1, 1), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    EXPECT_EQ(doc->addCharacter(engine, document, nullptr, 0, 0, 1, 1), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    // A list without candidates is a character all the same.
    qzObject empty = api.CreateObject(engine, QZ_T_CHARACTER_CANDIDATES);
    EXPECT_EQ(doc->addCharacter(engine, document, empty, 0, 0, 1, 1), 1);
    release(empty);
}

// The document argument follows the same rule as the candidate list: a live object of the wrong
// type and null give different errors.
TEST_F(MusicInputTest, DocumentSlotsRefuseOtherObjects)
{
    EXPECT_EQ(doc->addHead(engine, recognizer, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(doc->reset(engine, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    EXPECT_EQ(doc->addStaff(engine, recognizer, 5, 0, 1), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
}

TEST_F(MusicInputTest, ResetEmptiesTheInputAndKeepsTheScore)
{
    doc->addRest(engine, document, 3, 0, 0, 5, 5);
    addStroke(document, {0, 0});
    ASSERT_NE(recognized(), "no score");
    // Each call of score() returns a reference of its own, so before and kept are both released at
    // the end even though they are the same object.
    qzObject before = doc->score(engine, document);
    ASSERT_EQ(doc->reset(engine, document), 1);
    qzObject kept = doc->score(engine, document);
    EXPECT_EQ(api.IsSame(engine, before, kept), 1);
    // Reset leaves the old score in place; it is the next run, over the emptied input, that takes
    // it from the document. The run does not alter the old score object, so before still has its
    // part.
    EXPECT_EQ(recognized(), "no score");
    const auto& view = table<qzResultView2DTable>(QZ_IF_RESULT_VIEW_2D);
    EXPECT_EQ(view.strokeCount(engine, recognizer), 0);
    EXPECT_EQ(scores->partCount(engine, before), 1) << "an earlier score stays whole";
    release(kept);
    release(before);
}

TEST_F(MusicInputTest, ADocumentDoesNotGrowWithoutBound)
{
    // Typed elements up to their limit; a run over that many boxes is refused
    // instead of pairing them all.
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(doc->addLedgerLine(engine, document, static_cast<float>(i), 0, 1, 1), 1) << i;
    // The limit is shared by the element kinds: a head is refused after 100000 ledger lines.
    // Adding reports an input limit, whereas the run below reports the general limit.
    EXPECT_EQ(doc->addHead(engine, document, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(error(), QZ_E_INPUT_LIMIT_EXCEEDED);
    EXPECT_EQ(rec->recognize(engine, recognizer, document, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);

    // Points: ten million in all.
    ASSERT_EQ(doc->reset(engine, document), 1);
    // Two million floats make one million points, the most a single stroke may hold. Ten such
    // strokes reach the total, so the one-point stroke after them fails on the sum and not on its
    // own size.
    std::vector<float> xy(2 * 1000000, 1.0f);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(doc->addStroke(engine, document, &xy[0], 8, &xy[1], 8, 1000000), 1) << i;
    EXPECT_EQ(doc->addStroke(engine, document, &xy[0], 8, &xy[1], 8, 1), 0);
    EXPECT_EQ(error(), QZ_E_INPUT_LIMIT_EXCEEDED);
}

} // namespace
