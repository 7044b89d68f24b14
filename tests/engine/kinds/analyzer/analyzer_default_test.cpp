// The engine's own analysis of a page: which strokes are shapes, how the
// text falls into lines, how each line reads (its ranges numbering the
// document's strokes), the shapes, the paragraph, and what each processing
// level leaves out.
#include "analyzer_fixture.h"

namespace {

using qztest::circleAt;
using qztest::segmentFrom;
using qztest::tickAt;
using qztest::XY;

const std::string kWords = R"({"qzres": 1, "type": "text", "name": "en", "words": ["ink", "on", "pen"]})";
const std::string kShapes = R"({"qzres": 1, "type": "shape"})";

class AnalyzerDefaultTest : public qztest::AnalyzerTest {
protected:
    // Two lines of writing sent out of order, a circle and a long line
    // tilted by 2 degrees, as strokes 0 .. 8.
    static std::vector<XY> page()
    {
        return {tickAt(20, 10), tickAt(0, 10), tickAt(10, 10), circleAt(300, 50, 20), tickAt(0, 50),
                tickAt(10, 50), segmentFrom(0, 100, 200, 107), tickAt(60, 10), tickAt(70, 10)};
    }
};

TEST_F(AnalyzerDefaultTest, APageFallsIntoLinesThatReadShapesAndAParagraph)
{
    qzObject doc = document(page());
    ASSERT_TRUE(analyze(doc, {kWords, kShapes})) << std::hex << error();
    EXPECT_EQ(describe(doc), "strokes 1 1 1 5 1 1 5 1 1\n"
                             "line 0 [0 10 78 8 0 16.4 8] ink 0:0-2,1:0-2,2:0-2,7:0-2,8:0-2\n"
                             "\"ink on\" 0.9000\n\"Ink on\" 0.7200\n\"INK ON\" 0.5760\n"
                             "line 1 [0 50 18 8 0 56.4 8] ink 4:0-2,5:0-2\n"
                             "\"on\" 0.9000\n\"On\" 0.7200\n\"ON\" 0.5760\n"
                             "shape 0 ink 3:0-32 candidates 4012 circle [4008] / 4015\n"
                             "shape 1 ink 6:0-20 candidates 4012 line [4006] / 4015\n"
                             "group 0 type 0: line 0, line 1\n");

    // The upper line is read left to right, "ink" of three strokes and "on"
    // of two: its ranges, at every level, name the document's strokes, a run
    // of consecutive strokes in one range.
    qzObject line = documents->textLineAt(engine, doc, 0);
    qzObject label = textLines->labelSource(engine, line);
    release(line);
    qzObject top = results->candidates(engine, label);
    qzObject words = candidates->segments(engine, top);
    std::string wordRanges;
    for (; segments->atEnd(engine, words) == 0; segments->next(engine, words))
        wordRanges += "[" + ranges(segments->ranges, words) + "]";
    EXPECT_EQ(wordRanges, "[0:1:0-0:2:2,0:0:0-0:0:2][0:7:0-0:8:2]");
    release(words);
    release(top);
    EXPECT_EQ(characterReadings(label, 0), "0:1:0-0:1:2 i/I;0:2:0-0:2:2 n/N;0:0:0-0:0:2 k/K;");
    EXPECT_EQ(characterReadings(label, 1), "0:7:0-0:7:2 o/O;0:8:0-0:8:2 n/N;");
    release(label);
    release(doc);
}

TEST_F(AnalyzerDefaultTest, EachLevelAddsItsPart)
{
    struct Case {
        int32_t level;
        const char* analysis;
    };
    const Case cases[] = {
        {QZ_ANALYZER_STROKE_TYPE_LEVEL, "strokes 1 1 1 5 1 1 5 1 1\n"},
        {QZ_ANALYZER_TEXTLINE_LEVEL,
         "strokes 1 1 1 5 1 1 5 1 1\n"
         "line 0 [0 10 78 8 0 16.4 8] ink 0:0-2,1:0-2,2:0-2,7:0-2,8:0-2 unlabelled\n"
         "line 1 [0 50 18 8 0 56.4 8] ink 4:0-2,5:0-2 unlabelled\n"},
        {QZ_ANALYZER_RECOGNITION_LEVEL,
         "strokes 1 1 1 5 1 1 5 1 1\n"
         "line 0 [0 10 78 8 0 16.4 8] ink 0:0-2,1:0-2,2:0-2,7:0-2,8:0-2\n"
         "\"ink on\" 0.9000\n\"Ink on\" 0.7200\n\"INK ON\" 0.5760\n"
         "line 1 [0 50 18 8 0 56.4 8] ink 4:0-2,5:0-2\n"
         "\"on\" 0.9000\n\"On\" 0.7200\n\"ON\" 0.5760\n"
         "shape 0 ink 3:0-32 candidates 4012 circle [4008] / 4015\n"
         "shape 1 ink 6:0-20 candidates 4012 line [4006] / 4015\n"
         "group 0 type 0: line 0, line 1\n"},
    };
    for (const Case& c : cases) {
        qzObject doc = document(page());
        ASSERT_TRUE(analyze(doc, {kWords, kShapes}, c.level)) << c.level << std::hex << error();
        EXPECT_EQ(describe(doc), c.analysis) << "level " << c.level;
        release(doc);
    }

    // Only beautification lays the tilted line onto the horizontal, about
    // its middle; the default level is that one.
    const auto lineEnds = [this](int32_t level) {
        qzObject doc = document(page());
        EXPECT_TRUE(analyze(doc, {kWords, kShapes}, level));
        qzObject shape = documents->shapeAt(engine, doc, 1);
        qzObject segment = shapes->segment(engine, shape);
        qzObject candidate = shapeSegments->candidateAt(engine, segment, 0);
        qzObject line = shapeCandidates->primitiveAt(engine, candidate, 0);
        float ends[4] = {};
        EXPECT_EQ(table<qzShapeLineTable>(QZ_IF_SHAPE_LINE).points(engine, line, ends), 1);
        for (qzObject o : {line, candidate, segment, shape, doc})
            release(o);
        return numbers(ends);
    };
    EXPECT_EQ(lineEnds(QZ_ANALYZER_RECOGNITION_LEVEL), "[0 100 200 107]");
    EXPECT_EQ(lineEnds(QZ_ANALYZER_BEAUTIFICATION_LEVEL), "[0 103.5 200 103.5]");
    EXPECT_EQ(lineEnds(0), "[0 103.5 200 103.5]");
}

TEST_F(AnalyzerDefaultTest, WhatIsNotAttachedIsNotDone)
{
    // Without shape knowledge every stroke is text; the circle and the line
    // join the lines they overlap.
    qzObject doc = document(page());
    ASSERT_TRUE(analyze(doc, {kWords}));
    EXPECT_EQ(describe(doc), "strokes 1 1 1 1 1 1 1 1 1\n"
                             "line 0 [0 10 78 8 0 16.4 8] ink 0:0-2,1:0-2,2:0-2,7:0-2,8:0-2\n"
                             "\"ink on\" 0.9000\n\"Ink on\" 0.7200\n\"INK ON\" 0.5760\n"
                             "line 1 [0 30 320 40 0 62 40] ink 3:0-32,4:0-2,5:0-2\n"
                             "\"on on\" 0.9000\n\"On on\" 0.7200\n\"ON ON\" 0.5760\n"
                             "line 2 [0 100 200 7 0 105.6 7] ink 6:0-20\n"
                             "\"on\" 0.9000\n\"On\" 0.7200\n\"ON\" 0.5760\n"
                             "group 0 type 0: line 0, line 1, line 2\n");
    release(doc);

    // Without a text object the lines are not read.
    doc = document(page());
    ASSERT_TRUE(analyze(doc, {kShapes}));
    EXPECT_EQ(describe(doc), "strokes 1 1 1 5 1 1 5 1 1\n"
                             "line 0 [0 10 78 8 0 16.4 8] ink 0:0-2,1:0-2,2:0-2,7:0-2,8:0-2 unlabelled\n"
                             "line 1 [0 50 18 8 0 56.4 8] ink 4:0-2,5:0-2 unlabelled\n"
                             "shape 0 ink 3:0-32 candidates 4012 circle [4008] / 4015\n"
                             "shape 1 ink 6:0-20 candidates 4012 line [4006] / 4015\n"
                             "group 0 type 0: line 0, line 1\n");
    release(doc);

    // An analyzer resource alone: types and lines, nothing read.
    doc = document({tickAt(0, 0)});
    ASSERT_TRUE(analyze(doc, {R"({"qzres": 1, "type": "analyzer"})"}));
    EXPECT_EQ(describe(doc), "strokes 1\nline 0 [0 0 8 8 0 6.4 8] ink 0:0-2 unlabelled\ngroup 0 type 0: line 0\n");
    release(doc);

    // Ink across the range of floats: a line as wide as a float can say.
    doc = document({{-3e38f, 0, 0, 4, 3e38f, 0}});
    ASSERT_TRUE(analyze(doc, {kWords}));
    EXPECT_EQ(describe(doc), "strokes 1\nline 0 [-3e+38 0 3.40282e+38 4 0 3.2 4] ink 0:0-2\n"
                             "\"on\" 0.9000\n\"On\" 0.7200\n\"ON\" 0.5760\ngroup 0 type 0: line 0\n");
    release(doc);

    // No strokes: an empty analysis.
    doc = document({});
    ASSERT_TRUE(analyze(doc, {kWords, kShapes}));
    EXPECT_EQ(describe(doc), "strokes\n");
    release(doc);
}

} // namespace
