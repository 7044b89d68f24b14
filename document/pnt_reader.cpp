#include "document/pnt_reader.h"

#include "document/little_endian.h"
#include "document/file_streams.h"

#include <cstdint>
#include <fstream>

namespace quillane {

namespace {

// Counts are stored unsigned but taken as ints: one with its top bit set is
// negative and announces nothing.
int readCount(std::istream& input)
{
    return static_cast<std::int32_t>(readUInt32LE(input));
}

} // namespace

bool PntReader::read(DocumentReceiver& receiver, const std::wstring& path)
{
    std::ifstream input;
    openInput(input, path);
    if (input.fail())
        return false;

    skipBytes(input, 6);
    const int pageCount = readUInt16LE(input);
    for (int page = 0; page < pageCount && input.good(); ++page) {
        receiver.startPage();
        skipBytes(input, 16);
        const float width = readUInt16LE(input);
        const float height = readUInt16LE(input);
        receiver.setPageBox(0.0f, 0.0f, width, height);
        const int strokeCount = readCount(input);
        for (int stroke = 0; stroke < strokeCount && input.good(); ++stroke) {
            skipBytes(input, 8);
            receiver.startStroke();
            const int pointCount = readCount(input);
            for (int point = 0; point < pointCount && input.good(); ++point) {
                const float x = readUInt16LE(input);
                const float y = readUInt16LE(input);
                // Half a point at the end of the file is no point.
                if (!input.fail())
                    receiver.addPoint(x, y);
            }
            receiver.endStroke();
        }
    }
    return !input.fail() && !input.bad();
}

} // namespace quillane
