#include "unp_reader.h"

#include "reader_support.h"
#include "text_input.h"

namespace qz {

bool UnpReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    ClassicLocaleScope classic(input);
    handler.startPage();
    skipByteOrderMark(input);
    handler.startInk();
    // A stroke is ended exactly once, and never dropped: a repeated pen-up
    // adds no copy, and a pen-down or the end of the file ends an open one.
    bool penDown = false;
    std::string text;
    while (std::getline(input, text)) {
        if (text.empty())
            continue;
        if (text[0] != '.') {
            if (!penDown)
                continue;
            double x = 0;
            double y = 0;
            if (readNumberPair(text, x, y))
                handler.addPoint(truncateTo<int>(x), truncateTo<int>(y), 0, 1);
        } else if (text.compare(0, 9, ".PEN_DOWN") == 0) {
            if (penDown)
                handler.endStroke();
            handler.startStroke();
            penDown = true;
        } else if (text.compare(0, 7, ".PEN_UP") == 0) {
            if (penDown)
                handler.endStroke();
            penDown = false;
        }
    }
    if (penDown)
        handler.endStroke();
    handler.endInk();
    handler.endPage();
    return input.eof();
}

} // namespace qz
