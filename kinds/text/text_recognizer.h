// The recognizer of the kind "Text": it turns a page's script lines into
// calls on the engine, feeding ink, characters and strings into an input
// object and keeping the field's settings until the end of the field, where
// it writes them, attaches lexicon, tagger, predictor and user model, runs
// the engine and delivers a TextRecognitionResult. The keyboard recognizer
// derives from it and changes the input object and a few lines.
#pragma once

#include "kinds/text/text_sequences.h"
#include "recognition/engine_calls.h"
#include "recognition/recognizer.h"

#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace quillane {

class ScriptLine;
struct InputCharacterObject;
struct InputStringObject;

class TextRecognizer : public Recognizer {
public:
    // No engine work until the first line that needs it.
    explicit TextRecognizer(RecognitionContext& context);
    // Releases what it still holds, reporting nothing.
    ~TextRecognizer() override;

    // The lines of the kind, their word compared without regard to case
    // (an "_" counts): true for any of them, even when its arguments do not
    // read (the line then does nothing). An engine failure throws
    // QuillaneException "<line>: <reason>!".
    bool processLine(const ScriptLine& line) override;
    // The engine input the field's lines go to, made on first use.
    virtual qzObject inputObject();
    // The end of a field: recognition when a resource made the text object,
    // delivery of the result, and the reset for the next field.
    virtual void finish();

    // The text object of the field, made on first use.
    qzObject getTextObject303();

protected:
    // The input object of the given type, made and checked on first use.
    qzObject inputObjectOfType(qzTypeId type);
    // The input object when one was made, else null.
    qzObject heldInputObject() const { return input_.object(); }
    // Appends a stroke (empty for characters and strings) to the last ink
    // group of the field, which exists from then on.
    void appendInkStroke(Stroke stroke);
    // Releases a held object, checked, and forgets it.
    void releaseChecked(EngineObjectRef& object);
    // Attaches an object (a resource, a lexicon, a layout...) to its owner,
    // checked.
    void attachChecked(qzObject owner, qzObject attachment);
    // Before "createengine": what is held of the old engine is dropped, since
    // nothing of it may meet the new one; the field's ink goes with it.
    virtual void releaseEngineObjects();

private:
    bool handleLine(const ScriptLine& line);

    void addCharacter(const InputCharacterObject& character);
    void addResource(const std::wstring& name);
    void addString(const std::wstring& label);
    void addStringCandidates(const InputStringObject& candidates);
    void addStroke(Stroke points, std::int32_t strokeId);
    void startInputUnit(std::uint32_t type);
    void endInputUnit(std::uint32_t type);
    void setGuideBox(float x, float y, float width, float height);
    void setGuideLines(std::int32_t count, const std::vector<float>& numbers);
    void startField(const std::wstring& name);

    void attachLexicon(qzEngine engine, qzObject textObject);
    EngineObjectRef attachTagger(qzEngine engine, qzObject textObject);
    void attachPredictor(qzEngine engine, qzObject textObject);
    void writeTextProperties(qzEngine engine, qzObject textObject) const;
    std::unique_ptr<RecognitionResult> recognize(qzEngine engine, qzObject textObject);
    void clearInput();
    void reset();

    EngineObjectRef textObject_;
    EngineObjectRef input_;
    std::wstring fieldName_;
    bool partialResult_ = false;
    bool lineBreaksInLabel_ = true;
    PendingProperty<std::uint8_t> speedQuality_;
    bool taggerEnabled_ = false;
    std::vector<std::pair<std::int32_t, double>> detectionSensitivities_;
    std::vector<std::wstring> lexiconWords_;
    PendingProperty<std::uint32_t> charListSize_;
    PendingProperty<std::uint32_t> wordListSize_;
    PendingProperty<std::uint32_t> textListSize_;
    PendingProperty<std::uint8_t> discardCaseVariations_;
    PendingProperty<std::uint8_t> discardAccentuationVariations_;
    PendingProperty<std::int32_t> casingScheme_;
    PendingProperty<std::int32_t> accentuationScheme_;
    PendingProperty<std::uint8_t> glyphDistortion_;
    PendingProperty<std::uint8_t> spellingDistortion_;
    PendingProperty<std::uint8_t> outOfLexicon_;
    PendingProperty<std::uint8_t> rotatedText_;
    PendingProperty<std::uint8_t> transliteration_;
    PendingProperty<std::uint32_t> wordCompletionListSize_;
    PendingProperty<std::uint32_t> wordPredictionListSize_;
    bool predictorEnabled_ = false;
    std::vector<StrokeList> ink_;
    std::vector<SequenceObject> sequences_;
};

} // namespace quillane
