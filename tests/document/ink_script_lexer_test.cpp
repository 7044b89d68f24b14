/*
 * Checks how script text is split into tokens. tokensOf runs a lexer over input that arrives in
 * chunks of a chosen size and has describe turn each token into a short text, so a test compares
 * plain lists. The same lists must come out for each chunk size, which shows that tokens split
 * between two reads are put together again. The last test follows the line counter instead.
 */
#include "document/ink_script_lexer.h"
#include "ink_script_support.h"

#include <gtest/gtest.h>

using namespace quillane;
using quillane::testing::ChunkedInput;
using quillane::testing::shortNumber;

namespace {

// Shows the value a token of this code carries, with as many integers as its kind uses. Junk and
// rejected escapes have their text in the lexer rather than the token, so this must run before the
// next token is read.
std::string describe(int code, const InkScriptToken& t, const InkScriptLexer& lexer)
{
    const std::string over = t.overflow ? " overflow" : "";
    const auto ints = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += " " + std::to_string(t.integers[i]);
        return s;
    };
    switch (code) {
    case InkTokenKeyword: return "kwd " + t.text;
    case InkTokenReal: return "real " + shortNumber(t.number) + over;
    case InkTokenSignedInteger: return "int" + ints(1) + over;
    case InkTokenUnsignedInteger: return "uint" + ints(1) + over;
    case InkTokenInkRange: return "ink" + ints(4) + over;
    case InkTokenIntegerRange: return "range" + ints(2) + over;
    case InkTokenString: return "str " + t.text;
    case InkTokenComma: return ",";
    case InkTokenSpace: return "_";
    case InkTokenJunk: return "junk " + lexer.tokenText();
    case InkTokenRejectedEscape: return "escape " + lexer.tokenText();
    case InkTokenEnd: return "end";
    case InkTokenEndInString: return "end in string";
    case InkTokenEndInEscape: return "end in escape";
    default: return "? " + std::to_string(code);
    }
}

std::vector<std::string> tokensOf(const std::string& text, std::size_t chunk)
{
    ChunkedInput input{text, chunk};
    InkScriptLexer lexer(ChunkedInput::read, &input);
    std::vector<std::string> tokens;
    // Limits the list so that a lexer which never reports the end makes the comparison fail
    // instead of hanging the test.
    for (int guard = 0; guard < 1000; ++guard) {
        InkScriptToken token;
        const int code = lexer.next(token);
        EXPECT_EQ(code, token.code);
        tokens.push_back(describe(code, token, lexer));
        // Tests a bit rather than the whole code, so the two ends inside a string stop the loop
        // too; their lists have no further "end" after them.
        if ((code & InkTokenEnd) != 0 && lexer.endOfInput())
            break;
    }
    return tokens;
}

} // namespace

TEST(InkScriptLexer, Tokens)
{
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> tokens;
    };
    // An ink range always shows four numbers: a missing first point reads 0 and a missing last
    // point -1, so 1:2-3 gives 1 2 3 -1. An escape above one byte, such as \400 (256), is reported
    // before its string, which then goes on without it. A number that overflows reads 0 with the
    // flag set, but 1e-50 simply becomes 0. The zero-byte case passes its length of 11, since a
    // literal would end at the first zero.
    const std::vector<Case> cases = {
        {"keywords", "ABC A.B.C a_1 _x9", {"kwd ABC", "_", "kwd A.B.C", "_", "kwd a_1", "_", "kwd _x9", "end"}},
        {"a value must end at a delimiter", "A.1 A. 1. 1x 5-", {"junk A.1", "_", "junk A.", "_", "junk 1.", "_",
                                                               "junk 1x", "_", "junk 5-", "end"}},
        {"integers", "12 +5 -5 007", {"uint 12", "_", "int 5", "_", "int -5", "_", "uint 7", "end"}},
        {"reals", "1.5 .5 1e5 -2.5E-1 +.5 -3.", {"real 1.5", "_", "real 0.5", "_", "real 100000", "_", "real -0.25",
                                                "_", "real 0.5", "_", "junk -3.", "end"}},
        {"ranges", "5-7 1:2-3 1:2-3:4 1-2:3 1:-3 1-2-3 +1-2",
         {"range 5 7", "_", "ink 1 2 3 -1", "_", "ink 1 2 3 4", "_", "ink 1 0 2 3", "_", "junk 1:-3", "_",
          "junk 1-2-3", "_", "junk +1-2", "end"}},
        {"commas and white space", "1,2 ,3\t\r\n4", {"uint 1", ",", "uint 2", "_", ",", "uint 3", "_", "uint 4", "end"}},
        {"a quote ends a value", "abc\"x\"7", {"kwd abc", "str x", "uint 7", "end"}},
        {"junk runs to the next delimiter", "#x ; (a) + - #,1", {"junk #x", "_", "junk ;", "_", "junk (a)", "_",
                                                               "junk +", "_", "junk -", "_", "junk #", ",", "uint 1",
                                                               "end"}},
        {"octal-like escapes", "\"a\\101b\\400c\\9\"", {"escape \\400", "str aAbc\x09", "end"}},
        {"letter escapes", "\"\\a\\b\\f\\n\\r\\t\\v\\q\\\"\"", {"str \a\b\f\n\r\t\vq\"", "end"}},
        {"hexadecimal escapes", "\"\\x41\\x\\x000000000042\\xFFFFFFFFFFFF\"",
         {"escape \\xFFFFFFFFFFFF", "str AxB", "end"}},
        {"line ends in strings", "\"a\nb\\\nc\\\r\nd\"", {"str a\nbcd", "end"}},
        {"end inside a string", "1 \"abc", {"uint 1", "_", "end in string"}},
        {"end after a backslash", "\"ab\\", {"end in escape"}},
        {"byte-order mark at the start", "\xEF\xBB\xBFSTROKES 1", {"kwd STROKES", "_", "uint 1", "end"}},
        {"byte-order mark elsewhere", "A \xEF\xBB\xBF", {"kwd A", "_", "junk \xEF\xBB\xBF", "end"}},
        {"zero byte", std::string("A\0B 1 \"x\0y\"", 11), {"junk " + std::string("A\0B", 3), "_", "uint 1", "_",
                                                           "str " + std::string("x\0y", 3), "end"}},
        {"32-bit limits", "2147483647 2147483648 -2147483648 -2147483649 4294967296-1 1:2-3:99999999999",
         {"uint 2147483647", "_", "uint 0 overflow", "_", "int -2147483648", "_", "int 0 overflow", "_",
          "range 0 1 overflow", "_", "ink 1 2 3 -1 overflow", "end"}},
        {"float limits", "1e39 -1e39 1e-50 3.4e38", {"real 0 overflow", "_", "real 0 overflow", "_", "real 0", "_",
                                                     "real 3.4e+38", "end"}},
        {"empty input", "", {"end"}},
    };
    for (const Case& c : cases) {
        // Chunks of 1 and 2 split nearly every token, while 4096 bytes take each of these inputs
        // in one read.
        for (const std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(4096)})
            EXPECT_EQ(tokensOf(c.input, chunk), c.tokens) << c.name << ", chunks of " << chunk;
    }
}

TEST(InkScriptLexer, LongTokensGrowTheBuffer)
{
    // Longer than the largest chunk used here, so the keyword spans at least two reads even then.
    const std::string keyword(5000, 'K');
    const std::string text(3000, 't');
    for (const std::size_t chunk : {std::size_t(7), std::size_t(4096)}) {
        EXPECT_EQ(tokensOf(keyword + " \"" + text + "\"", chunk),
                  (std::vector<std::string>{"kwd " + keyword, "_", "str " + text, "end"}))
            << "chunks of " << chunk;
    }
}

TEST(InkScriptLexer, CountsLines)
{
    // LF, CR LF and a lone CR end one line each, also inside strings.
    ChunkedInput input{"a\n\r\n\r\"x\ny\" #"};
    InkScriptLexer lexer(ChunkedInput::read, &input);
    std::vector<int> lines;
    InkScriptToken token;
    while (lexer.next(token) != InkTokenEnd)
        lines.push_back(lexer.lineNumber());
    EXPECT_EQ(lines, (std::vector<int>{1, 4, 5, 5, 5}));
}
