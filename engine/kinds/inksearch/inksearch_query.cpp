/*
 * Builds queries from parameter blocks and evaluates them against the words of an index. String
 * and vocabulary queries scan the words in order and give matches sorted by word, each word at
 * most once; BinaryQuery merges two such lists and keeps that order, which either and near depend
 * on. One SearchWork travels down the whole tree and is charged along the way, so an oversized
 * search ends in an error, not in a partial result.
 */
#include "engine/kinds/inksearch/inksearch_query.h"

#include "engine/core/engine.h"
#include "engine/core/resource.h"
#include "engine/core/text.h"
#include "engine/kinds/text/word_text.h"

#include <algorithm>
#include <cstring>

namespace qzengine {

namespace {

// Whether text matches the pattern, "*" any run and "?" one code point:
// the usual matcher that backtracks to the last "*" only, at most
// pattern x text steps.
bool wildcardMatch(std::u32string_view pattern, std::u32string_view text, SearchWork& work)
{
    // star is the position of the last "*" passed in the pattern, and resume is where the text it
    // covers currently ends.
    size_t p = 0, t = 0, star = std::u32string_view::npos, resume = 0;
    while (t < text.size()) {
        work.spend(1);
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = t;
        } else if (star != std::u32string_view::npos) {
            // On a mismatch the last "*" swallows one more code point and matching restarts behind
            // it. For "a*c" and "abcc", the "*" first covers "b"; the pattern then runs out at the
            // second "c", so the "*" grows to "bc" and the final "c" matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Once the text is used up, remaining "*" match the empty run, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

// Merges two lists sorted by word into one without duplicates. Words 1 (0.8) and 3 (1.0) merged
// with 3 (0.6) and 4 (0.9) give 1 (0.8), 3 (1.0) and 4 (0.9).
Matches either(const Matches& a, const Matches& b)
{
    Matches out;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // The end tests come first so that neither list is read past its end.
        if (j == b.size() || (i < a.size() && a[i].word < b[j].word)) {
            out.push_back(a[i++]);
        } else if (i == a.size() || b[j].word < a[i].word) {
            out.push_back(b[j++]);
        } else {
            out.push_back({a[i].word, std::max(a[i].score, b[j].score)});
            ++i;
            ++j;
        }
    }
    return out;
}

constexpr uint32_t kNearWords = 2;

// What looking at a query costs besides its words, so that a combination
// that names one query over and over stops long before it would end.
constexpr uint64_t kQuerySteps = 1000;

// What `found` holds within kNearWords words of something `other` holds.
Matches near(const Matches& found, const Matches& other)
{
    Matches out;
    for (const Match& match : found) {
        // Stops at 0, because word is unsigned and word 1 minus 2 would wrap to a huge index.
        const uint32_t from = match.word >= kNearWords ? match.word - kNearWords : 0;
        const auto next = std::lower_bound(other.begin(), other.end(), from,
                                           [](const Match& m, uint32_t word) { return m.word < word; });
        // next is the nearest candidate from the lower edge on, so testing it alone is enough. For
        // word 5 the search starts at 3: a 7 in other keeps the match, while an 8 as the next
        // entry does not. The same word in both lists also counts as near.
        if (next != other.end() && next->word <= match.word + kNearWords)
            out.push_back(match);
    }
    return out;
}

Query& queryOf(Engine& engine, qzObject token)
{
    auto* query = dynamic_cast<Query*>(&engine.object(token));
    require(query != nullptr, QZ_E_INVALID_OBJECT);
    return *query;
}

// createFromBlock receives no type id, so each combination type gets its own instance that
// supplies it.
template <qzTypeId Type>
Ref<Object> binaryFromBlock(Engine& engine, const void* block, size_t size)
{
    return BinaryQuery::fromBlock(engine, Type, block, size);
}

} // namespace

void SearchWork::spend(uint64_t steps)
{
    // Compared before subtracting, since the unsigned remainder would otherwise wrap into an
    // enormous budget. Spending exactly what is left succeeds.
    require(steps <= steps_, QZ_E_LIMIT_EXCEEDED);
    steps_ -= steps;
}

// --- 808 ---

Ref<Object> StringQuery::fromBlock(Engine& engine, const void* block, size_t size)
{
    require(size == sizeof(qzStringQueryParams), QZ_E_INVALID_SIZE);
    qzStringQueryParams params;
    // Copied out because the block is an untyped pointer that need not be aligned for the struct.
    std::memcpy(&params, block, sizeof params);
    const Charset::Encoding encoding = charsetOf(engine, params.charset);
    return engine.make<StringQuery>(readText(params.text, encoding), params.caseSensitive != 0,
                                    params.accentuationSensitive != 0, params.interpretWildcards != 0);
}

StringQuery::StringQuery(std::string text, bool caseSensitive, bool accentSensitive, bool wildcards)
    : Query(QZ_T_STRING_QUERY, 1),
      text_(std::move(text)),
      caseSensitive_(caseSensitive),
      accentSensitive_(accentSensitive),
      wildcards_(wildcards)
{
    // Set in the body, not in the initializer list: foldedText_ is declared before the flags that
    // folded reads, so there they would still be uninitialized. It reads text_ because text has
    // been moved from.
    foldedText_ = folded(toCodePoints(text_));
}

// Applied to the query text once and to each label in find, so both sides are compared in the same
// form.
std::u32string StringQuery::folded(std::u32string text) const
{
    if (!caseSensitive_)
        text = lowerCase(text);
    if (!accentSensitive_)
        text = withoutAccents(text);
    return text;
}

Matches StringQuery::find(const IndexedWords& words, SearchWork& work) const
{
    work.spend(kQuerySteps);
    Matches found;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& label = words[i].label;
        // Charged before the label is converted and compared. The extra 1 makes even an empty
        // label cost something.
        work.spend(label.size() + text_.size() + 1);
        float score = 0;
        // The strictest test comes first, so a word gets its highest score. With neither
        // sensitivity set, the query "cafe" gives "cafe" 1.0 and "Cafe" 0.8; with wildcards, "ca*"
        // gives both 0.6.
        if (label == text_) {
            score = 1.0f;
        } else {
            const std::u32string word = folded(toCodePoints(label));
            if (word == foldedText_)
                score = 0.8f;
            else if (wildcards_ && wildcardMatch(foldedText_, word, work))
                score = 0.6f;
        }
        if (score > 0)
            found.push_back({static_cast<uint32_t>(i), score});
    }
    return found;
}

// --- 807 ---

Ref<Object> VocabularyQuery::fromBlock(Engine& engine, const void* block, size_t size)
{
    require(size == sizeof(qzVocabularyQueryParams), QZ_E_INVALID_SIZE);
    qzVocabularyQueryParams params;
    std::memcpy(&params, block, sizeof params);
    auto* vocabulary = dynamic_cast<Resource*>(&engine.object(params.vocabulary));
    // Word lists are what vocabularies, text and ink search resources hold.
    const bool wordList = vocabulary != nullptr &&
                          (vocabulary->type() == QZ_T_VOCABULARY || vocabulary->type() == QZ_T_TEXT_RESOURCE ||
                           vocabulary->type() == QZ_T_INKSEARCH_RESOURCE) &&
                          !vocabulary->words().empty();
    require(wordList, QZ_E_RESOURCE_NOT_FOUND);
    return engine.make<VocabularyQuery>(*vocabulary);
}

VocabularyQuery::VocabularyQuery(Resource& vocabulary) : Query(QZ_T_VOCABULARY_QUERY, 1), vocabulary_(&vocabulary)
{
    // Lowered once here so that find needs a single hash lookup per label, whatever the size of
    // the vocabulary. Words differing only in case become one entry.
    for (const std::string& word : vocabulary.words())
        words_.insert(lowerCase(toCodePoints(word)));
}

Matches VocabularyQuery::find(const IndexedWords& words, SearchWork& work) const
{
    work.spend(kQuerySteps);
    Matches found;
    for (size_t i = 0; i < words.size(); ++i) {
        work.spend(words[i].label.size() + 1);
        if (words_.count(lowerCase(toCodePoints(words[i].label))))
            found.push_back({static_cast<uint32_t>(i), 0.9f});
    }
    return found;
}

// --- 809 .. 812 ---

Ref<Object> BinaryQuery::fromBlock(Engine& engine, qzTypeId type, const void* block, size_t size)
{
    require(size == sizeof(qzBinaryQueryParams), QZ_E_INVALID_SIZE);
    qzBinaryQueryParams params;
    std::memcpy(&params, block, sizeof params);
    Query& left = queryOf(engine, params.left);
    Query& right = queryOf(engine, params.right);
    // The new query is one deeper than its deeper operand, so the strict comparison lets it reach
    // QZ_MAX_QUERY_DEPTH but not pass it. This bounds the recursion of find.
    require(std::max(left.depth(), right.depth()) < QZ_MAX_QUERY_DEPTH, QZ_E_LIMIT_EXCEEDED);
    return engine.make<BinaryQuery>(type, left, right);
}

// Operands are fixed here and must already exist, so a query cannot contain itself. The same query
// may stand on both sides. Two strings of depth 1 combine to depth 2.
BinaryQuery::BinaryQuery(qzTypeId type, Query& left, Query& right)
    : Query(type, std::max(left.depth(), right.depth()) + 1), left_(&left), right_(&right)
{
}

Matches BinaryQuery::find(const IndexedWords& words, SearchWork& work) const
{
    // Charged per visit, not per query object: a query named on both sides is searched and paid
    // for twice. At 1000 steps a visit, a budget of 100000000 ends after at most 100000 visits,
    // which repeated doubling passes at depth 17 with 131071.
    work.spend(kQuerySteps);
    // The deeper side first: what is held meanwhile stays small however the
    // combinations nest.
    Matches left, right;
    if (left_->depth() >= right_->depth()) {
        left = left_->find(words, work);
        right = right_->find(words, work);
    } else {
        right = right_->find(words, work);
        left = left_->find(words, work);
    }
    work.spend(left.size() + right.size() + 1);
    switch (type()) {
    case QZ_T_OR_QUERY:
        return either(left, right);
    case QZ_T_AND_QUERY:
        // Both sides need a match somewhere in the index, not in the same word: left {1} and right
        // {4} give {1, 4}.
        return left.empty() || right.empty() ? Matches{} : either(left, right);
    case QZ_T_AND_NOT_QUERY:
        return right.empty() ? left : Matches{};
    default:
        // NEAR ends up here. near filters only its first argument, so it runs once in each
        // direction: left {1, 10} and right {3, 20} give {1} and {3}, merged to {1, 3}.
        return either(near(left, right), near(right, left));
    }
}

void registerQueries(Registry& registry)
{
    // The common parent is abstract and has no createFromBlock; the concrete types below name it
    // as their parent and supply their own.
    registry.addType({.id = QZ_T_QUERY, .abstract = true});
    registry.addType(
        {.id = QZ_T_VOCABULARY_QUERY, .parents = {QZ_T_QUERY}, .createFromBlock = VocabularyQuery::fromBlock});
    registry.addType({.id = QZ_T_STRING_QUERY, .parents = {QZ_T_QUERY}, .createFromBlock = StringQuery::fromBlock});
    registry.addType(
        {.id = QZ_T_OR_QUERY, .parents = {QZ_T_QUERY}, .createFromBlock = binaryFromBlock<QZ_T_OR_QUERY>});
    registry.addType(
        {.id = QZ_T_AND_QUERY, .parents = {QZ_T_QUERY}, .createFromBlock = binaryFromBlock<QZ_T_AND_QUERY>});
    registry.addType({.id = QZ_T_AND_NOT_QUERY,
                      .parents = {QZ_T_QUERY},
                      .createFromBlock = binaryFromBlock<QZ_T_AND_NOT_QUERY>});
    registry.addType(
        {.id = QZ_T_NEAR_QUERY, .parents = {QZ_T_QUERY}, .createFromBlock = binaryFromBlock<QZ_T_NEAR_QUERY>});
}

} // namespace qzengine
