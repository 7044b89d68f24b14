/*
 * Reads bytes from the source in blocks and turns them into calls of the virtual handlers as it
 * goes. The main loop takes the text up to a '<', then lets the next byte choose the parser for
 * that piece of markup, which consumes it to its end. All of them collect into the one token,
 * which the next name, value or text overwrites. A malformed piece sets the error and stops the
 * parse, while input that ends between pieces ends the document.
 */
#include "xml_parser.h"

#include <cstdint>
#include <cstring>

namespace qz {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool isWhiteSpace(int c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

} // namespace

// To be called only when every byte of the block has been used, since the new block overwrites it.
// After the end of the source both positions are 0, so the next read asks the source again.
bool XmlParser::refill()
{
    const std::streamsize n = source->sgetn(ahead, sizeof ahead);
    next = 0;
    end = n > 0 ? static_cast<size_t>(n) : 0;
    return end > 0;
}

template <class Find>
bool XmlParser::appendUntil(Find find)
{
    for (;;) {
        if (next == end && !refill())
            return false;
        const char* from = ahead + next;
        const char* stop = find(from, ahead + end);
        token.append(from, stop);
        next = static_cast<size_t>(stop - ahead);
        // A stop at the end of the block means that nothing was found: the piece is kept and the
        // search goes on in the next block. A stop before it stays unread, for the caller to take.
        if (next < end)
            return true;
    }
}

namespace {

// Finders of appendUntil: the first stopping byte in [from, to), or to.
auto byteFinder(int byte)
{
    return [byte](const char* from, const char* to) {
        const void* found = std::memchr(from, byte, static_cast<size_t>(to - from));
        return found != nullptr ? static_cast<const char*>(found) : to;
    };
}

const char* nameEnd(const char* from, const char* to)
{
    while (from < to && !isWhiteSpace(*from) && *from != '/' && *from != '=' && *from != '>')
        ++from;
    return from;
}

} // namespace

int XmlParser::peek()
{
    if (next == end && !refill())
        return kEnd;
    // Through unsigned char, so that a byte 0xFF gives 255 and cannot be mistaken for kEnd.
    return static_cast<unsigned char>(ahead[next]);
}

int XmlParser::take()
{
    if (next == end && !refill())
        return kEnd;
    return static_cast<unsigned char>(ahead[next++]);
}

void XmlParser::skipWhiteSpace()
{
    while (isWhiteSpace(peek()))
        take();
}

// Bytes taken before a mismatch, and the mismatching one, are not given back, so this suits only
// places where a mismatch fails the whole construct.
bool XmlParser::expect(const char* bytes)
{
    for (; *bytes != '\0'; ++bytes) {
        if (take() != static_cast<unsigned char>(*bytes))
            return false;
    }
    return true;
}

// Fails only when the input ends; a stopping byte at once gives an empty name and still succeeds.
bool XmlParser::readName()
{
    token.clear();
    return appendUntil(nameEnd);
}

bool XmlParser::readQuotedValue()
{
    // The opening quote alone can close the value, so "it's" in double quotes keeps its
    // apostrophe.
    const int quote = take();
    if (quote != '"' && quote != '\'')
        return false;
    token.clear();
    if (!appendUntil(byteFinder(quote)))
        return false;
    take();
    return true;
}

bool XmlParser::readText()
{
    // Blanks before the text are dropped and those after it are kept: "  a b <" reports "a b ".
    // Blanks alone report nothing.
    skipWhiteSpace();
    token.clear();
    // Text after the last markup is never reported; false tells parse that the document is over.
    if (!appendUntil(byteFinder('<')))
        return false;
    take();
    if (!token.empty())
        characters(token);
    return true;
}

// After "<!-": the opening's own dashes never count towards the closing "-->".
bool XmlParser::parseComment()
{
    if (take() != '-')
        return false;
    int dashes = 0;
    for (;;) {
        const int c = take();
        if (c == kEnd)
            return false;
        // Two or more, so that "--->" closes the comment as well.
        if (c == '>' && dashes >= 2)
            return true;
        dashes = c == '-' ? dashes + 1 : 0;
    }
}

// After "<?".
bool XmlParser::parseProcessingInstruction()
{
    // Starts as no byte at all, so the '?' of the opening does not make "<?>" a complete
    // instruction.
    int previous = kEnd;
    for (;;) {
        const int c = take();
        if (c == kEnd)
            return false;
        if (c == '>' && previous == '?')
            return true;
        previous = c;
    }
}

// After "<![".
bool XmlParser::parseCData()
{
    if (!expect("CDATA["))
        return false;
    token.clear();
    for (;;) {
        const int c = take();
        if (c == kEnd)
            return false;
        token.push_back(static_cast<char>(c));
        const size_t n = token.size();
        // Looking at the last three bytes collected gets "]]]>" right: it closes and leaves one
        // ']' as content. Unlike plain text, the content keeps its leading blanks and is reported
        // even when empty.
        if (n >= 3 && token[n - 3] == ']' && token[n - 2] == ']' && token[n - 1] == '>') {
            token.resize(n - 3);
            characters(token);
            return true;
        }
    }
}

// After "<!D".
bool XmlParser::parseDoctype()
{
    if (!expect("OCTYPE") || !isWhiteSpace(take()))
        return false;
    skipWhiteSpace();
    if (!readName())
        return false;
    skipWhiteSpace();
    int c = take();
    // SYSTEM and PUBLIC both end with a system identifier, read once below; PUBLIC has its public
    // identifier before it. Both values are checked for form only and then overwritten in token.
    bool systemId = false;
    if (c == 'S') {
        if (!expect("YSTEM") || !isWhiteSpace(take()))
            return false;
        systemId = true;
    } else if (c == 'P') {
        if (!expect("UBLIC") || !isWhiteSpace(take()))
            return false;
        skipWhiteSpace();
        if (!readQuotedValue())
            return false;
        systemId = true;
    }
    if (systemId) {
        skipWhiteSpace();
        if (!readQuotedValue())
            return false;
        skipWhiteSpace();
        // On each way here c is the first byte not yet judged: '[' opens the subset, '>' ends the
        // doctype.
        c = take();
    }
    if (c == '[') {
        if (!parseInternalSubset())
            return false;
        skipWhiteSpace();
        c = take();
    }
    return c == '>';
}

// After '['; ends at the closing ']'.
bool XmlParser::parseInternalSubset()
{
    for (;;) {
        skipWhiteSpace();
        const int c = take();
        if (c == kEnd)
            return false;
        if (c == ']')
            return true;
        // Anything between declarations, such as a parameter entity reference, is passed over.
        if (c != '<')
            continue;
        const int kind = take();
        if (kind == '?') {
            if (!parseProcessingInstruction())
                return false;
        } else if (kind == '!') {
            int d = take();
            if (d == '-') {
                if (!parseComment())
                    return false;
                continue;
            }
            // A declaration: quoted text may hold '>'.
            for (;;) {
                if (d == kEnd)
                    return false;
                if (d == '>')
                    break;
                if (d == '"' || d == '\'') {
                    const int quote = d;
                    do {
                        d = take();
                        if (d == kEnd)
                            return false;
                    } while (d != quote);
                }
                // After quoted text d is still the closing quote; moving on here keeps it from
                // opening another one.
                d = take();
            }
        } else {
            return false;
        }
    }
}

// After "</".
bool XmlParser::parseEndTag()
{
    if (!readName())
        return false;
    const std::string name = token;
    skipWhiteSpace();
    if (take() != '>')
        return false;
    endElement(name);
    return true;
}

// At the first byte of the name.
bool XmlParser::parseStartTag()
{
    if (!readName())
        return false;
    // Copied because the attributes below reuse token, while the name is needed again for an empty
    // element.
    const std::string name = token;
    startElement(name);
    for (;;) {
        skipWhiteSpace();
        const int c = peek();
        if (c == '/') {
            // An empty element gets the same calls as a pair of tags: <a b="1"/> gives
            // startElement, attribute, endAttributes and endElement.
            endAttributes();
            endElement(name);
            take();
            return take() == '>';
        }
        if (c == '>') {
            take();
            endAttributes();
            return true;
        }
        if (!readName())
            return false;
        // Copied before the value overwrites it in token.
        const std::string attributeName = token;
        skipWhiteSpace();
        if (take() != '=')
            return false;
        skipWhiteSpace();
        if (!readQuotedValue())
            return false;
        attribute(attributeName, token);
    }
}

void XmlParser::parse()
{
    // No handler is called at all in this case.
    if (source == nullptr) {
        error = "Source is null";
        return;
    }
    startDocument();
    for (;;) {
        if (!readText()) {
            endDocument();
            return;
        }
        const char* failure = nullptr;
        // Only peeked, so that in the default case the first byte of the element's name is still
        // there to read.
        switch (peek()) {
        case '!': {
            take();
            const int c = take();
            if (c == '-') {
                if (!parseComment())
                    failure = "Parse comment failed";
            } else if (c == 'D') {
                if (!parseDoctype())
                    failure = "Parse doctype failed";
            } else if (c == '[') {
                if (!parseCData())
                    failure = "Parse CD failed";
            } else {
                failure = "Unexpected character";
            }
            break;
        }
        case '/':
            take();
            if (!parseEndTag())
                failure = "Parse end of tag failed";
            break;
        case '?':
            take();
            if (!parseProcessingInstruction())
                failure = "Parse ? failed";
            break;
        default:
            if (!parseStartTag())
                failure = "Parse start of tag failed";
            break;
        }
        if (failure != nullptr) {
            // Replaces an error set by a subclass, and endDocument is not called. When the parse
            // completes, a subclass's error stays and ok() is false.
            error = failure;
            return;
        }
    }
}

namespace {

int32_t base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return 0;
    return -1;
}

} // namespace

bool decodeBase64(const std::vector<char>& text, std::vector<unsigned char>& bytes)
{
    const size_t n = text.size();
    // This also guarantees the two last bytes that the padding test reads.
    if (n == 0 || n % 4 != 0)
        return false;
    bytes.resize(n / 4 * 3);
    for (size_t i = 0, o = 0; i < n; i += 4, o += 3) {
        // Unsigned so that the -1 of a stray byte wraps instead of overflowing.
        uint32_t v = 0;
        // "TWE=" has the values 19, 22, 4 and 0, which make 0x4D6100: bytes 4D, 61 and 00, the
        // last removed below for its '='.
        for (size_t k = 0; k < 4; ++k)
            v = v * 64 + static_cast<uint32_t>(base64Value(text[i + k]));
        bytes[o] = static_cast<unsigned char>(v >> 16);
        bytes[o + 1] = static_cast<unsigned char>(v >> 8);
        bytes[o + 2] = static_cast<unsigned char>(v);
    }
    if (text[n - 1] == '=')
        bytes.pop_back();
    if (text[n - 2] == '=')
        bytes.pop_back();
    return true;
}

} // namespace qz
