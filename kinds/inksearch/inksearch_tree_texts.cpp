/*
 * Builds the two score texts, each with its own number format: the global score through
 * formatFixed, an occurrence's through scoreNumberText.
 */
#include "kinds/inksearch/inksearch_tree_texts.h"

#include "document/number_text.h"
#include "recognition/tree_texts.h"


namespace quillane {

std::wstring globalScoreText(float score)
{
    return L"global score = " + formatFixed(score);
}

std::wstring occurrenceScoreText(float score)
{
    return L"Score: " + scoreNumberText(score);
}

} // namespace quillane
