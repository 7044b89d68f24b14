// Scanning helpers for the text lines of UNIPEN files. A line may end in a
// carriage return, a line feed or just its terminator (the last line of a
// file without a final line feed).
#pragma once

#include <cstddef>
#include <cstring>

inline bool gtIsBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool gtIsLineEnd(char c)
{
    return c == '\r' || c == '\n' || c == '\0';
}

inline const char* gtSkipBlanks(const char* p)
{
    while (gtIsBlank(*p))
        ++p;
    return p;
}

// One past the last character of the word at p (up to a blank or the line end).
inline const char* gtWordEnd(const char* p)
{
    while (!gtIsBlank(*p) && !gtIsLineEnd(*p))
        ++p;
    return p;
}

// The first carriage return or line feed at or after p, else the terminator.
inline const char* gtLineEnd(const char* p)
{
    while (!gtIsLineEnd(*p))
        ++p;
    return p;
}

inline bool gtSpanIs(const char* begin, const char* end, const char* word)
{
    const size_t n = std::strlen(word);
    return static_cast<size_t>(end - begin) == n && std::memcmp(begin, word, n) == 0;
}

// The quoted text of a line: from after the first double quote at or after
// from up to, not including, the character before the line end (the closing
// quote). False when there is no quote or the span would be negative.
inline bool gtQuotedText(const char* from, const char** begin, size_t* length)
{
    const char* end = gtLineEnd(from);
    const char* quote = static_cast<const char*>(std::memchr(from, '"', static_cast<size_t>(end - from)));
    if (!quote || end - (quote + 1) < 1)
        return false;
    *begin = quote + 1;
    *length = static_cast<size_t>(end - 1 - *begin);
    return true;
}

// Copies n bytes into a buffer of size bytes, cut to fit with a terminator.
inline void gtCopyText(char* buffer, size_t size, const char* text, size_t n)
{
    if (!buffer || size == 0)
        return;
    if (n > size - 1)
        n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}
