/*
 * Turns the script lines of a field into calls on an engine music document, runs the engine at the
 * field's end and delivers the score as a result. processLine leads to handle, which picks the add
 * method for the command. Strokes, characters and elements fill document_, while resources go to
 * recognizer_; both are made on first use. ink_, staffs_ and characterBoxes_ gather what the
 * result needs beside the document. finishField hands them over, and endField clears the state for
 * the next field.
 */
#include "kinds/music/music_recognizer.h"

#include "document/number_text.h"
#include "document/script.h"
#include "document/script_values.h"
#include "document/utf8_text.h"
#include "kinds/music/music_result.h"
#include "kinds/music/music_syntax.h"
#include "recognition/layout_values.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"
#include "recognition/script_vocabulary.h"

#include <cstdint>
#include <vector>

namespace quillane {

namespace {

// Enumerators reach the engine as plain numbers, so renumbering one changes what the engine is
// told.
template <class Enumeration>
std::int32_t value(Enumeration e)
{
    return static_cast<std::int32_t>(e);
}

// An element line: the record sent when it reads, nothing otherwise.
using ElementLine = void (*)(MusicRecognizer&, std::wistream&);
// Reader and sender are template arguments, so each instance is an ordinary function whose address
// fits the ElementLine pointer in the table. A record that does not read is dropped, and handle
// still answers true for its line.
template <class Record, bool (*Read)(std::wistream&, Record&), void (MusicRecognizer::*Send)(const Record&)>
void elementLine(MusicRecognizer& recognizer, std::wistream& in)
{
    Record record;
    if (Read(in, record))
        (recognizer.*Send)(record);
}

// The keyword is held as a function, not a string, so the table itself builds no text; handle
// calls these functions once and keeps the words.
struct ElementCommand {
    std::wstring (*keyword)();
    ElementLine line;
};

// In the order the elements are tested.
const ElementCommand kElementCommands[] = {
    {addStaffKeyword, elementLine<Staff, readStaff, &MusicRecognizer::addStaff>},
    {addDecorationKeyword, elementLine<Decoration, readDecoration, &MusicRecognizer::addDecoration>},
    {addBarKeyword, elementLine<Bar, readBar, &MusicRecognizer::addBar>},
    {addClefKeyword, elementLine<Clef, readClef, &MusicRecognizer::addClef>},
    {addAccidentalKeyword, elementLine<Accidental, readAccidental, &MusicRecognizer::addAccidental>},
    {addTimeSignatureKeyword, elementLine<TimeSignature, readTimeSignature, &MusicRecognizer::addTimeSignature>},
    {addHeadKeyword, elementLine<Head, readHead, &MusicRecognizer::addHead>},
    {addStemKeyword, elementLine<Stem, readStem, &MusicRecognizer::addStem>},
    {addBeamKeyword, elementLine<Beam, readBeam, &MusicRecognizer::addBeam>},
    {addDotsKeyword, elementLine<Dots, readDots, &MusicRecognizer::addDots>},
    {addTieOrSlurKeyword, elementLine<TieOrSlur, readTieOrSlur, &MusicRecognizer::addTieOrSlur>},
    {addLedgerLineKeyword, elementLine<LedgerLine, readLedgerLine, &MusicRecognizer::addLedgerLine>},
    {addRestKeyword, elementLine<Rest, readRest, &MusicRecognizer::addRest>},
    {addArpeggiateKeyword, elementLine<Arpeggiate, readArpeggiate, &MusicRecognizer::addArpeggiate>},
    {addTupletBracketKeyword, elementLine<TupletBracket, readTupletBracket, &MusicRecognizer::addTupletBracket>},
};

} // namespace

MusicRecognizer::MusicRecognizer(RecognitionContext& context)
    : Recognizer(context), scratchOutSensitivity_(QZ_PROPERTY_MUSIC_SCRATCH_OUT)
{
}

MusicRecognizer::~MusicRecognizer() = default;

bool MusicRecognizer::processLine(const ScriptLine& line)
{
    return processKindLine(line, [&] { return handle(line); });
}

// Tests a line in a fixed order: carried stroke, shared field commands, character, elements, then
// the two settings. False comes back only when no command matches, so arguments that fail to read
// still count as handled.
bool MusicRecognizer::handle(const ScriptLine& line)
{
    // A line that carries its stroke as points skips the reading of its argument text.
    if (const CarriedStroke* stroke = line.carriedStroke()) {
        addStroke(stroke->points());
        return true;
    }
    // Once a number fails to read, the stream fails every later read too.
    NumberInput input(line.argumentText());
    std::wistringstream& in = input.stream();
    // The three callbacks tie the shared commands to this class's own handling of a resource, a
    // stroke and the end of a field.
    if (handleFieldCommand(line, in, {[this](const std::wstring& name) { addResource(name); },
                                      [this](const Stroke& points) { addStroke(points); }, [this] { finishField(); }}))
        return true;
    static const std::wstring addCharacterWord = addCharacterKeyword();
    if (isCommandWord(line, addCharacterWord)) {
        InputCharacterObject character;
        if (readCharacterCandidates(in, character))
            addCharacter(character);
        return true;
    }
    // Made once: a page has an element line for each head and stem.
    static const std::vector<std::wstring> elementKeywords = [] {
        std::vector<std::wstring> words;
        for (const ElementCommand& command : kElementCommands)
            words.push_back(command.keyword());
        return words;
    }();
    // The words were gathered in table order, so the same index names one command in both lists.
    for (std::size_t i = 0; i < elementKeywords.size(); ++i)
        if (isCommandWord(line, elementKeywords[i])) {
            kElementCommands[i].line(*this, in);
            return true;
        }
    if (isCommandWord(line, setScratchOutDetectionSensitivityKeyword())) {
        std::int32_t level = 0;
        // The level becomes a fraction, 75 giving 0.75, and waits until finishField writes it. The
        // recognizer object need not exist yet, so this line may come before the resource line.
        if (in >> level)
            scratchOutSensitivity_.set(static_cast<float>(level / 100.0));
    } else if (isCommandWord(line, setUserMusicElementLimitKeyword())) {
        // Read as unsigned, so a negative text wraps.
        std::uint32_t limit = 0;
        if (in >> limit) {
            // Takes effect at once and is set for the element type, not on the field's recognizer.
            // endField does not reset it, unlike the scratch-out level.
            const qzEngine engine = getEngine().get();
            context().check(setEngineTypeProperty(engine, QZ_T_MUSIC_ELEMENT, 0, limit));
        }
    } else {
        return false;
    }
    return true;
}

const qzMusicDocumentTable& MusicRecognizer::documentCalls()
{
    return requireEngineInterface<qzMusicDocumentTable>(getEngine().get(), QZ_IF_MUSIC_DOCUMENT);
}

// The first unit or element of a field creates the document. A field without any leaves document_
// empty, which finishField relies on when it asks for a score.
qzObject MusicRecognizer::musicDocument()
{
    if (document_.object() == nullptr)
        document_ = createCheckedEngineObject(getEngine(), QZ_T_MUSIC_DOCUMENT);
    return document_.object();
}

// Calling this marks the field as one to run, since finishField decides by the presence of
// recognizer_ alone.
qzObject MusicRecognizer::engineRecognizer()
{
    if (recognizer_.object() == nullptr)
        recognizer_ = createEngineObject(getEngine(), QZ_T_MUSIC_RECOGNIZER);
    return recognizer_.object();
}

// A staff is the one element also kept here, because the result takes the list. It is stored after
// the check, so a staff the engine refuses with an exception is not listed.
void MusicRecognizer::addStaff(const Staff& staff)
{
    const qzEngine e = getEngine().get();
    context().check(documentCalls().addStaff(e, musicDocument(), staff.count, staff.top, staff.gap) != 0);
    staffs_.push_back(staff);
}

// Shows the pattern of the element methods below: the engine call gets enumerators as numbers and
// the box as x, y, width and height, and answers zero on failure, which the check turns into an
// error.
void MusicRecognizer::addDecoration(const Decoration& d)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = d.box;
    context().check(documentCalls().addDecoration(e, musicDocument(), value(d.symbol), value(d.placement), b.x, b.y,
                                                 b.width, b.height) != 0);
}

// Style and repeat direction are both sent as integers, so the compiler would not notice if they
// were swapped.
void MusicRecognizer::addBar(const Bar& bar)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = bar.box;
    context().check(documentCalls().addBar(e, musicDocument(), value(bar.style), value(bar.repeatDirection), b.x, b.y,
                                          b.width, b.height) != 0);
}

// Octave and anchor are sent as they were read, between the symbol and the box.
void MusicRecognizer::addClef(const Clef& clef)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = clef.box;
    context().check(documentCalls().addClef(e, musicDocument(), value(clef.symbol), clef.octave, clef.yAnchor, b.x,
                                           b.y, b.width, b.height) != 0);
}

void MusicRecognizer::addAccidental(const Accidental& accidental)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = accidental.box;
    context().check(documentCalls().addAccidental(e, musicDocument(), value(accidental.type), b.x, b.y, b.width,
                                                 b.height) != 0);
}

void MusicRecognizer::addTimeSignature(const TimeSignature& timeSignature)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = timeSignature.box;
    context().check(documentCalls().addTimeSignature(e, musicDocument(), value(timeSignature.type), b.x, b.y,
                                                    b.width, b.height) != 0);
}

void MusicRecognizer::addHead(const Head& head)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = head.box;
    context().check(documentCalls().addHead(e, musicDocument(), value(head.type), b.x, b.y, b.width, b.height) != 0);
}

void MusicRecognizer::addStem(const Stem& stem)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = stem.box;
    context().check(documentCalls().addStem(e, musicDocument(), value(stem.type), b.x, b.y, b.width, b.height) != 0);
}

// Five values stand before the box in the order the engine call expects. They are all numbers, so
// a swap would compile and quietly describe another beam.
void MusicRecognizer::addBeam(const Beam& beam)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = beam.box;
    context().check(documentCalls().addBeam(e, musicDocument(), value(beam.placement), beam.leftCount, beam.rightCount,
                                           value(beam.slope), beam.gap, b.x, b.y, b.width, b.height) != 0);
}

void MusicRecognizer::addDots(const Dots& dots)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = dots.box;
    context().check(documentCalls().addDots(e, musicDocument(), dots.count, b.x, b.y, b.width, b.height) != 0);
}

void MusicRecognizer::addTieOrSlur(const TieOrSlur& tieOrSlur)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = tieOrSlur.box;
    context().check(documentCalls().addTieOrSlur(e, musicDocument(), value(tieOrSlur.placement), b.x, b.y, b.width,
                                                b.height) != 0);
}

void MusicRecognizer::addLedgerLine(const LedgerLine& ledgerLine)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = ledgerLine.box;
    context().check(documentCalls().addLedgerLine(e, musicDocument(), b.x, b.y, b.width, b.height) != 0);
}

void MusicRecognizer::addRest(const Rest& rest)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = rest.box;
    context().check(documentCalls().addRest(e, musicDocument(), value(rest.type), b.x, b.y, b.width, b.height) != 0);
}

void MusicRecognizer::addArpeggiate(const Arpeggiate& arpeggiate)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = arpeggiate.box;
    context().check(documentCalls().addArpeggiate(e, musicDocument(), value(arpeggiate.type), b.x, b.y, b.width,
                                                 b.height) != 0);
}

void MusicRecognizer::addTupletBracket(const TupletBracket& tupletBracket)
{
    const qzEngine e = getEngine().get();
    const FloatBox& b = tupletBracket.box;
    context().check(documentCalls().addTupletBracket(e, musicDocument(), value(tupletBracket.type), b.x, b.y,
                                                    b.width, b.height) != 0);
}

// Sends the candidates as a temporary engine list, then keeps the box and flags for the result.
// The empty stroke at the end gives the character its place in the ink.
void MusicRecognizer::addCharacter(const InputCharacterObject& character)
{
    const EngineHandle& engine = getEngine();
    const qzEngine e = engine.get();
    EngineObjectRef list = characterCandidateList(engine, character.candidates);
    const FloatBox& box = character.box;
    context().check(documentCalls().addCharacter(e, musicDocument(), list.object(), box.x, box.y, box.width,
                                                box.height) != 0);
    characterBoxes_.push_back(
        {box.x, box.y, box.width, box.height, static_cast<std::uint32_t>(character.flags)});
    // detach gives up ownership first, so the destructor of list does not release it a second
    // time. Releasing by hand lets the outcome be checked; if an earlier call throws, list still
    // owns the object and frees it.
    context().check(engineApi().qzReleaseObject(e, list.detach()) != 0);
    // A character is an input unit without ink of its own.
    appendInk(Stroke());
}

void MusicRecognizer::addStroke(const Stroke& points)
{
    // The engine counts its ink ranges in units sent, so a stroke without
    // points, which is not sent, stays out of the ink too: the ranges of
    // the later units would name the wrong strokes.
    if (points.empty())
        return;
    const qzEngine e = getEngine().get();
    // The engine walks the points in place: it gets the addresses of the first x and y, and a step
    // of one Point for each. Taking points[0] also depends on the empty test above.
    context().check(documentCalls().addStroke(e, musicDocument(), &points[0].x, sizeof(Point), &points[0].y,
                                             sizeof(Point), static_cast<std::int32_t>(points.size())) != 0);
    appendInk(points);
}

// Keeps one entry for each unit sent, in sending order. A stroke, a character and a stroke give
// three entries with the middle one empty, so unit 2, counted from 0, is still the second stroke.
// The list is made with the first unit, so a field without units leaves ink_ empty.
void MusicRecognizer::appendInk(Stroke stroke)
{
    if (ink_.empty())
        ink_.emplace_back();
    ink_.back().push_back(std::move(stroke));
}

// Passes a way to get the recognizer instead of the object, so the object is created only when
// attachResource asks for it.
void MusicRecognizer::addResource(const std::wstring& name)
{
    attachResource([this] { return engineRecognizer(); }, name);
}

// Writes the pending setting, runs the engine, fetches the score and its text, then moves the
// gathered data into the result. Without a recognizer nothing is run or delivered, but the field
// is still cleared.
void MusicRecognizer::finishField()
{
    if (recognizer_.object() != nullptr) {
        const EngineHandle& engine = getEngine();
        const qzEngine e = engine.get();
        // Must come before recognize, or the level would miss this run.
        scratchOutSensitivity_.write(e, recognizer_.object());
        const auto& runs = requireEngineInterface<qzMusicRecognizerTable>(e, QZ_IF_MUSIC_RECOGNIZER);
        // A field without ink, characters and elements has no document to pass.
        context().check(runs.recognize(e, recognizer_.object(), document_.object(), nullptr, nullptr) != 0);
        // A new reference like every object the engine hands out, released
        // once written.
        EngineObjectRef score(engine, document_.object() ? documentCalls().score(e, document_.object()) : nullptr);
        // Stays empty when there is no score, and the result is delivered all the same.
        std::string musicXml;
        if (score.object() != nullptr)
            scoreToMusicXmlString(e, score.object(), musicXml);
        // Stands in for the document when no score was found. document_ itself is not moved from,
        // so endField can still release it.
        const EngineObjectRef none;
        // What the field gathered goes to its result: the field ends here.
        auto result = std::make_unique<MusicRecognitionResult>(std::move(ink_), score.object() ? document_ : none,
                                                               std::wstring(), std::move(musicXml), std::move(staffs_),
                                                               std::move(characterBoxes_));
        // Released by hand so that the score is gone before deliverResult runs, not only at the
        // closing brace.
        score.release();
        context().deliverResult(std::move(result));
    }
    // Also reached without a resource, so that ink and elements gathered so far do not slip into
    // the next field.
    endField();
}

// Clearing also matters after a delivery, because a moved-from vector is not promised to be empty.
// The pending property is made anew so that one field's level does not carry over. The checked
// release comes last, so if it fails the rest is already reset.
void MusicRecognizer::endField()
{
    document_.release();
    ink_.clear();
    staffs_.clear();
    characterBoxes_.clear();
    scratchOutSensitivity_ = PendingProperty<float>(QZ_PROPERTY_MUSIC_SCRATCH_OUT);
    context().releaseChecked(recognizer_);
}

MusicRecognizerRef createMusicRecognizerObject(const EngineHandle& engine)
{
    return MusicRecognizerRef(engine, engineApi().qzCreateObject(engine.get(), QZ_T_MUSIC_RECOGNIZER));
}

namespace {

// The recognizer's own reference for a read, its type checked.
MusicRecognizerRef ownReference(const EngineHandle& engine, qzObject recognizer)
{
    // Acquiring adds a reference that the returned holder gives back, leaving the caller's own
    // untouched. A null recognizer skips the call and gives an empty holder.
    return MusicRecognizerRef(engine,
                              recognizer ? engineApi().qzAcquireObject(engine.get(), recognizer) : nullptr);
}

} // namespace

// The extra reference lasts until the function returns, so the recognizer cannot go away during
// the read. The ranges are returned by value.
ResultInkRanges musicRecognizerInkRanges(const EngineHandle& engine, qzObject recognizer)
{
    const MusicRecognizerRef own = ownReference(engine, recognizer);
    ResultInkRanges ranges;
    readResultInkRanges(ranges, engine.get(), own.object());
    return ranges;
}

// The base is set up with the source engine first, then the ink is read in the body. The
// recognizer is held only while the constructor runs.
MusicResampledInk::MusicResampledInk(qzEngine source, const EngineHandle& engine, qzObject recognizer)
    : ResampledInk2D(source)
{
    const MusicRecognizerRef own = ownReference(engine, recognizer);
    readEngineInk(readEngineInk2D(source, own.object()));
}

} // namespace quillane
