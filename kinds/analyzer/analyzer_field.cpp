/*
 * Adds one command, the processing level, to what the text and shape fields and parsers already
 * take. The parser makes the field, and its line handler passes the word read to the setter, which
 * checks it against the offered names.
 */
#include "kinds/analyzer/analyzer_field.h"

#include "recognition/layout_values.h"
#include "recognition/word_lists.h"

#include <algorithm>

namespace quillane {

std::wstring setAnalyzerProcessingLevelKeyword()
{
    return L"SetAnalyzerProcessingLevel";
}

std::wstring analyzerProcessingLevelSyntax()
{
    return joinStringListWithBlanks(analyzerProcessingLevelNames());
}

// The common field is a virtual base, so it is initialized here and the names both parents pass to
// it are ignored.
AnalyzerRecognitionField::AnalyzerRecognitionField(const std::wstring& name)
    : RecognitionField(name), TextRecognitionField(name), ShapeRecognitionField(name)
{
}

bool AnalyzerRecognitionField::validate()
{
    // Both parents bring a validate; the shape kind's decides alone.
    return ShapeRecognitionField::validate();
}

bool AnalyzerRecognitionField::setAnalyzerProcessingLevel(const std::wstring& name)
{
    const std::vector<std::wstring>& names = analyzerProcessingLevelNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        // A refused name leaves the earlier level in place.
        setErrorText(L"No processing level named " + name + L" available are: " + analyzerProcessingLevelSyntax());
        return false;
    }
    processingLevel_.set(name);
    return true;
}

AnalyzerRecognitionConfigurationParser::AnalyzerRecognitionConfigurationParser()
{
    addLineParser<std::wstring, AnalyzerRecognitionField>(setAnalyzerProcessingLevelKeyword(),
                                                          analyzerProcessingLevelSyntax(), readWord,
                                                          &AnalyzerRecognitionField::setAnalyzerProcessingLevel);
}

std::unique_ptr<IRecognitionField> AnalyzerRecognitionConfigurationParser::createField(const std::wstring& name) const
{
    return std::make_unique<AnalyzerRecognitionField>(name);
}

} // namespace quillane
