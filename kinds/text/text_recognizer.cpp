/*
 * Carries out the script lines of a text field by looking up the lowered command word in a table
 * of handlers. Lines that bring ink, characters, strings, guides or units call the engine at once
 * on one input object, made on first use; settings, lexicon words and sequences are kept in
 * members. Beside the engine calls the recognizer keeps its own copy of the ink in groups, where
 * characters and strings stand as empty strokes. The outcome of an engine call goes to the
 * context's check. Starting a field first finishes the one before.
 */
#include "kinds/text/text_recognizer.h"

#include "document/number_text.h"
#include "document/script.h"
#include "document/utf8_text.h"
#include "engine/include/qz_engine_text.h"
#include "kinds/text/text_field.h"
#include "recognition/layout_values.h"
#include "recognition/engine_errors.h"
#include "recognition/layout_values.h"
#include "document/quillane_exception.h"
#include "recognition/recognition_context.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace quillane {

namespace {

// The input unit of a type word, compared as ScriptLine::isCommand does.
std::optional<std::uint32_t> inputUnitType(const std::wstring& word)
{
    static const std::array<std::pair<const wchar_t*, std::uint32_t>, 5> types{{
        {L"group", QZ_UNIT_GROUP},
        {L"char", QZ_UNIT_CHAR},
        {L"word", QZ_UNIT_WORD},
        {L"singlelinetext", QZ_UNIT_SINGLE_LINE_TEXT},
        {L"multilinetext", QZ_UNIT_MULTI_LINE_TEXT},
    }};
    const ScriptLine asCommand(word, std::wstring());
    for (const auto& [name, type] : types)
        if (asCommand.isCommand(name))
            return type;
    return std::nullopt;
}

// The value of a name in a list of names, compared exactly.
template <std::size_t N>
std::optional<std::int32_t> valueOf(const std::array<const wchar_t*, N>& names, const std::wstring& word)
{
    // The position in the list is the value returned, so the names have to stand in the order of
    // the engine's numbers: LAX_CASE gives 2.
    for (std::size_t k = 0; k < N; ++k)
        if (word == names[k])
            return static_cast<std::int32_t>(k);
    return std::nullopt;
}

const std::array<const wchar_t*, 3> casingSchemes{L"STRICT_CASE", L"LEGACY_CASE", L"LAX_CASE"};
const std::array<const wchar_t*, 2> accentuationSchemes{L"STRICT_ACCENTUATION", L"LAX_ACCENTUATION"};

// The type number is the index in textTagTypeNames, whose entries are compared as UTF-8, hence the
// narrowing; no match gives nullopt.
std::optional<std::int32_t> tagType(const std::wstring& word)
{
    for (std::size_t k = 0; k < textTagTypeNames.size(); ++k)
        if (narrowToUtf8(word) == textTagTypeNames[k])
            return static_cast<std::int32_t>(k);
    return std::nullopt;
}

std::wstring lowered(const std::wstring& word)
{
    std::wstring lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return lower;
}

} // namespace

TextRecognizer::TextRecognizer(RecognitionContext& context)
    : Recognizer(context), speedQuality_(QZ_P_SPEED_QUALITY), charListSize_(QZ_P_CHAR_LIST_SIZE),
      wordListSize_(QZ_P_WORD_LIST_SIZE), textListSize_(QZ_P_TEXT_LIST_SIZE),
      discardCaseVariations_(QZ_P_DISCARD_CASE_VARIATIONS),
      discardAccentuationVariations_(QZ_P_DISCARD_ACCENT_VARIATIONS), casingScheme_(QZ_P_CASING_SCHEME),
      accentuationScheme_(QZ_P_ACCENTUATION_SCHEME), glyphDistortion_(QZ_P_GLYPH_DISTORTION),
      spellingDistortion_(QZ_P_SPELLING_DISTORTION), outOfLexicon_(QZ_P_OUT_OF_LEXICON),
      rotatedText_(QZ_P_ROTATED_TEXT), transliteration_(QZ_P_TRANSLITERATION),
      wordCompletionListSize_(QZ_P_WORD_COMPLETION_LIST_SIZE),
      wordPredictionListSize_(QZ_P_WORD_PREDICTION_LIST_SIZE)
{
}

TextRecognizer::~TextRecognizer() = default;

bool TextRecognizer::processLine(const ScriptLine& line)
{
    return handleNamingLine(line, [&] { return handleLine(line); });
}

bool TextRecognizer::handleLine(const ScriptLine& line)
{
    using Action = void (*)(TextRecognizer&, std::wistream&, const ScriptLine&);
    // The words have to be in lower case, since the search compares them with a lowered command.
    // The array size has to match the number of entries: a spare slot would hold a null word,
    // which the comparison must not meet. The handlers capture nothing and so convert to plain
    // function pointers; they get the recognizer as r and, being written inside a member function,
    // may use its private members.
    static const std::array<std::pair<const wchar_t*, Action>, 39> actions{{
        {L"addcharacter",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             InputCharacterObject character;
             if (readCharacterCandidates(in, character))
                 r.addCharacter(character);
         }},
        {L"addresdir", [](TextRecognizer& r, std::wistream&, const ScriptLine& l) {
             r.addResourceDirectory(l.argumentText());
         }},
        {L"addresource",
         [](TextRecognizer& r, std::wistream&, const ScriptLine& l) { r.addResource(l.argumentText()); }},
        {L"addsequence",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             SequenceObject sequence;
             if (readSequence(in, sequence))
                 r.sequences_.push_back(std::move(sequence));
         }},
        {L"addstring",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             // The empty stroke goes in before the label is read, so it stays even when the label
             // does not read and the engine gets nothing.
             r.appendInkStroke(Stroke());
             std::wstring label;
             if (readQuotedLabel(in, label))
                 r.addString(label);
         }},
        {L"addstring2",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             r.appendInkStroke(Stroke());
             InputStringObject candidates;
             if (readCandidateList(in, candidates))
                 r.addStringCandidates(candidates);
         }},
        {L"addstroke",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) { r.addStroke(readPointPairs(in), -1); }},
        {L"addstroke2",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             // An id that does not read leaves the stream failed: no points.
             std::int32_t id = -1;
             // A failed read may have written 0, so id is set back to -1, the number addstroke
             // passes.
             if (!(in >> id))
                 id = -1;
             r.addStroke(readPointPairs(in), id);
         }},
        {L"setcoordinateresolution",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             float dpi = 0.0f;
             if (!(in >> dpi))
                 return;
             const qzEngine e = r.getEngine().get();
             r.context().check(requireEngineInterface<qzInputTable>(e, QZ_IF_INPUT)
                                   .setCoordinateResolution(e, r.inputObject(), dpi) == 1);
         }},
        {L"addwordtolexicon",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::wstring word;
             readRestOfLine(in, word);
             r.lexiconWords_.push_back(std::move(word));
         }},
        {L"createengine",
         [](TextRecognizer& r, std::wistream&, const ScriptLine&) {
             // The held objects go first, while the engine they belong to is still there.
             r.releaseEngineObjects();
             r.context().recreateEngine();
         }},
        {L"disablelinebreaksinlabel",
         [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.lineBreaksInLabel_ = false; }},
        {L"enablelinebreaksinlabel",
         [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.lineBreaksInLabel_ = true; }},
        {L"endfield", [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.finish(); }},
        {L"endinputunit",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::wstring word;
             // A missing or unknown type word ends no unit, yet the line still counts as handled.
             if (in >> word)
                 if (const std::optional<std::uint32_t> type = inputUnitType(word))
                     r.endInputUnit(*type);
         }},
        {L"setcharset",
         [](TextRecognizer&, std::wistream&, const ScriptLine&) {
             throw QuillaneException("SetCharset is no more supported");
         }},
        {L"setguidebox",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
             if (in >> x >> y >> width >> height)
                 r.setGuideBox(x, y, width, height);
         }},
        {L"setguidelines",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::int32_t count = 0;
             float firstBaseline = 0.0f, gap = 0.0f, toMid = 0.0f, toAsc = 0.0f, toDesc = 0.0f;
             if (!(in >> count >> firstBaseline >> gap))
                 return;
             // The list leaves here with two, three or five numbers, the sizes setGuideLines tells
             // apart. The last two count only as a pair: the arguments 3 100 50 20 30 lack toDesc,
             // so 30 is dropped and {100, 50, 20} is passed on with a count of 3.
             std::vector<float> numbers{firstBaseline, gap};
             if (in >> toMid) {
                 numbers.push_back(toMid);
                 if (in >> toAsc >> toDesc) {
                     numbers.push_back(toAsc);
                     numbers.push_back(toDesc);
                 }
             }
             r.setGuideLines(count, numbers);
         }},
        {L"setspeedqualitycompromise",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::int32_t level = 0;
             // Only the low eight bits are kept: 300 sets 44 and -1 sets 255.
             if (in >> level)
                 r.speedQuality_.set(static_cast<std::uint8_t>(level & 0xFF));
         }},
        {L"startfield", [](TextRecognizer& r, std::wistream&, const ScriptLine& l) { r.startField(l.argumentText()); }},
        {L"startinputunit",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::wstring word;
             if (in >> word)
                 if (const std::optional<std::uint32_t> type = inputUnitType(word))
                     r.startInputUnit(*type);
         }},
        {L"setcharlistsize",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::uint32_t size = 0;
             if (in >> size)
                 r.charListSize_.set(size);
         }},
        {L"setwordlistsize",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::uint32_t size = 0;
             if (in >> size)
                 r.wordListSize_.set(size);
         }},
        {L"setwordcompletionlistsize",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::uint32_t size = 0;
             if (in >> size)
                 r.wordCompletionListSize_.set(size);
         }},
        {L"setwordpredictionlistsize",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::uint32_t size = 0;
             if (in >> size)
                 r.wordPredictionListSize_.set(size);
         }},
        {L"settextlistsize",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::uint32_t size = 0;
             if (in >> size)
                 r.textListSize_.set(size);
         }},
        {L"discardcasevariations",
         [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.discardCaseVariations_.set(1); }},
        {L"discardaccentuationvariations",
         [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.discardAccentuationVariations_.set(1); }},
        {L"enablepartialresult", [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.partialResult_ = true; }},
        {L"enabletagger", [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.taggerEnabled_ = true; }},
        {L"setdetectionsensitivity",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::wstring word;
             double weight = 0.0;
             // The negated comparison also turns away a weight that is not a number, which a test
             // for weight < 0.0 would let through.
             if (!(in >> word >> weight) || !(weight >= 0.0))
                 return;
             if (const std::optional<std::int32_t> type = tagType(word))
                 r.detectionSensitivities_.emplace_back(*type, weight);
         }},
        {L"setoverridecasingscheme",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::wstring word;
             if (in >> word)
                 if (const std::optional<std::int32_t> scheme = valueOf(casingSchemes, word))
                     r.casingScheme_.set(*scheme);
         }},
        {L"setoverrideaccentuationscheme",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::wstring word;
             if (in >> word)
                 if (const std::optional<std::int32_t> scheme = valueOf(accentuationSchemes, word))
                     r.accentuationScheme_.set(*scheme);
         }},
        {L"setglyphdistortion",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::int32_t level = 0;
             // Levels outside 0 to 255 are ignored, so the cast cannot wrap; 256 changes nothing
             // here, where setspeedqualitycompromise would set 0.
             if (in >> level && level >= 0 && level <= 255)
                 r.glyphDistortion_.set(static_cast<std::uint8_t>(level));
         }},
        {L"setspellingdistortion",
         [](TextRecognizer& r, std::wistream& in, const ScriptLine&) {
             std::int32_t level = 0;
             if (in >> level && level >= 0 && level <= 255)
                 r.spellingDistortion_.set(static_cast<std::uint8_t>(level));
         }},
        {L"enableoutoflexicon", [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.outOfLexicon_.set(1); }},
        {L"enablerotatedtext", [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.rotatedText_.set(1); }},
        {L"enabletransliteration",
         [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.transliteration_.set(1); }},
        {L"enablepredictor", [](TextRecognizer& r, std::wistream&, const ScriptLine&) { r.predictorEnabled_ = true; }},
    }};

    // A line can carry its stroke ready made, without text to parse. It is taken before the
    // command word is looked at and follows the same path as addstroke2, number included.
    if (const CarriedStroke* stroke = line.carriedStroke()) {
        addStroke(stroke->points(), stroke->number());
        return true;
    }
    const std::wstring word = lowered(line.command);
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [&word](const auto& action) { return word == action.first; });
    if (found == actions.end())
        return false;
    std::wistringstream in = numberInput(line.argumentText());
    found->second(*this, in, line);
    return true;
}

// Virtual, so that a derived recognizer can supply another type of input. The engine calls here
// ask this method and not input_, so that they reach the right object.
qzObject TextRecognizer::inputObject()
{
    return inputObjectOfType(QZ_T_TEXT_INPUT);
}

// The type counts only for the call that makes the object; later calls return the held one
// whatever type they ask for, until input_ is released.
qzObject TextRecognizer::inputObjectOfType(qzTypeId type)
{
    if (input_.object() == nullptr)
        input_ = createCheckedEngineObject(getEngine(), type);
    return input_.object();
}

qzObject TextRecognizer::getTextObject303()
{
    if (textObject_.object() == nullptr)
        textObject_ = createCheckedEngineObject(getEngine(), QZ_T_TEXT_OBJECT);
    return textObject_.object();
}

void TextRecognizer::appendInkStroke(Stroke stroke)
{
    // Strokes go to the last group. The first one is opened here when no input unit has done so.
    if (ink_.empty())
        ink_.emplace_back();
    ink_.back().push_back(std::move(stroke));
}

void TextRecognizer::releaseChecked(EngineObjectRef& object)
{
    if (object.object() == nullptr)
        return;
    // Engine and object are taken out first: after detach the reference no longer owns the object,
    // so when the check throws, nothing releases it a second time.
    const qzEngine engine = object.engine();
    const qzObject released = object.detach();
    context().check(engineApi().qzReleaseObject(engine, released) == 1);
}

void TextRecognizer::attachChecked(qzObject owner, qzObject attachment)
{
    const qzEngine e = getEngine().get();
    context().check(requireEngineInterface<qzAttachmentsTable>(e, QZ_IF_ATTACHMENTS).attach(e, owner, attachment) == 1);
}

void TextRecognizer::releaseEngineObjects()
{
    // Only the engine objects and the ink go. Field name, settings, lexicon words and sequences
    // stay for use with the new engine; the objects are made again when next asked for.
    textObject_.release();
    input_.release();
    ink_.clear();
}

// Builds a candidate list object, fills it with the readings and their probabilities and hands it
// to the input together with the box. The list is temporary and is released once the input has
// taken it. A check that throws on the way leaves the ink untouched.
void TextRecognizer::addCharacter(const InputCharacterObject& character)
{
    const EngineHandle& engine = getEngine();
    const qzEngine e = engine.get();
    EngineObjectRef candidates = createCheckedEngineObject(engine, QZ_T_CHARACTER_CANDIDATES);
    EngineObjectRef charset = utf8Charset(engine);
    const auto& list = requireEngineInterface<qzCharacterCandidatesTable>(e, QZ_IF_CHARACTER_CANDIDATES);
    for (const CharacterCandidate& candidate : character.candidates) {
        const std::string text = narrowToUtf8(candidate.text);
        const qzText record = engineText(text);
        context().check(list.addCandidate(e, candidates.object(), charset.object(), &record, candidate.probability)
                        == 1);
    }
    const FloatBox& box = character.box;
    context().check(requireEngineInterface<qzInputTable>(e, QZ_IF_INPUT)
                        .addCharacter(e, inputObject(), candidates.object(), box.x, box.y, box.width, box.height)
                    == 1);
    // Released through the check and not left to the destructors, so that a failed release is
    // reported for this line.
    releaseChecked(candidates);
    releaseChecked(charset);
    // A character has no points; the empty stroke holds its place in the ink group.
    appendInkStroke(Stroke());
}

void TextRecognizer::addResource(const std::wstring& name)
{
    const EngineHandle& engine = getEngine();
    const EngineObjectRef resource = context().loadResource(engine, name);
    // Load and check come before getTextObject303, so a resource that fails to load does not bring
    // the text object into being.
    context().check(resource.object() != nullptr);
    attachChecked(getTextObject303(), resource.object());
}

// Sends the label to the engine and nothing more; the empty stroke for it is added by the
// addstring handler, so another caller would have to add it itself.
void TextRecognizer::addString(const std::wstring& label)
{
    const EngineHandle& engine = getEngine();
    const EngineObjectRef charset = utf8Charset(engine);
    const std::string text = narrowToUtf8(label);
    const qzText record = engineText(text);
    const qzEngine e = engine.get();
    context().check(requireEngineInterface<qzInputTable>(e, QZ_IF_INPUT)
                        .addString(e, inputObject(), charset.object(), &record)
                    == 1);
}

// Works as addCharacter does, with whole strings as candidates and no box, but leaves the ink to
// the addstring2 handler.
void TextRecognizer::addStringCandidates(const InputStringObject& candidates)
{
    const EngineHandle& engine = getEngine();
    const qzEngine e = engine.get();
    EngineObjectRef list = createCheckedEngineObject(engine, QZ_T_STRING_CANDIDATES);
    const auto& strings = requireEngineInterface<qzStringCandidatesTable>(e, QZ_IF_STRING_CANDIDATES);
    for (const CharacterCandidate& candidate : candidates.candidates) {
        const std::string text = narrowToUtf8(candidate.text);
        const qzText record = engineText(text);
        context().check(strings.addCandidate(e, list.object(), nullptr, &record, candidate.probability) == 1);
    }
    context().check(requireEngineInterface<qzInputTable>(e, QZ_IF_INPUT)
                        .addStringCandidates(e, inputObject(), list.object())
                    == 1);
    releaseChecked(list);
}

void TextRecognizer::addStroke(Stroke points, std::int32_t strokeId)
{
    if (!points.empty()) {
        if (points.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw QuillaneException(engineErrorName(QZ_E_INPUT_LIMIT_EXCEEDED));
        const qzEngine e = getEngine().get();
        // x and y point into the same array and share the stride sizeof(Point): the engine finds
        // the third x two strides after the first, without a copy being made here.
        const float* x = &points.front().x;
        const float* y = &points.front().y;
        context().check(requireEngineInterface<qzInputTable>(e, QZ_IF_INPUT)
                            .addStroke(e, inputObject(), x, sizeof(Point), y, sizeof(Point),
                                       static_cast<std::int32_t>(points.size()), strokeId)
                        == 1);
    }
    // Moved last, since x and y point into points until the engine call returns. An empty stroke
    // gets here without an engine call; one the engine rejects is not kept.
    appendInkStroke(std::move(points));
}

void TextRecognizer::startInputUnit(std::uint32_t type)
{
    const qzEngine e = getEngine().get();
    context().check(
        requireEngineInterface<qzInputUnitsTable>(e, QZ_IF_INPUT_UNITS).startInputUnit(e, inputObject(), type) == 1);
    // The new group opens only after the engine has accepted the unit. Each start opens one, so a
    // word unit followed at once by a char unit leaves an empty group for the word.
    ink_.emplace_back();
}

// No ink group is closed here: strokes that follow go on into the last group as long as no new
// unit starts.
void TextRecognizer::endInputUnit(std::uint32_t type)
{
    const qzEngine e = getEngine().get();
    context().check(
        requireEngineInterface<qzInputUnitsTable>(e, QZ_IF_INPUT_UNITS).endInputUnit(e, inputObject(), type) == 1);
}

void TextRecognizer::setGuideBox(float x, float y, float width, float height)
{
    const qzEngine e = getEngine().get();
    context().check(
        requireEngineInterface<qzInputTable>(e, QZ_IF_INPUT).setGuideBox(e, inputObject(), x, y, width, height) == 1);
}

// n is {firstBaseline, gap}, optionally followed by toMid and then by toAsc and toDesc together.
// The last branches read up to n[4], so a size other than 2 or 3 must be 5.
void TextRecognizer::setGuideLines(std::int32_t count, const std::vector<float>& n)
{
    if (count <= 0)
        return;
    const qzEngine e = getEngine().get();
    const auto& input = requireEngineInterface<qzInputTable>(e, QZ_IF_INPUT);
    const qzObject in = inputObject();
    qzBool done = 0;
    // One line has no use for the gap, so n[1] is left out: {100, 50, 20} becomes setGuideLineMid
    // with 100 and 20, but with a count of 3 setGuideLinesMid with 3, 100, 50 and 20.
    if (count == 1) {
        if (n.size() == 2)
            done = input.setGuideLine(e, in, n[0]);
        else if (n.size() == 3)
            done = input.setGuideLineMid(e, in, n[0], n[2]);
        else
            done = input.setGuideLineFull(e, in, n[0], n[2], n[3], n[4]);
    } else {
        if (n.size() == 2)
            done = input.setGuideLines(e, in, count, n[0], n[1]);
        else if (n.size() == 3)
            done = input.setGuideLinesMid(e, in, count, n[0], n[1], n[2]);
        else
            done = input.setGuideLinesFull(e, in, count, n[0], n[1], n[2], n[3], n[4]);
    }
    context().check(done == 1);
}

void TextRecognizer::startField(const std::wstring& name)
{
    // The field before has to end first: after the lines below it would run with the new name and
    // without its own tagger and line break settings.
    finish();
    lineBreaksInLabel_ = true;
    // Besides the name, only line breaks, tagger and sensitivities are set here; lexicon words,
    // pending properties, predictorEnabled_ and partialResult_ are left alone by these lines.
    taggerEnabled_ = false;
    detectionSensitivities_.clear();
    fieldName_ = name;
}

} // namespace quillane
