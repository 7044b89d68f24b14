// What an indexer finds in ink: its words, each with its label and the ink
// it covers, in order. The engine's own indexing groups the strokes into
// words by the text kind's word-break rule and labels each from the words
// of the indexer's resources as the text kind labels handwriting; a scripted
// answer gives the words outright:
//
//   "answer": {"kind": "inksearch",
//              "words": [{"label": "hello", "ranges": [[0, 0, 0, 0, 1, -1]]}, ...]}
//
// ranges: [firstList, firstStroke, firstPoint, lastList, lastStroke,
// lastPoint], 16-bit numbers, strokes numbered in list 0 in the order the
// input received them; a lastPoint of -1 is that stroke's last point. A word
// may have no ranges.
#pragma once

#include "engine/core/registry.h"
#include "engine/include/qz_engine_inksearch.h"
#include "engine/kinds/text/text_input.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace qzengine {

// No index holds more words (INPUT_LIMIT_EXCEEDED).
constexpr size_t kMaxIndexWords = 65535;

struct IndexedWord {
    std::string label; // UTF-8
    std::vector<qzInputRange> ranges;
};
using IndexedWords = std::vector<IndexedWord>;

class InkSearchAnswer : public Answer {
public:
    IndexedWords words;
};

// Throws EngineError(INVALID_CONFIGURATION) for anything the form above refuses.
std::shared_ptr<const Answer> parseInkSearchAnswer(const nlohmann::json& answer);

// The scripted words with each lastPoint of -1 made the input's.
IndexedWords resolvedWords(const InkSearchAnswer& answer, const LayoutData& layout);

// The engine's own words of the layout's strokes, labelled from the word list.
IndexedWords defaultWords(const LayoutData& layout, const std::vector<std::string>& wordList);

// QZ_T_INK_INDEX: the words of one indexing run.
class InkIndex : public Object {
public:
    explicit InkIndex(std::shared_ptr<const IndexedWords> words) : Object(QZ_T_INK_INDEX), words_(std::move(words)) {}
    const IndexedWords& words() const { return *words_; }

private:
    std::shared_ptr<const IndexedWords> words_;
};

} // namespace qzengine
