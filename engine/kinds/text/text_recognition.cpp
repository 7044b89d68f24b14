/*
 * Turns laid-out rows into words, settles each word against the word list and ranks labels for the
 * whole text. recognizeText drives it: a WordReader collects the words, a Lexicalizer sets their
 * labels and known marks, and only then are the words joined into labels. Below the label
 * everything is computed on demand: WordSegments leads to WordCandidates, and these to
 * CharacterSegments, all sharing one Reading that keeps layout, knowledge and words alive. Further
 * labels come from running the same reader and lexicalizer again with one item read differently.
 * Tags are found separately, from the layout alone.
 */
#include "engine/kinds/text/text_recognition.h"

#include "engine/kinds/text/stroke_words.h"
#include "engine/kinds/text/text_knowledge.h"
#include "engine/kinds/text/word_text.h"

#include <algorithm>
#include <climits>

namespace qzengine {

namespace {

// The work a run may spend comparing words, and the words looked at for the
// nearest ones: enough for any real word list, and no hostile input (many
// words against a huge list) can make a run or a call hang.
constexpr uint64_t kRunDistanceCells = 20000000;
// Each WordCandidates call starts a fresh budget of this size, while a Lexicalizer spends its
// larger one over all words and variants of a run.
constexpr uint64_t kCallDistanceCells = 2000000;
// Listed words past this position are not offered as nearest words, but TextKnowledge::find still
// matches them through its index.
constexpr size_t kNearestScanWords = 10000;
// Box comparisons of the scratch-out search.
constexpr uint64_t kOverlapComparisons = 50000000;
// Items whose second-best candidate may make another label.
constexpr size_t kMaxVariantItems = kMaxListSize;

// Each pair is tried in both directions and compares exact code points, so l gives 1 but L does
// not.
constexpr char32_t kLookAlikes[][2] = {{U'0', U'O'}, {U'1', U'l'}, {U'5', U'S'}, {U'2', U'Z'}};

uint32_t listSize(uint32_t size) { return std::min(size, kMaxListSize); }

// Saturates instead of wrapping: item 40000 is answered as 32767, not as a negative number.
int16_t rangeNumber(long value) { return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX)); }

qzInputRange itemsRange(const LayoutData& layout, long row, long first, long last)
{
    // Both ends are inclusive: from point 0 of the first item to the last point of the last item,
    // in the order row, item, point.
    return {rangeNumber(row),  rangeNumber(first), 0,
            rangeNumber(row), rangeNumber(last),  rangeNumber(layout.lastPoint(row, last))};
}

// One word as the input gave it, and its reading.
struct Word {
    long row = 0;
    // The two vectors below run parallel to raw and must keep its length, since CharacterSegments
    // indexes them by the character's position.
    std::u32string raw;
    // Per code point of raw: the item it came from (-1: typed text), and the
    // other readings of that item.
    std::vector<long> charItems;
    // An entry is null where the item's text has more than one code point, as its other readings
    // then belong to no single character.
    std::vector<std::shared_ptr<const std::vector<std::u32string>>> charAlternatives;
    // Both stay -1 for a word made of typed text alone; such a word gets no input range.
    long firstItem = -1;
    long lastItem = -1;
    // A word of handwriting: its strokes are the items firstItem..lastItem.
    size_t strokes = 0;
    // Set when a line feed came before the word within its row; joined() then separates it by a
    // line feed instead of a blank.
    bool newLine = false;
    std::u32string label;
    bool known = false;
};

using Words = std::vector<Word>;

// Everything the lazy levels of a result need.
struct Reading {
    SharedLayout layout;
    std::shared_ptr<const TextKnowledge> knowledge;
    std::shared_ptr<const Words> words;
};

// The word itself is always first and repeats are dropped: hello gives hello, Hello, HELLO, but a
// gives only a, A. WordSegments searches this order for the selected index, and WordCandidates
// starts its list with it, so both must keep using this function.
std::vector<std::u32string> caseVariants(const std::u32string& word, bool discardCase)
{
    std::vector<std::u32string> out{word};
    if (discardCase)
        return out;
    for (const std::u32string& variant : {firstUpper(word), upperCase(word)})
        if (std::find(out.begin(), out.end(), variant) == out.end())
            out.push_back(variant);
    return out;
}

// The listed words nearest to the word, nearest first, ties in list order;
// none already in `taken`.
std::vector<size_t> nearestWords(const TextKnowledge& knowledge, const std::u32string& word, size_t count,
                                 const std::vector<std::u32string>& taken, DistanceBudget& budget)
{
    // Distance comes first in the pair, so the plain pair order sorts by distance and then by list
    // position.
    std::vector<std::pair<size_t, size_t>> found; // distance, index
    if (count == 0 || word.size() > kMaxKnownWordLength)
        return {};
    const size_t scanned = std::min(knowledge.words().size(), kNearestScanWords);
    // A spent budget ends the scan early, and the answer is then the nearest among the words
    // compared so far, possibly none.
    for (size_t i = 0; i < scanned && !budget.spent(); ++i) {
        const std::u32string& candidate = knowledge.codePoints()[i];
        if (std::find(taken.begin(), taken.end(), candidate) != taken.end())
            continue;
        // A comparison that yields no distance leaves the candidate out.
        if (const auto distance = budget.distance(word, candidate, kMaxKnownWordLength))
            found.emplace_back(*distance, i);
    }
    const size_t kept = std::min(count, found.size());
    // Only the part that is returned needs sorting; kept never exceeds found.size(), so the middle
    // iterator stays in range.
    std::partial_sort(found.begin(), found.begin() + static_cast<ptrdiff_t>(kept), found.end());
    std::vector<size_t> out;
    for (size_t i = 0; i < kept; ++i)
        out.push_back(found[i].second);
    return out;
}

// --- reading the rows into words ---

struct Substitution {
    // The default -1 matches no row or item, so an empty Substitution reads every item at its
    // best.
    long row = -1;
    long item = -1;
};

// Gathers characters in current_ until a blank, a line feed, handwriting, a string of its own or
// the row's end closes the word. It keeps references to the layout and the labeller, so both must
// outlive it.
class WordReader {
public:
    WordReader(const LayoutData& layout, bool taps, const TapReader* keys, const StrokeWordLabeller& labeller)
        : layout_(layout), taps_(taps), keys_(keys), labeller_(labeller)
    {
    }

    // Can be called repeatedly, once per variant. The previous result was moved out, so words_ is
    // cleared first; current_ is already empty because each row ends with a flush.
    Words read(Substitution substitution)
    {
        words_.clear();
        for (size_t r = 0; r < layout_.rows.size(); ++r)
            readRow(static_cast<long>(r), substitution);
        return std::move(words_);
    }

private:
    // The reading of an item of texts: its best text, or its second best
    // where a variant asks for it; the others are its alternatives.
    std::pair<std::u32string, std::shared_ptr<const std::vector<std::u32string>>>
    readingOf(const LayoutItem& item, bool second) const
    {
        const std::vector<Alternative> sorted = byProbability(item.texts);
        // An item with a single text keeps its best one even when the second is asked for. With
        // texts a, b, c in order of probability, the second reading is b and its alternatives are
        // a and c.
        const size_t chosen = second && sorted.size() > 1 ? 1 : 0;
        auto others = std::make_shared<std::vector<std::u32string>>();
        for (size_t i = 0; i < sorted.size(); ++i)
            if (i != chosen)
                others->push_back(toCodePoints(sorted[i].label));
        return {sorted.empty() ? std::u32string() : toCodePoints(sorted[chosen].label), others};
    }

    void readRow(long row, Substitution substitution)
    {
        row_ = row;
        // A line feed left pending at the end of the previous row is dropped, since the change of
        // row already separates the words.
        newLine_ = false;
        const LayoutRow& data = layout_.rows[static_cast<size_t>(row)];
        size_t typed = 0;
        // Feeds each typed piece once, just before the item it precedes. The cursor only moves
        // forward, so data.typed has to be ordered by beforeItem.
        const auto typedBefore = [&](size_t item) {
            for (; typed < data.typed.size() && data.typed[typed].beforeItem <= item; ++typed)
                feed(toCodePoints(data.typed[typed].text), -1, nullptr);
        };
        for (size_t i = 0; i < data.items.size();) {
            typedBefore(i);
            const LayoutItem& item = data.items[i];
            const long index = static_cast<long>(i);
            if (item.kind == QZ_ITEM_POINTS && taps_) {
                tap(item, index);
            } else if (item.kind == QZ_ITEM_POINTS) {
                // Takes the longest run of strokes not interrupted by typed text. With strokes 0
                // to 4 and text before item 3, the first run is 0 to 2; the next pass feeds the
                // text and then reads 3 and 4. Text before item i itself was already fed, so the
                // test on end == i lets the run take at least one stroke and the loop always
                // advances.
                size_t end = i;
                while (end < data.items.size() && data.items[end].kind == QZ_ITEM_POINTS &&
                       (end == i || data.typed.size() == typed || data.typed[typed].beforeItem > end))
                    ++end;
                handwriting(data, i, end);
                i = end;
                continue;
            } else {
                const auto [text, others] = readingOf(item, substitution.row == row && substitution.item == index);
                // With taps the string runs together with its neighbours instead, like any other
                // characters.
                if (item.kind == QZ_ITEM_STRING && !taps_) {
                    // A string is words of its own.
                    flush();
                    // No alternatives are passed, so even a string of one character offers none of
                    // its item's other texts.
                    feed(text, index, nullptr);
                    flush();
                } else {
                    feed(text, index, others);
                }
            }
            ++i;
        }
        // No item index exceeds SIZE_MAX, so this feeds all typed text that follows the last item.
        typedBefore(SIZE_MAX);
        flush();
    }

    // Only the first point places the tap. Without a keyboard, or where no key answers, a question
    // mark takes its place, so the tap still has a character and a range in the word.
    void tap(const LayoutItem& item, long index)
    {
        const std::vector<Alternative> key = keys_ ? keys_->keyAt(item.points[0], item.points[1])
                                                   : std::vector<Alternative>{};
        if (key.empty()) {
            feed(U"?", index, nullptr);
            return;
        }
        const std::vector<Alternative> sorted = byProbability(key);
        // The keys after the most probable one become the character's alternatives, in falling
        // probability.
        auto others = std::make_shared<std::vector<std::u32string>>();
        for (size_t i = 1; i < sorted.size(); ++i)
            others->push_back(toCodePoints(sorted[i].label));
        feed(toCodePoints(sorted[0].label), index, others);
    }

    // Groups the strokes first to end - 1 into words. Characters gathered before the strokes are
    // closed off first, so that they stay a separate, earlier word.
    void handwriting(const LayoutRow& data, size_t first, size_t end)
    {
        flush();
        std::vector<StrokeBox> boxes;
        for (size_t i = first; i < end; ++i)
            boxes.push_back(strokeBox(data.items[i].points));
        for (const auto& [a, b] : strokeWords(boxes)) {
            Word word;
            word.row = row_;
            // strokeWords counts from the start of the run and includes both ends: with first = 2,
            // the pair 1, 3 means items 3 to 5, three strokes.
            word.firstItem = static_cast<long>(first + a);
            word.lastItem = static_cast<long>(first + b);
            word.strokes = b - a + 1;
            // The label depends on the number of strokes and on how many words this read has
            // produced before, so the same layout is labelled the same way on every read.
            word.raw = toCodePoints(labeller_.label(word.strokes, words_.size()));
            // No letter belongs to one particular stroke; CharacterSegments shares the strokes out
            // among the letters instead.
            word.charItems.assign(word.raw.size(), -1);
            word.charAlternatives.resize(word.raw.size());
            push(std::move(word));
        }
    }

    // Adds to the word in progress, which is how characters of neighbouring items run together.
    // Fed with a b, a line feed and c, it gives three words, the last one marked as starting a new
    // line.
    void feed(const std::u32string& text, long item,
              const std::shared_ptr<const std::vector<std::u32string>>& alternatives)
    {
        for (char32_t c : text) {
            if (c == U' ' || c == U'\n') {
                flush();
                // Set after the flush, so that the mark goes to the word that follows and not to
                // the one just ended. It survives further blanks until a word is pushed.
                newLine_ = newLine_ || c == U'\n';
                continue;
            }
            current_.raw.push_back(c);
            current_.charItems.push_back(item);
            current_.charAlternatives.push_back(text.size() == 1 ? alternatives : nullptr);
            // Typed characters do not widen the word's item range.
            if (item >= 0) {
                if (current_.firstItem < 0)
                    current_.firstItem = item;
                current_.lastItem = item;
            }
        }
    }

    void flush()
    {
        // Leading or repeated blanks therefore produce no empty words.
        if (current_.raw.empty())
            return;
        current_.row = row_;
        push(std::move(current_));
        // A moved-from Word has no defined content, so a new one takes its place.
        current_ = Word{};
    }

    // Handwriting and gathered characters both end here, so a pending line feed is used up by
    // exactly one word.
    void push(Word word)
    {
        word.newLine = newLine_;
        newLine_ = false;
        words_.push_back(std::move(word));
    }

    const LayoutData& layout_;
    bool taps_;
    const TapReader* keys_;
    const StrokeWordLabeller& labeller_;
    Words words_;
    Word current_;
    long row_ = 0;
    bool newLine_ = false;
};

// Words not in the list give way to the nearest listed word, unless
// out-of-lexicon words are allowed; the same word is decided once a run.
class Lexicalizer {
public:
    explicit Lexicalizer(const TextKnowledge& knowledge) : knowledge_(knowledge), budget_(kRunDistanceCells) {}

    void apply(Words& words)
    {
        for (Word& word : words) {
            // The labeller draws on the same word list, so handwriting counts as known without a
            // search. With an empty list it goes through decide() like other words and stays
            // unknown.
            if (word.strokes > 0 && !knowledge_.words().empty()) {
                word.label = word.raw;
                word.known = true;
                continue;
            }
            const auto [label, known] = decide(word.raw);
            word.label = label;
            word.known = known;
        }
    }

private:
    std::pair<std::u32string, bool> decide(const std::u32string& raw)
    {
        // A repeated word keeps its first decision even after the budget has run out, so equal
        // words in the text and in its variants get equal labels.
        if (const auto found = decided_.find(raw); found != decided_.end())
            return found->second;
        // A match keeps the spelling that was read: with LEGACY casing and hello in the list,
        // Hello stays Hello and is known.
        std::pair<std::u32string, bool> out{raw, knowledge_.find(raw) != nullptr};
        if (!out.second && !knowledge_.settings().outOfLexicon && !knowledge_.words().empty()) {
            // If nothing near is found, because the word is too long or the budget is spent, it
            // stays as read and unknown.
            const std::vector<size_t> nearest = nearestWords(knowledge_, raw, 1, {}, budget_);
            if (!nearest.empty())
                out = {toCodePoints(knowledge_.words()[nearest[0]].text), true};
        }
        decided_.emplace(raw, out);
        return out;
    }

    const TextKnowledge& knowledge_;
    DistanceBudget budget_;
    std::unordered_map<std::u32string, std::pair<std::u32string, bool>> decided_;
};

// Words a and b in row 0 and c in row 1 give a, blank, b, line feed, c. Rows without words leave
// no empty lines, and row stays negative only until the first word, which gets no separator.
std::u32string joined(const Words& words)
{
    std::u32string label;
    long row = -1;
    for (const Word& word : words) {
        if (row >= 0)
            label.push_back(word.row != row || word.newLine ? U'\n' : U' ');
        row = word.row;
        label += word.label;
    }
    return label;
}

// An unknown word is flagged only where such words are allowed; otherwise the answer is -1, even
// for a word that found no replacement.
int32_t flagsOf(const TextKnowledge& knowledge, bool known)
{
    return knowledge.settings().outOfLexicon && !known ? QZ_FLAG_OUT_OF_LEXICON : -1;
}

// --- the lazy levels ---

class CharacterSegments : public SegmentSource {
public:
    // The label is the candidate's text, which can differ from the word's raw text in spelling and
    // length; word is an index into the reading's words.
    CharacterSegments(Reading reading, size_t word, std::u32string label)
        : reading_(std::move(reading)), word_(word), label_(std::move(label))
    {
    }

    std::shared_ptr<const SegmentList> segments() const override
    {
        const Word& word = (*reading_.words)[word_];
        const LayoutData& layout = *reading_.layout;
        const TextSettings& settings = reading_.knowledge->settings();
        // Positions in the label correspond to positions in raw only when the two are equal; the
        // per-character items and alternatives are used only then.
        const bool asRead = label_ == word.raw;
        auto list = std::make_shared<SegmentList>();
        const long m = static_cast<long>(label_.size());
        for (long c = 0; c < m; ++c) {
            TextSegment segment;
            if (word.strokes > 0) {
                const long k = static_cast<long>(word.strokes);
                // Shares k strokes among m letters by integer division. Five strokes and three
                // letters give strokes 0, 1 to 2 and 3 to 4. With fewer strokes than letters the
                // end would fall before the start, so it is raised to it and letters share a
                // stroke: two strokes and five letters give 0, 0, 0, 1, 1.
                const long s0 = c * k / m;
                const long s1 = std::max((c + 1) * k / m - 1, s0);
                segment.ranges.push_back(itemsRange(layout, word.row, word.firstItem + s0, word.firstItem + s1));
            } else if (asRead && word.charItems[static_cast<size_t>(c)] >= 0) {
                const long item = word.charItems[static_cast<size_t>(c)];
                segment.ranges.push_back(itemsRange(layout, word.row, item, item));
            } else if (word.firstItem >= 0) {
                // A replaced label, or a typed character inside a word with items, points to the
                // whole word. A word of typed text alone gets a segment without ranges.
                segment.ranges.push_back(itemsRange(layout, word.row, word.firstItem, word.lastItem));
            }
            segment.candidates = fixedCandidates(characterCandidates(word, static_cast<size_t>(c), asRead, settings));
            list->push_back(std::move(segment));
        }
        return list;
    }

private:
    std::shared_ptr<const CandidateList> characterCandidates(const Word& word, size_t c, bool asRead,
                                                             const TextSettings& settings) const
    {
        // Order matters, because the list is cut from the end: the shown character, its item's
        // other readings, the other case, then look-alikes. With the default size of 3 and no
        // other readings, S gives S, s, 5.
        const char32_t character = label_[c];
        std::vector<std::u32string> texts{std::u32string(1, character)};
        const auto add = [&texts](const std::u32string& text) {
            if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end())
                texts.push_back(text);
        };
        if (asRead && word.charAlternatives[c])
            for (const std::u32string& other : *word.charAlternatives[c])
                add(other);
        // A character without case, such as a digit, maps to itself here and is dropped as a
        // repeat.
        if (!settings.discardCase)
            add(std::u32string(1, toUpper(character) != character ? toUpper(character) : toLower(character)));
        for (const auto& pair : kLookAlikes) {
            if (character == pair[0])
                add(std::u32string(1, pair[1]));
            if (character == pair[1])
                add(std::u32string(1, pair[0]));
        }
        texts.resize(std::min<size_t>(texts.size(), listSize(settings.charListSize)));
        auto list = std::make_shared<CandidateList>();
        for (const std::u32string& text : texts)
            list->push_back({.label = toUtf8(text), .score = rankScore(list->size())});
        return list;
    }

    Reading reading_;
    size_t word_;
    std::u32string label_;
};

// Nothing is cached: each call builds the list again from the shared reading, with a new distance
// budget.
class WordCandidates : public CandidateSource {
public:
    WordCandidates(Reading reading, size_t word) : reading_(std::move(reading)), word_(word) {}

    std::shared_ptr<const CandidateList> candidates() const override
    {
        const Word& word = (*reading_.words)[word_];
        const TextKnowledge& knowledge = *reading_.knowledge;
        const size_t size = listSize(knowledge.settings().wordListSize);
        std::vector<std::u32string> texts = caseVariants(word.label, knowledge.settings().discardCase);
        // Case variants take the first places and listed words fill the rest: with size 5, hello
        // is followed by Hello, HELLO and up to two near words. The test also keeps the unsigned
        // subtraction below from wrapping.
        if (texts.size() < size) {
            DistanceBudget budget(kCallDistanceCells);
            for (size_t i : nearestWords(knowledge, word.label, size - texts.size(), texts, budget))
                texts.push_back(toCodePoints(knowledge.words()[i].text));
        }
        // Needed when the size is smaller than the number of case variants.
        texts.resize(std::min(texts.size(), size));
        auto list = std::make_shared<CandidateList>();
        for (const std::u32string& text : texts) {
            // The match follows the casing and accent settings, so a case variant can count as
            // known and take the source of the listed word.
            const KnownWord* known = knowledge.find(text);
            list->push_back({.label = toUtf8(text),
                             .score = rankScore(list->size()),
                             .flags = flagsOf(knowledge, known != nullptr),
                             .source = known ? known->source : std::string("default"),
                             .segments = std::make_shared<CharacterSegments>(reading_, word_, text)});
        }
        return list;
    }

private:
    Reading reading_;
    size_t word_;
};

// Tells WordSegments which case form the whole label shows, so that it can mark the matching
// candidate in each word.
enum class Variant { AsRead, FirstUpper, Upper };

// Gives one segment per word, including typed words without a range, so segment i always belongs
// to word i.
class WordSegments : public SegmentSource {
public:
    WordSegments(Reading reading, Variant variant) : reading_(std::move(reading)), variant_(variant) {}

    std::shared_ptr<const SegmentList> segments() const override
    {
        const Words& words = *reading_.words;
        const bool discardCase = reading_.knowledge->settings().discardCase;
        auto list = std::make_shared<SegmentList>();
        for (size_t i = 0; i < words.size(); ++i) {
            const Word& word = words[i];
            TextSegment segment;
            if (word.firstItem >= 0)
                segment.ranges.push_back(itemsRange(*reading_.layout, word.row, word.firstItem, word.lastItem));
            // The word candidate this label shows is the selected one.
            if (variant_ == Variant::Upper || (variant_ == Variant::FirstUpper && i == 0)) {
                // FirstUpper changes only the first word of the label. The index is searched for
                // because repeats are dropped: with Upper, the has THE at index 2, but a has A at
                // index 1.
                const std::u32string shown = variant_ == Variant::Upper ? upperCase(word.label) : firstUpper(word.label);
                const std::vector<std::u32string> variants = caseVariants(word.label, discardCase);
                const auto at = std::find(variants.begin(), variants.end(), shown);
                segment.selected = at == variants.end() ? 0 : static_cast<int32_t>(at - variants.begin());
            }
            segment.candidates = std::make_shared<WordCandidates>(reading_, i);
            list->push_back(std::move(segment));
        }
        return list;
    }

private:
    Reading reading_;
    Variant variant_;
};

} // namespace

// Empty rows at either end are left out of the block. Without any items the answer is an empty
// list, not null.
std::shared_ptr<const TagList> textTags(const LayoutData& layout, const Tagger& tagger)
{
    auto tags = std::make_shared<TagList>();
    long firstRow = -1, lastRow = -1;
    for (size_t r = 0; r < layout.rows.size(); ++r)
        if (!layout.rows[r].items.empty()) {
            if (firstRow < 0)
                firstRow = static_cast<long>(r);
            lastRow = static_cast<long>(r);
        }
    if (firstRow < 0)
        return tags;
    // Gives -1 for an empty row, which is how the line tags skip such rows.
    const auto lastItem = [&](long row) { return static_cast<long>(layout.rows[static_cast<size_t>(row)].items.size()) - 1; };
    if (tagger.detects(QZ_TAG_TEXT_BLOCK)) {
        const qzInputRange all{rangeNumber(firstRow), 0, 0, rangeNumber(lastRow), rangeNumber(lastItem(lastRow)),
                               rangeNumber(layout.lastPoint(lastRow, lastItem(lastRow)))};
        tags->push_back({QZ_TAG_TEXT_BLOCK, {all}});
    }
    if (tagger.detects(QZ_TAG_TEXT_LINE))
        for (long r = firstRow; r <= lastRow; ++r)
            if (lastItem(r) >= 0) {
                qzInputRange line = itemsRange(layout, r, 0, lastItem(r));
                tags->push_back({QZ_TAG_TEXT_LINE, {line}});
            }
    if (tagger.detects(QZ_TAG_SCRATCH_OUT)) {
        struct Stroke {
            long row, item;
            StrokeBox box;
        };
        // Holds every stroke met so far in row and item order, across rows, so a zig-zag can also
        // strike out ink of a previous row.
        std::vector<Stroke> earlier;
        // One allowance for the whole call; once it is used up, no further zig-zag is tagged.
        uint64_t comparisons = kOverlapComparisons;
        for (size_t r = 0; r < layout.rows.size(); ++r)
            for (size_t i = 0; i < layout.rows[r].items.size(); ++i) {
                const LayoutItem& item = layout.rows[r].items[i];
                if (item.kind != QZ_ITEM_POINTS)
                    continue;
                const Stroke stroke{static_cast<long>(r), static_cast<long>(i), strokeBox(item.points)};
                if (isZigZag(item.points)) {
                    bool over = false;
                    for (const Stroke& other : earlier) {
                        if (comparisons == 0)
                            break;
                        --comparisons;
                        if (other.box.overlaps(stroke.box)) {
                            over = true;
                            break;
                        }
                    }
                    if (over)
                        tags->push_back({QZ_TAG_SCRATCH_OUT, {itemsRange(layout, stroke.row, stroke.item, stroke.item)}});
                }
                // Added after the check, so that a stroke is not compared with itself. Zig-zags
                // are added too and count as ink for later ones.
                earlier.push_back(stroke);
            }
    }
    return tags;
}

// Keeps words_, texts_ and codePoints_ parallel, with index_ mapping a key to the position in all
// three. The settings are initialized before the body runs because key() reads them.
TextKnowledge::TextKnowledge(std::vector<KnownWord> words, TextSettings settings) : settings_(settings)
{
    for (KnownWord& word : words) {
        const std::u32string text = toCodePoints(word.text);
        if (text.empty() || text.size() > kMaxKnownWordLength)
            continue;
        // The first of several words with the same key wins: with LAX casing, Polish followed by
        // polish keeps only Polish. The position is taken before the word is appended, so it is
        // the one the word is about to fill.
        if (!index_.emplace(key(text), words_.size()).second)
            continue;
        // The text is copied before the word is moved away below.
        texts_.push_back(word.text);
        codePoints_.push_back(text);
        words_.push_back(std::move(word));
    }
}

// List entries and looked-up words pass through the same folding, so they have to be compared by
// key and not by text.
std::u32string TextKnowledge::key(std::u32string_view word) const
{
    std::u32string out(word);
    if (settings_.casing == QZ_CASE_LAX)
        out = lowerCase(out);
    if (settings_.accentuation == QZ_ACCENTUATION_LAX)
        out = withoutAccents(out);
    return out;
}

const KnownWord* TextKnowledge::find(std::u32string_view word) const
{
    auto found = index_.find(key(word));
    // The exact form is tried first, so a listed Hello is preferred to hello. The fallback works
    // one way only: Hello finds hello, but hello does not find Hello.
    if (found == index_.end() && settings_.casing == QZ_CASE_LEGACY)
        found = index_.find(key(firstLower(word)));
    // The pointer refers into words_ and is valid as long as this object lives.
    return found == index_.end() ? nullptr : &words_[found->second];
}

TextRecognition recognizeText(SharedLayout layout, std::shared_ptr<const TextKnowledge> knowledge, bool taps,
                              const TapReader* keys, const Tagger* tagger)
{
    const TextSettings& settings = knowledge->settings();
    const StrokeWordLabeller labeller(knowledge->texts());
    WordReader reader(*layout, taps, keys, labeller);
    Lexicalizer lexicalizer(*knowledge);

    auto words = std::make_shared<Words>(reader.read({}));
    lexicalizer.apply(*words);
    // The lazy levels copy this and its shared pointers, so they keep working after the locals
    // here are gone.
    const Reading reading{layout, knowledge, words};
    const auto allKnown = [](const Words& list) {
        return std::all_of(list.begin(), list.end(), [](const Word& word) { return word.known; });
    };

    auto candidates = std::make_shared<CandidateList>();
    const size_t size = listSize(settings.textListSize);
    // The first label with a given text keeps its rank and its flags; later equal ones, and all
    // labels once the list is full, are ignored.
    const auto add = [&](const std::u32string& label, bool known, Variant variant) {
        const std::string text = toUtf8(label);
        if (candidates->size() >= size ||
            std::any_of(candidates->begin(), candidates->end(), [&](const TextCandidate& c) { return c.label == text; }))
            return;
        candidates->push_back({.label = text,
                               .score = rankScore(candidates->size()),
                               .flags = flagsOf(*knowledge, known),
                               .segments = std::make_shared<WordSegments>(reading, variant)});
    };
    // Input without words gives an empty candidate list rather than one empty label.
    if (!words->empty()) {
        const std::u32string label = joined(*words);
        const bool known = allKnown(*words);
        add(label, known, Variant::AsRead);
        if (!settings.discardCase) {
            // Case variants take over the known mark of the label as read, without a new search.
            add(firstUpper(label), known, Variant::FirstUpper);
            add(upperCase(label), known, Variant::Upper);
        }
        // Labels with an item's second-best reading; their segments are
        // those of the first label.
        size_t tried = 0;
        for (size_t r = 0; r < layout->rows.size() && tried < kMaxVariantItems && candidates->size() < size; ++r)
            for (size_t i = 0; i < layout->rows[r].items.size() && tried < kMaxVariantItems; ++i) {
                const LayoutItem& item = layout->rows[r].items[i];
                if (item.kind == QZ_ITEM_POINTS || item.texts.size() < 2)
                    continue;
                ++tried;
                // One item at a time is changed, never two together: c, a or o, t gives cat first
                // and then cot. Each try reads the whole layout again, which is why the number of
                // tries is limited.
                Words variant = reader.read({static_cast<long>(r), static_cast<long>(i)});
                // Words the change did not touch are found among the earlier decisions and cost no
                // further distance work.
                lexicalizer.apply(variant);
                if (!variant.empty())
                    add(joined(variant), allKnown(variant), Variant::AsRead);
            }
    }
    // Null tags mean that there was no tagger; a tagger that finds nothing gives an empty list.
    return {candidates, tagger ? textTags(*layout, *tagger) : nullptr};
}

} // namespace qzengine
