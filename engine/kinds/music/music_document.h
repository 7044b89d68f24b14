// The music document (9000), which collects what a field sends and holds the
// score of the last recognition, and the music recognizer (9003), which runs
// that recognition with the resources attached to it.
#pragma once

#include "engine/core/character_candidates.h"
#include "engine/core/common_interfaces.h"
#include "engine/kinds/music/music_objects.h"

#include <memory>

namespace qzengine::music {

// No music document takes more strokes and characters, or more typed
// elements, than these (INPUT_LIMIT_EXCEEDED).
constexpr size_t kMaxInkItems = 100000;
constexpr size_t kMaxTypedElements = 100000;
constexpr size_t kMaxStrokePoints = 1000000;
// All strokes together; the run's view counts its points in 32 bits.
constexpr size_t kMaxInkPoints = 10000000;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

struct Staff {
    uint32_t count;
    float top, gap;
};

// The typed elements, numbered by the document slot that sends them.
enum class ElementKind : int32_t {
    Decoration = 3,
    Bar = 4,
    Clef = 5,
    Accidental = 6,
    TimeSignature = 7,
    Head = 8,
    Stem = 9,
    Beam = 10,
    Dots = 11,
    TieOrSlur = 12,
    LedgerLine = 13,
    Rest = 14,
    Arpeggiate = 21,
    TupletBracket = 22
};

struct TypedElement {
    ElementKind kind;
    // The integers the slot takes, in its order (symbol, placement; style,
    // repeat; sign, octave; type; placement, left, right, slope; count).
    std::array<int32_t, 4> values{};
    float number = 0; // a clef's y anchor, a beam's gap
    Box box;
    // The last staff sent before the element, -1 when none was.
    int32_t staff = -1;
};

// A stroke, or a typed character, which takes a stroke's place in the
// numbering of ranges but has no points.
struct InkItem {
    std::vector<float> points; // x, y pairs
    std::vector<CharacterCandidates::Candidate> candidates;
    Box box;
    bool character = false;
};

struct MusicInput {
    std::vector<Staff> staffs;
    std::vector<InkItem> ink;
    std::vector<TypedElement> elements;
};

class MusicDocument : public Object {
public:
    MusicDocument() : Object(QZ_T_MUSIC_DOCUMENT) {}
    static Ref<Object> create(Engine& engine);

    const MusicInput& input() const { return input_; }
    void reset()
    {
        input_ = {};
        pointTotal_ = 0;
    }
    void addStaff(Staff staff);
    void addStroke(std::vector<float> points);
    void addCharacter(const CharacterCandidates& candidates, Box box);
    void addElement(TypedElement element);

    // The last recognition's result; no score before one.
    Ref<MusicScore> score;
    std::vector<Ref<MusicCorrection>> corrections;

private:
    MusicInput input_;
    size_t pointTotal_ = 0;
};

struct RunView;

class MusicRecognizer : public Object, public AttachmentOwner {
public:
    MusicRecognizer() : Object(QZ_T_MUSIC_RECOGNIZER) {}
    static Ref<Object> create(Engine& engine);

    // Fills the document's score and corrections; a null document only
    // checks that the run could happen.
    void recognize(Engine& engine, MusicDocument* document);
    // The last run's view; null before one.
    const std::shared_ptr<const RunView>& view() const { return view_; }

protected:
    bool accepts(const Object& object) const override;

private:
    std::shared_ptr<const RunView> view_;
};

} // namespace qzengine::music
