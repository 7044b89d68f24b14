/*
 * Registers the ink search commands, tying each keyword to a reader for its value and a setter of
 * InkSearchRecognitionField. The readers only turn text into a value; ranges and conflicts between
 * queries are checked by the setters, on a field that createField makes.
 */
#include "kinds/inksearch/inksearch_configuration_parser.h"

#include "kinds/inksearch/inksearch_field.h"
#include "recognition/layout_values.h"
#include "recognition/script_vocabulary.h"

namespace quillane {

InkSearchRecognitionConfigurationParser::InkSearchRecognitionConfigurationParser()
{
    using Field = InkSearchRecognitionField;
    addActiveBoxCommand();
    addResDirCommand();
    addResourceCommand();
    // The value type, the reader's output and the setter's parameter have to agree, here all bool.
    addLineParser<bool, Field>(accentuationSensitivityKeyword(), trueFalseSyntax(), readBooleanWord,
                               &Field::setAccentuationSensitivity);
    // Reads the rest of the line, because a query holds spaces, as in 'a' OR 'b'.
    addLineParser<std::wstring, Field>(booleanQueryKeyword(), querySyntax(), readRestOfLineValue,
                                       &Field::setBooleanQuery);
    addLineParser<bool, Field>(caseSensitivityKeyword(), trueFalseSyntax(), readBooleanWord,
                               &Field::setCaseSensitivity);
    addLineParser<bool, Field>(interpretWildcardsKeyword(), trueFalseSyntax(), readBooleanWord,
                               &Field::setInterpretWildcards);
    // Read as a signed number, so that -1 gets as far as the setter, which refuses it with its own
    // message.
    addLineParser<std::int32_t, Field>(setFindScoreThresholdKeyword(), findScoreThresholdSyntax(), readInt,
                                       &Field::setFindScoreThreshold);
    addLineParser<std::int32_t, Field>(setIndexAccuracyCompromiseKeyword(), speedQualityCompromiseSyntax(), readInt,
                                       &Field::setIndexAccuracyCompromise);
    addLineParser<bool, Field>(slimIndexingKeyword(), trueFalseSyntax(), readBooleanWord, &Field::setSlimIndexing);
    addLineParser<std::wstring, Field>(stringQueryKeyword(), stringSyntax(), readRestOfLineValue,
                                       &Field::setStringQuery);
    addLineParser<std::wstring, Field>(vocabularyQueryKeyword(), vocabularySyntax(), readRestOfLineValue,
                                       &Field::setVocabularyQuery);
}

std::unique_ptr<IRecognitionField> InkSearchRecognitionConfigurationParser::createField(
    const std::wstring& name) const
{
    return std::make_unique<InkSearchRecognitionField>(name);
}

} // namespace quillane
