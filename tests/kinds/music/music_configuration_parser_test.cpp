// The music kind's script check: its 22 commands with their syntax texts,
// the staffs that must fit the last active box, the field's own settings and
// the completeness rule of its fields.
#include "kinds/music/music_configuration_parser.h"
#include "kinds/music/music_field.h"

#include "document/utf8_text.h"
#include "recognition/script_check.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillane;

namespace {

constexpr std::int32_t W = ParseMessage::warning;
constexpr std::int32_t E = ParseMessage::error;

using Parsed = qztest::CheckedScript<MusicRecognitionField>;

// Each test hands page scripts to parse() and compares the messages and fields that come back. The
// resource is a real file in a temporary folder, and scripts write $res where its name belongs.
class MusicScriptCheck : public ::testing::Test {
protected:
    Parsed parse(const std::wstring& text) const
    {
        return qztest::checkScript<MusicRecognitionConfigurationParser, MusicRecognitionField>(text, resource);
    }

    const qztest::TempFolder temp;
    // Initialised from temp, so temp has to stay declared above it.
    const std::wstring resource = temp.write("music.res", R"({"qzres": 1, "type": "music"})");
};

} // namespace

TEST_F(MusicScriptCheck, EveryCommandReadsItsArgumentsOrSaysItsSyntax)
{
    // The bad lines show how strict the readers are. Words are matched with their case: F and
    // accent pass, f and Accent do not. A number given for a word has to be in range: AddHead
    // takes 1 but not 2.
    const struct {
        const wchar_t* good;  // accepted without a message
        const wchar_t* bad;   // refused by its reader
        const wchar_t* syntax;
    } commands[] = {
        {L"AddActiveBox 200 0 10 10", L"AddActiveBox 0 0 100", L"AddActiveBox x y width height"},
        {L"AddCharacter 1 2 3 4 x 0.5", L"AddCharacter 1 2 3 4",
         L"AddCharacter x y width height character proba [alt_char proba_alt_char...]"},
        {L"AddResDir /", L"AddResDir", L"AddResDir dir"},
        {L"AddResource $res", L"AddResource", L"AddResource name"},
        {L"AddStaff 5 10 2", L"AddStaff 5 10", L"AddStaff count top gap"},
        {L"SetScratchOutDetectionSensitivity 100", L"SetScratchOutDetectionSensitivity high",
         L"SetScratchOutDetectionSensitivity level"},
        {L"SetUserMusicElementLimit 70000", L"SetUserMusicElementLimit many",
         L"SetUserMusicElementLimit from 0 to 65535"},
        {L"AddStroke 1 2 3 4", L"AddStroke 1", L"AddStroke x1 y1 ... xn yn"},
        {L"AddDecoration accent above 1 2 3 4", L"AddDecoration Accent above 1 2 3 4",
         L"AddDecoration MusicDecorationSymbol MusicPlacement x y weight height"},
        {L"AddBar light-heavy backward 1 2 3 4", L"AddBar light-heavy back 1 2 3 4",
         L"AddBar MusicBarStyle MusicBarRepeatDirection x y weight height"},
        {L"AddClef F -1 30 1 2 3 4", L"AddClef f 0 30 1 2 3 4",
         L"AddClef MusicClefSymbol octave yAnchor x y weight height"},
        {L"AddAccidental flat-flat 1 2 3 4", L"AddAccidental flatflat 1 2 3 4",
         L"AddAccidental MusicAccidentalType x y weight height"},
        {L"AddTimeSignature alla-breve 1 2 3 4", L"AddTimeSignature cut 1 2 3 4",
         L"AddTimeSignature MusicTimeSignatureType x y weight height"},
        {L"AddHead 1 1 2 3 4", L"AddHead 2 1 2 3 4", L"AddHead MusicHeadType x y weight height"},
        {L"AddStem down-flag4 1 2 3 4", L"AddStem down-flag5 1 2 3 4", L"AddStem MusicStemType x y weight height"},
        {L"AddBeam below 1 2 down 1.5 1 2 3 4", L"AddBeam below 1 2 steep 1.5 1 2 3 4",
         L"AddBeam placement leftCount rightCount slope gap x y weight height"},
        {L"AddDots 2 1 2 3 4", L"AddDots two 1 2 3 4", L"AddDots count x y weight height"},
        {L"AddTieOrSlur below 1 2 3 4", L"AddTieOrSlur under 1 2 3 4",
         L"AddTieOrSlur MusicPlacement x y weight height"},
        {L"AddLedgerLine 1 2 3 4", L"AddLedgerLine 1 2 3", L"AddLedgerLine x y weight height"},
        {L"AddRest 32th 1 2 3 4", L"AddRest 32nd 1 2 3 4", L"AddRest MusicRestType x y weight height"},
        {L"AddArppegiate non-arpeggiate 1 2 3 4", L"AddArppegiate arpeggiate 1 2 3 4",
         L"AddArppegiate MusicArppegiateType x y weight height"},
        {L"AddTupletBracket end-below 1 2 3 4", L"AddTupletBracket end 1 2 3 4",
         L"AddTupletBracket MusicTupletBracketType x y weight height"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(std::wstring(command.good));
        // A complete field around the line, so that only the line speaks.
        const std::wstring field = L"StartField f\nAddResource $res\nAddActiveBox 0 0 100 100\n";
        const Parsed good = parse(field + command.good);
        // The staff row passes because its lines, at heights 10 to 18, lie within the active box
        // of 0 to 100 that the field sets up.
        EXPECT_EQ(good.messages, std::vector<ParseMessage>{});
        const Parsed bad = parse(field + command.bad);
        // What the reader left on the line may follow as a warning.
        ASSERT_FALSE(bad.messages.empty());
        // Lines are counted from 0, so the line after the three field lines is number 3. The
        // syntax error has to come before any other message.
        EXPECT_EQ(bad.messages[0], (ParseMessage{3, std::wstring(L"Syntax is: ") + command.syntax, E}));
        // A bad line gives the error alone, or the error and one warning about leftover words. As
        // the error is first, a warning in last place means exactly two messages.
        EXPECT_EQ(bad.messages.size(), bad.messages.back().level == W ? 2u : 1u);
    }
}

// The last cases show when a field is complete. A named field needs a resource and either an
// active box or a stroke; an empty one is reported once, for the box, and not for the resource as
// well. The field Default, which takes the lines before the first StartField, passes without them.
TEST_F(MusicScriptCheck, MessagesOfTheFieldsAndSettings)
{
    struct Case {
        const char* what;
        std::wstring script;
        std::vector<ParseMessage> messages;
    };
    // The staff cases turn on the top line and the last one, at top + (count - 1) * gap. In a box
    // from 0 to 100, 5 90 2 ends at 98 and passes, 5 95 2 ends at 103 and is refused, and a top of
    // -1 starts above the box. With two boxes, the staff at 10 would fit the first, but the second
    // covers only 15 to 35.5.
    const std::vector<Case> cases = {
        {"element lines alone pass in the field Default", L"AddDecoration accent above 1 2 3 4\nAddRest 16th 0 0 1 1",
         {}},
        {"element lines are not compared with boxes or staffs",
         L"StartField f\nAddResource $res\nAddActiveBox 0 0 10 10\nAddHead black 500 500 1 1", {}},
        {"a time signature written with an octave and an anchor",
         L"AddTimeSignature common 1 2 3 4 5 6", {{0, L"Extra parameters 5 6 are discarded", W}}},
        {"a staff before any active box", L"AddStaff 5 10 2",
         {{0, L"No active box defined to contain this music staff", E}}},
        {"staffs inside the box, edges included, and outside it",
         L"AddResource $res\nAddActiveBox 0 0 100 100\nAddStaff 5 10 2\nAddStaff 5 90 2\nAddStaff 5 95 2\n"
         L"AddStaff 5 -1 2\nAddStaff 0 100 7",
         {{4, L"Music staff 5 95.00 2.00 cannot be added to active box 0.00 0.00 100.00 100.00", E},
          {5, L"Music staff 5 -1.00 2.00 cannot be added to active box 0.00 0.00 100.00 100.00", E}}},
        {"only the active box added last holds staffs",
         L"AddResource $res\nAddActiveBox 0 0 100 100\nAddActiveBox 200 15 50 20.5\nAddStaff 5 10 2",
         {{3, L"Music staff 5 10.00 2.00 cannot be added to active box 200.00 15.00 50.00 20.50", E}}},
        {"a negative staff count is no count", L"AddResource $res\nAddActiveBox 0 0 100 100\nAddStaff -1 10 0",
         {{2, L"Syntax is: AddStaff count top gap", E}, {2, L"Extra parameters -1 10 0 are discarded", W}}},
        {"sensitivities above 100 and below 0 are refused",
         L"SetScratchOutDetectionSensitivity 101\nSetScratchOutDetectionSensitivity -1\n"
         L"SetScratchOutDetectionSensitivity 0",
         {{0, L"Choose a level range from 0 to 100", E}, {1, L"Choose a level range from 0 to 100", E}}},
        {"each setting once per field, again in the next one",
         L"SetScratchOutDetectionSensitivity 10\nSetScratchOutDetectionSensitivity 20\n"
         L"SetUserMusicElementLimit 1\nSetUserMusicElementLimit 2\n"
         L"StartField next\nAddResource $res\nAddStroke 0 0\nSetScratchOutDetectionSensitivity 30\n"
         L"SetUserMusicElementLimit 3",
         {{1, L"Property already set for the recognition field Default", E},
          {3, L"Property already set for the recognition field Default", E}}},
        {"words of the recognizer alone, and other spellings, are unknown here",
         L"addstaff 5 10 2\naddstroke2 1 2 3\nEndField\nAddArpeggiate arpeggiate-up 1 2 3 4",
         {{0, L"Unknown command addstaff", W}, {1, L"Unknown command addstroke2", W},
          {2, L"Unknown command EndField", W}, {3, L"Unknown command AddArpeggiate", W}}},
        {"a resource and a stroke without a box", L"StartField a\nAddResource $res\nAddStroke 1 1", {}},
        {"a box without a resource", L"StartField a\nAddActiveBox 0 0 9 9",
         {{1, L"No resources attached to field a", E}}},
        {"an empty field with a name", L"StartField a", {{0, L"No active box defined on field a", E}}},
        {"strokes and settings alone in the field Default",
         L"AddStroke 1 1\nSetUserMusicElementLimit 5\nAddClef G 0 0 1 2 3 4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(c.script);
        EXPECT_EQ(parsed.messages, c.messages);
        // Valid means no message at all: the time signature with the extra parameters 5 6 gets
        // only a warning and still counts as not valid.
        EXPECT_EQ(parsed.valid, c.messages.empty());
    }
}

// Some lines of the first field are refused on purpose, to show that a refused line leaves what
// was stored before it untouched.
TEST_F(MusicScriptCheck, FieldsKeepTheirStaffsLastCharacterAndSettings)
{
    const Parsed parsed = parse(L"AddResource $res\nAddActiveBox 0 0 100 100\n"
                                L"AddStaff 5 10 2\nAddStaff 5 95 2\nAddStaff 3 50 4.5\n"
                                L"AddCharacter 1 2 3 4 a 0.5 b 0.25\nAddCharacter 5 6 7 8 c 1\n"
                                L"SetScratchOutDetectionSensitivity 35\nSetUserMusicElementLimit -5\n"
                                L"SetScratchOutDetectionSensitivity 40\nStartField second\n");
    // An ASSERT, because field(1) below needs the second field to exist.
    ASSERT_EQ(parsed.fields.size(), 2u);
    const MusicRecognitionField& first = parsed.field(0);
    ASSERT_EQ(first.staffs().size(), 2u);  // the refused one is not kept
    // 5 95 2 would end at 95 + 4 * 2 = 103, outside the box, so the staff typed third, 3 50 4.5,
    // is stored at index 1.
    EXPECT_EQ(first.staffs()[1].count, 3u);
    EXPECT_EQ(first.staffs()[1].top, 50.0f);
    EXPECT_EQ(first.staffs()[1].gap, 4.5f);
    // A later AddCharacter replaces the earlier one whole, candidates and box: nothing of a 0.5 b
    // 0.25 remains.
    EXPECT_EQ(first.lastCharacter().candidates, (std::vector<CharacterCandidate>{{L"c", 1.0f}}));
    EXPECT_EQ(first.lastCharacter().box, FloatBox(5, 6, 7, 8));
    // The first value stays, since a setting can be made once per field and the later 40 is
    // refused.
    EXPECT_EQ(first.scratchOutDetectionSensitivity().value(), 35u);
    // The typed -5 wraps to 2^32 - 5 = 4294967291, which is 0xFFFFFFFB.
    EXPECT_EQ(first.userMusicElementLimit().value(), 0xFFFFFFFBu);  // unsigned, as the engine takes it

    // StartField begins with fresh values: no staff, character or setting carries over from the
    // field before.
    const MusicRecognitionField& second = parsed.field(1);
    EXPECT_TRUE(second.staffs().empty());
    EXPECT_TRUE(second.lastCharacter().candidates.empty());
    // Without an AddCharacter the width and height are -1, so this box differs from one of zero
    // size at the origin.
    EXPECT_EQ(second.lastCharacter().box, FloatBox(0, 0, -1, -1));
    // value() answers for an unset setting too, with 50 here and 1024 for the element limit below.
    // isSet() is what tells such a default from the same number typed in the script.
    EXPECT_FALSE(second.scratchOutDetectionSensitivity().isSet());
    EXPECT_EQ(second.scratchOutDetectionSensitivity().value(), 50u);
    EXPECT_FALSE(second.userMusicElementLimit().isSet());
    EXPECT_EQ(second.userMusicElementLimit().value(), 1024u);
}
