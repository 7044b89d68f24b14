#include "engine/kinds/text/text_answer.h"

#include "engine/core/answer_reading.h"
#include "engine/core/resource.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace qzengine {

namespace {

using json = nlohmann::json;

const json* member(const json& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

std::shared_ptr<const CandidateList> candidatesOf(const json* value);

TextSegment segmentOf(const json& value)
{
    answerSchema(value.is_object());
    TextSegment segment;
    segment.ranges = answerInputRanges(member(value, "ranges"));
    if (const json* selected = member(value, "selected"))
        segment.selected = answerInteger(*selected);
    segment.candidates = fixedCandidates(candidatesOf(member(value, "candidates")));
    return segment;
}

TextCandidate candidateOf(const json& value, size_t index)
{
    answerSchema(value.is_object());
    TextCandidate candidate;
    const json* label = member(value, "label");
    answerSchema(label != nullptr && label->is_string());
    candidate.label = label->get<std::string>();
    const json* score = member(value, "score");
    candidate.score = score ? answerFloat(*score) : rankScore(index);
    if (const json* flags = member(value, "flags"))
        candidate.flags = answerInteger(*flags);
    if (const json* sdr = member(value, "sdr"))
        candidate.spellingDistortionRatio = answerFloat(*sdr);
    if (const json* source = member(value, "source")) {
        answerSchema(source->is_string() && source->get_ref<const std::string&>().size() <= kMaxResourceNameBytes);
        candidate.source = source->get<std::string>();
    }
    if (const json* selected = member(value, "selectedTransliteration"))
        candidate.selectedTransliteration = answerInteger(*selected);
    if (const json* transliterations = member(value, "transliterations"))
        candidate.transliterations = candidatesOf(transliterations);
    auto segments = std::make_shared<SegmentList>();
    if (const json* list = member(value, "segments"))
        for (const json& segment : answerArray(*list))
            segments->push_back(segmentOf(segment));
    candidate.segments = fixedSegments(std::move(segments));
    return candidate;
}

std::shared_ptr<const CandidateList> candidatesOf(const json* value)
{
    auto list = std::make_shared<CandidateList>();
    if (value != nullptr)
        for (const json& candidate : answerArray(*value))
            list->push_back(candidateOf(candidate, list->size()));
    return list;
}

// --- resolving "the last point" against an input ---

std::vector<qzInputRange> resolved(std::vector<qzInputRange> ranges, const LayoutData& layout)
{
    for (qzInputRange& range : ranges)
        if (range.lastPoint == -1)
            range.lastPoint = static_cast<int16_t>(std::min<int32_t>(layout.lastPoint(range.lastUnit, range.lastStroke),
                                                                     INT16_MAX));
    return ranges;
}

std::shared_ptr<const CandidateList> resolved(const std::shared_ptr<const CandidateList>& list,
                                              const LayoutData& layout);

std::shared_ptr<const SegmentList> resolved(const std::shared_ptr<const SegmentList>& list, const LayoutData& layout)
{
    auto out = std::make_shared<SegmentList>();
    for (const TextSegment& segment : *list) {
        TextSegment copy = segment;
        copy.ranges = resolved(segment.ranges, layout);
        copy.candidates = fixedCandidates(resolved(segment.candidates->candidates(), layout));
        out->push_back(std::move(copy));
    }
    return out;
}

std::shared_ptr<const CandidateList> resolved(const std::shared_ptr<const CandidateList>& list,
                                              const LayoutData& layout)
{
    auto out = std::make_shared<CandidateList>();
    for (const TextCandidate& candidate : *list) {
        TextCandidate copy = candidate;
        if (candidate.transliterations)
            copy.transliterations = resolved(candidate.transliterations, layout);
        copy.segments = fixedSegments(resolved(candidate.segments->segments(), layout));
        out->push_back(std::move(copy));
    }
    return out;
}

} // namespace

std::shared_ptr<const TextAnswer> parseTextAnswer(const json& answer)
{
    answerSchema(answer.is_object());
    auto parsed = std::make_shared<TextAnswer>();
    parsed->candidates = candidatesOf(member(answer, "candidates"));
    if (const json* tags = member(answer, "tags")) {
        auto list = std::make_shared<TagList>();
        for (const json& tag : answerArray(*tags)) {
            answerSchema(tag.is_object());
            const json* type = member(tag, "type");
            answerSchema(type != nullptr);
            list->push_back({answerInteger(*type), answerInputRanges(member(tag, "ranges"))});
        }
        parsed->tags = std::move(list);
    }
    return parsed;
}

TextRecognition resolveTextAnswer(const TextAnswer& answer, const LayoutData& layout)
{
    TextRecognition out{resolved(answer.candidates, layout), nullptr};
    if (answer.tags) {
        auto tags = std::make_shared<TagList>();
        for (const TextTag& tag : *answer.tags)
            tags->push_back({tag.type, resolved(tag.ranges, layout)});
        out.tags = std::move(tags);
    }
    return out;
}

} // namespace qzengine
