/*
 * Reads the input line by line and reports strokes as it finds them. A line of two numbers and a
 * known word starts a stroke; its further points are then taken straight from the input until
 * something does not parse, and line reading resumes there. A page is opened by its first stroke,
 * so a page without strokes is not reported.
 */
#include "ps_reader.h"

#include "reader_support.h"
#include "text_input.h"

namespace qz {

bool PsReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    ClassicLocaleScope classic(input);
    skipByteOrderMark(input);
    if (input.fail())
        return false;
    handler.setResolution(254);
    // Pages are only ended while open, so a repeated "showpage" adds no copy.
    bool pageOpen = false;
    auto openPage = [&] {
        if (!pageOpen) {
            handler.startPage();
            handler.startInk();
            pageOpen = true;
        }
    };
    std::string text;
    while (std::getline(input, text)) {
        // getline removes only the newline, so files with CRLF line ends leave the carriage
        // return.
        if (text == "showpage" || text == "showpage\r") {
            if (pageOpen) {
                handler.endInk();
                handler.endPage();
                pageOpen = false;
            }
            continue;
        }
        std::istringstream line = classicLineStream(text);
        double x = 0;
        double y = 0;
        std::string word;
        if (!(line >> x >> y >> word))
            continue;
        if (word == "moveto") {
            openPage();
            handler.startStroke();
            handler.addPoint(truncateTo<int>(x), truncateTo<int>(y), 0, 1);
            // The further points follow as "x y word" across lines.
            std::string ignored;
            while (input >> x >> y >> ignored)
                handler.addPoint(truncateTo<int>(x), truncateTo<int>(y), 0, 1);
            // The read that ends the points also leaves the stream failed; without this the next
            // getline would stop and the rest of the file would be lost.
            input.clear();
            handler.endStroke();
        } else if (word == "NP") {
            openPage();
            handler.startStroke();
            handler.addPoint(truncateTo<int>(x), truncateTo<int>(y), 0, 1);
            int dx = 0;
            int dy = 0;
            while (input >> dx >> dy) {
                // Steps are stored with 5 added, so 5 means no move: from 100 200 the pair 7 4
                // leads to 102 199.
                x += dx - 5.0;
                y += dy - 5.0;
                handler.addPoint(truncateTo<int>(x), truncateTo<int>(y), 0, 1);
            }
            input.clear();
            handler.endStroke();
        }
    }
    if (pageOpen) {
        handler.endInk();
        handler.endPage();
    }
    return true;
}

} // namespace qz
