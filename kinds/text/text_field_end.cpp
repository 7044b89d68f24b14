// The end of a text field: its settings written to the engine, the engine
// run, the result delivered, and the recognizer made ready for the next
// field.
#include "kinds/text/text_recognizer.h"

#include "document/utf8_text.h"
#include "engine/include/qz_engine_text.h"
#include "kinds/text/text_labels.h"
#include "kinds/text/text_result.h"
#include "recognition/recognition_context.h"

namespace quillane {

namespace {

// Puts a newly built property with the same id in place of the old one, so that a value set in one
// field is dropped while the property keeps its identity.
template <class T>
void unset(PendingProperty<T>& property)
{
    property = PendingProperty<T>(property.id());
}

} // namespace

// Ends the field in a fixed order: lexicon, tagger, predictor, input, properties and user model
// are put on the text object first, because the run works with what is there by then. The result
// is built next, completed with the tags and delivered. Clearing the input and resetting come
// last, since the result's constructor still takes the ink, the field name and the input object.
// Both ways out of this method clear and reset, so the next field starts the same way after
// either.
void TextRecognizer::finish()
{
    if (textObject_.object() == nullptr) {
        // Nothing to recognize with: a named field still shows its ink.
        if (!fieldName_.empty())
            context().deliverResult(std::make_unique<TextRecognitionResult>(
                std::move(ink_), input_.sharedEngine(), fieldName_, input_.object(), lineBreaksInLabel_));
        clearInput();
        reset();
        return;
    }
    const qzEngine engine = getEngine().get();
    const qzObject textObject = textObject_.object();
    // Written apart from the other text properties. Its value outlives the field, so it is written
    // again to the text object of each later field that has one.
    speedQuality_.write(engine, textObject);
    attachLexicon(engine, textObject);
    EngineObjectRef tagger = attachTagger(engine, textObject);
    attachPredictor(engine, textObject);
    context().check(requireEngineInterface<qzInputBindingTable>(engine, QZ_IF_INPUT_BINDING)
                        .setInput(engine, textObject, inputObject())
                    == 1);
    writeTextProperties(engine, textObject);
    if (!sequences_.empty())
        attachUserModel(engine, textObject, sequences_);

    std::unique_ptr<RecognitionResult> result = recognize(engine, textObject);
    // The reference is empty unless the tagger is enabled, so this test also tells whether tags
    // are wanted. The tags can be read only now, after the run.
    if (tagger.object() != nullptr) {
        EngineObjectRef tags(getEngine(),
                             requireEngineInterface<qzTaggerTable>(engine, QZ_IF_TAGGER).tags(engine, tagger.object()));
        context().check(tags.object() != nullptr);
        // The cast holds because recognize returns a TextRecognitionResult on both of its paths,
        // so a result without candidates gets its tag list too.
        static_cast<TextRecognitionResult&>(*result).setTagList(std::move(tags));
        releaseChecked(tagger);
    }
    context().deliverResult(std::move(result));
    clearInput();
    reset();
}

// Builds a lexicon from the field's own words. They are all added before the one compile call, and
// the lexicon is attached only after that; without words nothing is created.
void TextRecognizer::attachLexicon(qzEngine engine, qzObject textObject)
{
    if (lexiconWords_.empty())
        return;
    const EngineHandle& shared = getEngine();
    EngineObjectRef lexicon = createCheckedEngineObject(shared, QZ_T_LEXICON);
    {
        const EngineObjectRef charset = utf8Charset(shared);
        const auto& words = requireEngineInterface<qzLexiconWordsTable>(engine, QZ_IF_LEXICON_WORDS);
        for (const std::wstring& word : lexiconWords_) {
            // A named string, so that the UTF-8 bytes are still alive while addWord uses the
            // record made from them.
            const std::string text = narrowToUtf8(word);
            const qzText record = engineText(text);
            context().check(words.addWord(engine, lexicon.object(), charset.object(), &record) == 1);
        }
    }
    context().check(requireEngineInterface<qzLexiconCompileTable>(engine, QZ_IF_LEXICON_COMPILE)
                        .compile(engine, lexicon.object(), nullptr, nullptr)
                    == 1);
    attachChecked(textObject, lexicon.object());
}

// Hands the tagger back to finish, which reads the tags from it after the run. The lexicon and
// predictor references end with their methods, as nothing is read from those objects later.
EngineObjectRef TextRecognizer::attachTagger(qzEngine engine, qzObject textObject)
{
    if (!taggerEnabled_)
        return {};
    EngineObjectRef tagger = createCheckedEngineObject(getEngine(), QZ_T_TAGGER);
    const auto& taggers = requireEngineInterface<qzTaggerTable>(engine, QZ_IF_TAGGER);
    // The keys go to the engine as they are, while the weights are narrowed from double to float.
    for (const auto& [type, weight] : detectionSensitivities_)
        context().check(
            taggers.setDetectionSensitivity(engine, tagger.object(), type, static_cast<float>(weight)) == 1);
    attachChecked(textObject, tagger.object());
    return tagger;
}

// The completion and prediction list sizes are written to the predictor, not to the text object.
// Without an enabled predictor they therefore never reach the engine, even if the field set them.
void TextRecognizer::attachPredictor(qzEngine engine, qzObject textObject)
{
    if (!predictorEnabled_)
        return;
    const EngineObjectRef predictor = createCheckedEngineObject(getEngine(), QZ_T_PREDICTOR);
    wordCompletionListSize_.write(engine, predictor.object());
    wordPredictionListSize_.write(engine, predictor.object());
    attachChecked(textObject, predictor.object());
}

void TextRecognizer::writeTextProperties(qzEngine engine, qzObject textObject) const
{
    charListSize_.write(engine, textObject);
    wordListSize_.write(engine, textObject);
    textListSize_.write(engine, textObject);
    discardCaseVariations_.write(engine, textObject);
    // Like the speed/quality value, this one survives reset, so a setting from one field is also
    // written for later fields.
    discardAccentuationVariations_.write(engine, textObject);
    casingScheme_.write(engine, textObject);
    accentuationScheme_.write(engine, textObject);
    glyphDistortion_.write(engine, textObject);
    spellingDistortion_.write(engine, textObject);
    outOfLexicon_.write(engine, textObject);
    rotatedText_.write(engine, textObject);
    transliteration_.write(engine, textObject);
}

// Runs the engine and turns its first candidate into a result. Input, attachments and properties
// must be on the text object before the call. The field's ink is moved out on either path, so this
// can run only once per field.
std::unique_ptr<RecognitionResult> TextRecognizer::recognize(qzEngine engine, qzObject textObject)
{
    const EngineHandle& shared = getEngine();
    const double start = recognitionClock();
    context().check(requireEngineInterface<qzRunTable>(engine, QZ_IF_RUN).run(engine, textObject, nullptr, nullptr)
                    == 1);
    // Taken right after the run, so that reading the candidates and building the label are not
    // part of the measured time.
    const double elapsed = recognitionClock() - start;

    const EngineObjectRef engineResult(
        shared, requireEngineInterface<qzTextObjectResultTable>(engine, QZ_IF_TEXT_OBJECT_RESULT)
                    .result(engine, textObject, partialResult_ ? 1 : 0));
    context().check(engineResult.object() != nullptr);
    const EngineObjectRef candidate(shared, requireEngineInterface<qzTextResultTable>(engine, QZ_IF_TEXT_RESULT)
                                                .candidates(engine, engineResult.object()));
    context().check(candidate.object() != nullptr);
    const std::int32_t atEnd =
        requireEngineInterface<qzIteratorTable>(engine, QZ_IF_ITERATOR).atEnd(engine, candidate.object());
    // The iterator answers with three cases: -1 is a failure, 0 means a candidate is there, and
    // other values mean there is none. The failure has to be sorted out first, because -1 would
    // also pass the test for "none" below.
    context().check(atEnd != -1);
    // An empty outcome is still a result: it carries the ink and the field name, but no label and
    // no score.
    if (atEnd != 0)
        return std::make_unique<TextRecognitionResult>(std::move(ink_), shared, fieldName_, input_.object(),
                                                       lineBreaksInLabel_);

    std::wstring label;
    {
        const EngineObjectRef charset = utf8Charset(shared);
        label = labelToDisplayText(engine, candidate.object(), charset.object(), false, false, lineBreaksInLabel_,
                                   false, false);
    }
    const float score = requireEngineInterface<qzCandidateIteratorTable>(engine, QZ_IF_CANDIDATE_ITERATOR)
                            .normalizedScore(engine, candidate.object());
    // The field's ink goes to its result: the field ends with this run.
    auto result = std::make_unique<TextRecognitionResult>(std::move(ink_), shared, engineResult.object(), fieldName_,
                                                          label, score, input_.object(), lineBreaksInLabel_);
    result->setScore(elapsed);
    return result;
}

void TextRecognizer::clearInput()
{
    // Also after a field that ran nothing: ink left in the input would be
    // recognized with a later field's and fall outside that field's ranges.
    if (input_.object() == nullptr)
        return;
    // The engine comes from the input reference itself, so this also works for a field that had no
    // text object.
    const qzEngine engine = input_.engine();
    context().check(
        requireEngineInterface<qzInputClearTable>(engine, QZ_IF_INPUT_CLEAR).clear(engine, input_.object(), 1) == 1);
}

void TextRecognizer::reset()
{
    // The text object goes with its field. Settings that are to last must therefore live in this
    // recognizer and be written again to the next object.
    releaseChecked(textObject_);
    sequences_.clear();
    // finish may have moved the ink into a result already; clear brings the moved-from container
    // back to a known empty state.
    ink_.clear();
    // An empty name matters to finish: without a text object, a field that stays unnamed delivers
    // no result.
    fieldName_.clear();
    partialResult_ = false;
    taggerEnabled_ = false;
    predictorEnabled_ = false;
    // The speed/quality compromise and the discarding of accent variations
    // stay for the recognizer's life.
    unset(charListSize_);
    unset(wordListSize_);
    unset(textListSize_);
    unset(discardCaseVariations_);
    unset(casingScheme_);
    unset(accentuationScheme_);
    unset(glyphDistortion_);
    unset(spellingDistortion_);
    unset(outOfLexicon_);
    unset(rotatedText_);
    unset(transliteration_);
    unset(wordCompletionListSize_);
    unset(wordPredictionListSize_);
    lexiconWords_.clear();
}

} // namespace quillane
