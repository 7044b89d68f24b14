// What the ink search objects refuse, and with which code: runs missing what
// they need, parameter blocks, attachments, properties and answers that break
// their form; queries too deep or too costly stop with LIMIT_EXCEEDED
// instead of running away; and the error the recognizer sets itself before
// a check that no engine call failed.
#include "inksearch_fixture.h"

namespace {

using qztest::engineText;

// Provokes failures on purpose: a test makes a call that must be refused, expects null or 0, and
// compares error() straight afterwards, because a later call that succeeds clears the code. The
// cases follow an object's life, from loading and creating through attaching and setting
// properties to running and reading results. Several tests also make the nearest call that is
// still allowed, so that a limit is checked from both sides. Most start from the small input that
// input() makes, which the test itself has to release.
class InkSearchRefusalsTest : public qztest::InkSearchTest {
protected:
    qzObject input() const
    {
        qzObject made = create(QZ_T_TEXT_INPUT);
        // Three strokes, read as the one word "abc" from 0:0:0 to 0:2:2 when the resource scripts
        // no words of its own.
        word(made, 0, 3);
        return made;
    }
};

TEST_F(InkSearchRefusalsTest, RunsWithoutWhatTheyNeedFailWithTheirReason)
{
    qzObject ink = input();
    qzObject indexer = create(QZ_T_INDEXER);
    // The steps supply one missing thing at a time, so each code belongs to the next thing
    // lacking: first a run, then an input, then a resource.
    EXPECT_EQ(indexers->index(engine, indexer), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE) << "no index before a run";
    EXPECT_EQ(runs->run(engine, indexer, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE) << "no input bound";
    EXPECT_EQ(binding->setInput(engine, indexer, ink), 1);
    EXPECT_EQ(runs->run(engine, indexer, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_MISSING_ALPHABET_KNOWLEDGE) << "no resource";
    release(indexer);
    // Here nothing is lacking: the resource itself scripts the error with which the run ends.
    EXPECT_EQ(index(ink, {qztest::InkSearchTest::indexResource(R"("runError": "RESOURCE_NOT_FOUND")")}), nullptr);
    EXPECT_EQ(error(), QZ_E_RESOURCE_NOT_FOUND);

    qzObject finder = create(QZ_T_FINDER);
    EXPECT_EQ(finders->result(engine, finder), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE) << "no result before a run";
    release(finder);
    // The finder has a query but no index; the second call turns this round, which gives each lack
    // its own code.
    EXPECT_EQ(find(nullptr, stringQuery("a")), nullptr);
    EXPECT_EQ(error(), QZ_E_MISSING_INDEX);
    EXPECT_EQ(find(index(ink, {indexResource("")}), nullptr), nullptr);
    EXPECT_EQ(error(), QZ_E_MISSING_QUERY);
    release(ink);
}

TEST_F(InkSearchRefusalsTest, TheRecognizersOwnErrorIsWhatTheCheckThenReads)
{
    // A field without a query and an unreadable value fail through the
    // engine check after the recognizer has set their code itself.
    for (qzErrorCode code : {QZ_E_MISSING_QUERY, QZ_E_INVALID_ARGUMENT}) {
        api.SetError(engine, code);
        EXPECT_EQ(error(), code);
    }
    // The next call that succeeds clears it.
    qzObject finder = create(QZ_T_FINDER);
    // Without the clearing, the loop's last code, QZ_E_INVALID_ARGUMENT, would still be read here.
    EXPECT_EQ(error(), QZ_E_NO_ERROR);
    release(finder);
}

TEST_F(InkSearchRefusalsTest, ParameterBlocksThatBreakTheirFormAreRefused)
{
    qzObject charset = utf8();
    qzObject ink = create(QZ_T_TEXT_INPUT);
    qzObject shapes = load(R"({"qzres": 1, "type": "shape"})");
    qzObject empty = load(R"({"qzres": 1, "type": "vocabulary"})");
    qzObject query = stringQuery("a");
    const qzText text = engineText("a");
    // The byte \xc3 opens a two-byte UTF-8 sequence, and "(" cannot continue one.
    const qzText broken = engineText("\xc3(");
    struct Case {
        const char* what;
        qzTypeId type;
        // Plain bytes let one table hold blocks of different record types, and one that is cut
        // short.
        std::vector<unsigned char> block;
        qzErrorCode code;
    };
    // Copies the record as it lies in memory, pointers included. The texts and objects it names
    // must therefore stay alive until the loop below has used the block.
    const auto bytes = [](const auto& record) {
        const auto* p = reinterpret_cast<const unsigned char*>(&record);
        return std::vector<unsigned char>(p, p + sizeof record);
    };
    const qzStringQueryParams good{charset, &text, 1, 1, 0, {}};
    std::vector<unsigned char> shorter = bytes(good);
    // The start of a good block, so its size is the only thing wrong with it.
    shorter.resize(16);
    // The code tells the causes apart. A null object gives QZ_E_NO_SUCH_OBJECT, and an object of
    // the wrong kind QZ_E_INVALID_OBJECT, except for vocabularies: there anything that holds no
    // words, even an input, gives QZ_E_RESOURCE_NOT_FOUND. The NEAR case passes a record with one
    // object where two are needed.
    const Case cases[] = {
        {"string, 16 bytes", QZ_T_STRING_QUERY, shorter, QZ_E_INVALID_SIZE},
        {"string, no text", QZ_T_STRING_QUERY, bytes(qzStringQueryParams{charset, nullptr, 1, 1, 0, {}}),
         QZ_E_INVALID_ARGUMENT},
        {"string, bad UTF-8", QZ_T_STRING_QUERY, bytes(qzStringQueryParams{charset, &broken, 1, 1, 0, {}}),
         QZ_E_INVALID_ARGUMENT},
        {"string, charset is no charset", QZ_T_STRING_QUERY, bytes(qzStringQueryParams{ink, &text, 1, 1, 0, {}}),
         QZ_E_INVALID_OBJECT},
        {"vocabulary of shapes", QZ_T_VOCABULARY_QUERY, bytes(qzVocabularyQueryParams{shapes}),
         QZ_E_RESOURCE_NOT_FOUND},
        {"vocabulary without words", QZ_T_VOCABULARY_QUERY, bytes(qzVocabularyQueryParams{empty}),
         QZ_E_RESOURCE_NOT_FOUND},
        {"vocabulary that is an input", QZ_T_VOCABULARY_QUERY, bytes(qzVocabularyQueryParams{ink}),
         QZ_E_RESOURCE_NOT_FOUND},
        {"vocabulary, null", QZ_T_VOCABULARY_QUERY, bytes(qzVocabularyQueryParams{nullptr}), QZ_E_NO_SUCH_OBJECT},
        {"OR of a charset", QZ_T_OR_QUERY, bytes(qzBinaryQueryParams{charset, query}), QZ_E_INVALID_OBJECT},
        {"AND with null", QZ_T_AND_QUERY, bytes(qzBinaryQueryParams{query, nullptr}), QZ_E_NO_SUCH_OBJECT},
        {"NEAR, 8 bytes", QZ_T_NEAR_QUERY, bytes(qzVocabularyQueryParams{query}), QZ_E_INVALID_SIZE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(api.CreateObjectEx(engine, c.type, c.block.data(), c.block.size()), nullptr) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
    struct Plain {
        qzTypeId type;
        qzErrorCode code;
    };
    // Created without a block, the base types fail as not concrete, while the string query, the OR
    // query and the index are refused for want of a constructor that takes no parameters.
    for (const Plain& c : {Plain{QZ_T_STRING_QUERY, QZ_E_NO_SUCH_CONSTRUCTOR}, Plain{QZ_T_OR_QUERY, QZ_E_NO_SUCH_CONSTRUCTOR},
                           Plain{QZ_T_INDEXER_BASE, QZ_E_TYPE_NOT_CONCRETE}, Plain{QZ_T_QUERY, QZ_E_TYPE_NOT_CONCRETE},
                           Plain{QZ_T_INK_INDEX, QZ_E_NO_SUCH_CONSTRUCTOR}}) {
        EXPECT_EQ(api.CreateObject(engine, c.type), nullptr) << c.type;
        EXPECT_EQ(error(), c.code) << c.type;
    }
    // The refused calls returned null, so these five shared objects are all there is to release.
    for (qzObject o : {charset, ink, shapes, empty, query})
        release(o);
}

TEST_F(InkSearchRefusalsTest, OwnersTakeWhatTheyHoldAndAFinderHoldsOneOfEach)
{
    qzObject ink = input();
    qzObject indexer = create(QZ_T_SLIM_INDEXER);
    qzObject finder = create(QZ_T_FINDER);
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    // An input is refused as an attachment even by an indexer, which takes it through setInput
    // instead.
    for (auto [owner, object] : {std::pair{indexer, textObject}, std::pair{indexer, ink}, std::pair{finder, ink},
                                 std::pair{finder, indexer}}) {
        EXPECT_EQ(attachments->attach(engine, owner, object), 0);
        EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    }
    EXPECT_EQ(binding->setInput(engine, indexer, finder), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);

    // A second index or query takes the place of the first.
    for (qzObject held : {index(ink, {indexResource(R"("words": ["ink"])")}), stringQuery("pen"), stringQuery("ink")}) {
        attach(finder, held);
        // The finder goes on using what was attached after this release, so it must hold a
        // reference of its own.
        release(held);
    }
    // Three objects were attached, but "ink" took the place of "pen", which leaves the index and
    // one query.
    EXPECT_EQ(attachments->attachmentCount(engine, finder), 2);
    EXPECT_EQ(runs->run(engine, finder, nullptr, nullptr), 1);
    qzObject result = finders->result(engine, finder);
    // The index holds only the word "ink", so a finder still using "pen" would find nothing.
    EXPECT_EQ(read(result), "global=1.00\nink 1.0 0:0:0-0:2:2");
    release(result);
    release(finder);
    release(textObject);
    release(indexer);
    release(ink);
}

TEST_F(InkSearchRefusalsTest, PropertiesHaveTheirTypesAndSizes)
{
    qzObject indexer = create(QZ_T_INDEXER);
    qzObject finder = create(QZ_T_FINDER);
    // Starts at a value other than the expected default, as does the threshold below, so a call
    // that wrote nothing would show.
    uint8_t accuracy = 0;
    EXPECT_EQ(api.GetProperty(engine, indexer, QZ_P_INDEX_ACCURACY, &accuracy, 1), 1);
    EXPECT_EQ(accuracy, 128);
    float threshold = -1;
    EXPECT_EQ(api.GetProperty(engine, finder, QZ_P_FIND_THRESHOLD, &threshold, 4), 1);
    EXPECT_EQ(threshold, 0.0f);
    // The value 44 would fit into one byte; it is the size of 4 that gets refused.
    const uint32_t wide = 44;
    EXPECT_EQ(api.SetProperty(engine, indexer, QZ_P_INDEX_ACCURACY, &wide, 4), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_SIZE);
    EXPECT_EQ(api.SetProperty(engine, finder, QZ_P_INDEX_ACCURACY, &accuracy, 1), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    EXPECT_EQ(api.SetProperty(engine, indexer, QZ_P_FIND_THRESHOLD, &threshold, 4), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    for (qzTypeId type : {QZ_T_INDEXER, QZ_T_SLIM_INDEXER})
        EXPECT_EQ(api.IsCompatible(engine, type, QZ_T_INDEXER_BASE), 1);
    // Counts through the type ids, so the query types must stay next to each other, with no other
    // type between the vocabulary and NEAR.
    for (qzTypeId type = QZ_T_VOCABULARY_QUERY; type <= QZ_T_NEAR_QUERY; ++type)
        EXPECT_EQ(api.IsCompatible(engine, type, QZ_T_QUERY), 1);
    release(finder);
    release(indexer);
}

TEST_F(InkSearchRefusalsTest, AnswersThatBreakTheirFormAreRefusedAtLoad)
{
    // In order: an unknown key, no label, a label that is a number, a range of five numbers
    // instead of six, an end stroke of 40000, and a start point that is not whole.
    for (const char* words : {R"({"label": "a", "rangez": []})", R"({"ranges": []})", R"({"label": 7})",
                              R"({"label": "a", "ranges": [[0, 0, 0, 0, 1]]})",
                              R"({"label": "a", "ranges": [[0, 0, 0, 0, 40000, 0]]})",
                              R"({"label": "a", "ranges": [[0, 0, 0.5, 0, 1, 0]]})"}) {
        EXPECT_EQ(load(scriptedWords(words)), nullptr) << words;
        EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION) << words;
    }
    // The words must be a list, not an object, and the answer takes no unknown key beside them.
    EXPECT_EQ(load(indexResource(R"("answer": {"kind": "inksearch", "words": {}})")), nullptr);
    EXPECT_EQ(load(indexResource(R"("answer": {"kind": "inksearch", "more": []})")), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION);
}

TEST_F(InkSearchRefusalsTest, AnIndexHoldsAtMost65535Words)
{
    // One-point strokes far apart, each a word, in rows as full as an input
    // allows.
    qzObject ink = create(QZ_T_TEXT_INPUT);
    // The ASSERT macros return from the function they stand in, so a failure here ends the lambda
    // and not the test.
    const auto row = [&](int32_t strokes, float x = 0) {
        ASSERT_EQ(units->startInputUnit(engine, ink, QZ_UNIT_MULTI_LINE_TEXT), 1);
        for (int32_t i = 0; i < strokes; ++i)
            ASSERT_EQ(addStroke(ink, {x + 10.0f * static_cast<float>(i), 0}), 1) << i;
        ASSERT_EQ(units->endInputUnit(engine, ink, QZ_UNIT_MULTI_LINE_TEXT), 1);
    };
    row(32767);
    row(32767);
    // 32767 + 32767 + 1 = 65535 strokes, exactly the limit.
    row(1);
    qzObject full = index(ink, {indexResource("")});
    ASSERT_NE(full, nullptr) << std::hex << error();
    // "*" matches every word, so the occurrences counted below are the words in the index.
    qzObject result = find(full, stringQuery("*", true, true, true), -1);
    qzObject it = findResults->occurrences(engine, result);
    int32_t count = 0;
    for (; iterators->atEnd(engine, it) == 0; iterators->next(engine, it))
        ++count;
    EXPECT_EQ(count, 65535);
    release(it);
    release(result);
    // Stroke 65536. The input still takes it; making the index is what fails.
    row(1, 100);
    EXPECT_EQ(index(ink, {indexResource("")}), nullptr);
    EXPECT_EQ(error(), QZ_E_INPUT_LIMIT_EXCEEDED);
    release(ink);
}

TEST_F(InkSearchRefusalsTest, QueriesTooDeepOrTooCostlyStopWithoutRunningAway)
{
    qzObject ink = input();
    // A chain as deep as allowed is searched; one more level is refused.
    qzObject chain = stringQuery("abc");
    // The single string query counts as depth 1, so the loop adds QZ_MAX_QUERY_DEPTH - 1 levels
    // and stops right at the limit.
    for (int depth = 1; depth < QZ_MAX_QUERY_DEPTH; ++depth) {
        chain = combined(QZ_T_OR_QUERY, stringQuery("x"), chain);
        ASSERT_NE(chain, nullptr) << depth;
    }
    qzObject deeper = stringQuery("x");
    // Filled in by hand because this creation has to fail, and the chain is still needed for the
    // search below.
    const qzBinaryQueryParams params{deeper, chain};
    EXPECT_EQ(api.CreateObjectEx(engine, QZ_T_OR_QUERY, &params, sizeof params), nullptr);
    EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);
    release(deeper);
    // "abc" sits at the very bottom of the chain, so finding it shows that the search went down
    // all the levels.
    EXPECT_EQ(search(ink, {indexResource("")}, chain), "global=1.00\nabc 1.0 0:0:0-0:2:2");

    // One query named on both sides, again and again: 2^60 leaves to look at.
    qzObject doubled = stringQuery("abc");
    for (int depth = 0; depth < 60; ++depth) {
        // Both sides name the same object, and the second side needs a reference of its own. Sixty
        // rounds make only 60 new objects, yet a search that follows every side would reach 2^60
        // leaves.
        qzObject again = api.AcquireObject(engine, doubled);
        doubled = combined(QZ_T_NEAR_QUERY, doubled, again);
    }
    EXPECT_EQ(search(ink, {indexResource("")}, doubled), "failed");
    EXPECT_EQ(error(), QZ_E_LIMIT_EXCEEDED);

    // Long words against a long pattern of stars: a bounded amount of work,
    // whatever it comes to.
    std::string star;
    // Gives "*a*a...*ab", 4001 characters. The labels are all "a", so the final "b" can never
    // match, and a matcher that went back to try every split between the stars would hardly
    // finish.
    for (int i = 0; i < 2000; ++i)
        star += "*a";
    star += "b";
    const std::string label(30000, 'a');
    std::string words;
    for (int i = 0; i < 20; ++i)
        words += std::string(i ? ", " : "") + R"({"label": ")" + label + R"("})";
    const std::string outcome = search(ink, {scriptedWords(words)}, stringQuery(star, true, true, true));
    // Both ends are accepted: stopped at the limit, or worked through with nothing found. The
    // error is looked at only when the search failed.
    EXPECT_TRUE(outcome == "failed" ? error() == QZ_E_LIMIT_EXCEEDED : outcome == "global=0.00") << outcome;

    // Reading past the last occurrence fails cleanly.
    qzObject result = find(index(ink, {indexResource("")}), stringQuery("none"));
    qzObject it = findResults->occurrences(engine, result);
    EXPECT_EQ(occurrences->atEnd(engine, it), 1);
    // -1 marks the failure, since 0 could be taken for a score.
    EXPECT_EQ(occurrences->score(engine, it), -1.0f);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    qzTextBuffer buffer{nullptr, 0};
    EXPECT_EQ(occurrences->label(engine, it, nullptr, &buffer), 0);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    release(it);
    release(result);
    release(ink);
}

} // namespace
