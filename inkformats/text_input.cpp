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

} // namespace qz
