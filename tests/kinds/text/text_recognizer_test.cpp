// The text recognizer on scripts: which fields it recognizes and delivers,
// the engine calls its lines and field ends make, the settings it writes,
// the ink it keeps per input unit, and the messages of its failures.
#include "tests/kinds/text/text_kind_fixture.h"
#include "tests/document/carried_line.h"

#include "engine/include/qz_engine_text.h"
#include "recognition/engine_calls.h"

using namespace quillane;

namespace {

// Adds two readers to the fixture, both working on the results the context keeps. They give
// something only between a run and the next context.reset(), which drops those results.
class TextRecognizerTest : public qztest::TextKindTest {
protected:
    // The names of the delivered results, "(empty)" after an empty one.
    std::vector<std::wstring> delivered() const
    {
        // Reads through result(k), whose cast to TextRecognitionResult throws for a result of
        // another kind. Before the first run there is no context, resultCount() is 0 and the list
        // is empty.
        std::vector<std::wstring> names;
        for (std::size_t k = 0; k < resultCount(); ++k)
            names.push_back(result(k).name() + (result(k).isEmpty() ? L" (empty)" : L""));
        return names;
    }

    // The number of strokes in each ink group of a result.
    static std::vector<std::size_t> groupSizes(const RecognitionResult& result)
    {
        // One number per input unit, in the order of the units: a result with two strokes in its
        // first unit and three in its second gives {2, 3}.
        std::vector<std::size_t> sizes;
        for (const StrokeList& group : result.ink())
            sizes.push_back(group.size());
        return sizes;
    }
};

} // namespace

// Four fields go in and three results come out: the unnamed one is not delivered, while a named
// one is, even without a resource or without ink. The indices below therefore count from "plain",
// which makes "read" result 2.
TEST_F(TextRecognizerTest, FieldsAreRecognizedOnlyWithAResource)
{
    writeAnswer("answer.res", R"("candidates": [{"label": "hello world", "score": 0.75}])");
    ASSERT_EQ(run(L"AddStroke 0 0 5 5\n"                    // before the first field: unnamed, no resource
                  L"StartField plain\nAddStroke 1 1 2 2\n"   // named, no resource: its ink, no recognition
                  L"StartField nothing\nAddResource words.res\n"  // a resource and no ink: an empty result
                  L"StartField read\nAddResource answer.res\nAddStroke 1 1 9 9\n"),
              "");
    EXPECT_EQ(delivered(), (std::vector<std::wstring>{L"plain (empty)", L"nothing (empty)", L"read"}));

    const TextRecognitionResult& plain = result(0);
    EXPECT_EQ(plain.label(), L"");
    EXPECT_EQ(plain.normalizedScore(), 0.0);
    // A score of -1 marks a field the engine did not run on. After a run the score is a time and
    // so not negative, which keeps the two apart even when the run took 0.
    EXPECT_EQ(plain.score(), -1.0);
    EXPECT_EQ(groupSizes(plain), std::vector<std::size_t>{1});
    EXPECT_EQ(plain.ink()[0][0], (Stroke{{1, 1}, {2, 2}}));

    const TextRecognitionResult& read = result(2);
    EXPECT_EQ(read.label(), L"hello world");
    // The comparison allows for rounding, since the score may pass through text and several number
    // types on its way from the answer to the result.
    EXPECT_FLOAT_EQ(static_cast<float>(read.normalizedScore()), 0.75f);
    EXPECT_GE(read.score(), 0.0);  // the time the engine took
    EXPECT_EQ(groupSizes(read), std::vector<std::size_t>{1});
    // No EnableTagger line was given, so there is no tag list at all, rather than an empty one.
    EXPECT_EQ(read.tagList(), nullptr);
}

// The first field has ink and no text object to recognize it with. If that ink stayed in the
// engine's input when the field ends, the second field's label and ink would hold "left" as well.
TEST_F(TextRecognizerTest, InkLeftInAFieldWithoutResourceIsNotRecognizedWithTheNext)
{
    ASSERT_EQ(run(L"StartField first\nAddString 'left'\n"
                  L"StartField second\nAddResource words.res\nAddString 'kept'\n"),
              "");
    ASSERT_EQ(resultCount(), 2u);
    EXPECT_EQ(result(1).label(), L"kept");
    EXPECT_EQ(groupSizes(result(1)), std::vector<std::size_t>{1});
}

TEST_F(TextRecognizerTest, AFieldIsDeliveredAtTheNextStartFieldBeforeItsLines)
{
    // The error comes from the line after "StartField second". "first" must already be delivered
    // by then, and the exception leaves it in the context. "second" does not reach its end, so it
    // gives no result.
    EXPECT_EQ(run(L"StartField first\nAddResource words.res\nAddString 'a'\nStartField second\nSetCharset\n"),
              "SetCharset: SetCharset is no more supported!");
    EXPECT_EQ(delivered(), std::vector<std::wstring>{L"first"});
}

TEST_F(TextRecognizerTest, FailuresNameTheirLine)
{
    // The expected error starts with the failing line as the script spells it, here "setCharset"
    // in lower case, while the message after the colon has a spelling of its own. disabledTypes
    // lists object types the substitute refuses to create and stays empty for most cases.
    struct Case {
        const wchar_t* script;
        const char* error;
        const char* disabledTypes = "";
    };
    // The last three cases show when each object is made: type 303 at AddResource, type 108 at the
    // first stroke, and type 324 not before the field ends, although EnableTagger stands in front
    // of AddResource.
    const Case cases[] = {
        {L"AddResource missing.res", "AddResource missing.res: Cannot open file missing.res!"},
        {L"EndInputUnit WORD", "EndInputUnit WORD: UNMATCHED_INPUT_UNIT!"},
        {L"setCharset UTF-8", "setCharset UTF-8: SetCharset is no more supported!"},
        {L"AddResource words.res", "AddResource words.res: NO_SUCH_TYPE!", "303"},
        {L"AddStroke 1 1", "AddStroke 1 1: NO_SUCH_TYPE!", "108"},
        {L"EnableTagger\nAddResource words.res", "EndField: NO_SUCH_TYPE!", "324"},
    };
    for (const Case& c : cases) {
        // The context has to go first, so that run() makes a new one, with its engine, while the
        // variable below is set. An engine kept from the case before could hold objects made
        // before the type was disabled.
        context.reset();
        const qztest::ScopedEnv disabled("QZ_SUBSTITUTE_DISABLE_TYPES", c.disabledTypes);
        EXPECT_EQ(run(c.script), c.error);
        // The recognizer was built on the context, so it is destroyed before the next round resets
        // that context. TearDown keeps the same order.
        recognizer.reset();
    }
    // A failure of the engine run belongs to the line that ends the field.
    writeResource("failing.res", R"({"qzres": 1, "type": "text", "runError": "MISSING_ALPHABET_KNOWLEDGE"})");
    context.reset();
    // The script has no EndField line of its own. The run closes the last field with one, and the
    // error carries that line's name instead of AddString's.
    EXPECT_EQ(run(L"StartField f\nAddResource failing.res\nAddString 'x'\n"), "EndField: MISSING_ALPHABET_KNOWLEDGE!");
}

// Asks processLine directly which lines the recognizer takes. False is no failure, it only says
// that the line is not one of its own: AddActiveBox, for example, is read by the page's parser.
TEST_F(TextRecognizerTest, CommandWordsIgnoreCaseButKeepUnderscores)
{
    // Nothing calls run() here, so the test makes the context itself. The local recognizer ends
    // with the test body, before TearDown resets the context it refers to.
    context = std::make_unique<RecognitionContext>();
    TextRecognizer text(*context);
    struct Case {
        const wchar_t* line;
        bool handled;
    };
    // One recognizer gets all the lines in turn, so the order matters: ENDFIELD comes while no
    // field is open and must still count as handled. The underscore cases differ from known
    // commands by that character alone.
    const Case cases[] = {
        {L"ENDFIELD", true},
        {L"End_Field", false},
        {L"Add_Stroke 1 2", false},
        {L"SetGlyphDistortion abc", true},  // unreadable arguments: handled, no effect
        {L"AddActiveBox 0 0 10 10", false},
        {L"LoadDravelinEngine /elsewhere/lib.so", false},
        {L"SetMode Text", false},
        {L"StartInputUnit PARAGRAPH", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text.processLine(ScriptLine::fromText(c.line)), c.handled) << narrowToUtf8(c.line);
}

TEST_F(TextRecognizerTest, InkIsKeptPerInputUnitOneStrokePerItem)
{
    // The last unit has no EndInputUnit, and its ink must be kept all the same. "EndInputUnit
    // word" closes the unit opened as WORD, so the names of units ignore case too.
    ASSERT_EQ(run(L"StartField units\n"
                  L"AddStroke 1 1 2 2\n"
                  L"AddString\n"                       // no label: its stroke all the same
                  L"StartInputUnit WORD\n"
                  L"AddString2 a 0.5 b 0.5\n"
                  L"AddCharacter 0 0 10 10 x 0.9\n"
                  L"AddCharacter 0 0 10\n"             // not read: nothing
                  L"addstroke2 4 5 5 6 6\n"
                  L"EndInputUnit word\n"
                  L"StartInputUnit SINGLE_LINE_TEXT\n"
                  L"AddStroke 3 3\n"),
              "");
    ASSERT_EQ(resultCount(), 1u);
    const TextRecognitionResult& units = result(0);
    // The first unit has the stroke and the empty stroke of AddString. The second has one each
    // from AddString2, the complete AddCharacter and addstroke2, and the last has one.
    // EndInputUnit followed by StartInputUnit leaves no empty group between them.
    EXPECT_EQ(groupSizes(units), (std::vector<std::size_t>{2, 3, 1}));
    EXPECT_TRUE(units.ink()[0][1].empty());
    EXPECT_TRUE(units.ink()[1][0].empty());
    // The leading 4 of "addstroke2 4 5 5 6 6" is not a coordinate, so the points are (5, 5) and
    // (6, 6).
    EXPECT_EQ(units.ink()[1][2], (Stroke{{5, 5}, {6, 6}}));
}

TEST_F(TextRecognizerTest, LinesBecomeTheEngineCallsOfTheirForm)
{
    struct Case {
        const wchar_t* line;
        std::string call;  // the first call of that slot, "" for none
    };
    // For SetGuideLines the first number and the count of numbers choose the slot. With 1 in
    // front, three, four or six numbers give 160/6, 160/7 or 160/8, and the third number, 10, is
    // traced as 0. With 3 in front it is passed on, as in 160/9. A first number of 0, or too few
    // numbers, makes no call. AddStroke drops an odd last coordinate: 1 2 3 4 5 gives two points,
    // and -1 stands where addstroke2 passes its own number, 7.
    const Case cases[] = {
        {L"SetGuideLines 1 50 10", "160/6 1 50 0 0 0 0 -> 1"},
        {L"SetGuideLines 1 50 10 4", "160/7 1 50 0 4 0 0 -> 1"},
        {L"SetGuideLines 1 50 10 4 7 2", "160/8 1 50 0 4 7 2 -> 1"},
        {L"SetGuideLines 3 50 10", "160/9 3 50 10 0 0 0 -> 1"},
        {L"SetGuideLines 3 50 10 4 7", "160/10 3 50 10 4 0 0 -> 1"},
        {L"SetGuideLines 2 50 10 4 7 2", "160/11 2 50 10 4 7 2 -> 1"},
        {L"SetGuideLines 0 50 10", ""},
        {L"SetGuideLines 3 50", ""},
        {L"SetGuideBox 1 2 30 40", "160/5 1 2 30 40 -> 1"},
        {L"SetGuideBox 1 2 30", ""},
        {L"SetCoordinateResolution 96", "160/4 96 -> 1"},
        {L"StartInputUnit single_line_text", "159/1 33554434 -> 1"},
        {L"StartInputUnit Group", "159/1 16777216 -> 1"},
        {L"AddStroke 1 2 3 4 5", "160/13 8 8 2 -1 -> 1"},
        {L"addstroke2 7 1 2 3 4", "160/13 8 8 2 7 -> 1"},
        {L"addstroke2 seven 1 2", ""},
        {L"AddStroke", ""},
    };
    for (const Case& c : cases) {
        // Tracing is started after the old context is gone and before run() makes the new one,
        // because it applies to the engine of the next run.
        context.reset();
        traceCalls();
        // The line runs alone, with no field started and no resource added, so these calls must
        // not depend on a text object.
        ASSERT_EQ(run(c.line), "") << narrowToUtf8(c.line);
        const std::string slot = c.call.empty() ? "" : c.call.substr(0, c.call.find(' '));
        std::vector<std::string> calls;
        // Gathers the calls of all the listed slots, not just the expected one, so a line that
        // also reaches a neighbouring slot, or calls its own twice, fails the comparison.
        for (const char* name : {"160/4", "160/5", "160/6", "160/7", "160/8", "160/9", "160/10", "160/11", "160/13",
                                 "159/1"})
            for (const std::string& call : traced(name))
                calls.push_back(call);
        EXPECT_EQ(calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << narrowToUtf8(c.line);
        recognizer.reset();
        // Every case traces into the same trace.log, so the file is removed to keep this case's
        // calls out of the next comparison.
        std::filesystem::remove(trace);
    }
}

TEST_F(TextRecognizerTest, SettingsAreWrittenAtTheEndOfTheFieldInTheirOrder)
{
    traceCalls();
    // The setting lines stand in the reverse of the order expected below, so calls made as each
    // line is read would fail the test. EnablePredictor sets no property.
    ASSERT_EQ(run(L"StartField first\nAddResource words.res\n"
                  L"EnableTransliteration\nEnableRotatedText\nEnableOutOfLexicon\nSetSpellingDistortion 1\n"
                  L"SetGlyphDistortion 2\nSetOverrideAccentuationScheme LAX_ACCENTUATION\n"
                  L"SetOverrideCasingScheme LAX_CASE\nDiscardAccentuationVariations\nDiscardCaseVariations\n"
                  L"SetTextListSize 3\nSetWordListSize 4\nSetCharListSize 5\nSetWordPredictionListSize 6\n"
                  L"SetWordCompletionListSize 7\nEnablePredictor\nSetSpeedQualityCompromise 8\n"
                  L"AddSequence { \"hello\" }\n"
                  L"StartField second\nAddResource words.res\n"),
              "");
    // Builds a traced line from the property and its size in bytes: 1 for flags and small numbers,
    // 4 for list sizes and schemes. The trace does not show the value, which is why the next test
    // reads it back.
    const auto id = [](qzPropertyId property, int size) {
        return "qzSetProperty " + std::to_string(property) + " " + std::to_string(size) + " -> 1";
    };
    EXPECT_EQ(traced("qzSetProperty"),
              (std::vector<std::string>{
                  id(QZ_P_SPEED_QUALITY, 1), id(QZ_P_WORD_COMPLETION_LIST_SIZE, 4),
                  id(QZ_P_WORD_PREDICTION_LIST_SIZE, 4), id(QZ_P_CHAR_LIST_SIZE, 4), id(QZ_P_WORD_LIST_SIZE, 4),
                  id(QZ_P_TEXT_LIST_SIZE, 4), id(QZ_P_DISCARD_CASE_VARIATIONS, 1),
                  id(QZ_P_DISCARD_ACCENT_VARIATIONS, 1), id(QZ_P_CASING_SCHEME, 4), id(QZ_P_ACCENTUATION_SCHEME, 4),
                  id(QZ_P_GLYPH_DISTORTION, 1), id(QZ_P_SPELLING_DISTORTION, 1), id(QZ_P_OUT_OF_LEXICON, 1),
                  id(QZ_P_ROTATED_TEXT, 1), id(QZ_P_TRANSLITERATION, 1), id(QZ_P_USER_MODEL_NAME, 16),
                  // The next field keeps only these two.
                  id(QZ_P_SPEED_QUALITY, 1), id(QZ_P_DISCARD_ACCENT_VARIATIONS, 1)}));
}

// Each setting is checked twice: the trace tells whether the property was written, and reading it
// back from the text object tells the value.
TEST_F(TextRecognizerTest, SettingsCarryTheValuesOfTheirLines)
{
    struct Case {
        const wchar_t* line;
        qzPropertyId property;
        std::size_t size;
        std::int64_t value;  // -1: not written
    };
    // Out-of-range numbers are treated differently: the speed setting keeps the low byte, 300 -
    // 256 = 44, while a glyph distortion of 300 or -1 is not written at all. Scheme names must
    // match in case, unlike command words, so lax_case is not written.
    const Case cases[] = {
        {L"SetSpeedQualityCompromise 300", QZ_P_SPEED_QUALITY, 1, 44},
        {L"SetSpeedQualityCompromise x", QZ_P_SPEED_QUALITY, 1, -1},
        {L"SetCharListSize 5", QZ_P_CHAR_LIST_SIZE, 4, 5},
        {L"SetTextListSize 35", QZ_P_TEXT_LIST_SIZE, 4, 35},
        {L"DiscardCaseVariations", QZ_P_DISCARD_CASE_VARIATIONS, 1, 1},
        {L"SetOverrideCasingScheme STRICT_CASE", QZ_P_CASING_SCHEME, 4, QZ_CASE_STRICT},
        {L"SetOverrideCasingScheme LEGACY_CASE", QZ_P_CASING_SCHEME, 4, QZ_CASE_LEGACY},
        {L"SetOverrideCasingScheme LAX_CASE", QZ_P_CASING_SCHEME, 4, QZ_CASE_LAX},
        {L"SetOverrideCasingScheme lax_case", QZ_P_CASING_SCHEME, 4, -1},
        {L"SetOverrideAccentuationScheme LAX_ACCENTUATION", QZ_P_ACCENTUATION_SCHEME, 4, QZ_ACCENTUATION_LAX},
        {L"SetGlyphDistortion 255", QZ_P_GLYPH_DISTORTION, 1, 255},
        {L"SetGlyphDistortion 300", QZ_P_GLYPH_DISTORTION, 1, -1},
        {L"SetGlyphDistortion -1", QZ_P_GLYPH_DISTORTION, 1, -1},
        {L"SetSpellingDistortion 0", QZ_P_SPELLING_DISTORTION, 1, 0},
        {L"EnableRotatedText", QZ_P_ROTATED_TEXT, 1, 1},
    };
    for (const Case& c : cases) {
        context.reset();
        traceCalls();
        // -2 is neither an expected value nor the mark for "not written", so a callback that did
        // not run, or whose ASSERT returned early, fails the comparison below.
        std::int64_t read = -2;
        // The property is read while the result is being delivered, when the recognizer still has
        // the field's text object. The callback refers to variables of this round, so each round
        // sets a new one before its run.
        onResult = [&](RecognitionResult&) {
            std::uint32_t value = 0;  // little-endian: the first byte of a one-byte value
            const qzEngine engine = recognizer->getEngine().get();
            ASSERT_EQ(engineApi().qzGetProperty(engine, recognizer->getTextObject303(), c.property, &value, c.size), 1);
            read = value;
        };
        ASSERT_EQ(run(L"StartField f\nAddResource words.res\n" + std::wstring(c.line)), "");
        const std::string written = "qzSetProperty " + std::to_string(c.property);
        const auto calls = traced("qzSetProperty");
        const bool wasWritten = std::any_of(calls.begin(), calls.end(),
                                            [&](const std::string& call) { return call.rfind(written, 0) == 0; });
        EXPECT_EQ(wasWritten, c.value != -1) << narrowToUtf8(c.line);
        // When nothing was written, the value read is the engine's own and says nothing about the
        // line, so it is not compared.
        if (c.value != -1) {
            EXPECT_EQ(read, c.value) << narrowToUtf8(c.line);
        }
        recognizer.reset();
        std::filesystem::remove(trace);
    }
}

namespace {

// A word of n short strokes close together, from x.
std::wstring strokeWord(int n, int x = 0)
{
    // Each stroke is 8 wide and the next starts 10 further on, which leaves a gap of 2. Two
    // strokes from 0 span 0 to 8 and 10 to 18, close enough to be one word.
    std::wstring lines;
    for (int k = 0; k < n; ++k, x += 10)
        lines += L"AddStroke " + std::to_wstring(x) + L" 10 " + std::to_wstring(x + 4) + L" 18 " +
                 std::to_wstring(x + 8) + L" 10\n";
    return lines;
}

} // namespace

TEST_F(TextRecognizerTest, LexiconAndSequencesGiveTheWordsOfTheField)
{
    struct Case {
        std::wstring lines;
        std::wstring label;
    };
    // words.res has no words of its own, so a real word in the label can only come from the
    // field's lines. The stroke count picks among them: three strokes give "xyz" and not "ab". The
    // refused sequence pairs one word with two, and the run still reports no error.
    const Case cases[] = {
        {L"AddWordToLexicon quill\n" + strokeWord(5), L"quill"},
        {L"AddSequence { \"ab\", \"xyz\" }\n" + strokeWord(3), L"xyz"},
        {L"AddSequence ab   xyz\n" + strokeWord(3), L"xyz"},
        {L"AddSequence { \"xy\" } { \"XY\" }\n" + strokeWord(2), L"xy"},
        // Refused: without words the engine makes up letters.
        {L"AddSequence { \"xy\" } { \"XY\", \"ZW\" }\n" + strokeWord(2), L"ab"},
    };
    for (const Case& c : cases) {
        context.reset();
        ASSERT_EQ(run(L"StartField f\nAddResource words.res\n" + c.lines), "") << narrowToUtf8(c.lines);
        ASSERT_EQ(resultCount(), 1u);
        EXPECT_EQ(result(0).label(), c.label) << narrowToUtf8(c.lines);
        recognizer.reset();
    }
}

// The first field has settings but no resource, the second a resource but no settings. An empty
// qzSetProperty trace therefore shows two things: settings without a text object are not written,
// and they do not pass to the next field.
TEST_F(TextRecognizerTest, WithoutATextObjectTheFieldsSettingsMakeNoEngineCall)
{
    traceCalls();
    ASSERT_EQ(run(L"StartField f\nAddSequence { \"ab\" }\nAddWordToLexicon quill\nEnableTagger\nEnablePredictor\n"
                  L"SetCharListSize 3\nAddString 'x'\n"
                  L"StartField g\nAddResource words.res\n"),
              "");
    // The input and the character set of the string, then the text object.
    EXPECT_EQ(traced("qzCreateObject"), (std::vector<std::string>{"qzCreateObject 108 ->", "qzCreateObject 303 ->"}));
    EXPECT_EQ(traced("qzCreateObjectEx"), std::vector<std::string>{"qzCreateObjectEx 101 8 ->"});
    EXPECT_TRUE(traced("qzSetProperty").empty());
    EXPECT_EQ(delivered(), (std::vector<std::wstring>{L"f (empty)", L"g (empty)"}));
    EXPECT_EQ(result(0).tagList(), nullptr);
    EXPECT_EQ(result(1).tagList(), nullptr);
}

TEST_F(TextRecognizerTest, SequencesReachTheUserModelInTheirForm)
{
    std::wstring manyWords = L"{";
    std::wstring longSentence;  // with a blank in front
    // Builds 128 words in both forms, as many as the 128 that 406/0 is given as its limit.
    for (int k = 0; k < 128; ++k) {
        manyWords += L" \"w\",";
        longSentence += L" w";
    }
    manyWords += L" }";
    struct Case {
        std::wstring sequence;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {L"ab xyz", {"binding/0 -> 1", "406/0 null \"ab xyz\" 128 -> 2", "407/0 null \"ab xyz\" 2 -> 1"}},
        {L"{ \"a b\", \"c\" }", {"407/0 null \"a bc\" 2 -> 1"}},
        {L"{\"ab\"}{\"AB\"}", {"407/1 null \"ab\" \"AB\" 1 -> 1"}},
        {L"{ \"a\\\"b\\\\\" }", {"407/0 null \"a\"b\\\" 1 -> 1"}},
    };
    for (const Case& c : cases) {
        context.reset();
        traceCalls();
        ASSERT_EQ(run(L"StartField f\nAddResource words.res\nAddSequence " + c.sequence), "");
        EXPECT_EQ(tracedAny({"binding/0", "406/0", "407/0", "407/1"}), c.calls) << narrowToUtf8(c.sequence);
        EXPECT_EQ(traced("407/3").size(), 1u);
        recognizer.reset();
        std::filesystem::remove(trace);
    }
    // More words than a sequence holds: a sentence is left out of the model,
    // a list is no sequence at all.
    context.reset();
    traceCalls();
    ASSERT_EQ(run(L"StartField f\nAddResource words.res\nAddSequence" + longSentence), "");
    ASSERT_EQ(traced("406/0").size(), 1u);
    // The split fills all 128 places, and a full result is not passed on to 407. The model is
    // still completed with one 407/3, whereas the braced list below makes none of these calls.
    EXPECT_TRUE(traced("406/0")[0].ends_with("-> 128"));
    EXPECT_TRUE(tracedAny({"407/0", "407/1"}).empty());
    EXPECT_EQ(traced("407/3").size(), 1u);
    recognizer.reset();
    std::filesystem::remove(trace);
    context.reset();
    traceCalls();
    ASSERT_EQ(run(L"StartField f\nAddResource words.res\nAddSequence " + manyWords), "");
    EXPECT_TRUE(tracedAny({"406/0", "407/0", "407/3"}).empty());
}

TEST_F(TextRecognizerTest, LabelsKeepTheFieldsLineBreaksAndTheWholeText)
{
    const std::wstring longText(1500, L'x');  // beyond any fixed buffer
    struct Case {
        std::wstring lines;
        std::vector<std::wstring> labels;  // of the fields in order
        std::vector<bool> keepLineBreaks;
    };
    // The doubled backslash puts a backslash and an n into the script, which AddString turns into
    // a line break. With line breaks disabled the label has a blank there instead. Of two line
    // break settings in a field the later one holds, and AddString2 gives the candidate with the
    // higher score, ü at 0.9.
    const Case cases[] = {
        {L"StartField f\nAddResource words.res\nAddString 'a\\nb'\n", {L"a\nb"}, {true}},
        {L"StartField f\nAddResource words.res\nDisableLineBreaksInLabel\nAddString 'a\\nb'\n", {L"a b"}, {false}},
        {L"StartField f\nAddResource words.res\nDisableLineBreaksInLabel\nEnableLineBreaksInLabel\n"
         L"AddString 'a\\nb'\n",
         {L"a\nb"},
         {true}},
        // A new field takes the line breaks back.
        {L"StartField f\nAddResource words.res\nDisableLineBreaksInLabel\nAddString 'a\\nb'\n"
         L"StartField g\nAddResource words.res\nAddString 'c\\nd'\n",
         {L"a b", L"c\nd"},
         {false, true}},
        {L"StartField f\nAddResource words.res\nAddString '" + longText + L"'\n", {longText}, {true}},
        {L"StartField f\nAddResource words.res\nAddString 'Grüße Москва 𝔵'\n", {L"Grüße Москва 𝔵"}, {true}},
        {L"StartField f\nAddResource words.res\nAddString2 ß 0.4 ü 0.9\n", {L"ü"}, {true}},
    };
    for (const Case& c : cases) {
        context.reset();
        ASSERT_EQ(run(c.lines), "") << narrowToUtf8(c.lines);
        std::vector<std::wstring> labels;
        std::vector<bool> keep;
        // Labels and flags are read after the whole run, so the first field's result must keep its
        // own setting although the second field has changed it back since.
        for (std::size_t k = 0; k < resultCount(); ++k) {
            labels.push_back(result(k).label());
            keep.push_back(result(k).keepLineBreaks());
        }
        EXPECT_EQ(labels, c.labels) << narrowToUtf8(c.lines);
        EXPECT_EQ(keep, c.keepLineBreaks) << narrowToUtf8(c.lines);
        recognizer.reset();
    }
}

// A stroke line that carries its stroke gives it as carried, without its
// text being read.
TEST_F(TextRecognizerTest, StrokeLinesGiveTheStrokeTheyCarry)
{
    Script script = Script::parse(L"StartField plain\n");
    // The text "9 90 90" deliberately disagrees with the carried stroke, so a recognizer that read
    // the text would give other points than (1, 2) and (3, 4).
    script.append(quillane::testing::carryingLine(6, Stroke{{1, 2}, {3, 4}}, L"9 90 90"));
    ASSERT_EQ(run(script), "");
    ASSERT_EQ(resultCount(), 1u);
    EXPECT_EQ(result(0).ink()[0][0], (Stroke{{1, 2}, {3, 4}}));
}
