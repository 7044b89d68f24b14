// The engine's typed calls through the substitute, as the kinds make them:
// tables by id, checked creations, the UTF-8 charset, two-call text reads,
// absent objects told from failures, and typed properties.
#include "engine_support.h"
#include "recognition/engine_calls.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"

#include "engine/include/qz_engine_music.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Member order matters here: the configuration is in place before the context makes its engine,
// and engine, e and api are derived in turn from what stands above them. Destruction runs the
// other way, so the context goes before the configuration does.
class EngineCalls : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed but while the fixture's engine still
    // lives. A count other than zero therefore means that some holder failed to release its
    // object, or that a raw object never got a holder.
    void TearDown() override { EXPECT_EQ(qztest::liveObjects(e), 0) << "objects left unreleased"; }

    // The only element of a scripted score: a numeric time signature whose
    // beats are the text given and whose beat type is absent.
    EngineObjectRef timeSignatureWithBeats(const std::string& beats)
    {
        // The text is spliced into the JSON as it stands, with no escaping, so a quote or a
        // backslash in it would break the resource. Plain UTF-8 bytes pass through.
        const std::string resource = R"({"qzres": 1, "type": "music", "answer": {"kind": "music", "score":
            {"parts": [{"elements": [{"time": {"kind": 0, "beats": ")" + beats + R"(", "beatType": null}}]}]}}})";
        const EngineObjectRef loaded = qztest::loadFromMemory(engine, resource);
        context.check(loaded.object() != nullptr);
        const EngineObjectRef recognizer = createCheckedEngineObject(engine, QZ_T_MUSIC_RECOGNIZER);
        const EngineObjectRef document = createCheckedEngineObject(engine, QZ_T_MUSIC_DOCUMENT);
        // The scripted answer has to be attached before recognize runs, since that call fills the
        // document from it. check turns a false return into an exception, so a broken setup stops
        // the test here and not at a later read.
        context.check(requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS)
                          .attach(e, recognizer.object(), loaded.object()));
        context.check(requireEngineInterface<qzMusicRecognizerTable>(e, QZ_IF_MUSIC_RECOGNIZER)
                          .recognize(e, recognizer.object(), document.object(), nullptr, nullptr));
        // An absent score and a failed getter both come back as null; optionalEngineObject throws
        // for the failure, so the two are not confused.
        const EngineObjectRef score =
            optionalEngineObject(engine, requireEngineInterface<qzMusicDocumentTable>(e, QZ_IF_MUSIC_DOCUMENT)
                                             .score(e, document.object()));
        const EngineObjectRef part(
            engine, requireEngineInterface<qzMusicScoreTable>(e, QZ_IF_MUSIC_SCORE).partAt(e, score.object(), 0));
        // The recognizer, document, score and part are released as this returns. Callers go on to
        // use the element alone, so they rely on it staying valid without the objects it was
        // reached through.
        return EngineObjectRef(
            engine, requireEngineInterface<qzMusicPartTable>(e, QZ_IF_MUSIC_PART).elementAt(e, part.object(), 0));
    }

    const qztest::ConfiguredEngine configured;
    RecognitionContext context;
    // A share of the context's engine, not a second engine. The raw e below stays valid as long as
    // this handle does.
    const EngineHandle engine = context.engine();
    const qzEngine e = engine.get();
    const EngineApi& api = engineApi();
};

} // namespace

TEST_F(EngineCalls, TablesAndCreationsAreCheckedWithTheEnginesErrorName)
{
    EXPECT_NE(engineInterface<qzMusicScoreTable>(e, QZ_IF_MUSIC_SCORE), nullptr);
    // The lookup without "require" reports an unknown id by returning null and leaves the reason
    // in the engine's last error. The required form throws that same error by name.
    EXPECT_EQ(engineInterface<qzMusicScoreTable>(e, 0x7FFD0000u), nullptr);
    EXPECT_EQ(api.qzGetError(e), QZ_E_NO_SUCH_INTERFACE);
    EXPECT_EQ(qztest::thrownBy([&] { requireEngineInterface<qzMusicScoreTable>(e, 0x7FFD0000u); }),
              "NO_SUCH_INTERFACE");

    // The thrown column serves both forms of creation: "nothing thrown" means the unchecked form
    // must yield an object, and any other text means it must yield an empty holder while the
    // checked form throws that name.
    const struct {
        qzTypeId type;
        const char* thrown;
    } creations[] = {
        {QZ_T_MUSIC_DOCUMENT, "nothing thrown"},
        {0x7FFD0000u, "NO_SUCH_TYPE"},
        {QZ_T_MUSIC_ELEMENT, "TYPE_NOT_CONCRETE"},
        {QZ_T_CHARSET, "NO_SUCH_CONSTRUCTOR"},
    };
    for (const auto& c : creations) {
        SCOPED_TRACE(c.type);
        // The holder is a temporary, so an object made here is released at the end of the
        // statement and does not add to the count taken after the loop.
        EXPECT_EQ(createEngineObject(engine, c.type).object() != nullptr, std::string(c.thrown) == "nothing thrown");
        EXPECT_EQ(qztest::thrownBy([&] {
                      const EngineObjectRef made = createCheckedEngineObject(engine, c.type);
                      EXPECT_EQ(api.qzGetType(e, made.object()), c.type);
                  }),
                  c.thrown);
    }
    // Checked here as well as in TearDown, so that a leak is put down to these creations: refused
    // ones must leave nothing behind, and made ones must already be gone.
    EXPECT_EQ(qztest::liveObjects(e), 0);
}

TEST_F(EngineCalls, TheCharsetPassesTextsInAndOutAsUtf8)
{
    const EngineObjectRef charset = utf8Charset(engine);
    EXPECT_EQ(api.qzGetType(e, charset.object()), QZ_T_CHARSET);

    // In: a candidate of a typed character, with its exact length.
    const EngineObjectRef list = createCheckedEngineObject(engine, QZ_T_CHARACTER_CANDIDATES);
    // Three characters in five bytes: two for each accented letter and one for the t. The length
    // passed to the engine counts bytes, so 5 is right and 3 would cut the label short.
    const std::string label = "\xC3\xA9t\xC3\xA9";
    const qzText text = engineText(label);
    EXPECT_EQ(text.length, 5u);
    context.check(requireEngineInterface<qzCharacterCandidatesTable>(e, QZ_IF_CHARACTER_CANDIDATES)
                      .addCandidate(e, list.object(), charset.object(), &text, 0.5f));

    // Out: a text read through the charset made for the read.
    const EngineObjectRef time = timeSignatureWithBeats("\xE2\x99\xA9 12");
    const auto& times = requireEngineInterface<qzMusicTimeTable>(e, QZ_IF_MUSIC_TIME);
    const EngineObjectRef beats = optionalEngineObject(engine, times.beats(e, time.object()));
    const auto& texts = requireEngineInterface<qzMusicTextTable>(e, QZ_IF_MUSIC_TEXT);
    // Starts with other content so that the comparison below also shows that a read replaces the
    // string and does not append to it.
    std::string read = "old";
    // The callable is handed the buffer and may be called more than once, so it captures the
    // objects by reference and keeps no state of its own. The text is six bytes long: three for
    // the note sign, one space and two digits.
    ASSERT_TRUE(readEngineText(
        [&](qzTextBuffer* io) { return texts.text(e, beats.object(), charset.object(), io); }, read));
    EXPECT_EQ(read, "\xE2\x99\xA9 12");
}

TEST_F(EngineCalls, TextsAreReadWholeWithinTheirLimitOrNotAtAll)
{
    const auto& times = requireEngineInterface<qzMusicTimeTable>(e, QZ_IF_MUSIC_TIME);
    const auto& texts = requireEngineInterface<qzMusicTextTable>(e, QZ_IF_MUSIC_TEXT);
    // The limit is inclusive and counts bytes: "3" passes with a limit of 1, while 1023 digits
    // fail with 1022. An empty text is a successful read, not a missing one.
    const struct {
        std::string beats;
        std::size_t limit;
        bool read;
    } cases[] = {
        {"", kEngineTextLimit, true},
        {"3", 1, true},
        {std::string(1023, '7'), kEngineTextLimit, true},  // the engine's longest
        {std::string(1023, '7'), 1022, false},
        {"12", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beats.size());
        const EngineObjectRef time = timeSignatureWithBeats(c.beats);
        const EngineObjectRef beats = optionalEngineObject(engine, times.beats(e, time.object()));
        std::string read = "unchanged";
        // A refused read must leave the target exactly as it was, hence the known starting value.
        // A cut text such as "1" out of "12" would fail the comparison that follows.
        EXPECT_EQ(readEngineText([&](qzTextBuffer* io) { return texts.text(e, beats.object(), nullptr, io); },
                                 read, c.limit),
                  c.read);
        EXPECT_EQ(read, c.read ? c.beats : "unchanged");
    }

    // A failing call reads nothing.
    std::string read = "unchanged";
    // The null object makes the engine call itself fail, unlike the cases above where the limit
    // refuses the text. The engine's error is still there afterwards, so a caller can report it.
    EXPECT_FALSE(readEngineText([&](qzTextBuffer* io) { return texts.text(e, nullptr, nullptr, io); }, read));
    EXPECT_EQ(read, "unchanged");
    EXPECT_EQ(api.qzGetError(e), QZ_E_NO_SUCH_OBJECT);
}

// The answers an engine could give against its own measure, which the
// substitute never gives: a callable stands in for the engine's call.
TEST(EngineRanges, RangesAreReadWholeWithinTheLimitOrNotAtAll)
{
    // measured is the count given to the first call and filled the count given to the second.
    // Letting them differ, or letting either call fail, covers answers that a reader must not take
    // on trust.
    const struct {
        const char* name;
        std::uint64_t measured;
        std::uint64_t filled;
        bool measureFails;
        bool fillFails;
        bool read;
    } cases[] = {
        {"as measured", 2, 2, false, false, true},
        {"fewer than measured", 2, 1, false, false, true},
        {"none: no second call", 0, 5, false, false, true},
        {"more than the limit", kEngineRangeLimit + 1, 0, false, false, false},
        {"more than measured", 2, 3, false, false, false},
        {"the measure fails", 2, 2, true, false, false},
        {"the fill fails", 2, 2, false, true, false},
    };
    const qzInputRange marker{9, 9, 9, 9, 9, 9};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // A null ranges pointer marks the measuring call, which only reports a count. The other
        // call brings a buffer whose count says how many ranges it can hold.
        const auto call = [&](qzInputRangeBuffer* io) {
            ++calls;
            if (io->ranges == nullptr) {
                io->count = c.measured;
                return !c.measureFails;
            }
            // Writes no more than the buffer holds, even when a larger count is then reported. For
            // "more than measured" two ranges are written and 3 is claimed, so the reader must
            // refuse the claim instead of reading a third.
            for (std::uint64_t k = 0; k < std::min(c.filled, io->count); ++k)
                io->ranges[k] = qzInputRange{0, static_cast<std::int16_t>(k), 0, 0, static_cast<std::int16_t>(k), 1};
            io->count = c.filled;
            return !c.fillFails;
        };
        // One recognizable range is put in first: a refused read must leave it, and a successful
        // one must replace it.
        std::vector<qzInputRange> ranges{marker};
        EXPECT_EQ(readEngineRanges(call, ranges), c.read);
        if (!c.read) {
            ASSERT_EQ(ranges.size(), 1u);
            EXPECT_EQ(ranges[0].firstUnit, 9);
            continue;
        }
        // The size follows the second call, not the first: measured 2 and filled 1 gives one
        // range. With measured 0 the filled value of 5 never comes into play, because the reader
        // stops after measuring.
        ASSERT_EQ(ranges.size(), c.measured == 0 ? 0u : c.filled);
        for (std::size_t k = 0; k < ranges.size(); ++k)
            EXPECT_EQ(ranges[k].lastStroke, static_cast<std::int16_t>(k));
        EXPECT_EQ(calls, c.measured == 0 ? 1 : 2);
    }
}

TEST_F(EngineCalls, AnAbsentObjectIsNoFailure)
{
    const EngineObjectRef time = timeSignatureWithBeats("4");
    const auto& times = requireEngineInterface<qzMusicTimeTable>(e, QZ_IF_MUSIC_TIME);

    // The score was scripted with a null beat type, so this null is a valid answer. The next
    // getter returns null as well, but because it was given no object; only the engine's error
    // separates the two.
    const qzObject absent = times.beatType(e, time.object());
    EXPECT_EQ(absent, nullptr);
    EXPECT_FALSE(optionalGetterFailed(e, absent));
    EXPECT_EQ(optionalEngineObject(engine, absent).object(), nullptr);

    const qzObject failed = times.beatType(e, nullptr);
    EXPECT_TRUE(optionalGetterFailed(e, failed));
    // The failure has already been asked about once above, and that question must not use up the
    // error, since the exception here still takes its name from it.
    EXPECT_EQ(qztest::thrownBy([&] { optionalEngineObject(engine, failed); }), "NO_SUCH_OBJECT");

    // A present object is held, and released once with its holder.
    const qzObject present = times.beats(e, time.object());
    EXPECT_FALSE(optionalGetterFailed(e, present));
    EXPECT_EQ(optionalEngineObject(engine, present).object(), present);
}

TEST_F(EngineCalls, PropertiesAreWrittenFromTypedValuesOnlyWhenGiven)
{
    const EngineObjectRef recognizer = createCheckedEngineObject(engine, QZ_T_MUSIC_RECOGNIZER);
    // Starts at a value other than the engine's default of 0.5, so the comparison shows that the
    // read really wrote to it.
    float sensitivity = 0.0f;
    ASSERT_TRUE(getEngineProperty(e, recognizer.object(), QZ_PROPERTY_MUSIC_SCRATCH_OUT, sensitivity));
    EXPECT_EQ(sensitivity, 0.5f);

    PendingProperty<float> pending(QZ_PROPERTY_MUSIC_SCRATCH_OUT);
    pending.write(e, recognizer.object());  // never given: the engine keeps its default
    ASSERT_TRUE(getEngineProperty(e, recognizer.object(), QZ_PROPERTY_MUSIC_SCRATCH_OUT, sensitivity));
    EXPECT_EQ(sensitivity, 0.5f);
    pending.set(0.25f);
    pending.write(e, recognizer.object());
    ASSERT_TRUE(getEngineProperty(e, recognizer.object(), QZ_PROPERTY_MUSIC_SCRATCH_OUT, sensitivity));
    EXPECT_EQ(sensitivity, 0.25f);

    // The size is the value's: a double is refused, and a refused write of a
    // given setting throws the engine's error.
    EXPECT_FALSE(setEngineProperty(e, recognizer.object(), QZ_PROPERTY_MUSIC_SCRATCH_OUT, 0.25));
    EXPECT_EQ(api.qzGetError(e), QZ_E_INVALID_SIZE);
    // Holding the value does not check its size; the mismatch only shows when write hands it to
    // the engine. Unlike setEngineProperty, which returns false, write then throws.
    PendingProperty<double> wrongSize(QZ_PROPERTY_MUSIC_SCRATCH_OUT);
    wrongSize.set(0.25);
    EXPECT_EQ(qztest::thrownBy([&] { wrongSize.write(e, recognizer.object()); }), "INVALID_SIZE");

    // Properties of a type follow the same rule as those of an object: for one id the four-byte
    // value is accepted and the one-byte value refused, although both are 7.
    EXPECT_TRUE(setEngineTypeProperty(e, QZ_T_MUSIC_ELEMENT, QZ_PROPERTY_ID(QZ_T_MUSIC_ELEMENT, 0), uint32_t{7}));
    EXPECT_FALSE(setEngineTypeProperty(e, QZ_T_MUSIC_ELEMENT, QZ_PROPERTY_ID(QZ_T_MUSIC_ELEMENT, 0), uint8_t{7}));
}

TEST_F(EngineCalls, HoldersOverABorrowedEngineReleaseButNeverDestroyIt)
{
    // The baseline for the check below: a borrowed handle must not count as a share of the engine.
    const long shares = engine.use_count();
    const qzObject document = api.qzCreateObject(e, QZ_T_MUSIC_DOCUMENT);
    {
        const EngineHandle borrowed = borrowedEngine(e);
        EXPECT_EQ(borrowed.get(), e);
        EXPECT_EQ(engine.use_count(), shares);
        // This holder takes over the reference that came with the creation, while the next one
        // acquires the same object again. Two holders but one object, so the live count below is
        // 1.
        const EngineObjectRef first(borrowed, document);
        const EngineObjectRef second = acquireEngineObject(borrowed, document);
        EXPECT_EQ(second.object(), document);
        EXPECT_EQ(acquireEngineObject(borrowed, nullptr).object(), nullptr);
        EXPECT_EQ(qztest::liveObjects(e), 1);
    }
    // Both holders have released through the borrowed handle by now. The engine must survive that
    // handle, because the fixture still owns it and uses it in TearDown.
    EXPECT_EQ(qztest::liveObjects(e), 0);
    EXPECT_FALSE(qztest::destroyed(e));
}
