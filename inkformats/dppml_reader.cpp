/*
 * Turns XML callbacks into ink events in one pass. startElement notes which element was opened
 * last, and characters turns the text of a trace into a whole stroke at once. Whether the document
 * is of the right kind is settled only in endDocument, after its events have been sent.
 */
#include "dppml_reader.h"

#include "reader_support.h"
#include "text_input.h"
#include "xml_parser.h"

#include <cstdint>

namespace qz {

namespace {

// Trace coordinates are in 1/85 inch, sent in 1/680 inch: whole units times 8,
// kept as 16 bits.
int toPointUnits(double v)
{
    // 10.6 is cut to 10 and sent as 80. The product is unsigned, so a large value wraps rather
    // than overflows: 5000 gives 40000, kept as -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(truncateTo<int>(v)) * 8u));
}

class DppmlParser : public XmlParser {
public:
    DppmlParser(std::streambuf* source, DocumentHandler& handler) : XmlParser(source), handler(handler) {}

    void startElement(const std::string& name) override
    {
        // Assigned at each element start, so opening any other element ends the trace state.
        inTrace = name == "ink:trace";
        if (name == "dppML") {
            found = true;
        } else if (name == "page") {
            handler.startPage();
            handler.startInk();
            // Replaces the 85 sent by read, to match the factor 8 in toPointUnits.
            handler.setResolution(680);
        }
    }

    void endElement(const std::string& name) override
    {
        if (name == "page") {
            handler.endInk();
            handler.endPage();
        }
    }

    void endDocument() override
    {
        if (!found)
            setError("No dppML tag found");
    }

    // "x y startTime", then steps "c dx c dy c dt" with separators of any kind.
    void characters(const std::string& text) override
    {
        if (!inTrace)
            return;
        std::istringstream trace = classicLineStream(text);
        double x = 0;
        double y = 0;
        uint64_t startTime = 0;
        // Without all three start values no stroke is opened.
        if (!(trace >> x >> y >> startTime))
            return;
        handler.setStartTime(static_cast<int64_t>(startTime));
        handler.startStroke();
        handler.addPoint(toPointUnits(x), toPointUnits(y), 0, 1);
        int16_t t = 0;
        char separator = 0;
        double dx = 0;
        double dy = 0;
        int16_t dt = 0;
        // The sums stay fractional and are cut only when sent, so small steps are not lost. "10 20
        // 1000,1,2,5" gives (80, 160) at time 0 and (88, 176) at time 5. An incomplete step ends
        // the stroke with the points so far.
        while (trace >> separator >> dx >> separator >> dy >> separator >> dt) {
            x += dx;
            y += dy;
            t = static_cast<int16_t>(t + dt);
            handler.addPoint(toPointUnits(x), toPointUnits(y), t, 1);
        }
        handler.endStroke();
    }

private:
    DocumentHandler& handler;
    bool inTrace = false;
    bool found = false;
};

} // namespace

bool DppmlReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    handler.setResolution(85);
    return parseXmlInput<DppmlParser>(input, handler);
}

} // namespace qz
