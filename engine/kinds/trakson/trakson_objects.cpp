/*
 * Holds the making of trakson ink: a builder gathers points one at a time, makeStroke turns them
 * into a stroke, and an ink collects shared point lists up to its limit. Coordinates pass through
 * traksonCoordinate on their way into a builder, which stores them as x, y whatever order its
 * channels have. The JSON value and query result objects only keep their documents alive for
 * whoever reads them.
 */
#include "engine/kinds/trakson/trakson_objects.h"

#include "engine/core/engine.h"
#include "engine/core/json_survey.h"
#include "engine/core/text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace qzengine {

float traksonCoordinate(double value)
{
    // Up to half a step above the largest float, a value still rounds to it
    // (the shortest text of FLT_MAX reads back as such a double).
    constexpr double kRoundsToFloat = 0x1.ffffffp127;
    // The bound itself is refused, being halfway to 2^128, where rounding would leave the float
    // range.
    require(std::isfinite(value) && std::fabs(value) < kRoundsToFloat, QZ_E_INVALID_ARGUMENT);
    // Clamping first keeps the cast within the range of a float.
    return static_cast<float>(std::clamp(value, double{-FLT_MAX}, double{FLT_MAX}));
}

TraksonStroke::TraksonStroke(std::shared_ptr<const TraksonPoints> points)
    : Object(QZ_T_TRAK_STROKE), points_(std::move(points))
{
}

TraksonStrokeBuilder::TraksonStrokeBuilder(bool xFirst) : Object(QZ_T_TRAK_STROKE_BUILDER), xFirst_(xFirst) {}

Ref<Object> TraksonStrokeBuilder::fromBlock(Engine& engine, const void* block, size_t size)
{
    require(size == sizeof(qzChannelParams), QZ_E_INVALID_SIZE);
    qzChannelParams params;
    // Copied out, so the block needs no particular alignment.
    std::memcpy(&params, block, sizeof params);
    require(params.reserved0 == 0, QZ_E_INVALID_OPTION);
    const std::string text = readText(&params.channelsJson);
    nlohmann::json channels;
    try {
        const JsonSurvey survey(text);
        // The nodes are counted before the parse, so an oversized text never becomes a tree.
        require(survey.nodeCount() <= kMaxJsonNodes, QZ_E_INVALID_ARGUMENT);
        channels = nlohmann::json::parse(text).value("channels", nlohmann::json());
    } catch (const EngineError&) {
        fail(QZ_E_INVALID_ARGUMENT);
    }
    // Exactly the two channels a point of this system has, in either order.
    std::vector<std::string> names;
    if (channels.is_array())
        for (const nlohmann::json& channel : channels)
            if (channel.is_object() && channel.contains("name") && channel["name"].is_string())
                names.push_back(channel["name"].get<std::string>());
    const bool xy = names == std::vector<std::string>{"X", "Y"};
    const bool yx = names == std::vector<std::string>{"Y", "X"};
    // Comparing the sizes catches entries that gave no name: X, Y and a stray 5 give two names for
    // three channels.
    require(names.size() == channels.size() && (xy || yx), QZ_E_NO_SUCH_ELEMENT);
    return engine.make<TraksonStrokeBuilder>(xy);
}

void TraksonStrokeBuilder::addPoint(const double* values, size_t count)
{
    require(count == 2, QZ_E_INVALID_ARGUMENT);
    // Both values are converted before either is stored, so a refused one cannot leave half a
    // point behind.
    const float first = traksonCoordinate(values[0]);
    const float second = traksonCoordinate(values[1]);
    require(points_.size() / 2 < kMaxTraksonStrokePoints, QZ_E_INPUT_LIMIT_EXCEEDED);
    // With the channels Y, X the values 20, 10 are stored as 10, 20.
    points_.push_back(xFirst_ ? first : second);
    points_.push_back(xFirst_ ? second : first);
}

Ref<TraksonStroke> TraksonStrokeBuilder::makeStroke(Engine& engine) const
{
    // The stroke gets a copy, so the builder can take more points or be reset without changing
    // strokes already made.
    return engine.make<TraksonStroke>(std::make_shared<const TraksonPoints>(points_));
}

TraksonInk::TraksonInk() : Object(QZ_T_TRAK_INK) {}

Ref<Object> TraksonInk::create(Engine& engine) { return engine.make<TraksonInk>(); }

void TraksonInk::append(std::shared_ptr<const TraksonPoints> points)
{
    require(strokes_.size() < kMaxTraksonStrokes, QZ_E_INPUT_LIMIT_EXCEEDED);
    strokes_.push_back(std::move(points));
}

// value must lie inside the document of root, because only its address is kept and root is what
// keeps it alive.
JsonValue::JsonValue(std::shared_ptr<const nlohmann::json> root, const nlohmann::json& value)
    : Object(QZ_T_JSON_VALUE), root_(std::move(root)), value_(&value)
{
}

TraksonQueryResult::TraksonQueryResult(std::shared_ptr<const nlohmann::json> matches)
    : Object(QZ_T_TRAK_QUERY_RESULT), matches_(std::move(matches))
{
}

} // namespace qzengine
