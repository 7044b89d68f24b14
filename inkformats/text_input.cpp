/*
 * Turns single lines of text into numbers and tidies the bytes around them. Numbers are scanned
 * straight from the characters, and a classic-locale stream is built only for a value outside the
 * double range. Nothing is kept between calls.
 */
#include "text_input.h"

#include "stream_number.h"

namespace qz {

std::istringstream classicLineStream(const std::string& line)
{
    std::istringstream stream(line);
    stream.imbue(std::locale::classic());
    return stream;
}

namespace {

// A value beyond the double range one way or the other is the stream's to
// decide (overflow fails, underflow gives the tiny value).
bool readStreamDouble(const char*& p, const char* end, double& value)
{
    const char* start = p;
    switch (readStreamNumber(p, end, value)) {
    case StreamNumber::Read: return true;
    case StreamNumber::NotRead: return false;
    case StreamNumber::OutOfRange: break;
    }
    // The scan has moved p past the number, so start to p is its text and p already stands where
    // the next number begins.
    std::istringstream run = classicLineStream(std::string(start, p));
    return static_cast<bool>(run >> value);
}

} // namespace

bool readNumberPair(const std::string& line, double& x, double& y)
{
    const char* p = line.data();
    const char* end = p + line.size();
    // y is read from where x stopped, so a line holding one number fails with x already stored.
    return readStreamDouble(p, end, x) && readStreamDouble(p, end, y);
}

void skipByteOrderMark(std::istream& input)
{
    // Peeking leaves the byte in place, so a file without the mark loses nothing.
    if (input.peek() == 0xEF)
        input.ignore(3);
}

void dropCarriageReturn(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

void completeLineEnd(std::istream& input, int taken)
{
    if (taken == '\r' && input.peek() == '\n')
        input.get();
}

uint32_t leadingHexValue(const std::string& text, size_t start)
{
    uint32_t value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value << 4 | digit;
    }
    return value;
}

} // namespace qz
