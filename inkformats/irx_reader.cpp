/*
 * Turns the XML of a note file into handler calls while it is being parsed. IrxParser keeps the
 * path of open elements and compares it with fixed paths to decide what a tag, attribute or text
 * means. Attributes and screen values are stored as they arrive and applied when a stroke's text
 * is sent, so dpi has to precede the sizes and strokes that use it.
 */
#include "irx_reader.h"

#include "text_input.h"
#include "xml_parser.h"

#include <cstdint>

namespace qz {

namespace {

const std::string kPage = "/notes/pages/page";
const std::string kStrokes = "/notes/pages/page/strokes";
const std::string kStroke = "/notes/pages/page/strokes/stroke";

class IrxParser : public XmlParser {
public:
    IrxParser(std::streambuf* source, DocumentHandler& handler) : XmlParser(source), handler(handler) {}

    void startElement(const std::string& name) override
    {
        path += "/";
        path += name;
        if (path == kPage) {
            handler.startPage();
        } else if (path == kStrokes) {
            // Zoom starts anew with each strokes element, whereas colour and pen size carry over
            // from stroke to stroke until an attribute changes them.
            zoom = 100;
            handler.startInk();
        }
    }

    // Tags are not matched by the parser: an end tag closes the innermost
    // open element whatever its name, and nothing when none is open.
    void endElement(const std::string& /*name*/) override
    {
        if (path == kPage) {
            handler.endInk();
            handler.endPage();
        }
        const size_t slash = path.rfind('/');
        path.erase(slash == std::string::npos ? 0 : slash);
    }

    void attribute(const std::string& name, const std::string& value) override
    {
        if (path != kStroke)
            return;
        if (name == "color") {
            // Asks for at least six characters after the '#'; other values leave the previous
            // colour in force.
            if (value.size() > 6 && value[0] == '#')
                color = leadingHexValue(value, 1) | 0xFF000000u;
        } else if (name == "pensize") {
            readLeadingNumber(value, penSize);
        } else if (name == "zoom") {
            // The negated test also catches NaN, so the resolution computed from zoom stays above
            // zero for a positive dpi.
            if (readLeadingNumber(value, zoom) && !(zoom > 0))
                zoom = 100;
        }
    }

    void characters(const std::string& text) override
    {
        double value = 0;
        if (path == "/notes/screen/dpi") {
            if (readLeadingNumber(text, value))
                dpi = value;
        } else if (path == "/notes/pages/page/width") {
            // Pixels become millimetres: 1600 pixels at 160 dpi are 1600 * 25.4 / 160 = 254.
            if (readLeadingNumber(text, value))
                pageWidth = value * 25.4 / dpi;
        } else if (path == "/notes/pages/page/height") {
            if (readLeadingNumber(text, value)) {
                pageHeight = value * 25.4 / dpi;
                // The size is sent when the height arrives, so a width that follows it would miss
                // this page.
                handler.setPageSize(pageWidth, pageHeight);
            }
        } else if (path == kStroke) {
            sendStroke(text);
        }
    }

private:
    void sendStroke(const std::string& text)
    {
        // Zoom is a percentage: 200 at 160 dpi gives a resolution of 320, which halves the
        // stroke's size on the page.
        handler.setResolution(zoom * dpi / 100);
        handler.startStroke();
        handler.setColor(255, static_cast<int>((color >> 16) & 255), static_cast<int>((color >> 8) & 255),
                         static_cast<int>(color & 255));
        handler.setPenWidth(penSize * 25.4 / dpi);
        std::istringstream points = classicLineStream(text);
        int16_t x = 0;
        int16_t y = 0;
        int16_t z = 0;
        // z is read only to reach the next triple. An incomplete triple or a number outside 16
        // bits fails the stream and ends the points, keeping those already sent.
        while (points >> x >> y >> z)
            handler.addPoint(x, y, 0, 1);
        handler.endStroke();
    }

    DocumentHandler& handler;
    std::string path;
    uint32_t color = 0xFF0000A0;
    double dpi = 160;
    double penSize = 2.0;
    double pageWidth = 210;
    double pageHeight = 297;
    double zoom = 100;
};

} // namespace

bool IrxReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    return parseXmlInput<IrxParser>(input, handler);
}

} // namespace qz
