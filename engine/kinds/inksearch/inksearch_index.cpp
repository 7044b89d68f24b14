/*
 * Produces the word list of an ink index, either from a scripted answer or by grouping the
 * layout's strokes. A script is checked once by parseInkSearchAnswer and later fitted to a
 * particular layout by resolvedWords, while defaultWords works from the strokes alone. Both number
 * strokes through strokesOf, so a stroke number means the same in either list.
 */
#include "engine/kinds/inksearch/inksearch_index.h"

#include "engine/core/error.h"
#include "engine/kinds/analyzer/answer_reading.h"
#include "engine/kinds/text/stroke_words.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace qzengine {

namespace {

// The input's strokes in the order it received them: list 0 of the ranges.
std::vector<const LayoutItem*> strokesOf(const LayoutData& layout)
{
    // The pointers refer into the layout, which must outlive the returned list.
    std::vector<const LayoutItem*> strokes;
    for (const LayoutRow& row : layout.rows)
        for (const LayoutItem& item : row.items)
            if (item.kind == QZ_ITEM_POINTS)
                strokes.push_back(&item);
    return strokes;
}

// Clamps rather than wraps: stroke 40000 becomes 32767, not a negative number.
int16_t number16(size_t value) { return static_cast<int16_t>(std::min<size_t>(value, INT16_MAX)); }

// points holds two values per point: 10 values are 5 points, so the last is 4. The max keeps a
// stroke without points at 0 instead of letting the unsigned subtraction wrap.
int16_t lastPointOf(const LayoutItem& stroke) { return number16(std::max<size_t>(stroke.points.size() / 2, 1) - 1); }

} // namespace

std::shared_ptr<const Answer> parseInkSearchAnswer(const nlohmann::json& value)
{
    const AnswerObject answer(value, {"kind", "words"});
    auto parsed = std::make_shared<InkSearchAnswer>();
    // An answer without words is still valid and yields an empty list.
    if (const nlohmann::json* words = answer["words"]) {
        answerSchema(answerArray(*words).size() <= kMaxIndexWords);
        for (const nlohmann::json& item : *words) {
            const AnswerObject word(item, {"label", "ranges"});
            const nlohmann::json& label = word.required("label");
            answerSchema(label.is_string());
            parsed->words.push_back({label.get<std::string>(), answerInputRanges(word["ranges"])});
        }
    }
    return parsed;
}

IndexedWords resolvedWords(const InkSearchAnswer& answer, const LayoutData& layout)
{
    const std::vector<const LayoutItem*> strokes = strokesOf(layout);
    // Resolved on a copy, so the answer keeps its -1 marks for the next layout.
    IndexedWords words = answer.words;
    for (IndexedWord& word : words)
        for (qzInputRange& range : word.ranges)
            if (range.lastPoint == -1) {
                // A stroke the input does not have ends at 0.
                const bool known = range.lastUnit == 0 && range.lastStroke >= 0 &&
                                   static_cast<size_t>(range.lastStroke) < strokes.size();
                range.lastPoint = known ? lastPointOf(*strokes[static_cast<size_t>(range.lastStroke)]) : int16_t{0};
            }
    return words;
}

IndexedWords defaultWords(const LayoutData& layout, const std::vector<std::string>& wordList)
{
    const std::vector<const LayoutItem*> strokes = strokesOf(layout);
    std::vector<StrokeBox> boxes;
    for (const LayoutItem* stroke : strokes)
        boxes.push_back(strokeBox(stroke->points));
    const StrokeWordLabeller labeller(wordList);
    IndexedWords words;
    for (const auto& [first, last] : strokeWords(boxes)) {
        // Tested before the push, so exactly 65535 words fit and one more fails the whole call.
        require(words.size() < kMaxIndexWords, QZ_E_INPUT_LIMIT_EXCEEDED);
        // first and last are both inclusive: strokes 2 to 4 ask the labeller for a word of 4 - 2 +
        // 1 = 3 strokes.
        const qzInputRange range{0, number16(first), 0, 0, number16(last), lastPointOf(*strokes[last])};
        words.push_back({labeller.label(last - first + 1, words.size()), {range}});
    }
    return words;
}

} // namespace qzengine
