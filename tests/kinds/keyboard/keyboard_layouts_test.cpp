// The built-in keyboard layouts, byte for byte, and their lines as the
// keyboard kind's script check reads them.
#include "kinds/keyboard/keyboard_configuration_parser.h"
#include "kinds/keyboard/keyboard_field.h"
#include "kinds/keyboard/keyboard_layouts.h"

#include "recognition/script_check.h"

#include <gtest/gtest.h>

using namespace quillane;

// Pins the text of both built-in keyboard layouts and then feeds the same text through the
// keyboard configuration parser. The first test compares the names, the order, every character and
// the line counts. The second puts each layout into a script, reads it back as keys of a field and
// expects one key per line without any message. A change to a layout therefore has to be made here
// too and must still parse.
TEST(KeyboardLayouts, AreBuiltInByteForByte)
{
    // Asserted, since the lines below index entries 0 and 1 and would read past the end of a
    // shorter list.
    ASSERT_EQ(keyboardLayouts().size(), 2u);
    EXPECT_EQ(keyboardLayouts()[0].name, L"en_US");
    EXPECT_EQ(keyboardLayouts()[1].name, L"fr_FR");
    // After the command come x, y, width, height, flags, character and probability: "AddKey 84 563
    // 60 60 0 1 0" is a 60 by 60 key at (84, 563) for the character 1 with flags 0 and probability
    // 0. The 0 key is listed first although it stands to the right of the 9.
    EXPECT_EQ(keyboardLayoutText(0),
              L"AddKey 624 563 60 60 0 0 0\n"
              L"AddKey 84 563 60 60 0 1 0\nAddKey 144 563 60 60 0 2 0\nAddKey 204 563 60 60 0 3 0\n"
              L"AddKey 264 563 60 60 0 4 0\nAddKey 324 563 60 60 0 5 0\nAddKey 384 563 60 60 0 6 0\n"
              L"AddKey 444 563 60 60 0 7 0\nAddKey 504 563 60 60 0 8 0\nAddKey 564 563 60 60 0 9 0\n"
              L"AddKey 84 633 60 60 0 q 0\nAddKey 144 633 60 60 0 w 0\nAddKey 204 633 60 60 0 e 0\n"
              L"AddKey 264 633 60 60 0 r 0\nAddKey 324 633 60 60 0 t 0\nAddKey 384 633 60 60 0 y 0\n"
              L"AddKey 444 633 60 60 0 u 0\nAddKey 504 633 60 60 0 i 0\nAddKey 564 633 60 60 0 o 0\n"
              L"AddKey 624 633 60 60 0 p 0\n"
              L"AddKey 114 703 60 60 0 a 0\nAddKey 174 703 60 60 0 s 0\nAddKey 234 703 60 60 0 d 0\n"
              L"AddKey 294 703 60 60 0 f 0\nAddKey 354 703 60 60 0 g 0\nAddKey 414 703 60 60 0 h 0\n"
              L"AddKey 474 703 60 60 0 j 0\nAddKey 534 703 60 60 0 k 0\nAddKey 594 703 60 60 0 l 0\n"
              L"AddKey 174 773 60 60 0 z 0\nAddKey 234 773 60 60 0 x 0\nAddKey 294 773 60 60 0 c 0\n"
              L"AddKey 354 773 60 60 0 v 0\nAddKey 414 773 60 60 0 b 0\nAddKey 474 773 60 60 0 n 0\n"
              L"AddKey 534 773 60 60 0 m 0\n"
              L"AddKey 229 843 60 60 0 , 0\nAddKey 289 843 250 60 0 \\  0\nAddKey 539 843 60 60 0 . 0\n");
    EXPECT_EQ(keyboardLayoutText(1),
              L"AddKey 624 563 60 60 0 0 0\n"
              L"AddKey 84 563 60 60 0 1 0\nAddKey 144 563 60 60 0 2 0\nAddKey 204 563 60 60 0 3 0\n"
              L"AddKey 264 563 60 60 0 4 0\nAddKey 324 563 60 60 0 5 0\nAddKey 384 563 60 60 0 6 0\n"
              L"AddKey 444 563 60 60 0 7 0\nAddKey 504 563 60 60 0 8 0\nAddKey 564 563 60 60 0 9 0\n"
              L"AddKey 84 633 60 60 0 a 0\nAddKey 144 633 60 60 0 z 0\nAddKey 204 633 60 60 0 e 0\n"
              L"AddKey 264 633 60 60 0 r 0\nAddKey 324 633 60 60 0 t 0\nAddKey 384 633 60 60 0 y 0\n"
              L"AddKey 444 633 60 60 0 u 0\nAddKey 504 633 60 60 0 i 0\nAddKey 564 633 60 60 0 o 0\n"
              L"AddKey 624 633 60 60 0 p 0\n"
              L"AddKey 84 703 60 60 0 q 0\nAddKey 144 703 60 60 0 s 0\nAddKey 204 703 60 60 0 d 0\n"
              L"AddKey 264 703 60 60 0 f 0\nAddKey 324 703 60 60 0 g 0\nAddKey 384 703 60 60 0 h 0\n"
              L"AddKey 444 703 60 60 0 j 0\nAddKey 504 703 60 60 0 k 0\nAddKey 564 703 60 60 0 l 0\n"
              L"AddKey 624 703 60 60 0 m 0\n"
              L"AddKey 114 773 60 60 0 ? 0\nAddKey 174 773 60 60 0 w 0\nAddKey 234 773 60 60 0 x 0\n"
              L"AddKey 294 773 60 60 0 c 0\nAddKey 354 773 60 60 0 v 0\nAddKey 414 773 60 60 0 b 0\n"
              L"AddKey 474 773 60 60 0 n 0\nAddKey 534 773 60 60 0 : 0\nAddKey 594 773 60 60 0 ! 0\n"
              L"AddKey 168 843 60 60 0 , 0\nAddKey 228 843 250 60 0 \\  0\nAddKey 478 843 60 60 0 . 0\n");
    // By rows: 10 digits, 10, 9 and 7 letters, then comma, space bar and full stop, 39 in all.
    EXPECT_EQ(keyboardLayouts()[0].lines.size(), 39u);
    // Here the rows hold 10, 10, 10, 9 and 3 keys.
    EXPECT_EQ(keyboardLayouts()[1].lines.size(), 42u);
    // Index 2 is one past the last layout and gives empty text instead of a failure.
    EXPECT_EQ(keyboardLayoutText(2), L"");
}

TEST(KeyboardLayouts, EveryLineIsAKeyOfTheScriptCheck)
{
    for (std::size_t index = 0; index < keyboardLayouts().size(); ++index) {
        // Without a "StartField" line the stroke and the keys all land in the "Default" field,
        // which passes without a resource and is read back as field 0.
        const auto checked = qztest::checkScript<KeyboardRecognitionConfigurationParser, KeyboardRecognitionField>(
            L"AddStroke 1 1\n" + keyboardLayoutText(index));
        EXPECT_TRUE(checked.messages.empty()) << index;
        const std::vector<KeyObject>& keys = checked.field(0).keys();
        // Guards the index below: with no keys, size minus 2 would wrap around to a huge number.
        ASSERT_EQ(keys.size(), keyboardLayouts()[index].lines.size());
        // The space bar's candidate is one blank.
        const KeyObject& space = keys[keys.size() - 2];
        // The layout writes this key as a backslash and a blank, then the separating blank and the
        // probability; the backslash must not reach the candidate.
        EXPECT_EQ(space.candidates, (std::vector<CharacterCandidate>{{L" ", 0.0f}}));
        EXPECT_EQ(space.box.width, 250.0f);
    }
}
