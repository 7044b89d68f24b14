// The engine's view of a two-dimensional recognizer's run, read through the
// substitute as the music kind reads it: the resampled ink and the ranges of
// the result's items with their cut points.
#include "engine_support.h"
#include "recognition/engine_object_ref.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/resampled_ink_2d.h"
#include "recognition/result_ink_ranges.h"
#include "temp_folder.h"

#include "engine/include/qz_engine_music.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Four elements over three strokes: A and B meet at stroke 0 point 2, B and D
// at stroke 1 point 2 (the last point of stroke 1); C lies on a stroke the
// input does not have.
constexpr const char* kScore = R"({"qzres": 1, "type": "music", "answer": {"kind": "music",
  "score": {"parts": [{"elements": [
    {"note": {"type": 2, "ranges": [[0, 0, 2]]}},
    {"note": {"type": 2, "ranges": [[0, 2, 4], [1, 0, -1]]}},
    {"rest": {"type": 2, "ranges": [[9, 0, 1]]}},
    {"note": {"type": 2, "ranges": [[1, 2, 2], [2, 0, 1]]}}]}]}}})";

// Holds an engine with a music recognizer that has the score attached but has not run. A test
// calls recognize() when it needs a run and then reads the views from the recognizer.
class EngineView2D : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring resource = folder.write("music.res", kScore);
        EngineObjectRef loaded = loadEngineResource(engine, {}, resource);
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
        // recognizer with its resource attached.
        ASSERT_NE(loaded.object(), nullptr);
        recognizer.reset(api.qzCreateObject(e, QZ_T_MUSIC_RECOGNIZER));
        ASSERT_NE(recognizer.object(), nullptr);
        const auto* attachments = static_cast<const qzAttachmentsTable*>(api.qzGetInterface(e, QZ_IF_ATTACHMENTS));
        ASSERT_EQ(attachments->attach(e, recognizer.object(), loaded.object()), 1);
    }
    void TearDown() override
    {
        // The fixture's own reference has to go first, or the recognizer itself would be counted
        // as a live object.
        recognizer.reset();
        EXPECT_EQ(qztest::liveObjects(e), 0) << "objects left unreleased";
    }

    // Strokes of 5, 3 and 2 points, then the run.
    void recognize()
    {
        const auto* documents = static_cast<const qzMusicDocumentTable*>(api.qzGetInterface(e, QZ_IF_MUSIC_DOCUMENT));
        const auto* recognizers =
            static_cast<const qzMusicRecognizerTable*>(api.qzGetInterface(e, QZ_IF_MUSIC_RECOGNIZER));
        // The document reference ends with this function, so the views are later read through the
        // recognizer alone.
        const EngineObjectRef document(engine, api.qzCreateObject(e, QZ_T_MUSIC_DOCUMENT));
        // Each vector holds x and y in turn. The two pointers start one float apart and step 8
        // bytes, two floats, to the next point; the count is therefore half the size.
        for (const std::vector<float>& xy : {std::vector<float>{0, 0, 1, 0, 2, 0, 3, 0, 4, 0},
                                             std::vector<float>{0, 10, 1, 10, 2, 10}, std::vector<float>{5, 5, 6, 6}})
            ASSERT_EQ(documents->addStroke(e, document.object(), &xy[0], 8, &xy[1], 8,
                                           static_cast<int32_t>(xy.size() / 2)),
                      1);
        ASSERT_EQ(recognizers->recognize(e, recognizer.object(), document.object(), nullptr, nullptr), 1);
    }

    // The order of the members matters: engine comes from context, e from engine, and recognizer
    // needs engine. Destruction runs the other way, so the recognizer reference goes before the
    // context.
    const qztest::ConfiguredEngine configured;
    const qztest::TempFolder folder;
    RecognitionContext context;
    const EngineHandle engine = context.engine();
    const qzEngine e = engine.get();
    const EngineApi& api = engineApi();
    EngineObjectRef recognizer{engine, nullptr};
};

} // namespace

TEST_F(EngineView2D, TheResampledInkOfTheRun)
{
    recognize();
    ResampledInk2D ink(e);
    // The points come back just as recognize() added them.
    ink.readEngineInk(readEngineInk2D(e, recognizer.object()));
    ASSERT_EQ(ink.strokes().size(), 3u);
    EXPECT_EQ(ink.strokes()[0], (Stroke{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(ink.strokes()[1], (Stroke{{0, 10}, {1, 10}, {2, 10}}));
    EXPECT_EQ(ink.strokes()[2], (Stroke{{5, 5}, {6, 6}}));
    EXPECT_EQ(ink.source(), e);
}

TEST_F(EngineView2D, TheRangesOfTheItemsAndWhereTheyMeet)
{
    recognize();
    ResultInkRanges record;
    readResultInkRanges(record, e, recognizer.object());
    ASSERT_EQ(record.items.size(), 4u);
    EXPECT_EQ(record.items[0], (std::vector<ResultInkRange>{{{0, 0, 0}, {0, 0, 2}, {0, 0, 0}, {0, 0, 2}}}));
    // The end -1 in the score stands for the stroke's last point, which is 2 for the three points
    // of stroke 1.
    EXPECT_EQ(record.items[1], (std::vector<ResultInkRange>{{{0, 0, 2}, {0, 0, 4}, {0, 0, 2}, {0, 0, 4}},
                                                            {{0, 1, 0}, {0, 1, 2}, {0, 1, 0}, {0, 1, 2}}}));
    // Stroke 9 is not among the three strokes and is reported as -1; the points stay, but the
    // input positions are zero.
    EXPECT_EQ(record.items[2], (std::vector<ResultInkRange>{{{0, -1, 0}, {0, -1, 1}, {}, {}}}));
    // One box per range: 1 + 2 + 1 + 2.
    EXPECT_EQ(record.boxes.size(), 6u);
    // The box spans the whole of stroke 0, x from 0 to 4, although the range stops at point 2.
    EXPECT_EQ(record.boxes[0], (CharacterBox{0, 0, 4, 0, 0}));
    EXPECT_EQ(record.numbers, (std::array<float, 2>{0, 0}));
    // D's range from 2 to 2 counts once and B's second range ends there too, which makes the
    // second cut. Both sides are equal because the resampled ink matches the input.
    EXPECT_EQ(record.cuts, (std::vector<InkCut>{{{0, 0, 2}, {0, 0, 2}}, {{0, 1, 2}, {0, 1, 2}}}));
}

TEST_F(EngineView2D, NoViewBeforeARun)
{
    ResultInkRanges record;
    // Values no run here produces, so that a partial write before the exception would show.
    record.numbers = {7, 7};
    try {
        readResultInkRanges(record, e, recognizer.object());
        FAIL() << "no exception";
    } catch (const QuillaneException& error) {
        EXPECT_STREQ(error.what(), "INVALID_STATE");
    }
    EXPECT_EQ(record.numbers, (std::array<float, 2>{7, 7})) << "the record stays as it was";
    EXPECT_THROW(readEngineInk2D(e, recognizer.object()), QuillaneException);
}
