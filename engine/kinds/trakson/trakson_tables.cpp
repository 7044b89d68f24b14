// The interface tables of Trakson ink, its staff query and JSON values.
#include "engine/kinds/trakson/trakson_tables.h"

#include "engine/core/call.h"
#include "engine/core/text.h"
#include "engine/kinds/trakson/trakson_objects.h"

#include <cstdarg>
#include <cstring>

namespace qzengine {

namespace {

// Bounds the scan of a format and sizes the array its values go into, so the two cannot drift
// apart. A longer format is scanned to 17 letters at most and refused for being over 16.
constexpr size_t kMaxFormatLetters = 16;

// --- 3124: stroke ---

int32_t strokePointCount(qzEngine e, qzObject s)
{
    // The fallback of -1 lies outside the range of counts, so 0 still means an empty stroke.
    return slot<TraksonStroke>("3124/6", e, s, int32_t{-1},
                               [](Engine&, TraksonStroke& stroke) { return static_cast<int32_t>(stroke.pointCount()); });
}

// The answer depends on the engine's hook alone, not on the stroke. It must agree with
// strokePoints, which refuses direct access under the same hook; strokeCopyPoints works either
// way.
int32_t strokePointsInPlace(qzEngine e, qzObject s)
{
    return slot<TraksonStroke>("3124/7", e, s, int32_t{-1},
                               [](Engine& engine, TraksonStroke&) { return engine.hooks().traksonNoInPlace ? 0 : 1; });
}

const float* strokePoints(qzEngine e, qzObject s)
{
    // Gives an empty stroke a non-null address, so that null is left for failure. It is static
    // because the pointer is used after the call returns.
    static const float none[2] = {0, 0};
    return slot<TraksonStroke>("3124/8", e, s, static_cast<const float*>(nullptr),
                               [](Engine& engine, TraksonStroke& stroke) {
                                   require(!engine.hooks().traksonNoInPlace, QZ_E_INVALID_OPERATION);
                                   return stroke.points()->empty() ? none : stroke.points()->data();
                               });
}

qzBool strokeCopyPoints(qzEngine e, qzObject s, int32_t first, int32_t count, float* xyPairs)
{
    return slot<TraksonStroke>(
        "3124/9", e, s, qzBool{0},
        [&](Engine&, TraksonStroke& stroke) {
            // The signs are tested first, since a negative number cast to size_t would become
            // huge. The sum is taken in size_t because two large int32_t values could overflow.
            // With 5 points, first 2 and count 3 pass (2 + 3 <= 5) and copy 6 floats starting at
            // float 4; first 5 with count 0 passes too.
            require(first >= 0 && count >= 0 && static_cast<size_t>(first) + static_cast<size_t>(count) <=
                                                    stroke.pointCount(),
                    QZ_E_INDEX_OUT_OF_BOUNDS);
            require(xyPairs != nullptr || count == 0, QZ_E_INVALID_USER_BUFFER);
            // A null buffer is allowed for a count of 0, but memcpy must not be given null even
            // for zero bytes.
            if (count > 0)
                std::memcpy(xyPairs, stroke.points()->data() + 2 * static_cast<size_t>(first),
                            2 * sizeof(float) * static_cast<size_t>(count));
            return qzBool{1};
        },
        first, count);
}

// --- 3125: stroke builder ---

qzBool builderReset(qzEngine e, qzObject b)
{
    return slot<TraksonStrokeBuilder>("3125/0", e, b, qzBool{0}, [](Engine&, TraksonStrokeBuilder& builder) {
        builder.reset();
        return qzBool{1};
    });
}

qzBool builderAddPoint(qzEngine e, qzObject b, const char* format, ...)
{
    // The values can only be read as the format says; a format that is not
    // ours is refused without reading any.
    const size_t letters = format == nullptr ? 0 : strnlen(format, kMaxFormatLetters + 1);
    // Every letter must be F: "FF" has 2 letters and a span of 2 and passes, while "FX" has a span
    // of 1 and fails. A null or empty format has 0 letters and fails as well.
    const bool formatOk = letters > 0 && letters <= kMaxFormatLetters &&
                          std::strspn(format, "F") == letters;
    // Zero-filled because the first two values are passed to slot below even when fewer were read.
    double values[kMaxFormatLetters] = {};
    if (formatOk) {
        // The arguments are collected here, before slot, because va_start works only in the
        // variadic function itself and not in the lambda. A float passed by the caller arrives
        // promoted to double.
        va_list arguments;
        va_start(arguments, format);
        for (size_t i = 0; i < letters; ++i)
            values[i] = va_arg(arguments, double);
        va_end(arguments);
    }
    return slot<TraksonStrokeBuilder>(
        "3125/1", e, b, qzBool{0},
        [&](Engine&, TraksonStrokeBuilder& builder) {
            require(formatOk, QZ_E_INVALID_ARGUMENT);
            builder.addPoint(values, letters);
            return qzBool{1};
        },
        format, values[0], values[1]);
}

qzObject builderMakeStroke(qzEngine e, qzObject b)
{
    return slot<TraksonStrokeBuilder>("3125/4", e, b, qzObject{}, [](Engine& engine, TraksonStrokeBuilder& builder) {
        return engine.handOut(builder.makeStroke(engine));
    });
}

// --- 3126: ink ---

qzBool inkAppendStroke(qzEngine e, qzObject ink, qzObject s)
{
    return slot<TraksonInk>(
        "3126/2", e, ink, qzBool{0},
        [&](Engine& engine, TraksonInk& target) {
            // The ink is given the stroke's points, not the stroke object.
            target.append(engine.objectAs<TraksonStroke>(s).points());
            return qzBool{1};
        },
        s);
}

qzObject inkQuery(qzEngine e, qzObject ink, const qzTraksonQuery* query)
{
    return slot<TraksonInk>(
        "3126/13", e, ink, qzObject{},
        [&](Engine& engine, TraksonInk& source) -> qzObject {
            // Tested before the name is read. The trailing argument of slot needs its own null
            // test, as it is evaluated before this lambda runs.
            require(query != nullptr, QZ_E_INVALID_ARGUMENT);
            const std::string name = readText(&query->name, Charset::Encoding::Utf8, 64);
            const auto& staffs = source.staffs();
            // Nothing matches: no object, and no error.
            if (name != "STAFF" || staffs == nullptr || staffs->empty())
                return nullptr;
            // Results are made only from a list with at least one match; queryItem relies on that
            // when it takes the front element.
            return engine.handOut(engine.make<TraksonQueryResult>(staffs));
        },
        query ? &query->name : nullptr);
}

// --- 3128: the ink's strokes ---

int32_t inkCount(qzEngine e, qzObject ink)
{
    return slot<TraksonInk>("3128/0", e, ink, int32_t{-1},
                            [](Engine&, TraksonInk& source) { return static_cast<int32_t>(source.strokes().size()); });
}

qzObject inkElementAt(qzEngine e, qzObject ink, uint32_t index)
{
    return slot<TraksonInk>(
        "3128/1", e, ink, qzObject{},
        [&](Engine& engine, TraksonInk& source) {
            // The index is unsigned, so one comparison is enough: a caller's -1 arrives as
            // 4294967295 and is refused.
            require(index < source.strokes().size(), QZ_E_INDEX_OUT_OF_BOUNDS);
            // Each call makes a new stroke object around the stored entry, even for an index asked
            // for before.
            return engine.handOut(engine.make<TraksonStroke>(source.strokes()[index]));
        },
        index);
}

// --- 3131: query result ---

int32_t queryStatus(qzEngine e, qzObject r)
{
    return slot<TraksonQueryResult>("3131/0", e, r, int32_t{-1}, [](Engine&, TraksonQueryResult&) { return 0; });
}

qzObject queryItem(qzEngine e, qzObject r)
{
    return slot<TraksonQueryResult>("3131/7", e, r, qzObject{}, [](Engine& engine, TraksonQueryResult& result) {
        // Hands out the first match only. The whole list goes along with the element, as
        // valueMember does with the root of its value.
        return engine.handOut(engine.make<JsonValue>(result.matches(), result.matches()->front()));
    });
}

// --- 3002: JSON value ---

qzBool valueAsDouble(qzEngine e, qzObject v, double* out)
{
    return slot<JsonValue>("3002/9", e, v, qzBool{0}, [&](Engine&, JsonValue& value) {
        require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
        // Integers pass as well as floating-point numbers, so 3 is written as 3.0, but the string
        // "3" is refused. On refusal the output is left untouched.
        require(value.value().is_number(), QZ_E_INVALID_OBJECT);
        *out = value.value().get<double>();
        return qzBool{1};
    });
}

qzObject valueMember(qzEngine e, qzObject v, qzObject charset, const qzText* key)
{
    return slot<JsonValue>(
        "3002/12", e, v, qzObject{},
        [&](Engine& engine, JsonValue& value) -> qzObject {
            const std::string name = readText(key, charsetOf(engine, charset));
            const nlohmann::json& node = value.value();
            // A value that is not an object and a key that is absent both give a null result
            // without an error. A member whose value is JSON null is found and does get an object.
            if (!node.is_object())
                return nullptr;
            const auto found = node.find(name);
            if (found == node.end())
                return nullptr;
            return engine.handOut(engine.make<JsonValue>(value.root(), *found));
        },
        charset, key);
}

// Designated initialisers must follow the declaration order of the struct, so a new entry goes in
// at its declared place.
constexpr qzTraksonStrokeTable kStrokeTable = {
    .pointCount = strokePointCount,
    .pointsInPlace = strokePointsInPlace,
    .points = strokePoints,
    .copyPoints = strokeCopyPoints,
};
constexpr qzTraksonBuilderTable kBuilderTable = {
    .reset = builderReset,
    .addPoint = builderAddPoint,
    .makeStroke = builderMakeStroke,
};
constexpr qzTraksonInkTable kInkTable = {.appendStroke = inkAppendStroke, .query = inkQuery};
constexpr qzTraksonSequenceTable kSequenceTable = {.count = inkCount, .elementAt = inkElementAt};
constexpr qzTraksonQueryResultTable kQueryResultTable = {.status = queryStatus, .item = queryItem};
constexpr qzJsonValueTable kJsonValueTable = {.asDouble = valueAsDouble, .member = valueMember};

} // namespace

// The registry receives addresses, which stay valid because the tables have static storage
// duration.
void registerTraksonTables(Registry& registry)
{
    registry.addInterface(QZ_IF_TRAK_STROKE, &kStrokeTable);
    registry.addInterface(QZ_IF_TRAK_STROKE_BUILDER, &kBuilderTable);
    registry.addInterface(QZ_IF_TRAK_INK, &kInkTable);
    registry.addInterface(QZ_IF_TRAK_SEQUENCE, &kSequenceTable);
    registry.addInterface(QZ_IF_TRAK_QUERY_RESULT, &kQueryResultTable);
    registry.addInterface(QZ_IF_JSON_VALUE, &kJsonValueTable);
}

} // namespace qzengine
