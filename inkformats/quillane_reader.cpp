/*
 * Takes each line on its own: two numbers are a point and go out at once, other lines are told
 * apart by their first word, whatever its case. The two open flags carry the state between lines,
 * so that a new stroke or page first ends the one before it and the end of the input ends what is
 * left. Page sizes and pen widths are converted to millimetres, while point coordinates stay in
 * file units.
 */
#include "quillane_reader.h"

#include "reader_support.h"
#include "text_input.h"

#include <cctype>

namespace qz {

namespace {

// File lengths are in 1/680 inch.
constexpr double kMillimetresPerUnit = 25.4 / 680.0;

std::string lowerFirstWord(std::istream& line)
{
    std::string word;
    line >> word;
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

} // namespace

bool QuillaneReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    ClassicLocaleScope classic(input);
    skipByteOrderMark(input);
    bool strokeOpen = false;
    bool pageOpen = false;
    std::string text;
    while (std::getline(input, text)) {
        dropCarriageReturn(text);
        double x = 0;
        double y = 0;
        // Tried first, so that point lines need no string stream.
        if (readNumberPair(text, x, y)) {
            handler.addPoint(truncateTo<int>(x), truncateTo<int>(y), 0, 1);
            continue;
        }
        std::istringstream line = classicLineStream(text);
        const std::string word = lowerFirstWord(line);
        if (word == "addstroke") {
            if (strokeOpen)
                handler.endStroke();
            handler.startStroke();
            strokeOpen = true;
        } else if (word == "startpage") {
            if (strokeOpen)
                handler.endStroke();
            strokeOpen = false;
            if (pageOpen) {
                handler.endInk();
                handler.endPage();
            }
            handler.startPage();
            handler.startInk();
            pageOpen = true;
        } else if (word == "setpagebox") {
            double left = 0, top = 0, width = 0, height = 0;
            // The size reaches from the origin to the far edge of the box: left 34 and width 646
            // make 680 units, or 25.4 mm. An incomplete or empty box leaves the size as it was.
            if (line >> left >> top >> width >> height && width > 0 && height > 0)
                handler.setPageSize((left + width) * kMillimetresPerUnit, (top + height) * kMillimetresPerUnit);
        } else if (word == "setpenwidth") {
            double width = 0;
            if (line >> width)
                handler.setPenWidth(width * kMillimetresPerUnit);
        } else if (word == "setpencolor") {
            int red = 0, green = 0, blue = 0, alpha = 255;
            if (line >> red >> green >> blue) {
                // A failed read can store 0 in alpha, so the default is set again.
                if (!(line >> alpha))
                    alpha = 255;
                handler.setColor(alpha, red, green, blue);
            }
        }
    }
    if (strokeOpen)
        handler.endStroke();
    if (pageOpen) {
        handler.endInk();
        handler.endPage();
    }
    // getline also stops on a stream error; only reaching the end counts as success.
    return input.eof();
}

} // namespace qz
