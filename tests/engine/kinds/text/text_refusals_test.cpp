// What the text objects refuse, each with its named reason and without
// harm: wrong units, strokes, texts, properties, attachments, runs, marks and
// blocks, and inputs past their limits.
#include "engine/kinds/text/text_engine_test.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using qztest::engineText;

// Makes calls that have to fail and checks two things for each kind of refusal: the failure value
// and the reason the engine reports. A table covers single calls with one wrong argument or a
// wrong state; the other tests cover type relations, output capacity, input limits, bounded work
// and dead handles. Objects are shared across the table, and some calls change them for good, so
// the order of its cases matters. After refusals the tests look at the input again to see that it
// kept just what it had.
class TextRefusalsTest : public qztest::TextEngineTest {};

// Each case gets one thing wrong and the rest right where it can, so the reason it expects points
// at that one thing.
TEST_F(TextRefusalsTest, CallsWithBadArgumentsFailWithTheirReason)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    qzObject lexicon = create(QZ_T_LEXICON);
    qzObject tagger = create(QZ_T_TAGGER);
    qzObject segmenter = create(QZ_T_SEGMENTER);
    const qzUserModelBuilderParams block{};
    qzObject builder = api.CreateObjectEx(engine, QZ_T_USER_MODEL_BUILDER, &block, sizeof block);
    const qzCharsetName wideName{"UTF-32"};
    qzObject utf32 = api.CreateObjectEx(engine, QZ_T_CHARSET, &wideName, sizeof wideName);
    qzObject emptyList = create(QZ_T_CHARACTER_CANDIDATES);
    qzObject wordsOf312 = load(R"({"qzres": 1, "type": "text-312", "words": ["a"]})");
    // Well-formed resources of types that do not fit: they load without trouble and are refused
    // only where they are attached or bound.
    qzObject shapes = load(R"({"qzres": 1, "type": "shape"})");
    // Two points, (1, 2) and (3, 4), with x and y in turn. A stride of 8 bytes steps over one pair
    // of floats, which is why the cases pass xy and xy + 1 with 8.
    const float xy[] = {1, 2, 3, 4};
    // The x is a plain 1 and the y is NaN, so one bad coordinate is enough to refuse the stroke.
    const float nan[] = {1, NAN};
    // The byte C3 opens a two-byte character, and the bracket after it cannot continue one.
    const qzText badUtf8 = engineText("\xC3(");
    // Nine bytes, as each accented letter takes two: a at 0, the first accented letter at 2 and 3,
    // t at 4, the second at 5 and 6, b at 8. Mark 3 falls inside the first one, and 99 lies past
    // the end. Marks 4 and 1 both stand between characters, so it is their order alone that is
    // refused.
    const qzText sentence = engineText("a \xC3\xA9t\xC3\xA9 b");
    const int32_t inside[] = {3};
    const int32_t falling[] = {4, 1};
    const int32_t beyond[] = {99};
    int32_t marks[128];

    struct Case {
        const char* name;
        // Failure looks different from call to call: 0 for most tables, -1 for the segmenter and
        // null for creation. Each lambda turns its own form into a bool.
        std::function<bool()> call; // true when the call succeeded
        qzErrorCode reason;
    };
    const std::vector<Case> cases = {
        {"ending a unit none opened", [&] { return units->endInputUnit(engine, input, QZ_UNIT_WORD) == 1; },
         QZ_E_UNMATCHED_INPUT_UNIT},
        {"a unit type of no unit", [&] { return units->startInputUnit(engine, input, 7) == 1; }, QZ_E_INVALID_ARGUMENT},
        {"a stroke of no points", [&] { return inputs->addStroke(engine, input, xy, 8, xy + 1, 8, 0, -1) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"a stride inside a float", [&] { return inputs->addStroke(engine, input, xy, 2, xy + 1, 8, 2, -1) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"no x", [&] { return inputs->addStroke(engine, input, nullptr, 8, xy + 1, 8, 2, -1) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"a point that is no number", [&] { return inputs->addStroke(engine, input, nan, 8, nan + 1, 8, 1, -1) == 1; },
         QZ_E_INVALID_ARGUMENT},
        // Refused from the count alone: the points are never read.
        {"more points than a stroke holds",
         [&] { return inputs->addStroke(engine, input, xy, 8, xy + 1, 8, 2000000, -1) == 1; },
         QZ_E_INPUT_LIMIT_EXCEEDED},
        {"several guide lines counted as one",
         [&] { return inputs->setGuideLines(engine, input, 1, 10, 20) == 1; }, QZ_E_INVALID_ARGUMENT},
        {"a character without candidates",
         [&] { return inputs->addCharacter(engine, input, emptyList, 0, 0, 1, 1) == 1; }, QZ_E_INVALID_ARGUMENT},
        {"a character list that is a lexicon",
         [&] { return inputs->addCharacter(engine, input, lexicon, 0, 0, 1, 1) == 1; }, QZ_E_INVALID_OBJECT},
        {"a string that is no UTF-8", [&] { return inputs->addString(engine, input, nullptr, &badUtf8) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"a casing scheme of no scheme",
         [&] {
             // The size of 4 is right for this property, so the refusal comes from the value.
             const int32_t value = 3;
             return api.SetProperty(engine, textObject, QZ_P_CASING_SCHEME, &value, 4) == 1;
         },
         QZ_E_INVALID_ARGUMENT},
        {"a list size of one byte",
         [&] {
             // Here the value would do and the size is wrong, which gives QZ_E_INVALID_SIZE
             // instead.
             const uint8_t value = 3;
             return api.SetProperty(engine, textObject, QZ_P_TEXT_LIST_SIZE, &value, 1) == 1;
         },
         QZ_E_INVALID_SIZE},
        {"a text object's property on the input",
         [&] {
             // Value and size both suit the property, but the input does not have it.
             const uint32_t value = 3;
             return api.SetProperty(engine, input, QZ_P_TEXT_LIST_SIZE, &value, 4) == 1;
         },
         QZ_E_NO_SUCH_PROPERTY},
        {"an uncompiled lexicon", [&] { return attachments->attach(engine, textObject, lexicon) == 1; },
         QZ_E_NOT_COMPILED},
        {"a charset attached", [&] { return attachments->attach(engine, textObject, utf32) == 1; }, QZ_E_INVALID_OBJECT},
        {"a shape resource attached", [&] { return attachments->attach(engine, textObject, shapes) == 1; },
         QZ_E_INVALID_OBJECT},
        {"a lexicon bound as input", [&] { return binding->setInput(engine, textObject, lexicon) == 1; },
         QZ_E_INVALID_OBJECT},
        {"a run without input", [&] { return runs->run(engine, textObject, nullptr, nullptr) == 1; },
         QZ_E_INVALID_STATE},
        {"a run knowing no words",
         [&] {
             // The input stays bound to the text object after this case. The case of a run without
             // input therefore has to come earlier, or it would fail for another reason.
             binding->setInput(engine, textObject, input);
             return runs->run(engine, textObject, nullptr, nullptr) == 1;
         },
         QZ_E_MISSING_ALPHABET_KNOWLEDGE},
        {"a sensitivity of no tag type", [&] { return taggers->setDetectionSensitivity(engine, tagger, 13, 1) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"a negative sensitivity", [&] { return taggers->setDetectionSensitivity(engine, tagger, 0, -0.5f) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"a negative capacity",
         [&] { return segmenters->segment(engine, segmenter, nullptr, &sentence, marks, -1) != -1; },
         QZ_E_INVALID_ARGUMENT},
        {"offsets in UTF-32", [&] { return segmenters->segment(engine, segmenter, utf32, &sentence, marks, 128) != -1; },
         QZ_E_INVALID_ARGUMENT},
        {"a mark inside a character",
         [&] { return builders->addSequence(engine, builder, nullptr, &sentence, inside, 1) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"falling marks", [&] { return builders->addSequence(engine, builder, nullptr, &sentence, falling, 2) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"a mark beyond the text",
         [&] { return builders->addSequence(engine, builder, nullptr, &sentence, beyond, 1) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"128 words", [&] { return builders->addSequence(engine, builder, nullptr, &sentence, marks, 128) == 1; },
         QZ_E_INVALID_ARGUMENT},
        {"a text object attached to a segmenter", [&] { return attachments->attach(engine, segmenter, textObject) == 1; },
         QZ_E_INVALID_OBJECT},
        {"a resource of 312 as the segmenter's knowledge",
         [&] { return segmenterBinding->bindLexicalKnowledge(engine, segmenter, wordsOf312) == 1; },
         QZ_E_INVALID_OBJECT},
        {"a builder block of 15 bytes",
         [&] { return api.CreateObjectEx(engine, QZ_T_USER_MODEL_BUILDER, &block, 15) != nullptr; }, QZ_E_INVALID_SIZE},
        {"a builder without block", [&] { return api.CreateObject(engine, QZ_T_USER_MODEL_BUILDER) != nullptr; },
         QZ_E_NO_SUCH_CONSTRUCTOR},
        {"the input kind made", [&] { return api.CreateObject(engine, QZ_T_INPUT_KIND) != nullptr; },
         QZ_E_TYPE_NOT_CONCRETE},
        {"the settings made", [&] { return api.CreateObject(engine, QZ_T_TEXT_SETTINGS_B) != nullptr; },
         QZ_E_TYPE_NOT_CONCRETE},
        {"a word added to a compiled lexicon",
         [&] {
             // Compiling cannot be taken back, so this case stands after the one that attaches the
             // uncompiled lexicon.
             compiles->compile(engine, lexicon, nullptr, nullptr);
             const qzText word = engineText("late");
             return lexicons->addWord(engine, lexicon, nullptr, &word) == 1;
         },
         QZ_E_INVALID_STATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call());
        // The reason is read right after the call, before another engine call can replace it.
        EXPECT_EQ(error(), c.reason) << std::hex << error();
    }
    // None of it changed the input.
    qzObject native = support->nativeObject(engine, input);
    // Not even a row was opened: the refused unit, strokes, characters and string were turned down
    // before anything was added.
    EXPECT_EQ(layouts->rowCount(engine, native), 0);
    for (qzObject o : {input, textObject, lexicon, tagger, segmenter, builder, utf32, emptyList, wordsOf312, shapes})
        release(o);
}

// The relation goes one way: a keyboard input passes as a text input, but not the reverse. A text
// object passes as both of its settings types, while a resource of 312 does not pass as a plain
// text resource.
TEST_F(TextRefusalsTest, TypesAreCompatibleAsTheirUsersTestThem)
{
    const std::vector<std::tuple<qzTypeId, qzTypeId, qzBool>> cases = {
        {QZ_T_TEXT_OBJECT, QZ_T_TEXT_SETTINGS_A, 1}, {QZ_T_TEXT_OBJECT, QZ_T_TEXT_SETTINGS_B, 1},
        {QZ_T_TEXT_INPUT, QZ_T_INPUT_KIND, 1},       {QZ_T_KEYBOARD_INPUT, QZ_T_TEXT_INPUT, 1},
        {QZ_T_KEYBOARD_INPUT, QZ_T_INPUT_KIND, 1},   {QZ_T_TEXT_INPUT, QZ_T_KEYBOARD_INPUT, 0},
        {QZ_T_TEXT_RESOURCE, QZ_T_TEXT_RESOURCE, 1}, {QZ_T_TEXT_RESOURCE_312, QZ_T_TEXT_RESOURCE, 0},
        {QZ_T_USER_MODEL, QZ_T_USER_MODEL, 1},
    };
    for (const auto& [type, base, answer] : cases)
        EXPECT_EQ(api.IsCompatible(engine, type, base), answer) << type << " " << base;
}

// The segmenter returns the number of words it found even when there is no room for all their
// marks, so a caller can compare the count with its capacity and see that marks are missing.
TEST_F(TextRefusalsTest, TheSegmenterFillsNoMoreMarksThanItIsGiven)
{
    qzObject segmenter = create(QZ_T_SEGMENTER);
    qzObject knowledge = resource(wordsResource("en", R"("a")"));
    // The same knowledge can be given in both ways, through the binding and as an attachment.
    EXPECT_EQ(segmenterBinding->bindLexicalKnowledge(engine, segmenter, knowledge), 1);
    attach(segmenter, knowledge);
    release(knowledge);
    const qzText sentence = qztest::zeroTerminated("one two three");
    int32_t marks[4] = {7, 7, 7, 7};
    EXPECT_EQ(segmenters->segment(engine, segmenter, nullptr, &sentence, marks, 2), 3);
    // The words end at 3, 7 and 13. With room for two, the first two slots hold 3 and 7, and the
    // last two keep the filler: neither the third mark nor a closing -1 is written.
    EXPECT_EQ(std::vector<int32_t>(marks, marks + 4), (std::vector<int32_t>{3, 7, 7, 7}));
    EXPECT_EQ(segmenters->segment(engine, segmenter, nullptr, &sentence, marks, 3), 3);
    EXPECT_EQ(marks[2], 13);
    // Three marks fill the three slots given, so the -1 is left out once more and slot 3 keeps its
    // filler. Callers have to go by the returned count here, not look for the -1.
    EXPECT_EQ(marks[3], 7);
    const qzText blank = qztest::zeroTerminated("  ");
    EXPECT_EQ(segmenters->segment(engine, segmenter, nullptr, &blank, marks, 4), 0);
    // With no words but room to spare, the closing -1 goes into the first slot.
    EXPECT_EQ(marks[0], -1);
    release(segmenter);
}

// A refused addition leaves the input usable: what it held stays, and a clear makes the full room
// available again.
TEST_F(TextRefusalsTest, AnInputStopsAtItsLimitsAndKeepsWhatItHas)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    // Rows: as many as a 16-bit range can name.
    for (int i = 0; i < 32767; ++i)
        ASSERT_EQ(units->startInputUnit(engine, input, QZ_UNIT_GROUP), 1) << i;
    // 32767 is the largest signed 16-bit number, and the loop has opened just as many rows, so
    // this one is the first too many.
    EXPECT_EQ(units->startInputUnit(engine, input, QZ_UNIT_GROUP), 0);
    EXPECT_EQ(error(), QZ_E_INPUT_LIMIT_EXCEEDED);
    // The clear gives the rows back. Without it the strings below would land in an input that is
    // already at its row limit.
    EXPECT_EQ(clears->clear(engine, input, 1), 1);
    // Text: a quarter of a megabyte in all.
    const std::string block(64 * 1024, 'a');
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(addString(input, block), 1);
    // Four blocks of 65536 bytes make 262144 and are accepted to the last byte; a single byte more
    // is refused.
    EXPECT_EQ(addString(input, "a"), 0);
    EXPECT_EQ(error(), QZ_E_INPUT_LIMIT_EXCEEDED);
    qzObject native = support->nativeObject(engine, input);
    // Four items, so the refused string left no empty item behind.
    EXPECT_EQ(layouts->itemCount(engine, native, 0), 4);
    // A text above 64 KiB is refused as an argument.
    EXPECT_EQ(clears->clear(engine, input, 1), 1);
    // The input is empty again, so the total cannot be the cause: 65537 bytes are too many for one
    // string, and the reason is a different one.
    EXPECT_EQ(addString(input, block + "a"), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    release(input);
}

// Unbounded, 2000 typed words against 20000 listed ones would mean 40 million comparisons. The
// test checks both sides of the bound: early words are still replaced, late ones are kept, and
// none is lost.
TEST_F(TextRefusalsTest, ManyUnknownWordsAgainstALargeListStillGiveEveryWord)
{
    // The search for nearest words has a bounded amount of work per run and
    // per call: past it, words stay as typed.
    std::string words;
    // Builds the quoted, comma-separated list "w0" to "w19999" that the resource takes; the first
    // word has no comma before it.
    for (int i = 0; i < 20000; ++i)
        words += (i ? ",\"w" : "\"w") + std::to_string(i) + "\"";
    std::string typed;
    for (int i = 0; i < 2000; ++i)
        typed += (i ? " zq" : "zq") + std::to_string(i);
    qzObject input = create(QZ_T_TEXT_INPUT);
    ASSERT_EQ(addString(input, typed), 1);
    qzObject result = recognize(input, {wordsResource("big", words)});
    ASSERT_NE(result, nullptr);
    const std::string label = firstLabel(result);
    // 2000 words are joined by 1999 blanks, so a dropped word would show in this count.
    EXPECT_EQ(std::count(label.begin(), label.end(), ' '), 1999);
    // The first word, "zq0", was searched and became "w0". The last, "zq1999", came after the work
    // ran out and stands as typed, although words outside the lexicon were not asked for.
    EXPECT_EQ(label.substr(0, 3), "w0 ");
    EXPECT_EQ(label.substr(label.size() - 7), " zq1999");
    // The last word's candidates, made when asked.
    qzObject top = results->candidates(engine, result);
    qzObject segment = candidates->segments(engine, top);
    // 1999 steps lead from the first of the 2000 segments to the last, the one that was left as
    // typed.
    for (int i = 0; i < 1999; ++i)
        segments->next(engine, segment);
    qzObject last = segments->candidates(engine, segment);
    int count = 0;
    for (; candidates->atEnd(engine, last) == 0; candidates->next(engine, last))
        ++count;
    // A word past the bound still gets a full list of candidates when it is asked for them.
    EXPECT_EQ(count, 5);
    for (qzObject o : {last, segment, top, result, input})
        release(o);
}

// Three kinds of bad handle give two reasons: a released, null or foreign handle names no object
// of this engine, while a live object of the wrong type is an invalid one.
TEST_F(TextRefusalsTest, StaleAndForeignHandlesFailCleanly)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    attachResource(textObject, wordsResource("en", R"("a")"));
    ASSERT_EQ(tick(input, 0), 1);
    qzObject result = run(textObject, input);
    qzObject it = results->candidates(engine, result);
    release(it);
    // A released iterator, a result asked as an iterator, no object at all.
    EXPECT_EQ(candidates->atEnd(engine, it), -1);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    EXPECT_EQ(candidates->atEnd(engine, result), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(segments->candidates(engine, nullptr), nullptr);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    // Another engine's input.
    qzEngine other = api.CreateEngine(QZ_API_VERSION);
    // The handle is live, but in the other engine. Objects are looked up in the engine the call is
    // made on, so it is reported like one that does not exist.
    qzObject foreign = api.CreateObject(other, QZ_T_TEXT_INPUT);
    EXPECT_EQ(binding->setInput(engine, textObject, foreign), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    api.DestroyEngine(other);
    release(result);
    release(textObject);
    release(input);
}

} // namespace
