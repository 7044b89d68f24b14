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

// QZ_T_CANDIDATE_ITERATOR (150 and 355).
class CandidateIterator : public Object, public Iterator {
public:
    explicit CandidateIterator(std::shared_ptr<const CandidateList> list);
    bool atEnd() const override { return position_ >= list_->size(); }
    void next() override { ++position_; }
    // The current candidate, INDEX_OUT_OF_BOUNDS past the end.
    const TextCandidate& current() const;

private:
    std::shared_ptr<const CandidateList> list_;
    size_t position_ = 0;
};

// QZ_T_SEGMENT_ITERATOR (150 and 356).
class SegmentIterator : public Object, public Iterator {
public:
    explicit SegmentIterator(std::shared_ptr<const SegmentList> list);
    bool atEnd() const override { return position_ >= list_->size(); }
    void next() override { ++position_; }
    const TextSegment& current() const;

private:
    std::shared_ptr<const SegmentList> list_;
    size_t position_ = 0;
};

// QZ_T_TAG_LIST (404).
class TextTagList : public Object {
public:
    explicit TextTagList(std::shared_ptr<const TagList> tags);
    const std::shared_ptr<const TagList>& tags() const { return tags_; }

private:
    std::shared_ptr<const TagList> tags_;
};

// QZ_T_TAG_ITERATOR (150 and 405).
class TagIterator : public Object, public Iterator {
public:
    explicit TagIterator(std::shared_ptr<const TagList> tags);
    bool atEnd() const override { return position_ >= tags_->size(); }
    void next() override { ++position_; }
    const TextTag& current() const;

private:
    std::shared_ptr<const TagList> tags_;
    size_t position_ = 0;
};

void registerTextResults(Registry& registry);

} // namespace qzengine
