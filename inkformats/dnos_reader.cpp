#include "inkformats/dnos_reader.h"

#include <algorithm>

#include "inkformats/reader_support.h"
#include "inkformats/stream_bit_reader.h"

namespace qz {

namespace {

bool has(int tag, int bit) { return (tag >> bit) & 1; }

// Byte reads that keep count of the position, so that a record can be left
// at the end of its body without asking the stream where it is.
class RecordInput {
public:
    explicit RecordInput(std::istream& input) : input(input) {}

    int byte()
    {
        position += 1;
        return readByte(input);
    }
    uint32_t uint32()
    {
        position += 4;
        return static_cast<uint32_t>(readUInt32LE(input));
    }
    float float32() { return floatFromBits(uint32()); }
    void skip(uint64_t count)
    {
        position += count;
        skipBytes(input, count);
    }
    void moveTo(uint64_t target)
    {
        if (target >= position) {
            skip(target - position);
        } else {
            // A record whose fields run past its own length is left where
            // its length says, which lies behind what was read.
            input.seekg(-static_cast<std::streamoff>(position - target), std::ios::cur);
            position = target;
        }
    }
    bool failed() const { return input.fail(); }

    std::istream& input;
    uint64_t position = 0;
};

struct Colour {
    int alpha = 255;
    int red = 0;
    int green = 0;
    int blue = 128;
};

void readPage(RecordInput& in, int tag, double& width, double& height)
{
    in.skip(16);
    if (has(tag, 0))
        in.skip(8);
    if (has(tag, 1))
        in.skip(8);
    width = 700;
    height = 990;
    if (has(tag, 2)) {
        const double w = in.float32();
        const double h = in.float32();
        if (w > 0 && h > 0) {
            width = w;
            height = h;
        }
    }
    if (has(tag, 3))
        in.skip(4);
}

void readPen(RecordInput& in, DocumentHandler& handler, int tag, Colour& colour)
{
    if (has(tag, 1))
        handler.setPenWidth(in.byte() * 25.4 / 680);
    if (has(tag, 2)) {
        colour.red = in.byte();
        colour.green = in.byte();
        colour.blue = in.byte();
    }
    if (has(tag, 3))
        colour.alpha = in.byte();
    if (has(tag, 2) || has(tag, 3))
        handler.setColor(colour.alpha, colour.red, colour.green, colour.blue);
}

// The number of points that a stroke body of this length holds.
uint32_t pointCount(int tag, uint32_t length)
{
    const uint32_t first = 4 + 8 * has(tag, 0) + has(tag, 2);
    const uint32_t step = has(tag, 1) ? (has(tag, 6) ? 4 : has(tag, 5) ? 2 : 1) : 0;
    const uint32_t further = (1 + has(tag, 3)) + (1 + has(tag, 4)) + step + has(tag, 2);
    // A body too short for its first point holds none (rather than a count
    // that wraps round to billions).
    if (length <= first)
        return 0;
    return (length - first) / further + 1;
}

uint64_t valueBytes(int tag, int flagBit, uint32_t count)
{
    return has(tag, flagBit) ? 2 * uint64_t{count} : uint64_t{count} + 1;
}

void readStroke(RecordInput& in, DocumentHandler& handler, int tag, uint32_t length)
{
    const uint32_t count = pointCount(tag, length);
    if (count == 0)
        return;
    const std::vector<uint16_t> xs = readDnosValues(in.input, tag, 3, count);
    const std::vector<uint16_t> ys = readDnosValues(in.input, tag, 4, count);
    in.position += valueBytes(tag, 3, count) + valueBytes(tag, 4, count);
    handler.startStroke();
    const size_t points = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < points && !in.failed(); ++i) {
        const int pressure = has(tag, 2) ? in.byte() : 1;
        if (in.failed())
            break;
        handler.addPoint(xs[i], ys[i], 0, pressure);
    }
    handler.endStroke();
}

} // namespace

std::vector<uint16_t> readDnosValues(std::istream& input, int tag, int flagBit, uint32_t count)
{
    // Every value takes at least one byte of the input, so the values read
    // are bounded by the input even when the count is not.
    std::vector<uint16_t> values;
    if (count == 0)
        return values;
    if (has(tag, flagBit)) {
        for (uint32_t i = 0; i < count; ++i) {
            const int value = readUInt16LE(input);
            if (input.fail())
                break;
            values.push_back(static_cast<uint16_t>(value));
        }
        return values;
    }
    auto value = static_cast<uint16_t>(readUInt16LE(input));
    if (input.fail())
        return values;
    values.push_back(value);
    for (uint32_t i = 1; i < count; ++i) {
        const auto step = static_cast<int8_t>(readByte(input));
        if (input.fail())
            break;
        value = static_cast<uint16_t>(value + step);
        values.push_back(value);
    }
    return values;
}

bool DnosReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    handler.setResolution(680);
    RecordInput in(input);
    in.skip(2);
    Colour colour;
    bool pageOpen = false;
    int tag = in.byte();
    if (in.failed())
        return true;
    while (!in.failed()) {
        const uint32_t length = in.uint32();
        if (in.failed())
            break;
        const uint64_t bodyEnd = in.position + length;
        if (tag == 0x1A || tag == 0x1D) {
            // A container: the records inside it follow.
        } else if (tag >= 0x20 && tag <= 0x2F) {
            double width = 0;
            double height = 0;
            readPage(in, tag, width, height);
            if (pageOpen) {
                handler.endInk();
                handler.endPage();
            }
            handler.startPage();
            handler.setPageSize(width * 25.4 / 85, height * 25.4 / 85);
            handler.startInk();
            pageOpen = true;
        } else {
            if (tag >= 0x30 && tag <= 0x3F)
                readPen(in, handler, tag, colour);
            else if (has(tag, 7))
                readStroke(in, handler, tag, length);
            if (in.failed())
                break;
            in.moveTo(bodyEnd);
        }
        tag = in.byte();
    }
    if (pageOpen) {
        handler.endInk();
        handler.endPage();
    }
    return input.eof();
}

} // namespace qz
