// The analyzer kind's script check: the text and shape kinds' commands in
// one parser, the processing level and the completeness rule of its fields.
#include "kinds/analyzer/analyzer_field.h"

#include "document/utf8_text.h"
#include "recognition/script_check.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Runs small scripts through the analyzer's configuration parser and compares the messages, the
// validity and the fields that come back. A table covers single scripts, from level names to what
// a field needs to be complete. A second test reads the parsed fields to see which settings stay
// with their own field. Both go through the fixture's parse, which passes along a resource file
// written for the test.
constexpr std::int32_t E = ParseMessage::error;

using Parsed = qztest::CheckedScript<AnalyzerRecognitionField>;

class AnalyzerScriptCheck : public ::testing::Test {
protected:
    Parsed parse(const std::wstring& text) const
    {
        return qztest::checkScript<AnalyzerRecognitionConfigurationParser, AnalyzerRecognitionField>(text, resource);
    }

    const qztest::TempFolder temp;
    // Must stay declared after temp: members are initialized in declaration order, and this one
    // writes its file into that folder.
    const std::wstring resource = temp.write("layout.res", R"({"qzres": 1, "type": "analyzer"})");
};

} // namespace

TEST_F(AnalyzerScriptCheck, MessagesOfTheFieldsAndTheLevel)
{
    const std::wstring field = L"StartField f\nAddResource $res\nAddActiveBox 0 0 100 100\n";
    const std::wstring noLevel = L" available are: STROKE_TYPE_LEVEL TEXTLINE_LEVEL RECOGNITION_LEVEL ALL_LEVEL";
    struct Case {
        const char* what;
        std::wstring script;
        std::vector<ParseMessage> messages;
    };
    const std::vector<Case> cases = {
        {"the four offered levels", field + L"SetAnalyzerProcessingLevel ALL_LEVEL\n"
                                            L"SetAnalyzerProcessingLevel STROKE_TYPE_LEVEL",
         {}},
        {"level names count their letter case", field + L"SetAnalyzerProcessingLevel all_level",
         {{3, L"No processing level named all_level" + noLevel, E}}},
        {"the recognizer's fifth name is not offered", field + L"SetAnalyzerProcessingLevel BEAUTIFICATION_LEVEL",
         {{3, L"No processing level named BEAUTIFICATION_LEVEL" + noLevel, E}}},
        {"the field's default is no name to give", field + L"SetAnalyzerProcessingLevel QZ_ANALYZER_PROCESSING_LEVEL_ALL",
         {{3, L"No processing level named QZ_ANALYZER_PROCESSING_LEVEL_ALL" + noLevel, E}}},
        {"a level needs its name", field + L"SetAnalyzerProcessingLevel",
         {{3, L"Syntax is: SetAnalyzerProcessingLevel STROKE_TYPE_LEVEL TEXTLINE_LEVEL RECOGNITION_LEVEL ALL_LEVEL",
           E}}},
        {"text and shape commands, the text kind's active box", field + L"SetWordListSize 5\n"
                                                                        L"SetBeautifierAlignmentStrength 20\n"
                                                                        L"SetScratchOutDetectionSensitivity 30",
         {}},
        {"once-only settings of both kinds", field + L"SetWordListSize 5\nSetWordListSize 6\n"
                                                     L"SetRejectDetectionSensitivity 1\nSetRejectDetectionSensitivity 2",
         {{4, L"Property already set for the recognition field f", E},
          {6, L"Property already set for the recognition field f", E}}},
        {"the field Default without box, stroke or resource", L"SetAnalyzerProcessingLevel TEXTLINE_LEVEL", {}},
        {"the field Default with a resource alone", L"AddResource $res",
         {{0, L"No active box defined on field Default", E}}},
        {"a box without a resource", L"StartField a\nAddActiveBox 0 0 9 9",
         {{1, L"No resources attached to field a", E}}},
        {"strokes and a resource without a box", L"StartField a\nAddResource $res\nAddStroke 1 1 2 2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(c.script);
        EXPECT_EQ(parsed.messages, c.messages);
        // Each expected message is an error, so a script is valid exactly when its list is empty.
        EXPECT_EQ(parsed.valid, c.messages.empty());
    }
}

TEST_F(AnalyzerScriptCheck, TheLastLevelOfAFieldHolds)
{
    // Field f sets its level twice, which is accepted, unlike a second SetWordListSize. The
    // strokes stand in for an active box, so both fields are complete.
    const Parsed parsed = parse(L"StartField f\nAddResource $res\nAddStroke 1 1\n"
                                L"SetAnalyzerProcessingLevel TEXTLINE_LEVEL\nSetAnalyzerProcessingLevel ALL_LEVEL\n"
                                L"SetBeautifierCongruenceStrength 40\nStartField g\nAddResource $res\nAddStroke 2 2");
    ASSERT_TRUE(parsed.valid) << ::testing::PrintToString(parsed.messages);
    // Two StartField lines give three fields, because index 0 is the field that exists before the
    // first of them; f is 1 and g is 2.
    ASSERT_EQ(parsed.fields.size(), 3u);
    const AnalyzerRecognitionField& f = parsed.field(1);
    EXPECT_TRUE(f.processingLevel().isSet());
    EXPECT_EQ(f.processingLevel().value(), L"ALL_LEVEL");
    EXPECT_EQ(f.congruenceStrength().value(), 40);
    EXPECT_EQ(f.strokes().size(), 1u);
    const AnalyzerRecognitionField& g = parsed.field(2);
    EXPECT_FALSE(g.processingLevel().isSet());
    // An unset level still reads as this default, though a script that writes the same word is
    // refused.
    EXPECT_EQ(g.processingLevel().value(), L"QZ_ANALYZER_PROCESSING_LEVEL_ALL");
    EXPECT_FALSE(g.congruenceStrength().isSet());
    // The 40 given in f does not carry over; g reads the default of 50.
    EXPECT_EQ(g.congruenceStrength().value(), 50);
}
