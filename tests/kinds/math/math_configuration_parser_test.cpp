// The math kind's script check: its seven commands, the math field's own
// settings and the completeness rule of its fields.
#include "kinds/math/math_configuration_parser.h"
#include "kinds/math/math_field.h"

#include "document/utf8_text.h"
#include "recognition/script_check_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillane;

namespace {

// Severities of the expected messages. In the table below the warning goes with unknown commands
// and the error with the other refusals.
constexpr std::int32_t W = ParseMessage::warning;
constexpr std::int32_t E = ParseMessage::error;

using Parsed = qztest::CheckedScript<MathRecognitionField>;

// GoogleTest builds a new fixture for each test, so each has its own folder and resource file.
class MathScriptCheck : public ::testing::Test {
protected:
    // The lines of the text, "$res" standing for an existing resource file;
    // the text also seeds the fuzz target of the script grammar.
    Parsed parse(std::wstring text) const
    {
        // The search starts again at the beginning after each replacement, so it ends only if the
        // path put in does not itself contain "$res". The 4 is the length of that mark. The text
        // is a copy, so the caller's script keeps its marks.
        for (std::size_t at; (at = text.find(L"$res")) != std::wstring::npos;)
            text.replace(at, 4, resource);
        return qztest::checkScript<MathRecognitionConfigurationParser, MathRecognitionField>(text);
    }

    // Must stay declared before resource: members are initialised in declaration order, and
    // resource writes into this folder.
    const qztest::TempFolder temp;
    const std::wstring resource = temp.write("math.res", R"({"qzres": 1, "type": "math"})");
};

} // namespace

// Compares the whole message list of each script, so a missing, extra or reordered message fails
// the row.
TEST_F(MathScriptCheck, MessagesOfTheCommandsAndFields)
{
    struct Case {
        const char* what;
        std::wstring script;
        // Each holds the line, the text and the severity. Lines count from 0: in the sensitivity
        // row the value 101 stands on the third line and is reported at 2.
        std::vector<ParseMessage> messages;
    };
    // The last rows cover completeness, reported at the script's last line. A named field needs a
    // box or a stroke, and a resource; with none of them only the missing box is reported. The
    // field Default may be empty or hold strokes alone, but a resource alone is refused there.
    // That exception goes by the exact name: "default" is checked like any named field. Repeating
    // a setting is refused even with the same value, until StartField opens another field.
    const std::vector<Case> cases = {
        {"a complete field of every command",
         L"StartField f\nAddActiveBox 0 0 100 50\nAddResDir /\nAddResource $res\n"
         L"AddCharacter 1 2 3 4 x 0.5 y 0.25\nSetScratchOutDetectionSensitivity 100\n"
         L"SetUserMathNodeLimit 2000\nAddStroke 1 2 3 4",
         {}},
        {"sensitivities above 100 and below 0 are refused",
         L"AddResource $res\nAddStroke 0 0\nSetScratchOutDetectionSensitivity 101\n"
         L"SetScratchOutDetectionSensitivity -1\nSetScratchOutDetectionSensitivity 0",
         {{2, L"Choose a level range from 0 to 100", E}, {3, L"Choose a level range from 0 to 100", E}}},
        {"each setting once per field",
         L"AddResource $res\nAddStroke 0 0\nSetScratchOutDetectionSensitivity 10\n"
         L"SetScratchOutDetectionSensitivity 20\nSetUserMathNodeLimit 1\nSetUserMathNodeLimit 1\n"
         L"StartField next\nAddResource $res\nAddStroke 0 0\nSetScratchOutDetectionSensitivity 30",
         {{3, L"Property already set for the recognition field Default", E},
          {5, L"Property already set for the recognition field Default", E}}},
        {"the node limit takes any integer, not a word",
         L"AddResource $res\nAddStroke 0 0\nSetUserMathNodeLimit 70000\nStartField b\nAddResource $res\n"
         L"AddStroke 0 0\nSetUserMathNodeLimit -5\nStartField c\nAddResource $res\nAddStroke 0 0\n"
         L"SetUserMathNodeLimit many",
         {{10, L"Syntax is: SetUserMathNodeLimit from 0 to 65535", E}}},
        {"syntax messages of the other commands",
         L"AddResource $res\nAddStroke 0 0\nSetScratchOutDetectionSensitivity\nAddCharacter 1 2 3 4\n"
         L"AddCharacter 1 2 3 4 x 1.5\nAddStroke 1",
         {{2, L"Syntax is: SetScratchOutDetectionSensitivity level", E},
          {3, L"Syntax is: AddCharacter x y width height character proba [alt_char proba_alt_char...]", E},
          {4, L"Syntax is: AddCharacter x y width height character proba [alt_char proba_alt_char...]", E},
          {5, L"Syntax is: AddStroke x1 y1 ... xn yn", E}}},
        {"words of the recognizer alone are unknown here",
         L"AddResource $res\nAddStroke 0 0\naddstroke2 1 2 3\nEndField\nSetGuideBox 0 0 1 1",
         {{2, L"Unknown command addstroke2", W}, {3, L"Unknown command EndField", W},
          {4, L"Unknown command SetGuideBox", W}}},
        {"a resource and a stroke without a box", L"StartField a\nAddResource $res\nAddStroke 1 1", {}},
        {"a box without a resource", L"StartField a\nAddActiveBox 0 0 9 9",
         {{1, L"No resources attached to field a", E}}},
        {"nothing at all", L"StartField a\nSetUserMathNodeLimit 5", {{1, L"No active box defined on field a", E}}},
        {"nothing at all in the field Default", L"SetUserMathNodeLimit 5\nStartField b\nAddResource $res\n"
                                                L"AddActiveBox 0 0 1 1",
         {}},
        {"strokes alone in the field Default", L"AddStroke 1 1\nAddStroke 2 2", {}},
        {"a resource alone in the field Default", L"AddResource $res",
         {{0, L"No active box defined on field Default", E}}},
        {"a field named default in other letters", L"StartField default\nAddStroke 1 1",
         {{1, L"No resources attached to field default", E}}},
        {"a missing resource", L"StartField a\nAddActiveBox 0 0 1 1\nAddResource nowhere.res",
         {{2, L"Resource nowhere.res doesn't exist", E}, {2, L"No resources attached to field a", E}}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, since the loop goes on to the rows after it.
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(c.script);
        EXPECT_EQ(parsed.messages, c.messages);
        // A warning alone also makes the script invalid, as in the row of unknown commands.
        EXPECT_EQ(parsed.valid, c.messages.empty());
    }
}

TEST_F(MathScriptCheck, FieldsKeepTheLastCharacterAndTheirSettings)
{
    // The second AddCharacter and the second sensitivity test opposite rules: a later character
    // replaces the earlier one, while a later setting is refused. The lines before StartField
    // belong to the field Default.
    const Parsed parsed = parse(L"AddResource $res\nAddActiveBox 0 0 100 100\n"
                                L"AddCharacter 1 2 3 4 a 0.5 b 0.25\nAddCharacter 5 6 7 8 SPACE 1\n"
                                L"SetScratchOutDetectionSensitivity 35\nSetUserMathNodeLimit -5\n"
                                L"SetScratchOutDetectionSensitivity 40\nStartField second\n");
    // Stops the test here on a wrong count, because both fields are read by index below. The
    // second field counts although nothing follows its StartField.
    ASSERT_EQ(parsed.fields.size(), 2u);
    const MathRecognitionField& first = parsed.field(0);
    // SPACE is stored as a blank, and the candidates a and b of the first command are gone rather
    // than added to.
    EXPECT_EQ(first.character().candidates, (std::vector<CharacterCandidate>{{L" ", 1.0f}}));
    EXPECT_EQ(first.character().box, FloatBox(5, 6, 7, 8));
    EXPECT_TRUE(first.scratchOutSensitivity().isSet());
    EXPECT_EQ(first.scratchOutSensitivity().value(), 35);  // the refused second value changes nothing
    EXPECT_TRUE(first.userMathNodeLimit().isSet());
    // The limit is kept as written, without clamping a negative number.
    EXPECT_EQ(first.userMathNodeLimit().value(), -5);

    // A new field starts from the defaults.
    const MathRecognitionField& second = parsed.field(1);
    EXPECT_TRUE(second.character().candidates.empty());
    // A negative width marks a field without a character box, which a box of zero size could not
    // be confused with.
    EXPECT_LT(second.character().box.width, 0.0f);
    // An unset setting still answers a default value, so only isSet tells it from a script that
    // sets 50 itself.
    EXPECT_FALSE(second.scratchOutSensitivity().isSet());
    EXPECT_EQ(second.scratchOutSensitivity().value(), 50);
    EXPECT_FALSE(second.userMathNodeLimit().isSet());
    EXPECT_EQ(second.userMathNodeLimit().value(), 1024);
}
