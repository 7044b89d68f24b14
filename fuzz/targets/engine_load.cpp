// Documents loaded into the recognition engine: resource files and Trakson
// ink through qzLoadObject, and the channel list of a stroke builder. What
// loads must store, load again and store the same bytes; what fails must say
// why; and nothing may stay alive once released.
#define QZ_ENGINE_BUILD
#include "engine/include/qz_engine.h"

#include "fuzz/fuzz_targets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qzfuzz {

namespace {

// A cursor over bytes it does not own: rest is what has not been handed out yet, so the viewed
// bytes must outlive the load that reads them.
struct Source {
    std::string_view rest;
};

// Hands out the next bytes and shortens rest by as many, so repeated calls walk through the input
// and return 0 once it is used up. With large enough buffers, 2500 bytes arrive as 1000, 1000 and
// 500.
size_t readPiece(void* buffer, size_t size, void* user)
{
    auto* source = static_cast<Source*>(user);
    // Small pieces, so that values straddle the reads.
    const size_t n = std::min({size, source->rest.size(), size_t{1000}});
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (n > 0)
        std::memcpy(buffer, source->rest.data(), n);
    source->rest.remove_prefix(n);
    return n;
}

// Returning the full size tells the engine that every byte was taken; user must be the std::string
// that store passes.
size_t append(const void* bytes, size_t size, void* user)
{
    static_cast<std::string*>(user)->append(static_cast<const char*>(bytes), size);
    return size;
}

// Null is an acceptable answer here as long as the engine has an error set, so the caller must
// test the result. An object that does come back is the caller's to release.
qzObject load(qzEngine engine, std::string_view bytes)
{
    Source source{bytes};
    qzObject object = qzLoadObject(engine, readPiece, &source);
    require(object != nullptr || qzGetError(engine) != QZ_E_NO_ERROR, "a failed load names no error");
    return object;
}

std::string store(qzEngine engine, qzObject object)
{
    std::string bytes;
    require(qzStoreObject(engine, object, append, &bytes) == 1, "a loaded document does not store");
    return bytes;
}

// The cast is unchecked: Table has to be the type that belongs to id, since nothing here would
// notice a mismatch.
template <class Table>
const Table& table(qzEngine engine, qzInterfaceId id)
{
    const void* found = qzGetInterface(engine, id);
    require(found != nullptr, "an interface of Trakson ink is missing");
    return *static_cast<const Table*>(found);
}

// Flattens each stroke to two floats per point, so 3 points give a vector of 6, and keeps the
// strokes in sequence order. Two inks can then be compared with a plain ==.
std::vector<std::vector<float>> strokesOf(qzEngine engine, qzObject ink)
{
    const auto& sequence = table<qzTraksonSequenceTable>(engine, QZ_IF_TRAK_SEQUENCE);
    const auto& strokes = table<qzTraksonStrokeTable>(engine, QZ_IF_TRAK_STROKE);
    std::vector<std::vector<float>> out;
    const int32_t count = sequence.count(engine, ink);
    require(count >= 0, "a loaded ink has no stroke count");
    for (int32_t i = 0; i < count; ++i) {
        qzObject stroke = sequence.elementAt(engine, ink, static_cast<uint32_t>(i));
        const int32_t n = strokes.pointCount(engine, stroke);
        require(n >= 0, "a stroke has no point count");
        std::vector<float> points(2 * static_cast<size_t>(n));
        require(strokes.copyPoints(engine, stroke, 0, n, points.data()) == 1, "a stroke's points do not copy");
        // The lent pointer must be non-null even for a stroke without points. It is compared
        // before the stroke is released, while the stroke is still held.
        const float* lent = strokes.points(engine, stroke);
        require(lent != nullptr &&
                    (points.empty() || std::memcmp(lent, points.data(), points.size() * sizeof(float)) == 0),
                "lent and copied points differ");
        out.push_back(std::move(points));
        qzReleaseObject(engine, stroke);
    }
    return out;
}

// No result means there is nothing to read and is accepted; a result that does come must have
// status 0 and a first item. The numbers read are discarded, as only the calls matter, and a key
// the staff lacks is skipped.
void readStaffs(qzEngine engine, qzObject ink)
{
    const qzTraksonQuery query{-1, 0, {"STAFF", QZ_TEXT_ZERO_TERMINATED}, 0, 0};
    qzObject result = table<qzTraksonInkTable>(engine, QZ_IF_TRAK_INK).query(engine, ink, &query);
    if (result == nullptr)
        return;
    const auto& values = table<qzJsonValueTable>(engine, QZ_IF_JSON_VALUE);
    require(table<qzTraksonQueryResultTable>(engine, QZ_IF_TRAK_QUERY_RESULT).status(engine, result) == 0,
            "a staff query is not usable");
    qzObject staff = table<qzTraksonQueryResultTable>(engine, QZ_IF_TRAK_QUERY_RESULT).item(engine, result);
    require(staff != nullptr, "a staff query has no first staff");
    for (const char* key : {"count", "top", "gap"}) {
        const qzText text{key, QZ_TEXT_ZERO_TERMINATED};
        if (qzObject value = values.member(engine, staff, nullptr, &text)) {
            double number;
            values.asDouble(engine, value, &number);
            qzReleaseObject(engine, value);
        }
    }
    qzReleaseObject(engine, staff);
    qzReleaseObject(engine, result);
}

} // namespace

int engineLoad(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qzEngine engine = qzCreateEngine(QZ_API_VERSION);
    require(engine != nullptr, "no engine");

    if (qzObject loaded = load(engine, bytes)) {
        const std::string stored = store(engine, loaded);
        // The second store is compared with the first one and not with the input, so an input that
        // is stored in another form than it arrived in still passes.
        qzObject again = load(engine, stored);
        require(again != nullptr, "a stored document does not load again");
        require(store(engine, again) == stored, "a document stores differently once reloaded");
        if (qzGetType(engine, loaded) == QZ_T_TRAK_INK) {
            require(strokesOf(engine, loaded) == strokesOf(engine, again), "ink changed through a store");
            readStaffs(engine, again);
        } else {
            qzObject copy = qzCloneObject(engine, loaded);
            require(copy != nullptr && store(engine, copy) == stored, "a resource's copy stores differently");
            qzReleaseObject(engine, copy);
        }
        qzReleaseObject(engine, again);
        qzReleaseObject(engine, loaded);
    }

    // The same bytes as the channel list of a stroke builder.
    const std::string channels(bytes);
    // The length is passed explicitly, so zero bytes inside the input count as part of the list. A
    // null builder is a permitted refusal and is not checked further.
    const qzChannelParams params{0, {channels.c_str(), channels.size()}};
    if (qzObject builder = qzCreateObjectEx(engine, QZ_T_TRAK_STROKE_BUILDER, &params, sizeof params))
        qzReleaseObject(engine, builder);

    // The count has to be read before the engine is destroyed, and after every object above has
    // been released on both the ink and the resource path.
    const auto* debug = static_cast<const qzDebugTable*>(qzGetInterface(engine, QZ_IF_DEBUG));
    require(debug != nullptr && debug->liveObjectCount(engine) == 0, "objects alive after their release");
    qzDestroyEngine(engine);
    return 0;
}

} // namespace qzfuzz
