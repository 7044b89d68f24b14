#include "text_input.h"

namespace qz {

std::istringstream classicLineStream(const std::string& line)
{
    std::istringstream stream(line);
    stream.imbue(std::locale::classic());
    return stream;
}

void skipByteOrderMark(std::istream& input)
{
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
        value = value << 4 | digit;
    }
    return value;
}

} // namespace qz
