// The boolean query parser: the tree each text gives, or its error (code and
// UTF-8 byte position), and the message the script check and the recognizer
// show for an error. Every text here also seeds the parser's fuzz target.
#include "kinds/inksearch/bool_query.h"

#include "document/utf8_text.h"
#include "fuzz_seeds.h"

#include "engine/include/qz_engine_inksearch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const std::wstring& text)
{
    return quillane::narrowToUtf8(text);
}

// The tree written out: 'text' for a string, {name} for a vocabulary,
// OR(l, r), AND(l, r), AND_NOT(l, r), NEAR(l, r).
std::string describe(const Query& query)
{
    if (const auto* string = dynamic_cast<const StringQuery*>(&query))
        return "'" + utf8(string->text()) + "'";
    if (const auto* vocabulary = dynamic_cast<const VocabularyQuery*>(&query))
        return "{" + utf8(vocabulary->name()) + "}";
    const auto& binary = dynamic_cast<const BinaryQuery&>(query);
    const char* name = binary.op() == QZ_T_OR_QUERY        ? "OR"
                       : binary.op() == QZ_T_AND_QUERY     ? "AND"
                       : binary.op() == QZ_T_AND_NOT_QUERY ? "AND_NOT"
                       : binary.op() == QZ_T_NEAR_QUERY    ? "NEAR"
                                                           : "?";
    return std::string(name) + "(" + describe(binary.left()) + ", " + describe(binary.right()) + ")";
}

// The tree, or "error <code> at <position>".
std::string parsed(const std::string& text)
{
    qztest::fuzzSeed("bool_query", text);
    BoolQueryParser parser(true, true, false, {L"/res"});
    try {
        return describe(*parser.parse(text));
    } catch (const BoolQueryParser::Error& error) {
        return "error " + std::to_string(error.code) + " at " + std::to_string(error.position);
    }
}

struct Case {
    std::string text;
    std::string expected;
};

TEST(BoolQueryParser, TreesAndErrors)
{
    const Case cases[] = {
        // precedence and associativity
        {"'a' OR 'b' AND 'c'", "OR('a', AND('b', 'c'))"},
        {"('a' OR 'b') AND 'c'", "AND(OR('a', 'b'), 'c')"},
        {"'a' OR 'b' OR 'c'", "OR('a', OR('b', 'c'))"},
        {"'a' AND 'b' NEAR 'c'", "AND('a', NEAR('b', 'c'))"},
        {"'a' NEAR 'b' AND_NOT 'c' OR {v}", "OR(NEAR('a', AND_NOT('b', 'c')), {v})"},
        {"'a' AND_NOT 'b'", "AND_NOT('a', 'b')"},
        {"((('a')))", "'a'"},
        {" \t\r\n'a'\v\f ", "'a'"},
        // keywords are upper-case prefixes with no blank needed
        {"'a'AND'b'", "AND('a', 'b')"},
        {"'a' ORDER 'b'", "error 3 at 6"},
        {"'a' ANDNOT 'b'", "error 3 at 7"},
        {"'a' or 'b'", "error 0 at 4"},
        // leaves and their delimiters
        {"'it\\'s'", "'it's'"},
        {"'a\\b'", "'a\\b'"},
        {"{voc.res}", "{voc.res}"},
        {"{a\\}b}", "{a}b}"},
        {"''", "error 2 at 1"},
        {"'", "error 2 at 1"},
        {"{}", "error 2 at 1"},
        {"'abc", "error 4 at 4"},
        {"{voc", "error 4 at 4"},
        {"'ab\\'", "error 4 at 5"},
        // missing and stray parts
        {"", "error 2 at 0"},
        {"   ", "error 2 at 3"},
        {"x", "error 3 at 0"},
        {"'a' AND", "error 2 at 7"},
        {"'a' OR ", "error 2 at 7"},
        {"('a' OR 'b'", "error 1 at 0"},
        {"'a' (('b')", "error 0 at 4"},
        {"'a')", "error 0 at 3"},
        {"()", "error 3 at 1"},
        {"'a' 'b'", "error 0 at 4"},
        // positions are UTF-8 byte indexes
        {utf8(L"'\u00e9t\u00e9' x"), "error 0 at 8"},
        {utf8(L"'\u20ac' AND \u00e9"), "error 3 at 10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.text), c.expected) << "query: " << c.text;
}

TEST(BoolQueryParser, LeavesTakeTheParsersFlagsAndDirectories)
{
    BoolQueryParser parser(false, true, true, {L"/a", L"/b"});
    const auto query = parser.parse("'x' OR {v}");
    const auto& binary = dynamic_cast<const BinaryQuery&>(*query);
    const auto& string = dynamic_cast<const StringQuery&>(binary.left());
    EXPECT_FALSE(string.accentuationSensitive());
    EXPECT_TRUE(string.caseSensitive());
    EXPECT_TRUE(string.interpretWildcards());
    EXPECT_EQ(dynamic_cast<const VocabularyQuery&>(binary.right()).name(), L"v");
}

TEST(BoolQueryParser, QuotedTextsHoldAtMost511Bytes)
{
    EXPECT_EQ(parsed("'" + std::string(511, 'a') + "'"), "'" + std::string(511, 'a') + "'");
    EXPECT_EQ(parsed("'" + std::string(512, 'a') + "'"), "error 4 at 512");
    // The limit counts the bytes kept: an escaped quote keeps one.
    EXPECT_EQ(parsed("{" + std::string(510, 'b') + "\\}}"), "{" + std::string(510, 'b') + "}}");
}

TEST(BoolQueryParser, DeepOrLongQueriesAreRefusedNotOverflowed)
{
    // Each parenthesis and each operator nests the parse one level deeper.
    const std::string deep = std::string(100000, '(') + "'a'" + std::string(100000, ')');
    const std::string deepResult = parsed(deep);
    EXPECT_EQ(deepResult.rfind("error 2 at ", 0), 0u) << deepResult;
    std::string chain = "'a'";
    for (int i = 0; i < 100000; ++i)
        chain += " OR 'a'";
    const std::string chainResult = parsed(chain);
    EXPECT_EQ(chainResult.rfind("error 2 at ", 0), 0u) << chainResult;
    // Well inside the limit a long chain still parses.
    std::string shorter = "'a'";
    for (int i = 0; i < 400; ++i)
        shorter += " AND 'a'";
    EXPECT_EQ(parsed(shorter).rfind("AND(", 0), 0u);
}

TEST(BoolQueryParser, ErrorMessages)
{
    const std::pair<BoolQueryParser::Error, std::wstring> cases[] = {
        {{3, 0}, L"Boolean query parsing failed: character index 3 (unexpected token)"},
        {{0, 1}, L"Boolean query parsing failed: character index 0 (no corresponding closing parenthesis)"},
        {{7, 2}, L"Boolean query parsing failed: character index 7 (a query is expected)"},
        {{1, 3}, L"Boolean query parsing failed: character index 1 (unexpected character)"},
        {{4, 4}, L"Boolean query parsing failed: character index 4 (no corresponding closing character)"},
        {{9, 5}, L"Boolean query parsing failed: character index 9"},
        {{9, -1}, L"Boolean query parsing failed: character index 9"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(formatBoolQueryError(error), text);
}

} // namespace
