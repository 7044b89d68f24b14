// What the analyzer's objects refuse, and with which code: a run without
// knowledge, objects an analyzer does not take, levels out of range, strokes
// and buffers that break the slots' rules, indexes out of range; and the
// document's limit.
#include "analyzer_fixture.h"

#include <functional>
#include <limits>

namespace {

using qztest::tickAt;
using qztest::XY;

// Calls the engine's tables with bad input and checks two things each time: the failing return
// value (0, -1 or null, by the slot's return type) and the code left in error(). The code belongs
// to the last call, so each check of it has to come before another engine call. Valid calls are
// mixed in to show that a refusal leaves the document usable, and that what is out of range before
// an analysis can still be so after it.
class AnalyzerRefusalsTest : public qztest::AnalyzerTest {};

TEST_F(AnalyzerRefusalsTest, AnAnalyzerRunsOnlyWithKnowledgeOnADocument)
{
    qzObject analyzer = create(QZ_T_ANALYZER);
    qzObject doc = document({tickAt(0, 0)});
    // The document is valid and already has a stroke, so the missing resource is the one thing
    // left to refuse.
    EXPECT_EQ(analyzers->analyze(engine, analyzer, doc, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_MISSING_ANALYZER_KNOWLEDGE);

    // The analyzer takes analyzer resources, text objects, shape recognizers
    // and beautifiers; text and shape resources go to those.
    qzObject input = create(QZ_T_TEXT_INPUT);
    qzObject text = resource(R"({"qzres": 1, "type": "text"})");
    qzObject shape = resource(R"({"qzres": 1, "type": "shape"})");
    qzObject own = resource(R"({"qzres": 1, "type": "analyzer"})");
    for (qzObject refused : {input, text, shape, doc}) {
        EXPECT_EQ(attachments->attach(engine, analyzer, refused), 0);
        EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    }
    attach(analyzer, own);
    // Attaching the same resource twice succeeds but counts once, hence the attachment count of 1
    // below.
    attach(analyzer, own);
    EXPECT_EQ(attachments->attachmentCount(engine, analyzer), 1);
    // Knowledge is attached by now, so these two calls fail on their document argument: a wrong
    // type and a null give different codes.
    EXPECT_EQ(analyzers->analyze(engine, analyzer, input, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT) << "an input is no document";
    EXPECT_EQ(analyzers->analyze(engine, analyzer, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);

    // Levels 1 to 4, 4 until set.
    int32_t level = 0;
    EXPECT_EQ(api.GetProperty(engine, analyzer, QZ_P_ANALYZER_LEVEL, &level, 4), 1);
    EXPECT_EQ(level, QZ_ANALYZER_BEAUTIFICATION_LEVEL);
    // 0 and 5 lie just outside the range on either side; -1 covers a negative value.
    for (int32_t bad : {0, 5, -1}) {
        EXPECT_EQ(api.SetProperty(engine, analyzer, QZ_P_ANALYZER_LEVEL, &bad, 4), 0) << bad;
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    }
    // The value 2 is a legal level, so the one-byte size is what gets refused.
    const uint8_t small = 2;
    EXPECT_EQ(api.SetProperty(engine, analyzer, QZ_P_ANALYZER_LEVEL, &small, 1), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_SIZE);
    // level still holds the 4 read above, so value and size are fine and the object's type is at
    // fault.
    EXPECT_EQ(api.SetProperty(engine, doc, QZ_P_ANALYZER_LEVEL, &level, 4), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    for (qzObject o : {own, shape, text, input, doc, analyzer})
        release(o);
}

TEST_F(AnalyzerRefusalsTest, StrokesAndBuffersThatBreakTheRulesAreRefused)
{
    qzObject doc = document({tickAt(0, 0)});
    const XY points = tickAt(0, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const XY notANumber = {0, 0, nan, 1};
    struct Stroke {
        const char* what;
        const float* x;
        int32_t stride;
        const float* y;
        int32_t count;
    };
    // Each row breaks one rule and keeps the rest valid. Strides are in bytes: 8 steps over one x,
    // y pair of floats, while 2 is less than a single float. In the last row the NaN is the second
    // point's x.
    for (const Stroke& s : {Stroke{"no points", points.data(), 8, points.data() + 1, 0},
                            Stroke{"negative count", points.data(), 8, points.data() + 1, -3},
                            Stroke{"stride 2", points.data(), 2, points.data() + 1, 3},
                            Stroke{"no x", nullptr, 8, points.data() + 1, 3},
                            Stroke{"not a number", notANumber.data(), 8, notANumber.data() + 1, 2}}) {
        EXPECT_EQ(documents->addStroke(engine, doc, s.x, s.stride, s.y, s.stride, s.count), 0) << s.what;
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT) << s.what;
    }
    // The one stroke is the tick the document was made with; none of the refused strokes was
    // added.
    EXPECT_EQ(documents->strokeCount(engine, doc), 1);
    // NaN compares false with every number, so a simple "not positive" test would let it through.
    EXPECT_EQ(documents->setCoordinateResolution(engine, doc, nan), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);

    // The points of a stroke through the output protocol.
    float buffer[6];
    // count goes in as the room available, in points, and comes back as the number needed: 2 in, 3
    // out. The later calls rely on that 3, so the null y array is refused for itself and not for
    // lack of room.
    int32_t count = 2;
    EXPECT_EQ(documents->strokePoints(engine, doc, 0, buffer, 8, buffer + 1, 8, &count), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(count, 3) << "what is needed";
    EXPECT_EQ(documents->strokePoints(engine, doc, 0, buffer, 8, buffer + 1, 8, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(documents->strokePoints(engine, doc, 0, buffer, 8, nullptr, 8, &count), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    // Separate arrays with their own strides.
    float xs[3], ys[6];
    // With a stride of 8 the y values land in ys[0], ys[2] and ys[4]. So xs[2] is the third
    // point's x, but ys[2] is the second point's y.
    EXPECT_EQ(documents->strokePoints(engine, doc, 0, xs, 4, ys, 8, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(xs[2], 8.0f);
    EXPECT_EQ(ys[2], 8.0f);

    // Indexes out of range, before and after a run.
    struct Index {
        const char* what;
        std::function<bool()> refused;
    };
    // An object returned by mistake is released before the check fails, so it does not leak.
    const auto nullWith = [this](qzObject o) {
        if (o)
            release(o);
        return o == nullptr && error() == QZ_E_INDEX_OUT_OF_BOUNDS;
    };
    for (int run = 0; run < 2; ++run) {
        const Index indexes[] = {
            {"stroke points", [&] { return documents->strokePoints(engine, doc, 1, nullptr, 8, nullptr, 8, &count) == 0 &&
                                           error() == QZ_E_INDEX_OUT_OF_BOUNDS; }},
            {"stroke type", [&] { return documents->strokeType(engine, doc, -1) == -1 && error() == QZ_E_INDEX_OUT_OF_BOUNDS; }},
            {"text line", [&] { return nullWith(documents->textLineAt(engine, doc, 1)); }},
            {"table", [&] { return nullWith(documents->tableAt(engine, doc, 0)); }},
            {"shape", [&] { return nullWith(documents->shapeAt(engine, doc, 0)); }},
            {"group", [&] { return nullWith(documents->groupAt(engine, doc, -1)); }},
        };
        for (const Index& i : indexes)
            EXPECT_TRUE(i.refused()) << i.what << " run " << run << " " << std::hex << error();
        EXPECT_EQ(documents->strokeType(engine, doc, 0), run == 0 ? 0 : QZ_STROKE_TEXT);
        // Runs at the end of the body, so the document is analyzed again after pass 1 and the line
        // fetched below comes from that second run.
        ASSERT_TRUE(analyze(doc, {R"({"qzres": 1, "type": "analyzer"})"}));
    }

    // Records go nowhere without a place for them; slots of one object
    // refuse another.
    qzObject line = documents->textLineAt(engine, doc, 0);
    EXPECT_EQ(textLines->geometry(engine, line, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    qzInkRangeF range;
    // Index 0 exists, so the null record is refused here; the next call has a record but asks for
    // a second range the line does not have.
    EXPECT_EQ(textLines->inkRangeAt(engine, line, 0, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(textLines->inkRangeAt(engine, line, 1, &range), 0);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(textLines->underlineAt(engine, line, 0), nullptr);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    // Counts fail with -1, since 0 would be a valid count.
    EXPECT_EQ(textLines->inkRangeCount(engine, doc), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(groups->elementCount(engine, line), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    // The output pointer is null too, yet the wrong object is what gets reported.
    EXPECT_EQ(tables->size(engine, line, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    release(line);
    release(doc);
}

TEST_F(AnalyzerRefusalsTest, ADocumentStopsAtItsStrokeLimitAndKeepsWhatItHas)
{
    qzObject doc = create(QZ_T_ANALYZER_DOCUMENT);
    const XY point = {1, 1};
    // One-point strokes are enough to reach the limit. ASSERT stops at the first failure instead
    // of reporting thousands.
    for (int32_t i = 0; i < 32767; ++i)
        ASSERT_EQ(documents->addStroke(engine, doc, &point[0], 8, &point[1], 8, 1), 1) << i;
    EXPECT_EQ(documents->addStroke(engine, doc, &point[0], 8, &point[1], 8, 1), 0);
    EXPECT_EQ(error(), QZ_E_INPUT_LIMIT_EXCEEDED);
    // The refused stroke neither replaced nor removed an earlier one.
    EXPECT_EQ(documents->strokeCount(engine, doc), 32767);
    release(doc);
}

} // namespace
