// The analyzer tree's item texts as written and as drawing and the stroke
// selection read them back, whatever the process locale.
#include "kinds/analyzer/analyzer_tree_texts.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace quillane;

namespace {

// Builds one stroke per count. The points stay at their default, as range expansion depends only
// on how many there are: {5, 8} gives a stroke with indexes 0 to 4 and one with 0 to 7.
StrokeList strokesOf(std::initializer_list<int> pointCounts)
{
    StrokeList strokes;
    for (const int count : pointCounts)
        strokes.append(Stroke(static_cast<std::size_t>(count), Point{}));
    return strokes;
}

} // namespace

TEST(AnalyzerTreeTexts, InkRangesWrittenAndReadBack)
{
    EXPECT_EQ(analyzerInkRangeText({}), L"Ink range: ");
    // The ends are floats and are rounded to the nearest whole point, not cut off: 2.4 is written
    // as 2 and 7.6 as 8.
    EXPECT_EQ(analyzerInkRangeText({{0, 0, 12}, {3, 2.4f, 7.6f}}), L"Ink range: 0:0-12,3:2-8");

    struct Case {
        const wchar_t* text;
        std::vector<InputRange> ranges;
    };
    // The texts are what follows the colon of "Ink range:", so a written one begins with a space.
    const Case cases[] = {
        {L" 0:0-12,3:2-8", {{0, 0, 12}, {3, 2, 8}}},
        {L" ", {}},
        {L"", {}},
        // A part that does not read is skipped; the others still count.
        {L" 1:x-3,2:0-4", {{2, 0, 4}}},
        {L" 1:3,2:1-2", {{2, 1, 2}}},
        // Edited texts: a negative stroke names no ink.
        {L" -1:0-3,4:0-1", {{4, 0, 1}}},
        {L" 99999999999:0-3", {}},
    };
    for (const Case& c : cases) {
        std::vector<InputRange> ranges;
        parseInkRangeText(c.text, ranges);
        EXPECT_EQ(ranges, c.ranges) << c.text;
    }
}

TEST(AnalyzerTreeTexts, InputRangesSpreadOverWholeStrokesBetweenTheirEnds)
{
    const StrokeList strokes = strokesOf({5, 8, 3, 4});
    std::vector<InputRange> ranges;
    // From point 2 of stroke 0 to point 1 of stroke 2: the first stroke runs to its last point, 4,
    // the stroke between is taken whole as 0-7, and the last starts at 0. The second range stays
    // within stroke 3 and is kept as it is.
    expandInputRanges(strokes, {{0, 0, 2, 0, 2, 1}, {0, 3, 1, 0, 3, 2}}, ranges);
    EXPECT_EQ(ranges, (std::vector<InputRange>{{0, 2, 4}, {1, 0, 7}, {2, 0, 1}, {3, 1, 2}}));

    // Strokes the list does not hold add nothing, before or after it.
    ranges.clear();
    // Strokes -2, -1, 4, 5 and 6 do not exist. Stroke 0 ends at the stated point 3, while stroke 3
    // runs to its own last point, because the stated end belongs to stroke 6.
    expandInputRanges(strokes, {{0, -2, 0, 0, 0, 3}, {0, 3, 0, 0, 6, 1}}, ranges);
    EXPECT_EQ(ranges, (std::vector<InputRange>{{0, 0, 3}, {3, 0, 3}}));
}

TEST(AnalyzerTreeTexts, MeasuresAndPointsInTheClassicFormWhateverTheLocale)
{
    // German writes a decimal comma, which would show up in the texts and stop the reading at the
    // point. The call returns null where the locale is not installed; the checks then run in the
    // current one.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(leftTopPointText(10.5f, -2.25f), L"Left top point (x=10.50, y=-2.25)");
    EXPECT_EQ(measureText(L"Width", 80.0f), L"Width = 80.00");
    EXPECT_EQ(endPointText(L"P2", 1.0f, 2.5f), L"P2 (x=1.00, y=2.50)");
    const PointText point = parsePointText(L"Left top point (x=10.50, y=-2.25)");
    EXPECT_DOUBLE_EQ(point.x, 10.5);
    EXPECT_DOUBLE_EQ(point.y, -2.25);
    EXPECT_DOUBLE_EQ(valueAfterEquals(L"Height =  20.00 "), 20.0);
    if (german != nullptr)
        std::setlocale(LC_ALL, "C");

    // What does not read leaves 0.
    EXPECT_DOUBLE_EQ(valueAfterEquals(L"Height"), 0.0);
    EXPECT_DOUBLE_EQ(valueAfterEquals(L"Height = x"), 0.0);
    EXPECT_DOUBLE_EQ(parsePointText(L"P1 x=1, y=2").x, 0.0);
    EXPECT_DOUBLE_EQ(parsePointText(L"P1 (x=1)").y, 0.0);
}

TEST(AnalyzerTreeTexts, CountsStrokeNumbersAndCellReferences)
{
    // -1 stands for both a missing and a negative number, so callers have one value to test.
    EXPECT_EQ(strokeNumberOfText(L"Stroke 12"), 12);
    EXPECT_EQ(strokeNumberOfText(L"Stroke"), -1);
    EXPECT_EQ(strokeNumberOfText(L"Stroke -3"), -1);

    EXPECT_EQ(groupCellText(2, 0), L"Cell 2 : Table 0");
    const CellReference reference = parseGroupCellText(L"Cell 2 : Table 0");
    EXPECT_EQ(reference.cell, L"Cell 2");
    EXPECT_EQ(reference.table, L"Table 0");

    // Four different numbers show which entry lands where: the first pair before the colon, the
    // second behind it.
    qzAnalyzerCell cell{};
    cell.position[0] = 0;
    cell.position[1] = 1;
    cell.position[2] = 2;
    cell.position[3] = 3;
    EXPECT_EQ(cellPositionText(cell), L"Position = 0-1:2-3");
}

TEST(AnalyzerTreeTexts, StrokeGroupsInTheirListedOrderWithTheirPictureNames)
{
    std::vector<std::wstring> words;
    std::vector<std::string> kinds;
    for (const StrokeGroup& group : strokeGroups()) {
        words.push_back(group.word);
        kinds.push_back(strokeGroupKind(group.word));
    }
    EXPECT_EQ(words, (std::vector<std::wstring>{L"TEXT", L"NON TEXT", L"TABLES", L"UNDERLINES", L"CORRECTION",
                                                L"SHAPES", L"ERASED"}));
    // Only the first letter stays a capital, also in a group of two words: "NON TEXT" becomes "Non
    // text".
    EXPECT_EQ(kinds, (std::vector<std::string>{"Text", "Non text", "Tables", "Underlines", "Correction", "Shapes",
                                               "Erased"}));
}
