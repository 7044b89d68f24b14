// Scripted text answers: a resource file's answer comes back exactly, with
// "the last point" made the input's, through every slot the result tree
// reads; run errors; and answers the engine refuses at load.
#include "engine/kinds/text/text_engine_test.h"

#include <cstring>

namespace {

// Adds the ink that the scripted answers refer to. Their ranges are resolved against this input,
// so its stroke and point counts show up in the expected dumps.
class TextAnswerTest : public qztest::TextEngineTest {
protected:
    // Two strokes of three points, then one the answer does not mention.
    qzObject inkInput() const
    {
        qzObject input = create(QZ_T_TEXT_INPUT);
        // The ticks become strokes 0 and 1 of unit 0, each with points 0 to 2, so a last point of
        // -1 on stroke 1 must come back as 2.
        for (float x : {0.0f, 10.0f})
            EXPECT_EQ(tick(input, x), 1);
        return input;
    }
};

const char* const kAnswer = R"({"qzres": 1, "type": "text", "name": "scripted", "answer": {"kind": "text",
  "candidates": [
    {"label": "he\nllo \udb80\udc02", "score": 0.75, "flags": 17, "sdr": 0.126, "source": "en",
     "selectedTransliteration": 1,
     "transliterations": [{"label": "x"}, {"label": "y", "score": 0.5}],
     "segments": [
       {"ranges": [[0, 0, 0, 0, 1, -1], [0, 5, 0, 0, 5, -1]], "selected": 1,
        "candidates": [{"label": "he"}, {"label": "ha", "source": "lexicon",
                        "segments": [{"ranges": [], "candidates": [{"label": "h"}]}]}]},
       {"selected": -1}]},
    {"label": "second"}],
  "tags": [{"type": 8, "ranges": [[0, 1, 0, 0, 1, -1]]}, {"type": 99}]}})";

TEST_F(TextAnswerTest, AScriptedAnswerComesBackExactly)
{
    qzObject input = inkInput();
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    // A word list attached first does not hide the answer.
    attachResource(textObject, wordsResource("en", R"("hello")"));
    attachResource(textObject, kAnswer);
    // The tagger is attached before the run and read after it; that is how the tags of an answer
    // reach the caller, apart from the candidates.
    qzObject tagger = create(QZ_T_TAGGER);
    attach(textObject, tagger);
    qzObject result = run(textObject, input);
    ASSERT_NE(result, nullptr) << std::hex << error();
    // Released before the result is read, so the dump also shows that a result does not depend on
    // its text object or input staying alive.
    release(textObject);
    release(input);

    // Three levels are needed to reach the "h" below "ha". In the ranges, -1 on stroke 1 has
    // become 2, while stroke 5, which the input does not have, gives 0. A segment without
    // `selected` reads 0, and the one that says -1 keeps it.
    EXPECT_EQ(dump(result, 3), "\"he\nllo \U000F0002\" 0.7500 flags=17 sdr=0.126000 src=en translit sel=1\n"
                               "    \"x\" 0.9000\n"
                               "    \"y\" 0.5000\n"
                               "  [0:0:0-0:1:2,0:5:0-0:5:0] sel=1\n"
                               "    \"he\" 0.9000\n"
                               "    \"ha\" 0.7200 src=lexicon\n"
                               "      [] sel=0\n"
                               "        \"h\" 0.9000\n"
                               "  [] sel=-1\n"
                               "\"second\" 0.7200\n");
    qzObject tags = taggers->tags(engine, tagger);
    // Type 99 has no ranges, so its line ends right after the space.
    EXPECT_EQ(dumpTags(tags), "8 0:1:0-0:1:2\n99 \n");
    release(tags);
    release(tagger);

    // A candidate without source or transliterations: absent, no failure.
    qzObject it = results->candidates(engine, result);
    // Moves on to "second", the candidate that has only a label.
    iterators->next(engine, it);
    char bytes[56];
    qzTextBuffer buffer{bytes, sizeof bytes};
    // A stale error is planted before each call, so that finding no error afterwards proves the
    // call reset it, rather than that nothing had gone wrong before.
    api.SetError(engine, QZ_E_RUNTIME_ERROR);
    EXPECT_EQ(candidates->source(engine, it, nullptr, &buffer), 0);
    EXPECT_EQ(error(), QZ_E_NO_ERROR);
    api.SetError(engine, QZ_E_RUNTIME_ERROR);
    EXPECT_EQ(candidates->transliterations(engine, it), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_ERROR);
    EXPECT_EQ(candidates->selectedTransliteration(engine, it), -1);
    release(it);
    release(result);
}

// Follows the buffer rules of a label read: a null buffer pointer or too little room fails, the
// exact size succeeds, and null bytes with length 0 merely ask for the length.
TEST_F(TextAnswerTest, LabelsFollowTheOutputProtocolInBothCharsets)
{
    qzObject input = inkInput();
    qzObject result = recognize(input, {kAnswer});
    release(input);
    qzObject it = results->candidates(engine, result);
    // Eleven bytes: seven for the characters up to and including the space, and four for U+F0002.
    const std::string utf8 = "he\nllo \xF3\xB0\x80\x82";

    // Too small: nothing written, the length needed, and the reason.
    char bytes[64];
    // The filler makes a stray write visible, both in the refused call and just past the end of
    // the exact one.
    std::memset(bytes, '#', sizeof bytes);
    qzTextBuffer small{bytes, utf8.size() - 1};
    EXPECT_EQ(candidates->label(engine, it, nullptr, &small), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(small.length, utf8.size());
    EXPECT_EQ(bytes[0], '#');
    EXPECT_EQ(candidates->label(engine, it, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    // Exactly large enough: written, no terminating zero.
    qzTextBuffer exact{bytes, utf8.size()};
    EXPECT_EQ(candidates->label(engine, it, nullptr, &exact), 1);
    EXPECT_EQ(std::string(bytes, exact.length), utf8);
    EXPECT_EQ(bytes[utf8.size()], '#');

    // UTF-32: a byte-order mark, then one unit per code point.
    const qzCharsetName name{"UTF-32"};
    qzObject utf32 = api.CreateObjectEx(engine, QZ_T_CHARSET, &name, sizeof name);
    qzTextBuffer measure{nullptr, 0};
    EXPECT_EQ(candidates->label(engine, it, utf32, &measure), 1);
    // Nine units of four bytes: the mark, seven characters and U+F0002, which takes a single unit
    // here. Lengths are counted in bytes, not in units.
    EXPECT_EQ(measure.length, 4u * 9);
    std::vector<char32_t> units(9);
    qzTextBuffer wide{reinterpret_cast<char*>(units.data()), measure.length};
    EXPECT_EQ(candidates->label(engine, it, utf32, &wide), 1);
    EXPECT_EQ(units.front(), 0xFEFFu);
    EXPECT_EQ(units.back(), 0xF0002u);
    release(utf32);
    release(it);
    release(result);
}

// The resource loads and attaches normally; its `runError` takes effect when the object is run,
// even though a word list stands beside it.
TEST_F(TextAnswerTest, ARunErrorFailsTheRunWithItsCode)
{
    qzObject input = inkInput();
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    attachResource(textObject, R"({"qzres": 1, "type": "text", "words": ["a"], "runError": "MISSING_ALPHABET_KNOWLEDGE"})");
    // Calls the steps one by one instead of using run(), so that the return value and the code of
    // the run are checked before the request for a result replaces that code.
    EXPECT_EQ(binding->setInput(engine, textObject, input), 1);
    EXPECT_EQ(runs->run(engine, textObject, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_MISSING_ALPHABET_KNOWLEDGE);
    // No run, no result.
    EXPECT_EQ(textObjects->result(engine, textObject, 0), nullptr);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE);
    release(textObject);
    release(input);
}

// Each case breaks one rule of the form and must be turned down when loaded, before any run could
// meet it.
TEST_F(TextAnswerTest, AnswersThatBreakTheFormAreRefusedAtLoad)
{
    // Wraps the given members in an otherwise valid text answer, so a refusal can come only from
    // those members.
    const auto answer = [](const std::string& members) {
        return R"({"qzres": 1, "type": "text", "answer": {"kind": "text", )" + members + "}}";
    };
    // One byte more than the 55 allowed; the accepted document at the end uses exactly 55. Other
    // cases sit just as close to their limit: 4294967296 is 2^32, the first value that 32 bits
    // cannot hold.
    const std::string longSource(56, 's');
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a candidate without label", answer(R"("candidates": [{"score": 0.5}])")},
        {"a label that is no text", answer(R"("candidates": [{"label": 5}])")},
        {"candidates that are no list", answer(R"("candidates": {"label": "a"})")},
        {"a range of five numbers", answer(R"("candidates": [{"label": "a", "segments": [{"ranges": [[0, 0, 0, 0, 1]]}]}])")},
        {"a range beyond 16 bits", answer(R"("candidates": [{"label": "a", "segments": [{"ranges": [[0, 40000, 0, 0, 1, 2]]}]}])")},
        {"a source longer than 55 bytes", answer(R"("candidates": [{"label": "a", "source": ")" + longSource + "\"}]")},
        {"a score that is no number", answer(R"("candidates": [{"label": "a", "score": "high"}])")},
        {"a score beyond a float", answer(R"("candidates": [{"label": "a", "score": 1e300}])")},
        {"flags beyond 32 bits", answer(R"("candidates": [{"label": "a", "flags": 4294967296}])")},
        {"a tag without type", answer(R"("tags": [{"ranges": []}])")},
        {"a segment that is no object", answer(R"("candidates": [{"label": "a", "segments": [7]}])")},
    };
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        // Uses load() directly, because resource() would fail the test on the null expected here.
        EXPECT_EQ(load(document), nullptr);
        EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION);
    }
    // The edges that are allowed.
    const std::string shortSource(55, 's');
    // -32768 and 32767 are the ends of the signed 16-bit range, and the -1 for the last point must
    // pass as well. resource() reports a failure if the document is refused.
    qzObject loaded = resource(answer(R"("candidates": [{"label": "a", "source": ")" + shortSource +
                                      R"(", "segments": [{"ranges": [[-32768, 0, 0, 32767, 0, -1]]}]}])"));
    release(loaded);
}

} // namespace
