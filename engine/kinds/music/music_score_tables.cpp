// The interface tables of a recognized score (9053 to 9075). Nearly every
// slot reads one member of an object, so the tables are made from a few
// templates over member pointers.
#include "engine/kinds/music/music_tables.h"

#include "engine/core/call.h"
#include "engine/core/text.h"
#include "engine/kinds/music/music_objects.h"

#include <algorithm>
#include <array>
#include <climits>

namespace qzengine::music {

namespace {

// "9063/24": the name of a slot in the trace, made at compile time.
template <unsigned Interface, unsigned Slot>
struct SlotName {
    // Writes the number in decimal from position at and returns the position after it. Digits come
    // out last first, so they are gathered and then written backwards: 9063 is gathered as 3, 6,
    // 0, 9. Ten places are enough for the largest 32-bit unsigned number.
    static constexpr size_t append(std::array<char, 24>& out, size_t at, unsigned number)
    {
        char digits[10] = {};
        size_t count = 0;
        // The body runs at least once, so slot 0 is written as "0" and not as nothing.
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count > 0)
            out[at++] = digits[--count];
        return at;
    }
    // The array starts out as zeros and the longest name takes 10 + 1 + 10 = 21 of its 24
    // characters, so the text always ends in a zero. Being static, it can be handed to slot() as a
    // plain pointer.
    static constexpr std::array<char, 24> text = [] {
        std::array<char, 24> out{};
        size_t at = append(out, 0, Interface);
        out[at++] = '/';
        append(out, at, Slot);
        return out;
    }();
};

// The class a member pointer belongs to.
template <class Member>
struct ClassOf;
// Matches any pointer to a data member and picks out its class. For an inherited member that is
// the class declaring it: &MusicObject::ranges gives MusicObject, so a slot made from it works on
// every class derived from that.
template <class C, class V>
struct ClassOf<V C::*> {
    using Type = C;
};

// A slot of interface If that reads Member of its object. An interface that
// objects of several types of one class share answers for Type only (0: for
// any), INVALID_OBJECT otherwise.
template <unsigned If, unsigned Slot, qzTypeId Type, auto Member, class R, class Body, class... Args>
R memberSlot(qzEngine e, qzObject o, R failure, Body&& body, const Args&... args)
{
    using T = typename ClassOf<decltype(Member)>::Type;
    return slot<T>(
        SlotName<If, Slot>::text.data(), e, o, failure,
        [&](Engine& engine, T& object) {
            // Notes, rests and chords are all MusicEvent, and bars, clefs, heads and more are all
            // MusicValues, so the C++ class alone can't tell them apart. Without this test the
            // note table would answer for a rest, and the stem table for a head.
            require(Type == 0 || object.type() == Type, QZ_E_INVALID_OBJECT);
            // The body sees only the member, never the whole object. That lets one template serve
            // members of different classes.
            return body(engine, object.*Member);
        },
        args...);
}

// The shared bounds check of the slots that take an index. The sign is tested before the cast, so
// -1 is refused as a negative number. The result refers into the list, so the list has to outlive
// its use.
template <class List>
const auto& elementOf(const List& list, int32_t index)
{
    require(index >= 0 && static_cast<size_t>(index) < list.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
    return list[static_cast<size_t>(index)];
}

template <unsigned If, unsigned Slot, qzTypeId Type, auto Member>
int32_t number(qzEngine e, qzObject o)
{
    return memberSlot<If, Slot, Type, Member>(e, o, int32_t{-1}, [](Engine&, int32_t value) { return value; });
}

// One of the numbers of MusicValues; the clef's line and octave change fail
// with INT32_MAX.
template <unsigned If, unsigned Slot, qzTypeId Type, size_t Index, int32_t Failure = -1>
int32_t value(qzEngine e, qzObject o)
{
    // Index picks one of the three numbers at compile time. What each number means depends on the
    // type: for a beam 0 is the placement, 1 the left count and 2 the right count.
    return memberSlot<If, Slot, Type, &MusicValues::values>(
        e, o, Failure, [](Engine&, const std::array<int32_t, 3>& values) { return values[Index]; });
}

// An object held, or NULL with no error.
template <unsigned If, unsigned Slot, qzTypeId Type, auto Member>
qzObject object(qzEngine e, qzObject o)
{
    // The member is a reference the object keeps, so asking again gives the same object and not a
    // copy.
    return memberSlot<If, Slot, Type, Member>(e, o, qzObject{},
                                              [](Engine& engine, const auto& held) { return engine.handOut(held); });
}

template <unsigned If, unsigned Slot, qzTypeId Type, size_t Index>
qzObject text(qzEngine e, qzObject o)
{
    // Index is the text's place in the pair. An absent text is held as null and is answered like
    // any other object that isn't there.
    return memberSlot<If, Slot, Type, &MusicValues::texts>(
        e, o, qzObject{}, [](Engine& engine, const auto& texts) { return engine.handOut(texts[Index]); });
}

// A list's size is unsigned and may be wider than int32, so it is capped at INT32_MAX before the
// cast and can never turn negative. Failure gives -1, which keeps it apart from an empty list's 0.
template <unsigned If, unsigned Slot, qzTypeId Type, auto Member>
int32_t count(qzEngine e, qzObject o)
{
    return memberSlot<If, Slot, Type, Member>(e, o, int32_t{-1}, [](Engine&, const auto& list) {
        return static_cast<int32_t>(std::min<size_t>(list.size(), INT32_MAX));
    });
}

// Goes with count: indexes run from 0 to the count less one, and others fail with
// INDEX_OUT_OF_BOUNDS and a null object.
template <unsigned If, unsigned Slot, qzTypeId Type, auto Member>
qzObject at(qzEngine e, qzObject o, int32_t index)
{
    return memberSlot<If, Slot, Type, Member>(
        e, o, qzObject{}, [&](Engine& engine, const auto& list) { return engine.handOut(elementOf(list, index)); },
        index);
}

// A number of a list: a beam value.
template <unsigned If, unsigned Slot, qzTypeId Type, auto Member>
int32_t numberAt(qzEngine e, qzObject o, int32_t index)
{
    // The lambda returns the number by value, although elementOf gives a reference into the list.
    return memberSlot<If, Slot, Type, Member>(
        e, o, int32_t{-1}, [&](Engine&, const auto& list) { return elementOf(list, index); }, index);
}

template <unsigned If, unsigned Slot, qzTypeId Type, auto Member>
qzBool rangeAt(qzEngine e, qzObject o, int32_t index, qzInkRangeF* out)
{
    return memberSlot<If, Slot, Type, Member>(
        e, o, qzBool{0},
        [&](Engine&, const Ranges& ranges) {
            // The index is checked before the buffer. A bad index together with a null buffer is
            // thus reported as INDEX_OUT_OF_BOUNDS, and nothing is written unless both are good.
            const qzInkRangeF& range = elementOf(ranges, index);
            require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
            *out = range;
            return qzBool{1};
        },
        index);
}

// A whole record: the pitch, the time modification, the key's two numbers.
template <unsigned If, unsigned Slot, qzTypeId Type, auto Member, size_t Count>
qzBool record(qzEngine e, qzObject o, int32_t* out)
{
    // Copies the first Count numbers, so the caller's buffer must have room for that many int32
    // values, and Count must not exceed the size of the member's array. On failure the buffer is
    // left untouched.
    return memberSlot<If, Slot, Type, Member>(e, o, qzBool{0}, [&](Engine&, const auto& values) {
        require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
        std::copy(values.begin(), values.begin() + Count, out);
        return qzBool{1};
    });
}

// Calls a method instead of reading a member, so it repeats the type test of memberSlot. Type has
// no "any" value here. What durationIn refuses, such as divisions of 0, reaches the caller as -1.
template <unsigned If, unsigned Slot, qzTypeId Type>
int32_t duration(qzEngine e, qzObject o, int32_t divisions)
{
    return slot<MusicEvent>(
        SlotName<If, Slot>::text.data(), e, o, int32_t{-1},
        [&](Engine&, MusicEvent& event) {
            require(event.type() == Type, QZ_E_INVALID_OBJECT);
            return event.durationIn(divisions);
        },
        divisions);
}

// The text is stored once and converted to the caller's charset on each call. MusicText objects
// have just one type, so no type test is needed.
qzBool textOf(qzEngine e, qzObject o, qzObject charset, qzTextBuffer* io)
{
    return slot<MusicText>(
        "9061/0", e, o, qzBool{0},
        [&](Engine& engine, MusicText& t) {
            answerText(io, t.text, charsetOf(engine, charset));
            return qzBool{1};
        },
        charset);
}

// --- the tables ---

using E = MusicEvent;
using V = MusicValues;
// Short names for the tables below. The first four are interface ids, which go into the slot's
// name in the trace; the next four are type ids, which decide the objects a slot answers for.
constexpr unsigned kNote = QZ_IF_MUSIC_NOTE;
constexpr unsigned kRest = QZ_IF_MUSIC_REST;
constexpr unsigned kChord = QZ_IF_MUSIC_CHORD;
constexpr unsigned kTuplet = QZ_IF_MUSIC_TUPLET;
constexpr qzTypeId kNoteType = QZ_T_MUSIC_NOTE;
constexpr qzTypeId kRestType = QZ_T_MUSIC_REST;
constexpr qzTypeId kChordType = QZ_T_MUSIC_CHORD;
constexpr qzTypeId kTupletType = QZ_T_MUSIC_TUPLET;

// The tables are filled by position, while the Slot argument only makes the name in the trace. The
// two must be kept equal by hand: an entry in the wrong place would still compile if its signature
// fits. Type 0 will do here because MusicScore is the class of one type only.
constexpr qzMusicScoreTable kScoreTable = {count<QZ_IF_MUSIC_SCORE, 0, 0, &MusicScore::parts>,
                                           at<QZ_IF_MUSIC_SCORE, 1, 0, &MusicScore::parts>};
// A part's elements are held as MusicObject, so bars, clefs, notes and rests share one list in the
// order the score gives them.
constexpr qzMusicPartTable kPartTable = {count<QZ_IF_MUSIC_PART, 0, 0, &MusicPart::elements>,
                                         at<QZ_IF_MUSIC_PART, 1, 0, &MusicPart::elements>};
// Type 0 is needed here, not just allowed: this table serves every element and part of one,
// including ledger lines, which have no table of their own.
constexpr qzMusicInkRangesTable kInkRangesTable = {count<QZ_IF_MUSIC_INK_RANGES, 0, 0, &MusicObject::ranges>,
                                                   rangeAt<QZ_IF_MUSIC_INK_RANGES, 1, 0, &MusicObject::ranges>};
constexpr qzMusicDecorationTable kDecorationTable = {value<QZ_IF_MUSIC_DECORATION, 0, QZ_T_MUSIC_DECORATION, 0>,
                                                     value<QZ_IF_MUSIC_DECORATION, 1, QZ_T_MUSIC_DECORATION, 1>};
// The bar's items are its decorations, read with the same count and at pair as any other list.
constexpr qzMusicBarTable kBarTable = {
    value<QZ_IF_MUSIC_BAR, 0, QZ_T_MUSIC_BAR, 0>, value<QZ_IF_MUSIC_BAR, 1, QZ_T_MUSIC_BAR, 1>,
    count<QZ_IF_MUSIC_BAR, 2, QZ_T_MUSIC_BAR, &V::items>, at<QZ_IF_MUSIC_BAR, 3, QZ_T_MUSIC_BAR, &V::items>};
// An octave change of -1 is a real answer, so these two slots can't use -1 to report failure and
// give INT32_MAX instead.
constexpr qzMusicClefTable kClefTable = {value<QZ_IF_MUSIC_CLEF, 0, QZ_T_MUSIC_CLEF, 0>,
                                         value<QZ_IF_MUSIC_CLEF, 1, QZ_T_MUSIC_CLEF, 1, INT32_MAX>,
                                         value<QZ_IF_MUSIC_CLEF, 2, QZ_T_MUSIC_CLEF, 2, INT32_MAX>};
constexpr qzMusicAccidentalTable kAccidentalTable = {value<QZ_IF_MUSIC_ACCIDENTAL, 0, QZ_T_MUSIC_ACCIDENTAL, 0>};
// Only the first two of the three numbers are copied, fifths and then cancel; the caller's buffer
// needs two int32 values.
constexpr qzMusicKeyTable kKeyTable = {record<QZ_IF_MUSIC_KEY, 0, QZ_T_MUSIC_KEY, &V::values, 2>,
                                       count<QZ_IF_MUSIC_KEY, 1, QZ_T_MUSIC_KEY, &V::items>,
                                       at<QZ_IF_MUSIC_KEY, 2, QZ_T_MUSIC_KEY, &V::items>};
constexpr qzMusicTextTable kTextTable = {textOf};
// The kind is a number, but beats and beat type are text objects with ink of their own, at places
// 0 and 1 of the pair.
constexpr qzMusicTimeTable kTimeTable = {value<QZ_IF_MUSIC_TIME, 0, QZ_T_MUSIC_TIME, 0>,
                                         text<QZ_IF_MUSIC_TIME, 1, QZ_T_MUSIC_TIME, 0>,
                                         text<QZ_IF_MUSIC_TIME, 2, QZ_T_MUSIC_TIME, 1>};
// Slots 0 to 24 in order. Lists take two slots, a count and a read by index; single parts take one
// and may answer null. The pitch needs a buffer of three int32 values and the time modification
// one of four.
constexpr qzMusicNoteTable kNoteTable = {
    number<kNote, 0, kNoteType, &E::noteType>,
    record<kNote, 1, kNoteType, &E::pitch, 3>,
    duration<kNote, 2, kNoteType>,
    number<kNote, 3, kNoteType, &E::line>,
    object<kNote, 4, kNoteType, &E::head>,
    object<kNote, 5, kNoteType, &E::stem>,
    object<kNote, 6, kNoteType, &E::accidental>,
    object<kNote, 7, kNoteType, &E::dots>,
    count<kNote, 8, kNoteType, &E::beams>,
    numberAt<kNote, 9, kNoteType, &E::beams>,
    object<kNote, 10, kNoteType, &E::beamBegin>,
    object<kNote, 11, kNoteType, &E::beamEnd>,
    object<kNote, 12, kNoteType, &E::tieStart>,
    object<kNote, 13, kNoteType, &E::tieStop>,
    count<kNote, 14, kNoteType, &E::slurStarts>,
    at<kNote, 15, kNoteType, &E::slurStarts>,
    count<kNote, 16, kNoteType, &E::slurStops>,
    at<kNote, 17, kNoteType, &E::slurStops>,
    count<kNote, 18, kNoteType, &E::ledgers>,
    at<kNote, 19, kNoteType, &E::ledgers>,
    count<kNote, 20, kNoteType, &E::decorations>,
    at<kNote, 21, kNoteType, &E::decorations>,
    object<kNote, 22, kNoteType, &E::tupletStart>,
    object<kNote, 23, kNoteType, &E::tupletStop>,
    record<kNote, 24, kNoteType, &E::timeModification, 4>,
};
constexpr qzMusicHeadTable kHeadTable = {value<QZ_IF_MUSIC_HEAD, 0, QZ_T_MUSIC_HEAD, 0>};
constexpr qzMusicStemTable kStemTable = {value<QZ_IF_MUSIC_STEM, 0, QZ_T_MUSIC_STEM, 0>};
constexpr qzMusicBeamTable kBeamTable = {value<QZ_IF_MUSIC_BEAM, 0, QZ_T_MUSIC_BEAM, 0>,
                                         value<QZ_IF_MUSIC_BEAM, 1, QZ_T_MUSIC_BEAM, 1>,
                                         value<QZ_IF_MUSIC_BEAM, 2, QZ_T_MUSIC_BEAM, 2>};
constexpr qzMusicDotsTable kDotsTable = {value<QZ_IF_MUSIC_DOTS, 0, QZ_T_MUSIC_DOTS, 0>};
constexpr qzMusicTieTable kTieTable = {value<QZ_IF_MUSIC_TIE, 0, QZ_T_MUSIC_TIE, 0>};
constexpr qzMusicSlurTable kSlurTable = {value<QZ_IF_MUSIC_SLUR, 0, QZ_T_MUSIC_SLUR, 0>};
// A rest is a MusicEvent like a note, but its table offers just the members that suit a rest,
// under its own slot numbers: the dots are slot 7 for a note and slot 2 here.
constexpr qzMusicRestTable kRestTable = {
    number<kRest, 0, kRestType, &E::noteType>,
    duration<kRest, 1, kRestType>,
    object<kRest, 2, kRestType, &E::dots>,
    count<kRest, 3, kRestType, &E::slurStarts>,
    at<kRest, 4, kRestType, &E::slurStarts>,
    count<kRest, 5, kRestType, &E::slurStops>,
    at<kRest, 6, kRestType, &E::slurStops>,
    count<kRest, 7, kRestType, &E::decorations>,
    at<kRest, 8, kRestType, &E::decorations>,
    object<kRest, 9, kRestType, &E::tupletStart>,
    object<kRest, 10, kRestType, &E::tupletStop>,
    record<kRest, 11, kRestType, &E::timeModification, 4>,
};
// The functions start at slot 1, and the null in front keeps each of them at the position its
// number says. Pitch, type and duration are not offered for the chord itself; they are read from
// its notes, which slots 14 and 15 hand out.
constexpr qzMusicChordTable kChordTable = {
    nullptr,
    object<kChord, 1, kChordType, &E::stem>,
    count<kChord, 2, kChordType, &E::beams>,
    numberAt<kChord, 3, kChordType, &E::beams>,
    object<kChord, 4, kChordType, &E::beamBegin>,
    object<kChord, 5, kChordType, &E::beamEnd>,
    count<kChord, 6, kChordType, &E::slurStarts>,
    at<kChord, 7, kChordType, &E::slurStarts>,
    count<kChord, 8, kChordType, &E::slurStops>,
    at<kChord, 9, kChordType, &E::slurStops>,
    count<kChord, 10, kChordType, &E::ledgers>,
    at<kChord, 11, kChordType, &E::ledgers>,
    count<kChord, 12, kChordType, &E::decorations>,
    at<kChord, 13, kChordType, &E::decorations>,
    count<kChord, 14, kChordType, &E::notes>,
    at<kChord, 15, kChordType, &E::notes>,
    object<kChord, 16, kChordType, &E::arpeggiate>,
    object<kChord, 17, kChordType, &E::tupletStart>,
    object<kChord, 18, kChordType, &E::tupletStop>,
};
// Two separate lists of ranges, each with its own count and read. An index into the scratch ranges
// says nothing about the erased ones, as the lists may differ in length.
constexpr qzMusicCorrectionTable kCorrectionTable = {
    count<QZ_IF_MUSIC_CORRECTION, 0, 0, &MusicCorrection::scratch>,
    rangeAt<QZ_IF_MUSIC_CORRECTION, 1, 0, &MusicCorrection::scratch>,
    count<QZ_IF_MUSIC_CORRECTION, 2, 0, &MusicCorrection::erased>,
    rangeAt<QZ_IF_MUSIC_CORRECTION, 3, 0, &MusicCorrection::erased>};
constexpr qzMusicArpeggiateTable kArpeggiateTable = {value<QZ_IF_MUSIC_ARPEGGIATE, 0, QZ_T_MUSIC_ARPEGGIATE, 0>};
// The items are the tuplet's brackets, and its number is the text at place 0; place 1 isn't
// offered.
constexpr qzMusicTupletTable kTupletTable = {
    value<kTuplet, 0, kTupletType, 0>, count<kTuplet, 1, kTupletType, &V::items>,
    at<kTuplet, 2, kTupletType, &V::items>, text<kTuplet, 3, kTupletType, 0>};
constexpr qzMusicTupletBracketTable kTupletBracketTable = {
    value<QZ_IF_MUSIC_TUPLET_BRACKET, 0, QZ_T_MUSIC_TUPLET_BRACKET, 0>};

} // namespace

// Ties each interface id to its table. The id given here must be the one used in the table's
// slots, or calls would appear in the trace under another interface's number. The tables are
// constants with static storage, so the addresses stay valid.
void registerMusicScoreTables(Registry& registry)
{
    registry.addInterface(QZ_IF_MUSIC_SCORE, &kScoreTable);
    registry.addInterface(QZ_IF_MUSIC_PART, &kPartTable);
    registry.addInterface(QZ_IF_MUSIC_INK_RANGES, &kInkRangesTable);
    registry.addInterface(QZ_IF_MUSIC_DECORATION, &kDecorationTable);
    registry.addInterface(QZ_IF_MUSIC_BAR, &kBarTable);
    registry.addInterface(QZ_IF_MUSIC_CLEF, &kClefTable);
    registry.addInterface(QZ_IF_MUSIC_ACCIDENTAL, &kAccidentalTable);
    registry.addInterface(QZ_IF_MUSIC_KEY, &kKeyTable);
    registry.addInterface(QZ_IF_MUSIC_TEXT, &kTextTable);
    registry.addInterface(QZ_IF_MUSIC_TIME, &kTimeTable);
    registry.addInterface(QZ_IF_MUSIC_NOTE, &kNoteTable);
    registry.addInterface(QZ_IF_MUSIC_HEAD, &kHeadTable);
    registry.addInterface(QZ_IF_MUSIC_STEM, &kStemTable);
    registry.addInterface(QZ_IF_MUSIC_BEAM, &kBeamTable);
    registry.addInterface(QZ_IF_MUSIC_DOTS, &kDotsTable);
    registry.addInterface(QZ_IF_MUSIC_TIE, &kTieTable);
    registry.addInterface(QZ_IF_MUSIC_SLUR, &kSlurTable);
    registry.addInterface(QZ_IF_MUSIC_REST, &kRestTable);
    registry.addInterface(QZ_IF_MUSIC_CHORD, &kChordTable);
    registry.addInterface(QZ_IF_MUSIC_CORRECTION, &kCorrectionTable);
    registry.addInterface(QZ_IF_MUSIC_ARPEGGIATE, &kArpeggiateTable);
    registry.addInterface(QZ_IF_MUSIC_TUPLET, &kTupletTable);
    registry.addInterface(QZ_IF_MUSIC_TUPLET_BRACKET, &kTupletBracketTable);
}

} // namespace qzengine::music
