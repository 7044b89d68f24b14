// The ink search recognizer: its queries searched by the substitute over
// scripted words, its failures with their texts, and what a field and a run
// send to the engine.
#include "inksearch_run_fixture.h"
#include "tests/document/carried_line.h"

#include "kinds/inksearch/inksearch_engine.h"

#include "engine/include/qz_engine_inksearch.h"
#include "engine/include/qz_engine_text.h"

#include <gtest/gtest.h>

using namespace qztest;
using quillane::narrowToUtf8;

TEST_F(InkSearchRun, QueriesFindTheirWords)
{
    struct Case {
        std::wstring lines;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {L"StringQuery world", {"world 1.0 2-2"}},
        {L"StringQuery hello", {}},
        {L"CaseSensitivity false\nStringQuery hello", {"Hello 0.8 0-1"}},
        {L"StringQuery cafe", {}},
        {L"AccentuationSensitivity false\nStringQuery cafe", {"café 0.8 3-3"}},
        {L"StringQuery café", {"café 1.0 3-3"}},
        {L"StringQuery w*", {}},
        {L"InterpretWildcards true\nStringQuery w*", {"world 0.6 2-2"}},
        // Each flag reaches the engine as itself, whatever order the
        // recognizer keeps them in.
        {L"CaseSensitivity false\nAccentuationSensitivity true\nStringQuery HELLO", {"Hello 0.8 0-1"}},
        {L"CaseSensitivity true\nAccentuationSensitivity false\nStringQuery hello", {}},
        {L"CaseSensitivity false\nBooleanQuery 'HELLO'", {"Hello 0.8 0-1"}},
        {L"VocabularyQuery voc.res", {"world 0.9 2-2"}},
        {L"BooleanQuery 'Hello' OR {voc.res}", {"Hello 1.0 0-1", "world 0.9 2-2"}},
        {L"BooleanQuery 'Hello' AND 'café'", {"Hello 1.0 0-1", "café 1.0 3-3"}},
        {L"BooleanQuery 'Hello' AND_NOT 'world'", {}},
        {L"BooleanQuery 'Hello' AND_NOT 'nothing'", {"Hello 1.0 0-1"}},
        {L"BooleanQuery ('café' OR 'x') NEAR 'world'", {"world 1.0 2-2", "café 1.0 3-3"}},
        // The first query of string, vocabulary and boolean is the one used.
        {L"BooleanQuery ((\nStringQuery world", {"world 1.0 2-2"}},
        {L"BooleanQuery 'Hello'\nVocabularyQuery voc.res", {"world 0.9 2-2"}},
        // A later line of the same query replaces the earlier one.
        {L"StringQuery Hello\nStringQuery world", {"world 1.0 2-2"}},
        // Occurrences scoring below the threshold are left out.
        {L"SetFindScoreThreshold 90\nCaseSensitivity false\nStringQuery hello", {}},
        {L"SetFindScoreThreshold 80\nCaseSensitivity false\nStringQuery hello", {"Hello 0.8 0-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrowToUtf8(c.lines));
        ASSERT_EQ(run(kStrokes + c.lines), "");
        ASSERT_EQ(resultCount(), 1u);
        EXPECT_EQ(occurrences(0), c.found);
    }
}

TEST_F(InkSearchRun, FailuresNameTheirLineAndCause)
{
    const std::pair<std::wstring, std::string> cases[] = {
        {kStrokes, "EndField: MISSING_QUERY!"},
        {kStrokes + L"BooleanQuery ('a' OR 'b'",
         "EndField: Boolean query parsing failed: character index 0 (no corresponding closing parenthesis)!"},
        {kStrokes + L"BooleanQuery 'a' 'b'\nStartField next",
         "StartField next: Boolean query parsing failed: character index 4 (unexpected token)!"},
        {kStrokes + L"VocabularyQuery nowhere.res", "EndField: Cannot open file nowhere.res!"},
        {kStrokes + L"BooleanQuery 'a' OR {nowhere.res}", "EndField: Cannot open file nowhere.res!"},
        {L"AddResource nowhere.res", "AddResource nowhere.res: Cannot open file nowhere.res!"},
        {L"CaseSensitivity yes", "CaseSensitivity yes: INVALID_ARGUMENT!"},
        {L"SlimIndexing 1", "SlimIndexing 1: INVALID_ARGUMENT!"},
        {L"SetFindScoreThreshold high", "SetFindScoreThreshold high: INVALID_ARGUMENT!"},
        {L"StringQuery", "StringQuery: INVALID_ARGUMENT!"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(narrowToUtf8(script));
        EXPECT_EQ(run(script), message);
        EXPECT_EQ(resultCount(), 0u);
    }
}

TEST_F(InkSearchRun, OneResultPerFieldWithAResource)
{
    ASSERT_EQ(run(L"AddStroke 0 0 1 1\nStringQuery world\n"                  // no resource: no result
                  L"StartField a\n" + kStrokes + L"CaseSensitivity false\nStringQuery hello\n"
                  L"StartField b\nAddResource index.res\nStringQuery hello\n"  // the settings stay
                  L"EndField\nEndField"),
              "");
    ASSERT_EQ(resultCount(), 2u);
    EXPECT_EQ(occurrences(0), std::vector<std::string>{"Hello 0.8 0-1"});
    EXPECT_EQ(occurrences(1), std::vector<std::string>{"Hello 0.8 0-1"});

    const quillane::InkSearchRecognitionResult& first = result(0);
    EXPECT_EQ(first.name(), L"InkSearch Result");
    EXPECT_EQ(first.label(), L"InkSearch");
    EXPECT_FALSE(first.isEmpty());
    EXPECT_GE(first.indexTime(), 0.0);
    EXPECT_GE(first.searchTime(), 0.0);
    ASSERT_EQ(first.ink().size(), 1u);
    EXPECT_EQ(first.ink()[0].size(), 4u);
    EXPECT_TRUE(first.containsPoint({80, 10}));
    EXPECT_FALSE(first.containsPoint({80.5f, 10}));
    EXPECT_TRUE(result(1).ink().empty());
    EXPECT_FALSE(result(1).containsPoint({0, 0}));
}

TEST_F(InkSearchRun, StrokesWithoutPointsStayOutOfTheInk)
{
    // The engine numbers the strokes it was sent; the ranges must name the
    // same strokes in the result's ink.
    ASSERT_EQ(run(L"AddStroke\naddstroke2 5\n" + kStrokes + L"StringQuery world"), "");
    ASSERT_EQ(resultCount(), 1u);
    EXPECT_EQ(occurrences(0), std::vector<std::string>{"world 1.0 2-2"});
    const quillane::StrokeList& ink = result(0).ink().at(0);
    ASSERT_EQ(ink.size(), 4u);
    EXPECT_EQ(ink[2].front().x, 40.0f);
}

TEST_F(InkSearchRun, WhatAFieldSendsToTheEngine)
{
    traceCalls();
    ASSERT_EQ(run(L"SetIndexAccuracyCompromise 300\nSetFindScoreThreshold 30\n"
                  L"AddStroke 0 0 1 1\nStringQuery a\n"  // a field without a resource
                  L"StartField a\n" + kStrokes + L"SlimIndexing true\nStringQuery world\n"
                  L"StartField b\nAddResource index.res\nStringQuery world"),
              "");
    ASSERT_EQ(resultCount(), 2u);
    // The first resource of a field fixes its indexer; the setting stays.
    EXPECT_EQ(traced("qzCreateObject"),
              (std::vector<std::string>{"qzCreateObject 108 ->", "qzCreateObject 802 ->", "qzCreateObject 813 ->",
                                        "qzCreateObject 804 ->", "qzCreateObject 813 ->"}));
    const auto property = [](qzPropertyId id, int size) {
        return "qzSetProperty " + std::to_string(id) + " " + std::to_string(size) + " -> 1";
    };
    EXPECT_EQ(traced("qzSetProperty"),
              (std::vector<std::string>{property(QZ_P_INDEX_ACCURACY, 1), property(QZ_P_FIND_THRESHOLD, 4),
                                        property(QZ_P_INDEX_ACCURACY, 1), property(QZ_P_FIND_THRESHOLD, 4)}));
    // The ink input is emptied at every end of a field once it exists, also
    // after a field without a resource, whose strokes must not be searched
    // in the next one; the stroke id of "addstroke2" is sent.
    EXPECT_EQ(traced("154/0").size(), 3u);
    EXPECT_EQ(traced("160/13"), (std::vector<std::string>{"160/13 8 8 2 -1 -> 1", "160/13 8 8 2 -1 -> 1",
                                                          "160/13 8 8 2 -1 -> 1", "160/13 8 8 2 7 -> 1",
                                                          "160/13 8 8 2 -1 -> 1"}));
}

TEST_F(InkSearchRun, RunFinderTellsWhetherAnythingWasFound)
{
    context = std::make_unique<quillane::RecognitionContext>();
    const quillane::EngineHandle& engine = context->engine();
    const qzEngine e = engine.get();
    quillane::EngineObjectRef input = quillane::createCheckedEngineObject(engine, QZ_T_TEXT_INPUT);
    const float x[] = {0, 10};
    ASSERT_EQ(quillane::engineInterface<qzInputTable>(e, QZ_IF_INPUT)->addStroke(e, input.object(), x, 4, x, 4, 2, -1),
              1);
    const auto search = [&](const std::string& word) {
        quillane::EngineObjectRef indexer = quillane::createIndexerObject(engine);
        const quillane::EngineObjectRef resource =
            quillane::loadEngineResource(engine, {widePath(temp.path())}, L"index.res");
        quillane::engineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS)->attach(e, indexer.object(), resource.object());
        quillane::engineInterface<qzInputBindingTable>(e, QZ_IF_INPUT_BINDING)->setInput(e, indexer.object(), input.object());
        quillane::engineInterface<qzRunTable>(e, QZ_IF_RUN)->run(e, indexer.object(), nullptr, nullptr);
        const quillane::EngineObjectRef index(
            engine, quillane::engineInterface<qzIndexerTable>(e, QZ_IF_INDEXER)->index(e, indexer.object()));
        const quillane::EngineObjectRef finder = quillane::createFinderObject(engine);
        const quillane::EngineObjectRef query =
            quillane::createStringQueryObject(engine, nullptr, word, true, true, false);
        return quillane::runFinder(engine, finder.object(), index.object(), query.object());
    };
    EXPECT_TRUE(search("world"));
    EXPECT_FALSE(search("nothing"));
}

// A stroke line that carries its stroke gives it as carried, without its
// text being read.
TEST_F(InkSearchRun, StrokeLinesGiveTheStrokeTheyCarry)
{
    quillane::Script script = quillane::Script::parse(L"AddResource index.res\n");
    script.append(quillane::testing::carryingLine(0, quillane::Stroke{{10, 20}, {30, 40}}, L"9 90 90"));
    script.append(quillane::ScriptLine::fromText(L"StringQuery hello"));
    ASSERT_EQ(run(script), "");
    ASSERT_EQ(resultCount(), 1u);
    EXPECT_EQ(result(0).ink(), (std::vector<quillane::StrokeList>{
                                   quillane::StrokeList{quillane::Stroke{{10, 20}, {30, 40}}}}));
}
