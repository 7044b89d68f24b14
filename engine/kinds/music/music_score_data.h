// A recognition result as plain data: what a scripted answer holds (parsed
// once, when its resource loads) and what the default recognition finds. A
// run builds the engine's objects from it (music_objects.h); only then are
// ranges whose last point is -1 resolved against the run's ink.
#pragma once

#include "engine/include/qz_engine_music.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qzengine::music {

using Ranges = std::vector<qzInkRangeF>;

// The longest text of a text object: the application reads them into 1024 bytes.
constexpr size_t kMaxMusicTextBytes = 1023;

struct TextSpec {
    std::string text;
    Ranges ranges;
};

// Everything of a score that is a few numbers, with the parts and texts some
// of them have: clefs (sign, line, octave change), bars (style, repeat;
// decorations), keys (fifths, cancel; accidentals), time signatures (kind;
// beats and beat type), tuplets (placement; brackets; number), and the
// parts of notes: decorations (symbol, placement), accidentals, heads, stems,
// dots, beams (placement, left count, right count), ties, slurs, ledger
// lines, arpeggiates and tuplet brackets.
struct ValueSpec {
    qzTypeId type = 0;
    std::array<int32_t, 3> values{};
    std::vector<ValueSpec> items;
    std::array<std::optional<TextSpec>, 2> texts;
    Ranges ranges;
};

// No tie or tuplet starts or stops here.
constexpr int32_t kNoShared = -1;

// A note, a rest or a chord (whose notes are notes).
struct EventSpec {
    qzTypeId type = QZ_T_MUSIC_NOTE;
    int32_t noteType = 0;
    std::array<int32_t, 3> pitch{}; // step (0: none), octave, alter
    int32_t line = 0;
    std::optional<ValueSpec> head, stem, accidental, dots, beamBegin, beamEnd, arpeggiate;
    std::vector<int32_t> beams;
    // Indexes into ScoreSpec's ties, slurs and tuplets.
    int32_t tieStart = kNoShared, tieStop = kNoShared;
    std::vector<int32_t> slurStarts, slurStops;
    int32_t tupletStart = kNoShared, tupletStop = kNoShared;
    std::vector<ValueSpec> ledgers, decorations;
    std::array<int32_t, 4> timeModification{}; // normal type, actual, normal, normal dots
    // Absent: computed from the type, the dots and the time modification.
    std::optional<int32_t> duration;
    std::vector<EventSpec> notes;
    Ranges ranges;
};

using ElementSpec = std::variant<ValueSpec, EventSpec>;

struct PartSpec {
    std::vector<ElementSpec> elements;
};

struct ScoreSpec {
    std::vector<PartSpec> parts;
    // Each is one object however many notes start or stop it, so that a
    // slur's start and stop give the same identity records.
    std::vector<ValueSpec> ties, slurs, tuplets;
};

struct CorrectionSpec {
    Ranges scratch, erased;
};

struct ResultSpec {
    std::optional<ScoreSpec> score;
    std::vector<CorrectionSpec> corrections;
};

} // namespace qzengine::music
