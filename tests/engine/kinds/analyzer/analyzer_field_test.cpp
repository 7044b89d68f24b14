// An analyzer field as the analyzer recognizer runs it, call for call, then
// the document read after the analyzer, text object and shape recognizer are
// gone, as the result, its tree and its SVG writer read it.
#include "analyzer_fixture.h"

#include <filesystem>

namespace {

using qztest::tickAt;
using qztest::XY;

class AnalyzerFieldTest : public qztest::AnalyzerTest {};

TEST_F(AnalyzerFieldTest, AFieldFromStrokesToResultAsTheRecognizerSendsIt)
{
    const std::vector<XY> strokes = {tickAt(0, 0), tickAt(10, 0), qztest::segmentFrom(0, 40, 100, 40)};
    // Strokes: the document is made by the first one.
    qzObject doc = create(QZ_T_ANALYZER_DOCUMENT);
    for (const XY& stroke : strokes)
        ASSERT_EQ(documents->addStroke(engine, doc, &stroke[0], 8, &stroke[1], 8,
                                       static_cast<int32_t>(stroke.size() / 2)),
                  1);
    ASSERT_EQ(documents->setCoordinateResolution(engine, doc, 96.0f), 1);

    // "AddResource": each kind of resource routed by compatibility.
    Analyzer a;
    for (const char* document :
         {R"({"qzres": 1, "type": "text", "name": "en", "words": ["to"]})", R"({"qzres": 1, "type": "shape"})",
          R"({"qzres": 1, "type": "analyzer"})"})
        addResource(a, document);
    // The end of the field.
    const int32_t level = QZ_ANALYZER_BEAUTIFICATION_LEVEL;
    ASSERT_EQ(api.SetProperty(engine, a.analyzer, QZ_P_ANALYZER_LEVEL, &level, 4), 1);
    ASSERT_EQ(analyzers->analyze(engine, a.analyzer, doc, nullptr, nullptr), 1) << std::hex << error();
    qzObject kept = api.AcquireObject(engine, doc); // the result's own reference
    release(doc);
    release(a.analyzer);
    a.analyzer = nullptr;
    // The inner recognizers give theirs back when they go.
    releaseAll(a);

    // The result is not empty: the document has strokes.
    EXPECT_EQ(documents->strokeCount(engine, kept), 3);
    EXPECT_EQ(describe(kept), "strokes 1 1 5\n"
                              "line 0 [0 0 18 8 0 6.4 8] ink 0:0-2,1:0-2\n"
                              "\"to\" 0.9000\n\"To\" 0.7200\n\"TO\" 0.5760\n"
                              "shape 0 ink 2:0-20 candidates 4012 line [4006] / 4015\n"
                              "group 0 type 0: line 0\n");
    // The SVG writer's two reads of each stroke give the points as sent.
    EXPECT_EQ(strokePoints(kept), strokes);
    // The label as the SVG writer reads it: without a charset.
    qzObject line = documents->textLineAt(engine, kept, 0);
    qzObject source = textLines->labelSource(engine, line);
    qzObject label = results->candidates(engine, source);
    EXPECT_EQ(iterators->atEnd(engine, label), 0);
    EXPECT_EQ(this->label(label, nullptr), "to");
    for (qzObject o : {label, source, line, kept})
        release(o);
}

TEST_F(AnalyzerFieldTest, AnotherRunReplacesTheAnalysisAndLeavesWhatWasHandedOut)
{
    qzObject doc = document({tickAt(0, 0)});
    ASSERT_TRUE(analyze(doc, {R"({"qzres": 1, "type": "text", "words": ["a"]})"}));
    qzObject first = documents->textLineAt(engine, doc, 0);
    qzObject group = documents->groupAt(engine, doc, 0);
    // A stroke sent after a run has no type until the next one.
    const XY more = tickAt(0, 100);
    ASSERT_EQ(documents->addStroke(engine, doc, &more[0], 8, &more[1], 8, 3), 1);
    EXPECT_EQ(documents->strokeType(engine, doc, 1), 0);
    ASSERT_TRUE(analyze(doc, {analyzerAnswer(R"("strokeTypes": [3])")}));
    EXPECT_EQ(describe(doc), "strokes 3 1\n");
    // What the first run handed out is as it was.
    EXPECT_EQ(lineText(first, 1), "[0 0 8 8 0 6.4 8] ink 0:0-2\n\"a\" 0.9000\n\"A\" 0.7200\n");
    qzObject element = groups->elementAt(engine, group, 0);
    EXPECT_EQ(api.IsSame(engine, element, first), 1);
    for (qzObject o : {element, group, first, doc})
        release(o);
}

TEST_F(AnalyzerFieldTest, TheSampleResourceMakesAnAnalyzer)
{
    const std::string path =
        (std::filesystem::path(qztest::engineLibraryPath()).parent_path() / "../../../resources/analyzer.res").string();
    const qzText text = qztest::engineText(path);
    qzObject sample = api.LoadObjectFromFile(engine, 0, &text, nullptr);
    ASSERT_NE(sample, nullptr) << std::hex << error();
    qzObject analyzer = create(QZ_T_ANALYZER);
    attach(analyzer, sample);
    release(sample);
    qzObject doc = document({tickAt(0, 0)});
    EXPECT_EQ(analyzers->analyze(engine, analyzer, doc, nullptr, nullptr), 1);
    EXPECT_EQ(documents->textLineCount(engine, doc), 1);
    release(doc);
    release(analyzer);
}

} // namespace
