/*
 * Replays a plain list of strokes as handler calls, with one page and one ink block around the
 * whole list; the stream's fail state carries every error up to the result of read.
 */
#include "ink_reader.h"

#include "reader_support.h"
#include "text_input.h"

namespace qz {

void readStrokeList(DocumentHandler& handler, std::istream& input)
{
    int strokeCount = 0;
    if (input >> strokeCount && strokeCount < 0)
        input.setstate(std::ios::failbit);
    for (int s = 0; s < strokeCount && input.good(); ++s) {
        handler.startStroke();
        int pointCount = 0;
        if (input >> pointCount && pointCount < 1)
            input.setstate(std::ios::failbit);
        for (int i = 0; i < pointCount && input.good(); ++i) {
            double x = 0;
            double y = 0;
            // A pair cut short adds no point and ends the loop, yet endStroke still runs, so
            // starts and ends stay paired.
            if (input >> x >> y)
                handler.addPoint(truncateTo<int>(x), truncateTo<int>(y), 0, 1);
        }
        handler.endStroke();
    }
}

bool InkReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    ClassicLocaleScope classic(input);
    handler.startPage();
    handler.startInk();
    skipByteOrderMark(input);
    readStrokeList(handler, input);
    handler.endInk();
    handler.endPage();
    return !input.fail();
}

} // namespace qz
