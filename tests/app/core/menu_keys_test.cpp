/*
 * Checks the two ways a key event can meet a menu accelerator. isPressOf compares the key code and
 * the modifiers of a press, while isTypedAs compares the character that came out of it. The second
 * is needed for signs such as plus, whose key and Shift state depend on the keyboard layout.
 */
#include "app/core/menu_keys.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quillane;

namespace {

const MenuKey plus{'+'};
const MenuKey minus{'-'};
const MenuKey ctrlA{'A', true};
const MenuKey shiftLeft{314, false, true};

TEST(MenuKeysTest, APressMatchesTheKeyWithTheSameModifiers)
{
    // Modifiers must agree exactly: a Shift too many fails Ctrl+A just as a missing Ctrl does.
    struct Case {
        MenuKey accelerator;
        KeyPress press;
        bool matches;
    };
    const std::vector<Case> cases{
        {ctrlA, {'A', true}, true},
        {ctrlA, {'A', true, true}, false},
        {ctrlA, {'A'}, false},
        {shiftLeft, {314, false, true}, true},
        {shiftLeft, {314}, false},
        {minus, {'-'}, true},
        {minus, {'-', true}, false},
        // Shift+= on a US keyboard is the "=" key with Shift, not "+".
        {plus, {'=', false, true}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPressOf(c.accelerator, c.press), c.matches) << c.accelerator.code << " " << c.press.code;
}

TEST(MenuKeysTest, ABareSignIsMatchedByTheCharacterTypedWhateverShiftItTook)
{
    // Shift is not among the arguments, as the character already reflects it; the two flags are
    // Ctrl and Alt. So Shift+= that types a plus matches here, though isPressOf turns it down.
    EXPECT_TRUE(isTypedAs(plus, '+', false, false));
    EXPECT_TRUE(isTypedAs(minus, '-', false, false));
    EXPECT_FALSE(isTypedAs(plus, '=', false, false));
    EXPECT_FALSE(isTypedAs(plus, '-', false, false));
    // Ctrl or Alt make another key of it.
    EXPECT_FALSE(isTypedAs(plus, '+', true, false));
    EXPECT_FALSE(isTypedAs(plus, '+', false, true));
    // Accelerators with modifiers, letters, digits and named keys are keys.
    EXPECT_FALSE(isTypedAs(MenuKey{'+', true}, '+', false, false));
    EXPECT_FALSE(isTypedAs(MenuKey{'+', false, true}, '+', false, false));
    EXPECT_FALSE(isTypedAs(MenuKey{'A'}, 'A', false, false));
    EXPECT_FALSE(isTypedAs(MenuKey{'a'}, 'a', false, false));
    EXPECT_FALSE(isTypedAs(MenuKey{'5'}, '5', false, false));
    EXPECT_FALSE(isTypedAs(MenuKey{' '}, ' ', false, false));
    EXPECT_FALSE(isTypedAs(MenuKey{127}, 127, false, false));
    EXPECT_FALSE(isTypedAs(shiftLeft, 314, false, false));
}

} // namespace
