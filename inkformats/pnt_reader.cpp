/*
 * Checks the magic of a PNT file, then lets walkPntPages drive a PntEvents, which turns each visit
 * into DocumentHandler calls and the file's 1/1200 inch into millimetres for page size and pen
 * width. Point coordinates stay in file units, matching the resolution set beforehand.
 */
#include "pnt_reader.h"

#include <algorithm>

#include "pnt_layout.h"

namespace qz {

namespace {

constexpr double unitsPerInch = 1200;

class PntEvents {
public:
    explicit PntEvents(DocumentHandler& handler) : handler(handler) {}

    void startPage() { handler.startPage(); }
    void pageSize(int width, int height)
    {
        handler.setPageSize(width * 25.4 / unitsPerInch, height * 25.4 / unitsPerInch);
        // Ink opens only once the page size is known, and endPage closes it before the page.
        handler.startInk();
    }
    void startStroke() { handler.startStroke(); }
    void strokeStyle(int penWidth, int red, int green, int blue)
    {
        // Thinner pens are drawn 10 units wide.
        handler.setPenWidth(std::max(penWidth, 10) * 25.4 / unitsPerInch);
        handler.setColor(255, red, green, blue);
    }
    // Values above 32767 turn negative: 65535 becomes -1.
    void point(uint16_t x, uint16_t y) { handler.addPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 1); }
    void endStroke() { handler.endStroke(); }
    void endPage()
    {
        handler.endInk();
        handler.endPage();
    }

private:
    DocumentHandler& handler;
};

} // namespace

bool PntReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    if (static_cast<uint32_t>(readUInt32LE(input)) != 0x544E4350) { // "PCNT"
        input.setstate(std::ios::failbit);
        return false;
    }
    handler.setResolution(unitsPerInch);
    skipBytes(input, 1);
    readByte(input); // the version: every version has this layout
    PntEvents events(handler);
    walkPntPages(input, events);
    return !input.fail();
}

} // namespace qz
