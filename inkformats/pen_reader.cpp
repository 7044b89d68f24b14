/*
 * Turns a pen's XML into pages, strokes and points on a DocumentHandler. PenParser remembers the
 * element it is in and judges attributes and texts by it. In version "1.0" the texts of an ink
 * area go straight to PenStrokeText; in other versions the text of a Layers element is decoded,
 * expanded and run through a PenV2Parser of its own, which shares the areas list but has its own
 * PenStrokeText. Either way start time and x values must come before the y values, because the Y
 * text is what sends the stroke.
 */
#include "inkformats/pen_reader.h"

#include <algorithm>
#include <streambuf>

#include "inkformats/reader_support.h"
#include "inkformats/text_input.h"
#include "inkformats/zlib_expand.h"

namespace qz {

namespace {

// Coordinates in the file are in 1/85 inch; the ink goes out in 1/680 inch.
constexpr int unitScale = 8;
constexpr double unitsPerInch = 680;

// The match is exact and case-sensitive; a name outside the table becomes None, which the parsers'
// switches pass over.
PenElement penElement(const std::string& name)
{
    static const std::pair<const char*, PenElement> names[] = {
        {"Doc", PenElement::Doc},         {"Page", PenElement::Page},       {"Address", PenElement::Address},
        {"Subject", PenElement::Subject}, {"To", PenElement::To},           {"IsoLanguage", PenElement::IsoLanguage},
        {"Paper", PenElement::Paper},     {"Layers", PenElement::Layers},   {"AreaInfo", PenElement::AreaInfo},
        {"Area", PenElement::Area},       {"X", PenElement::X},             {"Y", PenElement::Y},
        {"F", PenElement::F},             {"StartS", PenElement::StartS},   {"StartMS", PenElement::StartMS},
        {"Stroke", PenElement::Stroke},
    };
    for (const auto& [text, element] : names) {
        if (name == text)
            return element;
    }
    return PenElement::None;
}

// Reads the number at the front of the text and ignores what follows it, so "12 px" gives 12. Text
// without a number, or with one out of range, gives zero.
template <class Number>
Number readNumber(const std::string& text)
{
    std::istringstream in = classicLineStream(text);
    Number value{};
    if (!(in >> value))
        return Number{};
    return value;
}

// A number of the file in 1/85 inch, in 1/680 inch.
int scaled(const std::string& text) { return truncateTo<int>(readNumber<double>(text) * unitScale); }

// Returns an index rather than a pointer because a later push_back may move the areas. A name not
// seen before gets a new entry with its origin at 0, 0.
int findArea(std::vector<PenArea>& areas, const std::string& name)
{
    const auto found = std::find_if(areas.begin(), areas.end(), [&](const PenArea& a) { return a.name == name; });
    if (found != areas.end())
        return static_cast<int>(found - areas.begin());
    areas.push_back(PenArea{name});
    return static_cast<int>(areas.size()) - 1;
}

// Only the strokes of these areas are ink.
const PenArea* inkArea(const std::vector<PenArea>& areas, int index)
{
    if (index < 0)
        return nullptr;
    const PenArea& area = areas[static_cast<size_t>(index)];
    return area.name == "drawing" || area.name == "dummy" ? &area : nullptr;
}

// Reads a layer's bytes where they lie.
class MemoryBuffer : public std::streambuf {
public:
    // The get area spans the whole layer and there is no underflow to refill it, so reading stops
    // at the last byte. The buffer does not own the data.
    MemoryBuffer(char* data, size_t size) { setg(data, data, data + size); }
};

} // namespace

// Stored start time and x values outlast the stroke, until new texts replace them. Coordinates are
// relative to the area: with left 80, an x of 10 becomes 80 + 10 * 8 = 160.
void PenStrokeText::text(PenElement element, const PenArea& area, const std::string& text, DocumentHandler& handler,
                         const Style* style)
{
    switch (element) {
    case PenElement::StartS:
        startSeconds = readNumber<uint32_t>(text);
        break;
    case PenElement::StartMS:
        startMilliseconds = readNumber<uint32_t>(text);
        break;
    case PenElement::X: {
        xs.clear();
        std::istringstream in = classicLineStream(text);
        double x = 0;
        while (in >> x)
            xs.push_back(static_cast<int16_t>(truncateTo<int>(area.left + x * unitScale)));
        break;
    }
    case PenElement::Y: {
        handler.startStroke();
        // Widened to 64 bits before the multiplication, since seconds times 1000 soon exceeds 32
        // bits: 1200000000 s and 250 ms make 1200000000250.
        handler.setStartTime(int64_t{startSeconds} * 1000 + startMilliseconds);
        if (style) {
            // From 1/85 inch to millimetres: width 1 gives about 0.3.
            handler.setPenWidth(style->width * 25.4 / 85);
            handler.setColor(style->colour >> 24, (style->colour >> 16) & 0xFF, (style->colour >> 8) & 0xFF,
                             style->colour & 0xFF);
        }
        std::istringstream in = classicLineStream(text);
        // A y missing from the text keeps the one before it.
        double y = 0;
        // The x values set the number of points: x "10 20 30" with y "5 6" gives three points, the
        // last with y 6, and surplus y values are dropped.
        for (const int16_t x : xs) {
            double next = 0;
            if (in >> next)
                y = next;
            handler.addPoint(x, truncateTo<int>(area.top + y * unitScale), 0, 1);
        }
        handler.endStroke();
        break;
    }
    default:
        break;
    }
}

bool PenReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    handler.setResolution(unitsPerInch);
    PenParser parser(input.rdbuf(), handler);
    parser.parse();
    return parser.ok();
}

void PenParser::startElement(const std::string& name) { element = penElement(name); }

void PenParser::attribute(const std::string& name, const std::string& value)
{
    switch (element) {
    case PenElement::AreaInfo:
        if (name == "name")
            currentArea = findArea(areas, value);
        else if (name == "left")
            pendingGeometry.left = scaled(value);
        else if (name == "top")
            pendingGeometry.top = scaled(value);
        else if (name == "width")
            pendingGeometry.width = scaled(value);
        else if (name == "height")
            pendingGeometry.height = scaled(value);
        break;
    case PenElement::Area:
        if (name == "name")
            currentArea = findArea(areas, value);
        break;
    case PenElement::Doc:
        if (name == "version") {
            version = value;
            if (version == "1.0")
                startPage();
        }
        break;
    case PenElement::Layers:
        if (name == "length")
            layerLength = readNumber<int>(value);
        break;
    case PenElement::Paper:
        if (name == "width" || name == "height") {
            const double size = readNumber<double>(value);
            // Unreadable sizes come back as 0 and so leave the earlier size in place.
            if (size > 0)
                (name == "width" ? paperWidth : paperHeight) = truncateTo<int>(size * unitScale);
        }
        break;
    default:
        break;
    }
}

void PenParser::endAttributes()
{
    // The page waits for the end of the attributes so that width and height are both in, whichever
    // comes first. This needs the Doc version to have been read already.
    if (element == PenElement::Paper && version != "1.0")
        startPage();
    if (element == PenElement::AreaInfo && currentArea != -1) {
        PenArea& area = areas[static_cast<size_t>(currentArea)];
        area.left = pendingGeometry.left;
        area.top = pendingGeometry.top;
        area.width = pendingGeometry.width;
        area.height = pendingGeometry.height;
    }
}

void PenParser::endElement(const std::string& name)
{
    if (name == "Area")
        currentArea = -1;
    // Text that follows a closed child is thereby not taken for the parent's.
    element = PenElement::None;
}

void PenParser::characters(const std::string& text)
{
    if (text.empty())
        return;
    if (version != "1.0") {
        if (element == PenElement::Layers && layerLength > 0)
            readLayer(text);
        return;
    }
    if (const PenArea* area = inkArea(areas, currentArea))
        strokeText.text(element, *area, text, handler, nullptr);
}

void PenParser::endDocument() { closePage(); }

void PenParser::startPage()
{
    closePage();
    handler.startPage();
    // In millimetres: the default 5600 by 7920 units come to about 209 by 296.
    handler.setPageSize(paperWidth * 25.4 / unitsPerInch, paperHeight * 25.4 / unitsPerInch);
    handler.startInk();
    pageOpen = true;
}

void PenParser::closePage()
{
    // Lets startPage and endDocument both call this, whether or not a page is open.
    if (!pageOpen)
        return;
    handler.endInk();
    handler.endPage();
    pageOpen = false;
}

// A layer that does not decode or expand contributes nothing. Its length
// comes from the file: the buffer is never larger than what the stream can
// expand to, and the bytes it would leave as zeros are never text.
void PenParser::readLayer(const std::string& text)
{
    std::vector<unsigned char> compressed;
    if (!decodeBase64(std::vector<char>(text.begin(), text.end()), compressed))
        return;
    const size_t size = std::min(static_cast<size_t>(layerLength), expansionLimit(compressed.size()));
    std::vector<unsigned char> layer(size, 0);
    if (!expandInto(compressed.data(), compressed.size(), layer))
        return;
    // Frees the compressed bytes before the nested parse; clear alone would keep their memory.
    compressed.clear();
    compressed.shrink_to_fit();
    MemoryBuffer buffer(reinterpret_cast<char*>(layer.data()), layer.size());
    PenV2Parser(&buffer, handler, areas).parse();
}

void PenV2Parser::startElement(const std::string& name) { element = penElement(name); }

void PenV2Parser::attribute(const std::string& name, const std::string& value)
{
    if (element == PenElement::Area && name == "name") {
        currentArea = findArea(areas, value);
    } else if (element == PenElement::Stroke && name == "width") {
        const int width = readNumber<int>(value);
        if (width > 0)
            style.width = width;
    } else if (element == PenElement::Stroke && name == "color") {
        // The colour is read as a signed decimal: -16777216 becomes 0xFF000000, opaque black. An
        // unreadable one keeps the previous colour.
        std::istringstream in = classicLineStream(value);
        int32_t colour = 0;
        if (in >> colour)
            style.colour = static_cast<uint32_t>(colour);
    }
}

void PenV2Parser::endElement(const std::string& name)
{
    if (name == "Area")
        currentArea = -1;
    element = PenElement::None;
}

void PenV2Parser::characters(const std::string& text)
{
    if (text.empty())
        return;
    if (const PenArea* area = inkArea(areas, currentArea))
        strokeText.text(element, *area, text, handler, &style);
}

} // namespace qz
