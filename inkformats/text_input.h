// Helpers shared by the readers of text ink formats.
#pragma once

#include "document_reader.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <locale>
#include <sstream>
#include <string>

namespace qz {

// Ink text files always use '.' as the decimal point, so numbers are read in
// the classic locale whatever locale the process or the stream was given.
class ClassicLocaleScope {
public:
    explicit ClassicLocaleScope(std::istream& input) : input_(input), previous_(input.imbue(std::locale::classic())) {}
    ~ClassicLocaleScope() { input_.imbue(previous_); }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    std::istream& input_;
    std::locale previous_;
};

// A stream over one line of text, reading numbers in the classic locale.
std::istringstream classicLineStream(const std::string& line);

// Skips a UTF-8 byte order mark: three bytes when the first one is 0xEF.
void skipByteOrderMark(std::istream& input);

// Removes one carriage return at the end of a line read up to its line feed.
void dropCarriageReturn(std::string& line);

// After a line-end byte already taken: takes the line feed of a CR LF pair, so
// that a file written with CR LF line ends reads like its LF twin.
void completeLineEnd(std::istream& input, int taken);

// The number at the start of the text (after blanks), read as a stream in the
// classic locale reads it; false, leaving value as it was, when none reads.
template <class Number>
bool readLeadingNumber(const std::string& text, Number& value)
{
    std::istringstream stream = classicLineStream(text);
    Number read{};
    if (!(stream >> read))
        return false;
    value = read;
    return true;
}

// The hexadecimal digits (either case) from position start up to the first
// other character, as a number of which only the low 32 bits are kept; 0
// when there are none.
uint32_t leadingHexValue(const std::string& text, size_t start);

} // namespace qz
