// The texts of the result trees' items and how the tree's searches match
// them, kept apart from the tree control so that they are tested without a
// display.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillane {

inline constexpr std::wstring_view kRootItemText = L"Recognition result";
inline constexpr std::wstring_view kLabelPrefix = L"Label: ";
inline constexpr std::wstring_view kCandidatesText = L"Candidates";
inline constexpr std::wstring_view kSegmentsText = L"Segments";
inline constexpr std::wstring_view kCorrectionsText = L"Corrections";
inline constexpr std::wstring_view kScratchOutText = L"Scratch out";
inline constexpr std::wstring_view kErasedText = L"Erased";

// "Label: " and the label.
std::wstring labelInfoText(std::wstring_view label);
// "%6.4f", the form of every score item.
std::wstring scoreNumberText(double score);
// "Normalized recognition score: %6.4f".
std::wstring normalizedScoreText(double score);
// "Selected candidate index: %d".
std::wstring selectedCandidateIndexText(int index);

// The top-level item of a result: "[" name "]", or "[Field n]" for an unnamed
// one, n being the number of top-level items before it plus one; then four
// blanks and the kind's summary.
std::wstring resultItemText(std::wstring_view name, std::size_t topLevelCount, std::wstring_view summary);

bool isLabelText(std::wstring_view text);
// Segment items that stand for no ink: empty ones, and those of a quoted
// blank.
bool isSkippedSegmentText(std::wstring_view text);
// The searched text of a label item: after its first double quote up to the
// next one (to the end without a second one); empty without a double quote.
std::wstring quotedLabel(std::wstring_view text);

// Whether an item's text matches a search: the whole text or a part of it,
// with both lowered character by character unless case matters.
bool treeTextMatches(std::wstring_view text, std::wstring_view pattern, bool wholeText, bool matchCase);

} // namespace quillane
