/*
 * Collects staffs, strokes, typed characters and elements into a MusicInput, then turns that input
 * into a score. A recognition checks the attached resources, takes the scripted answer if one is
 * attached or else reads the elements by default, and builds the result objects and a view of the
 * run. Order matters while collecting, because an element belongs to the last staff added before
 * it.
 */
#include "engine/kinds/music/music_document.h"

#include "engine/core/engine.h"
#include "engine/core/resource.h"
#include "engine/kinds/music/music_answer.h"
#include "engine/kinds/music/music_default.h"
#include "engine/kinds/music/music_view.h"

#include <algorithm>

namespace qzengine::music {

namespace {

// Needs at least one x, y pair, since the first point seeds the extremes.
Box boxOf(const std::vector<float>& points)
{
    float minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
    for (size_t i = 2; i + 1 < points.size(); i += 2) {
        minX = std::min(minX, points[i]);
        maxX = std::max(maxX, points[i]);
        minY = std::min(minY, points[i + 1]);
        maxY = std::max(maxY, points[i + 1]);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

size_t elementCount(const ScoreSpec& score)
{
    size_t count = 0;
    for (const PartSpec& part : score.parts)
        count += part.elements.size();
    return count;
}

} // namespace

Ref<Object> MusicDocument::create(Engine& engine) { return engine.make<MusicDocument>(); }

void MusicDocument::addStaff(Staff staff)
{
    require(input_.staffs.size() < kMaxTypedElements, QZ_E_INPUT_LIMIT_EXCEEDED);
    input_.staffs.push_back(staff);
}

void MusicDocument::addStroke(std::vector<float> points)
{
    require(input_.ink.size() < kMaxInkItems && pointTotal_ + points.size() / 2 <= kMaxInkPoints,
            QZ_E_INPUT_LIMIT_EXCEEDED);
    pointTotal_ += points.size() / 2;
    // The box must be computed before the points are moved away.
    const Box box = boxOf(points);
    input_.ink.push_back({std::move(points), {}, box, false});
}

void MusicDocument::addCharacter(const CharacterCandidates& candidates, Box box)
{
    require(input_.ink.size() < kMaxInkItems, QZ_E_INPUT_LIMIT_EXCEEDED);
    input_.ink.push_back({{}, candidates.candidates(), box, true});
}

void MusicDocument::addElement(TypedElement element)
{
    require(input_.elements.size() < kMaxTypedElements, QZ_E_INPUT_LIMIT_EXCEEDED);
    // With no staff yet this gives -1, the mark for none.
    element.staff = static_cast<int32_t>(input_.staffs.size()) - 1;
    input_.elements.push_back(element);
}

Ref<Object> MusicRecognizer::create(Engine& engine) { return engine.make<MusicRecognizer>(); }

bool MusicRecognizer::accepts(const Object& object) const { return dynamic_cast<const Resource*>(&object) != nullptr; }

void MusicRecognizer::recognize(Engine& engine, MusicDocument* document)
{
    // This and the resource errors below are checked even when there is no document.
    require(!attached().empty(), QZ_E_MISSING_MUSIC_ALPHABET_KNOWLEDGE);
    const MusicAnswer* answer = nullptr;
    for (const Ref<Object>& object : attached()) {
        const auto& resource = static_cast<const Resource&>(*object);
        if (resource.runError())
            fail(*resource.runError());
        // The first music answer wins, but the loop goes on so that errors in later resources are
        // still reported.
        if (answer == nullptr && resource.answerKind() == "music")
            answer = dynamic_cast<const MusicAnswer*>(resource.answer());
    }
    if (document == nullptr) {
        view_ = std::make_shared<const RunView>();
        return;
    }

    const MusicInput& input = document->input();
    std::vector<int32_t> lengths;
    lengths.reserve(input.ink.size());
    // Characters give length 0, which keeps the lengths aligned with the ink numbering used by
    // ranges.
    for (const InkItem& item : input.ink)
        lengths.push_back(static_cast<int32_t>(item.points.size() / 2));

    ResultSpec found;
    // found exists to keep the default result alive while result refers to it; a scripted answer
    // is used without copying.
    const ResultSpec& result = answer ? answer->result : (found = recognizeByDefault(input));
    // A limit of 0 means no limit. A chord counts as one element.
    const uint32_t limit = engine.typeProperty<uint32_t>(QZ_T_MUSIC_ELEMENT);
    if (result.score && limit != 0)
        require(elementCount(*result.score) <= limit, QZ_E_LIMIT_EXCEEDED);

    Ref<MusicScore> score = result.score ? buildScore(engine, *result.score, lengths) : nullptr;
    std::vector<Ref<MusicCorrection>> corrections;
    // A sensitivity of 0 turns scratch-out detection off.
    if (property<float>(QZ_PROPERTY_MUSIC_SCRATCH_OUT) != 0.0f)
        corrections = buildCorrections(engine, result.corrections, lengths);
    auto view = std::make_shared<const RunView>(makeRunView(input, score.get()));

    // Stored only after everything is built, so a run refused earlier leaves the previous score
    // and view in place.
    document->score = std::move(score);
    document->corrections = std::move(corrections);
    view_ = std::move(view);
}

} // namespace qzengine::music
