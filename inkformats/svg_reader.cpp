#include "svg_reader.h"

#include "reader_support.h"
#include "text_input.h"
#include "xml_parser.h"

#include <cstdint>
#include <vector>

namespace qz {

namespace {

// Path coordinates are SVG units of 1/85 inch; points go out in 1/680 inch.
constexpr double kMillimetresPerUnit = 25.4 / 85.0;
constexpr int kPointsPerUnit = 8;

// The pressures of a path's points, kept as runs: the run with last index n
// covers the points after the previous run up to point n. An index far
// beyond the path then costs nothing, where one entry per point would let a
// short attribute ask for gigabytes.
struct ForceRun {
    int lastIndex;
    int value;
};

class SvgParser : public XmlParser {
public:
    SvgParser(std::streambuf* source, DocumentHandler& handler) : XmlParser(source), handler(handler) {}

    void startElement(const std::string& name) override
    {
        if (name == "path")
            inPath = true;
        else if (svgState == 0 && name == "svg")
            svgState = 1;
        else if (name == "Anoto:Activate")
            activated = true;
    }

    void attribute(const std::string& name, const std::string& value) override
    {
        if (activated) {
            if (name == "PageAddress")
                openPage();
        } else if (inPath) {
            if (name == "id" && value.rfind("stroke", 0) == 0)
                isStroke = true;
            if (!isStroke)
                return;
            if (name == "style")
                readStyle(value);
            else if (name == "d")
                sendStroke(value);
            else if (name == "Anoto:force")
                parseForces(value);
        } else if (svgState == 1) {
            double size = 0;
            if ((name == "width" || name == "height") && readLeadingNumber(value, size) && size > 0)
                (name == "width" ? pageWidth : pageHeight) = size * kMillimetresPerUnit;
        }
    }

    void endAttributes() override
    {
        if (svgState == 1)
            svgState = 2;
        inPath = false;
        isStroke = false;
        activated = false;
        forces.clear();
    }

    void endDocument() override
    {
        if (!noPage) {
            handler.endInk();
            handler.endPage();
        }
    }

private:
    void openPage()
    {
        if (!noPage) {
            handler.endInk();
            handler.endPage();
        }
        handler.startPage();
        handler.setPageSize(pageWidth, pageHeight);
        handler.startInk();
        noPage = false;
    }

    // Colour and width persist from path to path.
    void readStyle(const std::string& value)
    {
        static const std::string colourKey = "stroke:#";
        static const std::string widthKey = "stroke-width:";
        if (const size_t at = value.find(colourKey); at != std::string::npos)
            color = leadingHexValue(value, at + colourKey.size());
        if (const size_t at = value.find(widthKey); at != std::string::npos) {
            double width = 0;
            if (readLeadingNumber(value.substr(at + widthKey.size()), width) && width > 0)
                strokeWidth = width;
        }
    }

    void sendStroke(const std::string& path)
    {
        handler.startStroke();
        handler.setPenWidth(strokeWidth * kMillimetresPerUnit);
        handler.setColor(255, static_cast<int>(color >> 16), static_cast<int>((color >> 8) & 255),
                         static_cast<int>(color & 255));
        handler.setMaxPressure(forces.empty() ? 1 : 127);
        sendPathPoints(path);
        handler.endStroke();
    }

    // "M x y" and then "l dx dy" (relative) or any other letter (absolute),
    // until something does not read.
    void sendPathPoints(const std::string& path)
    {
        std::istringstream text = classicLineStream(path);
        char command = 0;
        double x = 0;
        double y = 0;
        if (!(text >> command >> x >> y))
            return;
        size_t run = 0;
        int index = 0;
        auto send = [&] {
            while (run < forces.size() && forces[run].lastIndex < index)
                ++run;
            const int pressure = run < forces.size() ? forces[run].value : 1;
            handler.addPoint(truncateTo<int>(x * kPointsPerUnit), truncateTo<int>(y * kPointsPerUnit), 0,
                             pressure);
            ++index;
        };
        send();
        double a = 0;
        double b = 0;
        while (text >> command >> a >> b) {
            if (command == 'l') {
                x += a;
                y += b;
            } else {
                x = a;
                y = b;
            }
            send();
        }
    }

    // "index:value" pairs with rising indexes and values 0 to 127; the first
    // pair that breaks this ends the list.
    void parseForces(const std::string& value)
    {
        forces.clear();
        std::istringstream text = classicLineStream(value);
        int previous = -1;
        int index = 0;
        char separator = 0;
        int force = 0;
        while (text >> index >> separator >> force) {
            if (separator != ':' || index <= previous || force < 0 || force > 127)
                break;
            forces.push_back({index, force});
            previous = index;
        }
    }

    DocumentHandler& handler;
    int svgState = 0;
    bool inPath = false;
    bool isStroke = false;
    bool activated = false;
    bool noPage = true;
    double pageWidth = 210;
    double pageHeight = 297;
    uint32_t color = 0x0000A0;
    double strokeWidth = 2.0;
    std::vector<ForceRun> forces;
};

} // namespace

bool SvgReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    handler.setResolution(680);
    return parseXmlInput<SvgParser>(input, handler);
}

} // namespace qz
