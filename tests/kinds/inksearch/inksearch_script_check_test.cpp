// The ink search kind's script check: its twelve commands, the settings each
// field takes once (or, for the wildcards, again), the one-query rule with
// its messages, and the completeness rule of its fields.
#include "kinds/inksearch/inksearch_configuration_parser.h"
#include "kinds/inksearch/inksearch_field.h"

#include "document/utf8_text.h"
#include "recognition/script_check.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace quillane;

namespace {

// Fills the severity column of the expected messages below. Messages are compared whole, so line,
// text and severity must all match.
constexpr std::int32_t E = ParseMessage::error;

using Parsed = qztest::CheckedScript<InkSearchRecognitionField>;

// Each test hands parse() a script text and compares the messages, the verdict and the fields that
// come back. The scripts name real files, so the folder has to be filled before parse() runs,
// which SetUp() sees to.
class InkSearchScriptCheck : public ::testing::Test {
protected:
    // The lines of the text, "$dir" standing for the test's folder, which
    // holds "index.res" and "voc.res", and whose subfolders "a" and "b" both
    // hold "twice.res".
    Parsed parse(std::wstring text) const
    {
        // Each round searches from the start again and swaps one "$dir" (4 characters) for the
        // folder's path, until none is left. This ends because the path itself doesn't contain
        // "$dir". The text is taken by value, so the caller's script keeps its placeholders.
        for (std::size_t at; (at = text.find(L"$dir")) != std::wstring::npos;)
            text.replace(at, 4, folder);
        return qztest::checkScript<InkSearchRecognitionConfigurationParser, InkSearchRecognitionField>(text);
    }

    // The top folder gets one indexer resource and one vocabulary, so "AddResDir $dir" is enough
    // for a script to name either without a path.
    void SetUp() override
    {
        temp.write("index.res", R"({"qzres": 1, "type": "inksearch"})");
        temp.write("voc.res", R"({"qzres": 1, "type": "vocabulary", "words": ["a"]})");
        // "twice.res" is written to the two subfolders and not to the top one. The name becomes
        // ambiguous once a script adds both "$dir/a" and "$dir/b".
        for (const char* sub : {"a", "b"}) {
            std::filesystem::create_directories(temp.path() / sub);
            temp.write(std::string(sub) + "/twice.res", R"({"qzres": 1, "type": "vocabulary"})");
        }
    }

    // Must stay declared before the path below: members are initialized in declaration order, and
    // the path is read from this one.
    const qztest::TempFolder temp;
    // The path as wide text, the form parse() puts into its wide scripts.
    const std::wstring folder = widenUtf8(temp.path().string());
};

// A field that is complete but for the lines after it.
const std::wstring kField = L"StartField f\nAddActiveBox 0 0 100 50\nAddResDir $dir\nAddResource index.res\n";

} // namespace

// Runs each script through the whole check and compares the full list of messages in order, so an
// extra or missing message fails as much as a wrong one.
TEST_F(InkSearchScriptCheck, MessagesOfTheCommandsAndFields)
{
    // One script with the messages it must give. An empty list also means that the script must be
    // reported as valid.
    struct Case {
        const char* what;
        std::wstring script;
        std::vector<ParseMessage> messages;
    };
    const std::vector<Case> cases = {
        {"a complete field of every command",
         kField + L"AccentuationSensitivity false\nCaseSensitivity true\nInterpretWildcards true\n"
                  L"SetFindScoreThreshold 100\nSetIndexAccuracyCompromise 255\nSlimIndexing true\n"
                  L"StringQuery hello world",
         {}},
        {"the thresholds' ranges",
         kField + L"StringQuery a\nSetFindScoreThreshold 101\nSetFindScoreThreshold -1\n"
                  L"SetIndexAccuracyCompromise 256\nSetFindScoreThreshold 0\nSetIndexAccuracyCompromise 0",
         {{5, L"Choose a threshold between 0 and 100", E},
          {6, L"Choose a threshold between 0 and 100", E},
          {7, L"Choose an accuracy compromise between 0 and 255", E}}},
        {"settings once per field, the wildcards as often as given",
         kField + L"StringQuery a\nCaseSensitivity true\nCaseSensitivity false\nInterpretWildcards true\n"
                  L"InterpretWildcards false\nSlimIndexing false\nSlimIndexing false\n"
                  L"AccentuationSensitivity true\nAccentuationSensitivity true\n"
                  L"SetIndexAccuracyCompromise 1\nSetIndexAccuracyCompromise 2",
         {{6, L"Property already set for the recognition field f", E},
          {10, L"Property already set for the recognition field f", E},
          {12, L"Property already set for the recognition field f", E},
          {14, L"Property already set for the recognition field f", E}}},
        {"yes-or-no values are the words only",
         kField + L"StringQuery a\nCaseSensitivity 1\nSlimIndexing yes\nInterpretWildcards\n"
                  L"SetFindScoreThreshold high",
         {{5, L"Syntax is: CaseSensitivity true|false", E},
          {6, L"Syntax is: SlimIndexing true|false", E},
          {7, L"Syntax is: InterpretWildcards true|false", E},
          {8, L"Syntax is: SetFindScoreThreshold from 0 (none) to 100 (maximum)", E}}},
        {"query lines without text", kField + L"StringQuery\nBooleanQuery   \nVocabularyQuery",
         {{4, L"Syntax is: StringQuery string", E},
          {5, L"Boolean query parsing failed: character index 0 (a query is expected)", E},
          {6, L"Syntax is: VocabularyQuery vocabulary", E},
          {6, L"No query", E}}},
        {"a string after a vocabulary, and a second string",
         kField + L"VocabularyQuery voc.res\nStringQuery a\nStartField g\nAddActiveBox 0 0 1 1\n"
                  L"AddResource $dir/index.res\nStringQuery a\nStringQuery b",
         {{5, L"Conflict with a VocabularyQuery", E}, {10, L"Already one StringQuery", E}}},
        {"the other orders of the one-query rule",
         kField + L"StringQuery a\nVocabularyQuery voc.res\nBooleanQuery 'a'\nStartField g\n"
                  L"AddActiveBox 0 0 1 1\nAddResource $dir/index.res\nBooleanQuery 'a'\nStringQuery b\n"
                  L"VocabularyQuery voc.res\nBooleanQuery 'b'",
         {{5, L"Conflict with a StringQuery", E},
          {6, L"Conflict with a StringQuery", E},
          {11, L"Conflict with a BooleanQuery", E},
          {12, L"Conflict with a BooleanQuery", E},
          {13, L"Already one BooleanQuery", E}}},
        {"a boolean query that does not parse is kept",
         kField + L"BooleanQuery ('a' OR 'b'\nStringQuery a",
         {{4, L"Boolean query parsing failed: character index 0 (no corresponding closing parenthesis)", E},
          {5, L"Conflict with a BooleanQuery", E}}},
        {"text left over after a boolean query", kField + L"BooleanQuery 'a' 'b'",
         {{4, L"Boolean query parsing failed: character index 4 (unexpected token)", E}}},
        {"vocabularies inside a boolean query are not looked up",
         kField + L"BooleanQuery {nowhere.res} AND_NOT 'x'", {}},
        {"a missing vocabulary is kept", kField + L"VocabularyQuery nowhere.res\nStringQuery a",
         {{4, L"Vocabulary nowhere.res doesn't exist", E}, {5, L"Conflict with a VocabularyQuery", E}}},
        {"a vocabulary in two resource directories",
         kField + L"AddResDir $dir/a\nAddResDir $dir/b\nVocabularyQuery twice.res",
         {{6, L"Vocabulary twice.res found in several resource directories", E}}},
        {"an absolute vocabulary", kField + L"VocabularyQuery $dir/voc.res", {}},
        {"a script of comments only", L"# nothing\n# to search", {}},
        {"a field without a query", L"StartField f\nAddActiveBox 0 0 1 1\nAddResource $dir/index.res",
         {{2, L"No query", E}}},
        {"no resource wins over no query", L"StartField f\nAddActiveBox 0 0 1 1",
         {{1, L"No resources attached to field f", E}}},
        {"no active box wins over both", L"StartField f\nAddResource $dir/index.res",
         {{1, L"No active box defined on field f", E}}},
        {"the field Default with a query but neither box nor resource", L"StringQuery a", {}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since all cases share the same two expectations.
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(c.script);
        EXPECT_EQ(parsed.messages, c.messages);
        // Ties the verdict to the list: a script is valid exactly when its case expects no
        // message.
        EXPECT_EQ(parsed.valid, c.messages.empty());
    }
}

// Looks at the stored fields and not at the messages. The script leaves g without box, resource or
// query, and the field is still there to be read.
TEST_F(InkSearchScriptCheck, FieldsKeepTheirSettingsAndQueries)
{
    const Parsed parsed = parse(kField + L"CaseSensitivity false\nInterpretWildcards true\n"
                                         L"InterpretWildcards false\nSetFindScoreThreshold 45\n"
                                         L"BooleanQuery   'a' NEAR {voc.res}  \nStartField g\n");
    // Three fields for two StartField lines: index 0 is the field that exists before the first
    // StartField, so f is 1 and g is 2. The assertion stops the test before a missing field is
    // indexed.
    ASSERT_EQ(parsed.fields.size(), 3u);
    const InkSearchRecognitionField& f = parsed.field(1);
    // isSet() tells a value given by the script from a default. Here both the flag and the value
    // false, the opposite of the default checked on g, must have arrived.
    EXPECT_TRUE(f.caseSensitive().isSet());
    EXPECT_FALSE(f.caseSensitive().value());
    // The wildcards setting stays "not set" even after two lines, in keeping with its being
    // allowed again and again. The value still follows the script: true, then false, ends as
    // false.
    EXPECT_FALSE(f.interpretWildcards().isSet());
    EXPECT_FALSE(f.interpretWildcards().value());
    EXPECT_EQ(f.findScoreThreshold().value(), 45u);
    // Blanks around the query are dropped and those inside it stay, so the three before 'a' and
    // the two after the brace are gone.
    EXPECT_EQ(f.booleanQuery(), L"'a' NEAR {voc.res}");

    // A new field starts from the defaults.
    const InkSearchRecognitionField& g = parsed.field(2);
    // f changed its case sensitivity to false and its find threshold to 45, so true and 30 here
    // also show that nothing carries over from the field before.
    EXPECT_TRUE(g.accentuationSensitive().value());
    EXPECT_TRUE(g.caseSensitive().value());
    EXPECT_FALSE(g.slimIndexing().value());
    EXPECT_EQ(g.findScoreThreshold().value(), 30u);
    EXPECT_EQ(g.accuracyCompromise().value(), 128u);
    EXPECT_TRUE(g.booleanQuery().empty());
}
