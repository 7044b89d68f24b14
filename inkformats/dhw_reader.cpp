/*
 * Checks the signature, takes the page size from the header and turns the tagged records into
 * strokes. Tags have bit 7 set and point bytes do not, which is how a run of points shows its end.
 * Errors are kept in the stream's failbit: it stops the loop and decides the result, while the ink
 * and the page are closed in either case.
 */
#include "dhw_reader.h"

#include <cstring>

#include "stream_bit_reader.h"

namespace qz {

namespace {

const char magic[] = "ACECAD_DIGIMEMO_HANDWRITING_____";
// Leaves out the terminating null, which the file does not hold.
constexpr std::streamsize magicLength = sizeof magic - 1;
constexpr auto endOfInput = std::istream::traits_type::eof();

// The mask ignores bits 1 and 2, which carry the pen colour: 0x81, 0x83, 0x85 and 0x87 all put the
// pen down.
bool isPenDown(int tag) { return (tag & 0xF9) == 0x81; }
bool isPenUp(int tag) { return (tag & 0xF9) == 0x80; }

struct Colour {
    int alpha, red, green, blue;
};
// Indexed by bits 1 and 2 of the pen-down tag: 0x83 gives entry 1, the red.
constexpr Colour penColours[4] = {{255, 0, 0, 0}, {255, 192, 0, 0}, {255, 0, 0, 176}, {255, 0, 160, 0}};

} // namespace

void readDhwPoint(std::istream& input, int pageHeight, DocumentHandler& handler)
{
    int b[4];
    for (int& byte : b) {
        byte = readByte(input);
        if ((byte & 0x80) != 0)
            input.setstate(std::ios::failbit);
    }
    if (input.eof())
        return;
    // Low seven bits first: the bytes 5 and 2 make 5 + 256 = 261.
    const int x = b[0] + 128 * b[1];
    const int y = b[2] + 128 * b[3];
    handler.addPoint(x, static_cast<uint16_t>(pageHeight - y), 0, 1);
}

bool DhwReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    char header[magicLength];
    input.read(header, magicLength);
    if (input.gcount() != magicLength || std::memcmp(header, magic, magicLength) != 0)
        return false;
    skipBytes(input, 1);
    const int width = readUInt16LE(input);
    const int height = readUInt16LE(input);
    skipBytes(input, 1);
    skipBytes(input, 2);
    if (input.fail())
        return false;

    handler.setResolution(1000);
    handler.startPage();
    // Header sizes are in thousandths of an inch, so 8500 becomes 215.9 mm.
    handler.setPageSize(width * 25.4 / 1000, height * 25.4 / 1000);
    handler.startInk();
    while (!input.fail()) {
        const auto tag = input.get();
        if (tag == endOfInput) {
            // The failed get also set failbit, which would turn a complete file into a failure.
            input.clear(); // the end of the last record is the end of the file
            break;
        }
        if (tag == 0x88 || tag == 0x90) {
            // These two tags carry one byte, which is not used.
            skipBytes(input, 1);
        } else if (isPenDown(tag)) {
            handler.startStroke();
            const Colour& colour = penColours[(tag >> 1) & 3];
            handler.setColor(colour.alpha, colour.red, colour.green, colour.blue);
            // At the end of the input the byte looked at counts as a tag.
            for (auto next = input.peek(); next != endOfInput && (next & 0x80) == 0; next = input.peek())
                readDhwPoint(input, height, handler);
            // The run must close with a pen-up tag. One more point follows that tag and still
            // belongs to the stroke.
            if (!isPenUp(input.get())) {
                input.setstate(std::ios::failbit);
                break;
            }
            readDhwPoint(input, height, handler);
            if (!input.eof())
                handler.endStroke();
        } else {
            input.setstate(std::ios::failbit);
        }
    }
    handler.endInk();
    handler.endPage();
    return !input.fail();
}

} // namespace qz
