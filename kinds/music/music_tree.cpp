/*
 * Shows a music result as a tree: the score with its parts and elements, then the corrections,
 * each with its ink ranges and info lines. fillTree finds the engine's function tables and starts
 * a MusicTreeWalk, which holds each engine object only while its node is built; the parts are made
 * later, by a second walk over a score kept alive for that purpose. In the other direction,
 * inkRangesOf goes from a tree item back to the ink, relying on node texts and on the ranges being
 * an element's first child. drawStaffLines draws the script's staffs across the ink.
 */
#include "kinds/music/music_tree.h"

#include "document/painter.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_music.h"
#include "kinds/music/music_records.h"
#include "kinds/music/music_result.h"
#include "kinds/music/music_tree_pictures.h"
#include "kinds/music/music_tree_texts.h"
#include "recognition/engine_calls.h"
#include "recognition/tree_texts.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <array>
#include <memory>

namespace quillane {

namespace {

// Divisions per quarter note of every duration the tree shows.
constexpr std::int32_t kDivisions = 480;
// A staff of a script line may name any count; no page shows more lines.
constexpr std::uint32_t kMaxStaffLines = 1000;
// The engine's texts (beats, tuplet numbers) are read into this many bytes.
constexpr std::uint64_t kTextBytes = 1024;

// isElementNode recognizes a node by its text, so every text given to elementNode must be listed
// here; without its entry a node would not yield its own ink ranges in inkRangesOf. "Score" and
// "Part" are left out because inkRangesOf gathers their ranges from their children.
constexpr std::array<const char*, 20> elementNodeTexts{
    "Accidental", "Decoration", "Arpeggiate", "Bar",   "Beam",           "Chord", "Clef",
    "Dots",       "Head",       "Key signature", "Ledger line", "Note", "Rest", "Slur",
    "Stem",       "Tie",        "Time signature", "Tuplet", "TupletBracket", "TupletNumber"};

// The engine's function tables for the music objects, looked up together before a walk. The struct
// holds plain pointers, so it is cheap to copy, and addScore copies it into the deferred callback,
// which runs after fillTree's own instance has gone.
struct MusicTables {
    const qzMusicDocumentTable* document = nullptr;
    const qzMusicScoreTable* score = nullptr;
    const qzMusicPartTable* part = nullptr;
    const qzMusicInkRangesTable* inks = nullptr;
    const qzMusicDecorationTable* decoration = nullptr;
    const qzMusicBarTable* bar = nullptr;
    const qzMusicClefTable* clef = nullptr;
    const qzMusicAccidentalTable* accidental = nullptr;
    const qzMusicKeyTable* key = nullptr;
    const qzMusicTextTable* text = nullptr;
    const qzMusicTimeTable* time = nullptr;
    const qzMusicNoteTable* note = nullptr;
    const qzMusicHeadTable* head = nullptr;
    const qzMusicStemTable* stem = nullptr;
    const qzMusicBeamTable* beam = nullptr;
    const qzMusicDotsTable* dots = nullptr;
    const qzMusicTieTable* tie = nullptr;
    const qzMusicSlurTable* slur = nullptr;
    const qzMusicRestTable* rest = nullptr;
    const qzMusicChordTable* chord = nullptr;
    const qzMusicCorrectionTable* correction = nullptr;
    const qzMusicArpeggiateTable* arpeggiate = nullptr;
    const qzMusicTupletTable* tuplet = nullptr;
    const qzMusicTupletBracketTable* tupletBracket = nullptr;

    // False when the engine lacks one of them: the tree then shows nothing
    // of the score rather than call through a missing table.
    bool find(qzEngine engine)
    {
        // The chain stops at the first table the engine lacks and leaves the later pointers null,
        // so the struct may be used only after an answer of true.
        return get(engine, document, QZ_IF_MUSIC_DOCUMENT) && get(engine, score, QZ_IF_MUSIC_SCORE)
            && get(engine, part, QZ_IF_MUSIC_PART) && get(engine, inks, QZ_IF_MUSIC_INK_RANGES)
            && get(engine, decoration, QZ_IF_MUSIC_DECORATION) && get(engine, bar, QZ_IF_MUSIC_BAR)
            && get(engine, clef, QZ_IF_MUSIC_CLEF) && get(engine, accidental, QZ_IF_MUSIC_ACCIDENTAL)
            && get(engine, key, QZ_IF_MUSIC_KEY) && get(engine, text, QZ_IF_MUSIC_TEXT)
            && get(engine, time, QZ_IF_MUSIC_TIME) && get(engine, note, QZ_IF_MUSIC_NOTE)
            && get(engine, head, QZ_IF_MUSIC_HEAD) && get(engine, stem, QZ_IF_MUSIC_STEM)
            && get(engine, beam, QZ_IF_MUSIC_BEAM) && get(engine, dots, QZ_IF_MUSIC_DOTS)
            && get(engine, tie, QZ_IF_MUSIC_TIE) && get(engine, slur, QZ_IF_MUSIC_SLUR)
            && get(engine, rest, QZ_IF_MUSIC_REST) && get(engine, chord, QZ_IF_MUSIC_CHORD)
            && get(engine, correction, QZ_IF_MUSIC_CORRECTION) && get(engine, arpeggiate, QZ_IF_MUSIC_ARPEGGIATE)
            && get(engine, tuplet, QZ_IF_MUSIC_TUPLET) && get(engine, tupletBracket, QZ_IF_MUSIC_TUPLET_BRACKET);
    }

private:
    // The table type is deduced from the field while the id comes from the caller; nothing checks
    // that the two belong together, so a new table needs the matching pair in find.
    template <class Table>
    static bool get(qzEngine engine, const Table*& table, qzInterfaceId id)
    {
        table = engineInterface<Table>(engine, id);
        return table != nullptr;
    }
};

// One walk of a music document into the tree; what it takes from the engine
// it releases before it ends.
class MusicTreeWalk {
public:
    // Keeps references to the tree and the tables, so both must outlive the walk. The handle is
    // made once and passed on to each reference that hold creates.
    MusicTreeWalk(MusicRecognitionTree& tree, qzEngine engine, const MusicTables& tables)
        : tree_(tree), engine_(engine), handle_(borrowedEngine(engine)), t_(tables)
    {
    }

    // The score's node; its parts are made when it is first expanded or
    // walked. The score is held with a share of the engine, as the items may
    // be made after the result is gone.
    void addScore(const wxTreeItemId& parent, const std::shared_ptr<const EngineObjectRef>& score)
    {
        // Made before the parts are looked at, so a score without parts still shows as a node with
        // nothing below it.
        const wxTreeItemId scoreNode = tree_.appendItem(parent, L"Score", "Score");
        bool anyPart = false;
        // Only asks whether there is a part: the visitor answers false at the first one given,
        // which ends the loop.
        forEachPart(score->object(), [&](qzObject) {
            anyPart = true;
            return false;
        });
        if (!anyPart)
            return;
        // This walk has ended by the time the callback runs, so the callback captures the tree, a
        // copy of the tables and the shared score, not this, and builds a new walk from them. The
        // tree is captured by reference, as the callback belongs to one of its own nodes.
        tree_.deferChildren(scoreNode, [&tree = tree_, score, tables = t_](RecognitionTree&, const wxTreeItemId& at) {
            MusicTreeWalk walk(tree, score->engine(), tables);
            walk.forEachPart(score->object(), [&](qzObject part) {
                walk.addPart(at, part);
                return true;
            });
        });
    }

    void addCorrections(const wxTreeItemId& parent, qzObject document)
    {
        // No heading is made for zero corrections, nor for a negative count.
        const std::int32_t count = t_.document->correctionCount(engine_, document);
        if (count <= 0)
            return;
        const wxTreeItemId corrections = tree_.appendItem(parent, std::wstring(kCorrectionsText), "ItemInfo");
        for (std::int32_t k = 0; k < count; ++k) {
            const wxTreeItemId scratchOut = tree_.appendScratchOutNode(corrections);
            const EngineObjectRef correction = hold(t_.document->correctionAt(engine_, document, k));
            const qzObject c = correction.object();
            // A correction the engine did not give is null here; readRanges then answers an empty
            // list, so the scratch-out node is still made, and the null test below keeps the
            // erased ranges from being asked for.
            tree_.appendInputRange(scratchOut, readRanges(c, t_.correction->scratchCount, t_.correction->scratchAt));
            if (c != nullptr && t_.correction->erasedCount(engine_, c) > 0) {
                const wxTreeItemId erased = tree_.appendErasedNode(scratchOut);
                tree_.appendInputRange(erased, readRanges(c, t_.correction->erasedCount, t_.correction->erasedAt));
            }
        }
    }

private:
    using CountFn = std::int32_t (*)(qzEngine, qzObject);
    using RangeFn = qzBool (*)(qzEngine, qzObject, std::int32_t, qzInkRangeF*);
    using ObjectFn = qzObject (*)(qzEngine, qzObject);
    using ItemFn = qzObject (*)(qzEngine, qzObject, std::int32_t);
    using ValueFn = std::int32_t (*)(qzEngine, qzObject, std::int32_t);

    // Wraps an object just received from the engine, so that it is released when the reference
    // leaves its scope, early returns included. Callers name the reference before using its
    // object, since a temporary would release it at the end of the statement.
    EngineObjectRef hold(qzObject object) const { return EngineObjectRef(handle_, object); }

    // Serves any object whose table has a count and an indexed getter for ranges: element ink,
    // scratch-outs and erased ink alike. A null object gives an empty list, and a range the engine
    // refuses is skipped, so the list can be shorter than the count.
    std::vector<InputRange> readRanges(qzObject object, CountFn count, RangeFn at) const
    {
        std::vector<InputRange> ranges;
        if (object == nullptr)
            return ranges;
        const std::int32_t n = count(engine_, object);
        for (std::int32_t k = 0; k < n; ++k) {
            qzInkRangeF range{};
            if (at(engine_, object, k, &range))
                ranges.push_back({range.stroke, range.firstPoint, range.lastPoint});
        }
        return ranges;
    }

    // Appends the ink ranges before anything else. inkRangesOf looks only at an element's first
    // child for them, so info lines and child elements must be added after this call.
    wxTreeItemId elementNode(const wxTreeItemId& parent, const wchar_t* text, const char* kind, qzObject element)
    {
        const wxTreeItemId node = tree_.appendItem(parent, text, kind);
        tree_.appendInputRange(node, readRanges(element, t_.inks->inkRangeCount, t_.inks->inkRangeAt));
        return node;
    }

    void info(const wxTreeItemId& node, const std::wstring& text) { tree_.appendInfo(node, text); }

    // Each object a getter gives, held while its node is built.
    template <class Add>
    void forEach(qzObject owner, CountFn count, ItemFn at, Add add)
    {
        // Indexes for which the engine gives no object are skipped without a visit, so the visitor
        // can rely on a non-null object. The object is released after add returns and must not be
        // kept by it.
        const std::int32_t n = count(engine_, owner);
        for (std::int32_t k = 0; k < n; ++k) {
            const EngineObjectRef item = hold(at(engine_, owner, k));
            if (item.object())
                add(item.object());
        }
    }
    // An optional object; the engine's error after the call is not asked.
    template <class Add>
    void ifGiven(qzObject owner, ObjectFn get, Add add)
    {
        const EngineObjectRef item = hold(get(engine_, owner));
        if (item.object())
            add(item.object());
    }

    // Hands each part the score gives to the visitor, held, until it
    // answers false.
    template <class Visit>
    void forEachPart(qzObject score, Visit visit)
    {
        // The null test comes first, so a missing part neither reaches the visitor nor ends the
        // loop.
        const std::int32_t parts = t_.score->partCount(engine_, score);
        for (std::int32_t k = 0; k < parts; ++k) {
            const EngineObjectRef part = hold(t_.score->partAt(engine_, score, k));
            if (part.object() && !visit(part.object()))
                return;
        }
    }

    // The parent is the score's node. Elements appear in the engine's order, each sent to its own
    // method by its type; an element of another type adds no node. Notes that stand directly in
    // the part are not later chord notes, hence the false.
    void addPart(const wxTreeItemId& parent, qzObject part)
    {
        const wxTreeItemId node = tree_.appendItem(parent, L"Part", "Part");
        forEach(part, t_.part->elementCount, t_.part->elementAt, [&](qzObject element) {
            switch (engineApi().qzGetType(engine_, element)) {
            case QZ_T_MUSIC_BAR: addBar(node, element); break;
            case QZ_T_MUSIC_CLEF: addClef(node, element); break;
            case QZ_T_MUSIC_KEY: addKeySignature(node, element); break;
            case QZ_T_MUSIC_TIME: addTimeSignature(node, element); break;
            case QZ_T_MUSIC_NOTE: addNote(node, element, false); break;
            case QZ_T_MUSIC_REST: addRest(node, element); break;
            case QZ_T_MUSIC_CHORD: addChord(node, element); break;
            default: break;
            }
        });
    }

    // A repeat value of 0 adds no direction line of its own, though it still goes into the barline
    // text together with the style.
    void addBar(const wxTreeItemId& parent, qzObject bar)
    {
        const wxTreeItemId node = elementNode(parent, L"Bar", "Bar", bar);
        const std::int32_t style = t_.bar->style(engine_, bar);
        const std::int32_t repeat = t_.bar->repeat(engine_, bar);
        info(node, barlineText(style, repeat));
        if (repeat != 0)
            info(node, L"repeat direction=" + musicTreeWord(musicRepeatDirectionWords(), repeat));
        forEach(bar, t_.bar->decorationCount, t_.bar->decorationAt, [&](qzObject d) { addDecoration(node, d); });
    }

    void addClef(const wxTreeItemId& parent, qzObject clef)
    {
        const wxTreeItemId node = elementNode(parent, L"Clef", "Clef", clef);
        info(node, L"sign=" + musicTreeWord(musicClefSignWords(), t_.clef->sign(engine_, clef)) + L" line="
                       + std::to_wstring(t_.clef->line(engine_, clef)) + L" octave="
                       + std::to_wstring(t_.clef->octaveChange(engine_, clef)));
    }

    void addKeySignature(const wxTreeItemId& parent, qzObject key)
    {
        const wxTreeItemId node = elementNode(parent, L"Key signature", "Key", key);
        // Values 2 and 0 read "fifths=2"; -1 and 2 read "fifths=-1 cancel=2". The array starts at
        // zero, so it is never read uninitialized.
        std::int32_t values[2]{};
        t_.key->key(engine_, key, values);
        std::wstring text = L"fifths=" + std::to_wstring(values[0]);
        if (values[1] != 0)
            text += L" cancel=" + std::to_wstring(values[1]);
        info(node, text);
        forEach(key, t_.key->accidentalCount, t_.key->accidentalAt, [&](qzObject a) { addAccidental(node, a); });
    }

    // The text of a beats, beat-type or tuplet-number object, decoded from
    // UTF-8; false when the engine cannot give it.
    bool readText(qzObject object, std::wstring& text) const
    {
        const EngineObjectRef charset = hold(createUtf8Charset(engine_));
        std::string bytes(kTextBytes, '\0');
        // The length goes in as the room available and is read back as the text's size. It is
        // clamped below, so that resize can only shorten the string and never pads it beyond the
        // 1024 bytes.
        qzTextBuffer buffer{bytes.data(), kTextBytes};
        if (!t_.text->text(engine_, object, charset.object(), &buffer))
            return false;
        bytes.resize(static_cast<std::size_t>(std::min(buffer.length, kTextBytes)));
        text = widenUtf8(bytes);
        return true;
    }

    // Kinds 1 and 2 have fixed beats and need no further call; kind 0 asks the engine for both
    // texts. For any other kind the node stays without info lines.
    void addTimeSignature(const wxTreeItemId& parent, qzObject time)
    {
        const wxTreeItemId node = elementNode(parent, L"Time signature", "Time", time);
        switch (t_.time->kind(engine_, time)) {
        case 1:
            info(node, L"time symbol=common");
            info(node, L"beats=4 type=4");
            break;
        case 2:
            info(node, L"time symbol=cut");
            info(node, L"beats=2 type=2");
            break;
        case 0: {
            // Both held, so that one without the other is released too.
            const EngineObjectRef beats = hold(t_.time->beats(engine_, time));
            const EngineObjectRef beatType = hold(t_.time->beatType(engine_, time));
            std::wstring text;
            // Without both objects, or without a readable beats text, neither line appears. If
            // only the beat type cannot be read, the beats line stands alone.
            if (!beats.object() || !beatType.object() || !readText(beats.object(), text))
                break;
            info(node, L"beats=" + text);
            if (readText(beatType.object(), text))
                info(node, L"beat-type=" + text);
            break;
        }
        default: break;
        }
    }

    // The caller passes four values that start at zero; a first value of 0 means that there is
    // nothing to show.
    void addTimeModification(const wxTreeItemId& node, const std::int32_t values[4])
    {
        if (values[0] != 0)
            info(node, timeModificationText(values[0], values[1], values[2], values[3]));
    }

    // The count and value getters are parameters because notes and chords keep them in different
    // tables. The index k starts at 0 and goes into the text beside the value.
    void addBeamValues(const wxTreeItemId& node, qzObject owner, CountFn count, ValueFn value)
    {
        const std::int32_t n = count(engine_, owner);
        for (std::int32_t k = 0; k < n; ++k)
            info(node, beamValueText(k, value(engine_, owner, k)));
    }

    // Serves notes of a part and notes of a chord. Inside a chord, currentChord_ is set, and the
    // stem and the tuplets are left to addChord, which shows them once on the chord's node. Head,
    // accidental, dots, ties, slurs and ledger lines are taken from the note in both cases.
    void addNote(const wxTreeItemId& parent, qzObject note, bool laterChordNote)
    {
        const auto& n = *t_.note;
        const wxTreeItemId node = elementNode(parent, L"Note", "Note", note);
        info(node, L"line=" + std::to_wstring(n.line(engine_, note)));
        info(node, L"type=" + musicTreeWord(musicNoteTypeWords(), n.type(engine_, note)));
        std::int32_t pitch[3]{};
        // Two conditions, as the call can succeed and still give 0 as the first value; no pitch
        // line is shown then.
        if (n.pitch(engine_, note, pitch) && pitch[0] != 0)
            info(node, pitchText(pitch[0], pitch[1], pitch[2]));
        // Counted in 480ths of a quarter note: a quarter reads 480, an eighth 240 and a dotted
        // quarter 720.
        info(node, L"duration=" + std::to_wstring(n.duration(engine_, note, kDivisions)));
        std::int32_t modification[4]{};
        if (n.timeModification(engine_, note, modification))
            addTimeModification(node, modification);
        ifGiven(note, n.head, [&](qzObject h) { addHead(node, h); });
        if (currentChord_ == nullptr)
            ifGiven(note, n.stem, [&](qzObject s) { addStem(node, s); });
        ifGiven(note, n.accidental, [&](qzObject a) { addAccidental(node, a); });
        ifGiven(note, n.dots, [&](qzObject d) { addDots(node, d); });
        forEach(note, n.decorationCount, n.decorationAt, [&](qzObject d) { addDecoration(node, d); });
        ifGiven(note, n.beamBegin, [&](qzObject b) { addBeam(node, b, true); });
        ifGiven(note, n.beamEnd, [&](qzObject b) { addBeam(node, b, false); });
        // A note outside a chord shows its own beam values. In a chord, the first note shows the
        // chord's and the later ones show none: with three notes and two values, two lines stand
        // under the first note, and addChord puts the same two under the chord.
        if (currentChord_ == nullptr)
            addBeamValues(node, note, n.beamCount, n.beamValue);
        else if (!laterChordNote)
            addBeamValues(node, currentChord_, t_.chord->beamCount, t_.chord->beamValue);
        addTies(node, note);
        forEach(note, n.slurStartCount, n.slurStartAt, [&](qzObject s) { addSlur(node, s, true); });
        forEach(note, n.slurStopCount, n.slurStopAt, [&](qzObject s) { addSlur(node, s, false); });
        forEach(note, n.ledgerCount, n.ledgerAt, [&](qzObject l) { elementNode(node, L"Ledger line", "Ledger line", l); });
        if (currentChord_ == nullptr)
            addTuplets(node, note, n.tupletStart, n.tupletStop);
    }

    // Works like addNote without the pitch, head, stem and beams, and with the tables of the rest.
    void addRest(const wxTreeItemId& parent, qzObject rest)
    {
        const auto& r = *t_.rest;
        const wxTreeItemId node = elementNode(parent, L"Rest", "Rest", rest);
        info(node, L"type=" + musicTreeWord(musicRestTypeWords, r.type(engine_, rest)));
        info(node, L"duration=" + std::to_wstring(r.duration(engine_, rest, kDivisions)));
        std::int32_t modification[4]{};
        if (r.timeModification(engine_, rest, modification))
            addTimeModification(node, modification);
        ifGiven(rest, r.dots, [&](qzObject d) { addDots(node, d); });
        forEach(rest, r.decorationCount, r.decorationAt, [&](qzObject d) { addDecoration(node, d); });
        const std::int32_t starts = r.slurStartCount(engine_, rest);
        // Only the number of slurs is asked for, so a rest's slurs become numbered info lines,
        // counted from 0, and not nodes with ink as under a note or chord.
        for (std::int32_t k = 0; k < starts; ++k)
            info(node, L"slur number=" + std::to_wstring(k) + L" type=start");
        const std::int32_t stops = r.slurStopCount(engine_, rest);
        for (std::int32_t k = 0; k < stops; ++k)
            info(node, L"slur number=" + std::to_wstring(k) + L" type=stop");
        addTuplets(node, rest, r.tupletStart, r.tupletStop);
    }

    void addChord(const wxTreeItemId& parent, qzObject chord)
    {
        const auto& c = *t_.chord;
        const wxTreeItemId node = elementNode(parent, L"Chord", "Chord", chord);
        // Must be set before the notes are added, as addNote reads it to tell a chord's note from
        // a single one. The pointer is borrowed: the caller's forEach holds the chord for the
        // whole of this call.
        currentChord_ = chord;
        ifGiven(chord, c.stem, [&](qzObject s) { addStem(node, s); });
        ifGiven(chord, c.arpeggiate, [&](qzObject a) { addArpeggiate(node, a); });
        bool first = true;
        // The flag changes inside the visitor, which runs only for notes the engine gave; a
        // missing note at index 0 thus leaves the next one to count as the first.
        forEach(chord, c.noteCount, c.noteAt, [&](qzObject n) {
            addNote(node, n, !first);
            first = false;
        });
        forEach(chord, c.decorationCount, c.decorationAt, [&](qzObject d) { addDecoration(node, d); });
        forEach(chord, c.slurStartCount, c.slurStartAt, [&](qzObject s) { addSlur(node, s, true); });
        forEach(chord, c.slurStopCount, c.slurStopAt, [&](qzObject s) { addSlur(node, s, false); });
        ifGiven(chord, c.beamBegin, [&](qzObject b) { addBeam(node, b, true); });
        ifGiven(chord, c.beamEnd, [&](qzObject b) { addBeam(node, b, false); });
        addBeamValues(node, chord, c.beamCount, c.beamValue);
        forEach(chord, c.ledgerCount, c.ledgerAt, [&](qzObject l) { elementNode(node, L"Ledger line", "Ledger line", l); });
        addTuplets(node, chord, c.tupletStart, c.tupletStop);
        // Cleared so that the next note of the part shows its own stem, beam values and tuplets
        // again.
        currentChord_ = nullptr;
    }

    void addAccidental(const wxTreeItemId& parent, qzObject accidental)
    {
        const wxTreeItemId node = elementNode(parent, L"Accidental", "Accidental", accidental);
        // These are the words that the script reader accepts, from the same list; a change there
        // shows in the tree as well. The same holds for rests, heads, stems, arpeggios and
        // placements.
        info(node, L"type=" + musicTreeWord(musicAccidentalTypeWords, t_.accidental->type(engine_, accidental)));
    }

    void addDecoration(const wxTreeItemId& parent, qzObject decoration)
    {
        const wxTreeItemId node = elementNode(parent, L"Decoration", "Decoration", decoration);
        info(node, decorationText(t_.decoration->symbol(engine_, decoration),
                                  t_.decoration->placement(engine_, decoration)));
    }

    void addHead(const wxTreeItemId& parent, qzObject head)
    {
        const wxTreeItemId node = elementNode(parent, L"Head", "Head", head);
        info(node, L"type=" + musicTreeWord(musicHeadTypeWords, t_.head->type(engine_, head)));
    }

    void addStem(const wxTreeItemId& parent, qzObject stem)
    {
        const wxTreeItemId node = elementNode(parent, L"Stem", "Stem", stem);
        info(node, L"type=" + musicTreeWord(musicStemTypeWords, t_.stem->type(engine_, stem)));
    }

    void addArpeggiate(const wxTreeItemId& parent, qzObject arpeggiate)
    {
        const wxTreeItemId node = elementNode(parent, L"Arpeggiate", "Arpeggiate", arpeggiate);
        info(node, L"type=" + musicTreeWord(musicArppegiateTypeWords, t_.arpeggiate->kind(engine_, arpeggiate)));
    }

    void addDots(const wxTreeItemId& parent, qzObject dots)
    {
        elementNode(parent, L"Dots", "Dots", dots);
        t_.dots->count(engine_, dots);
    }

    // The flag says which getter gave the beam, the one for its beginning or the one for its end;
    // it goes into the text with the placement and the two counts.
    void addBeam(const wxTreeItemId& parent, qzObject beam, bool begin)
    {
        const wxTreeItemId node = elementNode(parent, L"Beam", "Beam", beam);
        info(node, beamText(begin, t_.beam->placement(engine_, beam), t_.beam->leftCount(engine_, beam),
                            t_.beam->rightCount(engine_, beam)));
    }

    // A slur is met at both its ends, so the caller says which one this is; the same kind of
    // object serves for either.
    void addSlur(const wxTreeItemId& parent, qzObject slur, bool start)
    {
        const wxTreeItemId node = elementNode(parent, L"Slur", "Slur", slur);
        info(node, start ? L"type=start" : L"type=stop");
        info(node, L"placement=" + musicTreeWord(musicPlacementWords, t_.slur->placement(engine_, slur)));
    }

    void addTie(const wxTreeItemId& parent, qzObject tie, bool start)
    {
        const wxTreeItemId node = elementNode(parent, L"Tie", "Tie", tie);
        info(node, start ? L"type=start" : L"type=stop");
        info(node, L"placement=" + musicTreeWord(musicPlacementWords, t_.tie->placement(engine_, tie)));
    }

    // Both ends are fetched and checked before any node is made, so an engine error at the second
    // also suppresses the first. Unlike ifGiven, this asks for the error after each call. Either
    // end may be null, and the stop is shown before the start.
    void addTies(const wxTreeItemId& node, qzObject note)
    {
        const EngineObjectRef stop = hold(t_.note->tieStop(engine_, note));
        if (engineReportsError(engine_))
            return;
        const EngineObjectRef start = hold(t_.note->tieStart(engine_, note));
        if (engineReportsError(engine_))
            return;
        if (stop.object())
            addTie(node, stop.object(), false);
        if (start.object())
            addTie(node, start.object(), true);
    }

    // Follows the same pattern as addTies, but shows the start first. The getters are parameters
    // because notes, rests and chords each have their own pair.
    void addTuplets(const wxTreeItemId& node, qzObject owner, ObjectFn startGetter, ObjectFn endGetter)
    {
        const EngineObjectRef start = hold(startGetter(engine_, owner));
        if (engineReportsError(engine_))
            return;
        const EngineObjectRef end = hold(endGetter(engine_, owner));
        if (engineReportsError(engine_))
            return;
        if (start.object())
            addTuplet(node, start.object(), true);
        if (end.object())
            addTuplet(node, end.object(), false);
    }

    void addTuplet(const wxTreeItemId& parent, qzObject tuplet, bool start)
    {
        const wxTreeItemId node = elementNode(parent, L"Tuplet", "Tuplet", tuplet);
        info(node, start ? L"type= start" : L"type= end");
        info(node, L"placement=" + musicTreeWord(musicPlacementWords, t_.tuplet->placement(engine_, tuplet)));
        forEach(tuplet, t_.tuplet->bracketCount, t_.tuplet->bracketAt, [&](qzObject bracket) {
            const wxTreeItemId b = elementNode(node, L"TupletBracket", "TupletBracket", bracket);
            info(b, L"type=" + musicTreeWord(musicTupletBracketWords(), t_.tupletBracket->type(engine_, bracket)));
        });
        ifGiven(tuplet, t_.tuplet->number, [&](qzObject number) {
            const wxTreeItemId n = elementNode(node, L"TupletNumber", "TupletNumber", number);
            std::wstring text;
            // The answer is not needed: text starts empty, so a number that cannot be read leaves
            // the line with nothing after the equals sign.
            readText(number, text);
            info(n, L"tuplet numbers=" + text);
        });
    }

    MusicRecognitionTree& tree_;
    qzEngine engine_;
    EngineHandle handle_;
    const MusicTables& t_;
    // Null except while addChord is adding the parts of a chord; it is not owned.
    qzObject currentChord_ = nullptr;
};

} // namespace

// Registers each picture under its kind, the short name that is passed with a node's text when the
// node is made.
MusicRecognitionTree::MusicRecognitionTree(wxWindow* parent, wxWindowID id) : RecognitionTree2D(parent, id)
{
    for (const MusicPicture& picture : musicTreePictures())
        addKindImage(picture.kind, wxBitmap(picture.xpm));
}

// A result of another kind is ignored. For a music result, each way through adds exactly one entry
// to resultImageFiles, an empty one when no score is shown, so a new early return must add its
// entry too.
void MusicRecognitionTree::fillTree(const RecognitionResult& result, const wxTreeItemId& item)
{
    const auto* music = dynamic_cast<const MusicRecognitionResult*>(&result);
    if (music == nullptr)
        return;
    const EngineObjectRef document = music->engineResult();
    const qzEngine engine = document.engine();
    MusicTables tables;
    // The cheap tests come first, so the tables are asked for only with a document, an engine and
    // its interface getter at hand.
    if (document.object() == nullptr || engine == nullptr || engineApi().qzGetInterface == nullptr
        || !tables.find(engine)) {
        resultImageFiles().emplace_back();
        return;
    }
    MusicTreeWalk walk(*this, engine, tables);
    // Takes a share of the engine rather than the walk's borrowed handle, and sits in a shared_ptr
    // so that the deferred callback can hold it for as long as the score's node may need it.
    const auto score =
        std::make_shared<const EngineObjectRef>(document.sharedEngine(), tables.document->score(engine, document.object()));
    if (score->object()) {
        const wxTreeItemId candidates = appendCandidatesNode(item);
        walk.addScore(candidates, score);
        // Expanded after addScore, when there is a child to show. This reveals the score's node,
        // not its parts, which stay deferred.
        Expand(candidates);
        resultImageFiles().push_back(music->getImageFile());
    } else {
        resultImageFiles().emplace_back();
    }
    // Reached with or without a score, so corrections are listed even when no candidate is shown.
    walk.addCorrections(item, document.object());
}

// Goes by the stored MusicXML text alone, not by the document or by what fillTree made of it.
std::wstring MusicRecognitionTree::emptyResultLabel(const RecognitionResult& result)
{
    const auto* music = dynamic_cast<const MusicRecognitionResult*>(&result);
    return music && !music->musicXml().empty() ? L"  <Music recognition result>" : L"  <No recognition result>";
}

void MusicRecognitionTree::drawExtra(Painter& painter, const StrokeList& strokes, const RecognitionResult2D& result)
{
    if (const auto* music = dynamic_cast<const MusicRecognitionResult*>(&result))
        drawStaffLines(painter, strokes, music->staffs());
}

// Draws each staff as level lines over the width of the ink's bounding box, from the top line down
// by the gap: top 100, gap 10 and count 5 give lines at 100, 110, 120, 130 and 140. The pen's
// former colour is put back at the end, with width 1.
void drawStaffLines(Painter& painter, const StrokeList& strokes, const std::vector<Staff>& staffs)
{
    const int kept = painter.penColour();
    painter.setPen(0x999999, 1, false);
    const FloatBox box = strokes.boundingBox();
    for (const Staff& staff : staffs) {
        float y = staff.top;
        // The script reader lets any 32-bit count through, so the cap is applied here: a staff of
        // 5000 lines stops after 1000.
        for (std::uint32_t k = 0; k < std::min(staff.count, kMaxStaffLines); ++k) {
            painter.drawLine({box.x, y}, {box.x + box.width, y});
            y += staff.gap;
        }
    }
    painter.setPen(kept, 1, false);
}

// Goes by the node's text, so it must stay equal to the one addScore gives; the same holds for
// isPartNode and addPart.
bool MusicRecognitionTree::isScoreNode(const wxTreeItemId& item) const
{
    return item.IsOk() && itemText(item) == L"Score";
}

bool MusicRecognitionTree::isPartNode(const wxTreeItemId& item) const
{
    return item.IsOk() && itemText(item) == L"Part";
}

bool MusicRecognitionTree::isElementNode(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return false;
    // The node's text is converted to UTF-8 because the table holds narrow strings; the comparison
    // with each entry is exact.
    const std::string text = narrowToUtf8(itemText(item));
    return std::find(elementNodeTexts.begin(), elementNodeTexts.end(), text) != elementNodeTexts.end();
}

// The ranges an item stands for, tried from the most direct case to the widest search: the item's
// own text, the ranges of its children, its first child, and at last a neighbour. An invalid item
// and the root give none.
std::vector<InputRange> MusicRecognitionTree::inkRangesOf(const wxTreeItemId& item) const
{
    if (!item.IsOk() || item == GetRootItem())
        return {};
    if (isInputRangeItem(item))
        return parseInputRanges(item);
    // These nodes have no ranges of their own, so their children's are joined in tree order: a
    // part whose two elements have 3 and 1 ranges gives 4. The recursion goes from score to part
    // to element and ends there.
    if (isScoreNode(item) || isPartNode(item) || isCorrectionsNode(item)) {
        std::vector<InputRange> ranges;
        forEachChild(item, [&](const wxTreeItemId& child) {
            const std::vector<InputRange> more = inkRangesOf(child);
            ranges.insert(ranges.end(), more.begin(), more.end());
        });
        return ranges;
    }
    // Only the first child counts, where elementNode puts the ranges. A chord therefore gives its
    // own ink without adding that of the notes below it, and an element without a range line gives
    // an empty list.
    if (isElementNode(item) || isScratchOutNode(item) || isErasedNode(item)) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = GetFirstChild(item, cookie);
        return first.IsOk() && isInputRangeItem(first) ? parseInputRanges(first) : std::vector<InputRange>{};
    }
    // What is left are items such as info lines, which carry no ranges. Such an item takes those
    // of a sibling whose text begins with the prefix, so "type=start" under a slur leads to the
    // slur's ink. Both sibling searches come before the search of the tree, so that the nearest
    // owner wins.
    const std::wstring prefix(kInputRangePrefix);
    wxTreeItemId found = findSiblingItem(item, prefix, false);
    if (!found.IsOk())
        found = findSiblingItem(item, prefix, true);
    if (!found.IsOk())
        found = findTreeItem(*this, item, prefix, false, true);
    return found.IsOk() ? parseInputRanges(found) : std::vector<InputRange>{};
}

} // namespace quillane
