/*
 * Checks how string lists are built from narrow strings and joined into one text, and pins the
 * fixed lists of names word by word. The first two tests cover counts and separators at their
 * edges. The last compares whole lists, so a name added, dropped, respelled or moved fails it.
 */
#include "recognition/word_lists.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(WordLists, MakeStringListTakesTheCountGivenInOrder)
{
    // The count is an upper limit: 2 of three strings drops the last, zero or less gives an empty
    // list, and 9 with one string takes just that one. Duplicates stay.
    EXPECT_EQ(makeStringList(3, "b", "a", "b"), (StringList{L"b", L"a", L"b"}));
    EXPECT_EQ(makeStringList(2, "b", "a", "c"), (StringList{L"b", L"a"}));
    EXPECT_TRUE(makeStringList(0, "a").empty());
    EXPECT_TRUE(makeStringList(-4, "a").empty());
    EXPECT_EQ(makeStringList(9, "a"), StringList{L"a"});
    // Each byte is one character of that value.
    EXPECT_EQ(makeStringList(1, "caf\xE9"), StringList{L"caf\u00e9"});

    const char* const args[] = {"x", "", "y"};
    // An empty argument keeps its place in the list; a null array is accepted when the count is 0.
    EXPECT_EQ(makeStringListFromArgs(3, args), (StringList{L"x", L"", L"y"}));
    EXPECT_TRUE(makeStringListFromArgs(0, nullptr).empty());
}

TEST(WordLists, JoinPutsTheSeparatorBetweenNeighboursOnly)
{
    EXPECT_EQ(joinStringList({}, L';'), L"");
    EXPECT_EQ(joinStringList({L"one"}, L';'), L"one");
    // An empty element still gets its separators, so its place shows as two in a row.
    EXPECT_EQ(joinStringList({L"a", L"", L"c"}, L';'), L"a;;c");
    EXPECT_EQ(joinStringListWithBlanks({L"LEGACY_CASE", L"STRICT_CASE"}), L"LEGACY_CASE STRICT_CASE");
}

TEST(WordLists, EveryListAndText)
{
    // The first of each pair is a reference, so the lists must outlive this array.
    const std::pair<const StringList&, StringList> lists[] = {
        {accentuationSchemeNames(), {L"STRICT_ACCENTUATION", L"LAX_ACCENTUATION"}},
        {casingSchemeNames(), {L"LEGACY_CASE", L"STRICT_CASE", L"LAX_CASE"}},
        {inputUnitTypeNames(), {L"CHAR", L"GROUP", L"MULTI_LINE_TEXT", L"SINGLE_LINE_TEXT", L"WORD"}},
        {keyboardEditorTabNames(), {L"Keyboard", L"Text", L"Prediction"}},
        {textEditorTabNames(), {L"Text", L"Prediction"}},
        {textTagKindNames(),
         {L"TEXT_LINE", L"TEXT_BLOCK", L"CORRECTION_BLOCK", L"ERASURE", L"ERASED_TEXT", L"STRIKETHROUGH",
          L"DOUBLE_STRIKETHROUGH", L"CROSS_OUT", L"SCRATCH_OUT", L"INSERTED_TEXT", L"MISSING_PEN_LIFT",
          L"EMPHASIZED_CHARACTER", L"TEXT_COLUMN"}},
        {latexPackageNames(), {L"amsmath", L"amsthm", L"amssymb", L"bm", L"cancel", L"array", L"fourier"}},
        {analyzerProcessingLevelNames(), {L"STROKE_TYPE_LEVEL", L"TEXTLINE_LEVEL", L"RECOGNITION_LEVEL", L"ALL_LEVEL"}},
        {analyzerEditorTabNames(), {L"Analyzer", L"Text", L"Shape"}},
    };
    for (const auto& [list, expected] : lists)
        EXPECT_EQ(list, expected);
    // The prefix ends with the colon, without a blank after it.
    EXPECT_EQ(inputRangePrefix(), L"Input range:");
}
