/*
 * Reads a tree of items by recursive descent and hands its stroke data to readStf. The first byte
 * of an item tells parseElement whether it is an end marker, a string, a blob or a nested element;
 * the tags stack holds the open elements, and its innermost tag decides whether a blob is the
 * style table, stroke data or skipped. Page attributes and styles have to precede the stroke data,
 * since readStf is handed the page values and onStroke searches the styles gathered so far.
 */
#include "pgd_reader.h"

#include <locale>
#include <sstream>

#include "stream_bit_reader.h"

namespace qz {

namespace {

constexpr int endMarker = 1;
constexpr int stringItem = 2;
constexpr int blobItem = 3;

constexpr int pageTag = 9;
constexpr int styleTag = 7;
constexpr int strokeDataTag = 10;

constexpr auto endOfInput = std::istream::traits_type::eof();

// The whole text must be the number (stream extraction, leading blanks
// skipped); otherwise the input is failed.
template <class Number>
void readWholeNumber(const std::string& text, Number& number, std::istream& input, bool hexadecimal = false)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    Number value{};
    if (hexadecimal)
        in >> std::hex;
    in >> value;
    // Anything left after the number fails too, even a blank: "700 " is refused. The target then
    // keeps its old value.
    if (in.fail() || in.peek() != endOfInput) {
        input.setstate(std::ios::failbit);
        return;
    }
    number = value;
}

uint64_t readBigEndian(std::istream& input, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<uint64_t>(readByte(input));
    return value;
}

} // namespace

uint32_t PgdParser::readLength()
{
    // Groups of 7 bits, the most significant first.
    uint32_t value = 0;
    for (;;) {
        const auto c = input.get();
        if (c == endOfInput)
            return value;
        // The top bit of a byte says that another follows: 0x81 0x05 gives 1 * 128 + 5 = 133.
        value = (value << 7) | static_cast<uint32_t>(c & 0x7F);
        if ((c & 0x80) == 0)
            return value;
    }
}

std::string PgdParser::readText()
{
    std::string text;
    for (;;) {
        const auto c = input.get();
        if (c == endOfInput || c == 0)
            return text;
        text.push_back(static_cast<char>(c));
    }
}

bool PgdParser::parseElement()
{
    const auto item = input.get();
    if (item == endOfInput || item == endMarker)
        return false;
    if (item == stringItem) {
        readText();
        return true;
    }
    if (item == blobItem) {
        const uint32_t length = readLength();
        const int tag = tags.empty() ? -1 : tags.back();
        if (tag == styleTag)
            parseStyleTable(length);
        else if (tag == strokeDataTag)
            readStf(*this, input, handler, pageWidth, pageHeight, pageName); // up to its own end byte
        else
            skipBytes(input, length);
        return true;
    }
    if (tags.size() >= maxDepth) {
        input.setstate(std::ios::failbit);
        return false;
    }
    // The low six bits are the tag and the top bit announces attributes: 0x89 opens tag 9 with
    // attributes, 0x0A tag 10 without.
    tags.push_back(item & 0x3F);
    if ((item & 0x80) != 0)
        while (input.good() && parseAttribute()) {
        }
    while (input.good() && parseElement()) {
    }
    tags.pop_back();
    return true;
}

bool PgdParser::parseAttribute()
{
    const auto id = input.get();
    if (id == endOfInput || id == endMarker)
        return false;
    std::string value;
    // An end marker read here is put back as well, and the next call ends the list with it.
    const auto type = input.get();
    if (type == 2) {
        value = readText();
    } else if (type == 3) {
        skipBytes(input, readLength());
    } else if (type != endOfInput) {
        // No value: the byte is the next attribute's identifier.
        input.unget();
    }
    if (!tags.empty() && tags.back() == pageTag) {
        switch (id) {
        case 5:
            pageName = value;
            break;
        case 8:
            readWholeNumber(value, pageWidth, input);
            break;
        case 9:
            readWholeNumber(value, pageHeight, input);
            break;
        case 24:
            readWholeNumber(value, hexNumber, input, true);
            break;
        default:
            break;
        }
    }
    return !input.fail();
}

void PgdParser::parseStyleTable(uint32_t length)
{
    skipBytes(input, 19);
    // 19 bytes before the entries, 14 for each and the closing 0x80 make up the length: 48 gives
    // (48 - 20) / 14 = 2. Under 34 there is no entry, and the test keeps the unsigned subtraction
    // from wrapping.
    const uint32_t count = length >= 34 ? (length - 20) / 14 : 0;
    for (uint32_t i = 0; i < count && input.good(); ++i) {
        StfStyle style;
        style.key = readBigEndian(input, 8);
        style.colour = static_cast<uint32_t>(readBigEndian(input, 4));
        // A zero alpha is taken as opaque: 0x00FF0000 becomes 0xFFFF0000.
        if ((style.colour >> 24) == 0)
            style.colour |= 0xFF000000u;
        skipBytes(input, 1);
        style.width = static_cast<uint8_t>(readByte(input));
        if (input.fail())
            return;
        styles.push_back(style);
    }
    if (input.get() != 0x80)
        input.setstate(std::ios::failbit);
}

const StfStyle* PgdParser::findStyle(uint64_t startTime) const
{
    const StfStyle* best = nullptr;
    // Unsigned subtraction wraps for keys above the start time, which makes them rank as very far.
    // At start time 100, keys 90, 95 and 120 are 10, 5 and 2^64 - 20 away, so 95 wins.
    for (const StfStyle& style : styles)
        if (!best || startTime - style.key <= startTime - best->key)
            best = &style;
    return best;
}

void PgdParser::onStroke(uint64_t startTime)
{
    const StfStyle* style = findStyle(startTime);
    // With no styles read, the handler's pen stays as it was.
    if (!style)
        return;
    handler.setPenWidth(style->width * 25.4 / 680);
    handler.setColor(static_cast<int>(style->colour >> 24), static_cast<int>((style->colour >> 16) & 0xFF),
                     static_cast<int>((style->colour >> 8) & 0xFF), static_cast<int>(style->colour & 0xFF));
}

bool PgdReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    handler.setResolution(680);
    PgdParser parser(handler, input);
    skipBytes(input, 11);
    parser.parseElement();
    return !input.fail();
}

} // namespace qz
