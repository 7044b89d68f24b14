// Keyboard scripts as the script editor checks them: "AddKey" beside the
// text kind's commands, the keys read into the field, and the field's own
// check with its order of messages.
#include "kinds/keyboard/keyboard_configuration_parser.h"
#include "kinds/keyboard/keyboard_field.h"

#include "settings/config_store.h"
#include "settings/settings.h"
#include "recognition/script_check.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Runs keyboard scripts through the configuration parser and compares the fields, keys and
// messages that come out. The parser finds "keys.res" through the global settings store, so each
// test first sets up a temporary resource folder and a store naming it. Each script's lines are
// read into the field opened last, or into "Default" before any "StartField", and a field's own
// check reports at its last line. Messages carry line numbers counted from 0 and are compared as
// whole lists, so an unexpected extra one fails a test too.
class KeyboardScriptCheck : public ::testing::Test {
protected:
    // The resource is a bare "{}", enough for these scripts to pass the check; nothing here runs a
    // recognizer.
    void SetUp() override
    {
        std::filesystem::create_directories(temp.path() / "res");
        temp.write("res/keys.res", "{}");
        store.Write("ResourceDirectories", wxString((temp.path() / "res").string()));
        setSettingsStore(&store);
    }
    // The store is a member and dies with the fixture after this call, so the global pointer has
    // to be cleared first.
    void TearDown() override { setSettingsStore(nullptr); }

    // Static, yet it depends on the store that SetUp installs: without it the "AddResource
    // keys.res" lines would have no folder to be found in.
    static qztest::CheckedScript<KeyboardRecognitionField> check(const std::wstring& script)
    {
        return qztest::checkScript<KeyboardRecognitionConfigurationParser, KeyboardRecognitionField>(script);
    }

    const qztest::TempFolder temp;
    ConfigStore store{wxString()};
};

// The whole message expected for a malformed "AddKey" line, whichever part of the line is wrong.
const std::wstring syntax =
    L"Syntax is: AddKey x y width height flags character proba [alt_char proba_alt_char...]";

} // namespace

TEST_F(KeyboardScriptCheck, KeysAreReadWithTheirBoxFlagsAndCandidates)
{
    const auto checked = check(L"StartField f\nAddResource keys.res\nAddActiveBox 0 0 800 400\n"
                               L"AddKey 84 563 60 60 0 1 0\n"
                               L"AddKey 289 843 250 60 4 \\  0\n"
                               L"AddKey 1.5 2.5 3 4 -1 e 0.6 \xe9 0.4\n");
    EXPECT_TRUE(checked.valid);
    EXPECT_TRUE(checked.messages.empty());
    // Field 0 is the empty "Default"; the keys belong to "f", which is field 1.
    const std::vector<KeyObject>& keys = checked.field(1).keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].candidates, (std::vector<CharacterCandidate>{{L"1", 0.0f}}));
    EXPECT_EQ(keys[1].candidates, (std::vector<CharacterCandidate>{{L" ", 0.0f}}));
    EXPECT_EQ(keys[1].flags, 4);
    EXPECT_EQ(keys[1].box.width, 250.0f);
    // Character and probability pairs repeat to the end of the line and keep their order, so "e
    // 0.6 \xe9 0.4" gives two candidates.
    EXPECT_EQ(keys[2].candidates, (std::vector<CharacterCandidate>{{L"e", 0.6f}, {L"\xe9", 0.4f}}));
    // Flags are signed: -1 comes back unchanged.
    EXPECT_EQ(keys[2].flags, -1);
    EXPECT_EQ(keys[2].box.x, 1.5f);
    EXPECT_EQ(keys[2].box.height, 4.0f);
}

TEST_F(KeyboardScriptCheck, MalformedKeysGiveTheSyntaxAndTextCommandsStayChecked)
{
    struct Case {
        const wchar_t* line;
        std::wstring message;  // empty: none
    };
    // The bounds themselves are accepted, as the line with the probabilities 0 and 1 shows, while
    // 1.5 is refused.
    const Case cases[] = {
        {L"AddKey 0 0 60 60", syntax},                 // no flags
        {L"AddKey 0 0 60 60 0", syntax},               // no candidate
        {L"AddKey 0 0 60 60 0 a", syntax},             // no probability
        {L"AddKey 0 0 60 60 0 a 1.5", syntax},         // probability above 1
        {L"AddKey 0 0 60 x 0 a 0", syntax},
        {L"AddKey 0 0 60 60 0 a 0 b 1", L""},
        {L"SetCharListSize 30", L"Choose a size range from 0 to 20"},
        {L"EnableKeyboard", L""},
    };
    for (const Case& c : cases) {
        // The four lines before the tested one make the field complete, with a resource, a box and
        // a key, so the field's own check stays silent and any message comes from the tested line,
        // number 4 counting from 0.
        const auto checked = check(std::wstring(L"StartField f\nAddResource keys.res\nAddActiveBox 0 0 9 9\n"
                                                L"AddKey 0 0 1 1 0 k 0\n") + c.line);
        std::vector<ParseMessage> expected;
        if (!c.message.empty())
            expected.push_back({4, c.message, ParseMessage::error});
        EXPECT_EQ(checked.messages, expected) << narrowToUtf8(c.line);
    }
}

TEST_F(KeyboardScriptCheck, FieldsCheckThemselvesInTheirOrder)
{
    struct Case {
        const wchar_t* script;
        std::wstring message;  // of the field's last line; empty: valid
    };
    // At most one message is expected per field, even where several things are missing. The
    // missing-key text runs straight into the field's name with no blank between, as in
    // "expectedField1", and is compared in that form.
    const Case cases[] = {
        {L"StartField f\nAddResource keys.res\nAddActiveBox 0 0 9 9\nAddKey 0 0 1 1 0 k 0", L""},
        {L"StartField Field1\nAddResource keys.res\nAddActiveBox 0 0 9 9", L"At least one key expectedField1"},
        // Without box nor input the last message wins over the missing
        // resource and keys.
        {L"StartField f\nAddKey 0 0 1 1 0 k 0", L"No active box defined on field f"},
        {L"StartField f\nAddResource keys.res\nAddKey 0 0 1 1 0 k 0", L"No active box defined on field f"},
        {L"StartField f\nAddActiveBox 0 0 9 9\nAddKey 0 0 1 1 0 k 0", L"No resources attached to field f"},
        // Input stands for the active box.
        {L"StartField f\nAddResource keys.res\nAddKey 0 0 1 1 0 k 0\nAddString 'a'", L""},
        {L"StartField f\nAddResource keys.res\nAddKey 0 0 1 1 0 k 0\nAddString2 a 0.5", L""},
        {L"StartField f\nAddResource keys.res\nAddKey 0 0 1 1 0 k 0\nAddStroke 1 1 2 2", L""},
        // "Default" without box and resource passes, keys or not.
        {L"AddStroke 1 1 2 2", L""},
        {L"AddKey 0 0 1 1 0 k 0", L""},
        {L"AddActiveBox 0 0 9 9", L"At least one key expectedDefault"},
    };
    for (const Case& c : cases) {
        const auto checked = check(c.script);
        const std::wstring script = c.script;
        // None of the scripts ends in a line break, so the number of breaks is the last line's
        // number counted from 0: three breaks in the first case give 3. A trailing break in a new
        // case would shift it by one.
        const std::int32_t last = static_cast<std::int32_t>(std::count(script.begin(), script.end(), L'\n'));
        std::vector<ParseMessage> expected;
        if (!c.message.empty())
            expected.push_back({last, c.message, ParseMessage::error});
        EXPECT_EQ(checked.messages, expected) << narrowToUtf8(c.script);
        // A field's failed check must also make the whole script invalid, not just add a message.
        EXPECT_EQ(checked.valid, c.message.empty()) << narrowToUtf8(c.script);
    }
}

TEST_F(KeyboardScriptCheck, AScriptThatBeginsWithStartFieldLeavesAnEmptyDefaultThatPasses)
{
    const auto checked = check(L"StartField f\nAddResource keys.res\nAddActiveBox 0 0 9 9\nAddKey 0 0 1 1 0 k 0\n"
                               L"StartField g\nAddResource keys.res\nAddActiveBox 0 0 9 9\nAddKey 0 0 1 1 0 k 0");
    EXPECT_TRUE(checked.valid);
    EXPECT_TRUE(checked.messages.empty());
    // "Default", "f" and "g"; asserted because field 2 is read below.
    ASSERT_EQ(checked.fields.size(), 3u);
    EXPECT_EQ(checked.field(0).name(), L"Default");
    // One key, not two: "g" starts with no keys of its own and takes none over from "f".
    EXPECT_EQ(checked.field(2).keys().size(), 1u);
}
