// Text scripts as the script editor checks them: the 36 commands read into
// text fields, the setters' refusals, the field's own check, and the
// messages of the generic parse for each line.
#include "kinds/text/text_configuration_parser.h"

#include "settings/config_store.h"
#include "settings/settings.h"
#include "document/utf8_text.h"
#include "recognition/script_vocabulary.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Parses text scripts without running a recognizer and compares the messages and the fields that
// come out. SetUp installs a settings store whose resource directory holds words.res, so
// AddResource finds it. check() puts three valid lines before the script under test, parses the
// whole, keeps the fields for later inspection and returns each message as one string. The tests
// of the fields' own check call the parser directly, because those three lines would satisfy it.
class TextScriptCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is made first so that the resource file has a place to go, and the setting
        // then points at it. Without that setting the AddResource lines could not find words.res
        // by its bare name.
        std::filesystem::create_directories(temp.path() / "res");
        temp.write("res/words.res", "{}");
        store.Write("ResourceDirectories", wxString((temp.path() / "res").string()));
        setSettingsStore(&store);
    }
    // The store is a member of the fixture and was installed by address. It has to be taken out
    // here, before the members are destroyed, or the global pointer would outlive it.
    void TearDown() override { setSettingsStore(nullptr); }

    // The messages of a script, "line level text" each, the lines counted
    // from the first after a field that has a resource and an active box.
    std::vector<std::wstring> check(const std::wstring& lines)
    {
        // These lines give the field a resource and an active box, so its own check stays quiet
        // and the messages left come from the lines under test.
        const std::wstring script = L"StartField f\nAddResource words.res\nAddActiveBox 0 0 100 100\n" + lines;
        std::vector<std::wstring> split;
        std::wistringstream in(script);
        for (std::wstring line; std::getline(in, line);)
            split.push_back(line);
        // The list is reused by every call, so after check() it holds the fields of the latest
        // script only.
        fields.clear();
        parser.parse(split, fields);
        std::vector<std::wstring> found;
        // Message lines count from 0, so taking off the three lines put in front makes the first
        // line under test number 0. A message about one of those three would show up with a
        // negative number.
        for (const ParseMessage& message : parser.messages())
            found.push_back(std::to_wstring(message.line - 3) + L" " + std::to_wstring(message.level) + L" " +
                            message.text);
        return found;
    }

    // Index 0 is the "Default" field that exists before any StartField, so the field f of check()
    // is at 1. A wrong index or a field of another kind throws and fails the test.
    const TextRecognitionField& field(std::size_t index) const
    {
        return dynamic_cast<const TextRecognitionField&>(*fields.at(index));
    }

    const qztest::TempFolder temp;
    ConfigStore store{wxString()};
    TextRecognitionConfigurationParser parser;
    RecognitionFieldList fields;
};

constexpr int E = ParseMessage::error;
constexpr int W = ParseMessage::warning;

// Builds the same form as check(), so expected and found messages compare as plain strings and a
// failure prints them readably.
std::wstring message(int line, int level, const std::wstring& text)
{
    return std::to_wstring(line) + L" " + std::to_wstring(level) + L" " + text;
}

} // namespace

TEST_F(TextScriptCheck, EachCommandChecksItsValue)
{
    const std::wstring again = L"Property already set for the recognition field f";
    // Both ends, 0 and 20, are accepted. A refused value does not count as set, so after 21 and -1
    // the third SetTextListSize still passes without the message for a repeat.
    const std::wstring size = L"Choose a size range from 0 to 20";
    // A number outside the range gets this message, whereas a word such as abc is no number and
    // gets the command's syntax instead.
    const std::wstring level = L"Choose a level range from 0 to 255";
    struct Case {
        std::wstring lines;
        std::vector<std::wstring> messages;
    };
    // An empty list means that the script is accepted without a word. The guide box at 90 with
    // side 20 reaches 110, past the active box's 100, and is refused, while one of negative width
    // passes wherever it lies. AddSequence wants lists of equal length, so one entry against two
    // fails. Command words are case-sensitive: addactivebox is unknown, which is a warning and not
    // an error.
    const Case cases[] = {
        {L"EnablePredictor\nEnablePredictor", {message(1, E, again)}},
        {L"EnableLineBreaksInLabel\nDisableLineBreaksInLabel\nEnableKeyboard\nEnableKeyboard", {message(3, E, again)}},
        {L"SetCharListSize 5\nSetCharListSize 7", {}},
        {L"SetWordListSize 5\nSetWordListSize 7", {message(1, E, again)}},
        {L"SetTextListSize 21\nSetTextListSize -1\nSetTextListSize 20", {message(0, E, size), message(1, E, size)}},
        {L"SetWordCompletionListSize 0\nSetWordPredictionListSize 20", {}},
        {L"SetGlyphDistortion 256\nSetGlyphDistortion 255\nSetSpellingDistortion -1",
         {message(0, E, level), message(2, E, level)}},
        {L"SetGlyphDistortion abc",
         {message(0, E, L"Syntax is: SetGlyphDistortion from 0 (none) to 255 (maximum)")}},
        {L"SetSpeedQualityCompromise 0\nSetSpeedQualityCompromise 1", {message(1, E, again)}},
        {L"SetCoordinateResolution 0\nSetCoordinateResolution 96\nSetCoordinateResolution 300",
         {message(0, E, L"Syntax is: SetCoordinateResolution dpi")}},
        {L"SetOverrideCasingScheme lax_case\nSetOverrideCasingScheme LAX_CASE\nSetOverrideCasingScheme STRICT_CASE",
         {message(0, E, L"No casing scheme named lax_case available are: LEGACY_CASE STRICT_CASE LAX_CASE")}},
        {L"SetOverrideAccentuationScheme LAX\nSetOverrideAccentuationScheme LAX_ACCENTUATION",
         {message(0, E, L"No accentuation scheme named LAX available are: STRICT_ACCENTUATION LAX_ACCENTUATION")}},
        {L"StartInputUnit WORD\nEndInputUnit WORD\nEndInputUnit WORD", {}},
        {L"StartInputUnit WORD\nEndInputUnit CHAR", {message(1, E, L"Previous input unit has type WORD not CHAR")}},
        {L"EndInputUnit GROUP", {message(0, E, L"No previous input unit defined for type GROUP")}},
        {L"StartInputUnit word",
         {message(0, E,
                  L"No unit with type word available unit types areCHAR GROUP MULTI_LINE_TEXT SINGLE_LINE_TEXT "
                  L"WORD")}},
        {L"SetDetectionSensitivity TEXT_LINE 0.3\nSetDetectionSensitivity TEXT_LINE 0.8", {}},
        {L"SetDetectionSensitivity TEXT_LINE -0.5",
         {message(0, E, L"Syntax is: SetDetectionSensitivity type weight")}},
        {L"SetDetectionSensitivity LINE 1",
         {message(0, E,
                  L"No tag named LINE available areTEXT_LINE TEXT_BLOCK CORRECTION_BLOCK ERASURE ERASED_TEXT "
                  L"STRIKETHROUGH DOUBLE_STRIKETHROUGH CROSS_OUT SCRATCH_OUT INSERTED_TEXT MISSING_PEN_LIFT "
                  L"EMPHASIZED_CHARACTER TEXT_COLUMN")}},
        {L"SetGuideBox 10 10 20 20\nSetGuideBox 10 10 20 20",
         {message(1, E, L"There is already one guide box on the active box 0.00 0.00 100.00 100.00")}},
        {L"SetGuideBox 90 90 20 20",
         {message(0, E, L"Current guide box cannot be added to active box 0.00 0.00 100.00 100.00")}},
        {L"SetGuideBox 500 500 -1 20", {}},
        {L"SetGuideLines 3 50.5 10 4 7 2\nSetGuideLines 3 50.5", {message(1, E, L"Syntax is: SetGuideLines " +
                                                                                     setGuideLinesSyntax())}},
        {L"AddActiveBox 10 20 30", {message(0, E, L"Syntax is: AddActiveBox x y width height")}},
        {L"addactivebox 200 200 10 10", {message(0, W, L"Unknown command addactivebox")}},
        {L"EnablePredictor later", {message(0, W, L"Extra parameters later are discarded")}},
        {L"AddSequence one two\nAddSequence { \"a\", \"b\" } { \"x\", \"y\" }", {}},
        {L"AddSequence { \"a\" } { \"x\", \"y\" }", {message(0, E, L"Syntax is: AddSequence " + addSequenceSyntax())}},
        {L"AddString2 a 0.5 b\\ c 0.5\nAddString2 a 2",
         {message(1, E, L"Syntax is: AddString2 " + addString2Syntax())}},
        {L"AddCharacter 0 0 10 10 a 0.5 SPACE 0.4\nAddCharacter 0 0 10 10 a 0",
         {message(1, E, L"Syntax is: AddCharacter " + addCharacterSyntax())}},
        {L"AddString\nAddString 'x'", {message(0, E, L"Syntax is: AddString string")}},
        {L"AddWordToLexicon\nAddWordToLexicon New York", {message(0, E, L"Syntax is: AddWordToLexicon lexiconEntry")}},
    };
    // The whole list is compared, so an additional message or another order fails as well.
    for (const Case& c : cases)
        EXPECT_EQ(check(c.lines), c.messages) << narrowToUtf8(c.lines);
}

TEST_F(TextScriptCheck, AcceptedValuesReachTheField)
{
    // Asserting that there are no messages comes first, since the values below mean something only
    // if each line was accepted. Several commands appear twice on purpose, to show which of the
    // two values the field keeps.
    ASSERT_EQ(check(L"SetCharListSize 5\nSetCharListSize 7\nSetDetectionSensitivity TEXT_LINE 0.3\n"
                    L"SetDetectionSensitivity TEXT_LINE 0.8\nSetDetectionSensitivity SCRATCH_OUT 0\n"
                    L"StartInputUnit WORD\nEndInputUnit WORD\nEndInputUnit WORD\nStartInputUnit CHAR\n"
                    L"SetGuideBox 500 500 -1 20\nSetGuideLines 3 50.5 10 4 7\n"
                    L"AddString 'a\\nb'\nAddString2 a 0.5 b\\ c 0.5\nAddCharacter 1 2 3 4 x 0.5\n"
                    L"AddCharacter 5 6 7 8 y 0.6\nAddWordToLexicon New York\nAddStroke 1 2 3 4\n"
                    L"SetOverrideCasingScheme LAX_CASE\nSetOverrideCasingScheme STRICT_CASE\n"
                    L"SetCoordinateResolution 96\nSetCoordinateResolution 300\nEnableTagger\n"),
              std::vector<std::wstring>{});
    ASSERT_EQ(fields.size(), 2u);
    const TextRecognitionField& f = field(1);
    // The later line wins here, as it does for the casing scheme and the coordinate resolution
    // below.
    EXPECT_EQ(f.charListSize().value(), 7);
    // For a tag's weight the first line wins: TEXT_LINE stays at 0.3, and the later 0.8 is dropped
    // without a message. A weight of 0 is stored and is not the same as no entry.
    EXPECT_EQ(f.tagSensitivities(), (std::map<std::wstring, double>{{L"SCRATCH_OUT", 0.0}, {L"TEXT_LINE", 0.3}}));
    // Only the starts are recorded. The two EndInputUnit lines leave no trace in the list.
    EXPECT_EQ(f.inputUnits(), (std::vector<std::wstring>{L"WORD", L"CHAR"}));
    ASSERT_EQ(f.activeBoxes().size(), 1u);
    // The box is stored as written, with its negative width, and is neither corrected nor left
    // out.
    EXPECT_EQ(f.activeBoxes()[0].guideBoxes, std::vector<GuideBox>{GuideBox(500, 500, -1, 20)});
    ASSERT_EQ(f.activeBoxes()[0].guideLines.size(), 1u);
    // The line gives 3 lines from 50.5 with a gap of 10, then 4 as toMid. The 7 would be toAsc,
    // but that counts only together with toDesc, so it is ignored and toAsc stays unset.
    EXPECT_EQ(f.activeBoxes()[0].guideLines[0].toMid, 4.0f);
    EXPECT_FALSE(f.activeBoxes()[0].guideLines[0].toAsc);
    // The script holds a backslash and an n, which become a real line break. The quotes around the
    // string are not part of it.
    EXPECT_EQ(f.strings(), std::vector<std::wstring>{L"a\nb"});
    ASSERT_EQ(f.stringCandidates().size(), 1u);
    ASSERT_EQ(f.stringCandidates()[0].candidates.size(), 2u);
    // The escaped blank keeps "b c" together as one string. Unescaped, it would separate the
    // string from its probability.
    EXPECT_EQ(f.stringCandidates()[0].candidates[1].text, L"b c");
    EXPECT_EQ(f.character().candidates, (std::vector<CharacterCandidate>{{L"y", 0.6f}}));  // the last one
    EXPECT_EQ(f.lexiconWords(), std::vector<std::wstring>{L"New York"});
    EXPECT_EQ(f.strokes().size(), 1u);
    EXPECT_EQ(f.casingScheme().value(), L"STRICT_CASE");
    EXPECT_EQ(f.coordinateResolution(), 300.0f);
    EXPECT_TRUE(f.tagger().value());
    // EnablePredictor is not in the script, and isSet() is what shows that. The two settings after
    // it were not given either, yet value() answers with their defaults, so value() alone cannot
    // tell a default from a given value.
    EXPECT_FALSE(f.predictor().isSet());
    EXPECT_TRUE(f.lineBreaksEnabled().value());  // on unless told otherwise
    EXPECT_EQ(f.speedQualityCompromise().value(), 221);
}

TEST_F(TextScriptCheck, FieldsCheckThemselvesWhenTheyEnd)
{
    struct Case {
        std::wstring script;
        std::vector<std::wstring> messages;  // lines counted from the script's first
    };
    const Case cases[] = {
        // A script that begins with "StartField" leaves "Default" empty.
        {L"StartField a\nAddResource words.res\nAddString 'x'", {}},
        {L"AddStroke 1 1 2 2\nStartField a\nAddResource words.res\nAddString2 x 1", {}},
        {L"StartField a\nAddActiveBox 0 0 9 9", {message(1, E, L"No resources attached to field a")}},
        {L"StartField a\nAddResource words.res\nStartField b\nAddResource words.res\nAddStroke 1 1",
         {message(1, E, L"No active box defined on field a")}},
        {L"AddResource words.res", {message(0, E, L"No active box defined on field Default")}},
        {L"StartField default\nStartField a\nAddResource words.res\nAddString 'x'",
         {message(0, E, L"No resources attached to field default")}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> lines;
        std::wistringstream in(c.script);
        for (std::wstring line; std::getline(in, line);)
            lines.push_back(line);
        // Each script gets a list of its own, and its lines are parsed with nothing put in front,
        // so the message lines need no correction.
        RecognitionFieldList list;
        parser.parse(lines, list);
        std::vector<std::wstring> found;
        for (const ParseMessage& m : parser.messages())
            found.push_back(message(m.line, m.level, m.text));
        EXPECT_EQ(found, c.messages) << narrowToUtf8(c.script);
    }
}

TEST_F(TextScriptCheck, FieldsAreTextFields)
{
    // The parser hands out its fields through the general interface, so the cast is what proves
    // that the field is a text field. The null check must come before the name is read.
    const std::unique_ptr<IRecognitionField> made = parser.createField(L"x");
    const auto* text = dynamic_cast<const TextRecognitionField*>(made.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name(), L"x");
    // Every command of the kind, each under its own word with its syntax.
    const std::wstring units = L"CHAR GROUP MULTI_LINE_TEXT SINGLE_LINE_TEXT WORD";
    const std::wstring size = L"x1 where x1 between 1 and 20";
    const std::wstring level = L"from 0 (none) to 255 (maximum)";
    // Expected words and syntax texts for each of the 36 commands. A command added to the parser
    // but not here goes unnoticed, because the loop looks up only what this table lists.
    const std::pair<const wchar_t*, std::wstring> commands[] = {
        {L"AddActiveBox", L"x y width height"},
        {L"AddCharacter", L"x y width height character proba [alt_char proba_alt_char...]"},
        {L"AddResource", L"name"},
        {L"AddResDir", L"dir"},
        {L"AddSequence", addSequenceSyntax()},
        {L"AddString", L"string"},
        {L"AddString2",
         L"string proba [alt_string proba_alt_string...] (spaces inside strings have to be escaped with '\\')"},
        {L"AddStroke", L"x1 y1 ... xn yn"},
        {L"AddWordToLexicon", L"lexiconEntry"},
        {L"DiscardAccentuationVariations", L""},
        {L"DiscardCaseVariations", L""},
        {L"DisableLineBreaksInLabel", L""},
        {L"EnablePartialResult", L""},
        {L"EnableLineBreaksInLabel", L""},
        {L"EnableOutOfLexicon", L""},
        {L"EnableRotatedText", L""},
        {L"EnableTransliteration", L""},
        {L"EnableTagger", L""},
        {L"EndInputUnit", units},
        {L"SetDetectionSensitivity", L"type weight"},
        {L"SetGlyphDistortion", level},
        {L"SetGuideBox", L"x y width height"},
        {L"SetGuideLines", L"count firstBaseline gap [toMid [toAsc toDesc]]"},
        {L"SetOverrideAccentuationScheme", L"STRICT_ACCENTUATION LAX_ACCENTUATION"},
        {L"SetOverrideCasingScheme", L"LEGACY_CASE STRICT_CASE LAX_CASE"},
        {L"SetSpeedQualityCompromise", L"from 0 (speed) to 255 (quality)"},
        {L"SetSpellingDistortion", level},
        {L"SetCharListSize", size},
        {L"SetWordListSize", size},
        {L"SetTextListSize", size},
        {L"StartInputUnit", units},
        {L"SetCoordinateResolution", L"dpi"},
        {L"SetWordCompletionListSize", size},
        {L"SetWordPredictionListSize", size},
        {L"EnablePredictor", L""},
        {L"EnableKeyboard", L""},
    };
    for (const auto& [word, syntax] : commands) {
        const IRecognitionFieldLineParser* line = parser.findLineParser(word);
        // The lookup gives null for an unknown word, so this has to stop the test before the
        // pointer is used.
        ASSERT_NE(line, nullptr) << narrowToUtf8(word);
        EXPECT_EQ(line->command(), word);
        EXPECT_EQ(line->syntax(), syntax) << narrowToUtf8(word);
    }
    // The table compares this syntax with the function's own answer, which holds for any text. The
    // length is what notices a change, so it has to be updated together with the wording.
    EXPECT_EQ(addSequenceSyntax().size(), 189u);
}
