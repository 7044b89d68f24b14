// An ink search field as the recognizer runs it, call for call, the result
// read as the tree reads it after everything that made it is gone; the
// engine's own words of handwriting; the sample resources the build ships.
#include "inksearch_fixture.h"

#include <filesystem>

namespace {

using qztest::engineText;

class InkSearchFieldTest : public qztest::InkSearchTest {
protected:
    qzObject sample(const char* name) const
    {
        const std::string path =
            (std::filesystem::path(qztest::engineLibraryPath()).parent_path() / "../../../resources" / name).string();
        const qzText text = engineText(path);
        qzObject loaded = api.LoadObjectFromFile(engine, 0, &text, nullptr);
        EXPECT_NE(loaded, nullptr) << path << ": " << std::hex << error();
        return loaded;
    }

    // Three words of handwriting: 3 strokes, 6 strokes, 3 strokes.
    void threeWords(qzObject input) const
    {
        word(input, 0, 3);
        word(input, 100, 6);
        word(input, 250, 3);
    }
};

TEST_F(InkSearchFieldTest, AFieldFromResourceToResultAsTheRecognizerSendsIt)
{
    // "AddResource": the indexer is made by the first resource line.
    qzObject indexer = create(QZ_T_INDEXER);
    attachResource(indexer, indexResource(R"("words": ["ink", "pen", "search"])"));
    // Strokes: the input is made by the first stroke and kept.
    qzObject input = create(QZ_T_TEXT_INPUT);
    threeWords(input);

    // The end of the field.
    const uint8_t accuracy = 44;
    ASSERT_EQ(api.SetProperty(engine, indexer, QZ_P_INDEX_ACCURACY, &accuracy, 1), 1);
    ASSERT_EQ(binding->setInput(engine, indexer, input), 1);
    ASSERT_EQ(runs->run(engine, indexer, nullptr, nullptr), 1) << std::hex << error();
    qzObject index = indexers->index(engine, indexer);
    ASSERT_NE(index, nullptr) << std::hex << error();
    release(indexer);
    qzObject finder = api.CreateObject(engine, QZ_T_FINDER);
    ASSERT_NE(finder, nullptr);
    const float threshold = 0.3f;
    ASSERT_EQ(api.SetProperty(engine, finder, QZ_P_FIND_THRESHOLD, &threshold, 4), 1);
    qzObject charset = utf8();
    const char* text = "ink";
    const qzText record = qztest::zeroTerminated(text);
    qzStringQueryParams params{};
    params.charset = charset;
    params.text = &record;
    params.caseSensitive = 1;
    params.accentuationSensitive = 1;
    qzObject query = api.CreateObjectEx(engine, QZ_T_STRING_QUERY, &params, sizeof params);
    ASSERT_NE(query, nullptr) << std::hex << error();
    release(charset);
    attach(finder, index);
    release(index);
    attach(finder, query);
    release(query);
    ASSERT_EQ(runs->run(engine, finder, nullptr, nullptr), 1) << std::hex << error();
    qzObject result = finders->result(engine, finder);
    ASSERT_NE(result, nullptr) << std::hex << error();
    qzObject kept = api.AcquireObject(engine, result); // the result object's own reference
    ASSERT_EQ(clears->clear(engine, input, 1), 1);
    release(result);
    release(finder);

    // The tree reads the result later: the words of 3 strokes are "ink" (the
    // first of the two three-letter words, then round again), the one of 6
    // is "search".
    EXPECT_EQ(read(kept), "global=1.00\n"
                          "ink 1.0 0:0:0-0:2:2\n"
                          "ink 1.0 0:9:0-0:11:2");
    release(kept);

    // The input was emptied for the next field: its index has no words.
    EXPECT_EQ(search(input, {indexResource(R"("words": ["ink"])")}, stringQuery("ink")), "global=0.00");
    release(input);
}

TEST_F(InkSearchFieldTest, TheEnginesOwnWordsFollowTheTextKindsReadingOfHandwriting)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    threeWords(input);
    const std::string words = indexResource(R"("words": ["ink", "pen", "search", "ink", ""])");
    EXPECT_EQ(search(input, {words}, stringQuery("search")), "global=1.00\nsearch 1.0 0:3:0-0:8:2");
    // Every word is found by a wildcard, in the order of the ink.
    EXPECT_EQ(search(input, {words}, stringQuery("*", true, true, true), -1, false),
              "global=0.60\nink 0.6\nsearch 0.6\nink 0.6");
    // Without a word list, letters stand for the strokes; the slim indexer reads alike.
    EXPECT_EQ(search(input, {indexResource("")}, stringQuery("abc")), "global=1.00\nabc 1.0 0:0:0-0:2:2");
    qzObject result = find(index(input, {indexResource("")}, QZ_T_SLIM_INDEXER), stringQuery("*", 1, 1, 1));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(read(result, false), "global=0.60\nabc 0.6\ndefghi 0.6\nghi 0.6");
    release(result);
    release(input);
}

TEST_F(InkSearchFieldTest, TheIndexAndTheResultKeepWhatTheyFoundWhateverComesAfter)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    word(input, 0, 3);
    qzObject index = this->index(input, {indexResource(R"("words": ["ink"])")});
    ASSERT_NE(index, nullptr);
    // More ink and a cleared input change nothing of an index made before.
    word(input, 100, 3);
    ASSERT_EQ(clears->clear(engine, input, 1), 1);
    release(input);
    qzObject again = api.AcquireObject(engine, index);
    qzObject result = find(index, stringQuery("ink"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(read(result), "global=1.00\nink 1.0 0:0:0-0:2:2");
    // One index searched twice; the vocabulary outlives its resource.
    qzObject second = find(again, vocabularyQuery(indexResource(R"("words": ["INK"])")));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(read(second), "global=0.90\nink 0.9 0:0:0-0:2:2");
    release(second);
    release(result);
}

TEST_F(InkSearchFieldTest, TheSampleResourcesLoadAndTeachTheirWords)
{
    struct Case {
        const char* file;
        qzTypeId type;
    };
    for (const Case& c : {Case{"inksearch.res", QZ_T_INKSEARCH_RESOURCE}, Case{"vocabulary.res", QZ_T_VOCABULARY},
                          Case{"analyzer.res", QZ_T_ANALYZER_RESOURCE}}) {
        qzObject loaded = sample(c.file);
        ASSERT_NE(loaded, nullptr) << c.file;
        EXPECT_EQ(api.GetType(engine, loaded), c.type) << c.file;
        release(loaded);
    }
    qzObject input = create(QZ_T_TEXT_INPUT);
    word(input, 0, 3);
    qzObject indexer = create(QZ_T_INDEXER);
    qzObject words = sample("inksearch.res");
    attach(indexer, words);
    release(words);
    ASSERT_EQ(binding->setInput(engine, indexer, input), 1);
    ASSERT_EQ(runs->run(engine, indexer, nullptr, nullptr), 1);
    qzObject index = indexers->index(engine, indexer);
    release(indexer);
    // The first three-letter word of the English list.
    qzObject vocabulary = sample("vocabulary.res");
    const qzVocabularyQueryParams params{vocabulary};
    qzObject query = api.CreateObjectEx(engine, QZ_T_VOCABULARY_QUERY, &params, sizeof params);
    release(vocabulary);
    qzObject result = find(index, combined(QZ_T_OR_QUERY, stringQuery("the"), query));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(read(result), "global=1.00\nthe 1.0 0:0:0-0:2:2");
    release(result);
    release(input);
}

} // namespace
