/*
 * Reads a shape answer from JSON into a ShapeAnswer, descending from segments to candidates to
 * primitives, with small readers for numbers and ranges at the bottom. Every refusal, at whatever
 * depth, throws INVALID_CONFIGURATION, so a caller gets a completely parsed answer or none. The
 * parsers share no state; the one thing passed along is whether a segment has already had a
 * recognized candidate, which decides a default score.
 */
#include "engine/kinds/shape/shape_answer.h"

#include "engine/core/error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace qzengine {

namespace {

using json = nlohmann::json;

void schema(bool condition)
{
    require(condition, QZ_E_INVALID_CONFIGURATION);
}

// Refuses unknown members but does not demand the allowed ones; callers look up the required ones
// themselves. It also establishes that the value is an object.
void onlyMembers(const json& object, std::initializer_list<std::string_view> allowed)
{
    schema(object.is_object());
    for (const auto& member : object.items())
        schema(std::find(allowed.begin(), allowed.end(), member.key()) != allowed.end());
}

float number(const json& value)
{
    schema(value.is_number());
    const double v = value.get<double>();
    // Up to half a step above the largest float a value still rounds to it.
    constexpr double kRoundsToFloat = 0x1.ffffffp127;
    // The bound is strict because a value exactly on the midpoint would round away from the
    // largest float. 1e39 is refused here.
    schema(std::isfinite(v) && std::fabs(v) < kRoundsToFloat);
    // Clamping comes before the cast because a double beyond the float range has no defined
    // conversion. Values between the largest float and the bound become the largest float.
    return static_cast<float>(
        std::clamp(v, double{-std::numeric_limits<float>::max()}, double{std::numeric_limits<float>::max()}));
}

int32_t integer(const json& value, int64_t least = std::numeric_limits<int32_t>::min())
{
    // Judged by how the number is written: 3 passes, 3.0 is a floating-point number and fails.
    schema(value.is_number_integer());
    // Compared as unsigned, so that a value above the int64_t range cannot wrap to a negative one.
    // least is not consulted here, which holds as long as it is at most 0; the callers pass 0 or
    // keep the default.
    if (value.is_number_unsigned()) {
        schema(value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()));
        return static_cast<int32_t>(value.get<uint64_t>());
    }
    const int64_t v = value.get<int64_t>();
    schema(v >= least && v <= std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(v);
}

// The length must match exactly; a longer array is refused, not cut.
template <size_t N>
std::array<float, N> numbers(const json& value)
{
    schema(value.is_array() && value.size() == N);
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = number(value[i]);
    return out;
}

std::vector<qzInkRangeF> ranges(const json& value)
{
    schema(value.is_array() && !value.empty());
    std::vector<qzInkRangeF> out;
    for (const json& range : value) {
        // The stroke must be an integer, while the two points may be fractions. Negative values
        // pass, which a lastPoint of -1 relies on.
        schema(range.is_array() && range.size() == 3);
        out.push_back({integer(range[0]), number(range[1]), number(range[2])});
    }
    return out;
}

ShapePrimitive parsePrimitive(const json& value)
{
    schema(value.is_object());
    static constexpr struct {
        const char* member;
        qzTypeId type;
        bool decorated;
    } kKinds[] = {
        {"line", QZ_T_SHAPE_LINE, false},
        {"dline", QZ_T_SHAPE_DECORATED_LINE, true},
        {"arc", QZ_T_SHAPE_ARC, false},
        {"darc", QZ_T_SHAPE_DECORATED_ARC, true},
    };
    for (const auto& kind : kKinds) {
        // The member's name selects the kind. A second geometry, such as "line" beside "arc", is
        // then refused by onlyMembers, so the order of kKinds never decides between two.
        const auto geometry = value.find(kind.member);
        if (geometry == value.end())
            continue;
        if (kind.decorated)
            onlyMembers(value, {kind.member, "decorations", "angles"});
        else
            onlyMembers(value, {kind.member});
        ShapePrimitive primitive;
        primitive.type = kind.type;
        const bool line = kind.type == QZ_T_SHAPE_LINE || kind.type == QZ_T_SHAPE_DECORATED_LINE;
        if (line) {
            const auto ends = numbers<4>(*geometry);
            // A line fills the first four values and leaves the rest as ShapePrimitive initializes
            // them; an arc fills all seven.
            std::copy(ends.begin(), ends.end(), primitive.values.begin());
        } else {
            primitive.values = numbers<7>(*geometry);
        }
        // Only decorated kinds can get a match here, because onlyMembers has already refused these
        // members for the plain ones.
        if (const auto decorations = value.find("decorations"); decorations != value.end()) {
            schema(decorations->is_array() && decorations->size() == 2);
            primitive.decorations = {integer((*decorations)[0]), integer((*decorations)[1])};
        }
        if (const auto angles = value.find("angles"); angles != value.end())
            primitive.angles = numbers<2>(*angles);
        return primitive;
    }
    // Reached when none of the four names is present, as with an empty object.
    fail(QZ_E_INVALID_CONFIGURATION);
}

ShapeCandidate parseCandidate(const json& value, bool firstRecognized)
{
    schema(value.is_object());
    const auto type = value.find("type");
    schema(type != value.end());
    ShapeCandidate candidate;
    candidate.type = static_cast<qzTypeId>(integer(*type, 0));
    switch (candidate.type) {
    case QZ_T_SHAPE_RECOGNIZED: {
        onlyMembers(value, {"type", "label", "score", "nscore", "primitives"});
        if (const auto label = value.find("label"); label != value.end()) {
            schema(label->is_string());
            candidate.label = label->get<std::string>();
        }
        const auto score = value.find("score");
        // The score has to be settled before nscore, which falls back to it: a score of 0.7 alone
        // gives 0.7 for both.
        candidate.score = score != value.end() ? number(*score) : firstRecognized ? 0.9f : 0.5f;
        const auto nscore = value.find("nscore");
        candidate.normalizedScore = nscore != value.end() ? number(*nscore) : candidate.score;
        if (const auto primitives = value.find("primitives"); primitives != value.end()) {
            schema(primitives->is_array());
            for (const json& primitive : *primitives)
                candidate.primitives.push_back(parsePrimitive(primitive));
        }
        break;
    }
    case QZ_T_SHAPE_SCRATCH_OUT: {
        onlyMembers(value, {"type", "erased"});
        const auto erased = value.find("erased");
        schema(erased != value.end());
        candidate.erased = ranges(*erased);
        break;
    }
    case QZ_T_SHAPE_ERASED:
    case QZ_T_SHAPE_REJECT:
        onlyMembers(value, {"type"});
        break;
    default:
        fail(QZ_E_INVALID_CONFIGURATION);
    }
    return candidate;
}

} // namespace

ShapeSegment parseShapeSegment(const json& value)
{
    onlyMembers(value, {"ranges", "selected", "candidates"});
    ShapeSegment segment;
    const auto inkRanges = value.find("ranges");
    schema(inkRanges != value.end());
    segment.ranges = ranges(*inkRanges);
    if (const auto selected = value.find("selected"); selected != value.end())
        segment.selected = integer(*selected, 0);
    const auto candidates = value.find("candidates");
    schema(candidates != value.end() && candidates->is_array() && !candidates->empty());
    bool firstRecognized = true;
    for (const json& candidate : *candidates) {
        segment.candidates.push_back(parseCandidate(candidate, firstRecognized));
        // Updated after the candidate is parsed, so the first recognized one still sees true. For
        // reject, recognized, recognized without scores, the second candidate gets 0.9 and the
        // third 0.5.
        firstRecognized = firstRecognized && segment.candidates.back().type != QZ_T_SHAPE_RECOGNIZED;
    }
    return segment;
}

std::shared_ptr<const Answer> parseShapeAnswer(const json& value)
{
    // "kind" is accepted, but its value is not read here.
    onlyMembers(value, {"kind", "segments"});
    const auto segments = value.find("segments");
    // Unlike ranges and candidates, this array may be empty; the answer then has no segments.
    schema(segments != value.end() && segments->is_array());
    auto answer = std::make_shared<ShapeAnswer>();
    for (const json& segment : *segments)
        answer->segments.push_back(parseShapeSegment(segment));
    return answer;
}

} // namespace qzengine
