/*
 * Runs the two stages of ink search: Indexer turns an input's layout into an InkIndex, and Finder
 * applies a query to such an index to give a FindResult. Each works from what was attached
 * beforehand and stores its outcome as the last step of run. A run that fails therefore leaves the
 * previous outcome readable, and index() and result() refuse only until a first run has succeeded.
 */
#include "engine/kinds/inksearch/inksearch_objects.h"

#include "engine/core/engine.h"
#include "engine/core/resource.h"
#include "engine/kinds/text/text_recognition.h"

#include <algorithm>

namespace qzengine {

namespace {

// The work one search may spend: far beyond any real index and query.
constexpr uint64_t kSearchSteps = 100000000;

} // namespace

// --- indexer ---

bool Indexer::accepts(const Object& object) const
{
    return dynamic_cast<const Resource*>(&object) != nullptr;
}

void Indexer::setInput(Engine&, Object& input)
{
    auto* ink = dynamic_cast<TextInput*>(&input);
    require(ink != nullptr, QZ_E_INVALID_OBJECT);
    input_ = Ref<TextInput>(ink);
}

void Indexer::run(Engine& engine)
{
    require(input_ != nullptr, QZ_E_INVALID_STATE);
    // Applies to scripted indexing as well, because the script itself arrives in an attached
    // resource.
    require(!attached_.empty(), QZ_E_MISSING_ALPHABET_KNOWLEDGE);
    // The layout is immutable: the index reads it as it is now, whatever
    // the input receives or loses later.
    const SharedLayout layout = input_->layout();
    std::vector<KnownWord> known;
    for (const Ref<Object>& held : attached_) {
        // This cast is unchecked and relies on attached_ holding only what accepts admits, which
        // is Resource objects.
        const auto& resource = static_cast<const Resource&>(*held);
        if (resource.runError())
            fail(*resource.runError());
        // The first script ends the loop: words gathered from earlier resources are dropped, and
        // later resources are not looked at, not even for their errors.
        if (const auto* scripted = dynamic_cast<const InkSearchAnswer*>(resource.answer())) {
            index_ = engine.make<InkIndex>(std::make_shared<const IndexedWords>(resolvedWords(*scripted, *layout)));
            return;
        }
        for (const std::string& word : resource.words())
            known.push_back({word, resource.name()});
    }
    // The text kind's word list: no empty, overlong or repeated words.
    const TextKnowledge list(std::move(known), TextSettings{});
    index_ = engine.make<InkIndex>(std::make_shared<const IndexedWords>(defaultWords(*layout, list.texts())));
}

const Ref<InkIndex>& Indexer::index() const
{
    require(index_ != nullptr, QZ_E_INVALID_STATE);
    return index_;
}

// --- finder ---

FindResult::FindResult(std::shared_ptr<const Occurrences> occurrences)
    : Object(QZ_T_FIND_RESULT), occurrences_(std::move(occurrences))
{
    // The maximum starts from 0, so a result without occurrences has a global score of 0.
    for (const Occurrence& occurrence : *occurrences_)
        globalScore_ = std::max(globalScore_, occurrence.score);
}

bool Finder::accepts(const Object& object) const
{
    return dynamic_cast<const InkIndex*>(&object) != nullptr || dynamic_cast<const Query*>(&object) != nullptr;
}

void Finder::attach(Object& object)
{
    require(accepts(object), QZ_E_INVALID_OBJECT);
    // A held object of the same kind is overwritten in place, so attaching a new query leaves the
    // index attached, and the other way round.
    const bool index = dynamic_cast<const InkIndex*>(&object) != nullptr;
    for (Ref<Object>& held : attached_)
        if ((dynamic_cast<const InkIndex*>(held.get()) != nullptr) == index) {
            held = Ref<Object>(&object);
            return;
        }
    attached_.emplace_back(&object);
}

void Finder::run(Engine& engine)
{
    const InkIndex* index = nullptr;
    const Query* query = nullptr;
    for (const Ref<Object>& held : attached_) {
        index = index ? index : dynamic_cast<const InkIndex*>(held.get());
        query = query ? query : dynamic_cast<const Query*>(held.get());
    }
    require(index != nullptr, QZ_E_MISSING_INDEX);
    require(query != nullptr, QZ_E_MISSING_QUERY);
    // One budget covers the whole query tree: it is passed by reference into the nested finds, and
    // a fresh one is made for each run.
    SearchWork work(kSearchSteps);
    const Matches found = query->find(index->words(), work);
    const float threshold = property<float>(QZ_P_FIND_THRESHOLD);
    auto occurrences = std::make_shared<Occurrences>();
    for (const Match& match : found) {
        // The threshold acts on the final scores, after the combinations have used the weaker
        // matches: at 0.7, a 0.6 wildcard match on the right of an AND_NOT still empties it. A
        // score equal to the threshold is kept.
        if (match.score < threshold)
            continue;
        const IndexedWord& word = index->words()[match.word];
        occurrences->push_back({word.label, match.score, word.ranges});
    }
    result_ = engine.make<FindResult>(std::move(occurrences));
}

const Ref<FindResult>& Finder::result() const
{
    require(result_ != nullptr, QZ_E_INVALID_STATE);
    return result_;
}

} // namespace qzengine
