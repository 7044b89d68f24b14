/*
 * Registers the script commands that a text field understands and creates the fields they act on.
 * Each addLineParser call ties a command word and its syntax text to a reader, which turns the
 * arguments into one value, and to a TextRecognitionField method, which receives that value.
 * Commands such as strokes and resources come from helpers of the base class. All registration
 * happens in the constructor, so the set of commands is complete before a field is created. The
 * value type in the template arguments has to suit both reader and setter.
 */
#include "kinds/text/text_configuration_parser.h"

#include "kinds/text/text_sequences.h"
#include "recognition/script_vocabulary.h"

namespace quillane {

namespace {

using Field = TextRecognitionField;

bool readGuideBox(std::wistream& in, GuideBox& box)
{
    // Guide boxes go through the reader of active boxes, so a change to that reader changes what
    // this command accepts too.
    return readActiveBox(in, box);
}

bool readCharacter(std::wistream& in, InputCharacterObject& character)
{
    return readCharacterCandidates(in, character);
}

bool readStringCandidates(std::wistream& in, InputStringObject& candidates)
{
    // Fills a whole list of candidates, whereas the plain string command reads a single quoted
    // label.
    return readCandidateList(in, candidates);
}

} // namespace

TextRecognitionConfigurationParser::TextRecognitionConfigurationParser()
{
    using Integer = std::int32_t;
    addActiveBoxCommand();
    // The template arguments name the value type and the field class: readCharacter fills an
    // InputCharacterObject, and setCharacter is called with it.
    addLineParser<InputCharacterObject, Field>(addCharacterKeyword(), addCharacterSyntax(), readCharacter,
                                               &Field::setCharacter);
    addResourceCommand();
    addResDirCommand();
    // acceptValue is a member template, so the type is spelled out to pick the instance that takes
    // a sequence.
    addLineParser<SequenceObject, Field>(addSequenceKeyword(), addSequenceSyntax(), readSequence,
                                         &Field::acceptValue<SequenceObject>);
    addLineParser<std::wstring, Field>(addStringKeyword(), stringSyntax(), readQuotedLabel, &Field::addString);
    addLineParser<InputStringObject, Field>(addString2Keyword(), addString2Syntax(), readStringCandidates,
                                            &Field::addStringCandidates);
    addStrokeCommand();
    // Takes the rest of the line and not just the next word, so an entry that contains spaces
    // stays whole.
    addLineParser<std::wstring, Field>(addWordToLexiconKeyword(), addWordToLexiconSyntax(), readRestOfLineValue,
                                       &Field::addLexiconWord);
    // These commands differ only in their word and their setter, so a table with member pointers
    // covers them; a new flag without arguments needs just one more row.
    const struct {
        std::wstring command;
        bool (Field::*setter)(const bool&);
    } flags[] = {
        {discardAccentuationVariationsKeyword(), &Field::discardAccentuationVariations},
        {discardCaseVariationsKeyword(), &Field::discardCaseVariations},
        {disableLineBreaksInLabelKeyword(), &Field::disableLineBreaksInLabel},
        {enablePartialResultKeyword(), &Field::enablePartialResult},
        {enableLineBreaksInLabelKeyword(), &Field::enableLineBreaksInLabel},
        {enableOutOfLexiconKeyword(), &Field::enableOutOfLexicon},
        {enableRotatedTextKeyword(), &Field::enableRotatedText},
        {enableTransliterationKeyword(), &Field::enableTransliteration},
        {enableTaggerKeyword(), &Field::enableTagger},
    };
    // The commands have no argument, yet the setter needs a value, and readFlag supplies the bool.
    // That is why switching line breaks on and off takes two commands with separate setters.
    for (const auto& flag : flags)
        addLineParser<bool, Field>(flag.command, noArgumentSyntax(), readFlag, flag.setter);
    // The end of a unit is read like its start below: the unit type arrives as a word, and the
    // field receives the name itself.
    addLineParser<std::wstring, Field>(endInputUnitKeyword(), inputUnitTypesSyntax(), readWordValue,
                                       &Field::endInputUnit);
    // A setter takes one value, so the type name and its weight travel together as a pair, name
    // first.
    addLineParser<std::pair<std::wstring, double>, Field>(setDetectionSensitivityKeyword(),
                                                          setDetectionSensitivitySyntax(), readTypeWeight,
                                                          &Field::setDetectionSensitivity);
    addLineParser<Integer, Field>(setGlyphDistortionKeyword(), distortionSyntax(), readInt,
                                  &Field::setGlyphDistortion);
    addLineParser<GuideBox, Field>(setGuideBoxKeyword(), boxSyntax(), readGuideBox, &Field::setGuideBox);
    addLineParser<GuideLine, Field>(setGuideLinesKeyword(), setGuideLinesSyntax(), readGuideLine,
                                    &Field::setGuideLines);
    // Schemes reach the field as names and not as numbers, so it is the field that has to give
    // them a meaning.
    addLineParser<std::wstring, Field>(setOverrideAccentuationSchemeKeyword(), accentuationSchemesSyntax(),
                                       readWordValue, &Field::setAccentuationScheme);
    addLineParser<std::wstring, Field>(setOverrideCasingSchemeKeyword(), casingSchemesSyntax(), readWordValue,
                                       &Field::setCasingScheme);
    // The list sizes, the distortions and this compromise share one integer reader, which is not
    // told which setting it reads for. A limit that belongs to one setting therefore has no place
    // in the reader.
    addLineParser<Integer, Field>(setSpeedQualityCompromiseKeyword(), speedQualityCompromiseSyntax(), readInt,
                                  &Field::setSpeedQualityCompromise);
    addLineParser<Integer, Field>(setSpellingDistortionKeyword(), distortionSyntax(), readInt,
                                  &Field::setSpellingDistortion);
    addLineParser<Integer, Field>(setCharListSizeKeyword(), listSizeSyntax(), readInt, &Field::setCharListSize);
    addLineParser<Integer, Field>(setWordListSizeKeyword(), listSizeSyntax(), readInt, &Field::setWordListSize);
    addLineParser<Integer, Field>(setTextListSizeKeyword(), listSizeSyntax(), readInt, &Field::setTextListSize);
    addLineParser<std::wstring, Field>(startInputUnitKeyword(), inputUnitTypesSyntax(), readWordValue,
                                       &Field::startInputUnit);
    // Unlike the integer settings, the resolution may have a fraction, so it has a float reader,
    // one for positive values.
    addLineParser<float, Field>(setCoordinateResolutionKeyword(), setCoordinateResolutionSyntax(), readPositiveFloat,
                                &Field::setCoordinateResolution);
    // The prediction and keyboard commands act on the same field class as the text commands, so
    // one field can take both and no second parser is needed.
    addLineParser<Integer, Field>(setWordCompletionListSizeKeyword(), listSizeSyntax(), readInt,
                                  &Field::setWordCompletionListSize);
    addLineParser<Integer, Field>(setWordPredictionListSizeKeyword(), listSizeSyntax(), readInt,
                                  &Field::setWordPredictionListSize);
    addLineParser<bool, Field>(enablePredictorKeyword(), noArgumentSyntax(), readFlag, &Field::enablePredictor);
    addLineParser<bool, Field>(enableKeyboardKeyword(), noArgumentSyntax(), readFlag, &Field::enableKeyboard);
}

std::unique_ptr<IRecognitionField> TextRecognitionConfigurationParser::createField(const std::wstring& name) const
{
    // The setters registered above are members of TextRecognitionField, so the object made here
    // must be of that class or derived from it. The caller owns it.
    return std::make_unique<TextRecognitionField>(name);
}

} // namespace quillane
