#include "engine/kinds/shape/shape_answer.h"

#include "engine/core/answer_reading.h"
#include "engine/core/error.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace qzengine {

namespace {

using json = nlohmann::json;

// At least one range.
std::vector<qzInkRangeF> ranges(const json& value)
{
    answerSchema(value.is_array() && !value.empty());
    return answerInkRanges(value);
}

ShapePrimitive parsePrimitive(const json& value)
{
    answerSchema(value.is_object());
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
        const auto geometry = value.find(kind.member);
        if (geometry == value.end())
            continue;
        if (kind.decorated)
            answerMembers(value, {kind.member, "decorations", "angles"});
        else
            answerMembers(value, {kind.member});
        ShapePrimitive primitive;
        primitive.type = kind.type;
        const bool line = kind.type == QZ_T_SHAPE_LINE || kind.type == QZ_T_SHAPE_DECORATED_LINE;
        if (line) {
            const auto ends = answerFloats<4>(*geometry);
            std::copy(ends.begin(), ends.end(), primitive.values.begin());
        } else {
            primitive.values = answerFloats<7>(*geometry);
        }
        if (const auto decorations = value.find("decorations"); decorations != value.end()) {
            answerSchema(decorations->is_array() && decorations->size() == 2);
            primitive.decorations = {answerInteger((*decorations)[0]), answerInteger((*decorations)[1])};
        }
        if (const auto angles = value.find("angles"); angles != value.end())
            primitive.angles = answerFloats<2>(*angles);
        return primitive;
    }
    fail(QZ_E_INVALID_CONFIGURATION);
}

ShapeCandidate parseCandidate(const json& value, bool firstRecognized)
{
    answerSchema(value.is_object());
    const auto type = value.find("type");
    answerSchema(type != value.end());
    ShapeCandidate candidate;
    candidate.type = static_cast<qzTypeId>(answerInteger(*type, 0));
    switch (candidate.type) {
    case QZ_T_SHAPE_RECOGNIZED: {
        answerMembers(value, {"type", "label", "score", "nscore", "primitives"});
        if (const auto label = value.find("label"); label != value.end()) {
            answerSchema(label->is_string());
            candidate.label = label->get<std::string>();
        }
        const auto score = value.find("score");
        candidate.score = score != value.end() ? answerFloat(*score) : firstRecognized ? 0.9f : 0.5f;
        const auto nscore = value.find("nscore");
        candidate.normalizedScore = nscore != value.end() ? answerFloat(*nscore) : candidate.score;
        if (const auto primitives = value.find("primitives"); primitives != value.end()) {
            answerSchema(primitives->is_array());
            for (const json& primitive : *primitives)
                candidate.primitives.push_back(parsePrimitive(primitive));
        }
        break;
    }
    case QZ_T_SHAPE_SCRATCH_OUT: {
        answerMembers(value, {"type", "erased"});
        const auto erased = value.find("erased");
        answerSchema(erased != value.end());
        candidate.erased = ranges(*erased);
        break;
    }
    case QZ_T_SHAPE_ERASED:
    case QZ_T_SHAPE_REJECT:
        answerMembers(value, {"type"});
        break;
    default:
        fail(QZ_E_INVALID_CONFIGURATION);
    }
    return candidate;
}

} // namespace

ShapeSegment parseShapeSegment(const json& value)
{
    answerMembers(value, {"ranges", "selected", "candidates"});
    ShapeSegment segment;
    const auto inkRanges = value.find("ranges");
    answerSchema(inkRanges != value.end());
    segment.ranges = ranges(*inkRanges);
    if (const auto selected = value.find("selected"); selected != value.end())
        segment.selected = answerInteger(*selected, 0);
    const auto candidates = value.find("candidates");
    answerSchema(candidates != value.end() && candidates->is_array() && !candidates->empty());
    bool firstRecognized = true;
    for (const json& candidate : *candidates) {
        segment.candidates.push_back(parseCandidate(candidate, firstRecognized));
        firstRecognized = firstRecognized && segment.candidates.back().type != QZ_T_SHAPE_RECOGNIZED;
    }
    return segment;
}

std::shared_ptr<const Answer> parseShapeAnswer(const json& value)
{
    answerMembers(value, {"kind", "segments"});
    const auto segments = value.find("segments");
    answerSchema(segments != value.end() && segments->is_array());
    auto answer = std::make_shared<ShapeAnswer>();
    for (const json& segment : *segments)
        answer->segments.push_back(parseShapeSegment(segment));
    return answer;
}

} // namespace qzengine
