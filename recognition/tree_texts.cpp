/*
 * Builds the texts shown in the result trees and tests or searches them again. Because items are
 * recognised by their text, the builders and the tests share the prefix constants of the header;
 * labelInfoText and isLabelText, for instance, must agree on kLabelPrefix.
 */
#include "recognition/tree_texts.h"

#include "document/number_text.h"

#include <cwctype>

namespace quillane {

namespace {

// Works one character at a time, so the length stays the same; which letters change depends on the
// C locale.
std::wstring lowered(std::wstring_view text)
{
    std::wstring result(text);
    for (wchar_t& c : result)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return result;
}

} // namespace

std::wstring labelInfoText(std::wstring_view label)
{
    return std::wstring(kLabelPrefix) + std::wstring(label);
}

std::wstring scoreNumberText(double score)
{
    std::wstring number = formatFixed(score, 4);
    // Six is a minimum width: 12.5 becomes "12.5000", seven characters, and is not cut.
    if (number.size() < 6)
        number.insert(0, 6 - number.size(), L' ');
    return number;
}

std::wstring normalizedScoreText(double score)
{
    return L"Normalized recognition score: " + scoreNumberText(score);
}

std::wstring selectedCandidateIndexText(int index)
{
    return L"Selected candidate index: " + std::to_wstring(index);
}

std::wstring resultItemText(std::wstring_view name, std::size_t topLevelCount, std::wstring_view summary)
{
    // With two items already present, an unnamed result becomes "[Field 3]". The count must be
    // taken before the new item is added.
    const std::wstring field = name.empty() ? L"Field " + std::to_wstring(topLevelCount + 1) : std::wstring(name);
    return L"[" + field + L"]    " + std::wstring(summary);
}

bool isLabelText(std::wstring_view text)
{
    return text.starts_with(kLabelPrefix);
}

bool isSkippedSegmentText(std::wstring_view text)
{
    return text.empty() || text.starts_with(L"  \" \"  ");
}

std::wstring quotedLabel(std::wstring_view text)
{
    const std::size_t open = text.find(L'"');
    if (open == std::wstring_view::npos)
        return {};
    const std::size_t close = text.find(L'"', open + 1);
    // For the text Label: "x" the quotes are at 7 and 9, so the length is 9 - 7 - 1 = 1. Without a
    // closing quote, npos as the length takes the rest.
    return std::wstring(text.substr(open + 1, close == std::wstring_view::npos ? close : close - open - 1));
}

bool treeTextMatches(std::wstring_view text, std::wstring_view pattern, bool wholeText, bool matchCase)
{
    if (!matchCase) {
        const std::wstring a = lowered(text);
        const std::wstring b = lowered(pattern);
        // An empty pattern is part of any text, but as a whole text it matches just an empty one.
        return wholeText ? a == b : a.find(b) != std::wstring::npos;
    }
    return wholeText ? text == pattern : text.find(pattern) != std::wstring_view::npos;
}

} // namespace quillane
