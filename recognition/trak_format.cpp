#include "recognition/trak_format.h"

#include "document/file_streams.h"
#include "document/number_text.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_error_reason.h"
#include "engine/include/qz_engine_music.h"
#include "recognition/engine_errors.h"
#include "recognition/engine_library.h"
#include "recognition/engine_object_ref.h"
#include "document/quillane_exception.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace quillane {

namespace {

// The two channels of every stroke the writer builds, x first.
constexpr const char* channelsJson = R"({"channels":[{"name":"X"},{"name":"Y"}]})";

std::wstring engineErrorText(qzEngine engine)
{
    return widenUtf8(engineErrorName(engineApi().qzGetError(engine)));
}

std::wstring unsavedPath(const std::wstring& path, const std::wstring& why)
{
    return L"Cannot save \"" + path.substr(0, path.find(L'\0')) + L"\": " + why;
}

// A new engine of the configured library for one file. Without one, the
// handle is empty and the reason says why: a library that cannot be loaded
// fails the file like an unreadable one instead of escaping as an exception.
EngineHandle engineForFile(std::wstring& reason)
{
    EngineHandle engine;
    try {
        engine = EngineLibraryRegistry::instance().createDefaultEngine();
    } catch (const QuillaneException& e) {
        reason = widenUtf8(e.what());
        return {};
    }
    if (!engine)
        reason = L"The recognition engine refused to start: " + engineErrorText(nullptr) + L".";
    return engine;
}

bool fitsFloat(double value)
{
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

// The first staff of the loaded file as the line "AddStaff <count> <top>
// <gap>". An engine without music support has nothing to give: true, and no
// line.
bool importStaffs(const EngineHandle& engine, qzObject loaded, DocumentReceiver& receiver)
{
    const EngineApi& api = engineApi();
    const qzEngine e = engine.get();
    const EngineObjectRef music(engine, api.qzCreateObject(e, QZ_T_MUSIC_DOCUMENT));
    if (music.object() == nullptr)
        return api.qzGetError(e) == QZ_E_NO_SUCH_TYPE;
    if (const auto* table = engineInterface<qzMusicDocumentTable>(e, QZ_IF_MUSIC_DOCUMENT))
        table->reset(e, music.object());

    const auto* ink = engineInterface<qzTraksonInkTable>(e, QZ_IF_TRAK_INK);
    const auto* results = engineInterface<qzTraksonQueryResultTable>(e, QZ_IF_TRAK_QUERY_RESULT);
    const auto* values = engineInterface<qzJsonValueTable>(e, QZ_IF_JSON_VALUE);
    if (ink == nullptr || results == nullptr || values == nullptr)
        return false;
    const qzTraksonQuery query{-1, 0, {"STAFF", QZ_TEXT_ZERO_TERMINATED}, 0, 0};
    const EngineObjectRef result(engine, ink->query(e, loaded, &query));
    if (result.object() == nullptr || results->status(e, result.object()) != 0)
        return false;
    const EngineObjectRef item(engine, results->item(e, result.object()));
    if (item.object() == nullptr)
        return false;

    const char* const keys[] = {"count", "top", "gap"};
    double numbers[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const qzText key{keys[i], QZ_TEXT_ZERO_TERMINATED};
        const EngineObjectRef value(engine, values->member(e, item.object(), nullptr, &key));
        if (value.object() == nullptr || !values->asDouble(e, value.object(), &numbers[i]))
            return false;
    }
    // Top and gap are read as floats; a value beyond one has no float form.
    if (!fitsFloat(numbers[1]) || !fitsFloat(numbers[2]))
        return false;
    receiver.addCommand(L"AddStaff " + std::to_wstring(saturatingTruncate(numbers[0])) + L" "
                        + formatFixed(static_cast<float>(numbers[1]), 2) + L" "
                        + formatFixed(static_cast<float>(numbers[2]), 2));
    return true;
}

} // namespace

bool TrakReader::read(DocumentReceiver& receiver, const std::wstring& path)
{
    const std::optional<std::string> file = systemPath(path);
    if (!file)
        return false;
    std::wstring reason;
    const EngineHandle engine = engineForFile(reason);
    if (!engine)
        return false;
    const EngineApi& api = engineApi();
    const qzEngine e = engine.get();
    const qzText fileText{file->data(), file->size()};
    const EngineObjectRef loaded(engine, api.qzLoadObjectFromFile(e, 0, &fileText, nullptr));
    if (loaded.object() == nullptr)
        return false;
    const auto* sequence = engineInterface<qzTraksonSequenceTable>(e, QZ_IF_TRAK_SEQUENCE);
    const auto* strokes = engineInterface<qzTraksonStrokeTable>(e, QZ_IF_TRAK_STROKE);
    if (sequence == nullptr || strokes == nullptr)
        return false;
    const std::int32_t count = sequence->count(e, loaded.object());
    if (count < 0)
        return false;

    std::vector<float> scratch;
    if (count > 0)
        receiver.startPage();
    for (std::int32_t i = 0; i < count; ++i) {
        const EngineObjectRef stroke(engine, sequence->elementAt(e, loaded.object(), static_cast<std::uint32_t>(i)));
        if (stroke.object() == nullptr)
            return false;
        const std::int32_t n = strokes->pointCount(e, stroke.object());
        if (n < 0)
            return false;
        receiver.startStroke();
        if (n == 0)
            continue;
        const float* points = nullptr;
        if (strokes->pointsInPlace(e, stroke.object()) == 1) {
            points = strokes->points(e, stroke.object());
        } else {
            try {
                scratch.resize(2 * static_cast<std::size_t>(n));
            } catch (const std::bad_alloc&) {
                return false;
            }
            if (strokes->copyPoints(e, stroke.object(), 0, n, scratch.data()))
                points = scratch.data();
        }
        if (points == nullptr)
            return false;
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
            receiver.addPoint(points[2 * k], points[2 * k + 1]);
    }
    // A staff that cannot be read leaves the strokes as they are.
    importStaffs(engine, loaded.object(), receiver);
    return true;
}

// What one save holds from open to close. The objects go before the engine,
// which is destroyed with the last share.
struct TrakWriteState {
    EngineHandle engine;
    std::string file;
    const qzTraksonBuilderTable* builderTable = nullptr;
    const qzTraksonInkTable* inkTable = nullptr;
    EngineObjectRef builder;
    EngineObjectRef ink;
    bool noPointYet = true;
    bool ok = true;
};

TrakWriter::TrakWriter() = default;
TrakWriter::~TrakWriter() = default;

void TrakWriter::fail(const std::wstring& why)
{
    if (state_ && state_->ok) {
        state_->ok = false;
        reportProblem(why);
    }
}

bool TrakWriter::open(const std::wstring& path)
{
    path_ = path;
    state_ = std::make_unique<TrakWriteState>();
    const std::optional<std::string> file = systemPath(path);
    if (!file) {
        fail(unsavedPath(path, L"the path names no file."));
        return true;
    }
    state_->file = *file;
    std::wstring reason;
    state_->engine = engineForFile(reason);
    if (!state_->engine) {
        fail(reason);
        return true;
    }
    const EngineApi& api = engineApi();
    const qzEngine e = state_->engine.get();
    // The error is read right after the call that failed: later calls clear it.
    const auto made = [&](const void* result) {
        if (result == nullptr)
            fail(L"The recognition engine cannot make Trakson ink: " + engineErrorText(e) + L".");
        return result != nullptr;
    };
    const qzChannelParams channels{0, {channelsJson, QZ_TEXT_ZERO_TERMINATED}};
    state_->builder = EngineObjectRef(state_->engine,
                                      api.qzCreateObjectEx(e, QZ_T_TRAK_STROKE_BUILDER, &channels, sizeof channels));
    if (!made(state_->builder.object()))
        return true;
    state_->ink = EngineObjectRef(state_->engine, api.qzCreateObject(e, QZ_T_TRAK_INK));
    if (!made(state_->ink.object()))
        return true;
    state_->builderTable = engineInterface<qzTraksonBuilderTable>(e, QZ_IF_TRAK_STROKE_BUILDER);
    if (!made(state_->builderTable))
        return true;
    state_->inkTable = engineInterface<qzTraksonInkTable>(e, QZ_IF_TRAK_INK);
    made(state_->inkTable);
    return true;
}

void TrakWriter::finishStroke()
{
    if (!state_ || !state_->ok || state_->noPointYet)
        return;
    const qzEngine e = state_->engine.get();
    const EngineObjectRef stroke(state_->engine, state_->builderTable->makeStroke(e, state_->builder.object()));
    if (stroke.object() == nullptr || !state_->inkTable->appendStroke(e, state_->ink.object(), stroke.object())
        || !state_->builderTable->reset(e, state_->builder.object()))
        fail(L"The recognition engine refused a stroke: " + engineErrorText(e) + L".");
    // A stroke without points that follows is not made from the emptied builder.
    state_->noPointYet = true;
}

// The builder is emptied only when a stroke is appended, so the first stroke
// start has nothing to end.
void TrakWriter::startStroke()
{
    finishStroke();
}

void TrakWriter::addPoint(float x, float y)
{
    if (!state_ || !state_->ok)
        return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        reportUnstorableCoordinate(std::isfinite(x) ? y : x);
        state_->ok = false;
        return;
    }
    const qzEngine e = state_->engine.get();
    if (!state_->builderTable->addPoint(e, state_->builder.object(), "FF", static_cast<double>(x),
                                        static_cast<double>(y)))
        fail(L"The recognition engine refused a point: " + engineErrorText(e) + L".");
    state_->noPointYet = false;
}

bool TrakWriter::close()
{
    if (!state_)
        return false;
    finishStroke();
    bool saved = false;
    if (state_->ok) {
        const qzEngine e = state_->engine.get();
        const qzText fileText{state_->file.data(), state_->file.size()};
        // Asked for before the store, whose error the asking would clear.
        const auto* reasons = engineInterface<qzErrorReasonTable>(e, QZ_IF_ERROR_REASON);
        saved = engineApi().qzStoreObjectToFile(e, state_->ink.object(), 0, &fileText, nullptr) == 1;
        if (!saved) {
            // The save routine's own sentence, as a native file's save gives it.
            const char* reason = reasons ? reasons->lastErrorReason(e) : nullptr;
            fail(reason && *reason ? widenUtf8(reason) : unsavedPath(path_, engineErrorText(e) + L"."));
        }
    }
    state_.reset();
    return saved;
}

} // namespace quillane
