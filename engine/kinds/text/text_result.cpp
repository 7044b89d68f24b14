/*
 * Holds the text results and answers the calls that walk through them. A result leads to a
 * candidate iterator, a candidate to its segments and a segment to its own candidates, so a caller
 * can descend level by level; tags form a separate, flat list. Each step asks a source object for
 * its list at the moment of the call, which lets a source be either a fixed list or one computed
 * on demand. The functions are reached through constant tables that registerTextResults ties to
 * the types and interfaces.
 */
#include "engine/kinds/text/text_result.h"

#include "engine/core/call.h"
#include "engine/core/registry.h"
#include "engine/core/text.h"

#include <cmath>

namespace qzengine {

namespace {

// Returns the same shared list on every call, for lists that are already complete and need no
// computing.
class FixedCandidates : public CandidateSource {
public:
    explicit FixedCandidates(std::shared_ptr<const CandidateList> list) : list_(std::move(list)) {}
    std::shared_ptr<const CandidateList> candidates() const override { return list_; }

private:
    std::shared_ptr<const CandidateList> list_;
};

class FixedSegments : public SegmentSource {
public:
    explicit FixedSegments(std::shared_ptr<const SegmentList> list) : list_(std::move(list)) {}
    std::shared_ptr<const SegmentList> segments() const override { return list_; }

private:
    std::shared_ptr<const SegmentList> list_;
};

// One immutable list per list type, created at first use and kept to the program's end, so the
// returned reference stays valid and can be shared.
template <class List>
const std::shared_ptr<const List>& emptyList()
{
    static const std::shared_ptr<const List> empty = std::make_shared<const List>();
    return empty;
}

// Replaces null by the shared empty list, so the result and tag list objects hold a list in every
// case.
template <class T>
std::shared_ptr<const T> orEmpty(std::shared_ptr<const T> list)
{
    return list ? list : emptyList<T>();
}

} // namespace

std::shared_ptr<const CandidateSource> fixedCandidates(std::shared_ptr<const CandidateList> list)
{
    return std::make_shared<FixedCandidates>(std::move(list));
}

std::shared_ptr<const SegmentSource> fixedSegments(std::shared_ptr<const SegmentList> list)
{
    return std::make_shared<FixedSegments>(std::move(list));
}

// Falls by a fifth with each rank and stays above zero: 0.9, 0.72, 0.576 for the indexes 0, 1, 2.
// A list scored by its positions is therefore in falling order.
float rankScore(size_t index) { return static_cast<float>(0.9 * std::pow(0.8, static_cast<double>(index))); }

TextResult::TextResult(std::shared_ptr<const CandidateList> candidates)
    : Object(QZ_T_TEXT_RESULT), candidates_(orEmpty(std::move(candidates)))
{
}

TextTagList::TextTagList(std::shared_ptr<const TagList> tags) : Object(QZ_T_TAG_LIST), tags_(orEmpty(std::move(tags)))
{
}

namespace {

// --- 354 ---

qzObject resultCandidates(qzEngine e, qzObject r)
{
    return slot<TextResult>("354/1", e, r, qzObject{}, [](Engine& engine, TextResult& result) {
        return engine.handOut(engine.make<CandidateIterator>(result.candidates()));
    });
}

// --- 355 ---

qzBool candidateLabel(qzEngine e, qzObject it, qzObject charset, qzTextBuffer* label)
{
    return slot<CandidateIterator>(
        "355/3", e, it, qzBool{0},
        [&](Engine& engine, CandidateIterator& iterator) {
            // The text is kept in one encoding and converted only here, for the charset the caller
            // passed.
            answerText(label, iterator.current().label, charsetOf(engine, charset));
            return qzBool{1};
        },
        charset);
}

float candidateScore(qzEngine e, qzObject it)
{
    return slot<CandidateIterator>("355/4", e, it, -1.0f,
                                   [](Engine&, CandidateIterator& iterator) { return iterator.current().score; });
}

qzObject candidateSegments(qzEngine e, qzObject it)
{
    return slot<CandidateIterator>("355/5", e, it, qzObject{}, [](Engine& engine, CandidateIterator& iterator) {
        // This is where a lazy source does its work. Every call asks the source again and makes a
        // new iterator, so the cost of a computed level recurs if the caller repeats the call. A
        // candidate without a source passes a null list on.
        const auto& source = iterator.current().segments;
        return engine.handOut(engine.make<SegmentIterator>(source ? source->segments() : nullptr));
    });
}

int32_t candidateFlags(qzEngine e, qzObject it)
{
    return slot<CandidateIterator>("355/7", e, it, int32_t{-1},
                                   [](Engine&, CandidateIterator& iterator) { return iterator.current().flags; });
}

float candidateDistortion(qzEngine e, qzObject it)
{
    return slot<CandidateIterator>("355/8", e, it, -1.0f, [](Engine&, CandidateIterator& iterator) {
        return iterator.current().spellingDistortionRatio;
    });
}

qzBool candidateSource(qzEngine e, qzObject it, qzObject charset, qzTextBuffer* source)
{
    return slot<CandidateIterator>(
        "355/10", e, it, qzBool{0},
        [&](Engine& engine, CandidateIterator& iterator) {
            // Without a source text the buffer is left untouched and 0 is returned.
            const auto& text = iterator.current().source;
            // No source is an answer, not a failure.
            if (!text)
                return qzBool{0};
            answerText(source, *text, charsetOf(engine, charset));
            return qzBool{1};
        },
        charset);
}

int32_t candidateSelectedTransliteration(qzEngine e, qzObject it)
{
    return slot<CandidateIterator>("355/11", e, it, int32_t{-1}, [](Engine&, CandidateIterator& iterator) {
        return iterator.current().selectedTransliteration;
    });
}

qzObject candidateTransliterations(qzEngine e, qzObject it)
{
    return slot<CandidateIterator>("355/12", e, it, qzObject{},
                                   [](Engine& engine, CandidateIterator& iterator) -> qzObject {
                                       // Unlike segments, missing transliterations answer null
                                       // instead of an iterator. The lambda names its return type
                                       // because nullptr and the handle would otherwise be deduced
                                       // as two different types.
                                       const auto& list = iterator.current().transliterations;
                                       if (!list)
                                           return nullptr;
                                       return engine.handOut(engine.make<CandidateIterator>(list));
                                   });
}

// --- 356 ---

qzBool segmentRanges(qzEngine e, qzObject it, qzInputRangeBuffer* ranges)
{
    return slot<SegmentIterator>("356/3", e, it, qzBool{0}, [&](Engine&, SegmentIterator& iterator) {
        answerRanges(ranges, iterator.current().ranges);
        return qzBool{1};
    });
}

int32_t segmentSelected(qzEngine e, qzObject it)
{
    return slot<SegmentIterator>("356/4", e, it, int32_t{-1},
                                 [](Engine&, SegmentIterator& iterator) { return iterator.current().selected; });
}

qzObject segmentCandidates(qzEngine e, qzObject it)
{
    return slot<SegmentIterator>("356/6", e, it, qzObject{}, [](Engine& engine, SegmentIterator& iterator) {
        // The returned iterator is of the same type as the one a result gives, so the candidate
        // calls serve whole texts, words and characters alike.
        const auto& source = iterator.current().candidates;
        return engine.handOut(engine.make<CandidateIterator>(source ? source->candidates() : nullptr));
    });
}

// --- 404, 405 ---

qzObject tagListIterator(qzEngine e, qzObject list)
{
    return slot<TextTagList>("404/0", e, list, qzObject{}, [](Engine& engine, TextTagList& tags) {
        // The constructor has replaced a null list by an empty one, so a list object without tags
        // still gives an iterator.
        return engine.handOut(engine.make<TagIterator>(tags.tags()));
    });
}

int32_t tagType(qzEngine e, qzObject it)
{
    return slot<TagIterator>("405/3", e, it, int32_t{-1},
                             [](Engine&, TagIterator& iterator) { return iterator.current().type; });
}

qzBool tagRanges(qzEngine e, qzObject it, qzInputRangeBuffer* ranges)
{
    return slot<TagIterator>("405/4", e, it, qzBool{0}, [&](Engine&, TagIterator& iterator) {
        answerRanges(ranges, iterator.current().ranges);
        return qzBool{1};
    });
}

// The registry receives the addresses of these tables, which therefore have static storage and are
// not built inside the registering function. Members left out of an initializer are null.
constexpr qzTextResultTable kResultTable = {.candidates = resultCandidates};
// The three iterator tables share the same atEnd and next functions; only the calls that read the
// current element differ.
constexpr qzCandidateIteratorTable kCandidateTable = {.atEnd = iteratorAtEnd,
                                                      .next = iteratorNext,
                                                      .label = candidateLabel,
                                                      .normalizedScore = candidateScore,
                                                      .segments = candidateSegments,
                                                      .flags = candidateFlags,
                                                      .spellingDistortionRatio = candidateDistortion,
                                                      .source = candidateSource,
                                                      .selectedTransliteration = candidateSelectedTransliteration,
                                                      .transliterations = candidateTransliterations};
constexpr qzSegmentIteratorTable kSegmentTable = {.atEnd = iteratorAtEnd,
                                                  .next = iteratorNext,
                                                  .ranges = segmentRanges,
                                                  .selectedCandidate = segmentSelected,
                                                  .candidates = segmentCandidates};
constexpr qzTagListTable kTagListTable = {tagListIterator};
constexpr qzTagIteratorTable kTagIteratorTable = {
    .atEnd = iteratorAtEnd, .next = iteratorNext, .type = tagType, .ranges = tagRanges};

} // namespace

// Types and interfaces are joined by their identifiers: each type lists the interfaces it offers,
// and the tables are then added once per interface. A new call needs its function in the table,
// and a new interface has to be named in both places.
void registerTextResults(Registry& registry)
{
    registry.addType({.id = QZ_T_TEXT_RESULT, .interfaces = {QZ_IF_TEXT_RESULT}});
    registry.addType({.id = QZ_T_CANDIDATE_ITERATOR, .interfaces = {QZ_IF_ITERATOR, QZ_IF_CANDIDATE_ITERATOR}});
    registry.addType({.id = QZ_T_SEGMENT_ITERATOR, .interfaces = {QZ_IF_ITERATOR, QZ_IF_SEGMENT_ITERATOR}});
    registry.addType({.id = QZ_T_TAG_LIST, .interfaces = {QZ_IF_TAG_LIST}});
    registry.addType({.id = QZ_T_TAG_ITERATOR, .interfaces = {QZ_IF_ITERATOR, QZ_IF_TAG_ITERATOR}});
    registry.addInterface(QZ_IF_TEXT_RESULT, &kResultTable);
    registry.addInterface(QZ_IF_CANDIDATE_ITERATOR, &kCandidateTable);
    registry.addInterface(QZ_IF_SEGMENT_ITERATOR, &kSegmentTable);
    registry.addInterface(QZ_IF_TAG_LIST, &kTagListTable);
    registry.addInterface(QZ_IF_TAG_ITERATOR, &kTagIteratorTable);
}

} // namespace qzengine
