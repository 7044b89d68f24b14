// One field of a text recognition script as the script check sees it: each
// command's setter keeps or refuses its value, and the field checks itself
// when it ends. The recognizer runs the script lines itself and never reads
// it. The keyboard and analyzer fields derive from it; the common field is a
// virtual base so that a field built on the text and shape fields holds it
// once.
#pragma once

#include "document/script_values.h"
#include "recognition/optional_property.h"
#include "recognition/recognition_field.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quillane {

// The value of an "AddString2" line; the recognizers use only the list.
struct InputStringObject {
    FloatBox box;
    std::vector<CharacterCandidate> candidates;
};

class TextRecognitionField : public virtual RecognitionField {
public:
    explicit TextRecognitionField(const std::wstring& name);

    // A field with neither resource nor layout, strings or strokes is
    // refused; so is one whose last setter refused, until the parse clears
    // that. The field "Default" without active box and resource passes: a
    // script that begins with "StartField" leaves it empty.
    bool validate() override;

    // The setters of the commands, in the command table's order. A refusal
    // leaves the field as it was, with the reason in errorText.
    bool setCharacter(const InputCharacterObject& character);
    bool addString(const std::wstring& text);
    bool addStringCandidates(const InputStringObject& candidates);
    bool addLexiconWord(const std::wstring& word);
    // Units are never closed here: "EndInputUnit" only checks the type of
    // the last one started.
    bool startInputUnit(const std::wstring& type);
    bool endInputUnit(const std::wstring& type);
    // One guide box per active box, inside it, on the last active box.
    bool setGuideBox(const GuideBox& guideBox);
    bool setGuideLines(const GuideLine& guideLines);
    // A type given again keeps its first weight.
    bool setDetectionSensitivity(const std::pair<std::wstring, double>& typeWeight);
    // Levels 0 to 255, once per field.
    bool setGlyphDistortion(const std::int32_t& level);
    bool setSpellingDistortion(const std::int32_t& level);
    bool setSpeedQualityCompromise(const std::int32_t& level);
    // Sizes 0 to 20, once per field; the character list size may be given
    // again and the last one holds.
    bool setCharListSize(const std::int32_t& size);
    bool setWordListSize(const std::int32_t& size);
    bool setTextListSize(const std::int32_t& size);
    bool setWordCompletionListSize(const std::int32_t& size);
    bool setWordPredictionListSize(const std::int32_t& size);
    // Greater than 0; may be given again.
    bool setCoordinateResolution(const float& dpi);
    // A scheme of the list; may be given again.
    bool setAccentuationScheme(const std::wstring& name);
    bool setCasingScheme(const std::wstring& name);
    // The flag commands, each once per field.
    bool enablePredictor(const bool& value);
    bool enableKeyboard(const bool& value);
    bool discardAccentuationVariations(const bool& value);
    bool discardCaseVariations(const bool& value);
    bool disableLineBreaksInLabel(const bool& value);
    bool enablePartialResult(const bool& value);
    bool enableLineBreaksInLabel(const bool& value);
    bool enableOutOfLexicon(const bool& value);
    bool enableRotatedText(const bool& value);
    bool enableTransliteration(const bool& value);
    bool enableTagger(const bool& value);

    const std::vector<std::wstring>& inputUnits() const { return inputUnits_; }
    const std::vector<std::wstring>& strings() const { return strings_; }
    const InputCharacterObject& character() const { return character_; }
    const std::vector<InputStringObject>& stringCandidates() const { return stringCandidates_; }
    const std::vector<std::wstring>& lexiconWords() const { return lexiconWords_; }
    const OptionalProperty<std::wstring>& accentuationScheme() const { return accentuationScheme_; }
    const OptionalProperty<std::wstring>& casingScheme() const { return casingScheme_; }
    const std::map<std::wstring, double>& tagSensitivities() const { return tagSensitivities_; }
    const OptionalProperty<std::int32_t>& glyphDistortion() const { return glyphDistortion_; }
    const OptionalProperty<std::int32_t>& spellingDistortion() const { return spellingDistortion_; }
    const OptionalProperty<std::int32_t>& speedQualityCompromise() const { return speedQualityCompromise_; }
    const OptionalProperty<std::int32_t>& charListSize() const { return charListSize_; }
    const OptionalProperty<std::int32_t>& wordListSize() const { return wordListSize_; }
    const OptionalProperty<std::int32_t>& textListSize() const { return textListSize_; }
    const OptionalProperty<std::int32_t>& wordCompletionListSize() const { return wordCompletionListSize_; }
    const OptionalProperty<std::int32_t>& wordPredictionListSize() const { return wordPredictionListSize_; }
    const OptionalProperty<bool>& predictor() const { return predictor_; }
    const OptionalProperty<bool>& keyboard() const { return keyboard_; }
    const OptionalProperty<bool>& accentuationVariationsDiscarded() const { return discardAccentuation_; }
    const OptionalProperty<bool>& caseVariationsDiscarded() const { return discardCase_; }
    const OptionalProperty<bool>& lineBreaksDisabled() const { return disableLineBreaks_; }
    const OptionalProperty<bool>& partialResult() const { return partialResult_; }
    const OptionalProperty<bool>& lineBreaksEnabled() const { return enableLineBreaks_; }
    const OptionalProperty<bool>& outOfLexicon() const { return outOfLexicon_; }
    const OptionalProperty<bool>& rotatedText() const { return rotatedText_; }
    const OptionalProperty<bool>& transliteration() const { return transliteration_; }
    const OptionalProperty<bool>& tagger() const { return tagger_; }
    float coordinateResolution() const { return coordinateResolution_; }

private:
    bool setLevel(OptionalProperty<std::int32_t>& property, std::int32_t level);
    bool setListSize(OptionalProperty<std::int32_t>& property, std::int32_t size);
    bool checkInputUnitType(const std::wstring& type);

    std::vector<std::wstring> inputUnits_;
    std::vector<std::wstring> strings_;
    InputCharacterObject character_;
    std::vector<InputStringObject> stringCandidates_;
    std::vector<std::wstring> lexiconWords_;
    OptionalProperty<std::wstring> accentuationScheme_;
    OptionalProperty<std::wstring> casingScheme_;
    std::map<std::wstring, double> tagSensitivities_;
    OptionalProperty<std::int32_t> glyphDistortion_{0};
    OptionalProperty<std::int32_t> spellingDistortion_{0};
    OptionalProperty<std::int32_t> speedQualityCompromise_{221};
    OptionalProperty<std::int32_t> charListSize_{10};
    OptionalProperty<std::int32_t> wordListSize_{10};
    OptionalProperty<std::int32_t> textListSize_{10};
    OptionalProperty<std::int32_t> wordCompletionListSize_{10};
    OptionalProperty<std::int32_t> wordPredictionListSize_{10};
    OptionalProperty<bool> predictor_{false};
    OptionalProperty<bool> keyboard_{false};
    OptionalProperty<bool> discardAccentuation_{false};
    OptionalProperty<bool> discardCase_{false};
    OptionalProperty<bool> disableLineBreaks_{false};
    OptionalProperty<bool> partialResult_{false};
    OptionalProperty<bool> enableLineBreaks_{true};
    OptionalProperty<bool> outOfLexicon_{false};
    OptionalProperty<bool> rotatedText_{false};
    OptionalProperty<bool> transliteration_{false};
    OptionalProperty<bool> tagger_{false};
    float coordinateResolution_ = 0.0f;
};

} // namespace quillane
