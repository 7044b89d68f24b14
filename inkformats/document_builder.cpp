/*
 * Gathers events in two working objects: points and attributes go into currentStroke, endStroke
 * adds that to currentPage, and endPage adds the page to document. The working objects are reused,
 * so the start events clear what the previous page or stroke left. A page that is never ended does
 * not reach the document.
 */
#include "document_builder.h"

#include <locale>
#include <sstream>
#include <vector>

namespace qz {

DocumentBuilder::DocumentBuilder(int red, int green, int blue)
{
    currentStroke.alpha = 255;
    currentStroke.red = static_cast<uint8_t>(red);
    currentStroke.green = static_cast<uint8_t>(green);
    currentStroke.blue = static_cast<uint8_t>(blue);
}

void DocumentBuilder::startPage()
{
    // endPage leaves the strokes in currentPage; without this they would show up on the next page
    // too.
    currentPage.strokes.clear();
    pageEnded_ = false;
}

void DocumentBuilder::setPageSize(double width, double height) { currentPage.setSize(width, height); }

void DocumentBuilder::setPageAddressString(const std::string& address)
{
    std::istringstream text(address);
    std::vector<std::string> parts;
    std::string part;
    // getline: a trailing '.' opens no further part.
    while (std::getline(text, part, '.'))
        parts.push_back(part);
    // "1.2.3.4." still counts as four parts. Any other count stores -1 four times, which becomes
    // 65535 in the 16-bit fields.
    if (parts.size() != 4) {
        setPageAddress(-1, -1, -1, -1);
        return;
    }
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        std::istringstream number(parts[static_cast<size_t>(i)]);
        // Keeps the digits from being read by the global locale's grouping rules.
        number.imbue(std::locale::classic());
        int value = 0;
        number >> value; // a part without digits gives 0
        numbers[i] = value;
    }
    setPageAddress(numbers[0], numbers[1], numbers[2], numbers[3]);
}

void DocumentBuilder::setPageAddress(int a, int b, int c, int d)
{
    // Only the low 16 bits are kept: 70000 is stored as 4464.
    currentPage.address = {static_cast<uint16_t>(a), static_cast<uint16_t>(b),
                           static_cast<uint16_t>(c), static_cast<uint16_t>(d)};
}

void DocumentBuilder::startInk()
{
    // Strokes added to the page before this event are dropped, so a page can keep the strokes of
    // one ink section only.
    currentPage.strokes.clear();
    pageEnded_ = false;
}

void DocumentBuilder::startStroke()
{
    currentStroke.clear();
    pageEnded_ = false;
}

void DocumentBuilder::setStartTime(int64_t milliseconds) { currentStroke.startTime = milliseconds; }

void DocumentBuilder::setResolution(double pointsPerInch)
{
    // Millimetres per point: 1000 points per inch give 0.0254. This writes the same scale as
    // setScale, so the later call wins. Zero would make the scale infinite, so readers must not
    // send it.
    const double scale = 25.4 / pointsPerInch;
    currentStroke.setScale(scale, scale);
}

void DocumentBuilder::setTimeRate(int pointsPerSecond)
{
    currentStroke.timeRate = static_cast<int16_t>(pointsPerSecond);
}

void DocumentBuilder::setMaxPressure(int maxPressure)
{
    currentStroke.maxPressure = static_cast<int16_t>(maxPressure);
}

void DocumentBuilder::setColor(int alpha, int red, int green, int blue)
{
    currentStroke.alpha = static_cast<uint8_t>(alpha);
    currentStroke.red = static_cast<uint8_t>(red);
    currentStroke.green = static_cast<uint8_t>(green);
    currentStroke.blue = static_cast<uint8_t>(blue);
}

void DocumentBuilder::setPenWidth(double millimetres) { currentStroke.setThickness(millimetres); }

void DocumentBuilder::setScale(double scaleX, double scaleY) { currentStroke.setScale(scaleX, scaleY); }

void DocumentBuilder::setShear(double scaleXY, double scaleYX) { currentStroke.setScaleXY(scaleXY, scaleYX); }

void DocumentBuilder::setTranslation(double x, double y) { currentStroke.setTranslation(x, y); }

void DocumentBuilder::addPoint(int x, int y, int t, int p)
{
    // Values beyond 16 bits signed wrap: 40000 becomes -25536.
    currentStroke.addPoint(InkPoint{static_cast<int16_t>(x), static_cast<int16_t>(y),
                                    static_cast<int16_t>(t), static_cast<int16_t>(p)});
}

// A stray end (an unmatched end tag of an XML reader) adds no copy of the
// stroke or page just ended.
void DocumentBuilder::endStroke()
{
    // A stroke without points is dropped and does not reopen an ended page.
    if (currentStroke.pointCount() > 0) {
        currentPage.strokes.addStroke(currentStroke);
        pageEnded_ = false;
    }
    // Leaves no points, so a second end in a row finds nothing to add.
    currentStroke.clear();
}

// Nothing is left to do, as endStroke has already put each stroke into the page.
void DocumentBuilder::endInk() {}

void DocumentBuilder::endPage()
{
    // A repeated end is ignored until one of the events that clear the flag arrives.
    if (pageEnded_)
        return;
    document.addPage(currentPage);
    pageEnded_ = true;
}

} // namespace qz
