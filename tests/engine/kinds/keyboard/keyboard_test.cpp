// A keyboard field as the keyboard recognizer runs it through the loaded
// engine: keys of the built-in "en_US" layout attached on every "AddKey",
// pen strokes as down, moves and up, typed text and characters, the run with
// only the layout attached, and the result read as a text result.
#include "engine/kinds/text/text_engine_test.h"

#include <cmath>
#include <string_view>

namespace {

using qztest::engineText;

class KeyboardTest : public qztest::TextEngineTest {
protected:
    void SetUp() override
    {
        TextEngineTest::SetUp();
        keyboard = &table<qzKeyboardInputTable>(QZ_IF_KEYBOARD_INPUT);
        keys = &table<qzKeyboardLayoutTable>(QZ_IF_KEYBOARD_LAYOUT);
    }

    // "layoutObject": the layout made on first need, attached on every call.
    qzObject layoutObject()
    {
        if (layout == nullptr)
            layout = api.CreateObject(engine, QZ_T_KEYBOARD_LAYOUT);
        if (textObject == nullptr)
            textObject = create(QZ_T_TEXT_OBJECT);
        attach(textObject, layout);
        return layout;
    }

    // "AddKey x y w h flags text 0": candidates with no charset.
    void addKey(float x, float y, float width, std::string_view text)
    {
        qzObject target = layoutObject();
        qzObject list = create(QZ_T_CHARACTER_CANDIDATES);
        const qzText record = engineText(text);
        ASSERT_EQ(characters->addCandidate(engine, list, nullptr, &record, 0.0f), 1);
        ASSERT_EQ(keys->addKey(engine, target, list, x, y, width, 60, 0), 1) << std::hex << error();
        release(list);
    }

    // The 39 keys of the built-in "en_US" layout, in its line order.
    void addUsLayout()
    {
        addKey(624, 563, 60, "0");
        for (int i = 0; i < 9; ++i)
            addKey(84 + 60.0f * i, 563, 60, std::string(1, static_cast<char>('1' + i)));
        const std::pair<float, std::string_view> rows[] = {{84, "qwertyuiop"}, {114, "asdfghjkl"}, {174, "zxcvbnm"}};
        float y = 633;
        for (const auto& [x, letters] : rows) {
            for (size_t i = 0; i < letters.size(); ++i)
                addKey(x + 60.0f * static_cast<float>(i), y, 60, letters.substr(i, 1));
            y += 70;
        }
        addKey(229, 843, 60, ",");
        addKey(289, 843, 250, " ");
        addKey(539, 843, 60, ".");
    }

    // "addstroke2 id x y ...": down at the first point, moves from the
    // second, up at the last.
    void penStroke(const std::vector<float>& xy, int32_t id)
    {
        ASSERT_EQ(keyboard->penDown(engine, input, xy[0], xy[1], id, 0), 1) << std::hex << error();
        for (size_t i = 2; i < xy.size(); i += 2)
            ASSERT_EQ(keyboard->penMove(engine, input, xy[i], xy[i + 1], id), 1);
        ASSERT_EQ(keyboard->penUp(engine, input, xy[xy.size() - 2], xy.back(), id), 1);
    }

    // A tap in the middle of the key at (x, y).
    void tap(float x, float y, int32_t id) { penStroke({x + 30, y + 30, x + 32, y + 31}, id); }

    // The end of the field: the layout attached again, the run, the result.
    qzObject finish()
    {
        layoutObject();
        qzObject result = run(textObject, input);
        EXPECT_EQ(clears->clear(engine, input, 1), 1);
        release(textObject);
        release(layout);
        textObject = layout = nullptr;
        return result;
    }

    const qzKeyboardInputTable* keyboard = nullptr;
    const qzKeyboardLayoutTable* keys = nullptr;
    qzObject input = nullptr;
    qzObject layout = nullptr;
    qzObject textObject = nullptr;
};

TEST_F(KeyboardTest, TapsTypedTextAndCharactersReadAsOneText)
{
    input = create(QZ_T_KEYBOARD_INPUT);
    addUsLayout();
    // The layout was attached on every key, and is held once.
    EXPECT_EQ(attachments->attachmentCount(engine, textObject), 1);
    tap(414, 703, 0); // h
    tap(504, 633, 1); // i
    ASSERT_EQ(keyboard->penDown(engine, input, 400, 870, 2, 0), 1); // the space bar, one point
    ASSERT_EQ(keyboard->penUp(engine, input, 400, 870, 2), 1);
    const qzText typed = engineText("you");
    ASSERT_EQ(keyboard->addString(engine, input, nullptr, &typed), 1);
    qzObject list = characterList({{"!", 0.9f}, {"?", 0.1f}}, true);
    ASSERT_EQ(keyboard->addCharacter(engine, input, list), 1);
    release(list);
    // A stroke of the text kind's "AddStroke" is a tap too: on "x", far below
    // every key but nearest to the ",".
    ASSERT_EQ(addStroke(input, {240, 1200}), 1);

    qzObject native = support->retain(engine, support->nativeObject(engine, input));
    qzObject result = finish();
    ASSERT_NE(result, nullptr) << std::hex << error();
    EXPECT_EQ(dump(result, 2), "\"hi you!,\" 0.9000\n"
                               "  [0:0:0-0:1:1] sel=0\n"
                               "    \"hi\" 0.9000 src=default\n"
                               "    \"Hi\" 0.7200 src=default\n"
                               "    \"HI\" 0.5760 src=default\n"
                               "  [0:3:0-0:4:0] sel=0\n"
                               "    \"you!,\" 0.9000 src=default\n"
                               "    \"You!,\" 0.7200 src=default\n"
                               "    \"YOU!,\" 0.5760 src=default\n"
                               "\"Hi you!,\" 0.7200\n"
                               "  [0:0:0-0:1:1] sel=1\n"
                               "    \"hi\" 0.9000 src=default\n"
                               "    \"Hi\" 0.7200 src=default\n"
                               "    \"HI\" 0.5760 src=default\n"
                               "  [0:3:0-0:4:0] sel=0\n"
                               "    \"you!,\" 0.9000 src=default\n"
                               "    \"You!,\" 0.7200 src=default\n"
                               "    \"YOU!,\" 0.5760 src=default\n"
                               "\"HI YOU!,\" 0.5760\n"
                               "  [0:0:0-0:1:1] sel=2\n"
                               "    \"hi\" 0.9000 src=default\n"
                               "    \"Hi\" 0.7200 src=default\n"
                               "    \"HI\" 0.5760 src=default\n"
                               "  [0:3:0-0:4:0] sel=2\n"
                               "    \"you!,\" 0.9000 src=default\n"
                               "    \"You!,\" 0.7200 src=default\n"
                               "    \"YOU!,\" 0.5760 src=default\n"
                               "\"hi you?,\" 0.4608\n"
                               "  [0:0:0-0:1:1] sel=0\n"
                               "    \"hi\" 0.9000 src=default\n"
                               "    \"Hi\" 0.7200 src=default\n"
                               "    \"HI\" 0.5760 src=default\n"
                               "  [0:3:0-0:4:0] sel=0\n"
                               "    \"you!,\" 0.9000 src=default\n"
                               "    \"You!,\" 0.7200 src=default\n"
                               "    \"YOU!,\" 0.5760 src=default\n");
    // Characters: each from its own tap or typed character; the typed
    // character's other candidate comes next.
    EXPECT_EQ(characterReadings(result, 1), "0:3:0-0:4:0 y/Y;0:3:0-0:4:0 o/O;0:3:0-0:4:0 u/U;0:3:0-0:3:0 !/?;0:4:0-0:4:0 ,;");
    release(result);

    // The layout kept: an ink input's, so hit tests work; the typed text has
    // no item, the typed character one of its own kind; the up point that
    // repeats the last is not added.
    EXPECT_EQ(support->isKindOf(engine, native, QZ_T_TEXT_INPUT), 1);
    EXPECT_EQ(support->isKindOf(engine, native, QZ_T_KEYBOARD_INPUT), 1);
    EXPECT_EQ(layouts->itemCount(engine, native, 0), 5);
    EXPECT_EQ(layouts->itemKind(engine, native, 0, 3), QZ_ITEM_TYPED_CHARACTER);
    const float* xy = nullptr;
    int32_t count = 0;
    ASSERT_EQ(layouts->itemPoints(engine, native, 0, 0, &xy, &count), 1);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(layouts->itemPoints(engine, native, 0, 2, &xy, &count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(support->release(engine, native), 1);
    release(input);
}

TEST_F(KeyboardTest, ATapFindsTheKeyItHitsOrTheNearestAndNoKeysReadAQuestionMark)
{
    input = create(QZ_T_KEYBOARD_INPUT);
    addKey(0, 0, 60, "a");
    addKey(100, 0, 60, "b");
    // A key with two readings: the more probable first.
    qzObject list = create(QZ_T_CHARACTER_CANDIDATES);
    for (const auto& [text, p] : {std::pair{"c", 0.2f}, std::pair{"C", 0.7f}}) {
        const qzText record = engineText(text);
        ASSERT_EQ(characters->addCandidate(engine, list, nullptr, &record, p), 1);
    }
    ASSERT_EQ(keys->addKey(engine, layoutObject(), list, 200, 0, 60, 60, 0), 1);
    release(list);
    tap(0, 0, 0);                                                // a
    penStroke({95, 30, 40, 30}, 1);                              // down nearest b, moving onto a
    penStroke({1000, 30}, 2);                                    // nearest C
    qzObject result = finish();
    EXPECT_EQ(dump(result, 1), "\"abC\" 0.9000\n\"AbC\" 0.7200\n\"ABC\" 0.5760\n");
    release(result);

    // A layout without keys: a question mark for each tap.
    ASSERT_EQ(tick(input, 0), 1);
    layoutObject();
    qzObject empty = run(textObject, input);
    EXPECT_EQ(firstLabel(empty), "?");
    release(empty);
    release(textObject);
    release(layout);
    release(input);
}

TEST_F(KeyboardTest, PenEventsOutOfOrderAreRefused)
{
    input = create(QZ_T_KEYBOARD_INPUT);
    EXPECT_EQ(keyboard->penMove(engine, input, 1, 1, 0), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE);
    ASSERT_EQ(keyboard->penDown(engine, input, 1, 1, 5, 0), 1);
    EXPECT_EQ(keyboard->penDown(engine, input, 1, 1, 6, 0), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE);
    EXPECT_EQ(keyboard->penUp(engine, input, 2, 2, 6), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE);
    EXPECT_EQ(keyboard->penMove(engine, input, NAN, 2, 5), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    // A unit opened meanwhile does not move the stroke.
    ASSERT_EQ(units->startInputUnit(engine, input, QZ_UNIT_WORD), 1);
    ASSERT_EQ(keyboard->penMove(engine, input, 3, 3, 5), 1);
    ASSERT_EQ(keyboard->penUp(engine, input, 4, 4, 5), 1);
    qzObject native = support->nativeObject(engine, input);
    const float* xy = nullptr;
    int32_t count = 0;
    ASSERT_EQ(layouts->itemPoints(engine, native, 0, 0, &xy, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(layouts->itemCount(engine, native, 1), 0);
    // A clear ends an open stroke.
    ASSERT_EQ(keyboard->penDown(engine, input, 1, 1, 7, 0), 1);
    ASSERT_EQ(clears->clear(engine, input, 1), 1);
    EXPECT_EQ(keyboard->penUp(engine, input, 1, 1, 7), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_STATE);
    // The keyboard's own calls are the keyboard input's only.
    qzObject plain = create(QZ_T_TEXT_INPUT);
    EXPECT_EQ(keyboard->penDown(engine, plain, 1, 1, 0, 0), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    qzObject keyLayout = create(QZ_T_KEYBOARD_LAYOUT);
    qzObject none = create(QZ_T_CHARACTER_CANDIDATES);
    EXPECT_EQ(keys->addKey(engine, keyLayout, none, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    for (qzObject o : {plain, keyLayout, none, input})
        release(o);
}

} // namespace
