// Item texts of the result trees and how the tree's searches match them.
#include "recognition/tree_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillane;

TEST(TreeTexts, InfoItems)
{
    EXPECT_EQ(labelInfoText(L"hello"), L"Label: hello");
    EXPECT_EQ(normalizedScoreText(0.5), L"Normalized recognition score: 0.5000");
    // Four decimals, rounded and not cut: 0.123456 becomes 0.1235, where cutting would give
    // 0.1234.
    EXPECT_EQ(normalizedScoreText(0.123456), L"Normalized recognition score: 0.1235");
    // Values outside 0 to 1 are written as they are, neither clamped nor replaced by a word.
    EXPECT_EQ(normalizedScoreText(-1.0), L"Normalized recognition score: -1.0000");
    EXPECT_EQ(normalizedScoreText(12.5), L"Normalized recognition score: 12.5000");
    EXPECT_EQ(selectedCandidateIndexText(3), L"Selected candidate index: 3");
    EXPECT_EQ(selectedCandidateIndexText(-1), L"Selected candidate index: -1");
}

TEST(TreeTexts, ResultItemNamesTheFieldOrNumbersIt)
{
    // A name wins over the index. Without one the zero-based index is shown plus one, so 4 gives
    // "Field 5". The four blanks after the bracket stay even when the label is empty.
    EXPECT_EQ(resultItemText(L"total", 0, L"x+1"), L"[total]    x+1");
    EXPECT_EQ(resultItemText(L"", 0, L""), L"[Field 1]    ");
    EXPECT_EQ(resultItemText(L"", 4, L"abc"), L"[Field 5]    abc");
}

TEST(TreeTexts, LabelFilterTextIsBetweenTheFirstTwoQuotes)
{
    struct Case {
        std::wstring text;
        bool label;
        std::wstring quoted;
    };
    // The two functions are independent: isLabelText needs the exact start "Label: " with its
    // capital and blank, while quotedLabel looks at quotes only. A missing second quote takes the
    // rest of the text. No quotes and an empty pair both give an empty string, so the result alone
    // cannot tell them apart.
    const std::vector<Case> cases = {
        {L"Label: \"hello\"", true, L"hello"},
        {L"Label: \"hello\" and \"world\"", true, L"hello"},
        {L"Label: \"open", true, L"open"},
        {L"Label: hello", true, L""},
        {L"Label: \"\"", true, L""},
        {L"Label:\"x\"", false, L"x"},
        {L"label: \"x\"", false, L"x"},
        {L"", false, L""},
    };
    for (const Case& c : cases) {
        // Narrowing character by character is good enough for the message because the texts of
        // these cases are ASCII.
        EXPECT_EQ(isLabelText(c.text), c.label) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(quotedLabel(c.text), c.quoted) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(TreeTexts, SearchMatchesWholeOrPartWithOrWithoutCase)
{
    struct Case {
        std::wstring text;
        std::wstring pattern;
        bool whole;
        bool matchCase;
        bool matches;
    };
    // An empty pattern is part of every text but equals only an empty one, so "abc" matches it in
    // part and not as a whole. A pattern longer than the text, "abc" in "ab", does not match.
    const std::vector<Case> cases = {
        {L"hello", L"hello", true, true, true},     {L"Hello", L"hello", true, true, false},
        {L"Hello", L"hello", true, false, true},    {L"hello world", L"hello", true, false, false},
        {L"hello world", L"WORLD", false, false, true}, {L"hello world", L"WORLD", false, true, false},
        {L"abc", L"", false, true, true},           {L"abc", L"", true, true, false},
        {L"", L"", true, true, true},               {L"ab", L"abc", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(treeTextMatches(c.text, c.pattern, c.whole, c.matchCase), c.matches)
            << std::string(c.text.begin(), c.text.end()) << " / " << std::string(c.pattern.begin(), c.pattern.end())
            << " whole " << c.whole << " case " << c.matchCase;
    }
}
