// A recognition run of a page as the window makes it: what the recognizer
// receives, the results it hands back, and what a failure leaves. The test
// kind runs over the real substitute engine.
#include "app/core/recognition_run.h"
#include "app/core/resource_paths.h"
#include "app/core/result_order.h"
#include "document/document.h"
#include "recognition/engine_support.h"
#include "recognition/recognition_context.h"
#include "recognition/test_kind/test_kind.h"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace quillane;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The test kind's recognizer, telling what it receives and failing, when
// asked, on a chosen line as a kind with a fault would.
class ProbeRecognizer : public qztest::TestRecognizer {
public:
    ProbeRecognizer(RecognitionContext& context, std::vector<std::wstring>& seen, std::wstring& base,
                    const std::wstring& failOn)
        : TestRecognizer(context), seen_(seen), base_(base), failOn_(failOn)
    {
    }
    bool processLine(const ScriptLine& line) override
    {
        if (seen_.empty())
            base_ = baseDirectory();
        seen_.push_back(line.toText());
        if (!failOn_.empty() && line.toText() == failOn_)
            throw std::runtime_error("the kind failed");
        return TestRecognizer::processLine(line);
    }

private:
    std::vector<std::wstring>& seen_;
    std::wstring& base_;
    const std::wstring& failOn_;
};

class ProbeKind : public qztest::TestExtension {
public:
    std::unique_ptr<Recognizer> createRecognizer(RecognitionContext& context) const override
    {
        return std::make_unique<ProbeRecognizer>(context, seen, base, failOn);
    }

    mutable std::vector<std::wstring> seen;
    mutable std::wstring base;
    std::wstring failOn;
};

Stroke strokeOf(std::initializer_list<Point> points)
{
    Stroke stroke;
    for (const Point& p : points)
        stroke.addPoint(p);
    return stroke;
}

std::vector<std::wstring> resultNames(const RecognitionContext& results)
{
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < results.resultCount(); ++i)
        names.push_back(results.result(i)->name());
    return names;
}

std::vector<std::wstring> texts(const Script& script)
{
    std::vector<std::wstring> lines;
    for (const ScriptLine& line : script)
        lines.push_back(line.toText());
    return lines;
}

TEST(RecognitionRun, SendsTheGeneralSessionAndPageScriptsWithTheBoxesInkBetweenPrologueAndEnd)
{
    const qztest::ConfiguredEngine engine;
    Page page;
    page.strokes.append(strokeOf({{10, 10}, {20, 20}}));
    page.strokes.append(strokeOf({{300, 300}, {310, 310}}));
    page.script = Script::parse(L"StartField a\nAddActiveBox 0 0 100 100\nAddActiveBox 0 0 -1 5\n"
                                L"AddActiveBox x\nStartField\nAddStroke 500 500 510 510\n");
    const Script session = Script::parse(L"SetLevel 2\n");
    applyGeneralConfiguration(page, L"SetLevel 1\n", session);
    // Only the first stroke lies in the readable box; the others are dropped.
    EXPECT_THAT(texts(page.scriptInk.script),
                ElementsAre(L"SetLevel 1", L"SetLevel 2", L"StartField a", L"AddStroke2 0 10 10 20 20", L"StartField",
                            L"AddStroke 500 500 510 510"));
    // The page's own script is left as it was.
    EXPECT_EQ(page.script.size(), 6u);

    ProbeKind kind;
    std::vector<const RecognitionResult*> delivered;
    const auto failure = runRecognition(&kind, page, L"/opt/quillane/bin",
                                        [&](RecognitionResult* result) { delivered.push_back(result); });
    EXPECT_EQ(failure, std::nullopt);
    std::vector<std::wstring> expected;
    for (const ScriptLine& line : kind.defaultScriptPrologue())
        expected.push_back(line.toText());
    ASSERT_FALSE(expected.empty());
    EXPECT_THAT(expected.front(), HasSubstr(L"LoadDravelinEngine "));
    for (const std::wstring& line : texts(page.scriptInk.script))
        expected.push_back(line);
    expected.push_back(L"EndField");
    EXPECT_EQ(kind.seen, expected);
    EXPECT_EQ(kind.base, L"/opt/quillane/bin");
    // The test kind reads plain strokes only: the unnamed field is the result.
    EXPECT_THAT(resultNames(recognitionOf(page)), ElementsAre(L""));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], recognitionOf(page).result(0));
}

TEST(RecognitionRun, APageWithoutBoxesSendsThePrologueTheConfigurationAndTheEnd)
{
    const qztest::ConfiguredEngine engine;
    Page page;
    page.strokes.append(strokeOf({{10, 10}, {20, 20}}));
    applyGeneralConfiguration(page, L"SetLevel 1", Script());
    ProbeKind kind;
    EXPECT_EQ(runRecognition(&kind, page, L"/", [](RecognitionResult*) {}), std::nullopt);
    const std::size_t prologue = kind.defaultScriptPrologue().size();
    ASSERT_EQ(kind.seen.size(), prologue + 2);
    EXPECT_EQ(kind.seen[prologue], L"SetLevel 1");
    EXPECT_EQ(kind.seen.back(), L"EndField");
    EXPECT_EQ(recognitionOf(page).resultCount(), 0u);
}

TEST(RecognitionRun, ASecondRunReplacesThePagesResultsAndLeavesOtherPagesAlone)
{
    const qztest::ConfiguredEngine engine;
    Document document(2);
    for (std::size_t i = 0; i < 2; ++i)
        document.page(i).script = Script::parse(L"StartField a\nAddStroke 0 0 5 5\nStartField b\nAddStroke 9 9 1 1");
    ProbeKind kind;
    for (std::size_t i = 0; i < 2; ++i) {
        applyGeneralConfiguration(document.page(i), L"", Script());
        ASSERT_EQ(runRecognition(&kind, document.page(i), L"/", [](RecognitionResult*) {}), std::nullopt);
    }
    const RecognitionResult* first = recognitionOf(document.page(0)).result(0);
    document.page(1).script = Script::parse(L"StartField c\nAddStroke 0 0 5 5\n");
    applyGeneralConfiguration(document.page(1), L"", Script());
    ASSERT_EQ(runRecognition(&kind, document.page(1), L"/", [](RecognitionResult*) {}), std::nullopt);
    EXPECT_THAT(resultNames(recognitionOf(document.page(1))), ElementsAre(L"c"));
    EXPECT_THAT(resultNames(recognitionOf(document.page(0))), ElementsAre(L"a", L"b"));
    EXPECT_EQ(recognitionOf(document.page(0)).result(0), first);
}

// A run that fails on its third field keeps the two results before it and
// reports why, whatever failed: the engine library, the engine, or the kind.
TEST(RecognitionRun, AFailureIsReportedAndKeepsTheResultsBeforeIt)
{
    const std::wstring failing = L"AddResource missing-file.res";
    struct Case {
        const char* what;
        std::wstring library;  // empty: the substitute of this build
        bool kindFails;
        const char* message;
    };
    const Case cases[] = {
        {"engine library missing", L"/nonexistent/libNoEngine.so", false, "Cannot load /nonexistent/libNoEngine.so"},
        {"engine refuses the resource", L"", false, "AddResource missing-file.res: "},
        {"kind throws", L"", true, "the kind failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qztest::ConfiguredEngine engine =
            c.library.empty() ? qztest::ConfiguredEngine() : qztest::ConfiguredEngine(c.library);
        Page page;
        page.script = Script::parse(L"StartField a\nAddStroke 0 0 5 5\nStartField b\nAddStroke 9 9 1 1\n"
                                    L"StartField c\nAddStroke 2 2 3 3\n" + failing + L"\n");
        applyGeneralConfiguration(page, L"", Script());
        ProbeKind kind;
        if (c.kindFails)
            kind.failOn = failing;
        std::size_t delivered = 0;
        const auto failure = runRecognition(&kind, page, L"/", [&](RecognitionResult*) { ++delivered; });
        ASSERT_TRUE(failure.has_value());
        EXPECT_THAT(*failure, HasSubstr(c.message));
        EXPECT_THAT(resultNames(recognitionOf(page)), ElementsAre(L"a", L"b"));
        EXPECT_EQ(delivered, 2u);
        // The end of the script was never reached.
        EXPECT_NE(kind.seen.back(), L"EndField");
    }
}

TEST(RecognitionRun, WithoutAKindNothingIsSent)
{
    Page page;
    recognitionOf(page).deliverResult(std::make_unique<qztest::TestResult>(std::vector<StrokeList>{}, L"old", L""));
    bool called = false;
    EXPECT_EQ(runRecognition(nullptr, page, L"/", [&](RecognitionResult*) { called = true; }), std::nullopt);
    EXPECT_FALSE(called);
    EXPECT_THAT(resultNames(recognitionOf(page)), ElementsAre(L"old"));
}

TEST(ResourcePaths, RelativeOnlyToAResourceDirectoryThePathLiesIn)
{
    struct Case {
        std::wstring path;
        std::vector<std::wstring> directories;
        std::wstring text;
    };
    const Case cases[] = {
        {L"/res/text/en.res", {L"/res/"}, L"text/en.res"},
        {L"/res/text/en.res", {L"/res"}, L"text/en.res"},
        {L"/data/res/x.res", {L"/res/", L"/data/res/"}, L"x.res"},
        // The first directory that holds the path gives its text.
        {L"/a/b/c.res", {L"/a/", L"/a/b/"}, L"b/c.res"},
        {L"/a/b/c.res", {L"/a/b/", L"/a/"}, L"c.res"},
        // Case counts, and only a whole folder name is a prefix.
        {L"/Res/text/en.res", {L"/res/"}, L"/Res/text/en.res"},
        {L"/res2/a.res", {L"/res"}, L"/res2/a.res"},
        {L"/elsewhere/x.res", {L"/res/"}, L"/elsewhere/x.res"},
        {L"/res/", {L"/res/"}, L"/res/"},
        // An empty entry or the root would hold every path.
        {L"/res/a.res", {L"", L"/"}, L"/res/a.res"},
        {L"/res/a.res", {}, L"/res/a.res"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(resourceText(c.path, c.directories), c.text);
    }
    EXPECT_EQ(addResourceLineText(L"/res/text/en.res", {L"/res/"}), L"AddResource text/en.res");
    EXPECT_EQ(addResourceLineText(L"/other/my en.res", {L"/res/"}), L"AddResource /other/my en.res");
}

// The tree's selection counts only on the page whose results it lists.
TEST(ListedResults, AnIndexCountsOnlyOnThePageThatHoldsTheListedResults)
{
    Document document(2);
    for (std::size_t p = 0; p < 2; ++p) {
        for (const wchar_t* name : {L"a", L"b", L"c"})
            recognitionOf(document.page(p)).deliverResult(
                std::make_unique<qztest::TestResult>(std::vector<StrokeList>{}, name, L""));
    }
    ListedResults listed;
    EXPECT_TRUE(listed.listedOn(recognitionOf(document.page(1))));
    EXPECT_EQ(listed.indexOn(recognitionOf(document.page(0)), 0), -1);
    for (std::size_t i = 0; i < 3; ++i)
        listed.add(recognitionOf(document.page(0)).result(i));

    EXPECT_EQ(listed.indexOn(recognitionOf(document.page(0)), 2), 2);
    EXPECT_EQ(listed.indexOn(recognitionOf(document.page(0)), 3), -1);
    EXPECT_EQ(listed.indexOn(recognitionOf(document.page(0)), -1), -1);
    // Another page with as many results.
    EXPECT_FALSE(listed.listedOn(recognitionOf(document.page(1))));
    EXPECT_EQ(listed.indexOn(recognitionOf(document.page(1)), 2), -1);
    // The results follow their page through a swap (a page deleted and its
    // deletion undone).
    document.page(0).swap(document.page(1));
    EXPECT_EQ(listed.indexOn(recognitionOf(document.page(1)), 1), 1);
    EXPECT_EQ(listed.indexOn(recognitionOf(document.page(0)), 1), -1);
    // Results of the page dropped: none listed there any more.
    RecognitionContext gone;
    recognitionOf(document.page(1)).swapResults(gone);
    EXPECT_EQ(listed.indexOn(recognitionOf(document.page(1)), 0), -1);
    listed.clear();
    EXPECT_EQ(listed.count(), 0u);
}

} // namespace
