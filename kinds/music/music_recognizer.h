// The recognizer of the music kind. A page's script comes one line at a
// time; each field gets a music document that receives its strokes, typed
// characters and typed music elements, and a music recognizer object that
// carries its resources. At the end of a field the engine runs, and the
// score it found becomes one MusicRecognitionResult with its MusicXML text.
#pragma once

#include "kinds/music/music_records.h"
#include "recognition/engine_calls.h"
#include "recognition/input_range.h"
#include "recognition/recognizer.h"
#include "recognition/resampled_ink_2d.h"
#include "recognition/result_ink_ranges.h"

#include "engine/include/qz_engine_music.h"

#include <string>
#include <vector>

namespace quillane {

struct InputCharacterObject;

class MusicRecognizer : public Recognizer {
public:
    explicit MusicRecognizer(RecognitionContext& context);
    // Releases what a field left behind after a failure; delivers nothing.
    ~MusicRecognizer() override;

    // Its commands (compared without regard to case, "_" kept) answer true,
    // also when their arguments do not read; a failure throws
    // QuillaneException "<line>: <cause>!".
    bool processLine(const ScriptLine& line) override;

    // The field's engine objects, made on first use.
    qzObject musicDocument();
    qzObject engineRecognizer();

    // The typed elements, each sent to the field's document as it comes.
    void addStaff(const Staff& staff);
    void addDecoration(const Decoration& decoration);
    void addBar(const Bar& bar);
    void addClef(const Clef& clef);
    void addAccidental(const Accidental& accidental);
    void addTimeSignature(const TimeSignature& timeSignature);
    void addHead(const Head& head);
    void addStem(const Stem& stem);
    void addBeam(const Beam& beam);
    void addDots(const Dots& dots);
    void addTieOrSlur(const TieOrSlur& tieOrSlur);
    void addLedgerLine(const LedgerLine& ledgerLine);
    void addRest(const Rest& rest);
    void addArpeggiate(const Arpeggiate& arpeggiate);
    void addTupletBracket(const TupletBracket& tupletBracket);
    // One input unit each, as "AddCharacter" and "AddStroke" send them.
    void addCharacter(const InputCharacterObject& character);
    void addStroke(const Stroke& points);
    void addResource(const std::wstring& name);
    // Runs the engine when the field has a resource and delivers its result,
    // then forgets the field.
    void finishField();

private:
    bool handle(const ScriptLine& line);
    void endField();
    const qzMusicDocumentTable& documentCalls();
    void appendInk(Stroke stroke);

    EngineObjectRef document_;
    // At most one list: the field's ink in sending order.
    std::vector<StrokeList> ink_;
    EngineObjectRef recognizer_;
    PendingProperty<float> scratchOutSensitivity_;
    std::vector<Staff> staffs_;
    std::vector<CharacterBox> characterBoxes_;
};

// An engine object that must be a music recognizer, held: another type
// throws std::logic_error "incompatible reference type".
using MusicRecognizerRef = CheckedEngineObjectRef<QZ_T_MUSIC_RECOGNIZER>;
// A new music recognizer object, unchecked: empty when the engine refused.
MusicRecognizerRef createMusicRecognizerObject(const EngineHandle& engine);
// The ink ranges of the recognizer's last run, read through its own
// reference; the type is checked as above.
ResultInkRanges musicRecognizerInkRanges(const EngineHandle& engine, qzObject recognizer);

// The ink of the recognizer's last run as the engine resampled it, read
// through its own reference to the recognizer, whose type is checked as
// above.
class MusicResampledInk : public ResampledInk2D {
public:
    MusicResampledInk(qzEngine source, const EngineHandle& engine, qzObject recognizer);
};

} // namespace quillane
