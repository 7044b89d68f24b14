// The objects of a recognized score: the score, its parts, their elements
// and the elements' parts, and the corrections. They never change once built,
// and each holds what it hands out, so a score outlives the document and the
// recognizer that made it.
#pragma once

#include "engine/core/object.h"
#include "engine/kinds/music/music_score_data.h"

#include <functional>
#include <span>

namespace qzengine {
class Engine;
}

namespace qzengine::music {

// Every element and every part of one: its ink ranges.
class MusicObject : public Object {
public:
    MusicObject(qzTypeId type, Ranges ranges) : Object(type), ranges(std::move(ranges)) {}
    const Ranges ranges;
};

class MusicText : public MusicObject {
public:
    MusicText(std::string text, Ranges ranges)
        : MusicObject(QZ_T_MUSIC_TEXT, std::move(ranges)), text(std::move(text))
    {
    }
    const std::string text;
};

// What a ValueSpec describes.
class MusicValues : public MusicObject {
public:
    MusicValues(qzTypeId type, Ranges ranges) : MusicObject(type, std::move(ranges)) {}
    std::array<int32_t, 3> values{};
    std::vector<Ref<MusicValues>> items;
    std::array<Ref<MusicText>, 2> texts;
};

// A note, a rest or a chord.
class MusicEvent : public MusicObject {
public:
    MusicEvent(qzTypeId type, Ranges ranges) : MusicObject(type, std::move(ranges)) {}
    int32_t noteType = 0;
    std::array<int32_t, 3> pitch{};
    int32_t line = 0;
    Ref<MusicValues> head, stem, accidental, dots, beamBegin, beamEnd, arpeggiate;
    Ref<MusicValues> tieStart, tieStop, tupletStart, tupletStop;
    std::vector<int32_t> beams;
    std::vector<Ref<MusicValues>> slurStarts, slurStops, ledgers, decorations;
    std::array<int32_t, 4> timeModification{};
    std::optional<int32_t> duration;
    std::vector<Ref<MusicEvent>> notes;

    // In divisions per quarter note: the given duration, else the type's,
    // lengthened by the dots and scaled by the time modification.
    int32_t durationIn(int32_t divisions) const;
};

class MusicPart : public Object {
public:
    MusicPart() : Object(QZ_T_MUSIC_PART) {}
    std::vector<Ref<MusicObject>> elements;
};

class MusicScore : public Object {
public:
    MusicScore() : Object(QZ_T_MUSIC_SCORE) {}
    std::vector<Ref<MusicPart>> parts;
};

class MusicCorrection : public Object {
public:
    MusicCorrection(Ranges scratch, Ranges erased)
        : Object(QZ_T_MUSIC_CORRECTION), scratch(std::move(scratch)), erased(std::move(erased))
    {
    }
    const Ranges scratch, erased;
};

// The point count of each stroke of a run's ink, in the numbering ranges use:
// a range's last point of -1 is made its stroke's (resolvedInkRanges).
using StrokeLengths = std::span<const int32_t>;

Ref<MusicScore> buildScore(Engine& engine, const ScoreSpec& spec, StrokeLengths lengths);
std::vector<Ref<MusicCorrection>> buildCorrections(Engine& engine, const std::vector<CorrectionSpec>& specs,
                                                   StrokeLengths lengths);

} // namespace qzengine::music
