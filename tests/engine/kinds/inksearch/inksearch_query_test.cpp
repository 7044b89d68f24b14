// What each query finds among scripted words: strings with their case,
// accent and wildcard flags, vocabularies, the four combinations, and the
// finder's threshold; the scripted words' ranges as written.
#include "inksearch_fixture.h"

#include <functional>

namespace {

// Runs queries against one set of scripted words and compares what comes back as text: a line with
// the global score, then a line for each word found, in index order. SetUp makes an input of eight
// strokes, words() scripts one word on each, and found() sends both with a query through the
// fixture's search. The tests differ mainly in the query they build, so word positions 0 to 7
// carry meaning, most of all for NEAR. The last test leaves found() aside and reads the result
// with its ranges.
class InkSearchQueryTest : public qztest::InkSearchTest {
protected:
    void SetUp() override
    {
        InkSearchTest::SetUp();
        input = create(QZ_T_TEXT_INPUT);
        word(input, 0, 8);
    }
    void TearDown() override
    {
        release(input);
        InkSearchTest::TearDown();
    }

    // Word i covers stroke i.
    static std::string words()
    {
        std::string list;
        // Positions matter to the NEAR cases: Hello 0, world 1, h\xc3\xa9llo 2, help 3, ink 4, pen
        // 5, paper 6, hello 7. Moving or adding a label changes the distances those cases rely on.
        const char* labels[] = {"Hello", "world", "h\xc3\xa9llo", "help", "ink", "pen", "paper", "hello"};
        // For i = 4 this writes {"label": "ink", "ranges": [[0, 4, 0, 0, 4, -1]]}: from point 0 of
        // stroke 4 to its last point, which -1 stands for.
        for (int i = 0; i < 8; ++i)
            list += std::string(i ? ", " : "") + R"({"label": ")" + labels[i] + R"(", "ranges": [[0, )" +
                    std::to_string(i) + ", 0, 0, " + std::to_string(i) + ", -1]]}";
        return scriptedWords(list);
    }

    // The closing false leaves the ranges out of the text, so the expected strings hold labels and
    // scores alone. The default threshold of -1 lies below every score.
    std::string found(qzObject query, float threshold = -1) const
    {
        return search(input, {words()}, query, threshold, false);
    }

    qzObject input = nullptr;
};

TEST_F(InkSearchQueryTest, StringsMatchByBytesThenFoldedThenByWildcards)
{
    struct Case {
        const char* text;
        bool caseSensitive, accentSensitive, wildcards;
        const char* found;
    };
    // Equal bytes score 1.0, a match after folding 0.8 and a wildcard match 0.6, and the global
    // score is the best of the words found. "?" takes one character, not one byte, so "h?llo" also
    // finds the word whose second letter is two bytes long. "*o*l*" needs an o before an l, which
    // "world" has and "hello" has not.
    const Case cases[] = {
        {"hello", true, true, false, "global=1.00\nhello 1.0"},
        {"hello", false, true, false, "global=1.00\nHello 0.8\nhello 1.0"},
        {"hello", true, false, false, "global=1.00\nh\xc3\xa9llo 0.8\nhello 1.0"},
        {"HELLO", false, false, false, "global=0.80\nHello 0.8\nh\xc3\xa9llo 0.8\nhello 0.8"},
        {"hel*", true, true, true, "global=0.60\nhelp 0.6\nhello 0.6"},
        {"hel*", true, true, false, "global=0.00"},
        {"h?llo", false, false, true, "global=0.60\nHello 0.6\nh\xc3\xa9llo 0.6\nhello 0.6"},
        {"p*e*", true, true, true, "global=0.60\npen 0.6\npaper 0.6"},
        {"*o*l*", true, true, true, "global=0.60\nworld 0.6"},
        {"?", true, true, true, "global=0.00"},
        {"h\xc3\xa9llo", true, true, false, "global=1.00\nh\xc3\xa9llo 1.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found(stringQuery(c.text, c.caseSensitive, c.accentSensitive, c.wildcards)), c.found)
            << c.text << " case " << c.caseSensitive << " accent " << c.accentSensitive << " wildcards "
            << c.wildcards;
        // A boolean query's leaf passes the text's length instead of its end.
        EXPECT_EQ(found(stringQuery(c.text, c.caseSensitive, c.accentSensitive, c.wildcards, true)), c.found)
            << c.text;
    }
}

TEST_F(InkSearchQueryTest, AVocabularyFindsItsWordsWhateverTheirCaseButNotTheirAccents)
{
    const std::string vocabulary =
        R"({"qzres": 1, "type": "vocabulary", "words": ["ink", "PAPER", "p\u00e9n", "HELLO"]})";
    // Even "ink", written the same on both sides, scores 0.9. "pen" is missing since the
    // vocabulary has it only with an accent, and "HELLO" finds two spellings but not the accented
    // one.
    EXPECT_EQ(found(vocabularyQuery(vocabulary)), "global=0.90\nHello 0.9\nink 0.9\npaper 0.9\nhello 0.9");
    // Text resources and ink search resources are word lists too.
    EXPECT_EQ(found(vocabularyQuery(R"({"qzres": 1, "type": "text", "words": ["pen"]})")), "global=0.90\npen 0.9");
}

TEST_F(InkSearchQueryTest, CombinationsJoinWhatTheirSidesFind)
{
    // With all three flags on, a leaf scores either 1.0 for equal bytes or 0.6 through a wildcard,
    // never 0.8. "Hello" therefore finds word 0 only.
    const auto q = [this](const char* text) { return stringQuery(text, true, true, true); };
    struct Case {
        const char* what;
        // A function instead of a finished query, so each one is built when the loop reaches its
        // case.
        std::function<qzObject()> query;
        const char* found;
    };
    // AND gives the words of both sides, or none if one side is empty. AND_NOT gives the left
    // side's words only if the right side finds nothing at all. For NEAR, world (1) and help (3)
    // are 2 apart and match, while ink (4) is 3 away; "p*" finds 5 and 6, near hello (7) but not
    // Hello (0).
    const Case cases[] = {
        {"OR", [&] { return combined(QZ_T_OR_QUERY, q("world"), q("ink")); }, "world 1.0\nink 1.0"},
        // A word both sides find keeps the better score.
        {"OR both", [&] { return combined(QZ_T_OR_QUERY, q("hel*"), q("hello")); }, "help 0.6\nhello 1.0"},
        {"AND", [&] { return combined(QZ_T_AND_QUERY, q("world"), q("ink")); }, "world 1.0\nink 1.0"},
        {"AND one side empty", [&] { return combined(QZ_T_AND_QUERY, q("world"), q("nothing")); }, ""},
        {"AND_NOT", [&] { return combined(QZ_T_AND_NOT_QUERY, q("world"), q("nothing")); }, "world 1.0"},
        {"AND_NOT right found", [&] { return combined(QZ_T_AND_NOT_QUERY, q("world"), q("ink")); }, ""},
        // NEAR: within two words of each other.
        {"NEAR 2 apart", [&] { return combined(QZ_T_NEAR_QUERY, q("world"), q("help")); }, "world 1.0\nhelp 1.0"},
        {"NEAR 3 apart", [&] { return combined(QZ_T_NEAR_QUERY, q("world"), q("ink")); }, ""},
        {"NEAR keeps only the near ones",
         [&] { return combined(QZ_T_NEAR_QUERY, q("p*"), q("Hello")); },
         ""},
        {"NEAR many", [&] { return combined(QZ_T_NEAR_QUERY, q("p*"), q("hello")); }, "pen 0.6\npaper 0.6\nhello 1.0"},
        // Nested, both ways round: (world OR ink) AND_NOT nothing; world OR (ink AND pen).
        {"nested left",
         [&] { return combined(QZ_T_AND_NOT_QUERY, combined(QZ_T_OR_QUERY, q("world"), q("ink")), q("none")); },
         "world 1.0\nink 1.0"},
        {"nested right",
         [&] { return combined(QZ_T_OR_QUERY, q("world"), combined(QZ_T_AND_QUERY, q("ink"), q("pen"))); },
         "world 1.0\nink 1.0\npen 1.0"},
    };
    for (const Case& c : cases) {
        const std::string text = c.found;
        // Works only while the leaves score 1.0 or 0.6: one "1.0" in the list makes the global
        // score 1.00, and any other list that isn't empty gives 0.60.
        const std::string global = text.empty() ? "0.00" : text.find("1.0") != std::string::npos ? "1.00" : "0.60";
        EXPECT_EQ(found(c.query()), "global=" + global + (text.empty() ? "" : "\n" + text)) << c.what;
    }
}

TEST_F(InkSearchQueryTest, TheThresholdLeavesOutWhatScoresBelowIt)
{
    const auto query = [this] { return stringQuery("hello", false, false, false); };
    EXPECT_EQ(found(query(), 0.3f), "global=1.00\nHello 0.8\nh\xc3\xa9llo 0.8\nhello 1.0");
    // A score equal to the threshold stays in, so 0.8 gives the same words as 0.3.
    EXPECT_EQ(found(query(), 0.8f), "global=1.00\nHello 0.8\nh\xc3\xa9llo 0.8\nhello 1.0");
    EXPECT_EQ(found(query(), 0.9f), "global=1.00\nhello 1.0");
    // Above the highest score nothing is left, and the global score drops to 0 with the words.
    EXPECT_EQ(found(query(), 1.5f), "global=0.00");
}

TEST_F(InkSearchQueryTest, ScriptedRangesComeBackAsWrittenWithTheirLastPoints)
{
    // Each range is list, stroke and point of the start, then the same for the end. Only an end
    // point of -1 is worked out: stroke 2 gives 2, while stroke 9 and list 2 are not in the input
    // and give 0. The third range of "b" ends at 5, so it returns unchanged, negative start
    // included.
    qzObject result = find(index(input, {scriptedWords(R"({"label": "a", "ranges": [[0, 1, 0, 0, 2, -1]]},
        {"label": "b", "ranges": [[0, 7, 1, 0, 9, -1], [2, 30, 4, 2, 31, -1], [-1, -5, 0, 3, 4, 5]]},
        {"label": "c"})")}),
                            stringQuery("?", true, true, true));
    ASSERT_NE(result, nullptr);
    // A tick has 3 points; strokes and lists the input lacks end at 0.
    EXPECT_EQ(read(result), "global=0.60\n"
                            "a 0.6 0:1:0-0:2:2\n"
                            "b 0.6 0:7:1-0:9:0,2:30:4-2:31:0,-1:-5:0-3:4:5\n"
                            "c 0.6 ");
    release(result);
}

} // namespace
