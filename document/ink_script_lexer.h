// The tokenizer of the recognition kit's "ink" script: bytes pulled through a
// read function become keywords, numbers, ranges, strings and the separators
// between them.
#pragma once

#include "document/byte_sources.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillane {

// Token codes are bit patterns that the argument types of the command table
// test; value tokens have codes below 256.
enum InkTokenCode : int {
    InkTokenKeyword = 1,
    InkTokenReal = 8,
    InkTokenSignedInteger = 12,
    InkTokenUnsignedInteger = 14,
    InkTokenInkRange = 32,
    InkTokenIntegerRange = 48,
    InkTokenString = 64,
    InkTokenComma = 256,
    InkTokenSpace = 512,
    InkTokenEnd = 1024,
    InkTokenEndInString = 5120,
    InkTokenEndInEscape = 9216,
    InkTokenJunk = 2048,
    InkTokenRejectedEscape = 16384,
};

struct InkScriptToken {
    int code = 0;
    std::string text;  // keywords and strings (strings after escapes)
    // Integers: [0]; integer ranges: first, last; ink ranges: first stroke,
    // first point, last stroke, last point (-1: to the end of that stroke).
    std::int32_t integers[4] = {0, 0, 0, 0};
    float number = 0;  // reals
    // A number beyond the 32-bit range it is kept in.
    bool overflow = false;
};

class InkScriptLexer {
public:
    static constexpr std::size_t initialBufferSize = 1024;

    // Throws std::bad_alloc when its buffer cannot be allocated.
    InkScriptLexer(ByteReadFunction read, void* context);

    // The next token; value tokens are described in token.
    int next(InkScriptToken& token);

    // True once the read function delivered no more bytes and every byte
    // read has been scanned.
    bool endOfInput() const;
    int lineNumber() const { return line_; }
    // The text of the last token as it stood in the input.
    const std::string& tokenText() const { return tokenText_; }

private:
    enum Condition { Normal = 1, InString = 3, AfterBackslash = 5 };

    // The byte at scan position + ahead, reading more input as needed; -1
    // when the input ends first.
    int peek(std::size_t ahead = 0);
    bool fill();
    void skipByteOrderMark();
    void countLineEnd(int byte);
    int scanRun(InkScriptToken& token);
    int scanString(InkScriptToken& token);
    int scanEscape();
    void keepTokenText();

    ByteReadFunction read_;
    void* context_;
    std::vector<char> buffer_;
    std::size_t dataEnd_ = 0;
    std::size_t position_ = 0;
    std::size_t tokenStart_ = 0;
    Condition condition_ = Normal;
    bool endOfInput_ = false;
    bool started_ = false;
    int line_ = 1;
    ByteBuffer string_;
    std::string tokenText_;
};

} // namespace quillane
