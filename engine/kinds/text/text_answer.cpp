/*
 * Turns the JSON of a scripted answer into a tree of candidates and segments, then fits that tree
 * to a given input. Parsing needs no input and happens first; candidates hold segments and
 * segments hold candidates, so the parsing functions call each other down the tree. Resolving
 * walks the same tree and builds a new one, which leaves the parsed answer unchanged and usable
 * for further inputs.
 */
#include "engine/kinds/text/text_answer.h"

#include "engine/core/error.h"
#include "engine/core/resource.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>

namespace qzengine {

namespace {

using json = nlohmann::json;

void schema(bool condition) { require(condition, QZ_E_INVALID_CONFIGURATION); }

const json* member(const json& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Takes integers only: 1.0 is stored as a floating-point number and is refused, not rounded.
int32_t int32Of(const json& value)
{
    schema(value.is_number_integer());
    // Unsigned values are compared as uint64_t, because a large one read as int64_t would wrap:
    // 18446744073709551615 would become -1 and pass the range test.
    const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= INT32_MAX
                                                 : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
    schema(fits);
    return static_cast<int32_t>(value.get<int64_t>());
}

float floatOf(const json& value)
{
    schema(value.is_number());
    const double number = value.get<double>();
    // Tested before the cast, since converting a double outside float's range is undefined. 1e39
    // is finite as a double but is refused here.
    schema(std::isfinite(number) && std::abs(number) <= FLT_MAX);
    return static_cast<float>(number);
}

const json& arrayOf(const json& value)
{
    schema(value.is_array());
    return value;
}

// A missing member reads as an empty list; a present one must be an array of six-number arrays.
std::vector<qzInputRange> rangesOf(const json* value)
{
    std::vector<qzInputRange> out;
    if (value == nullptr)
        return out;
    for (const json& range : arrayOf(*value)) {
        schema(range.is_array() && range.size() == 6);
        int16_t numbers[6];
        for (size_t i = 0; i < 6; ++i) {
            const int32_t number = int32Of(range[i]);
            // The record's fields are 16 bits wide, so 40000 passes int32Of but is refused here
            // instead of being cut to a negative number.
            schema(number >= INT16_MIN && number <= INT16_MAX);
            numbers[i] = static_cast<int16_t>(number);
        }
        out.push_back({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]});
    }
    return out;
}

// Declared ahead because segmentOf needs it, while its definition needs candidateOf, which in turn
// calls segmentOf.
std::shared_ptr<const CandidateList> candidatesOf(const json* value);

TextSegment segmentOf(const json& value)
{
    schema(value.is_object());
    TextSegment segment;
    segment.ranges = rangesOf(member(value, "ranges"));
    if (const json* selected = member(value, "selected"))
        segment.selected = int32Of(*selected);
    // candidatesOf gives an empty list, not null, when the member is missing, so resolving can
    // walk a segment's candidates without a test.
    segment.candidates = fixedCandidates(candidatesOf(member(value, "candidates")));
    return segment;
}

TextCandidate candidateOf(const json& value, size_t index)
{
    schema(value.is_object());
    TextCandidate candidate;
    const json* label = member(value, "label");
    schema(label != nullptr && label->is_string());
    candidate.label = label->get<std::string>();
    const json* score = member(value, "score");
    // Without a score the candidate is scored by its place in its own list: candidatesOf passes
    // the list's size before the push, so the third candidate gets index 2.
    candidate.score = score ? floatOf(*score) : rankScore(index);
    if (const json* flags = member(value, "flags"))
        candidate.flags = int32Of(*flags);
    if (const json* sdr = member(value, "sdr"))
        candidate.spellingDistortionRatio = floatOf(*sdr);
    if (const json* source = member(value, "source")) {
        schema(source->is_string() && source->get_ref<const std::string&>().size() <= kMaxResourceNameBytes);
        candidate.source = source->get<std::string>();
    }
    if (const json* selected = member(value, "selectedTransliteration"))
        candidate.selectedTransliteration = int32Of(*selected);
    // Left unset when missing, unlike the segments below, which become an empty list; resolving
    // therefore tests this member before following it.
    if (const json* transliterations = member(value, "transliterations"))
        candidate.transliterations = candidatesOf(transliterations);
    auto segments = std::make_shared<SegmentList>();
    if (const json* list = member(value, "segments"))
        for (const json& segment : arrayOf(*list))
            segments->push_back(segmentOf(segment));
    candidate.segments = fixedSegments(std::move(segments));
    return candidate;
}

std::shared_ptr<const CandidateList> candidatesOf(const json* value)
{
    auto list = std::make_shared<CandidateList>();
    if (value != nullptr)
        for (const json& candidate : arrayOf(*value))
            list->push_back(candidateOf(candidate, list->size()));
    return list;
}

// --- resolving "the last point" against an input ---

std::vector<qzInputRange> resolved(std::vector<qzInputRange> ranges, const LayoutData& layout)
{
    // Works on its own copy of the ranges. The index is capped because a stroke may hold more
    // points than 16 bits can name: 40000 points end at index 39999, which becomes 32767. A range
    // naming a stroke the input lacks gets 0.
    for (qzInputRange& range : ranges)
        if (range.lastPoint == -1)
            range.lastPoint = static_cast<int16_t>(std::min<int32_t>(layout.lastPoint(range.lastUnit, range.lastStroke),
                                                                     INT16_MAX));
    return ranges;
}

std::shared_ptr<const CandidateList> resolved(const std::shared_ptr<const CandidateList>& list,
                                              const LayoutData& layout);

// Copies each segment and replaces the parts that can hold ranges: its own and those of its nested
// candidates. This overload and the one for candidates recurse into each other until the lists are
// empty.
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
    schema(answer.is_object());
    auto parsed = std::make_shared<TextAnswer>();
    parsed->candidates = candidatesOf(member(answer, "candidates"));
    // A present but empty "tags" array yields an empty list, while a missing one leaves the
    // pointer null; resolveTextAnswer keeps that difference.
    if (const json* tags = member(answer, "tags")) {
        auto list = std::make_shared<TagList>();
        for (const json& tag : arrayOf(*tags)) {
            schema(tag.is_object());
            const json* type = member(tag, "type");
            schema(type != nullptr);
            list->push_back({int32Of(*type), rangesOf(member(tag, "ranges"))});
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
