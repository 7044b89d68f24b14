// Text results: candidates with their scores, flags, sources and
// transliterations, each with segments (words, then characters) that hold ink
// ranges and candidates of their own, and tags. The objects the application
// reads them through (result, candidate and segment iterators, tag list and
// tag iterator) hold the data they show, so they outlive whatever made them.
// The analyzer kind shows its line labels through the same objects.
//
// Deep levels are made when asked for: a source hands out its list on each
// call, so a result of a large input stays small until someone looks.
#pragma once

#include "engine/include/qz_engine_text.h"
#include "engine/core/common_interfaces.h"
#include "engine/core/error.h"
#include "engine/core/object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qzengine {

class Engine;
class Registry;
struct TextCandidate;
struct TextSegment;

using CandidateList = std::vector<TextCandidate>;
using SegmentList = std::vector<TextSegment>;

class CandidateSource {
public:
    virtual ~CandidateSource() = default;
    virtual std::shared_ptr<const CandidateList> candidates() const = 0;
};

class SegmentSource {
public:
    virtual ~SegmentSource() = default;
    virtual std::shared_ptr<const SegmentList> segments() const = 0;
};

struct TextCandidate {
    std::string label; // UTF-8
    float score = 0;
    int32_t flags = -1;
    float spellingDistortionRatio = 0;
    std::optional<std::string> source; // at most 55 bytes
    int32_t selectedTransliteration = -1;
    std::shared_ptr<const CandidateList> transliterations; // null: none
    std::shared_ptr<const SegmentSource> segments;         // null: none
};

struct TextSegment {
    std::vector<qzInputRange> ranges;
    int32_t selected = 0;
    std::shared_ptr<const CandidateSource> candidates; // null: none
};

struct TextTag {
    int32_t type;
    std::vector<qzInputRange> ranges;
};
using TagList = std::vector<TextTag>;

// Lists that are simply held.
std::shared_ptr<const CandidateSource> fixedCandidates(std::shared_ptr<const CandidateList> list);
std::shared_ptr<const SegmentSource> fixedSegments(std::shared_ptr<const SegmentList> list);

// The default score of the index-th candidate of a list: 0.9 * 0.8^index.
float rankScore(size_t index);

// QZ_T_TEXT_RESULT: what a run found, read through 354.
class TextResult : public Object {
public:
    explicit TextResult(std::shared_ptr<const CandidateList> candidates);
    const std::shared_ptr<const CandidateList>& candidates() const { return candidates_; }

private:
    std::shared_ptr<const CandidateList> candidates_;
};

// An iterator over a list it holds (150, and 355, 356 or 405 by its type).
template <class List, qzTypeId Type>
class ListIterator : public Object, public Iterator {
public:
    explicit ListIterator(std::shared_ptr<const List> list)
        : Object(Type), list_(list ? std::move(list) : std::make_shared<const List>())
    {
    }
    bool atEnd() const override { return position_ >= list_->size(); }
    void next() override { ++position_; }
    // The current element, INDEX_OUT_OF_BOUNDS past the end.
    const typename List::value_type& current() const
    {
        require(!atEnd(), QZ_E_INDEX_OUT_OF_BOUNDS);
        return (*list_)[position_];
    }

private:
    std::shared_ptr<const List> list_;
    size_t position_ = 0;
};

using CandidateIterator = ListIterator<CandidateList, QZ_T_CANDIDATE_ITERATOR>;
using SegmentIterator = ListIterator<SegmentList, QZ_T_SEGMENT_ITERATOR>;

// QZ_T_TAG_LIST (404).
class TextTagList : public Object {
public:
    explicit TextTagList(std::shared_ptr<const TagList> tags);
    const std::shared_ptr<const TagList>& tags() const { return tags_; }

private:
    std::shared_ptr<const TagList> tags_;
};

using TagIterator = ListIterator<TagList, QZ_T_TAG_ITERATOR>;

void registerTextResults(Registry& registry);

} // namespace qzengine
