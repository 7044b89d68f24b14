/*
 * Holds the settings of one ink search field and checks them as the script's lines arrive. The
 * range and query setters return false and leave an error text when they refuse a value. Of the
 * string, vocabulary and boolean queries at most one may be filled, which refuseSecondQuery
 * enforces. validate judges the whole field after its lines are read.
 */
#include "kinds/inksearch/inksearch_field.h"

#include "kinds/inksearch/bool_query.h"

#include <ios>

namespace quillane {

// Accepts the words true and false; with boolalpha on, 1 or 0 fails. The flag stays set on the
// stream afterwards.
bool readBooleanWord(std::wistream& in, bool& value)
{
    in >> std::boolalpha >> value;
    return !in.fail();
}

InkSearchRecognitionField::InkSearchRecognitionField(std::wstring name) : RecognitionField(std::move(name)) {}

// Starts from the error text the setters left, so a refused line can keep the field invalid even
// when no test here fails.
bool InkSearchRecognitionField::validate()
{
    // Each failing test overwrites the one before: the last one is shown.
    if (stringQuery_.empty() && vocabularyQuery_.empty() && booleanQuery_.empty())
        setErrorText(L"No query");
    if (resources().empty())
        setErrorText(L"No resources attached to field " + name());
    if (activeBoxes().empty())
        setErrorText(L"No active box defined on field " + name());
    // A Default field with neither box nor resource is valid, even without a query. With only one
    // of the two its error stands.
    if (name() == L"Default" && activeBoxes().empty() && resources().empty())
        clearError();
    return errorText().empty();
}

bool InkSearchRecognitionField::setAccentuationSensitivity(const bool& value)
{
    return setPropertyOnce(*this, accentuationSensitive_, value);
}

bool InkSearchRecognitionField::setCaseSensitivity(const bool& value)
{
    return setPropertyOnce(*this, caseSensitive_, value);
}

bool InkSearchRecognitionField::setInterpretWildcards(const bool& value)
{
    // Stored without marking it set, so that a later line may change it.
    interpretWildcards_ = OptionalProperty<bool>(value);
    return true;
}

bool InkSearchRecognitionField::setSlimIndexing(const bool& value)
{
    return setPropertyOnce(*this, slimIndexing_, value);
}

bool InkSearchRecognitionField::setFindScoreThreshold(const std::int32_t& value)
{
    // The cast lets one comparison cover both ends: -1 becomes 4294967295 and is refused like 101,
    // while 0 and 100 pass.
    const auto threshold = static_cast<std::uint32_t>(value);
    if (threshold > 100) {
        setErrorText(L"Choose a threshold between 0 and 100");
        return false;
    }
    return setPropertyOnce(*this, findScoreThreshold_, threshold);
}

bool InkSearchRecognitionField::setIndexAccuracyCompromise(const std::int32_t& value)
{
    const auto compromise = static_cast<std::uint32_t>(value);
    if (compromise > 255) {
        setErrorText(L"Choose an accuracy compromise between 0 and 255");
        return false;
    }
    return setPropertyOnce(*this, accuracyCompromise_, compromise);
}

// True means refused, the reverse of the setters' result. The first query that is not empty
// decides the message, so each setter lists its own first. A query set to an empty text does not
// count and blocks no later one.
bool InkSearchRecognitionField::refuseSecondQuery(
    std::initializer_list<std::pair<const std::wstring*, const wchar_t*>> tests)
{
    for (const auto& [query, message] : tests) {
        if (!query->empty()) {
            setErrorText(message);
            return true;
        }
    }
    return false;
}

bool InkSearchRecognitionField::setStringQuery(const std::wstring& text)
{
    if (refuseSecondQuery({{&stringQuery_, L"Already one StringQuery"},
                           {&vocabularyQuery_, L"Conflict with a VocabularyQuery"},
                           {&booleanQuery_, L"Conflict with a BooleanQuery"}}))
        return false;
    stringQuery_ = text;
    return true;
}

bool InkSearchRecognitionField::setVocabularyQuery(const std::wstring& name)
{
    if (refuseSecondQuery({{&vocabularyQuery_, L"Already one VocabularyQuery"},
                           {&stringQuery_, L"Conflict with a StringQuery"},
                           {&booleanQuery_, L"Conflict with a BooleanQuery"}}))
        return false;
    // Stored before the lookup, so even an unknown name takes the place and a later query is
    // refused.
    vocabularyQuery_ = name;
    // Searches the directories known at this moment, so the lines that add them have to come
    // first. Exactly one match is accepted, since with two the name would be ambiguous.
    const std::size_t places = countResourceLocations(resourceDirectories(), name);
    if (places == 0)
        setErrorText(L"Vocabulary " + name + L" doesn't exist");
    else if (places > 1)
        setErrorText(L"Vocabulary " + name + L" found in several resource directories");
    return places == 1;
}

bool InkSearchRecognitionField::setBooleanQuery(const std::wstring& text)
{
    if (refuseSecondQuery({{&booleanQuery_, L"Already one BooleanQuery"},
                           {&stringQuery_, L"Conflict with a StringQuery"},
                           {&vocabularyQuery_, L"Conflict with a VocabularyQuery"}}))
        return false;
    booleanQuery_ = text;
    // The tree is thrown away. The flags are only copied into its leaves and do not affect whether
    // the text parses, so sensitivity lines may also follow this one.
    try {
        // Only the syntax counts here: vocabularies are looked up at the run.
        parseBoolQuery(text, accentuationSensitive_.value(), caseSensitive_.value(), interpretWildcards_.value(),
                       resourceDirectories());
    } catch (const BoolQueryParser::Error& error) {
        setErrorText(formatBoolQueryError(error));
        return false;
    }
    return true;
}

} // namespace quillane
