// One field of an analyzer recognition script as the script check sees it,
// and the parser that fills it: every command of the text and shape kinds
// plus the analyzer's processing level. The recognizer runs the script
// lines itself and never reads it.
#pragma once

#include "kinds/shape/shape_field.h"
#include "kinds/text/text_configuration_parser.h"
#include "kinds/text/text_field.h"

#include <string>

namespace quillane {

// "SetAnalyzerProcessingLevel", and its syntax: the level names the check
// offers (analyzerProcessingLevelNames) joined with blanks.
std::wstring setAnalyzerProcessingLevelKeyword();
std::wstring analyzerProcessingLevelSyntax();

// The text and shape fields share one common field.
class AnalyzerRecognitionField : public TextRecognitionField, public ShapeRecognitionField {
public:
    explicit AnalyzerRecognitionField(const std::wstring& name);

    // Needs a resource and an active box or a stroke; the field "Default"
    // with neither box nor resource passes.
    bool validate() override;

    // One of the offered names, letter case counting; a later line replaces
    // an earlier one.
    bool setAnalyzerProcessingLevel(const std::wstring& name);
    const OptionalProperty<std::wstring>& processingLevel() const { return processingLevel_; }

private:
    OptionalProperty<std::wstring> processingLevel_{L"QZ_ANALYZER_PROCESSING_LEVEL_ALL"};
};

// The script check of the kind "Analyzer": the text kind's 36 commands,
// the shape kind's (the four both take are the text kind's) and the level.
class AnalyzerRecognitionConfigurationParser : public TextRecognitionConfigurationParser,
                                               public ShapeRecognitionConfigurationParser {
public:
    AnalyzerRecognitionConfigurationParser();

    // An AnalyzerRecognitionField.
    std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const override;
};

} // namespace quillane
