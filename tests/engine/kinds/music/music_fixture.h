// The music kind through the loaded engine: MusicTest holds its tables, sends
// a field as the music recognizer does, and writes a score as text by
// walking it through every output interface, as the result tree and the
// MusicXML writer walk it.
#pragma once

#include "engine/engine_fixture.h"
#include "engine/include/qz_engine_music.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qztest {

// Fetches the engine's function tables before each test and turns the objects they return into
// text that tests can compare. A test gets a recognizer from recognizerWith, fills a document,
// runs the recognizer and calls describeScoreOf. That walks score, parts and elements;
// describeElement picks the table by object type and hands notes, alone or in a chord, to
// describeNote. Getters return references, which the helper that writes the object releases. Ties,
// slurs and tuplets are also held in shared_ until the walk ends, so that a start and its stop get
// the same number. Errors are read straight after the call they belong to.
class MusicTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since table() below asks the engine that it sets up.
        EngineTest::SetUp();
        doc = &table<qzMusicDocumentTable>(QZ_IF_MUSIC_DOCUMENT);
        rec = &table<qzMusicRecognizerTable>(QZ_IF_MUSIC_RECOGNIZER);
        attachments = &table<qzAttachmentsTable>(QZ_IF_ATTACHMENTS);
        candidates = &table<qzCharacterCandidatesTable>(QZ_IF_CHARACTER_CANDIDATES);
        scores = &table<qzMusicScoreTable>(QZ_IF_MUSIC_SCORE);
        parts = &table<qzMusicPartTable>(QZ_IF_MUSIC_PART);
        // One table reads the ink of any object in the score, from a whole chord down to a single
        // ledger line or text.
        inks = &table<qzMusicInkRangesTable>(QZ_IF_MUSIC_INK_RANGES);
        decorations = &table<qzMusicDecorationTable>(QZ_IF_MUSIC_DECORATION);
        bars = &table<qzMusicBarTable>(QZ_IF_MUSIC_BAR);
        clefs = &table<qzMusicClefTable>(QZ_IF_MUSIC_CLEF);
        accidentals = &table<qzMusicAccidentalTable>(QZ_IF_MUSIC_ACCIDENTAL);
        keys = &table<qzMusicKeyTable>(QZ_IF_MUSIC_KEY);
        texts = &table<qzMusicTextTable>(QZ_IF_MUSIC_TEXT);
        times = &table<qzMusicTimeTable>(QZ_IF_MUSIC_TIME);
        notes = &table<qzMusicNoteTable>(QZ_IF_MUSIC_NOTE);
        heads = &table<qzMusicHeadTable>(QZ_IF_MUSIC_HEAD);
        stems = &table<qzMusicStemTable>(QZ_IF_MUSIC_STEM);
        beams = &table<qzMusicBeamTable>(QZ_IF_MUSIC_BEAM);
        dots = &table<qzMusicDotsTable>(QZ_IF_MUSIC_DOTS);
        ties = &table<qzMusicTieTable>(QZ_IF_MUSIC_TIE);
        slurs = &table<qzMusicSlurTable>(QZ_IF_MUSIC_SLUR);
        rests = &table<qzMusicRestTable>(QZ_IF_MUSIC_REST);
        chords = &table<qzMusicChordTable>(QZ_IF_MUSIC_CHORD);
        corrections = &table<qzMusicCorrectionTable>(QZ_IF_MUSIC_CORRECTION);
        arpeggiates = &table<qzMusicArpeggiateTable>(QZ_IF_MUSIC_ARPEGGIATE);
        tuplets = &table<qzMusicTupletTable>(QZ_IF_MUSIC_TUPLET);
        brackets = &table<qzMusicTupletBracketTable>(QZ_IF_MUSIC_TUPLET_BRACKET);
    }

    // A resource file of the music type with the given members after "qzres"
    // and "type" (e.g. an answer).
    static std::string musicResource(const std::string& members = "")
    {
        // Without members the comma is left out too, so the result stays valid JSON. Members are
        // pasted in unescaped and must be JSON already.
        return R"({"qzres": 1, "type": "music")" + (members.empty() ? "" : ", " + members) + "}";
    }
    // Needs at least one member: the comma after "kind" is always written, and an empty string
    // would leave it dangling.
    static std::string scripted(const std::string& answerMembers)
    {
        return musicResource(R"("answer": {"kind": "music", )" + answerMembers + "}");
    }

    // "AddResource": the recognizer holds the loaded resource, the caller's
    // reference to it goes at once.
    qzObject recognizerWith(const std::string& resource)
    {
        qzObject loaded = load(resource);
        // Prints the engine's error here, where the load failed. The function carries on, so a
        // failed load usually shows up again as a failed attach.
        EXPECT_NE(loaded, nullptr) << std::hex << error();
        qzObject recognizer = api.CreateObject(engine, QZ_T_MUSIC_RECOGNIZER);
        EXPECT_EQ(attachments->attach(engine, recognizer, loaded), 1);
        release(loaded);
        // The caller owns the recognizer and has to release it.
        return recognizer;
    }

    // "AddCharacter": a candidate list filled with a charset per candidate.
    void addCharacter(qzObject document, float x, float y, float w, float h,
                      const std::vector<std::pair<std::string, float>>& labels)
    {
        // The list collects the alternative readings of one character, each with its probability,
        // in the order of labels.
        qzObject list = api.CreateObject(engine, QZ_T_CHARACTER_CANDIDATES);
        for (const auto& [label, probability] : labels) {
            // The labels are handed over as UTF-8 bytes, and each candidate names that charset
            // through an object of its own.
            const qzCharsetName name{"UTF-8"};
            qzObject charset = api.CreateObjectEx(engine, QZ_T_CHARSET, &name, sizeof name);
            const qzText text = engineText(label);
            EXPECT_EQ(candidates->addCandidate(engine, list, charset, &text, probability), 1);
            // Our reference ends as soon as the candidate is added, so the loop leaves no charset
            // behind.
            release(charset);
        }
        // The box is given as left, top, width and height.
        EXPECT_EQ(doc->addCharacter(engine, document, list, x, y, w, h), 1) << std::hex << error();
        release(list);
    }

    // "AddStroke": points as x, y pairs.
    void addStroke(qzObject document, const std::vector<float>& xy)
    {
        // Both coordinates come from one array: x starts at element 0, y at element 1, and the
        // step of 8 bytes skips two floats. {0, 0, 1, 1, 2, 2} thus gives 3 points. The vector
        // must hold at least one pair, as its first two elements are addressed.
        EXPECT_EQ(doc->addStroke(engine, document, &xy[0], 8, &xy[1], 8, static_cast<int32_t>(xy.size() / 2)), 1)
            << std::hex << error();
    }

    // The top-level elements of the document's score, part after part; the
    // caller releases each.
    std::vector<qzObject> elementsOf(qzObject document)
    {
        std::vector<qzObject> out;
        qzObject score = doc->score(engine, document);
        // A missing score is reported here with the engine's error, because the calls below have
        // nothing to work on without one.
        EXPECT_NE(score, nullptr) << std::hex << error();
        const int32_t count = scores->partCount(engine, score);
        for (int32_t p = 0; p < count; ++p) {
            qzObject part = scores->partAt(engine, score, p);
            const int32_t elements = parts->elementCount(engine, part);
            // Each element comes with a reference of its own, so it can outlive the part and score
            // handles released below.
            for (int32_t i = 0; i < elements; ++i)
                out.push_back(parts->elementAt(engine, part, i));
            release(part);
        }
        release(score);
        return out;
    }

    // The document's score written out; "no score" when it has none.
    std::string describeScoreOf(qzObject document)
    {
        qzObject score = doc->score(engine, document);
        // A null score has two meanings, and the error tells them apart. It has to be read before
        // another engine call.
        if (score == nullptr)
            return error() == QZ_E_NO_ERROR ? "no score" : "score failed";
        std::string out = describe(score);
        release(score);
        return out;
    }

    // The score as lines: one per object, its children indented below it,
    // ink ranges after "@", shared ties, slurs and tuplets numbered "#n" in
    // the order they are met (the same object, the same number).
    std::string describe(qzObject score)
    {
        // Numbering starts at 1 for each call, so two runs that give equal scores also give equal
        // text, even though their objects differ.
        std::string out;
        const int32_t count = scores->partCount(engine, score);
        // The count is in the text, so a score without parts still differs from no score.
        line(out, 0, "score parts=" + std::to_string(count));
        for (int32_t p = 0; p < count; ++p) {
            qzObject part = scores->partAt(engine, score, p);
            const int32_t elements = parts->elementCount(engine, part);
            line(out, 1, "part");
            for (int32_t i = 0; i < elements; ++i) {
                qzObject element = parts->elementAt(engine, part, i);
                // Elements start at depth 2, below the score at 0 and the part at 1.
                describeElement(out, 2, element);
                release(element);
            }
            release(part);
        }
        // The shared objects are let go only after the last part, because a slur may stop in a
        // later part than it started in. Clearing the list resets the numbers and keeps the next
        // walk from releasing the same references again.
        for (qzObject held : shared_)
            release(held);
        shared_.clear();
        return out;
    }

    // Gives for example "0:0-3,1:0-2", and an empty string for an object without ink, which with()
    // relies on to leave out the "@".
    std::string rangesOf(qzObject o)
    {
        std::string out;
        const int32_t count = inks->inkRangeCount(engine, o);
        // A negative count would skip the loop and look like an object without ink, so it is
        // caught here.
        EXPECT_GE(count, 0);
        for (int32_t i = 0; i < count; ++i) {
            qzInkRangeF range{};
            EXPECT_EQ(inks->inkRangeAt(engine, o, i, &range), 1);
            out += (i ? "," : "") + formatRange(range);
        }
        return out;
    }

    // %g writes whole points without decimals, so 3.0 appears as "3", while a fractional 2.5 keeps
    // its fraction. The longest output, an 11-character stroke and two floats, stays well under 64
    // bytes.
    static std::string formatRange(const qzInkRangeF& range)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%d:%g-%g", range.stroke, range.firstPoint, range.lastPoint);
        return text;
    }

    std::string textOf(qzObject o)
    {
        // Large enough for the 1023 bytes that a scripted text may have at most.
        char bytes[1024];
        qzTextBuffer buffer{bytes, sizeof bytes};
        EXPECT_EQ(texts->text(engine, o, nullptr, &buffer), 1);
        // Takes the length the engine reports and doesn't look for a terminating zero.
        return std::string(bytes, buffer.length);
    }

    // The tables are filled in by SetUp and are null before it. They are borrowed from the engine:
    // nothing here releases them.
    const qzMusicDocumentTable* doc = nullptr;
    const qzMusicRecognizerTable* rec = nullptr;
    const qzAttachmentsTable* attachments = nullptr;
    const qzCharacterCandidatesTable* candidates = nullptr;
    const qzMusicScoreTable* scores = nullptr;
    const qzMusicPartTable* parts = nullptr;
    const qzMusicInkRangesTable* inks = nullptr;
    const qzMusicDecorationTable* decorations = nullptr;
    const qzMusicBarTable* bars = nullptr;
    const qzMusicClefTable* clefs = nullptr;
    const qzMusicAccidentalTable* accidentals = nullptr;
    const qzMusicKeyTable* keys = nullptr;
    const qzMusicTextTable* texts = nullptr;
    const qzMusicTimeTable* times = nullptr;
    const qzMusicNoteTable* notes = nullptr;
    const qzMusicHeadTable* heads = nullptr;
    const qzMusicStemTable* stems = nullptr;
    const qzMusicBeamTable* beams = nullptr;
    const qzMusicDotsTable* dots = nullptr;
    const qzMusicTieTable* ties = nullptr;
    const qzMusicSlurTable* slurs = nullptr;
    const qzMusicRestTable* rests = nullptr;
    const qzMusicChordTable* chords = nullptr;
    // Not used by the walk over a score; tests read corrections through it directly.
    const qzMusicCorrectionTable* corrections = nullptr;
    const qzMusicArpeggiateTable* arpeggiates = nullptr;
    const qzMusicTupletTable* tuplets = nullptr;
    const qzMusicTupletBracketTable* brackets = nullptr;

private:
    // One space per level. Expected texts in the tests depend on this indent, so changing it
    // breaks their comparisons.
    static void line(std::string& out, int depth, const std::string& text)
    {
        out += std::string(static_cast<size_t>(depth), ' ') + text + "\n";
    }

    // "text @ranges".
    std::string with(const std::string& text, qzObject o)
    {
        // Reads the ink through the handle, so it must run before the object is released.
        const std::string ranges = rangesOf(o);
        return ranges.empty() ? text : text + " @" + ranges;
    }

    // Joins a fixed group of values, such as pitch {3, 5, 1} to "3/5/1"; the caller vouches for
    // the count.
    static std::string join(const int32_t* values, size_t count, char separator = '/')
    {
        std::string out;
        for (size_t i = 0; i < count; ++i)
            out += (i ? std::string(1, separator) : "") + std::to_string(values[i]);
        return out;
    }

    // A duration read just before: -1 with an error is a failure.
    std::string durationText(int32_t duration) const
    {
        // The error is consulted because -1 may also be a real value: a rest scripted with
        // duration -1 is written as "-1".
        return duration == -1 && error() != QZ_E_NO_ERROR ? "failed" : std::to_string(duration);
    }

    // The number of a tie, slur or tuplet; the walk keeps a reference to it.
    int sharedNumber(qzObject o)
    {
        // Asks the engine whether two handles mean the same object instead of comparing the
        // handles. The number is the position in the list plus one.
        for (size_t i = 0; i < shared_.size(); ++i)
            if (api.IsSame(engine, shared_[i], o) == 1)
                return static_cast<int>(i + 1);
        // The extra reference is needed because callers release theirs right after writing the
        // line, while a later stop must still be compared with this object.
        shared_.push_back(api.AcquireObject(engine, o));
        return static_cast<int>(shared_.size());
    }

    // An optional object: nothing when absent (a failure is written out).
    template <class Describe>
    void optional(std::string& out, int depth, qzObject o, const char* name, Describe describe)
    {
        // Takes over the reference in o and releases it after writing. The getter is called in the
        // argument list, so no other engine call comes between it and this check of the error.
        if (o == nullptr) {
            if (error() != QZ_E_NO_ERROR)
                line(out, depth, std::string(name) + " failed");
            return;
        }
        // An empty description leaves just the name, as for a ledger, which has nothing to show
        // but its ink.
        const std::string text = describe(o);
        line(out, depth, with(text.empty() ? name : std::string(name) + " " + text, o));
        release(o);
    }

    // Written as symbol/placement, so symbol 4 with placement 1 gives "decoration 4/1".
    void decoration(std::string& out, int depth, qzObject o)
    {
        optional(out, depth, o, "decoration", [&](qzObject d) {
            return std::to_string(decorations->symbol(engine, d)) + "/" +
                   std::to_string(decorations->placement(engine, d));
        });
    }

    // Writes the brackets and the number text one level deeper. A stop repeats them in full, which
    // shows that it reaches the same content as its start. Takes over the reference in o; a null
    // tuplet writes nothing.
    void tuplet(std::string& out, int depth, qzObject o, const char* name)
    {
        if (o == nullptr)
            return;
        const int number = sharedNumber(o);
        line(out, depth,
             with(std::string(name) + " #" + std::to_string(number) +
                      " placement=" + std::to_string(tuplets->placement(engine, o)),
                  o));
        const int32_t count = tuplets->bracketCount(engine, o);
        // The reference from bracketAt passes to optional, which releases it, so the loop has
        // nothing to clean up.
        for (int32_t i = 0; i < count; ++i)
            optional(out, depth + 1, tuplets->bracketAt(engine, o, i), "bracket",
                     [&](qzObject b) { return std::to_string(brackets->type(engine, b)); });
        optional(out, depth + 1, tuplets->number(engine, o), "number", [&](qzObject t) { return '"' + textOf(t) + '"'; });
        release(o);
    }

    // A tie or slur: its number, placement and ranges.
    void sharedLine(std::string& out, int depth, qzObject o, const char* name, int32_t placement)
    {
        // The number comes first, because sharedNumber takes its own reference to a new object;
        // then o can be released at the end. Placement arrives as a value since ties and slurs
        // keep it in different tables.
        const int number = sharedNumber(o);
        line(out, depth,
             with(std::string(name) + " #" + std::to_string(number) + " placement=" + std::to_string(placement), o));
        release(o);
    }

    void tie(std::string& out, int depth, qzObject o, const char* name)
    {
        // The placement is an argument, so it is read before sharedLine releases the tie.
        if (o != nullptr)
            sharedLine(out, depth, o, name, ties->placement(engine, o));
    }

    // Count and At are functions out of the note, rest or chord table, which lets one loop serve
    // the three owners. They must come from the table that matches the owner's type.
    template <class Count, class At>
    void slurList(std::string& out, int depth, qzObject owner, const char* name, Count count, At at)
    {
        const int32_t n = count(engine, owner);
        for (int32_t i = 0; i < n; ++i) {
            qzObject s = at(engine, owner, i);
            sharedLine(out, depth, s, name, slurs->placement(engine, s));
        }
    }

    // Shared by bars, notes, rests and chords in the same way as slurList. Each reference goes to
    // decoration, which has it released.
    template <class Count, class At>
    void decorationList(std::string& out, int depth, qzObject owner, Count count, At at)
    {
        const int32_t n = count(engine, owner);
        for (int32_t i = 0; i < n; ++i)
            decoration(out, depth, at(engine, owner, i));
    }

    // The describer returns an empty string, so a line reads "ledger" alone or "ledger @2:0-1"
    // when there is ink.
    template <class Count, class At>
    void ledgerList(std::string& out, int depth, qzObject owner, Count count, At at)
    {
        const int32_t n = count(engine, owner);
        for (int32_t i = 0; i < n; ++i)
            optional(out, depth, at(engine, owner, i), "ledger", [](qzObject) { return std::string(); });
    }

    // Beam values are plain numbers, so there is nothing to release. Values 0 and 3 give "0,3"; no
    // beams give an empty string, and the callers then write no line.
    template <class Count, class Value>
    std::string beamValues(qzObject owner, Count count, Value value)
    {
        std::string out;
        const int32_t n = count(engine, owner);
        for (int32_t i = 0; i < n; ++i)
            out += (i ? "," : "") + std::to_string(value(engine, owner, i));
        return out;
    }

    // Written as placement/left/right, for example "0/1/2". The beam is only borrowed; optional,
    // which calls this, releases it.
    std::string beam(qzObject b)
    {
        return std::to_string(beams->placement(engine, b)) + "/" + std::to_string(beams->leftCount(engine, b)) + "/" +
               std::to_string(beams->rightCount(engine, b));
    }

    // Borrows the note: whoever fetched it, the walk over a part or the loop over a chord,
    // releases it. The order of the lines below also fixes the "#n" numbers, as new ties, slurs
    // and tuplets are counted when first written.
    void describeNote(std::string& out, int depth, qzObject n)
    {
        // Filled with -9 so that a call that reports success without writing its output shows up
        // in the text.
        int32_t pitch[3] = {-9, -9, -9};
        int32_t modification[4] = {-9, -9, -9, -9};
        EXPECT_EQ(notes->pitch(engine, n, pitch), 1);
        EXPECT_EQ(notes->timeModification(engine, n, modification), 1);
        // Handled before the type and line are read, because durationText needs the error left by
        // the duration call. 480 is the length asked for a quarter, so a whole note reads 1920 and
        // an eighth 240.
        const std::string duration = durationText(notes->duration(engine, n, 480));
        const std::string type = std::to_string(notes->type(engine, n));
        const std::string staffLine = std::to_string(notes->line(engine, n));
        line(out, depth,
             with("note type=" + type + " pitch=" + join(pitch, 3) + " line=" + staffLine + " duration=" + duration +
                      " tm=" + join(modification, 4),
                  n));
        const int d = depth + 1;
        optional(out, d, notes->head(engine, n), "head", [&](qzObject h) { return std::to_string(heads->type(engine, h)); });
        optional(out, d, notes->stem(engine, n), "stem", [&](qzObject s) { return std::to_string(stems->type(engine, s)); });
        optional(out, d, notes->accidental(engine, n), "accidental",
                 [&](qzObject a) { return std::to_string(accidentals->type(engine, a)); });
        optional(out, d, notes->dots(engine, n), "dots", [&](qzObject o) { return std::to_string(dots->count(engine, o)); });
        // The beams line appears only when there are values, so notes without beams stay short in
        // the expected texts.
        if (const std::string values = beamValues(n, notes->beamCount, notes->beamValue); !values.empty())
            line(out, d, "beams " + values);
        optional(out, d, notes->beamBegin(engine, n), "beamBegin", [&](qzObject b) { return beam(b); });
        optional(out, d, notes->beamEnd(engine, n), "beamEnd", [&](qzObject b) { return beam(b); });
        // Starts are written before stops. A tie first met at its start and later at a stop shows
        // the same number in both places.
        tie(out, d, notes->tieStart(engine, n), "tieStart");
        tie(out, d, notes->tieStop(engine, n), "tieStop");
        slurList(out, d, n, "slurStart", notes->slurStartCount, notes->slurStartAt);
        slurList(out, d, n, "slurStop", notes->slurStopCount, notes->slurStopAt);
        ledgerList(out, d, n, notes->ledgerCount, notes->ledgerAt);
        decorationList(out, d, n, notes->decorationCount, notes->decorationAt);
        tuplet(out, d, notes->tupletStart(engine, n), "tupletStart");
        tuplet(out, d, notes->tupletStop(engine, n), "tupletStop");
    }

    // The object's own type selects the table, because elementAt returns the different kinds
    // alike. The element stays with the caller, which releases it.
    void describeElement(std::string& out, int depth, qzObject element)
    {
        const int d = depth + 1;
        switch (api.GetType(engine, element)) {
        case QZ_T_MUSIC_BAR: {
            line(out, depth,
                 with("bar style=" + std::to_string(bars->style(engine, element)) +
                          " repeat=" + std::to_string(bars->repeat(engine, element)),
                      element));
            decorationList(out, d, element, bars->decorationCount, bars->decorationAt);
            break;
        }
        case QZ_T_MUSIC_CLEF:
            line(out, depth,
                 with("clef sign=" + std::to_string(clefs->sign(engine, element)) +
                          " line=" + std::to_string(clefs->line(engine, element)) +
                          " octave=" + std::to_string(clefs->octaveChange(engine, element)),
                      element));
            break;
        case QZ_T_MUSIC_KEY: {
            // Preset to -9 for the same reason as in describeNote: a value left unwritten should
            // be seen.
            int32_t key[2] = {-9, -9};
            EXPECT_EQ(keys->key(engine, element, key), 1);
            line(out, depth, with("key fifths=" + std::to_string(key[0]) + " cancel=" + std::to_string(key[1]), element));
            const int32_t count = keys->accidentalCount(engine, element);
            for (int32_t i = 0; i < count; ++i)
                optional(out, d, keys->accidentalAt(engine, element, i), "accidental",
                         [&](qzObject a) { return std::to_string(accidentals->type(engine, a)); });
            break;
        }
        case QZ_T_MUSIC_TIME:
            line(out, depth, with("time kind=" + std::to_string(times->kind(engine, element)), element));
            // The quotes make an empty text visible and mark where a text ends.
            optional(out, d, times->beats(engine, element), "beats", [&](qzObject t) { return '"' + textOf(t) + '"'; });
            optional(out, d, times->beatType(engine, element), "beatType",
                     [&](qzObject t) { return '"' + textOf(t) + '"'; });
            break;
        case QZ_T_MUSIC_NOTE:
            describeNote(out, depth, element);
            break;
        case QZ_T_MUSIC_REST: {
            int32_t modification[4] = {-9, -9, -9, -9};
            EXPECT_EQ(rests->timeModification(engine, element, modification), 1);
            // Read and judged before the other values of the rest, so that the error still belongs
            // to the duration.
            const std::string duration = durationText(rests->duration(engine, element, 480));
            line(out, depth,
                 with("rest type=" + std::to_string(rests->type(engine, element)) + " duration=" + duration +
                          " tm=" + join(modification, 4),
                      element));
            optional(out, d, rests->dots(engine, element), "dots",
                     [&](qzObject o) { return std::to_string(dots->count(engine, o)); });
            slurList(out, d, element, "slurStart", rests->slurStartCount, rests->slurStartAt);
            slurList(out, d, element, "slurStop", rests->slurStopCount, rests->slurStopAt);
            decorationList(out, d, element, rests->decorationCount, rests->decorationAt);
            tuplet(out, d, rests->tupletStart(engine, element), "tupletStart");
            tuplet(out, d, rests->tupletStop(engine, element), "tupletStop");
            break;
        }
        case QZ_T_MUSIC_CHORD: {
            // A chord has no type or duration in its line; those belong to its notes, written
            // below it.
            line(out, depth, with("chord", element));
            optional(out, d, chords->stem(engine, element), "stem",
                     [&](qzObject s) { return std::to_string(stems->type(engine, s)); });
            optional(out, d, chords->arpeggiate(engine, element), "arpeggiate",
                     [&](qzObject a) { return std::to_string(arpeggiates->kind(engine, a)); });
            if (const std::string values = beamValues(element, chords->beamCount, chords->beamValue); !values.empty())
                line(out, d, "beams " + values);
            optional(out, d, chords->beamBegin(engine, element), "beamBegin", [&](qzObject b) { return beam(b); });
            optional(out, d, chords->beamEnd(engine, element), "beamEnd", [&](qzObject b) { return beam(b); });
            slurList(out, d, element, "slurStart", chords->slurStartCount, chords->slurStartAt);
            slurList(out, d, element, "slurStop", chords->slurStopCount, chords->slurStopAt);
            ledgerList(out, d, element, chords->ledgerCount, chords->ledgerAt);
            decorationList(out, d, element, chords->decorationCount, chords->decorationAt);
            tuplet(out, d, chords->tupletStart(engine, element), "tupletStart");
            tuplet(out, d, chords->tupletStop(engine, element), "tupletStop");
            // The notes come last, after the chord's own slurs and tuplets, so shared objects of
            // the chord are numbered before ties on its notes.
            const int32_t count = chords->noteCount(engine, element);
            for (int32_t i = 0; i < count; ++i) {
                qzObject n = chords->noteAt(engine, element, i);
                // describeNote reads through the note table, so an object of another type has to
                // be noticed first.
                EXPECT_EQ(api.GetType(engine, n), QZ_T_MUSIC_NOTE);
                describeNote(out, d, n);
                release(n);
            }
            break;
        }
        default:
            // An unexpected kind is written with its type number instead of being dropped, so that
            // a comparison of the whole text fails and names it.
            line(out, depth, "element of type " + std::to_string(api.GetType(engine, element)));
        }
    }

    // One reference for each tie, slur or tuplet met so far, in the order of their numbers: index
    // 0 holds #1. Filled by sharedNumber and emptied at the end of describe, so nothing is held
    // between walks.
    std::vector<qzObject> shared_;
};

} // namespace qztest
