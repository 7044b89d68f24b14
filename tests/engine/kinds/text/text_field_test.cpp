// A text field as the text recognizer runs it through the loaded engine: the
// input filled line by line, the end of the field (properties, lexicon,
// tagger, predictor, binding, user model, run, result, layout, tags, clear,
// releases), and the result tree read after everything that made it is gone.
#include "engine/kinds/text/text_engine_test.h"

#include <cstring>

namespace {

using qztest::engineText;

// Drives whole recognitions through the engine's function tables and compares what comes back with
// fixed text. An input collects strokes, characters and strings as items in rows; a text object
// takes word knowledge, settings and that input, and a run turns them into a result. The result is
// walked by iterators: whole labels first, then their segments, then the candidates of a word.
// Knowledge has to be attached and the input bound before the run, and tags can be asked of a
// tagger only after it. Printed ranges read row:item:point with both ends included, and scores
// fall by a factor of 0.8 per rank, from 0.9 to 0.72 to 0.576.
class TextFieldTest : public qztest::TextEngineTest {};

// The calls follow a fixed order because later ones depend on earlier ones. The second half
// releases the makers first and reads afterwards, so a result, a tag list or a layout that merely
// borrowed from them would show up here.
TEST_F(TextFieldTest, AFieldOfHandwritingRunsThroughEveryStepOfTheFieldEnd)
{
    // The lines of the field.
    qzObject input = create(QZ_T_TEXT_INPUT);
    // The unit gives the five ticks one row, row 0, which is why the ranges below all start with
    // 0.
    ASSERT_EQ(units->startInputUnit(engine, input, QZ_UNIT_SINGLE_LINE_TEXT), 1);
    ASSERT_EQ(inputs->setCoordinateResolution(engine, input, 96.0f), 1);
    ASSERT_EQ(inputs->setGuideBox(engine, input, 0, 0, 200, 40), 1);
    ASSERT_EQ(inputs->setGuideLinesMid(engine, input, 2, 30, 20, 10), 1);
    // Two strokes close together, then three further right: two words.
    for (float x : {0.0f, 10.0f, 60.0f, 70.0f, 80.0f})
        ASSERT_EQ(tick(input, x), 1) << std::hex << error();
    ASSERT_EQ(units->endInputUnit(engine, input, QZ_UNIT_SINGLE_LINE_TEXT), 1);
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    // The list is pasted into the resource as quoted, comma-separated words. Words of strokes are
    // matched by length: two strokes give "to", three give "the", and "hello" with five letters
    // fits neither.
    attachResource(textObject, wordsResource("en", R"("to", "the", "hello")"));

    // The end of the field, in the recognizer's order.
    setProperty<uint8_t>(textObject, QZ_P_SPEED_QUALITY, 44);
    qzObject charset = utf8();
    qzObject lexicon = create(QZ_T_LEXICON);
    // The empty word is accepted like the other one; the call reports success and the run below is
    // not disturbed by it.
    for (const char* word : {"quill", ""}) {
        const qzText text = engineText(word);
        EXPECT_EQ(lexicons->addWord(engine, lexicon, charset, &text), 1);
    }
    release(charset);
    // Compiling has to stand between the last added word and the attachment: an uncompiled lexicon
    // is refused with QZ_E_NOT_COMPILED, and a compiled one takes no more words.
    EXPECT_EQ(compiles->compile(engine, lexicon, nullptr, nullptr), 1);
    attach(textObject, lexicon);
    release(lexicon);
    // Unlike the lexicon and the predictor, the tagger keeps its handle past the attachment,
    // because its tags are fetched through it after the run.
    qzObject tagger = create(QZ_T_TAGGER);
    EXPECT_EQ(taggers->setDetectionSensitivity(engine, tagger, QZ_TAG_SCRATCH_OUT, 0.0f), 1);
    attach(textObject, tagger);
    qzObject predictor = create(QZ_T_PREDICTOR);
    setProperty<uint32_t>(predictor, QZ_P_WORD_COMPLETION_LIST_SIZE, 4);
    setProperty<uint32_t>(predictor, QZ_P_WORD_PREDICTION_LIST_SIZE, 2);
    attach(textObject, predictor);
    release(predictor);
    EXPECT_EQ(binding->setInput(engine, textObject, input), 1);
    // The three sizes show in the output below: two readings a character (t/T), four candidates a
    // word (to, To, TO, the) and three labels for the whole field.
    setProperty<uint32_t>(textObject, QZ_P_CHAR_LIST_SIZE, 2);
    setProperty<uint32_t>(textObject, QZ_P_WORD_LIST_SIZE, 4);
    setProperty<uint32_t>(textObject, QZ_P_TEXT_LIST_SIZE, 3);
    // With 0 the case variants stay in the lists, which is where "To the" and "TO THE" come from.
    // A value of 1 would leave one label.
    setProperty<uint8_t>(textObject, QZ_P_DISCARD_CASE_VARIATIONS, 0);
    setProperty<uint8_t>(textObject, QZ_P_DISCARD_ACCENT_VARIATIONS, 1);
    // Under this scheme a capital first letter still matches a listed word, so "To" names en as
    // its source, while "TO" matches none and is printed with src=default.
    setProperty<int32_t>(textObject, QZ_P_CASING_SCHEME, QZ_CASE_LEGACY);
    setProperty<int32_t>(textObject, QZ_P_ACCENTUATION_SCHEME, QZ_ACCENTUATION_STRICT);
    for (qzPropertyId id : {QZ_P_GLYPH_DISTORTION, QZ_P_SPELLING_DISTORTION})
        setProperty<uint8_t>(textObject, id, 200);
    for (qzPropertyId id : {QZ_P_OUT_OF_LEXICON, QZ_P_ROTATED_TEXT, QZ_P_TRANSLITERATION})
        setProperty<uint8_t>(textObject, id, 0);
    // Everything that shapes the reading is in place by now: properties, attachments and the bound
    // input. A failure ends the test, since the lines after it need a result.
    ASSERT_EQ(runs->run(engine, textObject, nullptr, nullptr), 1) << std::hex << error();
    qzObject result = textObjects->result(engine, textObject, 1);
    ASSERT_NE(result, nullptr);
    qzObject candidate = results->candidates(engine, result);
    ASSERT_NE(candidate, nullptr);
    // The answer has to be exactly 0. A failed call gives -1, which a plain truth test would take
    // for the end of the list.
    ASSERT_EQ(iterators->atEnd(engine, candidate), 0);
    charset = utf8();
    EXPECT_EQ(label(candidate, charset), "to the");
    release(charset);
    EXPECT_FLOAT_EQ(candidates->normalizedScore(engine, candidate), 0.9f);
    // What the result keeps: its own references to the result and the layout.
    qzObject kept = api.AcquireObject(engine, result);
    qzObject in = api.AcquireObject(engine, input);
    // The layout object is lent, not handed over. The retain a few lines down makes it the test's
    // own, and it has to come before the input's extra reference is released and the input
    // cleared.
    qzObject native = support->nativeObject(engine, in);
    ASSERT_NE(native, nullptr);
    ASSERT_EQ(support->isKindOf(engine, native, support->kindDescriptor(engine, QZ_T_INPUT_KIND)), 1);
    native = support->retain(engine, native);
    release(in);
    // The tags are an object of their own, so the tagger can be released right after and the list
    // still be read at the end.
    qzObject tags = taggers->tags(engine, tagger);
    ASSERT_NE(tags, nullptr);
    release(tagger);
    // The clear comes before the reads on purpose: the result's ranges and the retained layout
    // have to show the five strokes although the input is empty by then.
    EXPECT_EQ(clears->clear(engine, input, 1), 1);
    release(candidate);
    release(result);
    release(textObject);
    release(input);

    // The tree, read from what is left.
    EXPECT_EQ(dump(kept, 2), "\"to the\" 0.9000\n"
                             "  [0:0:0-0:1:2] sel=0\n"
                             "    \"to\" 0.9000 src=en\n"
                             "    \"To\" 0.7200 src=en\n"
                             "    \"TO\" 0.5760 src=default\n"
                             "    \"the\" 0.4608 src=en\n"
                             "  [0:2:0-0:4:2] sel=0\n"
                             "    \"the\" 0.9000 src=en\n"
                             "    \"The\" 0.7200 src=en\n"
                             "    \"THE\" 0.5760 src=default\n"
                             "    \"to\" 0.4608 src=en\n"
                             "\"To the\" 0.7200\n"
                             "  [0:0:0-0:1:2] sel=1\n"
                             "    \"to\" 0.9000 src=en\n"
                             "    \"To\" 0.7200 src=en\n"
                             "    \"TO\" 0.5760 src=default\n"
                             "    \"the\" 0.4608 src=en\n"
                             "  [0:2:0-0:4:2] sel=0\n"
                             "    \"the\" 0.9000 src=en\n"
                             "    \"The\" 0.7200 src=en\n"
                             "    \"THE\" 0.5760 src=default\n"
                             "    \"to\" 0.4608 src=en\n"
                             "\"TO THE\" 0.5760\n"
                             "  [0:0:0-0:1:2] sel=2\n"
                             "    \"to\" 0.9000 src=en\n"
                             "    \"To\" 0.7200 src=en\n"
                             "    \"TO\" 0.5760 src=default\n"
                             "    \"the\" 0.4608 src=en\n"
                             "  [0:2:0-0:4:2] sel=2\n"
                             "    \"the\" 0.9000 src=en\n"
                             "    \"The\" 0.7200 src=en\n"
                             "    \"THE\" 0.5760 src=default\n"
                             "    \"to\" 0.4608 src=en\n");
    // Characters of a word of strokes share its strokes out; their
    // candidates: the character, its other case (two of them at most).
    EXPECT_EQ(characterReadings(kept, 1), "0:2:0-0:2:2 t/T;0:3:0-0:3:2 h/H;0:4:0-0:4:2 e/E;");
    // The list holds a text block (1) and a text line (0), both from the first point of tick 0 to
    // the last point of tick 4. No scratch-out could appear, as its sensitivity was set to 0.
    EXPECT_EQ(dumpTags(tags), "1 0:0:0-0:4:2\n0 0:0:0-0:4:2\n");
    release(tags);

    // The layout the result kept is the input's before it was cleared.
    EXPECT_EQ(support->isKindOf(engine, native, QZ_T_TEXT_INPUT), 1);
    EXPECT_EQ(support->isKindOf(engine, native, QZ_T_KEYBOARD_INPUT), 0);
    EXPECT_EQ(layouts->rowCount(engine, native), 1);
    EXPECT_EQ(layouts->itemCount(engine, native, 0), 5);
    const float* xy = nullptr;
    int32_t count = 0;
    // Item 2 is the tick drawn at x = 60. The points come as x and y in turn, so three points fill
    // six floats: xy[0] is the first x and xy[5] the third y. They are read before the layout they
    // belong to is released.
    EXPECT_EQ(layouts->itemPoints(engine, native, 0, 2, &xy, &count), 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(xy[0], 60.0f);
    EXPECT_EQ(xy[5], 10.0f);
    EXPECT_EQ(support->release(engine, native), 1);
    release(kept);
}

// The same input is run twice with the same words, first without and then with words outside the
// lexicon allowed. A run leaves the input as it was, so the second one reads the same four words.
TEST_F(TextFieldTest, TypedStringsAndCharactersMakeRowsOfWordsAndTheirVariants)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    // Added outside a unit, the string opens row 0 by itself and becomes its single item; the unit
    // started next opens row 1.
    ASSERT_EQ(addString(input, "hello wrld"), 1);
    ASSERT_EQ(units->startInputUnit(engine, input, QZ_UNIT_MULTI_LINE_TEXT), 1);
    // The score decides, not the place in the list: "o" with 0.9 beats "q" with 0.2 although it
    // comes second. The string list below works alike, "tha" with 0.7 before "the" with 0.5.
    ASSERT_EQ(addCharacter(input, {{"q", 0.2f}, {"o", 0.9f}}), 1);
    ASSERT_EQ(addCharacter(input, {{"n", 0.5f}}), 1);
    // The blank is an item too, 1:2, and parts "on" from the string after it. No segment covers
    // it, so the ranges go from 1:1 straight to 1:3.
    ASSERT_EQ(addCharacter(input, {{" ", 1.0f}}), 1);
    ASSERT_EQ(addStringCandidates(input, {{"the", 0.5f}, {"tha", 0.7f}}), 1);
    ASSERT_EQ(units->endInputUnit(engine, input, QZ_UNIT_MULTI_LINE_TEXT), 1);
    const std::string words = wordsResource("en", R"("hello", "world", "on", "the", "no")");

    // "wrld" and "tha" are no words: the nearest words take their place; the
    // unit's row follows a line feed; then the case variants.
    qzObject result = recognize(input, {words});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(dump(result, 1), "\"hello world\non the\" 0.9000\n"
                               "\"Hello world\non the\" 0.7200\n"
                               "\"HELLO WORLD\nON THE\" 0.5760\n");
    // A typed string's words name its item, characters the items they came from.
    qzObject top = results->candidates(engine, result);
    qzObject segment = candidates->segments(engine, top);
    std::string read;
    // The loop compares with 0, because a failed atEnd gives -1 and would otherwise keep it going
    // or pass for the end.
    for (; segments->atEnd(engine, segment) == 0; segments->next(engine, segment))
        read += ranges(segments->ranges, segment) + ";";
    // "hello" and "world" come from one string item, so both give 0:0:0-0:0:0. "on" spans the two
    // character items 1:0 and 1:1, and the last word is the string list at 1:3.
    EXPECT_EQ(read, "0:0:0-0:0:0;0:0:0-0:0:0;1:0:0-1:1:0;1:3:0-1:3:0;");
    release(segment);
    release(top);
    release(result);

    // Out-of-lexicon words stay, flagged; the second-best readings of the
    // character and string lists make further labels.
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    attachResource(textObject, words);
    // With this setting "wrld" and "tha" are no longer replaced. The alternatives rank after the
    // case variants: "qn" at 0.4608, then "the" at 0.3686, and the flag stays on the last label
    // because "wrld" is still in it.
    setProperty<uint8_t>(textObject, QZ_P_OUT_OF_LEXICON, 1);
    result = run(textObject, input);
    EXPECT_EQ(dump(result, 1), "\"hello wrld\non tha\" 0.9000 flags=64\n"
                               "\"Hello wrld\non tha\" 0.7200 flags=64\n"
                               "\"HELLO WRLD\nON THA\" 0.5760 flags=64\n"
                               "\"hello wrld\nqn tha\" 0.4608 flags=64\n"
                               "\"hello wrld\non the\" 0.3686 flags=64\n");
    release(result);
    release(textObject);
    release(input);
}

// Recognition does not use up an input. Whatever was added since the last clear is read by the
// next run, so a caller that wants separate fields has to clear between them.
TEST_F(TextFieldTest, InkOfAFieldWithoutRecognitionIsRecognizedWithTheNextField)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    ASSERT_EQ(addString(input, "hello"), 1);
    // No run, no clear: the next field's run reads both.
    ASSERT_EQ(addString(input, "world"), 1);
    qzObject result = recognize(input, {wordsResource("en", R"("hello", "world")")});
    // The two strings are separate items of one row, and the label joins them with a blank.
    EXPECT_EQ(firstLabel(result), "hello world");
    release(result);
    ASSERT_EQ(clears->clear(engine, input, 1), 1);
    // After the clear, a field of its own.
    ASSERT_EQ(addString(input, "world"), 1);
    result = recognize(input, {wordsResource("en", R"("hello", "world")")});
    EXPECT_EQ(firstLabel(result), "world");
    release(result);
    release(input);
}

// An input with nothing in it is no error for the run: the result exists, and its candidate list
// starts at its end. A caller has to ask atEnd before reading a label.
TEST_F(TextFieldTest, AnEmptyInputGivesAResultAtItsEnd)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    qzObject result = recognize(input, {wordsResource("en", R"("hello")")});
    ASSERT_NE(result, nullptr);
    qzObject it = results->candidates(engine, result);
    EXPECT_EQ(iterators->atEnd(engine, it), 1);
    // Reading past the end fails with a reason, and nothing else breaks.
    qzTextBuffer buffer{nullptr, 0};
    EXPECT_EQ(candidates->label(engine, it, nullptr, &buffer), 0);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    // The failure values differ by return type: 0 for the label, -1 for the score and a null
    // object for the segments.
    EXPECT_EQ(candidates->normalizedScore(engine, it), -1.0f);
    EXPECT_EQ(candidates->segments(engine, it), nullptr);
    // Stepping on from the end succeeds and stays there, so one step too many does no harm.
    EXPECT_EQ(iterators->next(engine, it), 1);
    EXPECT_EQ(iterators->atEnd(engine, it), 1);
    release(it);
    release(result);
    release(input);
}

// Each case sets one thing apart from the defaults, or nothing, and compares the full list of
// labels. Fresh objects per case keep a setting from reaching the next one.
TEST_F(TextFieldTest, KnowledgeAndSettingsShapeTheDefaultReading)
{
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        const char* words;
        // All values are held as int32_t here and narrowed when set, as the properties differ in
        // size.
        std::vector<std::pair<qzPropertyId, int32_t>> settings;
        const char* expected; // every level-0 candidate, one a line
    };
    // Scores go by rank, not by kind of variant. "hello" gives three labels, with the capitals at
    // 0.5760; "Paris" already has its capital, so that variant would be a duplicate, two labels
    // remain and "PARIS" moves up to 0.7200.
    const std::vector<Case> cases = {
        {"out-of-lexicon words stay and are flagged", {"helo there"}, R"("hello", "there")",
         {{QZ_P_OUT_OF_LEXICON, 1}},
         "\"helo there\" 0.9000 flags=64\n\"Helo there\" 0.7200 flags=64\n\"HELO THERE\" 0.5760 flags=64\n"},
        {"discarded case variations leave one label", {"hello"}, R"("hello")",
         {{QZ_P_DISCARD_CASE_VARIATIONS, 1}}, "\"hello\" 0.9000\n"},
        {"the text list size cuts the list", {"hello"}, R"("hello")", {{QZ_P_TEXT_LIST_SIZE, 1}},
         "\"hello\" 0.9000\n"},
        {"a list size of 0 leaves nothing", {"hello"}, R"("hello")", {{QZ_P_TEXT_LIST_SIZE, 0}}, ""},
        {"a huge list size stays within the script's limit", {"hello"}, R"("hello")",
         {{QZ_P_TEXT_LIST_SIZE, -1}}, "\"hello\" 0.9000\n\"Hello\" 0.7200\n\"HELLO\" 0.5760\n"},
        {"strict case does not match a capital", {"Paris"}, R"("paris", "pairs")", {{QZ_P_CASING_SCHEME, QZ_CASE_STRICT}},
         "\"paris\" 0.9000\n\"Paris\" 0.7200\n\"PARIS\" 0.5760\n"},
        {"legacy case lets a capital first letter match", {"Paris"}, R"("paris")", {},
         "\"Paris\" 0.9000\n\"PARIS\" 0.7200\n"},
        {"lax case ignores case", {"PaRiS"}, R"("paris")", {{QZ_P_CASING_SCHEME, QZ_CASE_LAX}},
         "\"PaRiS\" 0.9000\n\"PARIS\" 0.7200\n"},
        {"lax accentuation ignores accents", {"ete"}, R"("été")", {{QZ_P_ACCENTUATION_SCHEME, QZ_ACCENTUATION_LAX}},
         "\"ete\" 0.9000\n\"Ete\" 0.7200\n\"ETE\" 0.5760\n"},
        {"strict accentuation takes the listed word", {"ete"}, R"("été")", {},
         "\"été\" 0.9000\n\"Été\" 0.7200\n\"ÉTÉ\" 0.5760\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qzObject input = create(QZ_T_TEXT_INPUT);
        for (const std::string& text : c.typed)
            ASSERT_EQ(addString(input, text), 1);
        qzObject textObject = create(QZ_T_TEXT_OBJECT);
        attachResource(textObject, wordsResource("en", c.words));
        for (const auto& [id, value] : c.settings) {
            // The size passed has to fit the property: four bytes for the schemes and the list
            // size, one byte for the rest. The list size of -1 has the bits of 4294967295 when
            // read as unsigned, which makes it the huge size of its case.
            if (id == QZ_P_CASING_SCHEME || id == QZ_P_ACCENTUATION_SCHEME || id == QZ_P_TEXT_LIST_SIZE)
                setProperty<int32_t>(textObject, id, value);
            else
                setProperty<uint8_t>(textObject, id, static_cast<uint8_t>(value));
        }
        qzObject result = run(textObject, input);
        // A list size of 0 still gives a result object; it is its list that is empty, and its dump
        // is the empty string.
        ASSERT_NE(result, nullptr) << std::hex << error();
        EXPECT_EQ(dump(result, 1), c.expected);
        release(result);
        release(textObject);
        release(input);
    }
}

// Strokes are grouped into words by the gaps between them: steps of 10 stay together, while the
// gaps of 50 and 80 start a new word.
TEST_F(TextFieldTest, StrokeWordsTakeWordsOfTheirLengthOrLettersWithoutAList)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    // Words of one, three and three strokes.
    for (float x : {0.0f, 50.0f, 60.0f, 70.0f, 150.0f, 160.0f, 170.0f})
        ASSERT_EQ(tick(input, x), 1);
    // Two words of three letters tie: the second stroke word takes the
    // second of them, the third the first again.
    qzObject result = recognize(input, {wordsResource("en", R"("a", "cat", "dog", "hello")")});
    // "hello" is passed over, as no stroke word has five strokes. Counting stroke words from 0,
    // number 1 takes "dog", the second of the two, and number 2 wraps round to "cat".
    EXPECT_EQ(firstLabel(result), "a dog cat");
    release(result);
    // A keyboard layout teaches no words: letters stand in.
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    qzObject keys = create(QZ_T_KEYBOARD_LAYOUT);
    // A text object with no knowledge attached is refused at the run. A keyboard layout is enough
    // to get past that, though it brings no word list.
    attach(textObject, keys);
    release(keys);
    result = run(textObject, input);
    // The letters do not run on through the seven strokes, which would read "a bcd efg"; the words
    // start at a, d and g.
    EXPECT_EQ(firstLabel(result), "a def ghi");
    release(result);
    release(textObject);
    release(input);
}

// The typed word is missing from the attached list and known from the user model alone, so the
// source printed beside it shows which of the two supplied it.
TEST_F(TextFieldTest, TheUserModelTeachesItsWordsUnderItsName)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    ASSERT_EQ(addString(input, "quillane"), 1);
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    attachResource(textObject, wordsResource("en", R"("quilt")"));
    // A sentence cut by the segmenter, then words with their marks.
    const qzUserModelBuilderParams block{};
    // The builder can be made only with its parameter block; creating it without one is refused
    // with QZ_E_NO_SUCH_CONSTRUCTOR.
    qzObject builder = api.CreateObjectEx(engine, QZ_T_USER_MODEL_BUILDER, &block, sizeof block);
    ASSERT_NE(builder, nullptr);
    qzObject segmenter = create(QZ_T_SEGMENTER);
    const qzText sentence = qztest::zeroTerminated(" ink  quillane\tnotes ");
    int32_t marks[128];
    // The filler 99 makes the closing -1 visible: without it, an unwritten fourth slot could pass
    // for the end mark.
    std::fill(std::begin(marks), std::end(marks), 99);
    ASSERT_EQ(segmenters->segment(engine, segmenter, nullptr, &sentence, marks, 128), 3);
    // A mark is the byte offset just past a word: "ink" covers bytes 1 to 3 and gives 4,
    // "quillane" 6 to 13 gives 14, "notes" 15 to 19 gives 20. The -1 after them is not counted in
    // the returned 3.
    EXPECT_EQ(std::vector<int32_t>(marks, marks + 4), (std::vector<int32_t>{4, 14, 20, -1}));
    release(segmenter);
    EXPECT_EQ(builders->addSequence(engine, builder, nullptr, &sentence, marks, 3), 1);
    const qzText words = engineText("penpaper");
    const qzText spelled = engineText("PENPAPER");
    // Marks alone part the words, no blank is needed: 3 and 8 cut "penpaper" into "pen" and
    // "paper". The same marks cut the spelled form, which has equal lengths.
    const int32_t wordMarks[] = {3, 8};
    EXPECT_EQ(builders->addSequenceWithTransliteration(engine, builder, nullptr, &words, wordMarks, &spelled,
                                                       wordMarks, 2),
              1);
    qzObject model = builders->build(engine, builder);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(api.GetType(engine, model), QZ_T_USER_MODEL);
    release(builder);
    const qzText name = qztest::zeroTerminated("user_model");
    // The name is set before the model is attached and run, and comes back as the src of its words
    // in the dump.
    ASSERT_EQ(api.SetProperty(engine, model, QZ_P_USER_MODEL_NAME, &name, sizeof name), 1);
    qzText read{};
    ASSERT_EQ(api.GetProperty(engine, model, QZ_P_USER_MODEL_NAME, &read, sizeof read), 1);
    EXPECT_EQ(std::string(read.bytes, read.length), "user_model");
    attach(textObject, model);
    release(model);
    qzObject result = run(textObject, input);
    release(textObject);
    const std::string expected = "\"quillane\" 0.9000\n"
                                 "  [0:0:0-0:0:0] sel=0\n"
                                 "    \"quillane\" 0.9000 src=user_model\n"
                                 "    \"Quillane\" 0.7200 src=user_model\n";
    // Only the start of the dump is compared: the best label, its range and its first two
    // candidates. What ranks below them is left open.
    EXPECT_EQ(dump(result, 2).substr(0, expected.size()), expected);
    release(result);
    release(input);
}

// The same input is run once per case with a new tagger, so weights set in one case cannot affect
// another. The input has two rows, and the unit that opened the second is still open when the runs
// happen.
TEST_F(TextFieldTest, TagsFollowTheTaggersWeights)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    ASSERT_EQ(tick(input, 0), 1);
    // A zig-zag over the first stroke: a scratch-out.
    ASSERT_EQ(addStroke(input, {0, 10, 8, 12, 0, 14, 8, 16, 0, 18, 8, 20}), 1);
    ASSERT_EQ(units->startInputUnit(engine, input, QZ_UNIT_WORD), 1);
    ASSERT_EQ(tick(input, 200), 1);
    struct Case {
        std::vector<std::pair<int32_t, float>> weights;
        const char* tags;
    };
    // With no weights set, the list has the block over both rows (1), a line for each row (0) and
    // the scratch-out (8). A weight of 0 drops its type: without lines, 1 and 8 remain; without
    // block and scratch-out, the two lines. The 0.5 for cross-outs changes nothing here.
    const std::vector<Case> cases = {
        {{}, "1 0:0:0-1:0:2\n0 0:0:0-0:1:5\n0 1:0:0-1:0:2\n8 0:1:0-0:1:5\n"},
        {{{QZ_TAG_TEXT_LINE, 0.0f}, {QZ_TAG_CROSS_OUT, 0.5f}}, "1 0:0:0-1:0:2\n8 0:1:0-0:1:5\n"},
        {{{QZ_TAG_TEXT_BLOCK, 0.0f}, {QZ_TAG_SCRATCH_OUT, 0.0f}}, "0 0:0:0-0:1:5\n0 1:0:0-1:0:2\n"},
    };
    for (const Case& c : cases) {
        qzObject textObject = create(QZ_T_TEXT_OBJECT);
        attachResource(textObject, wordsResource("en", R"("hello")"));
        qzObject tagger = create(QZ_T_TAGGER);
        // No tags before a run.
        EXPECT_EQ(taggers->tags(engine, tagger), nullptr);
        EXPECT_EQ(error(), QZ_E_INVALID_STATE);
        for (const auto& [type, weight] : c.weights)
            EXPECT_EQ(taggers->setDetectionSensitivity(engine, tagger, type, weight), 1);
        attach(textObject, tagger);
        qzObject result = run(textObject, input);
        release(result);
        release(textObject);
        // The tags are fetched through the tagger after result and text object are gone, and read
        // after the tagger is released too.
        qzObject tags = taggers->tags(engine, tagger);
        release(tagger);
        EXPECT_EQ(dumpTags(tags), c.tags);
        release(tags);
    }
    release(input);
}

// Three snapshots are taken at three stages of one input: two items, then a third item and an open
// second row, then nothing after the clear. They are compared only at the end, so a later change
// that leaked into an earlier one would be seen.
TEST_F(TextFieldTest, TheLayoutARetainedSnapshotShowsNeverChanges)
{
    qzObject input = create(QZ_T_TEXT_INPUT);
    ASSERT_EQ(tick(input, 0), 1);
    ASSERT_EQ(addCharacter(input, {{"x", 1.0f}}, 20, 30), 1);
    // The input lends its snapshot, so the retain is needed to keep it past the next change. It is
    // paired with the support table's release at the end of the test.
    qzObject first = support->retain(engine, support->nativeObject(engine, input));
    ASSERT_NE(first, nullptr);
    // Asked again unchanged, the input lends the same snapshot.
    qzObject again = support->nativeObject(engine, input);
    EXPECT_EQ(api.IsSame(engine, first, again), 1);
    ASSERT_EQ(addString(input, "more"), 1);
    ASSERT_EQ(units->startInputUnit(engine, input, QZ_UNIT_GROUP), 1);
    // The input has changed since, so this is a different object from the first one.
    qzObject second = support->retain(engine, support->nativeObject(engine, input));
    ASSERT_EQ(clears->clear(engine, input, 1), 1);
    qzObject third = support->retain(engine, support->nativeObject(engine, input));

    EXPECT_EQ(layouts->rowCount(engine, first), 1);
    EXPECT_EQ(layouts->itemCount(engine, first, 0), 2);
    EXPECT_EQ(layouts->itemKind(engine, first, 0, 1), QZ_ITEM_BOXED_CHARACTER);
    float box[4];
    ASSERT_EQ(layouts->itemBox(engine, first, 0, 1, box), 1);
    EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{20, 30, 10, 10}));
    // Only boxed characters have a box; items beyond the rows are refused.
    EXPECT_EQ(layouts->itemBox(engine, first, 0, 0, box), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    // The same position is asked of both snapshots: item 2 is out of bounds in the first and the
    // string "more" in the second.
    EXPECT_EQ(layouts->itemKind(engine, first, 0, 2), -1);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(layouts->itemCount(engine, first, 1), -1);
    EXPECT_EQ(layouts->rowCount(engine, second), 2);
    EXPECT_EQ(layouts->itemKind(engine, second, 0, 2), QZ_ITEM_STRING);
    // Starting a unit opens its row at once, so the row is there with no items in it.
    EXPECT_EQ(layouts->itemCount(engine, second, 1), 0);
    EXPECT_EQ(layouts->rowCount(engine, third), 0);
    // Objects that are no input lend nothing, and it is no failure.
    qzObject textObject = create(QZ_T_TEXT_OBJECT);
    EXPECT_EQ(support->nativeObject(engine, textObject), nullptr);
    // The refused count of row 1 above left its reason unread, and it is no longer reported here.
    EXPECT_EQ(error(), QZ_E_NO_ERROR);
    EXPECT_EQ(support->isKindOf(engine, textObject, QZ_T_INPUT_KIND), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    for (qzObject o : {first, second, third})
        EXPECT_EQ(support->release(engine, o), 1);
    release(textObject);
    release(input);
}

} // namespace
