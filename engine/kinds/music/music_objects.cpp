/*
 * Turns the plain data of a recognition result into the engine's reference-held objects and
 * computes the durations of notes and rests. A score is built top down by one Builder, which first
 * makes the ties, slurs and tuplets and then the parts, so that events can point to those shared
 * objects by index. Ranges are resolved against the stroke lengths on the way, which means the
 * objects hold real last points. Corrections need no sharing and are built directly.
 */
#include "engine/kinds/music/music_objects.h"

#include "engine/core/engine.h"

#include <cmath>
#include <limits>

namespace qzengine::music {

namespace {

// Note types run from the whole note (0) to the 64th (6).
constexpr int32_t kLastNoteType = 6;
// More dots than this change no duration a float can tell apart.
constexpr int32_t kMaxCountedDots = 64;

// Gives a new list of the same length and order; the spec's own ranges stay as they are and can be
// resolved again for other ink.
Ranges resolved(const Ranges& ranges, StrokeLengths lengths)
{
    Ranges out;
    out.reserve(ranges.size());
    for (const qzInkRangeF& range : ranges)
        out.push_back(resolveRange(range, lengths));
    return out;
}

// Holds the state of one score while it is built. The lengths are a span, so the caller's array
// must live until the build is done.
class Builder {
public:
    Builder(Engine& engine, StrokeLengths lengths) : engine_(engine), lengths_(lengths) {}

    Ref<MusicText> text(const std::optional<TextSpec>& spec)
    {
        if (!spec)
            return nullptr;
        return engine_.make<MusicText>(spec->text, resolved(spec->ranges, lengths_));
    }

    // Calls itself for the items, so a bar's decorations or a key's accidentals become objects of
    // their own below it.
    Ref<MusicValues> values(const ValueSpec& spec)
    {
        Ref<MusicValues> made = engine_.make<MusicValues>(spec.type, resolved(spec.ranges, lengths_));
        made->values = spec.values;
        for (const ValueSpec& item : spec.items)
            made->items.push_back(values(item));
        // An absent text leaves a null at its own index. A second text therefore stays at index 1
        // even when the first is missing.
        for (size_t i = 0; i < spec.texts.size(); ++i)
            made->texts[i] = text(spec.texts[i]);
        return made;
    }

    Ref<MusicValues> optional(const std::optional<ValueSpec>& spec) { return spec ? values(*spec) : nullptr; }

    std::vector<Ref<MusicValues>> list(const std::vector<ValueSpec>& specs)
    {
        std::vector<Ref<MusicValues>> out;
        for (const ValueSpec& spec : specs)
            out.push_back(values(spec));
        return out;
    }

    // Copies the numbers and builds a fresh object for each part the event owns. Ties, slurs and
    // tuplets are looked up instead, so the three shared lists must be filled before the first
    // call.
    Ref<MusicEvent> event(const EventSpec& spec)
    {
        Ref<MusicEvent> made = engine_.make<MusicEvent>(spec.type, resolved(spec.ranges, lengths_));
        MusicEvent& e = *made;
        e.noteType = spec.noteType;
        e.pitch = spec.pitch;
        e.line = spec.line;
        e.head = optional(spec.head);
        e.stem = optional(spec.stem);
        e.accidental = optional(spec.accidental);
        e.dots = optional(spec.dots);
        e.beamBegin = optional(spec.beamBegin);
        e.beamEnd = optional(spec.beamEnd);
        e.arpeggiate = optional(spec.arpeggiate);
        // If one note starts tie 2 and another stops it, both get the same object rather than two
        // equal ones.
        e.tieStart = shared(ties_, spec.tieStart);
        e.tieStop = shared(ties_, spec.tieStop);
        e.tupletStart = shared(tuplets_, spec.tupletStart);
        e.tupletStop = shared(tuplets_, spec.tupletStop);
        e.beams = spec.beams;
        for (int32_t slur : spec.slurStarts)
            e.slurStarts.push_back(shared(slurs_, slur));
        for (int32_t slur : spec.slurStops)
            e.slurStops.push_back(shared(slurs_, slur));
        e.ledgers = list(spec.ledgers);
        e.decorations = list(spec.decorations);
        e.timeModification = spec.timeModification;
        e.duration = spec.duration;
        // A chord's notes are events too and look up the same shared lists, so a tie can join
        // notes of two chords.
        for (const EventSpec& note : spec.notes)
            e.notes.push_back(event(note));
        return made;
    }

    Ref<MusicScore> score(const ScoreSpec& spec)
    {
        // These come before the parts because event() looks them up by index. With the lists still
        // empty, each lookup would give null.
        ties_ = list(spec.ties);
        slurs_ = list(spec.slurs);
        tuplets_ = list(spec.tuplets);
        Ref<MusicScore> made = engine_.make<MusicScore>();
        for (const PartSpec& partSpec : spec.parts) {
            Ref<MusicPart> part = engine_.make<MusicPart>();
            for (const ElementSpec& element : partSpec.elements) {
                if (const auto* value = std::get_if<ValueSpec>(&element))
                    part->elements.emplace_back(values(*value));
                else
                    part->elements.emplace_back(event(std::get<EventSpec>(element)));
            }
            made->parts.push_back(std::move(part));
        }
        return made;
    }

private:
    // An index of kNoShared or one past the end gives null instead of failing.
    static Ref<MusicValues> shared(const std::vector<Ref<MusicValues>>& objects, int32_t index)
    {
        if (index < 0 || static_cast<size_t>(index) >= objects.size())
            return nullptr;
        return objects[static_cast<size_t>(index)];
    }

    Engine& engine_;
    StrokeLengths lengths_;
    std::vector<Ref<MusicValues>> ties_, slurs_, tuplets_;
};

} // namespace

// With 8 divisions a quarter (type 2) is 32 / 4 = 8. One dot makes it 12. Without the dot, three
// in the time of two gives 8 * 2 / 3 = 5.33, rounded to 5.
int32_t MusicEvent::durationIn(int32_t divisions) const
{
    require(divisions > 0, QZ_E_INVALID_ARGUMENT);
    // A given duration is returned as it stands, without scaling to the divisions.
    if (duration)
        return *duration;
    require(noteType >= 0 && noteType <= kLastNoteType, QZ_E_INVALID_STATE);
    // A whole note is four quarters, and each further type halves it. The product is taken in
    // double, so large divisions can't overflow an int.
    double length = std::ldexp(4.0 * divisions, -noteType);
    const int32_t dotCount = dots ? dots->values[0] : 0;
    // The factor is 1.5 for one dot, 1.75 for two, and nears 2 as dots are added.
    if (dotCount > 0)
        length *= 2.0 - std::ldexp(1.0, -std::min(dotCount, kMaxCountedDots));
    // A normal type of 0 means there is no time modification. Otherwise both counts must be
    // positive, which also rules out dividing by zero.
    if (timeModification[0] != 0) {
        const int32_t actual = timeModification[1];
        const int32_t normal = timeModification[2];
        require(actual > 0 && normal > 0, QZ_E_INVALID_STATE);
        length = length * normal / actual;
    }
    const double rounded = std::round(length);
    // Tested before the cast, since converting a double outside the int32 range is undefined.
    require(rounded <= std::numeric_limits<int32_t>::max(), QZ_E_INVALID_STATE);
    return static_cast<int32_t>(rounded);
}

qzInkRangeF resolveRange(const qzInkRangeF& range, StrokeLengths lengths)
{
    qzInkRangeF out = range;
    // Only a last point of exactly -1 is replaced. For a stroke of 12 points it becomes 11; for an
    // empty or unknown stroke it becomes 0.
    if (range.lastPoint == -1.0f) {
        const bool known = range.stroke >= 0 && static_cast<size_t>(range.stroke) < lengths.size();
        const int32_t points = known ? lengths[static_cast<size_t>(range.stroke)] : 0;
        out.lastPoint = static_cast<float>(std::max(points - 1, 0));
    }
    return out;
}

Ref<MusicScore> buildScore(Engine& engine, const ScoreSpec& spec, StrokeLengths lengths)
{
    return Builder(engine, lengths).score(spec);
}

std::vector<Ref<MusicCorrection>> buildCorrections(Engine& engine, const std::vector<CorrectionSpec>& specs,
                                                   StrokeLengths lengths)
{
    std::vector<Ref<MusicCorrection>> out;
    for (const CorrectionSpec& spec : specs)
        out.push_back(engine.make<MusicCorrection>(resolved(spec.scratch, lengths), resolved(spec.erased, lengths)));
    return out;
}

} // namespace qzengine::music
