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
