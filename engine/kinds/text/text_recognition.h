// The substitute's default text recognition: deterministic, from the input's
// layout, the words the text object knows and its settings. Rows become words
// (strings split at blanks, characters run together, strokes grouped by the
// word-break rule and labelled from the word list, or read as key taps on a
// keyboard input); words not in the word list give way to the nearest one
// unless out-of-lexicon words are allowed. The label is the words of each row
// joined by blanks, rows joined by line feeds; its variants, the words' and
// the characters' candidates follow from it, and the tagger's tags from the
// rows and strokes.
#pragma once

#include "engine/kinds/text/text_answer.h"
#include "engine/kinds/text/text_input.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qzengine {

class Tagger;

// No list of candidates is longer, whatever a list size says: the script's
// own limit, which keeps a huge size from driving the work.
constexpr uint32_t kMaxListSize = 20;
// Words longer than this take no part in the word list.
constexpr size_t kMaxKnownWordLength = 64;

struct TextSettings {
    uint32_t charListSize = 3;
    uint32_t wordListSize = 5;
    uint32_t textListSize = 10;
    bool discardCase = false;
    int32_t casing = QZ_CASE_LEGACY;
    int32_t accentuation = QZ_ACCENTUATION_STRICT;
    bool outOfLexicon = false;
};

struct KnownWord {
    std::string text;
    std::string source; // the candidates' "Source:"
};

// The word list of a run, with the matching its settings ask for: STRICT
// case compares exactly, LEGACY also lets a capital first letter match, LAX
// ignores case; LAX accentuation ignores accents.
class TextKnowledge {
public:
    TextKnowledge(std::vector<KnownWord> words, TextSettings settings);
    const std::vector<KnownWord>& words() const { return words_; }
    const std::vector<std::string>& texts() const { return texts_; }
    const std::vector<std::u32string>& codePoints() const { return codePoints_; }
    const TextSettings& settings() const { return settings_; }
    // The listed word the word matches, or null.
    const KnownWord* find(std::u32string_view word) const;

private:
    std::u32string key(std::u32string_view word) const;

    std::vector<KnownWord> words_;
    std::vector<std::string> texts_;
    std::vector<std::u32string> codePoints_;
    TextSettings settings_;
    std::unordered_map<std::u32string, size_t> index_;
};

// What a tap on a keyboard gives: the candidates of the key at the point
// (none without keys). Keyboard layouts are such readers.
class TapReader {
public:
    virtual ~TapReader() = default;
    virtual std::vector<Alternative> keyAt(float x, float y) const = 0;
};

// The tags the tagger looks for: the text block, each row's line, and each
// zig-zag stroke over earlier ink as a scratch-out.
std::shared_ptr<const TagList> textTags(const LayoutData& layout, const Tagger& tagger);

// keys: null when no keyboard layout is attached; tagger: null without one.
TextRecognition recognizeText(SharedLayout layout, std::shared_ptr<const TextKnowledge> knowledge, bool taps,
                              const TapReader* keys, const Tagger* tagger);

} // namespace qzengine
