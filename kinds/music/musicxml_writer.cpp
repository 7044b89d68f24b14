/*
 * Turns a recognised music score held by the engine into a MusicXML 3.0 partwise document. The two
 * scoreToMusicXML functions at the end build a one-use writer over a caller's buffer or string; it
 * fetches the engine's function tables, then walks score, parts, elements and notes, writing text
 * into its sink as it goes. The engine gives a part as a flat run of elements, so measures are
 * opened on demand and closed by barlines, while clefs, keys and times wait until the next other
 * element. A false from any step travels up through the callers and makes the whole conversion
 * fail.
 */
#include "kinds/music/musicxml_writer.h"

#include "engine/include/qz_engine_music.h"
#include "recognition/engine_calls.h"
#include "recognition/text_sink.h"

#include <array>
#include <cstdarg>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string>

namespace quillane {

namespace {

// Every duration is written in these divisions of a quarter note.
constexpr std::int32_t kDivisions = 480;
// Slurs open at once; slot k is written as number k + 1.
constexpr std::size_t kOpenSlurs = 16;
// Room for one class of one owner. Further decorations of that class are dropped without failing
// the document.
constexpr std::size_t kDecorationsPerClass = 16;
// Dots are a bare number of the engine, not objects: beyond this many the
// number is corrupt, and writing it would cost time and room without bound.
constexpr std::int32_t kMaxDots = 16;
// The engine's texts are at most 1023 bytes.
constexpr std::size_t kTextCapacity = 1024;
// A barline holds at most two fermatas.
constexpr std::size_t kBarlineFermatas = 2;

// Indexed directly by the type of a note or rest, so 0 is a whole note and 3 an eighth. Normal
// types of tuplets count from 2 and go through normalTypeWord instead.
constexpr std::array<const char*, 7> noteTypeWords{"whole", "half", "quarter", "eighth", "16th", "32nd", "64th"};
// The position is the engine's accidental type, so reordering the words would change the
// accidentals written.
constexpr std::array<const char*, 5> accidentalWords{"natural", "sharp", "double-sharp", "flat", "flat-flat"};
// Position 4, heavy-light, is also tested by number in writeBarline, so the two must stay in step.
constexpr std::array<const char*, 5> barStyleWords{"regular", "dotted", "light-light", "light-heavy", "heavy-light"};
// Entry 0 is there so that wordOf accepts a bar without a repeat; writeBarline skips the element
// for it.
constexpr std::array<const char*, 3> repeatWords{"", "forward", "backward"};  // 0: no element
// Shares its index with clefPitch in middleLineOfClef; a new sign needs an entry in both.
constexpr std::array<const char*, 3> clefSignWords{"G", "F", "C"};
constexpr std::array<const char*, 5> beamWords{"begin", "continue", "end", "forward hook", "backward hook"};
// The engine tells ten stem types apart, but only the direction is written: 0 to 4 are up and 5 to
// 9 are down.
constexpr std::array<const char*, 10> stemWords{"up", "up", "up", "up", "up", "down", "down", "down", "down", "down"};
// Also the range check for every placement: a value other than 0 or 1 has no word here and fails
// the document.
constexpr std::array<const char*, 2> placementWords{"above", "below"};
// Indexed by placement, so a fermata above is upright and one below is inverted.
constexpr std::array<const char*, 2> fermataTypeWords{"upright", "inverted"};
// Indexed by decoration symbol. The groups must keep the bounds classOf tests: 0 to 2, 3 to 7, 8
// to 12 and 13 to 15. The first three are written as the content of a fermata element, the others
// as element names.
constexpr std::array<const char*, 16> decorationWords{
    "normal", "angled", "square",                                                  // fermata shapes
    "accent", "staccato", "tenuto", "staccatissimo", "strong-accent",             // articulations
    "mordent", "trill-mark", "inverted-mordent", "inverted-turn", "turn",          // ornaments
    "up-bow", "stopped", "down-bow"};                                              // technical marks

// Pitches as steps from C0: C = 0, D = 1, ... B = 6, seven to the octave.
constexpr std::int32_t kStepsPerOctave = 7;
constexpr std::int32_t kTrebleMiddleLine = 4 * kStepsPerOctave + 6;  // B4
// The lower bound keeps a step count from going negative, which writeNote relies on when it takes
// the remainder as an index.
constexpr std::int32_t kLowestDisplay = 0;                              // C0
// 10 * 7 - 1 = 69, the last step whose octave is still the single digit 9, the highest octave
// MusicXML allows.
constexpr std::int32_t kHighestDisplay = 10 * kStepsPerOctave - 1;      // B9

// The pitch on the middle line (line 3 of 5) of a staff with the clef: the
// clef's own pitch (G4, F3 or C4, by sign) stands on its line, and each line
// is two steps from the next.
std::int32_t middleLineOfClef(std::int32_t sign, std::int32_t clefLine, std::int32_t octaveChange)
{
    // The sign indexes this array without a check, so the caller must have refused unknown signs
    // first, as writeAttributeBlock does through clefSignWords.
    constexpr std::array<std::int32_t, 3> clefPitch{4 * kStepsPerOctave + 4, 3 * kStepsPerOctave + 3,
                                                    4 * kStepsPerOctave};
    const std::int64_t middle = std::int64_t{clefPitch[static_cast<std::size_t>(sign)]}
                                + 2 * (3 - std::int64_t{clefLine}) + std::int64_t{kStepsPerOctave} * octaveChange;
    // The clamp also makes the narrowing back to 32 bits lossless.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(middle, kLowestDisplay, kHighestDisplay));
}

// The word of an engine value; null for a value outside the table, which
// the writer refuses rather than read past it.
const char* wordOf(std::span<const char* const> words, std::int32_t value)
{
    // The sign is tested before the cast; the engine's -1 for an error therefore comes out as null
    // too, and callers need no separate test for it.
    return value >= 0 && static_cast<std::size_t>(value) < words.size() ? words[static_cast<std::size_t>(value)]
                                                                        : nullptr;
}

// Normal types 2 to 8 are whole to 64th.
const char* normalTypeWord(std::int32_t value)
{
    // Testing for 2 first keeps the subtraction from overflowing on a very negative value. Type 5
    // becomes index 3, an eighth.
    return value >= 2 ? wordOf(noteTypeWords, value - 2) : nullptr;
}

using CountFn = std::int32_t (*)(qzEngine, qzObject);
using ItemFn = qzObject (*)(qzEngine, qzObject, std::int32_t);
using ObjectFn = qzObject (*)(qzEngine, qzObject);
using ValueFn = std::int32_t (*)(qzEngine, qzObject, std::int32_t);

// What a note, chord or rest carries as a whole: slurs, decorations,
// tuplets.
struct Marks {
    // Not owned; whoever builds the Marks must keep the object alive while they are in use.
    qzObject owner;
    // The getters come from the note, chord or rest table. They share these signatures, so
    // writeNotations can serve all three owners without knowing which one it has.
    CountFn slurStartCount;
    ItemFn slurStartAt;
    CountFn slurStopCount;
    ItemFn slurStopAt;
    CountFn decorationCount;
    ItemFn decorationAt;
    ObjectFn tupletStart;
    ObjectFn tupletStop;
};

// The order is free as far as output goes, since writeDecorations names the classes itself; the
// last entry is the number of classes and sizes the arrays below.
enum DecorationClass { Fermatas, Articulations, Ornaments, Technical, DecorationClasses };

// Expects a symbol already found in decorationWords: a negative one would count as a fermata and
// one past the table as a technical mark.
DecorationClass classOf(std::int32_t symbol)
{
    // Each bound is the last symbol of its group, so 2 is still a fermata shape, 3 is the first
    // articulation, 8 the first ornament and 13 the first technical mark.
    return symbol <= 2 ? Fermatas : symbol <= 7 ? Articulations : symbol <= 12 ? Ornaments : Technical;
}

// Decorations of one owner, gathered before writing because MusicXML groups them under one parent
// element per class, while the engine lists them mixed.
struct DecorationLists {
    struct Item {
        std::int32_t symbol;
        std::int32_t placement;
    };
    // Only the first sizes[c] items of class c are filled, each with a symbol and placement that
    // collectDecorations has checked, so the writing methods index the word tables directly.
    std::array<std::array<Item, kDecorationsPerClass>, DecorationClasses> items{};
    std::array<std::size_t, DecorationClasses> sizes{};
};

// printf into text for the writer's formats, which hold only %s, %c, %d, %u
// and %zu: the C library's printf took a third of the writing. Any other
// conversion goes to the C library. The length written, at most size - 1.
std::size_t formatPiece(char* text, std::size_t size, const char* format, va_list arguments)
{
    // Copied before the first argument is consumed: the fallback formats the entire string anew
    // and needs the list from its beginning.
    va_list whole;
    va_copy(whole, arguments);
    std::size_t length = 0;
    // Cuts a piece to the room left and holds back one byte for the terminator. Once the text is
    // full, count becomes 0 and later pieces vanish, as with snprintf; size must be at least 1 or
    // the subtraction would wrap.
    const auto put = [&](const char* bytes, std::size_t count) {
        count = std::min(count, size - 1 - length);
        std::memcpy(text + length, bytes, count);
        length += count;
    };
    // A 64-bit number takes at most 20 characters, so 24 are enough. to_chars writes no
    // terminator, hence the length from its end pointer.
    const auto putNumber = [&](auto value) {
        char digits[24];
        put(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    };
    for (const char* at = format; *at != '\0';) {
        const char* percent = std::strchr(at, '%');
        if (percent == nullptr) {
            put(at, std::strlen(at));
            break;
        }
        put(at, static_cast<std::size_t>(percent - at));
        // Characters to step over: the percent sign and one letter, or three for %zu.
        std::size_t conversion = 2;
        if (percent[1] == 's') {
            const char* word = va_arg(arguments, const char*);
            if (word == nullptr)
                word = "(null)";  // as the C library writes it
            put(word, std::strlen(word));
        } else if (percent[1] == 'c') {
            // A char travels through variable arguments as an int and must be fetched as one.
            const char c = static_cast<char>(va_arg(arguments, int));
            put(&c, 1);
        } else if (percent[1] == 'd') {
            putNumber(va_arg(arguments, int));
        } else if (percent[1] == 'u') {
            putNumber(va_arg(arguments, unsigned));
        } else if (percent[1] == 'z' && percent[2] == 'u') {
            putNumber(va_arg(arguments, std::size_t));
            conversion = 3;
        } else {
            // Starts over from the beginning of text, overwriting the pieces already put there.
            // vsnprintf returns the length the full text would have had, so the result is cut to
            // what fits.
            const int written = std::vsnprintf(text, size, format, whole);
            va_end(whole);
            return written > 0 ? std::min<std::size_t>(static_cast<std::size_t>(written), size - 1) : 0;
        }
        at = percent + conversion;
    }
    va_end(whole);
    text[length] = '\0';
    return length;
}

// Serves one document: write does not reset the measure number, the open slurs or the sink. The
// table pointers are null until findTables succeeds, so no other writing method may run before it.
class MusicXmlWriter {
public:
    // The writer keeps the pointer to the caller's buffer, which must outlive it.
    MusicXmlWriter(qzEngine engine, char* buffer, std::int32_t capacity)
        : engine_(engine), handle_(borrowedEngine(engine))
    {
        sink_.data = buffer;
        sink_.capacity = capacity;
    }
    // The sink appends to the caller's string, which must outlive the writer.
    MusicXmlWriter(qzEngine engine, std::string& text) : engine_(engine), handle_(borrowedEngine(engine))
    {
        sink_.grown = &text;
    }

    // Returns the length of the document, or -1 when a table is missing, an engine call fails, a
    // value has no word or the text is too long.
    std::int32_t write(qzObject score)
    {
        if (engineApi().qzGetInterface == nullptr || !findTables())
            return -1;
        // Holds the score for the whole walk, and a null result ends the conversion before
        // anything is written.
        const EngineObjectRef held = acquireEngineObject(handle_, score);
        // The sink's limit is tested once, after the document: line, open, close and linef return
        // nothing, so the steps between do not notice an overrun.
        if (held.object() == nullptr || !writeDocument(held.object()) || textSinkTooLong(sink_))
            return -1;
        return sink_.length;
    }

private:
    // Fills the member passed by reference; the table type is deduced from that member, so id must
    // be the one that belongs to it.
    template <class Table>
    bool find(const Table*& table, qzInterfaceId id)
    {
        table = engineInterface<Table>(engine_, id);
        return table != nullptr;
    }
    // Stops at the first missing table. All of them are demanded up front, even those a given
    // score may not need, and the rest of the class uses the pointers without testing them.
    bool findTables()
    {
        return find(scores_, QZ_IF_MUSIC_SCORE) && find(parts_, QZ_IF_MUSIC_PART) && find(inks_, QZ_IF_MUSIC_INK_RANGES)
               && find(decorations_, QZ_IF_MUSIC_DECORATION) && find(bars_, QZ_IF_MUSIC_BAR)
               && find(clefs_, QZ_IF_MUSIC_CLEF) && find(accidentals_, QZ_IF_MUSIC_ACCIDENTAL)
               && find(keys_, QZ_IF_MUSIC_KEY) && find(texts_, QZ_IF_MUSIC_TEXT) && find(times_, QZ_IF_MUSIC_TIME)
               && find(notes_, QZ_IF_MUSIC_NOTE) && find(stems_, QZ_IF_MUSIC_STEM) && find(dots_, QZ_IF_MUSIC_DOTS)
               && find(ties_, QZ_IF_MUSIC_TIE) && find(slurs_, QZ_IF_MUSIC_SLUR) && find(rests_, QZ_IF_MUSIC_REST)
               && find(chords_, QZ_IF_MUSIC_CHORD) && find(arpeggiates_, QZ_IF_MUSIC_ARPEGGIATE)
               && find(tuplets_, QZ_IF_MUSIC_TUPLET);
    }

    // ---- output ----

    static bool fail(const char* message)
    {
        // Flushed at once so that the message is out even if the process ends soon after. The
        // constant false lets callers write return fail(...).
        std::fprintf(stderr, "scoreToMusicXML: error: %s\n", message);
        std::fflush(stderr);
        return false;
    }
    // For oddities that cost one mark but not the document: the message is the same, the result is
    // dropped and writing goes on.
    static void report(const char* message) { fail(message); }

    void line(const char* text) { textSinkWrite(sink_, text); }
    void open(const char* text) { textSinkOpen(sink_, text); }
    void close(const char* text) { textSinkClose(sink_, text); }
    // Every formatted piece is a tag with a few numbers and words.
    __attribute__((format(printf, 2, 3))) void linef(const char* format, ...)
    {
        // A longer piece is cut at 255 bytes, so text of unbounded length must not come through
        // here. The format attribute counts from 2 because this is argument 1.
        char text[256];
        va_list arguments;
        va_start(arguments, format);
        const std::size_t length = formatPiece(text, sizeof text, format, arguments);
        va_end(arguments);
        if (length > 0)
            textSinkWrite(sink_, text, static_cast<std::ptrdiff_t>(length));
    }
    // The engine's text can be longer than linef's buffer and may hold characters that XML
    // reserves, so it goes to the sink through textSinkWriteXmlText, and only the tags are
    // formatted.
    void element(const char* tag, const std::string& text)
    {
        linef("<%s>", tag);
        textSinkWriteXmlText(sink_, text);
        linef("</%s>\n", tag);
    }

    // ---- engine objects ----

    // A getter's answer that must be an object.
    bool required(qzObject answer, EngineObjectRef& held)
    {
        // The answer goes into held before it is judged, so held replaces whatever it held before
        // in the failing case too.
        held = EngineObjectRef(handle_, answer);
        return answer != nullptr;
    }
    // A getter's answer that may be absent: only an engine error fails.
    bool optional(qzObject answer, EngineObjectRef& held)
    {
        // Null alone does not say whether the thing is absent or the call failed;
        // optionalGetterFailed tells them apart. After a true result the caller must still test
        // held.object().
        held = EngineObjectRef(handle_, answer);
        return !optionalGetterFailed(engine_, answer);
    }
    bool readText(qzObject object, std::string& text)
    {
        // The engine wants a character set for each text it hands out; UTF-8 matches the encoding
        // named in the document's first line.
        const EngineObjectRef charset(handle_, createUtf8Charset(engine_));
        return charset.object() != nullptr
               && readEngineText(
                   [&](qzTextBuffer* io) { return texts_->text(engine_, object, charset.object(), io); }, text,
                   kTextCapacity);
    }

    // ---- document, parts, measures ----

    bool writeDocument(qzObject score)
    {
        // From here on output is streamed, so a later failure leaves a partial text in the sink,
        // and only write's -1 marks it as unusable.
        line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        // The document type of the version the root names.
        line("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.0 Partwise//EN\"\n");
        line("                                \"http://www.musicxml.org/dtds/partwise.dtd\">\n");
        open("<score-partwise version=\"3.0\">\n");
        const std::int32_t count = scores_->partCount(engine_, score);
        if (count == -1)
            return false;
        open("<part-list>\n");
        for (std::int32_t i = 1; i <= count; ++i) {
            // Runs from 1 while the loop over the parts runs from 0 and adds 1. Both must yield
            // the same ids, since MusicXML ties each part to its list entry by id: the engine's
            // part 0 is P1 in both places.
            linef("<score-part id=\"P%d\">\n", i);
            // linef does not touch the indent, so a formatted opening tag raises it by hand, and
            // the matching close lowers it again.
            ++sink_.indent;
            line("<part-name></part-name>\n");
            close("</score-part>\n");
        }
        close("</part-list>\n");
        for (std::int32_t i = 0; i < count; ++i) {
            linef("<part id=\"P%d\">\n", i + 1);
            ++sink_.indent;
            EngineObjectRef part;
            if (!required(scores_->partAt(engine_, score, i), part) || !writeMeasures(part.object()))
                return false;
            // Lets go of the part as soon as its measures are written.
            part.release();
            close("</part>\n");
        }
        close("</score-partwise>\n");
        return true;
    }

    // Cuts the flat element run into measures. For clef, heavy-light bar with forward repeat,
    // note, regular bar, the clef opens measure 1 and waits; the repeat bar writes the attributes
    // and itself as a left barline; the note follows; the last bar is written on the right and
    // closes the measure.
    bool writeMeasures(qzObject part)
    {
        // A part without a clef is read as treble.
        middleLine_ = kTrebleMiddleLine;
        const std::int32_t count = parts_->elementCount(engine_, part);
        if (count == -1)
            return false;
        for (std::int32_t i = 0; i < count; ++i) {
            // Opened only when another element is there to fill it, so a part that ends with a
            // barline gets no empty measure after it.
            if (!measureOpen_) {
                linef("<measure number=\"%u\">\n", ++measureNumber_);
                ++sink_.indent;
                measureOpen_ = true;
            }
            EngineObjectRef element;
            if (!required(parts_->elementAt(engine_, part, i), element) || !writeElement(std::move(element)))
                return false;
        }
        // A clef, key or time at the very end of a part has no later element to trigger it. The
        // measure is still open here, because a barline writes what is pending before it closes
        // the measure.
        if (attributesPending_ && !writeAttributes())
            return false;
        // Closes a last measure that had no barline of its own, so that the next part starts with
        // none open.
        if (measureOpen_) {
            close("</measure>\n");
            measureOpen_ = false;
        }
        return true;
    }

    // Takes the reference by value so that a clef, key or time can be moved into its pending
    // member and outlive the caller's loop step.
    bool writeElement(EngineObjectRef element)
    {
        const qzTypeId type = engineApi().qzGetType(engine_, element.object());
        if (type == QZ_NO_TYPE)
            return false;
        // Bars are left out of the flush below because writeBarline must first see whether
        // attributes are pending to choose its side.
        if (type == QZ_T_MUSIC_CLEF || type == QZ_T_MUSIC_KEY || type == QZ_T_MUSIC_TIME)
            attributesPending_ = true;
        else if (type != QZ_T_MUSIC_BAR && attributesPending_ && !writeAttributes())
            return false;
        switch (type) {
        case QZ_T_MUSIC_BAR:
            return writeBarline(element.object());
        case QZ_T_MUSIC_CLEF:
            // A second clef before the flush replaces the first, so only the last one is written;
            // keys and times behave the same way.
            pendingClef_ = std::move(element);
            return true;
        case QZ_T_MUSIC_KEY:
            pendingKey_ = std::move(element);
            return true;
        case QZ_T_MUSIC_TIME:
            pendingTime_ = std::move(element);
            return true;
        case QZ_T_MUSIC_NOTE:
            return writeNote(element.object(), false);
        case QZ_T_MUSIC_REST:
            return writeRest(element.object());
        case QZ_T_MUSIC_CHORD:
            return writeChord(element.object());
        default:
            // Unlike an unknown decoration, an unknown element might carry time, so it fails the
            // document instead of being skipped.
            return fail("invalid top level element");
        }
    }

    // ---- attributes ----

    bool writeAttributes()
    {
        // The result is kept aside so that the pending objects are dropped on failure as well, and
        // no old key, time or clef can turn up in a later block.
        const bool written = writeAttributeBlock();
        pendingKey_.release();
        pendingTime_.release();
        pendingClef_.release();
        attributesPending_ = false;
        return written;
    }

    // The children follow the order MusicXML prescribes: divisions, key, time, clef. A part that
    // is not pending is left out, but the divisions are repeated in every block.
    bool writeAttributeBlock()
    {
        open("<attributes>\n");
        linef("<divisions>%d</divisions>\n", kDivisions);
        if (pendingKey_.object() != nullptr) {
            // Filled by a single call. The cancel element must stand before the fifths and is
            // written only when it is not zero.
            std::int32_t key[2] = {0, 0};  // fifths, cancel
            if (!keys_->key(engine_, pendingKey_.object(), key))
                return false;
            open("<key>\n");
            if (key[1] != 0)
                linef("<cancel>%d</cancel>\n", key[1]);
            linef("<fifths>%d</fifths>\n", key[0]);
            line("<mode>major</mode>\n");
            close("</key>\n");
        }
        if (pendingTime_.object() != nullptr && !writeTime(pendingTime_.object()))
            return false;
        if (pendingClef_.object() != nullptr) {
            const qzObject clef = pendingClef_.object();
            const std::int32_t signValue = clefs_->sign(engine_, clef);
            const char* sign = wordOf(clefSignWords, signValue);
            const std::int32_t clefLine = clefs_->line(engine_, clef);
            const std::int32_t octaveChange = clefs_->octaveChange(engine_, clef);
            // The largest integer marks an error here, since -1 is a real octave change, that of a
            // clef sounding an octave lower.
            constexpr std::int32_t failed = std::numeric_limits<std::int32_t>::max();
            if (sign == nullptr || clefLine == failed || octaveChange == failed)
                return false;
            // Updated only after the sign has been checked, as middleLineOfClef indexes with it.
            // Unpitched notes use this line until the next clef or the next part.
            middleLine_ = middleLineOfClef(signValue, clefLine, octaveChange);
            open("<clef>\n");
            linef("<sign>%s</sign>\n", sign);
            linef("<line>%d</line>\n", clefLine);
            linef("<clef-octave-change>%d</clef-octave-change>\n", octaveChange);
            close("</clef>\n");
        }
        close("</attributes>\n");
        return true;
    }

    // Kind 1 is common time, 2 is cut time and 0 has its own numbers. A kind 0 time opens its
    // element only after both texts are read, so a missing number leaves nothing half written.
    bool writeTime(qzObject time)
    {
        switch (times_->kind(engine_, time)) {
        case -1:
            return false;
        case 1:
            open("<time symbol=\"common\">\n");
            line("<beats>4</beats>\n");
            line("<beat-type>4</beat-type>\n");
            break;
        case 2:
            open("<time symbol=\"cut\">\n");
            line("<beats>2</beats>\n");
            line("<beat-type>2</beat-type>\n");
            break;
        case 0: {
            EngineObjectRef beats, beatType;
            if (!optional(times_->beats(engine_, time), beats) || !optional(times_->beatType(engine_, time), beatType))
                return false;
            // A time without both numbers says nothing, and 3.0 allows no
            // empty time element: none is written.
            if (beats.object() == nullptr || beatType.object() == nullptr)
                return true;
            std::string beatsText, beatTypeText;
            if (!readText(beats.object(), beatsText) || !readText(beatType.object(), beatTypeText))
                return false;
            open("<time>\n");
            element("beats", beatsText);
            element("beat-type", beatTypeText);
            break;
        }
        default:
            return fail("unknown time signature type");
        }
        close("</time>\n");
        return true;
    }

    // ---- barlines ----

    bool writeBarline(qzObject bar)
    {
        const std::int32_t style = bars_->style(engine_, bar);
        const std::int32_t repeat = bars_->repeat(engine_, bar);
        if (style == -1 || repeat == -1)
            return false;
        // A heavy-light bar with a forward repeat straight after a clef, key or time begins its
        // measure, so it is a left barline. This must be worked out before writeAttributes, which
        // clears the flag.
        const bool left = attributesPending_ && style == 4 && repeat == 1;
        if (attributesPending_ && !writeAttributes())
            return false;
        const char* styleWord = wordOf(barStyleWords, style);
        const char* repeatWord = wordOf(repeatWords, repeat);
        // Collected before the opening tag, but written inside it. Symbols that are not fermata
        // shapes are gathered too and then ignored.
        DecorationLists decorations;
        if (styleWord == nullptr || repeatWord == nullptr
            || !collectDecorations(bar, bars_->decorationCount, bars_->decorationAt, decorations))
            return false;
        linef("<barline location=\"%s\">\n", left ? "left" : "right");
        ++sink_.indent;
        linef("<bar-style>%s</bar-style>\n", styleWord);
        // A 3.0 barline holds no other marks, and its fermatas come before
        // the repeat.
        writeFermatas(decorations, kBarlineFermatas);
        if (repeat != 0)
            linef("<repeat direction=\"%s\"/>\n", repeatWord);
        close("</barline>\n");
        // A left barline keeps its measure open for the notes to come; any other ends it, and
        // writeMeasures opens the next one with the following element.
        if (!left) {
            close("</measure>\n");
            measureOpen_ = false;
        }
        return true;
    }

    // ---- notes, rests, chords ----

    Marks noteMarks(qzObject note) const
    {
        // Positional: the order must be that of the fields of Marks. Start and stop getters have
        // the same types, so the compiler would not notice if they were swapped.
        return {note,
                notes_->slurStartCount,
                notes_->slurStartAt,
                notes_->slurStopCount,
                notes_->slurStopAt,
                notes_->decorationCount,
                notes_->decorationAt,
                notes_->tupletStart,
                notes_->tupletStop};
    }
    Marks chordMarks(qzObject chord) const
    {
        // Same field order as in noteMarks, taken from the chord table.
        return {chord,
                chords_->slurStartCount,
                chords_->slurStartAt,
                chords_->slurStopCount,
                chords_->slurStopAt,
                chords_->decorationCount,
                chords_->decorationAt,
                chords_->tupletStart,
                chords_->tupletStop};
    }
    Marks restMarks(qzObject rest) const
    {
        // Same field order as in noteMarks, taken from the rest table.
        return {rest,
                rests_->slurStartCount,
                rests_->slurStartAt,
                rests_->slurStopCount,
                rests_->slurStopAt,
                rests_->decorationCount,
                rests_->decorationAt,
                rests_->tupletStart,
                rests_->tupletStop};
    }

    // A note alone, or a note of currentChord_ (continuesChord for all but
    // the first), whose chord then gives the stem, beams, arpeggiate and
    // marks.
    bool writeNote(qzObject note, bool continuesChord)
    {
        // Null for a note on its own. The children below follow the fixed order of a MusicXML
        // note, from chord and pitch through duration, tie, voice, type, dots, accidental, time
        // modification, stem and beams to notations, so moving a step would make the document
        // invalid.
        const qzObject chord = currentChord_;
        open("<note>\n");
        if (continuesChord)
            line("<chord/>\n");
        std::int32_t pitch[3] = {0, 0, 0};  // step, octave, alter
        // Step 0 means the note has no pitch; 1 to 7 are A to G, and anything else is refused.
        if (!notes_->pitch(engine_, note, pitch) || pitch[0] < 0 || pitch[0] > 7)
            return false;
        if (pitch[0] == 0) {
            // 3.0 wants a pitch, a rest or an unpitched note; without a
            // place one is drawn far below the staff, so it sits on the
            // middle line.
            open("<unpitched>\n");
            // Splits the step count of the middle line: 34 gives 34 % 7 = 6, the letter B, and 34
            // / 7 = 4, the octave.
            linef("<display-step>%c</display-step>\n", "CDEFGAB"[middleLine_ % kStepsPerOctave]);
            linef("<display-octave>%d</display-octave>\n", middleLine_ / kStepsPerOctave);
            close("</unpitched>\n");
        } else {
            open("<pitch>\n");
            // 64 + 1 is A in ASCII and 64 + 7 is G, so step 3 gives C.
            linef("<step>%c</step>\n", static_cast<char>(pitch[0] + 64));
            if (pitch[2] != 0)
                linef("<alter>%d</alter>\n", pitch[2]);
            linef("<octave>%d</octave>\n", pitch[1]);
            close("</pitch>\n");
        }
        // The engine scales to the divisions it is given: a plain quarter is 480 and a plain
        // eighth 240.
        const std::int32_t duration = notes_->duration(engine_, note, kDivisions);
        if (duration == -1)
            return false;
        linef("<duration>%d</duration>\n", duration);
        // Kept until the end of the note because a tie is written twice: as tie for the sound here
        // and as tied for the notation in writeNotations.
        EngineObjectRef tieStop, tieStart;
        if (!optional(notes_->tieStop(engine_, note), tieStop) || !optional(notes_->tieStart(engine_, note), tieStart))
            return false;
        if (tieStop.object() != nullptr)
            line("<tie type=\"stop\"/>\n");
        if (tieStart.object() != nullptr)
            line("<tie type=\"start\"/>\n");
        line("<voice>1</voice>\n");
        const char* type = wordOf(noteTypeWords, notes_->type(engine_, note));
        if (type == nullptr)
            return false;
        linef("<type>%s</type>\n", type);
        EngineObjectRef accidental, stem, arpeggiate;
        if (!writeDots(notes_->dots(engine_, note)) || !optional(notes_->accidental(engine_, note), accidental))
            return false;
        if (accidental.object() != nullptr) {
            const char* word = wordOf(accidentalWords, accidentals_->type(engine_, accidental.object()));
            if (word == nullptr)
                return false;
            linef("<accidental>%s</accidental>\n", word);
        }
        std::int32_t modification[4] = {0, 0, 0, 0};
        if (!writeTimeModification(notes_->timeModification(engine_, note, modification), modification))
            return false;
        // Each note of a chord repeats the chord's stem, whereas the beams further down go to the
        // first note only.
        if (!optional(chord ? chords_->stem(engine_, chord) : notes_->stem(engine_, note), stem))
            return false;
        if (stem.object() != nullptr) {
            const char* word = wordOf(stemWords, stems_->type(engine_, stem.object()));
            if (word == nullptr)
                return false;
            linef("<stem>%s</stem>\n", word);
        }
        // Asked for on each note of the chord, since MusicXML marks an arpeggio on every note that
        // takes part in it.
        if (chord && !optional(chords_->arpeggiate(engine_, chord), arpeggiate))
            return false;
        if (!continuesChord
            && !(chord ? writeBeams(chord, chords_->beamCount, chords_->beamValue)
                       : writeBeams(note, notes_->beamCount, notes_->beamValue)))
            return false;
        const Marks marks = chord ? chordMarks(chord) : noteMarks(note);
        // Passing null for later chord notes keeps slurs, tuplets and decorations from being
        // written once per note; a note's own ties and the arpeggiate still go through.
        if (!writeNotations(continuesChord ? nullptr : &marks, tieStop.object(), tieStart.object(),
                            arpeggiate.object()))
            return false;
        close("</note>\n");
        return true;
    }

    // A rest is a note element with rest in place of the pitch. It can carry slurs, tuplets and
    // decorations, but has no ties, stem, beams or arpeggiate.
    bool writeRest(qzObject rest)
    {
        open("<note>\n");
        line("<rest/>\n");
        const std::int32_t duration = rests_->duration(engine_, rest, kDivisions);
        if (duration == -1)
            return false;
        linef("<duration>%d</duration>\n", duration);
        line("<voice>1</voice>\n");
        const char* type = wordOf(noteTypeWords, rests_->type(engine_, rest));
        if (type == nullptr)
            return false;
        linef("<type>%s</type>\n", type);
        std::int32_t modification[4] = {0, 0, 0, 0};
        if (!writeDots(rests_->dots(engine_, rest))
            || !writeTimeModification(rests_->timeModification(engine_, rest, modification), modification))
            return false;
        const Marks marks = restMarks(rest);
        if (!writeNotations(&marks, nullptr, nullptr, nullptr))
            return false;
        close("</note>\n");
        return true;
    }

    bool writeChord(qzObject chord)
    {
        const std::int32_t count = chords_->noteCount(engine_, chord);
        if (count == -1)
            return false;
        // Tells writeNote which chord it is in. It must be null again on every way out, or the
        // next single note would take its stem and marks from this chord.
        currentChord_ = chord;
        for (std::int32_t i = 0; i < count; ++i) {
            EngineObjectRef note;
            if (!required(chords_->noteAt(engine_, chord, i), note) || !writeNote(note.object(), i > 0)) {
                currentChord_ = nullptr;
                return false;
            }
        }
        currentChord_ = nullptr;
        return true;
    }

    // Takes the getter's raw answer and wraps it itself, so callers can pass the call directly. No
    // dots object is a normal case and writes nothing.
    bool writeDots(qzObject answer)
    {
        EngineObjectRef dots;
        if (!optional(answer, dots))
            return false;
        if (dots.object() == nullptr)
            return true;
        const std::int32_t count = dots_->count(engine_, dots.object());
        if (count < 0 || count > kMaxDots)
            return false;
        for (std::int32_t i = 0; i < count; ++i)
            line("<dot/>\n");
        return true;
    }

    // Callers fill modification in the argument list of this very call. That works because the
    // array is passed by reference and read only inside, after all arguments have been evaluated.
    bool writeTimeModification(qzBool read, const std::int32_t (&modification)[4])
    {
        // A triplet of eighths reads 5, 3, 2, 0: normalTypeWord(5) is eighth, with three actual
        // notes in the time of two normal ones and no dots.
        const auto [normalType, actual, normal, normalDots] = modification;
        if (!read)
            return false;
        // Type 0 means the note is in no tuplet, so no element is written.
        if (normalType == 0)
            return true;
        // Type 1 gives the ratio without a normal type; it needs just a non-null word to pass the
        // check, and that word is never printed. Its dot count is not checked either, since it is
        // not used.
        const char* typeWord = normalType == 1 ? "" : normalTypeWord(normalType);
        if (typeWord == nullptr || (normalType != 1 && (normalDots < 0 || normalDots > kMaxDots)))
            return false;
        open("<time-modification>\n");
        linef("<actual-notes>%d</actual-notes>\n", actual);
        linef("<normal-notes>%d</normal-notes>\n", normal);
        if (normalType != 1) {
            linef("<normal-type>%s</normal-type>\n", typeWord);
            for (std::int32_t i = 0; i < normalDots; ++i)
                line("<normal-dot/>\n");
        }
        close("</time-modification>\n");
        return true;
    }

    // The function pointers let chords and single notes share the loop. The engine's beam 0 is
    // number 1 in MusicXML.
    bool writeBeams(qzObject owner, CountFn count, ValueFn value)
    {
        const std::int32_t beams = count(engine_, owner);
        if (beams == -1)
            return false;
        for (std::int32_t i = 0; i < beams; ++i) {
            const char* word = wordOf(beamWords, value(engine_, owner, i));
            if (word == nullptr)
                return false;
            linef("<beam number=\"%d\">%s</beam>\n", i + 1, word);
        }
        return true;
    }

    // ---- notations ----

    // Marks is null for the later notes of a chord, whose chord's marks the
    // first note carries.
    bool writeNotations(const Marks* marks, qzObject tieStop, qzObject tieStart, qzObject arpeggiate)
    {
        // These defaults stand for a later chord note, whose marks are null: no slurs, no tuplets,
        // no decorations.
        std::int32_t slurStarts = 0, slurStops = 0;
        DecorationLists decorations;
        bool anyDecoration = false;
        EngineObjectRef tupletStart, tupletStop;
        if (marks != nullptr) {
            slurStarts = marks->slurStartCount(engine_, marks->owner);
            slurStops = marks->slurStopCount(engine_, marks->owner);
            if (slurStarts == -1 || slurStops == -1
                || !optional(marks->tupletStart(engine_, marks->owner), tupletStart)
                || !optional(marks->tupletStop(engine_, marks->owner), tupletStop)
                || !collectDecorations(marks->owner, marks->decorationCount, marks->decorationAt, decorations,
                                       &anyDecoration))
                return false;
        }
        // Most of the notation element depends on this test; without anything to show, none is
        // opened.
        if (!tieStop && !tieStart && slurStarts <= 0 && slurStops <= 0 && !anyDecoration && !arpeggiate
            && !tupletStart.object() && !tupletStop.object())
            return true;
        open("<notations>\n");
        if (!writeTied(tieStop, "stop") || !writeTied(tieStart, "start"))
            return false;
        if (marks != nullptr && !writeSlurs(*marks, slurStarts, slurStops))
            return false;
        if (!writeTuplet(tupletStart.object(), "start") || !writeTuplet(tupletStop.object(), "stop"))
            return false;
        writeDecorations(decorations);
        if (arpeggiate != nullptr) {
            switch (arpeggiates_->kind(engine_, arpeggiate)) {
            case -1:
                return false;
            case 0:
                line("<arpeggiate/>\n");
                break;
            case 1:
                line("<arpeggiate direction=\"up\"/>\n");
                break;
            case 2:
                line("<arpeggiate direction=\"down\"/>\n");
                break;
            case 3:
                line("<non-arpeggiate/>\n");
                break;
            default:
                // An unknown kind is reported and left out while the note itself is kept; only the
                // engine's -1 fails the document.
                report("unknown arpeggiate type");
            }
        }
        close("</notations>\n");
        return true;
    }

    bool writeTied(qzObject tie, const char* type)
    {
        if (tie == nullptr)
            return true;
        const char* placement = wordOf(placementWords, ties_->placement(engine_, tie));
        if (placement == nullptr)
            return false;
        linef("<tied type=\"%s\" placement=\"%s\"/>\n", type, placement);
        return true;
    }

    // Stops first, each matched with an open slur and freeing its slot; then
    // starts, each into the lowest free slot.
    bool writeSlurs(const Marks& marks, std::int32_t starts, std::int32_t stops)
    {
        // A note that ends slur 1 and begins another first writes stop number 1, which frees slot
        // 0, and then start number 1 for the new slur.
        for (std::int32_t i = 0; i < stops; ++i) {
            EngineObjectRef slur;
            if (!required(marks.slurStopAt(engine_, marks.owner, i), slur))
                return false;
            std::size_t slot = 0;
            const char* placement = wordOf(placementWords, slurs_->placement(engine_, slur.object()));
            // A stop without an open partner fails the document, since it would have no number to
            // refer to.
            if (!findOpenSlur(slur.object(), slot) || placement == nullptr)
                return false;
            linef("<slur type=\"stop\" number=\"%zu\" placement=\"%s\"/>\n", slot + 1, placement);
            openSlurs_[slot].release();
        }
        for (std::int32_t i = 0; i < starts; ++i) {
            EngineObjectRef slur;
            if (!required(marks.slurStartAt(engine_, marks.owner, i), slur))
                return false;
            std::size_t slot = 0;
            while (slot < kOpenSlurs && openSlurs_[slot].object() != nullptr)
                ++slot;
            const char* placement = wordOf(placementWords, slurs_->placement(engine_, slur.object()));
            // With all sixteen slots taken there is no number left, and the document fails.
            if (slot == kOpenSlurs || placement == nullptr)
                return false;
            linef("<slur type=\"start\" number=\"%zu\" placement=\"%s\"/>\n", slot + 1, placement);
            // The slot keeps the slur object itself, because findOpenSlur reads its ink ranges
            // again when a stop arrives.
            openSlurs_[slot] = std::move(slur);
        }
        return true;
    }

    // Slurs are told apart by their identity records (their ink ranges).
    bool findOpenSlur(qzObject stop, std::size_t& slot)
    {
        // Slot is meaningful only after a true result. False stands both for an engine error and
        // for no match, and writeSlurs treats the two alike.
        const std::int32_t records = inks_->inkRangeCount(engine_, stop);
        if (records == -1)
            return false;
        for (slot = 0; slot < kOpenSlurs; ++slot) {
            const qzObject open = openSlurs_[slot].object();
            if (open == nullptr)
                continue;
            const std::int32_t openRecords = inks_->inkRangeCount(engine_, open);
            if (openRecords == -1)
                return false;
            // Slurs with different numbers of ranges cannot be equal, which saves reading the
            // ranges one by one.
            if (openRecords != records)
                continue;
            bool equal = true;
            for (std::int32_t j = 0; j < records && equal; ++j) {
                qzInkRangeF a{}, b{};
                if (!inks_->inkRangeAt(engine_, open, j, &a) || !inks_->inkRangeAt(engine_, stop, j, &b))
                    return false;
                // The ranges are compared in order, so equal slurs must list the same strokes and
                // points at the same positions.
                equal = a.stroke == b.stroke && a.firstPoint == b.firstPoint && a.lastPoint == b.lastPoint;
            }
            if (equal)
                return true;
        }
        return false;
    }

    // Called for the start and the stop alike, and a null tuplet writes nothing.
    bool writeTuplet(qzObject tuplet, const char* type)
    {
        if (tuplet == nullptr)
            return true;
        const char* placement = wordOf(placementWords, tuplets_->placement(engine_, tuplet));
        const std::int32_t brackets = tuplets_->bracketCount(engine_, tuplet);
        if (placement == nullptr || brackets == -1)
            return false;
        EngineObjectRef number;
        std::string numberText;
        if (!optional(tuplets_->number(engine_, tuplet), number)
            || (number.object() != nullptr && !readText(number.object(), numberText)))
            return false;
        // A text such as 3:2 names both counts and one such as 3 only the actual count; the digits
        // themselves are not written, as the time modification already gives them.
        const char* shown = number.object() == nullptr                          ? "none"
                            : numberText.find(':') != std::string::npos ? "both"
                                                                                : "actual";
        linef("<tuplet type=\"%s\" placement=\"%s\" bracket=\"%s\" show-number=\"%s\"/>\n", type, placement,
              brackets > 0 ? "yes" : "no", shown);
        return true;
    }

    // ---- decorations ----

    // Sorts the owner's decorations by class, in their order; a symbol
    // outside the lists is reported and skipped, and so is a decoration
    // beyond the sixteen of a class the lists hold.
    bool collectDecorations(qzObject owner, CountFn count, ItemFn at, DecorationLists& lists, bool* any = nullptr)
    {
        const std::int32_t decorations = count(engine_, owner);
        if (decorations == -1)
            return false;
        // Tells writeNotations whether the owner has decorations at all; barlines do not need it.
        if (any != nullptr)
            *any = decorations > 0;
        for (std::int32_t i = 0; i < decorations; ++i) {
            EngineObjectRef decoration;
            if (!required(at(engine_, owner, i), decoration))
                return false;
            const std::int32_t symbol = decorations_->symbol(engine_, decoration.object());
            const std::int32_t placement = decorations_->placement(engine_, decoration.object());
            // An engine error or a bad placement fails the document, while a symbol that is merely
            // unknown is skipped below.
            if (symbol == -1 || wordOf(placementWords, placement) == nullptr)
                return false;
            if (wordOf(decorationWords, symbol) == nullptr) {
                report("unknown decoration symbol");
                continue;
            }
            const DecorationClass kind = classOf(symbol);
            std::size_t& size = lists.sizes[kind];
            if (size < kDecorationsPerClass)
                lists.items[kind][size++] = {symbol, placement};
        }
        return true;
    }

    // Fermatas stand directly in the notations, without a parent element of their own, and so have
    // a separate method.
    void writeDecorations(const DecorationLists& lists)
    {
        writeDecorationClass(lists, Ornaments, "ornaments");
        writeDecorationClass(lists, Technical, "technical");
        writeDecorationClass(lists, Articulations, "articulations");
        writeFermatas(lists, kDecorationsPerClass);
    }

    // Not for Fermatas: their words are shapes, not element names.
    void writeDecorationClass(const DecorationLists& lists, DecorationClass kind, const char* tag)
    {
        // An empty class gets no parent element.
        if (lists.sizes[kind] == 0)
            return;
        // The tag is a parameter, so it is formatted and the indent is moved by hand on both
        // sides.
        linef("<%s>\n", tag);
        ++sink_.indent;
        for (std::size_t i = 0; i < lists.sizes[kind]; ++i) {
            const DecorationLists::Item& item = lists.items[kind][i];
            linef("<%s placement=\"%s\"/>\n", decorationWords[static_cast<std::size_t>(item.symbol)],
                  placementWords[static_cast<std::size_t>(item.placement)]);
        }
        --sink_.indent;
        linef("</%s>\n", tag);
    }

    // The shape is the element's content and the placement picks its type. Only the first most of
    // them are written, which is how a barline keeps to its limit of two.
    void writeFermatas(const DecorationLists& lists, std::size_t most)
    {
        for (std::size_t i = 0; i < lists.sizes[Fermatas] && i < most; ++i) {
            const DecorationLists::Item& item = lists.items[Fermatas][i];
            linef("<fermata type=\"%s\">%s</fermata>\n", fermataTypeWords[static_cast<std::size_t>(item.placement)],
                  decorationWords[static_cast<std::size_t>(item.symbol)]);
        }
    }

    // Receives all output and counts its length and indent; set up by the constructor for either a
    // fixed buffer or a growing string.
    TextSink sink_;
    qzEngine engine_;
    EngineHandle handle_;

    // Function tables of the engine, filled by findTables before the walk starts and not changed
    // afterwards.
    const qzMusicScoreTable* scores_ = nullptr;
    const qzMusicPartTable* parts_ = nullptr;
    const qzMusicInkRangesTable* inks_ = nullptr;
    const qzMusicDecorationTable* decorations_ = nullptr;
    const qzMusicBarTable* bars_ = nullptr;
    const qzMusicClefTable* clefs_ = nullptr;
    const qzMusicAccidentalTable* accidentals_ = nullptr;
    const qzMusicKeyTable* keys_ = nullptr;
    const qzMusicTextTable* texts_ = nullptr;
    const qzMusicTimeTable* times_ = nullptr;
    const qzMusicNoteTable* notes_ = nullptr;
    const qzMusicStemTable* stems_ = nullptr;
    const qzMusicDotsTable* dots_ = nullptr;
    const qzMusicTieTable* ties_ = nullptr;
    const qzMusicSlurTable* slurs_ = nullptr;
    const qzMusicRestTable* rests_ = nullptr;
    const qzMusicChordTable* chords_ = nullptr;
    const qzMusicArpeggiateTable* arpeggiates_ = nullptr;
    const qzMusicTupletTable* tuplets_ = nullptr;

    // Set by writeMeasures and cleared there or by writeBarline when a right barline ends the
    // measure.
    bool measureOpen_ = false;
    std::uint32_t measureNumber_ = 0;  // over the whole document, not per part
    // True from the first clef, key or time until writeAttributes; a barline also reads it to find
    // out whether it begins the measure.
    bool attributesPending_ = false;
    // At most one of each waits here, and an empty one is left out of the block.
    EngineObjectRef pendingKey_, pendingTime_, pendingClef_;
    std::int32_t middleLine_ = kTrebleMiddleLine;  // of the part's last clef
    qzObject currentChord_ = nullptr;  // not owned
    // An empty reference marks a free slot. A slur stays in its slot from its start to the
    // matching stop, so its number does not change in between.
    std::array<EngineObjectRef, kOpenSlurs> openSlurs_;
};

} // namespace

// Returns the number of bytes written, or -1 on failure. Exceptions are caught here, so a caller
// sees only the number.
std::int32_t scoreToMusicXML(qzEngine engine, qzObject score, char* buffer, std::int32_t capacity)
{
    try {
        MusicXmlWriter writer(engine, buffer, capacity);
        return writer.write(score);
    } catch (...) {
        return -1;  // only memory can run out
    }
}

bool scoreToMusicXML(qzEngine engine, qzObject score, std::string& text)
{
    // Earlier content is dropped even if the conversion then fails; after false the string may
    // hold a partial document, so the result must be checked before it is used.
    text.clear();
    try {
        MusicXmlWriter writer(engine, text);
        return writer.write(score) >= 0;
    } catch (...) {
        return false;
    }
}

} // namespace quillane
