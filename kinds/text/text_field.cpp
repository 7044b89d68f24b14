/*
 * Takes in the values of one script field, command by command, and judges the field when it ends.
 * Setters that test a value do so before they store it, so a refusal leaves just an error text and
 * a false return. Some values pile up in lists, some are overwritten by a later command, and
 * others go through setPropertyOnce. validate comes last, because it looks at what the setters and
 * the common base have gathered and at the error text they may have left.
 */
#include "kinds/text/text_field.h"

#include "recognition/word_lists.h"

#include <algorithm>

namespace quillane {

namespace {

// An exact comparison, so upper and lower case and blanks count.
bool listed(const StringList& list, const std::wstring& word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Compared as unsigned numbers, so that a negative value is out of range.
bool withinLimit(std::int32_t value, std::uint32_t limit)
{
    // With a limit of 255, -1 becomes 4294967295 and is refused like 256, while 0 and 255 pass.
    return static_cast<std::uint32_t>(value) <= limit;
}

} // namespace

TextRecognitionField::TextRecognitionField(const std::wstring& name) : RecognitionField(name) {}

bool TextRecognitionField::validate()
{
    // Tested first, since the next check would refuse this field for its missing resources. An
    // error text left by an earlier setter is wiped as well.
    if (name() == L"Default" && activeBoxes().empty() && resources().empty()) {
        clearError();
        return true;
    }
    if (resources().empty()) {
        setErrorText(L"No resources attached to field " + name());
        return false;
    }
    // One source of input is enough. A value from setCharacter or a lexicon word does not count as
    // one.
    if (activeBoxes().empty() && strings_.empty() && stringCandidates_.empty() && strokes().empty()) {
        setErrorText(L"No active box defined on field " + name());
        return false;
    }
    // The field is complete, but a reason left by a refused setter still fails it; addString, for
    // one, does not clear that text when it succeeds.
    return errorText().empty();
}

bool TextRecognitionField::setCharacter(const InputCharacterObject& character)
{
    // A later character replaces the earlier one, while strings, candidates and lexicon words are
    // appended in script order, duplicates included.
    character_ = character;
    return true;
}

bool TextRecognitionField::addString(const std::wstring& text)
{
    strings_.push_back(text);
    return true;
}

bool TextRecognitionField::addStringCandidates(const InputStringObject& candidates)
{
    stringCandidates_.push_back(candidates);
    return true;
}

bool TextRecognitionField::addLexiconWord(const std::wstring& word)
{
    lexiconWords_.push_back(word);
    return true;
}

bool TextRecognitionField::checkInputUnitType(const std::wstring& type)
{
    if (listed(inputUnitTypeNames(), type))
        return true;
    setErrorText(L"No unit with type " + type + L" available unit types are" +
                 joinStringListWithBlanks(inputUnitTypeNames()));
    return false;
}

bool TextRecognitionField::startInputUnit(const std::wstring& type)
{
    if (!checkInputUnitType(type))
        return false;
    inputUnits_.push_back(type);
    return true;
}

bool TextRecognitionField::endInputUnit(const std::wstring& type)
{
    if (!checkInputUnitType(type))
        return false;
    // Must come before the comparison below, because back() on an empty vector is undefined.
    if (inputUnits_.empty()) {
        setErrorText(L"No previous input unit defined for type " + type);
        return false;
    }
    // With type A and then type B started, ending A is refused. Ending B passes, even twice,
    // because the list is not shortened.
    if (inputUnits_.back() != type) {
        setErrorText(L"Previous input unit has type " + inputUnits_.back() + L" not " + type);
        return false;
    }
    return true;
}

bool TextRecognitionField::setGuideBox(const GuideBox& guideBox)
{
    ActiveBox* box = lastActiveBox();
    if (box == nullptr) {
        setErrorText(L"No active box defined to contain this guide box");
        return false;
    }
    if (!box->guideBoxes.empty()) {
        setErrorText(L"There is already one guide box on the active box " + boxNumbersText(*box));
        return false;
    }
    // Test and store in one call: after true, the guide box is on the active box.
    if (!box->addIfContained(guideBox)) {
        setErrorText(L"Current guide box cannot be added to active box " + boxNumbersText(*box));
        return false;
    }
    return true;
}

bool TextRecognitionField::setGuideLines(const GuideLine& guideLines)
{
    ActiveBox* box = lastActiveBox();
    if (box == nullptr) {
        setErrorText(L"No active box defined to contain this guide line");
        return false;
    }
    return box->addGuideLine(guideLines);
}

bool TextRecognitionField::setDetectionSensitivity(const std::pair<std::wstring, double>& typeWeight)
{
    if (typeWeight.second < 0.0) {
        setErrorText(L"Set a weight greater than 0");
        return false;
    }
    if (!listed(textTagKindNames(), typeWeight.first)) {
        setErrorText(L"No tag named " + typeWeight.first + L" available are" +
                     joinStringListWithBlanks(textTagKindNames()));
        return false;
    }
    // insert leaves an existing key alone and its outcome is not looked at: with 0.5 and then 0.8
    // for one type, both calls return true and 0.5 stays.
    tagSensitivities_.insert(typeWeight);
    return true;
}

bool TextRecognitionField::setLevel(OptionalProperty<std::int32_t>& property, std::int32_t level)
{
    // Tested before the property is touched, so a refused value does not use up the one setting a
    // field allows: after a refused 300, a first 200 is still taken.
    if (!withinLimit(level, 255)) {
        setErrorText(L"Choose a level range from 0 to 255");
        return false;
    }
    return setPropertyOnce(*this, property, level);
}

bool TextRecognitionField::setListSize(OptionalProperty<std::int32_t>& property, std::int32_t size)
{
    if (!withinLimit(size, 20)) {
        setErrorText(L"Choose a size range from 0 to 20");
        return false;
    }
    return setPropertyOnce(*this, property, size);
}

bool TextRecognitionField::setGlyphDistortion(const std::int32_t& level)
{
    return setLevel(glyphDistortion_, level);
}

bool TextRecognitionField::setSpellingDistortion(const std::int32_t& level)
{
    return setLevel(spellingDistortion_, level);
}

bool TextRecognitionField::setSpeedQualityCompromise(const std::int32_t& level)
{
    return setLevel(speedQualityCompromise_, level);
}

bool TextRecognitionField::setCharListSize(const std::int32_t& size)
{
    // The range test is repeated here because setListSize ends in setPropertyOnce. Calling set
    // directly lets a second size replace the first: 5 and then 8 leaves 8.
    if (!withinLimit(size, 20)) {
        setErrorText(L"Choose a size range from 0 to 20");
        return false;
    }
    charListSize_.set(size);
    return true;
}

bool TextRecognitionField::setWordListSize(const std::int32_t& size)
{
    return setListSize(wordListSize_, size);
}

bool TextRecognitionField::setTextListSize(const std::int32_t& size)
{
    return setListSize(textListSize_, size);
}

bool TextRecognitionField::setWordCompletionListSize(const std::int32_t& size)
{
    return setListSize(wordCompletionListSize_, size);
}

bool TextRecognitionField::setWordPredictionListSize(const std::int32_t& size)
{
    return setListSize(wordPredictionListSize_, size);
}

bool TextRecognitionField::setCoordinateResolution(const float& dpi)
{
    // The negated comparison also refuses NaN, for which dpi > 0 is false just as it is for 0 and
    // negative values.
    if (!(dpi > 0.0f)) {
        setErrorText(L"Resolution must be > 0");
        return false;
    }
    coordinateResolution_ = dpi;
    return true;
}

bool TextRecognitionField::setAccentuationScheme(const std::wstring& name)
{
    if (!listed(accentuationSchemeNames(), name)) {
        setErrorText(L"No accentuation scheme named " + name + L" available are: " +
                     joinStringListWithBlanks(accentuationSchemeNames()));
        return false;
    }
    accentuationScheme_.set(name);
    return true;
}

bool TextRecognitionField::setCasingScheme(const std::wstring& name)
{
    if (!listed(casingSchemeNames(), name)) {
        setErrorText(L"No casing scheme named " + name + L" available are: " +
                     joinStringListWithBlanks(casingSchemeNames()));
        return false;
    }
    casingScheme_.set(name);
    return true;
}

// The argument is ignored here and in the flag setters below: the call itself switches the flag
// on, even when it is given false.
bool TextRecognitionField::enablePredictor(const bool&)
{
    return setPropertyOnce(*this, predictor_, true);
}

bool TextRecognitionField::enableKeyboard(const bool&)
{
    return setPropertyOnce(*this, keyboard_, true);
}

bool TextRecognitionField::discardAccentuationVariations(const bool&)
{
    return setPropertyOnce(*this, discardAccentuation_, true);
}

bool TextRecognitionField::discardCaseVariations(const bool&)
{
    return setPropertyOnce(*this, discardCase_, true);
}

bool TextRecognitionField::disableLineBreaksInLabel(const bool&)
{
    return setPropertyOnce(*this, disableLineBreaks_, true);
}

bool TextRecognitionField::enablePartialResult(const bool&)
{
    return setPropertyOnce(*this, partialResult_, true);
}

bool TextRecognitionField::enableLineBreaksInLabel(const bool&)
{
    return setPropertyOnce(*this, enableLineBreaks_, true);
}

bool TextRecognitionField::enableOutOfLexicon(const bool&)
{
    return setPropertyOnce(*this, outOfLexicon_, true);
}

bool TextRecognitionField::enableRotatedText(const bool&)
{
    return setPropertyOnce(*this, rotatedText_, true);
}

bool TextRecognitionField::enableTransliteration(const bool&)
{
    return setPropertyOnce(*this, transliteration_, true);
}

bool TextRecognitionField::enableTagger(const bool&)
{
    return setPropertyOnce(*this, tagger_, true);
}

} // namespace quillane
