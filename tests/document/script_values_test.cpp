/*
 * Feeds short wide-character texts to the readers of boxes, candidates and labels, then compares
 * the returned flag and the output arguments with a table row. Outputs are checked on failing rows
 * too, because the readers differ there: a box is stored whole or left alone, while candidates
 * read before the error stay in the list. Two tests give the stream a comma locale, and numbers
 * must still be read with a decimal point.
 */
#include "document/script_values.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quillane;

TEST(ScriptValues, ReadActiveBoxReadsAllFourOrNothing)
{
    struct Case {
        std::wstring text;
        bool ok;
        FloatBox box;
    };
    // A failing row expects the default box even when good numbers precede the error, as in "1 2 3
    // 1e99", where 1e99 is too large for a float. Text after the fourth number does not matter.
    const std::vector<Case> cases = {
        {L"10 20 30 40", true, {10, 20, 30, 40}},
        {L"10 20 -1 -1", true, {10, 20, -1, -1}},  // negative sizes are read all the same
        {L" 1.5\t2e1 3 4 extra", true, {1.5f, 20, 3, 4}},
        {L"10 20 30", false, {}},
        {L"a b c d", false, {}},
        {L"", false, {}},
        {L"1 2 3 1e99", false, {}},
    };
    for (const Case& c : cases) {
        std::wistringstream in(c.text);
        FloatBox box;
        EXPECT_EQ(readActiveBox(in, box), c.ok) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(box, c.box) << std::string(c.text.begin(), c.text.end());
    }

    // Other types with the same four members can be filled too. The flags follow the height, so a
    // write past the four floats would show in them.
    struct GuideBox {
        float x = 0, y = 0, width = -1, height = -1;
        unsigned char viewFlags[3] = {1, 2, 3};
    } guide;
    std::wistringstream in(L"1 2 3 4");
    ASSERT_TRUE(readActiveBox(in, guide));
    EXPECT_EQ(guide.width, 3);
    EXPECT_EQ(guide.viewFlags[2], 3);
}

TEST(ScriptValues, ReadActiveBoxIgnoresAStreamsDecimalComma)
{
    std::wistringstream in(L"0.5 1 2 3");
    in.imbue(quillane::testing::commaLocale());
    FloatBox box;
    EXPECT_TRUE(readActiveBox(in, box));
    EXPECT_EQ(box, FloatBox(0.5f, 1, 2, 3));
}

TEST(ScriptValues, ReadCharacterCandidates)
{
    struct Case {
        std::wstring text;
        bool ok;
        std::vector<CharacterCandidate> candidates;
    };
    // At least one pair must follow the box, and a probability here has to be above 0 and at most
    // 1. The word SPACE gives a blank. When "b" lacks its number the read fails, yet the pair
    // before it stays in the list.
    const std::vector<Case> cases = {
        {L"0 0 10 10 a 0.5 SPACE 0.3", true, {{L"a", 0.5f}, {L" ", 0.3f}}},
        {L"0 0 10 10 \\n 1", true, {{L"\n", 1.0f}}},
        {L"0 0 10 10", false, {}},
        {L"0 0 10 10 a 0", false, {}},
        {L"0 0 10 10 a 1.5", false, {}},
        {L"0 0 10 10 a 0.5 b", false, {{L"a", 0.5f}}},
        {L"0 0 10", false, {}},
    };
    for (const Case& c : cases) {
        std::wistringstream in(c.text);
        FloatBox box;
        std::vector<CharacterCandidate> candidates;
        EXPECT_EQ(readCharacterCandidates(in, box, candidates), c.ok) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(candidates, c.candidates) << std::string(c.text.begin(), c.text.end());
    }
}

namespace {

// Cuts wide characters down to char, which is enough for the ASCII texts in these failure
// messages.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(ScriptValues, ReadRestOfLineAndQuotedLabel)
{
    struct Case {
        std::wstring text;
        bool ok;
        std::wstring rest;   // what readRestOfLine gives
        std::wstring label;  // what readQuotedLabel gives
    };
    // Both readers trim blanks and stop at the line end. The label reader also removes one outer
    // pair of quotes and expands \n, so 'it's' gives it's, while a lone quote is no pair and
    // stays.
    const std::vector<Case> cases = {
        {L"  word  ", true, L"word", L"word"},
        {L"", false, L"unchanged", L"unchanged"},
        {L" 'a\\nb'", true, L"'a\\nb'", L"a\nb"},
        {L" '", true, L"'", L"'"},
        {L"''", true, L"''", L""},
        {L"'it's'", true, L"'it's'", L"it's"},
        {L" a b\t\r\nnext line", true, L"a b", L"a b"},
    };
    for (const Case& c : cases) {
        std::wistringstream rest(c.text), label(c.text);
        // The marker shows that a failed read leaves the output as it was.
        std::wstring restText = L"unchanged", labelText = L"unchanged";
        EXPECT_EQ(readRestOfLine(rest, restText), c.ok) << narrow(c.text);
        EXPECT_EQ(restText, c.rest) << narrow(c.text);
        EXPECT_EQ(readQuotedLabel(label, labelText), c.ok) << narrow(c.text);
        EXPECT_EQ(labelText, c.label) << narrow(c.text);
    }
}

TEST(ScriptValues, ReadCharacterCandidatesIntoACharacter)
{
    std::wistringstream in(L"1 2 3 4 a 0.5 SPACE 0.3");
    InputCharacterObject character;
    ASSERT_TRUE(readCharacterCandidates(in, character));
    EXPECT_EQ(character.box, FloatBox(1, 2, 3, 4));
    EXPECT_EQ(character.candidates, (std::vector<CharacterCandidate>{{L"a", 0.5f}, {L" ", 0.3f}}));

    std::wistringstream noBox(L"1 2 x");
    InputCharacterObject unset;
    EXPECT_FALSE(readCharacterCandidates(noBox, unset));
    EXPECT_TRUE(unset.box.isUnset());
}

TEST(ScriptValues, ReadCandidateList)
{
    struct Case {
        std::wstring text;
        bool ok;
        std::vector<CharacterCandidate> candidates;
    };
    // Here 0 is a valid probability, unlike in readCharacterCandidates. Exactly one blank
    // separates word, number and next pair, so "a  0.5" fails and "a 0.5  b 0.3" stops after its
    // first pair. A backslash keeps a blank inside a word.
    const std::vector<Case> cases = {
        {L"word 0.7", true, {{L"word", 0.7f}}},
        {L"  a 0 b 1 ", true, {{L"a", 0.0f}, {L"b", 1.0f}}},
        {L"new\\ york 0.25", true, {{L"new york", 0.25f}}},
        {L"a 0.5abc", true, {{L"a", 0.5f}}},  // the longest leading number
        {L"hello world", false, {}},          // a probability must be a number
        {L"a 0.5  b 0.3", false, {{L"a", 0.5f}}},
        {L"a  0.5", false, {}},
        {L"a 1.5", false, {}},
        {L"a -0.1", false, {}},
        {L"a", false, {}},
        {L"a 0.5 b", false, {{L"a", 0.5f}}},
        {L"", false, {}},
        {L"   ", false, {}},
    };
    for (const Case& c : cases) {
        std::wistringstream in(c.text);
        std::vector<CharacterCandidate> candidates;
        EXPECT_EQ(readCandidateList(in, candidates), c.ok) << narrow(c.text);
        EXPECT_EQ(candidates, c.candidates) << narrow(c.text);
    }

    // An empty remainder is fine for an object that holds a candidate already.
    KeyObject key;
    key.candidates.push_back({L"k", 1.0f});
    std::wistringstream empty(L" ");
    EXPECT_TRUE(readCandidateList(empty, key));
}

TEST(ScriptValues, ReadKeyCandidates)
{
    std::wistringstream in(L"1 2 3 4 -7 a 0.5 b 0.5");
    in.imbue(quillane::testing::commaLocale());
    KeyObject key;
    ASSERT_TRUE(readKeyCandidates(in, key));
    EXPECT_EQ(key.box, FloatBox(1, 2, 3, 4));
    EXPECT_EQ(key.flags, -7);
    EXPECT_EQ(key.candidates, (std::vector<CharacterCandidate>{{L"a", 0.5f}, {L"b", 0.5f}}));

    // The first two texts hold a complete box, but it must not be stored unless the flags after it
    // can be read as well.
    for (const wchar_t* text : {L"1 2 3 4", L"1 2 3 4 x a 1", L"1 2 3"}) {
        std::wistringstream bad(text);
        KeyObject untouched;
        untouched.flags = 9;
        EXPECT_FALSE(readKeyCandidates(bad, untouched)) << narrow(text);
        EXPECT_TRUE(untouched.box.isUnset() && untouched.flags == 9) << narrow(text);
    }
}
