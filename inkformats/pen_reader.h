// Reader of the XML documents of Logitech digital pens. Documents of version
// "1.0" carry their strokes inline; later ones carry, per page, a "Layers"
// text of base64 of a zlib stream of the XML that holds the strokes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inkformats/document_reader.h"
#include "inkformats/xml_parser.h"

namespace qz {

class PenReader : public DocumentReader {
public:
    const wchar_t* getExtension() override { return L"pen"; }
    const wchar_t* getDescription() override { return L"Logitech PEN Files"; }
    bool read(DocumentHandler& handler, const std::wstring& name, std::istream& input) override;
};

// A named area of the page, in 1/680 inch.
struct PenArea {
    std::string name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class PenElement {
    None, Doc, Page, Address, Subject, To, IsoLanguage, Paper, Layers, AreaInfo, Area, X, Y, F, StartS, StartMS, Stroke
};

// The stroke texts of an area: start time, x values, then the y values that
// make the stroke. Both document generations read them alike.
class PenStrokeText {
public:
    // Style of the strokes of a layer; the inline strokes have none.
    struct Style {
        int width;       // 1/85 inch
        uint32_t colour; // 0xAARRGGBB
    };
    void text(PenElement element, const PenArea& area, const std::string& text, DocumentHandler& handler,
              const Style* style);

private:
    uint32_t startSeconds = 0;
    uint32_t startMilliseconds = 0;
    std::vector<int16_t> xs;
};

class PenParser : public XmlParser {
public:
    PenParser(std::streambuf* source, DocumentHandler& handler) : XmlParser(source), handler(handler) {}

    void startElement(const std::string& name) override;
    void attribute(const std::string& name, const std::string& value) override;
    void endAttributes() override;
    void endElement(const std::string& name) override;
    void characters(const std::string& text) override;
    void endDocument() override;

private:
    void startPage();
    void closePage();
    void readLayer(const std::string& text);

    DocumentHandler& handler;
    std::string version;
    PenElement element = PenElement::None;
    int layerLength = 0;
    int paperWidth = 5600;
    int paperHeight = 7920;
    PenStrokeText strokeText;
    std::vector<PenArea> areas;
    int currentArea = -1;
    PenArea pendingGeometry;
    bool pageOpen = false;
};

// The XML of one layer; a new one for every layer, sharing the document's areas.
class PenV2Parser : public XmlParser {
public:
    PenV2Parser(std::streambuf* source, DocumentHandler& handler, std::vector<PenArea>& areas)
        : XmlParser(source), handler(handler), areas(areas)
    {
    }

    void startElement(const std::string& name) override;
    void attribute(const std::string& name, const std::string& value) override;
    void endElement(const std::string& name) override;
    void characters(const std::string& text) override;

private:
    DocumentHandler& handler;
    std::vector<PenArea>& areas;
    int currentArea = -1;
    PenStrokeText::Style style{1, 0xFF000000u};
    PenStrokeText strokeText;
    PenElement element = PenElement::None;
};

} // namespace qz
