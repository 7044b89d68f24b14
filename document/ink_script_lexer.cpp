/*
 * Splits a byte stream into ink script tokens. One byte of lookahead chooses between white space,
 * comma, string and run; a run is collected up to the next delimiter and classified as a whole,
 * while a string is decoded byte by byte. Bytes are fetched on demand into one buffer, and those
 * before tokenStart_ may be discarded at each refill, so text that must last is copied out. The
 * string condition and the decoded text survive between calls to next(), which lets a string go on
 * after a rejected escape.
 */
#include "document/ink_script_lexer.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>
#include <string_view>

namespace quillane {

namespace {

// 9 to 13 are tab, LF, VT, FF and CR. Fixed values keep the scan independent of the process
// locale.
bool isWhiteSpace(int c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isDelimiter(int c)
{
    return isWhiteSpace(c) || c == ',' || c == '"';
}

bool isLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

int hexValue(int c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Walks one run of non-delimiter bytes.
class RunCursor {
public:
    // Only a view is held, so the run's characters must outlive the cursor.
    explicit RunCursor(std::string_view run) : run_(run) {}

    bool atEnd() const { return index_ == run_.size(); }
    // The cast keeps bytes from 0x80 on positive, so that none is mistaken for the end marker -1.
    int peek() const { return atEnd() ? -1 : static_cast<unsigned char>(run_[index_]); }
    bool take(char c)
    {
        if (peek() != static_cast<unsigned char>(c))
            return false;
        ++index_;
        return true;
    }
    // A maximal run of digits; empty when there is none.
    std::string_view digits()
    {
        const std::size_t start = index_;
        while (isDigit(peek()))
            ++index_;
        return run_.substr(start, index_ - start);
    }
    void skipLettersAndDigits()
    {
        while (isLetter(peek()) || isDigit(peek()))
            ++index_;
    }

private:
    std::string_view run_;
    std::size_t index_ = 0;
};

// Decimal digits, optionally signed, as a 32-bit int; false on overflow.
bool toInt32(std::string_view text, std::int32_t& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // from_chars accepts a minus but no plus, hence the step above. On overflow it leaves value
    // unchanged, so callers keep whatever they put there.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Decimal conversion the classic way, whatever locale the process has.
double toDouble(const std::string& text)
{
    // Made once and kept for the life of the process. In the "C" locale the decimal separator is
    // always a point.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (classic == locale_t(nullptr))
        return std::strtod(text.c_str(), nullptr);
    return strtod_l(text.c_str(), nullptr, classic);
}

// Names joined by single points, each starting with a letter or underscore: "_a1" and "Page.x"
// pass, while "Page.", "a..b" and "a.1" do not.
bool isKeyword(std::string_view run)
{
    RunCursor cursor(run);
    if (!isLetter(cursor.peek()))
        return false;
    cursor.skipLettersAndDigits();
    while (cursor.take('.')) {
        if (!isLetter(cursor.peek()))
            return false;
        cursor.skipLettersAndDigits();
    }
    return cursor.atEnd();
}

// A fraction or an exponent is required, and a point needs digits after it: ".5", "-2.0" and "1e3"
// are reals, "12" and "5." are not.
bool isReal(std::string_view run)
{
    RunCursor cursor(run);
    if (!cursor.take('+'))
        cursor.take('-');
    const bool integerPart = !cursor.digits().empty();
    bool fraction = false;
    if (cursor.take('.')) {
        if (cursor.digits().empty())
            return false;
        fraction = true;
    }
    if (!integerPart && !fraction)
        return false;
    bool exponent = false;
    if (cursor.take('e') || cursor.take('E')) {
        if (!cursor.take('+'))
            cursor.take('-');
        if (cursor.digits().empty())
            return false;
        exponent = true;
    }
    return cursor.atEnd() && (fraction || exponent);
}

// Integers and ranges; 0 when the run is none of them.
int integerOrRange(std::string_view run, InkScriptToken& token)
{
    RunCursor cursor(run);
    std::string_view parts[4];
    int code = 0;
    // A signed number is never part of a range: in "-5-7" the cursor is not at the end after 5, so
    // the result is 0. run.front() needs a run that is not empty, which classifyRun checks first.
    if (run.front() == '+' || run.front() == '-') {
        cursor.take(run.front());
        if (cursor.digits().empty() || !cursor.atEnd())
            return 0;
        // The sign stays in the text, so -2147483648 still fits. A number that is too large keeps
        // its token code and is only flagged.
        token.overflow = !toInt32(run, token.integers[0]);
        return InkTokenSignedInteger;
    }
    parts[0] = cursor.digits();
    if (parts[0].empty())
        return 0;
    if (cursor.atEnd()) {
        code = InkTokenUnsignedInteger;
    } else if (cursor.take(':')) {
        // first:point-last[:point]
        parts[1] = cursor.digits();
        if (parts[1].empty() || !cursor.take('-'))
            return 0;
        parts[2] = cursor.digits();
        if (parts[2].empty())
            return 0;
        if (cursor.take(':') && (parts[3] = cursor.digits()).empty())
            return 0;
        code = InkTokenInkRange;
    } else if (cursor.take('-')) {
        // first-last or first-last:point
        parts[2] = cursor.digits();
        if (parts[2].empty())
            return 0;
        if (cursor.take(':')) {
            parts[3] = cursor.digits();
            if (parts[3].empty())
                return 0;
            code = InkTokenInkRange;
        } else {
            code = InkTokenIntegerRange;
        }
    }
    if (code == 0 || !cursor.atEnd())
        return 0;

    // The token is written only after the whole shape has matched, so a run that returns 0 leaves
    // it untouched for the real number test.
    bool fits = true;
    const auto value = [&](std::string_view digits, std::int32_t missing) {
        std::int32_t v = missing;
        if (!digits.empty() && !toInt32(digits, v))
            fits = false;
        return v;
    };
    if (code == InkTokenUnsignedInteger) {
        token.integers[0] = value(parts[0], 0);
    } else if (code == InkTokenIntegerRange) {
        token.integers[0] = value(parts[0], 0);
        token.integers[1] = value(parts[2], 0);
    } else {
        token.integers[0] = value(parts[0], 0);
        token.integers[1] = value(parts[1], 0);
        token.integers[2] = value(parts[2], 0);
        // The points left out differ: "5-7:9" gives 5, 0, 7, 9, since the first point defaults to
        // 0, while "1:2-3" gives 1, 2, 3, -1, where -1 marks an absent last point.
        token.integers[3] = value(parts[3], -1);
    }
    token.overflow = !fits;
    return code;
}

// The token that a whole run between delimiters forms, else junk.
int classifyRun(const std::string& run, InkScriptToken& token)
{
    if (run.empty())
        return InkTokenJunk;
    // Keywords go first, but no run fits two kinds: they start with a letter or underscore,
    // numbers do not, and integers lack the fraction or exponent that reals need.
    if (isKeyword(run)) {
        token.text = run;
        return InkTokenKeyword;
    }
    if (const int code = integerOrRange(run, token))
        return code;
    if (isReal(run)) {
        const double value = toDouble(run);
        // Written as a negation so that NaN would count as overflow as well as infinity. "1e39" is
        // a valid double but exceeds FLT_MAX, so it gives 0 with the flag set.
        token.overflow = !(std::fabs(value) <= FLT_MAX);
        token.number = token.overflow ? 0.0f : static_cast<float>(value);
        return InkTokenReal;
    }
    return InkTokenJunk;
}

} // namespace

InkScriptLexer::InkScriptLexer(ByteReadFunction read, void* context)
    : read_(read), context_(context), buffer_(initialBufferSize + 1)
{
}

bool InkScriptLexer::fill()
{
    if (endOfInput_)
        return false;
    // Moves the bytes still needed to the front and shifts both offsets with them. With
    // tokenStart_ 90, position_ 95 and dataEnd_ 100, ten bytes move and the offsets become 0, 5
    // and 10.
    if (tokenStart_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + tokenStart_, dataEnd_ - tokenStart_);
        position_ -= tokenStart_;
        dataEnd_ -= tokenStart_;
        tokenStart_ = 0;
    }
    if (dataEnd_ == buffer_.size()) {
        // One token fills the buffer; grow by half so that long tokens do not
        // cost quadratic copying.
        buffer_.resize(buffer_.size() + std::max<std::size_t>(128, buffer_.size() / 2));
    }
    const std::size_t room = buffer_.size() - dataEnd_;
    const std::size_t n = read_ != nullptr ? read_(buffer_.data() + dataEnd_, room, context_) : 0;
    if (n == 0) {
        // The first empty read is final: the read function is not called again.
        endOfInput_ = true;
        return false;
    }
    // Limits the count to the room offered, so dataEnd_ cannot pass the buffer's end.
    dataEnd_ += std::min(n, room);
    return true;
}

int InkScriptLexer::peek(std::size_t ahead)
{
    // Loops because one read may deliver fewer bytes than the lookahead needs. A refill can move
    // or reallocate the buffer, so pointers into it do not survive this call, while offsets from
    // the members do.
    while (position_ + ahead >= dataEnd_) {
        if (!fill())
            return -1;
    }
    return static_cast<unsigned char>(buffer_[position_ + ahead]);
}

bool InkScriptLexer::endOfInput() const
{
    // Reads nothing itself, so it turns true only after an earlier peek has met the end.
    return endOfInput_ && position_ >= dataEnd_;
}

void InkScriptLexer::skipByteOrderMark()
{
    // Nothing is consumed unless all three bytes match; a partial mark stays to be scanned as
    // ordinary input.
    if (peek(0) == 0xEF && peek(1) == 0xBB && peek(2) == 0xBF)
        position_ += 3;
}

void InkScriptLexer::countLineEnd(int byte)
{
    // LF, a lone CR and CR LF each end one line.
    if (byte == '\n' || (byte == '\r' && peek() != '\n'))
        ++line_;
}

void InkScriptLexer::keepTokenText()
{
    tokenText_.assign(buffer_.data() + tokenStart_, position_ - tokenStart_);
}

int InkScriptLexer::next(InkScriptToken& token)
{
    token = InkScriptToken();
    if (!started_) {
        started_ = true;
        skipByteOrderMark();
    }
    // A string left open by a rejected escape resumes here, before any byte is taken as the start
    // of a new token.
    if (condition_ != Normal)
        return token.code = scanString(token);

    tokenStart_ = position_;
    tokenText_.clear();
    int c = peek();
    if (c < 0)
        return token.code = InkTokenEnd;
    if (isWhiteSpace(c)) {
        // The run is not kept: nothing reports white space.
        do {
            ++position_;
            countLineEnd(c);
            // Moving the start along lets a refill drop the spaces already passed, so a long run
            // of them does not make the buffer grow.
            tokenStart_ = position_;
            c = peek();
        } while (c >= 0 && isWhiteSpace(c));
        return token.code = InkTokenSpace;
    }
    if (c == ',') {
        ++position_;
        keepTokenText();
        return token.code = InkTokenComma;
    }
    if (c == '"') {
        ++position_;
        condition_ = InString;
        string_.clear();
        return token.code = scanString(token);
    }
    return token.code = scanRun(token);
}

int InkScriptLexer::scanRun(InkScriptToken& token)
{
    // A zero byte is an ordinary byte here, so the scan always moves on.
    for (int c = peek(); c >= 0 && !isDelimiter(c); c = peek())
        ++position_;
    keepTokenText();
    // next() calls this only at a byte that is no delimiter, so the run holds at least one byte.
    // Having been copied, it no longer depends on the buffer.
    return classifyRun(tokenText_, token);
}

int InkScriptLexer::scanString(InkScriptToken& token)
{
    for (;;) {
        // Decoded bytes live in string_, so the raw ones can be dropped at once. After a backslash
        // this also marks where the escape's own text begins.
        tokenStart_ = position_;
        const int c = peek();
        if (c < 0) {
            // The unfinished string is lost.
            const int code = condition_ == AfterBackslash ? InkTokenEndInEscape : InkTokenEndInString;
            condition_ = Normal;
            tokenText_.clear();
            return code;
        }
        if (condition_ == AfterBackslash) {
            const int code = scanEscape();
            // Reset before the code is returned, so the next call goes on behind the escape with
            // the text collected so far.
            condition_ = InString;
            if (code != 0)
                return code;
            continue;
        }
        ++position_;
        if (c == '"') {
            condition_ = Normal;
            // The null check gives assign a valid pointer even if the buffer has no storage.
            // Passing the length keeps zero bytes inside the string.
            token.text.assign(string_.data() != nullptr ? string_.data() : "", string_.length());
            tokenText_ = token.text;
            return InkTokenString;
        }
        if (c == '\\') {
            condition_ = AfterBackslash;
            continue;
        }
        if (!string_.appendByte(static_cast<char>(c)))
            throw std::bad_alloc();
        // A plain line end inside the quotes is part of the string and still counts as a line.
        countLineEnd(c);
    }
}

int InkScriptLexer::scanEscape()
{
    const int c = peek();
    int value = -1;
    switch (c) {
    case 'a': value = 7; break;
    case 'b': value = 8; break;
    case 'f': value = 12; break;
    case 'n': value = 10; break;
    case 'r': value = 13; break;
    case 't': value = 9; break;
    case 'v': value = 11; break;
    default: break;
    }
    if (value >= 0) {
        ++position_;
    } else if (isDigit(c)) {
        // Up to three digits in base 8, where 8 and 9 count as digits too.
        value = 0;
        for (int k = 0; k < 3 && isDigit(peek()); ++k) {
            // "\101" gives 65. "\389" runs 3, 32, 265 and is therefore rejected below, as is
            // "\400" with 256.
            value = value * 8 + (peek() - '0');
            ++position_;
        }
    } else if (c == 'x' && hexValue(peek(1)) >= 0) {
        ++position_;
        value = 0;
        // Saturates: anything from 256 on is dropped anyway.
        for (int digit = hexValue(peek()); digit >= 0; digit = hexValue(peek())) {
            // There is no limit on the digits: "\x0041" gives 65, while "\x1234" runs 1, 18, 256,
            // 256 and stays out of range without overflowing.
            value = std::min(value * 16 + digit, 256);
            ++position_;
        }
    } else if (c == '\n' || c == '\r') {
        // An escaped line end continues the string without adding to it.
        ++position_;
        if (c == '\r' && peek() == '\n')
            ++position_;
        // Counted directly, since CR LF has been consumed as one line end here.
        ++line_;
        return 0;
    } else {
        // Any other byte stands for itself, which is how a quote or a backslash gets into a
        // string; an x without a hex digit gives a plain x. scanString has ruled out the end of
        // input, so c is a real byte.
        value = c;
        ++position_;
    }
    if (value >= 256) {
        // The backslash was consumed before tokenStart_ was set, so it is put back in front for
        // the reported text. The string itself gains nothing from the escape.
        tokenText_ = "\\";
        tokenText_.append(buffer_.data() + tokenStart_, position_ - tokenStart_);
        return InkTokenRejectedEscape;
    }
    if (!string_.appendByte(static_cast<char>(value)))
        throw std::bad_alloc();
    return 0;
}

} // namespace quillane
