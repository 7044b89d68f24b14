// The keyboard recognizer on scripts: its own lines as pen events, typed text
// and characters and keys of a layout made per field, the text recognizer's
// lines on the keyboard input, recognition without a resource, and the
// messages of failures, named once for its own lines and twice for the text
// recognizer's.
#include "tests/kinds/keyboard/keyboard_kind_fixture.h"

#include "kinds/keyboard/keyboard_layouts.h"
#include "tests/document/carried_line.h"

using namespace quillane;

namespace {

class KeyboardRecognizerTest : public qztest::KeyboardKindTest {
protected:
    std::vector<std::wstring> labels() const
    {
        std::vector<std::wstring> found;
        for (std::size_t k = 0; k < resultCount(); ++k)
            found.push_back(result(k).name() + L": " + result(k).label());
        return found;
    }
};

// A tap in the middle of a key of the built-in layouts' size.
std::wstring tap(int id, int x, int y)
{
    return L"addstroke2 " + std::to_wstring(id) + L" " + std::to_wstring(x + 30) + L" " + std::to_wstring(y + 30) +
           L"\n";
}

} // namespace

TEST_F(KeyboardRecognizerTest, LinesBecomeKeysPenEventsAndTypedInputRecognizedWithoutResource)
{
    traceCalls();
    ASSERT_EQ(runKeyboard(L"StartField k\n"
                          L"AddKey 0 0 60 60 0 a 0\n"
                          L"AddKey 60 0 60 60 0 b 0.5 B 0.5\n"
                          L"addstroke2 3 10 10 20 20 30 30\n"
                          L"AddString 'hi'\n"
                          L"AddCharacter 0 0 10 10 x 0.9 y 0.1\n"
                          L"AddStroke 70 10 71 11\n"),
              "");
    EXPECT_EQ(tracedAny({"qzCreateObject", "152/0", "166/1", "166/2", "9551/0", "9550/1", "9550/2", "9550/3",
                         "9550/4", "9550/5", "160/13", "164/0"}),
              (std::vector<std::string>{
                  // The layout, attached to the text object on every key.
                  "qzCreateObject 9501 ->", "qzCreateObject 303 ->", "152/0 -> 1", "qzCreateObject 111 ->",
                  "166/1 null \"a\" 0 -> 1", "9551/0 0 0 60 60 0 -> 1", "152/0 -> 1", "qzCreateObject 111 ->",
                  "166/1 null \"b\" 0.5 -> 1", "166/1 null \"B\" 0.5 -> 1", "9551/0 60 0 60 60 0 -> 1",
                  // Down, moves from the second point, up at the last again.
                  "qzCreateObject 9500 ->", "9550/1 10 10 3 0 -> 1", "9550/2 20 20 3 -> 1", "9550/2 30 30 3 -> 1",
                  "9550/3 30 30 3 -> 1", "9550/4 null \"hi\" -> 1",
                  // A typed character: no box.
                  "qzCreateObject 111 ->", "166/2 null \"x\" 0.899999976 -> 1",
                  "166/2 null \"y\" 0.100000001 -> 1", "9550/5 -> 1",
                  // "AddStroke" is the text kind's, on the keyboard input.
                  "160/13 8 8 2 -1 -> 1",
                  // The field's end attaches the layout once more and runs.
                  "152/0 -> 1", "164/0 null null -> 1"}));
    ASSERT_EQ(resultCount(), 1u);
    EXPECT_EQ(result(0).label(), L"ahixb");
    // One stroke per stroke line and an empty one for the typed character;
    // none for the typed text.
    ASSERT_EQ(result(0).ink().size(), 1u);
    const StrokeList& ink = result(0).ink()[0];
    ASSERT_EQ(ink.size(), 3u);
    EXPECT_EQ(ink[0], (Stroke{{10, 10}, {20, 20}, {30, 30}}));
    EXPECT_TRUE(ink[1].empty());
    EXPECT_EQ(ink[2], (Stroke{{70, 10}, {71, 11}}));
}

TEST_F(KeyboardRecognizerTest, EachFieldHasItsOwnLayoutAndOnlyWithKeysOrInput)
{
    traceCalls();
    ASSERT_EQ(runKeyboard(L"StartField none\n"
                          L"AddKey 0 0 60 60 0\n"  // no candidate: ignored
                          L"AddKey 0 0 60 60\n"
                          L"StartField one\nAddKey 0 0 60 60 0 a 0\naddstroke2 1 5 5\n"
                          L"StartField two\nAddKey 100 0 60 60 0 b 0\naddstroke2 2 5 5\n"
                          L"StartField typed\nAddString 'z'\n"),
              "");
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"none: ", L"one: a", L"two: b", L"typed: z"}));
    EXPECT_TRUE(result(0).isEmpty());
    // Two layouts for the fields with keys, and one made at the end of the
    // field with typed text only, each released at its field's end.
    const std::vector<std::string> created = traced("qzCreateObject");
    EXPECT_EQ(std::count(created.begin(), created.end(), "qzCreateObject 9501 ->"), 3);
    // A one-point stroke is a down and an up at that point.
    EXPECT_EQ(tracedAny({"9550/1", "9550/2", "9550/3"}),
              (std::vector<std::string>{"9550/1 5 5 1 0 -> 1", "9550/3 5 5 1 -> 1", "9550/1 5 5 2 0 -> 1",
                                        "9550/3 5 5 2 -> 1"}));
}

TEST_F(KeyboardRecognizerTest, AFieldWithoutKeysOrInputMakesNoLayoutCall)
{
    traceCalls();
    ASSERT_EQ(runKeyboard(L"StartField quiet\nSetCharListSize 3\nAddWordToLexicon word\n"), "");
    EXPECT_TRUE(tracedAny({"qzCreateObject", "152/0", "9551/0"}).empty());
    ASSERT_EQ(resultCount(), 1u);
    EXPECT_TRUE(result(0).isEmpty());
}

TEST_F(KeyboardRecognizerTest, TheBuiltInLayoutReadsTapsOnItsKeys)
{
    // h i space y o u on "en_US": letters of the rows at y 633 and 703, the
    // space bar at y 843.
    const std::wstring script = L"StartField sample\n" + keyboardLayoutText(0) + tap(0, 414, 703) +
                                tap(1, 504, 633) + tap(2, 384, 843) + tap(3, 384, 633) + tap(4, 564, 633) +
                                tap(5, 444, 633);
    ASSERT_EQ(runKeyboard(script), "");
    ASSERT_EQ(resultCount(), 1u);
    EXPECT_EQ(result(0).label(), L"hi you");
    EXPECT_EQ(result(0).ink()[0].size(), 6u);
}

TEST_F(KeyboardRecognizerTest, FailuresNameTheirLineOnceOrTwiceWhenHandedOn)
{
    struct Case {
        const wchar_t* script;
        const char* error;
        const char* disabledTypes = "";
    };
    const Case cases[] = {
        {L"SetCharset UTF-8", "SetCharset UTF-8: SetCharset UTF-8: SetCharset is no more supported!!"},
        {L"AddResource missing.res",
         "AddResource missing.res: AddResource missing.res: Cannot open file missing.res!!"},
        {L"AddStroke 1 1", "AddStroke 1 1: AddStroke 1 1: NO_SUCH_TYPE!!", "9500"},
        {L"addstroke2 1 2 3", "addstroke2 1 2 3: NO_SUCH_TYPE!", "9500"},
        {L"AddString 'a'", "AddString 'a': NO_SUCH_TYPE!", "9500"},
        {L"AddCharacter 0 0 1 1 a 1", "AddCharacter 0 0 1 1 a 1: NO_SUCH_TYPE!", "111"},
        {L"AddKey 0 0 1 1 0 a 0", "AddKey 0 0 1 1 0 a 0: NO_SUCH_TYPE!", "303"},
        {L"AddKey 0 0 1 1 0 a 0", "AddKey 0 0 1 1 0 a 0: NO_SUCH_OBJECT!", "9501"},
    };
    for (const Case& c : cases) {
        context.reset();
        const qztest::ScopedEnv disabled("QZ_SUBSTITUTE_DISABLE_TYPES", c.disabledTypes);
        EXPECT_EQ(runKeyboard(c.script), c.error) << narrowToUtf8(c.script);
        recognizer.reset();
    }
    // The engine run fails on the line that ends the field, its own.
    writeResource("failing.res", R"({"qzres": 1, "type": "text", "runError": "MISSING_ALPHABET_KNOWLEDGE"})");
    context.reset();
    EXPECT_EQ(runKeyboard(L"StartField f\nAddResource failing.res\naddstroke2 0 1 1\n"),
              "EndField: MISSING_ALPHABET_KNOWLEDGE!");
}

TEST_F(KeyboardRecognizerTest, CommandWordsIgnoreCaseButKeepUnderscores)
{
    context = std::make_unique<RecognitionContext>();
    KeyboardRecognizer keyboard(*context);
    struct Case {
        const wchar_t* line;
        bool handled;
    };
    const Case cases[] = {
        {L"ADDKEY 0 0 1 1 0 a 0", true},
        {L"addKey 0 0 1 1", true},  // not read: no effect
        {L"Add_Key 0 0 1 1 0 a 0", false},
        {L"AddStroke2 1 5 5", true},
        {L"Add_Stroke2 1 5 5", false},
        {L"addstring", true},
        {L"SetCharListSize 3", true},  // the text recognizer's
        {L"AddActiveBox 0 0 10 10", false},
        {L"endField", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyboard.processLine(ScriptLine::fromText(c.line)), c.handled) << narrowToUtf8(c.line);
}

// A stroke line that carries its stroke gives it as carried, number and
// points, without its text being read.
TEST_F(KeyboardRecognizerTest, StrokeLinesGiveTheStrokeTheyCarry)
{
    traceCalls();
    Script script = Script::parse(L"StartField k\nAddKey 0 0 60 60 0 a 0\n");
    script.append(quillane::testing::carryingLine(3, Stroke{{10, 10}, {20, 20}}, L"9 90 90"));
    ASSERT_EQ(runKeyboard(script), "");
    EXPECT_EQ(tracedAny({"9550/1", "9550/2", "9550/3"}),
              (std::vector<std::string>{"9550/1 10 10 3 0 -> 1", "9550/2 20 20 3 -> 1", "9550/3 20 20 3 -> 1"}));
}
