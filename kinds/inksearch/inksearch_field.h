// The settings of one field of an ink search script, as the script check
// reads them: the shared layout and resources, the search settings, each at
// most once except the wildcards, and the field's one query.
#pragma once

#include "recognition/optional_property.h"
#include "recognition/recognition_field.h"

#include <cstdint>
#include <istream>
#include <string>

namespace quillane {

// One yes-or-no value written as the word "true" or "false".
bool readBooleanWord(std::wistream& in, bool& value);

class InkSearchRecognitionField : public RecognitionField {
public:
    explicit InkSearchRecognitionField(std::wstring name);

    // A query, a resource and an active box; the field "Default" without a
    // box and a resource carries nothing to search and passes.
    bool validate() override;

    bool setAccentuationSensitivity(const bool& value);
    bool setCaseSensitivity(const bool& value);
    // May be repeated in a field.
    bool setInterpretWildcards(const bool& value);
    bool setSlimIndexing(const bool& value);
    // 0 to 100.
    bool setFindScoreThreshold(const std::int32_t& value);
    // 0 to 255.
    bool setIndexAccuracyCompromise(const std::int32_t& value);

    // A field takes one query. A vocabulary must be one file of the resource
    // directories and a boolean query must parse; both are kept also when
    // refused, so that a later query line meets the one-query rule.
    bool setStringQuery(const std::wstring& text);
    bool setVocabularyQuery(const std::wstring& name);
    bool setBooleanQuery(const std::wstring& text);

    const OptionalProperty<bool>& accentuationSensitive() const { return accentuationSensitive_; }
    const OptionalProperty<bool>& caseSensitive() const { return caseSensitive_; }
    const OptionalProperty<bool>& interpretWildcards() const { return interpretWildcards_; }
    const OptionalProperty<std::uint32_t>& findScoreThreshold() const { return findScoreThreshold_; }
    const OptionalProperty<std::uint32_t>& accuracyCompromise() const { return accuracyCompromise_; }
    const OptionalProperty<bool>& slimIndexing() const { return slimIndexing_; }
    const std::wstring& booleanQuery() const { return booleanQuery_; }
    const std::wstring& stringQuery() const { return stringQuery_; }
    const std::wstring& vocabularyQuery() const { return vocabularyQuery_; }

private:
    // The first query text already given, tested in the setter's order,
    // refuses the new one with its message.
    bool refuseSecondQuery(std::initializer_list<std::pair<const std::wstring*, const wchar_t*>> tests);

    OptionalProperty<bool> accentuationSensitive_{true};
    OptionalProperty<bool> caseSensitive_{true};
    OptionalProperty<bool> interpretWildcards_{false};
    OptionalProperty<std::uint32_t> findScoreThreshold_{30};
    OptionalProperty<std::uint32_t> accuracyCompromise_{128};
    std::wstring booleanQuery_;
    OptionalProperty<bool> slimIndexing_{false};
    std::wstring stringQuery_;
    std::wstring vocabularyQuery_;
};

} // namespace quillane
