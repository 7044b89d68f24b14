/*
 * Checks the path from three script texts to the rows a user reads. The texts are joined into one
 * list of lines, the parser's messages count along that list, and a line map leads a number back
 * to its box and the line within it. A message's level then settles the prefix and colour of its
 * row.
 */
#include "dialogs/script_editor/script_validation.h"
#include "recognition/test_kind/test_kind.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(ScriptNumbering, BoxesAreNumberedGeneralSessionSample)
{
    const auto numbered = numberScriptLines({L"", L"", L""});
    EXPECT_EQ(numbered.lines, (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_EQ(numbered.lineMap.at(2), (ScriptBoxLine{sampleBox, 0}));

    const auto more = numberScriptLines({L"g0\ng1\n", L"s0\r\n", L"p0\r\r\np1"});
    EXPECT_EQ(more.lines, (std::vector<std::wstring>{L"g0", L"g1", L"", L"s0", L"", L"p0\r", L"p1"}));
    EXPECT_EQ(more.lineMap.at(2), (ScriptBoxLine{generalBox, 2}));
    EXPECT_EQ(more.lineMap.at(4), (ScriptBoxLine{sessionBox, 1}));
    EXPECT_EQ(more.lineMap.at(6), (ScriptBoxLine{sampleBox, 1}));
    EXPECT_EQ(more.lineMap.size(), 7u);
}

TEST(ScriptValidation, MessagesAreAboutTheGlobalLineAndValidMeansNoMessage)
{
    qztest::TestParser parser;
    const auto clean = validateScriptTexts(parser, {L"", L"", L"AddActiveBox 0 0 10 10"});
    EXPECT_TRUE(clean.valid) << (clean.messages.empty() ? L"" : clean.messages[0].text).size();

    qztest::TestParser again;
    const auto bad =
        validateScriptTexts(again, {L"AddActiveBox 0 0 10 10\n", L"# session", L"Bogus 1\nAddActiveBox 0 0 5 5"});
    EXPECT_FALSE(bad.valid);
    ASSERT_FALSE(bad.messages.empty());
    const ParseMessage& unknown = bad.messages.front();
    EXPECT_EQ(unknown.level, ParseMessage::warning);
    EXPECT_EQ(unknown.line, 3);
    EXPECT_EQ(bad.lineMap.at(unknown.line), (ScriptBoxLine{sampleBox, 0}));
}

TEST(ErrorRows, PrefixAndColourFollowTheLevel)
{
    struct Case {
        std::int32_t level;
        std::wstring text;
        RowColour colour;
    };
    const Case cases[] = {
        {2, L"[ERR] m", {255, 0, 0}},
        {1, L"[WRN] m", {200, 70, 0}},
        {0, L"[INFO] m", {0, 0, 255}},
        {7, L"[INFO] m", {0, 0, 255}},
        {-1, L"[INFO] m", {0, 0, 255}},
    };
    for (const auto& c : cases) {
        const ErrorRow row = errorRow({5, L"m", c.level});
        EXPECT_EQ(row.text, c.text);
        EXPECT_EQ(row.colour, c.colour) << c.level;
    }
}
