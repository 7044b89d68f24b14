/*
 * Decodes the stream in one forward pass and sends strokes to the handler as they are read.
 * FpinkParser::parse keeps the order of the layout: channel sets, extra entries, page names, then
 * layers of pages. The sets must come first, because a stroke names its set by index and the
 * channel count found there tells how many coded arrays to read. Low-level reads throw on short
 * input, and FpinkReader::read turns that into false.
 */
#include "fpink_reader.h"

#include "reader_support.h"
#include "text_input.h"

#include <bit>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace qz {

namespace {

constexpr uint32_t kMagic = 0x000264DD;
constexpr uint32_t kVersion = 0x00010001;

// Carries every failure of the layout to FpinkReader::read, which refuses the
// input; it never leaves the reader.
class FpinkReaderException : public std::exception {
public:
    explicit FpinkReaderException(std::string message) : message(std::move(message)) {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

// n = 1, 2, 4 or 8 big-endian bytes as an unsigned number.
uint64_t readRawChecked(std::istream& input, int n)
{
    char bytes[8];
    input.read(bytes, n);
    // Reading exactly the last bytes does not set the end-of-file flag, so good() fails only when
    // fewer than n bytes were there.
    if (!input.good())
        throw FpinkReaderException("Read failed");
    uint64_t value = 0;
    for (int i = 0; i < n; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

uint32_t readU32(std::istream& input) { return static_cast<uint32_t>(readRawChecked(input, 4)); }
bool readFlag(std::istream& input) { return readRawChecked(input, 1) != 0; }
double readF64(std::istream& input) { return std::bit_cast<double>(readRawChecked(input, 8)); }
float readF32(std::istream& input) { return std::bit_cast<float>(static_cast<uint32_t>(readRawChecked(input, 4))); }

[[noreturn]] void malformedAround(size_t position)
{
    throw FpinkReaderException("Malformed input around byte " + std::to_string(position));
}

// A 16-bit length and that many bytes of modified UTF-8; each character is
// kept as the low 8 bits of its code point.
std::string readModifiedUtf8(std::istream& input)
{
    const auto length = static_cast<size_t>(readRawChecked(input, 2));
    std::string bytes(length, '\0');
    // All bytes are read before decoding starts, so the stream stands after the string whatever
    // its characters are. The 16-bit length keeps the buffer below 64 KiB.
    for (char& b : bytes)
        b = static_cast<char>(readRawChecked(input, 1));
    std::string text;
    for (size_t i = 0; i < length;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto continuation = [&](size_t k) { return (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80; };
        const auto low6 = [&](size_t k) { return static_cast<unsigned>(bytes[k]) & 0x3F; };
        if (lead < 0x80) {
            text.push_back(static_cast<char>(lead));
            i += 1;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            if (i + 2 > length)
                throw FpinkReaderException("Malformed input: partial character at end");
            if (!continuation(i + 1))
                malformedAround(i + 2);
            // The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9. For leads above C3 the higher bits are
            // lost in the cast to char.
            text.push_back(static_cast<char>((lead & 0x1Fu) << 6 | low6(i + 1)));
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (i + 3 > length)
                throw FpinkReaderException("Malformed input: partial character at end");
            if (!continuation(i + 1) || !continuation(i + 2))
                malformedAround(i + 2);
            // The lead's four bits would land at bit 12 and above, outside the 8 bits kept, so
            // they are left out. E2 82 AC gives 2 << 6 | 0x2C = 0xAC.
            text.push_back(static_cast<char>(low6(i + 1) << 6 | low6(i + 2)));
            i += 3;
        } else {
            // Stray continuation bytes (80 to BF) and leads from F0 up end here.
            malformedAround(i);
        }
    }
    return text;
}

// "number*unit" in millimetres per unit of the number.
double parseResolution(const std::string& text)
{
    // The number before the star is divided by the millimetres in the unit after it: "100*cm" and
    // "254*in" both give 10. A missing star, an unreadable number or any unit other than the four
    // below is refused.
    const size_t star = text.find('*');
    double value = 0;
    if (star == std::string::npos || !readLeadingNumber(text.substr(0, star), value))
        throw FpinkReaderException("Can't parse resolution string");
    const std::string unit = text.substr(star + 1);
    if (unit == "mm")
        return value;
    if (unit == "cm")
        return value / 10;
    if (unit == "m")
        return value / 1000;
    if (unit == "in")
        return value / 25.4;
    throw FpinkReaderException("Can't parse resolution string");
}

// Width kinds: 0 = 8 bytes (the low 32 bits count), 1 = 4, 2 = 2 signed,
// 3 = 1 signed.
int32_t readCodedInt(std::istream& input, uint32_t kind)
{
    // The casts through the narrow signed types extend the sign: for kind 3 the byte FF becomes
    // -1, while the 8-byte kind drops its upper half. Callers pass a 4-bit field, so kinds 4 to 15
    // reach the default and are refused.
    switch (kind) {
    case 0:
        return static_cast<int32_t>(static_cast<uint32_t>(readRawChecked(input, 8)));
    case 1:
        return static_cast<int32_t>(readRawChecked(input, 4));
    case 2:
        return static_cast<int16_t>(readRawChecked(input, 2));
    case 3:
        return static_cast<int8_t>(readRawChecked(input, 1));
    default:
        throw FpinkReaderException("Read failed");
    }
}

using Values = std::vector<float>;

// Vectors grow one read value at a time, never by a count from the file.
Values readFlagChannel(std::istream& input)
{
    Values values;
    // The flag is inverted: a zero byte becomes 1 and any other byte 0.
    for (uint32_t n = readU32(input); n > 0; --n)
        values.push_back(readRawChecked(input, 1) == 0 ? 1.0f : 0.0f);
    return values;
}

Values readFloatChannel(std::istream& input)
{
    Values values;
    for (uint32_t n = readU32(input); n > 0; --n)
        values.push_back(readF32(input));
    return values;
}

// The encoding word packs three width kinds: bits 8 to 11 for the count, 4 to 7 for the first
// value, 0 to 3 for the rest; bit 16 marks differences. With 0x10123 the count takes 4 bytes, the
// first value 2 and each later one 1, so 100, 5, -3 decodes to 100, 105, 102.
Values readIntChannel(std::istream& input, uint32_t encoding)
{
    const int32_t count = readCodedInt(input, encoding >> 8 & 15);
    if (count < 0)
        throw FpinkReaderException("Read failed");
    const bool differences = (encoding & 0x10000) != 0;
    // The first value is there even for a count of 0.
    uint32_t value = static_cast<uint32_t>(readCodedInt(input, encoding >> 4 & 15));
    Values values;
    if (count >= 1)
        values.push_back(static_cast<float>(static_cast<int32_t>(value)));
    for (int32_t i = 1; i < count; ++i) {
        const auto next = static_cast<uint32_t>(readCodedInt(input, encoding & 15));
        // The sum is kept unsigned because it may wrap; signed overflow would be undefined.
        value = differences ? value + next : next;
        values.push_back(static_cast<float>(static_cast<int32_t>(value)));
    }
    return values;
}

// The decoded values of one channel, with kept telling whether they count towards the x and y
// pairs of the stroke.
struct ChannelBlock {
    bool kept;
    Values values;
};

ChannelBlock readChannelBlock(std::istream& input)
{
    const uint32_t code = readU32(input);
    const uint32_t encoding = readU32(input);
    // Channels that are not kept are still decoded in full, because only decoding tells where the
    // next block starts. An unknown code has no known length, so it ends the reading.
    switch (code) {
    case 1376:
        return {true, readFlagChannel(input)};
    case 14032:
        return {true, readFloatChannel(input)};
    case 5136:
    case 5347:
    case 14716:
        return {true, readIntChannel(input, encoding)};
    case 5046:
    case 5074:
        return {false, readIntChannel(input, encoding)};
    default:
        throw FpinkReaderException("Unknown channel code " + std::to_string(code));
    }
}

// Holds what must outlive a single section of the stream: the channel count of each set and the
// two scales. One object serves one input, since nothing resets these between calls of parse.
class FpinkParser {
public:
    explicit FpinkParser(DocumentHandler& handler) : handler(handler) {}

    bool parse(std::istream& input)
    {
        if (readU32(input) != kMagic || readU32(input) != kVersion)
            return false;
        for (uint32_t sets = readU32(input); sets > 0; --sets) {
            if (!readChannelSet(input))
                return false;
        }
        for (uint32_t extras = readU32(input); extras > 0; --extras)
            skipExtraEntry(input);
        // One page count serves all layers. Each layer repeats that many pages, and each becomes a
        // page of its own for the handler: two layers of three pages give six.
        const uint32_t pageCount = readU32(input);
        for (uint32_t i = 0; i < pageCount; ++i)
            readModifiedUtf8(input);
        for (uint32_t layers = readU32(input); layers > 0; --layers) {
            readU32(input);
            for (uint32_t i = 0; i < pageCount; ++i)
                readPage(input);
        }
        return !input.fail();
    }

private:
    bool readChannelSet(std::istream& input)
    {
        readModifiedUtf8(input);
        const uint32_t channels = readU32(input);
        for (uint32_t position = 0; position < channels; ++position) {
            readU32(input);
            if (readFlag(input))
                readModifiedUtf8(input);
            if (readFlag(input)) {
                const double resolution = readF64(input);
                const double scale = resolution * parseResolution(readModifiedUtf8(input));
                // The first two channels of a set give the x and y scales. All sets share these
                // two fields, so a later set that states a resolution replaces the earlier scale.
                if (position == 0)
                    scaleX = scale;
                else if (position == 1)
                    scaleY = scale;
            }
            const uint32_t valueType = readU32(input);
            for (int limit = 0; limit < 2; ++limit) {
                if (!readFlag(input))
                    continue;
                // The value type sets the size of a limit, 8 bytes for 0 and 4 for 1. Another type
                // is refused only when a limit is present, as only then must its size be known.
                if (valueType > 1)
                    return false;
                readRawChecked(input, valueType == 0 ? 8 : 4);
            }
        }
        // Appended in stream order, so that the position in the vector is the set number used by
        // strokes.
        channelCounts.push_back(channels);
        return true;
    }

    // Only bit 0 of the flags is known: it brings three strings.
    static void skipExtraEntry(std::istream& input)
    {
        // A nonzero first byte means that the entry has no further content.
        if (readFlag(input))
            return;
        const uint32_t flags = readU32(input);
        for (int i = 0; i < 3; ++i) {
            if (flags & 1)
                readModifiedUtf8(input);
        }
    }

    void readPage(std::istream& input)
    {
        handler.startPage();
        handler.startInk();
        for (uint32_t strokes = readU32(input); strokes > 0; --strokes)
            readStroke(input);
        handler.endInk();
        handler.endPage();
    }

    // The kept channels, two at a time, are x and y.
    void readStroke(std::istream& input)
    {
        const uint32_t set = readU32(input);
        if (set >= channelCounts.size())
            throw FpinkReaderException("Read failed");
        // All channels are decoded before startStroke, so a malformed block throws without leaving
        // a stroke open at the handler.
        std::vector<Values> kept;
        for (uint32_t channel = channelCounts[set]; channel > 0; --channel) {
            ChannelBlock block = readChannelBlock(input);
            if (block.kept)
                kept.push_back(std::move(block.values));
        }
        handler.startStroke();
        // A last channel without a partner is ignored: five kept channels give the pairs 0, 1 and
        // 2, 3. Adding 1 on the left avoids the wrap that size() - 1 would have for an empty list.
        for (size_t pair = 0; pair + 1 < kept.size(); pair += 2) {
            const Values& xs = kept[pair];
            const Values& ys = kept[pair + 1];
            handler.setScale(scaleX, scaleY);
            // The shorter array sets the number of points, as the two carry separate counts.
            for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
                handler.addPoint(truncateTo<int>(xs[i]), truncateTo<int>(ys[i]), 0, 1);
        }
        handler.endStroke();
    }

    DocumentHandler& handler;
    std::vector<uint32_t> channelCounts;
    double scaleX = 1.0;
    double scaleY = 1.0;
};

} // namespace

bool FpinkReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    try {
        FpinkParser parser(handler);
        return parser.parse(input);
    } catch (const FpinkReaderException&) {
        return false;
    }
}

} // namespace qz
