// Shape scripts as the script editor checks them: the ten commands read into
// shape fields, the setters' refusals, and the field's own check.
#include "kinds/shape/shape_field.h"

#include "settings/config_store.h"
#include "settings/settings.h"
#include "temp_folder.h"

#include <sstream>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Runs short shape scripts through the configuration parser and compares the messages and the
// resulting fields with what is expected. Each test hands text to parse() or check(), which split
// it into lines, refill the shared field list and return the parser's messages as plain strings.
// check() puts a valid three-line field in front, so a test sees only what its own lines cause.
// field() reads what the latest parse left in the list, so it has to follow one of those calls.
// SetUp gives each test a resource directory with shapes.res and a settings store that names it.
class ShapeScriptCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(temp.path() / "res");
        temp.write("res/shapes.res", "{}");
        store.Write("ResourceDirectories", wxString((temp.path() / "res").string()));
        // The settings get the address of a fixture member, so TearDown sets them back to null
        // before that member is destroyed.
        setSettingsStore(&store);
    }
    void TearDown() override { setSettingsStore(nullptr); }

    // The messages of a script, "line text" each, lines counted from 0.
    std::vector<std::wstring> parse(const std::wstring& script)
    {
        std::vector<std::wstring> split;
        std::wistringstream in(script);
        // std::getline drops the line break and gives no extra line after a final one: "a\nb"
        // makes two lines, an empty script none.
        for (std::wstring line; std::getline(in, line);)
            split.push_back(line);
        // The list is a member used by many scripts in one test. Fields left from an earlier
        // script would shift the indexes that field() takes.
        fields.clear();
        parser.parse(split, fields);
        std::vector<std::wstring> found;
        // One parser object serves all scripts of a test. Cases that expect no message come after
        // cases that expect some, so messages() has to hold those of the latest parse alone.
        for (const ParseMessage& message : parser.messages())
            found.push_back(std::to_wstring(message.line) + L" " + message.text);
        return found;
    }
    // The same after a field "f" with a resource and an active box, whose
    // three lines are not counted.
    std::vector<std::wstring> check(const std::wstring& lines)
    {
        std::vector<std::wstring> found;
        for (const std::wstring& message :
             parse(L"StartField f\nAddResource shapes.res\nAddActiveBox 0 0 100 100\n" + lines)) {
            const std::size_t blank = message.find(L' ');
            // The three lines in front are 0 to 2, so the first line of the caller is 3 and "3
            // Choose..." becomes "0 Choose...". A message about the lines in front would show up
            // with a negative number.
            found.push_back(std::to_wstring(std::stoi(message.substr(0, blank)) - 3) + message.substr(blank));
        }
        return found;
    }

    const ShapeRecognitionField& field(std::size_t index) const
    {
        // A wrong index or a field of another kind throws here, which fails the test instead of
        // reading a bad object.
        return dynamic_cast<const ShapeRecognitionField&>(*fields.at(index));
    }

    const qztest::TempFolder temp;
    ConfigStore store{wxString()};
    ShapeRecognitionConfigurationParser parser;
    RecognitionFieldList fields;
};

} // namespace

TEST_F(ShapeScriptCheck, LevelsAreZeroToHundredOncePerField)
{
    const std::wstring range = L"Choose a level range from 0 to 100";
    const std::wstring again = L"Property already set for the recognition field f";
    struct Case {
        std::wstring lines;
        std::vector<std::wstring> messages;
    };
    const Case cases[] = {
        {L"SetBeautifierAlignmentStrength 100", {}},
        {L"SetBeautifierAlignmentStrength 0", {}},
        {L"SetBeautifierAlignmentStrength 101", {L"0 " + range}},
        {L"SetBeautifierAlignmentStrength -1", {L"0 " + range}},
        {L"SetBeautifierCongruenceStrength 101", {L"0 " + range}},
        {L"SetBeautifierConnectionStrength -5", {L"0 " + range}},
        {L"SetRejectDetectionSensitivity 200", {L"0 " + range}},
        {L"SetRejectDetectionSensitivity high", {L"0 Syntax is: SetRejectDetectionSensitivity level"}},
        {L"SetBeautifierConnectionStrength", {L"0 Syntax is: SetBeautifierConnectionStrength strength"}},
        {L"SetScratchOutDetectionSensitivity 10\nSetScratchOutDetectionSensitivity 20", {L"1 " + again}},
        // A refused value does not count as the field's setting.
        {L"SetBeautifierCongruenceStrength 300\nSetBeautifierCongruenceStrength 30", {L"0 " + range}},
        // Each command has its own setting.
        {L"SetBeautifierAlignmentStrength 1\nSetBeautifierCongruenceStrength 2\nSetBeautifierConnectionStrength 3\n"
         L"SetRejectDetectionSensitivity 4\nSetScratchOutDetectionSensitivity 5",
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.lines), c.messages) << std::string(c.lines.begin(), c.lines.end());

    // The messages of these lines were compared above; this call is made for the fields it leaves
    // behind.
    check(L"SetScratchOutDetectionSensitivity 10\nSetScratchOutDetectionSensitivity 20\n"
          L"SetBeautifierCongruenceStrength 300\nSetBeautifierCongruenceStrength 30");
    // Index 0 is the field in front of the first "StartField", so f is at 1.
    const ShapeRecognitionField& f = field(1);
    EXPECT_TRUE(f.scratchOutSensitivity().isSet());
    EXPECT_EQ(f.scratchOutSensitivity().value(), 10);  // the first stays
    EXPECT_EQ(f.congruenceStrength().value(), 30);
    EXPECT_FALSE(f.alignmentStrength().isSet());
    // A setting that no line touched still answers with its default of 50. Only isSet() tells that
    // apart from a script that sets 50.
    EXPECT_EQ(f.alignmentStrength().value(), 50);
}

TEST_F(ShapeScriptCheck, ModelSensitivitiesTakeAWeightAndAName)
{
    const std::wstring syntax = L"Syntax is: SetModelDetectionSensitivity weight shape";
    struct Case {
        std::wstring line;
        std::vector<std::wstring> messages;
    };
    // 1.5 is read as a number and then refused for its range, while -0.5 already fails as syntax
    // and so gives the other message.
    const Case cases[] = {
        {L"SetModelDetectionSensitivity 1 arrow", {}},
        {L"SetModelDetectionSensitivity 0 arrow", {}},
        {L"SetModelDetectionSensitivity 1.5 arrow", {L"0 Detection weight must be between 0 and 1"}},
        // The generic parse also names what the failed reader left.
        {L"SetModelDetectionSensitivity -0.5 arrow", {L"0 " + syntax, L"0 Extra parameters arrow are discarded"}},
        {L"SetModelDetectionSensitivity 0.5", {L"0 " + syntax}},
        {L"SetModelDetectionSensitivity arrow 0.5", {L"0 " + syntax}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.line), c.messages) << std::string(c.line.begin(), c.line.end());

    ASSERT_EQ(check(L"SetModelDetectionSensitivity 0.3 open arrow\nSetModelDetectionSensitivity 0.7 line\n"
                    L"SetModelDetectionSensitivity 0.2 open arrow"),
              std::vector<std::wstring>{});
    // The name is the rest of the line, blanks included. Unlike the levels, a repeated shape is
    // neither refused nor merged: both "open arrow" entries stay, in script order.
    EXPECT_EQ(field(1).modelSensitivities(), (std::vector<ModelSensitivity>{
                                                 {0.3, L"open arrow"}, {0.7, L"line"}, {0.2, L"open arrow"}}));
}

TEST_F(ShapeScriptCheck, FieldsNeedAResourceAndInk)
{
    struct Case {
        std::wstring script;
        std::vector<std::wstring> messages;
    };
    // These scripts go through parse() directly, so the numbers are true script lines, here the
    // last line of each script. A field with neither resource nor ink gets just the message about
    // the active box. The exemption for an empty field depends on the exact spelling "Default".
    const Case cases[] = {
        {L"StartField boxed\nAddActiveBox 0 0 10 10", {L"1 No resources attached to field boxed"}},
        {L"StartField bare", {L"0 No active box defined on field bare"}},
        {L"StartField resourced\nAddResource shapes.res", {L"1 No active box defined on field resourced"}},
        {L"StartField inked\nAddResource shapes.res\nAddStroke 0 0 5 5", {}},
        {L"StartField boxed\nAddResource shapes.res\nAddActiveBox 0 0 10 10", {}},
        // Only the field in front of the first "StartField" may stay empty.
        {L"", {}},
        {L"StartField Default", {}},
        {L"StartField default", {L"0 No active box defined on field default"}},
        {L"StartField Default\nAddResource shapes.res", {L"1 No active box defined on field Default"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.script), c.messages) << std::string(c.script.begin(), c.script.end());
}

TEST_F(ShapeScriptCheck, CommandsAreTheKindsOwn)
{
    // The words are listed by hand, so a renamed or dropped command fails here. A new command has
    // to be added to this list to be covered.
    const std::vector<std::wstring> words{
        L"AddActiveBox", L"AddResDir", L"AddResource", L"AddStroke",
        L"SetBeautifierAlignmentStrength", L"SetBeautifierCongruenceStrength", L"SetBeautifierConnectionStrength",
        L"SetRejectDetectionSensitivity", L"SetScratchOutDetectionSensitivity", L"SetModelDetectionSensitivity"};
    for (const std::wstring& word : words)
        EXPECT_NE(parser.findLineParser(word), nullptr) << std::string(word.begin(), word.end());
    // Text commands and other spellings are not shape commands.
    for (const std::wstring word : {L"AddCharacter", L"SetUserMathNodeLimit", L"addresource"})
        EXPECT_EQ(parser.findLineParser(word), nullptr) << std::string(word.begin(), word.end());
}
