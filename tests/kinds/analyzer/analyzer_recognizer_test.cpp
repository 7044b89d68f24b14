// The analyzer recognizer on scripts: where each kind of resource goes, the
// processing level it writes, the strokes it sends and keeps, when a field
// gives a result, and how its failures read.
#include "tests/kinds/analyzer/analyzer_kind_fixture.h"
#include "tests/document/carried_line.h"

#include "document/utf8_text.h"
#include "engine/include/qz_engine_analyzer.h"
#include "recognition/engine_calls.h"

#include <map>
#include <sstream>

using namespace quillane;
using qztest::strokeLine;
using qztest::straight;

namespace {

class AnalyzerRecognizerTest : public qztest::AnalyzerKindTest {
protected:
    // A trace of its own for each case of a table.
    void traceAfresh()
    {
        std::filesystem::remove(temp.path() / "trace.log");
        traceCalls();
    }

    // The traced attachments as "owner<-attached", each object named by its
    // type: the type it was created with, or for a loaded resource the type
    // the engine gave it.
    std::vector<std::string> attachments() const
    {
        std::map<std::string, std::string> types;
        std::vector<std::string> found;
        std::istringstream lines(tracedCalls());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;)
                w.push_back(word);
            if (w[0] == "qzCreateObject" && w.size() > 4)
                types[w[4]] = w[2];
            else if (w[0] == "qzGetType" && w.size() > 4)
                types[w[2]] = w[4];
            else if (w[0] == "152/0" && w.size() > 3)
                found.push_back(types[w[2]] + "<-" + types[w[3]]);
        }
        return found;
    }

    // The text lines the delivered result's document holds.
    std::int32_t textLines(std::size_t result) const
    {
        const AnalyzerRecognitionResult& r = analyzerResult(result);
        const auto& documents =
            requireEngineInterface<qzAnalyzerDocumentTable>(r.engine(), QZ_IF_ANALYZER_DOCUMENT);
        return documents.textLineCount(r.engine(), r.getDocument());
    }
};

const std::wstring kWords = L"Hello world how are you\n";

std::wstring handwriting()
{
    return strokeLine(straight({10, 10}, {20, 30}, 4)) + strokeLine(straight({25, 10}, {35, 30}, 4))
           + strokeLine(straight({80, 12}, {90, 28}, 4));
}

} // namespace

TEST_F(AnalyzerRecognizerTest, EachKindOfResourceGoesWhereItServes)
{
    struct Case {
        std::wstring resource;
        std::vector<std::string> attachments;
    };
    const Case cases[] = {
        {L"words.res", {"303<-308", "2000<-303"}},
        {L"shapes.res", {"4002<-4001", "4003<-4001", "2000<-4003", "2000<-4002"}},
        {L"layout.res", {"2000<-2002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrowToUtf8(c.resource));
        traceAfresh();
        ASSERT_EQ(runAnalyzer(L"AddResource " + c.resource + L"\n" + handwriting()), "");
        EXPECT_EQ(attachments(), c.attachments);
        EXPECT_EQ(context->resultCount(), 1u);
        EXPECT_EQ(traced("qzReleaseObject").size(), 3u) << "the resource, the document and the analyzer";
        analyzerRecognizer.reset();
        context.reset();
    }
}

TEST_F(AnalyzerRecognizerTest, EveryTextResourceAttachesTheTextObjectAgain)
{
    writeResource("more.res", R"({"qzres": 1, "type": "text-312", "words": []})");
    traceCalls();
    ASSERT_EQ(runAnalyzer(L"AddResource words.res\nAddResource more.res\n"), "");
    EXPECT_EQ(attachments(), (std::vector<std::string>{"303<-308", "2000<-303", "303<-312", "2000<-303"}));
}

TEST_F(AnalyzerRecognizerTest, AResourceOfAnotherKindIsLeftAlone)
{
    writeResource("music.res", R"({"qzres": 1, "type": "music"})");
    traceCalls();
    ASSERT_EQ(runAnalyzer(L"AddResource music.res\n" + handwriting()), "");
    EXPECT_TRUE(attachments().empty());
    EXPECT_EQ(context->resultCount(), 0u);
    EXPECT_TRUE(traced("2101/0").empty());
}

TEST_F(AnalyzerRecognizerTest, TheProcessingLevelIsWrittenForItsFieldOnly)
{
    struct Case {
        std::wstring word;
        std::int32_t textLines;  // stroke types alone make none
        std::size_t written;
    };
    const Case cases[] = {
        {L"STROKE_TYPE_LEVEL", 0, 1}, {L"TEXTLINE_LEVEL", 1, 1}, {L"ALL_LEVEL", 1, 1},
        {L"BEAUTIFICATION_LEVEL", 1, 1}, {L"all_level", 1, 0}, {L"", 1, 0}, {L"LEVEL_5", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrowToUtf8(c.word));
        traceAfresh();
        ASSERT_EQ(runAnalyzer(L"AddResource words.res\nsetanalyzerprocessinglevel " + c.word + L"\n" + handwriting()
                              + L"endfield\nAddResource words.res\n" + handwriting()),
                  "");
        ASSERT_EQ(context->resultCount(), 2u);
        EXPECT_EQ(textLines(0), c.textLines);
        EXPECT_EQ(textLines(1), 1) << "the next field has the engine's own level";
        EXPECT_EQ(traced("qzSetProperty").size(), c.written);
        analyzerRecognizer.reset();
        context.reset();
    }
    EXPECT_EQ(analyzerProcessingLevelValue(L"ALL_LEVEL"), analyzerProcessingLevelValue(L"BEAUTIFICATION_LEVEL"));
    EXPECT_EQ(analyzerProcessingLevelValue(L"ALL_LEVEL"), 4);
    EXPECT_EQ(analyzerProcessingLevelValue(L"STROKE_TYPE_LEVEL"), 1);
    EXPECT_EQ(analyzerProcessingLevelValue(L"RECOGNITION_LEVEL"), 3);
}

TEST_F(AnalyzerRecognizerTest, StrokesAreReadInPairsAndAllJoinTheInk)
{
    traceCalls();
    ASSERT_EQ(runAnalyzer(L"AddResource layout.res\naddstroke2 7 10 20 30 40\nAddStroke 1 2 3\nAddStroke\n"), "");
    ASSERT_EQ(context->resultCount(), 1u);
    const AnalyzerRecognitionResult& result = analyzerResult(0);
    ASSERT_EQ(result.ink().size(), 1u);
    const StrokeList& strokes = result.ink()[0];
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0], (Stroke{{10, 20}, {30, 40}}));
    EXPECT_EQ(strokes[1], (Stroke{{1, 2}}));
    EXPECT_TRUE(strokes[2].empty());
    // The empty stroke is not sent.
    EXPECT_EQ(traced("2100/1"), (std::vector<std::string>{"2100/1 8 8 2 -> 1", "2100/1 8 8 1 -> 1"}));
    EXPECT_EQ(result.name(), L"");
    EXPECT_EQ(result.label(), L"");
    EXPECT_GE(result.score(), 0.0);
    EXPECT_FALSE(result.isEmpty());
    EXPECT_TRUE(result.containsPoint({30, 40}));
    EXPECT_TRUE(result.containsPoint({1, 2}));
    EXPECT_FALSE(result.containsPoint({31, 40}));
}

TEST_F(AnalyzerRecognizerTest, AFieldGivesAResultOnlyWhenAResourceReachedTheAnalyzer)
{
    traceCalls();
    ASSERT_EQ(runAnalyzer(handwriting() + L"StartField second\nAddResource layout.res\nStartField third\n"
                          + handwriting() + L"StartField fourth\nAddResource words.res\n" + handwriting()),
              "");
    // The first and third fields have strokes and no resource; the second a
    // resource and no stroke.
    ASSERT_EQ(context->resultCount(), 2u);
    EXPECT_TRUE(analyzerResult(0).isEmpty());
    EXPECT_TRUE(analyzerResult(0).ink().empty());
    EXPECT_EQ(analyzerResult(0).name(), L"");
    EXPECT_FALSE(analyzerResult(1).isEmpty());
    EXPECT_EQ(analyzerResult(1).name(), L"");
    EXPECT_EQ(traced("2101/0").size(), 2u);
    // A document per field with strokes or a result, an analyzer per field
    // with a resource; the inner recognizers' objects are made once, for the
    // first result, and kept across fields. The results hold their own
    // references, so the documents stay readable.
    std::vector<std::string> made;
    for (const std::string& call : traced("qzCreateObject"))
        made.push_back(call.substr(call.find(' ') + 1, call.find(" ->") - call.find(' ') - 1));
    EXPECT_EQ(made, (std::vector<std::string>{"2001", "2000", "2001", "4002", "303", "2001", "2000", "2001"}));
}

TEST_F(AnalyzerRecognizerTest, TheCoordinateResolutionGoesToTheDocument)
{
    traceCalls();
    ASSERT_EQ(runAnalyzer(L"SetCoordinateResolution 300\nSetCoordinateResolution\nSetCoordinateResolution x\n"),
              "");
    EXPECT_EQ(traced("2100/14").size(), 1u);
    EXPECT_EQ(context->resultCount(), 0u);
}

TEST_F(AnalyzerRecognizerTest, LinesGoOnToTheInnerRecognizers)
{
    context = std::make_unique<RecognitionContext>();
    AnalyzerRecognizer recognizer(*context);
    // Text and shape settings, and the engine library line, are the inner
    // recognizers'; nobody knows the last.
    EXPECT_TRUE(recognizer.processLine(ScriptLine(L"SetWordListSize", L"5")));
    EXPECT_TRUE(recognizer.processLine(ScriptLine(L"SetBeautifierAlignmentStrength", L"20")));
    EXPECT_TRUE(recognizer.processLine(ScriptLine(L"LoadDravelinEngine", L"")));
    EXPECT_TRUE(recognizer.processLine(ScriptLine(L"setanalyzerprocessinglevel", L"nothing")));
    EXPECT_FALSE(recognizer.processLine(ScriptLine(L"SetAnalyzer_ProcessingLevel", L"ALL_LEVEL")));
    EXPECT_FALSE(recognizer.processLine(ScriptLine(L"NoSuchCommand", L"1")));
}

TEST_F(AnalyzerRecognizerTest, ANewEngineStartsTheFieldAgain)
{
    ASSERT_EQ(runAnalyzer(L"AddResource words.res\nAddResource shapes.res\n" + handwriting() + L"createengine\n"
                          + L"AddResource shapes.res\nAddResource words.res\n" + strokeLine(straight({0, 0}, {9, 9}, 3))),
              "");
    ASSERT_EQ(context->resultCount(), 1u);
    EXPECT_EQ(analyzerResult(0).ink().at(0).size(), 1u);
    EXPECT_EQ(analyzerResult(0).engine(), context->engine().get());
}

TEST_F(AnalyzerRecognizerTest, FailuresNameTheLine)
{
    EXPECT_EQ(runAnalyzer(L"AddResource missing.res\n"),
              "AddResource missing.res: Cannot open file missing.res!");
    // An inner recognizer names the line too.
    EXPECT_EQ(runAnalyzer(L"LoadDravelinEngine /elsewhere/lib.so\n"),
              "LoadDravelinEngine /elsewhere/lib.so: LoadDravelinEngine /elsewhere/lib.so: engine library not "
              "allowed!!");
    writeResource("failing.res", R"({"qzres": 1, "type": "analyzer", "runError": "MISSING_ANALYZER_KNOWLEDGE"})");
    EXPECT_EQ(runAnalyzer(L"AddResource failing.res\n" + handwriting()), "EndField: MISSING_ANALYZER_KNOWLEDGE!");
    EXPECT_EQ(context->resultCount(), 0u);
}

// A stroke line that carries its stroke gives it as carried, without its
// text being read.
TEST_F(AnalyzerRecognizerTest, StrokeLinesGiveTheStrokeTheyCarry)
{
    Script script = Script::parse(L"AddResource layout.res\n");
    script.append(quillane::testing::carryingLine(7, Stroke{{10, 20}, {30, 40}}, L"9 90 90"));
    ASSERT_EQ(runAnalyzer(script), "");
    ASSERT_EQ(context->resultCount(), 1u);
    EXPECT_EQ(analyzerResult(0).ink(), (std::vector<StrokeList>{StrokeList{Stroke{{10, 20}, {30, 40}}}}));
}
